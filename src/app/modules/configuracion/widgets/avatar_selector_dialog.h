#pragma once

#include "core/records/tecnico.h"
#include "shared/widgets/form_dialog.h"

#include <QImage>
#include <functional>
#include <optional>

class ColorSwatch;
class IconPicker;
class QButtonGroup;
class QLabel;

// The avatar chooser: a photo picked from disk (referred to by its path, never copied), or a preset
// (the initials or an icon) on one of the palette's colours. It starts from the user's stored
// values and writes nothing itself: after "Guardar" respuesta() holds the choice for the caller to
// store; "Cancelar" and the close button leave it empty. Choosing a preset removes the photo;
// choosing a colour keeps it.
class AvatarSelectorDialog : public FormDialog {
    Q_OBJECT
public:
    struct Eleccion {
        std::optional<QString> fotoPath; // none: no photo
        QString avatarType;
        QString avatarColor; // "#" and six upper-case hexadecimal digits when chosen here
    };
    // Asks for one image file; an empty text when the user cancels. May throw: the failure is
    // shown on the message bar and the choice stays.
    using SelectorFoto = std::function<QString(QWidget *parent)>;
    // Replaces the platform's file dialog (tests); an empty function restores it.
    static void setSelectorFoto(SelectorFoto selector);

    static constexpr int kAncho = 600;
    static constexpr int kAltoMaximo = 700;

    explicit AvatarSelectorDialog(const Tecnico &tecnico, QWidget *parent = nullptr);

    const std::optional<Eleccion> &respuesta() const { return m_respuesta; }

    QString selectedColor() const { return _selectedColor; }
    const std::optional<QString> &fotoPath() const { return _fotoPath; }

    QPushButton *subirFotoButton() const { return m_subir; }
    QPushButton *quitarFotoButton() const { return m_quitar; }
    QLabel *fotoSeleccionadaLabel() const { return m_fotoSeleccionada; }
    IconPicker *iconos() const { return m_iconos; }
    // The palette's circles in order.
    const QList<ColorSwatch *> &colores() const { return m_colores; }
    // The preview circle (its picture: photo or generated).
    QWidget *preview() const { return m_preview; }
    // Whether the preview shows the photo (set and readable).
    bool previewMuestraFoto() const;

    void _pickPhoto();
    void _saveAvatar();

private:
    void _construirHeader();
    QWidget *_construirPreview();
    QWidget *_construirPhotoSection();
    QWidget *_construirAvatarSection();
    QWidget *_construirIconSelector();
    QWidget *_construirColorSelector();
    void _construirFooter();
    // Shows the state: preview, photo row, marked tile and circle.
    void _refrescar();

    Tecnico m_tecnico;
    QString _selectedAvatarType;
    QString _selectedColor;
    std::optional<QString> _fotoPath;
    std::optional<Eleccion> m_respuesta;

    // The photo of the preview, decoded once per path.
    QString m_fotoLeida;
    QImage m_foto;

    QWidget *m_preview = nullptr;
    QPushButton *m_subir = nullptr;
    QPushButton *m_quitar = nullptr;
    QLabel *m_fotoSeleccionada = nullptr;
    IconPicker *m_iconos = nullptr;
    QButtonGroup *m_grupoColores = nullptr;
    QList<ColorSwatch *> m_colores;

    friend class AvatarPreview;
};

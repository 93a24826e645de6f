#pragma once

#include "modules/configuracion/widgets/avatar_selector_dialog.h"
#include "shared/widgets/badge.h"

#include <QPointer>
#include <QWidget>

class AvatarWidget;
class BusyButton;
class CambiarPinDialog;
class ClickablePanel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class TextField;

// "Mi Perfil" of the settings page: the signed-in user's avatar (a tap opens the chooser, whose
// choice is stored on the own row only), name and role, their personal
// data (saved through AuthService::updateTecnicoProfile, own row only), the theme tiles (applied
// and stored at once) and "Cambiar PIN". Follows the signed-in record as it changes; typed but
// unsaved text survives.
class SeccionPerfilWidget : public QWidget {
    Q_OBJECT
public:
    explicit SeccionPerfilWidget(QWidget *parent = nullptr);

    TextField *nombre() const { return m_nombre; }
    TextField *email() const { return m_email; }
    TextField *telefono() const { return m_telefono; }
    BusyButton *guardarButton() const { return m_guardar; }
    QPushButton *cambiarPinButton() const { return m_cambiarPin; }
    // "Claro", "Oscuro", "Auto".
    ClickablePanel *tileTema(const QString &nombre) const;
    QLabel *nombreLabel() const { return m_nombreLabel; }
    Badge *rolLabel() const { return m_rolLabel; }
    CambiarPinDialog *dialogoPin() const;
    AvatarWidget *avatar() const { return m_avatar; }
    // The avatar chooser while it is open.
    AvatarSelectorDialog *dialogoAvatar() const { return m_dialogoAvatar; }

    void _saveProfile();
    void _changePIN();
    // Opens the chooser for the signed-in record; its "Guardar" stores the choice.
    void _showAvatarSelector();
    // Stores a choice on the row of `para` (the record the chooser was opened for) through
    // AuthService::updateTecnicoProfile, which refuses any row but the signed-in one.
    void _updateAvatar(const Tecnico &para, const AvatarSelectorDialog::Eleccion &eleccion);

private:
    void _actualizar();
    void _construirTemas();

    QStackedWidget *m_vistas;
    AvatarWidget *m_avatar;
    QLabel *m_nombreLabel;
    Badge *m_rolLabel;
    QPushButton *m_cambiarPin;
    TextField *m_nombre;
    TextField *m_email;
    TextField *m_telefono;
    QHBoxLayout *m_temas;
    QList<ClickablePanel *> m_tiles;
    BusyButton *m_guardar;
    QPointer<CambiarPinDialog> m_dialogoPin;
    QPointer<AvatarSelectorDialog> m_dialogoAvatar;
    bool m_actualizandoAvatar = false;
};

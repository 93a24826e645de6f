#pragma once

#include "core/records/elemento_catalogo.h"
#include "shared/widgets/form_dialog.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class BusyButton;
class CircularProgress;
class EmptyState;
class IconPicker;
class QCheckBox;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TextField;

// What tells one catalogue from the other: its texts, its icons and whether its rows carry the
// reference flag.
struct CatalogoTextos {
    QString nombreObjeto; // object name of the manager
    QString iconoVacio;   // key of the empty state's icon
    QString tituloVacio, textoVacio, botonVacio;
    QString encabezado;
    // What the heading's "Agregar" is called for screen readers, beside the other managers' own
    // ("Agregar método de pago").
    QString agregarAccesible;
    QString tituloNuevo, tituloEditar, pistaNombre, pistaDescripcion;
    QString creado, actualizado;
    QString tituloEliminar;
    // What an edit of a row that is gone says.
    QString yaNoExiste;
    bool conReferencia = false;
    QStringList claves;
    QString clavePorDefecto;
    std::function<QIcon(const QString &, const QColor &)> icono;
};

// The dialog of one catalogue row: name, optional description, (for payment methods) the
// reference flag, and the icon picker. `guardar` writes the values and throws on failure; the
// dialog then shows the red bar and stays open with its inputs.
class CatalogoDialog : public FormDialog {
    Q_OBJECT
public:
    using Guardar = std::function<void(const ElementoCatalogo &)>;
    CatalogoDialog(const CatalogoTextos &textos, const std::optional<ElementoCatalogo> &elemento, Guardar guardar,
                   QWidget *parent = nullptr);

    TextField *nombre() const { return m_nombre; }
    TextField *descripcion() const { return m_descripcion; }
    QCheckBox *referencia() const { return m_referencia; }
    IconPicker *selector() const { return m_selector; }
    BusyButton *botonGuardar() const { return m_guardar; }

private:
    void _guardar();

    CatalogoTextos m_textos;
    std::optional<ElementoCatalogo> m_elemento;
    Guardar m_guardarFn;
    TextField *m_nombre = nullptr;
    TextField *m_descripcion = nullptr;
    QCheckBox *m_referencia = nullptr;
    IconPicker *m_selector = nullptr;
    BusyButton *m_guardar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

// The manager of an icon catalogue, the same for both: the payment methods the workshop accepts
// ("Pagos" section) and the equipment types it repairs ("Órdenes" section), which the equipment
// editor offers by name (renaming or deleting a type changes only its catalogue row: devices keep
// the type name they were saved with). A spinner while it loads, then the holder's cached rows as
// cards with "Editar" and "Eliminar" (or the empty state), rebuilt whenever the holder notifies.
// A row is created at position 0, edited in place and deleted by deactivation, through the
// settings holder. Controls whose right on "configuracion" the user lacks are disabled; the
// holder checks the right again on every write.
class CatalogoManager : public QWidget {
    Q_OBJECT
public:
    using Catalogo = ElementoCatalogo::Catalogo;
    explicit CatalogoManager(Catalogo catalogo, QWidget *parent = nullptr);
    // The texts and icons of a catalogue; its manager's object name is `nombreObjeto`.
    static CatalogoTextos textos(Catalogo catalogo);

    bool isLoading() const { return m_cargando; }
    QList<QWidget *> tarjetas() const;
    EmptyState *vacio() const { return m_vacio; }
    QPushButton *botonAgregar() const { return m_agregar; }
    QPushButton *botonEditar(int fila) const;
    QPushButton *botonEliminar(int fila) const;
    // The dialog opened last while it is shown (edit, new or delete question).
    QDialog *dialogoAbierto() const { return m_dialogo; }

    void abrirNuevo();
    void abrirEditar(const ElementoCatalogo &e);
    void confirmarEliminar(const ElementoCatalogo &e);

private:
    QList<ElementoCatalogo> _elementos() const;
    void _cargarCatalogo();
    void _guardarElemento(const std::optional<ElementoCatalogo> &original, const ElementoCatalogo &e);
    void _eliminar(qint64 id);
    void _cargarDatos();
    void _reconstruir();
    QWidget *_tarjeta(const ElementoCatalogo &e, QWidget *parent);

    Catalogo m_catalogo;
    CatalogoTextos m_textos;
    bool m_cargando = false;
    QStackedWidget *m_pila = nullptr;
    CircularProgress *m_spinner = nullptr;
    EmptyState *m_vacio = nullptr;
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_lista = nullptr;
    QPushButton *m_agregar = nullptr;
    QList<QWidget *> m_tarjetas;
    QPointer<QDialog> m_dialogo;
};

#pragma once

#include "core/records/tecnico.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ActivatableListView;
class BusyButton;
class ClickablePanel;
class EmptyState;
class IconButton;
class QCheckBox;
class QDialog;
class IconHeading;
class QLabel;
class QStackedWidget;
class UsuariosListModel;

// The users page's list of users above the per-user permission matrix. The list shows every
// user (or only the active ones), each tile with its edit and delete buttons; a tap makes the
// user the one whose rows of `permisos` the matrix shows. The matrix (five modules by four
// rights) changes on screen only until "Guardar cambios"; two presets fill it; "Restablecer
// defaults" puts back the role's rows. Every write goes through an operation that checks the
// signed-in administrator itself.
class PermisosRolesWidget : public QWidget {
    Q_OBJECT
public:
    struct Modulo {
        QString clave;
        QString nombre;
        QString icono;
    };
    static const QList<Modulo> &modulos();
    static const QStringList &acciones(); // "ver", "crear", "editar", "eliminar"
    using Matriz = QHash<QString, QHash<QString, bool>>;

    explicit PermisosRolesWidget(std::function<void()> onAgregarUsuario, QWidget *parent = nullptr);

    void _cargarTecnicos();
    void _cargarPermisosTecnico(const Tecnico &tecnico);
    void _aplicarAccesoCompleto();
    void _aplicarSoloLectura();
    void _guardarCambios();
    // Asks first; the question is `dialogo()` until answered.
    void _resetearPermisos();
    void _editarUsuario(const Tecnico &tecnico);
    void _eliminarUsuario(const Tecnico &tecnico);
    void setMostrarInactivos(bool mostrar);
    void setMatrizExpandida(bool expandida);

    // --- State, for the page and tests ---
    const QList<Tecnico> &tecnicos() const;
    const std::optional<Tecnico> &seleccionado() const { return m_seleccionado; }
    const Matriz &permisos() const { return m_permisos; }
    bool hasChanges() const { return m_hasChanges; }
    UsuariosListModel *model() const { return m_model; }
    ActivatableListView *lista() const { return m_lista; }
    QCheckBox *mostrarInactivosSwitch() const { return m_switch; }
    QLabel *contador() const { return m_contador; }
    QCheckBox *casilla(const QString &modulo, const QString &accion) const;
    BusyButton *guardarButton() const { return m_guardar; }
    QWidget *sinGuardarTag() const;
    QLabel *tituloMatriz() const { return m_tituloMatriz; }
    QLabel *rolMatriz() const { return m_rolMatriz; }
    ClickablePanel *bandaMatriz() const { return m_banda; }
    QWidget *placeholderMatriz() const { return m_placeholder; }
    QWidget *tablaMatriz() const { return m_tabla; }
    EmptyState *vacio() const { return m_vacio; }
    // The dialog open over the widget (edit, delete or reset question), until it is answered.
    QDialog *dialogo() const { return m_dialogo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_construirMatriz();
    void _mostrar();
    void _mostrarMatriz();
    void _actualizarContador();
    void _setCasilla(const QString &modulo, const QString &accion, bool valor);
    void _aplicar(bool crear, bool editarEliminar);
    void _limpiarSeleccion();

    std::function<void()> m_onAgregarUsuario;
    UsuariosListModel *m_model;
    std::optional<Tecnico> m_seleccionado;
    Matriz m_permisos;
    QList<QString> m_ordenModulos; // insertion order of m_permisos
    bool m_isLoading = true;
    bool m_isSaving = false;
    bool m_hasChanges = false;
    bool m_matrizExpandida = true;
    bool m_cargando = false; // the boxes are being set from the state

    QStackedWidget *m_vistas = nullptr;
    EmptyState *m_vacio = nullptr;
    ActivatableListView *m_lista = nullptr;
    QCheckBox *m_switch = nullptr;
    QLabel *m_contador = nullptr;
    QWidget *m_placeholder = nullptr;
    QWidget *m_matriz = nullptr;
    ClickablePanel *m_banda = nullptr;
    QLabel *m_flecha = nullptr;
    QLabel *m_tituloMatriz = nullptr;
    QLabel *m_rolMatriz = nullptr;
    QWidget *m_botonesBanda = nullptr;
    QLabel *m_expandir = nullptr;
    QWidget *m_tabla = nullptr;
    IconHeading *m_sinGuardar = nullptr;
    BusyButton *m_guardar = nullptr;
    QHash<QString, QCheckBox *> m_casillas; // "modulo/accion"
    QPointer<QDialog> m_dialogo;
};

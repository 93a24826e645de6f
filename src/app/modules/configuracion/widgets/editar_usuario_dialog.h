#pragma once

#include "core/records/tecnico.h"
#include "shared/widgets/form_dialog.h"

class BusyButton;
class ConfirmDialog;
class QCheckBox;
class TextField;
class UsuarioCampos;

// Changes a user's name, e-mail, phone, role and active flag, optionally sets a new PIN, and can
// delete the user. The role shown at first is the user's stored role (SQLiteService::rolDeTecnico).
// The write goes through AuthService::actualizarTecnico, which checks the administrator, keeps
// names unique among active users, keeps an active administrator, refuses switching off oneself,
// gives a new role's default rights and stores a new PIN salted.
class EditarUsuarioDialog : public FormDialog {
    Q_OBJECT
public:
    enum class Respuesta { Ninguna, Guardado, Eliminado };

    explicit EditarUsuarioDialog(const Tecnico &tecnico, QWidget *parent = nullptr);

    Respuesta respuesta() const { return m_respuesta; }
    UsuarioCampos *campos() const { return m_campos; }
    QCheckBox *cambiarPin() const { return m_cambiarPin; }
    TextField *pinNuevo() const { return m_pin; }
    TextField *pinConfirmacion() const { return m_confirmacion; }
    BusyButton *guardarButton() const { return m_guardar; }
    QPushButton *eliminarButton() const { return m_eliminar; }
    // The question before a deletion while it is open.
    ConfirmDialog *pregunta() const { return m_pregunta; }

    void _guardarCambios();
    void _eliminarUsuario();

    // The guards of a deletion, shown as orange bars over `contexto`: not oneself, not the last
    // active administrator. True when the deletion may be asked.
    static bool puedeEliminarse(const Tecnico &tecnico, QWidget *contexto);
    // "Eliminar usuario" with the user's name; deletes itself when closed.
    static ConfirmDialog *preguntaEliminar(const Tecnico &tecnico, QWidget *parent);

private:
    void _cargarRoles();
    void _setGuardando(bool saving);

    Tecnico m_tecnico;
    Respuesta m_respuesta = Respuesta::Ninguna;
    UsuarioCampos *m_campos;
    QCheckBox *m_cambiarPin;
    TextField *m_pin;
    TextField *m_confirmacion;
    BusyButton *m_guardar;
    QPushButton *m_eliminar;
    QPushButton *m_cancelar;
    ConfirmDialog *m_pregunta = nullptr;
};

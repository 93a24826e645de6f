#pragma once

#include "shared/widgets/form_dialog.h"

class BusyButton;
class TextField;
class UsuarioCampos;

// Creates a user: name, optional e-mail and phone, role, active flag and a PIN of 4 or 6 digits
// typed twice, through AuthService::crearTecnico (administrators only; the role's default
// rights are copied with the user). Accepted only after a creation; each kind of refusal has its
// own message and leaves the dialog open with its input.
class AgregarUsuarioDialog : public FormDialog {
    Q_OBJECT
public:
    explicit AgregarUsuarioDialog(QWidget *parent = nullptr);

    UsuarioCampos *campos() const { return m_campos; }
    TextField *pin() const { return m_pin; }
    TextField *confirmacion() const { return m_confirmacion; }
    BusyButton *crearButton() const { return m_crear; }
    qint64 creado() const { return m_creado; }

    void _crearUsuario();

private:
    UsuarioCampos *m_campos;
    TextField *m_pin;
    TextField *m_confirmacion;
    BusyButton *m_crear;
    QPushButton *m_cancelar;
    qint64 m_creado = -1;
};

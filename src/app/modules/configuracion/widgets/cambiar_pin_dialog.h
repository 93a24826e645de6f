#pragma once

#include "shared/widgets/form_dialog.h"

class BusyButton;
class TextField;

// "Cambiar PIN" of the signed-in user: the current PIN, the new one and its confirmation, checked
// by AuthService::changePIN (which stores the new PIN salted). Closes after the attempt; the
// outcome shows as a bar over the dialog's parent.
class CambiarPinDialog : public FormDialog {
    Q_OBJECT
public:
    explicit CambiarPinDialog(QWidget *parent = nullptr);

    TextField *actual() const { return m_actual; }
    TextField *nuevo() const { return m_nuevo; }
    TextField *confirmacion() const { return m_confirmacion; }
    BusyButton *cambiarButton() const { return m_cambiar; }

    void _cambiar();

private:
    TextField *m_actual;
    TextField *m_nuevo;
    TextField *m_confirmacion;
    BusyButton *m_cambiar;
    QPushButton *m_cancelar;
};

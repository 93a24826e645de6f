#pragma once

#include <QList>
#include <QObject>
#include <QVariantMap>
#include <optional>

class BusyButton;
class FormDialog;
class QCheckBox;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TextField;

// The fields the add-user and the edit-user dialogs share, added to a dialog's content: name,
// e-mail, phone, role (the rows of `roles`, administrator roles marked with a red shield),
// the "Estado" switch, and PIN fields (hidden digits, at most six, an eye button "Mostrar PIN" /
// "Ocultar PIN"). Validation runs when the dialog asks (on save), not while typing.
class UsuarioCampos : public QObject {
    Q_OBJECT
public:
    // `sinRol` is the message for a missing role (the two dialogs word it differently).
    UsuarioCampos(QWidget *dialogo, QVBoxLayout *layout, const QString &sinRol);

    TextField *nombre() const { return m_nombre; }
    TextField *email() const { return m_email; }
    TextField *telefono() const { return m_telefono; }
    TextField *rol() const { return m_rol; }
    QCheckBox *activo() const { return m_activo; }

    // A hidden PIN field with its eye button, added to `layout`.
    static TextField *campoPin(const QString &label, const QString &icono, QWidget *parent, QVBoxLayout *layout);

    // "Cancelar" (rejects the dialog) and a filled busy button with `confirmar`, at the end of the
    // dialog's button row; the caller connects the busy button.
    static BusyButton *botones(FormDialog *dialogo, const QString &confirmar, QPushButton **cancelar);

    // Reads the roles (getRoles order) into the drop-down; raises the read's failure.
    void cargarRoles();
    const QList<QVariantMap> &roles() const { return m_roles; }
    void elegirRol(qint64 id);
    std::optional<qint64> rolElegido() const;
    // "admin" when the chosen role is an administrator role, otherwise "tecnico".
    QString rolTexto() const;
    void setActivo(bool activo);

    // Name, e-mail and role; every field shows its own error.
    bool validar();
    // Trimmed, none when empty.
    static std::optional<QString> opcional(const TextField *campo);

private:
    TextField *m_nombre;
    TextField *m_email;
    TextField *m_telefono;
    TextField *m_rol;
    QCheckBox *m_activo;
    QList<QVariantMap> m_roles;
};

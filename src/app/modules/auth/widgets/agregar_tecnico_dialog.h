#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class TextField;

// The login page's "Agregar Técnico" dialog: the new technician's name, role, PIN and its
// confirmation, and the administrator who authorises the creation with their own PIN. The fields
// are checked only when "Crear" is pressed; the dialog then closes accepted and the page does
// the authorisation and the creation. Closing it any other way is "Cancelar".
class AgregarTecnicoDialog : public QDialog {
    Q_OBJECT
public:
    struct Datos {
        QString nombre; // trimmed
        QString pin;
        QString rol; // "tecnico" or "admin"
        QString administrador;
        QString pinAdministrador;
    };

    explicit AgregarTecnicoDialog(const QStringList &administradores, QWidget *parent = nullptr);

    // What was typed, valid once the dialog was accepted.
    Datos datos() const;

    // Runs every check, shows each message under its field; true when all pass.
    bool validar();

    TextField *nombreField() const { return m_nombre; }
    QComboBox *rolCombo() const { return m_rol; }
    TextField *pinField() const { return m_pin; }
    TextField *confirmarField() const { return m_confirmar; }
    QComboBox *administradorCombo() const { return m_admin; }
    TextField *pinAdministradorField() const { return m_adminPin; }
    QPushButton *crearButton() const { return m_crear; }
    QPushButton *cancelarButton() const { return m_cancelar; }

private:
    TextField *pinField(const QString &label);

    TextField *m_nombre;
    QComboBox *m_rol;
    TextField *m_pin;
    TextField *m_confirmar;
    QComboBox *m_admin;
    QLabel *m_adminError;
    TextField *m_adminPin;
    QPushButton *m_cancelar;
    QPushButton *m_crear;
};

#pragma once

#include "shell/navigation/module_page.h"

#include <QPointer>

class AgregarUsuarioDialog;
class PermisosRolesWidget;
class QPushButton;
class SeccionColapsable;
class QVBoxLayout;

// "Usuarios y Permisos", pushed over the settings page by its users card: the users and their
// permission matrix, the add-user dialog, and a note on how rights work. For administrators only:
// the page shows nothing else to anybody else, and every operation checks again.
class ConfiguracionUsuariosPage : public ModulePage {
    Q_OBJECT
public:
    explicit ConfiguracionUsuariosPage(QWidget *parent = nullptr);

    // Builds the list and matrix anew (the refresh button, and after a user was added).
    void reload() override;
    void _mostrarDialogoAgregarUsuario();

    PermisosRolesWidget *permisos() const;
    // The add-user dialog while it is open.
    AgregarUsuarioDialog *dialogoAgregar() const;
    int generacion() const { return m_generacion; }
    QPushButton *agregarButton() const { return m_agregarButton; }

private:
    SeccionColapsable *m_seccion = nullptr;
    QVBoxLayout *m_contenedor = nullptr;
    QPointer<PermisosRolesWidget> m_permisos;
    QPointer<AgregarUsuarioDialog> m_agregar;
    int m_generacion = 0;
    QPushButton *m_agregarButton = nullptr;
};

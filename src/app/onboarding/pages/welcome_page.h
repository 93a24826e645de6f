#pragma once

#include "shell/navigation/module_page.h"
#include "shared/widgets/confirm_dialog.h"

#include <QPointer>

class QPushButton;

// The first page of the first-run sequence: a greeting, "Comenzar configuración" to begin and
// "Salir", which asks first and then starts the program's start sequence again (the splash).
class WelcomePage : public ModulePage {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget *parent = nullptr);

    void reload() override {}

    QPushButton *comenzarButton() const { return m_comenzar; }
    QPushButton *salirButton() const { return m_salir; }
    // The exit question while it is open.
    ConfirmDialog *exitDialog() const { return m_exitDialog; }

    void _showExitDialog();

private:
    QPushButton *m_comenzar;
    QPushButton *m_salir;
    QPointer<ConfirmDialog> m_exitDialog;
};

#pragma once

#include "shell/navigation/module_page.h"

class BusyButton;
class OnboardingField;
class OnboardingHeader;
class QToolButton;

// The fifth first-run page: the first user, an administrator, with name, PIN, its confirmation
// and an optional e-mail. Saving creates the administrator (only while no active technician
// exists) without signing them in and opens the technicians invitation page.
class AdminCreationPage : public ModulePage {
    Q_OBJECT
public:
    explicit AdminCreationPage(QWidget *parent = nullptr);

    void reload() override {}

    // The e-mail address form accepted (matched in full, as typed).
    static bool esEmailValido(const QString &email);

    OnboardingHeader *header() const { return m_header; }
    OnboardingField *nombreField() const { return m_nombre; }
    OnboardingField *pinField() const { return m_pin; }
    OnboardingField *confirmarField() const { return m_confirmar; }
    OnboardingField *emailField() const { return m_email; }
    QToolButton *verPinButton() const { return m_verPin; }
    BusyButton *guardarButton() const { return m_guardar; }
    bool isSaving() const { return m_saving; }

    // Runs the four checks, shows each message under its field; true when all pass.
    bool validarFormulario();
    void _handleSaveAdmin();

private:
    QToolButton *_ojo(OnboardingField *field);

    OnboardingHeader *m_header;
    OnboardingField *m_nombre;
    OnboardingField *m_pin;
    OnboardingField *m_confirmar;
    OnboardingField *m_email;
    QToolButton *m_verPin;
    QToolButton *m_verConfirmar;
    BusyButton *m_guardar;
    bool m_saving = false;
};

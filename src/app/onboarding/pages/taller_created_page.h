#pragma once

#include "shell/navigation/module_page.h"

class InfoBox;
class OnboardingHeader;
class QPushButton;

// The fourth first-run page: the workshop is set up; what the administrator is, and "Crear
// administrador".
class TallerCreatedPage : public ModulePage {
    Q_OBJECT
public:
    explicit TallerCreatedPage(QWidget *parent = nullptr);

    void reload() override {}

    OnboardingHeader *header() const { return m_header; }
    InfoBox *info() const { return m_info; }
    QPushButton *crearAdminButton() const { return m_crear; }

private:
    OnboardingHeader *m_header;
    InfoBox *m_info;
    QPushButton *m_crear;
};

#pragma once

#include "shell/navigation/module_page.h"

class InfoBox;
class OnboardingHeader;
class QPushButton;

// The second first-run page: what the workshop set-up will ask for, and "Configurar taller".
class SetupIntroPage : public ModulePage {
    Q_OBJECT
public:
    explicit SetupIntroPage(QWidget *parent = nullptr);

    void reload() override {}

    OnboardingHeader *header() const { return m_header; }
    InfoBox *preview() const { return m_preview; }
    QPushButton *configurarButton() const { return m_configurar; }

private:
    OnboardingHeader *m_header;
    InfoBox *m_preview;
    QPushButton *m_configurar;
};

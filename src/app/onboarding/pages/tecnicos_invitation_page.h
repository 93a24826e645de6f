#pragma once

#include "shell/navigation/module_page.h"

class InfoBox;
class OnboardingHeader;
class QLabel;
class QPushButton;

// The last first-run page: what technicians are; both buttons lead to the PIN login, where the
// new administrator signs in and technicians can be added.
class TecnicosInvitationPage : public ModulePage {
    Q_OBJECT
public:
    explicit TecnicosInvitationPage(QWidget *parent = nullptr);

    void reload() override {}

    OnboardingHeader *header() const { return m_header; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *reassuranceLabel() const { return m_reassurance; }
    InfoBox *info() const { return m_info; }
    QPushButton *agregarButton() const { return m_agregar; }
    QPushButton *despuesButton() const { return m_despues; }

private:
    OnboardingHeader *m_header;
    QLabel *m_title;
    QLabel *m_subtitle;
    QLabel *m_reassurance;
    InfoBox *m_info;
    QPushButton *m_agregar;
    QPushButton *m_despues;
};

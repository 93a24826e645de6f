/*
 * Builds the greeting page and runs the question behind its exit button. Beginning changes the
 * route at once, while leaving first opens a confirm dialog, and only a true answer leads to a
 * route change. The pointer to that dialog is the one piece of state that changes after
 * construction: it keeps a second dialog from opening over the first and turns null by itself once
 * the closed dialog is deleted.
 */
#include "onboarding/pages/welcome_page.h"

#include "shell/navigation/app_router.h"
#include "shared/widgets/quorv_theme.h"
#include "l10n/app_localizations.h"
#include "onboarding/widgets/icon_tile.h"
#include "onboarding/widgets/onboarding_ui.h"
#include "shared/widgets/confirm_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WelcomePage::WelcomePage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("welcomePage"));
    const AppLocalizations &t = AppLocalizations::of();
    // Without a header f.header stays null, so nothing here may connect to it.
    const OnboardingUi::Frame f = OnboardingUi::frame(this, false);
    QVBoxLayout *col = f.column;

    col->addWidget(new IconTile(QStringLiteral("handyman"), ThemeColor::Primary,
                                {.size = 120, .radius = 24, .iconSize = 64, .fillOpacity = 0.1, .borderOpacity = 0.3},
                                this),
                   0, Qt::AlignHCenter);
    col->addSpacing(12);
    auto *motto = new QLabel(QStringLiteral("Donde el software se adapta a ti"), this);
    motto->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(motto, TextRole::BodyMedium);
    QuorvTheme::setTone(motto, QStringLiteral("muted"));
    motto->setStyleSheet(QStringLiteral("font-style: italic;"));
    col->addWidget(motto);
    col->addSpacing(40);

    col->addWidget(OnboardingUi::title(t.welcomeTitle(), this));
    col->addSpacing(16);
    col->addWidget(OnboardingUi::subtitle(t.welcomeSubtitle(), this));
    col->addSpacing(48);

    m_comenzar = OnboardingUi::primaryButton(t.welcomeBeginButton(), this);
    connect(m_comenzar, &QPushButton::clicked, this,
            [this] { router().go(QStringLiteral("/onboarding/setup-intro")); });
    col->addWidget(m_comenzar);
    col->addSpacing(12);
    // The button shows the same string as the dialog's confirm button, so a change to that
    // translation changes both.
    m_salir = OnboardingUi::mutedTextButton(t.welcomeExitDialogConfirm(), this);
    connect(m_salir, &QPushButton::clicked, this, &WelcomePage::_showExitDialog);
    col->addWidget(m_salir, 0, Qt::AlignHCenter);
    setDefaultFocusWidget(m_comenzar);
}

// Returns as soon as the dialog is open; the answer comes later through the answered signal. A
// call while a dialog still exists does nothing.
void WelcomePage::_showExitDialog()
{
    if (m_exitDialog)
        return;
    const AppLocalizations &t = AppLocalizations::of();
    m_exitDialog = new ConfirmDialog(t.welcomeExitDialogTitle(), t.welcomeExitDialogMessage(),
                                     t.welcomeExitDialogConfirm(), this, t.welcomeExitDialogCancel());
    QuorvTheme::setButtonVariant(m_exitDialog->confirmButton(), ButtonVariant::Filled);
    // Closing deletes the dialog, which clears the QPointer and lets the next click build a new
    // one. Without this the pointer would stay set after the first answer, and the check at the
    // top would ignore later clicks.
    m_exitDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_exitDialog, &ConfirmDialog::answered, this, [this](bool salir) {
        // The start sequence again from its beginning.
        if (salir)
            router().go(QStringLiteral("/"));
    });
    m_exitDialog->open();
}

#pragma once

#include "core/services/update_service.h"
#include "shell/widgets/splash_screen.h"
#include "shell/widgets/update_dialog.h"

#include <QPointer>
#include <QWidget>

class AppProviders;
class AppRouter;
class QStackedWidget;
class ThemeController;

// What the app root can be told at creation; tests shorten the waits and point the update check
// at a local server.
struct QuorvexAppOptions {
    int splashDelayMs = SplashScreen::kDecisionDelayMs;
    // From the splash's departure to the update request.
    int updateDelayMs = 2000;
    UpdateService::Config update = UpdateService::defaultConfig();
};

// The app root: the window's content. It owns the state holders (AppProviders), keeps the theme
// in step with the theme-mode holder (200 ms cross-fade), holds the root page stack with the
// router and every module's pages, starts at "/" (the splash) and, two seconds after each
// splash has left, checks once for a newer build and offers it over the page shown then.
class QuorvexApp : public QWidget {
    Q_OBJECT
public:
    explicit QuorvexApp(const QuorvexAppOptions &options = {}, QWidget *parent = nullptr);
    ~QuorvexApp() override;

    AppRouter &router() const { return *m_router; }
    AppProviders &providers() const { return *m_providers; }
    // The update dialog while it is shown.
    UpdateDialog *updateDialog() const { return m_updateDialog; }

Q_SIGNALS:
    // The update check has answered (shown: a dialog was opened).
    void updateCheckFinished(bool shown);

protected:
    // Closing the window with unsaved typing on a page asks the discard question first.
    void closeEvent(QCloseEvent *event) override;

private:
    void scheduleUpdateCheck();

    QuorvexAppOptions m_options;
    AppProviders *m_providers;
    ThemeController *m_theme;
    QStackedWidget *m_stack;
    AppRouter *m_router;
    UpdateService *m_updates;
    QPointer<UpdateDialog> m_updateDialog;
    bool m_closeConfirmed = false;
};

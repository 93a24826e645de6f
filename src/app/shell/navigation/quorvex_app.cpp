/*
 * Assembles the application: state holders, theme, page stack, router and update service are
 * created in that order, then the pages are registered and the first path is opened. When a splash
 * emits left(), scheduleUpdateCheck() starts a delayed request whose answer may open a dialog.
 * Closing the window passes through the router whenever a page has unsaved changes.
 */
#include "shell/navigation/quorvex_app.h"

#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/page_registry.h"
#include "shell/theme/theme_controller.h"
#include "shell/widgets/update_dialog.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/wheel_guard.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

QuorvexApp::QuorvexApp(const QuorvexAppOptions &options, QWidget *parent)
    : QWidget(parent), m_options(options), m_providers(new AppProviders(this)),
      m_theme(new ThemeController(&m_providers->theme(), this)), m_stack(new QStackedWidget(this)),
      m_router(new AppRouter(m_stack, this)), m_updates(new UpdateService(options.update, this))
{
    setObjectName(QStringLiteral("quorvexApp"));
    WheelGuard::install();
    KitAccessibility::install();
    TextShade::install();
    m_theme->setWindow(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // Registration has to precede go("/") below, because the router finds the page to show through
    // this registry.
    registerAllPages(m_router->pages());
    m_router->pages().add(QStringLiteral("splash"), [this](const RouteMatch &) {
        auto *splash = new SplashScreen(m_options.splashDelayMs);
        connect(splash, &SplashScreen::left, this, &QuorvexApp::scheduleUpdateCheck);
        return splash;
    });
    m_router->go(QStringLiteral("/"));
}

// Left to the base class, the children would be deleted in creation order, with m_providers ahead
// of the stack.
QuorvexApp::~QuorvexApp()
{
    // Pages go before the router and the holders they use.
    delete m_stack;
    m_stack = nullptr;
}

void QuorvexApp::closeEvent(QCloseEvent *event)
{
    // The close() called below comes back here with m_closeConfirmed set and passes without asking
    // again.
    if (m_closeConfirmed || !m_router->pageWithUnsavedChanges()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    m_router->leaveThen([this] {
        m_closeConfirmed = true;
        close();
        m_closeConfirmed = false;
    });
}

void QuorvexApp::scheduleUpdateCheck()
{
    QTimer::singleShot(m_options.updateDelayMs, this, [this] {
        m_updates->checkForUpdates(this, [this](const std::optional<UpdateInfo> &info) {
            // The QPointer clears itself when the dialog is deleted on close, so a later check can
            // open a new one but never a second beside it.
            if (info && !m_updateDialog) {
                // Over whatever page is shown by now; only its buttons close it.
                m_updateDialog = new UpdateDialog(*info, window());
                m_updateDialog->setAttribute(Qt::WA_DeleteOnClose);
                m_updateDialog->open();
            }
            emit updateCheckFinished(info.has_value());
        });
    });
}

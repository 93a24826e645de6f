// Screenshot steps of the start: splash, PIN login, the error, not-found and update pages.

#include "screenshots.h"

#include "shell/navigation/app_router.h"
#include "shell/widgets/splash_screen.h"
#include "shell/widgets/update_dialog.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/services/auth_service.h"
#include "modules/auth/widgets/pin_keyboard.h"

#include <QPushButton>

using namespace Shots;

namespace {

// The splash moved to `ms` milliseconds of its animation. Setting the position instead of waiting
// for it gives the same frame on a slow or a fast machine.
std::function<QWidget *(QuorvexApp &)> splashAt(int ms)
{
    return [ms](QuorvexApp &app) -> QWidget * {
        // Nothing navigates here first: the splash must already be the page shown when the step
        // begins.
        if (auto *splash = Shots::page<SplashScreen>(app, QStringLiteral("the page SplashScreen")))
            splash->setTimelinePosition(ms);
        return nullptr;
    };
}

// The login page with a technician chosen and `digits` typed on the pad.
std::function<QWidget *(QuorvexApp &)> loginPin(const QString &digits)
{
    return [digits](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/login"))(app);
        auto *page = Shots::page<LoginPage>(app, QStringLiteral("the page LoginPage"));
        if (!page)
            return nullptr;
        // The technician is chosen before any digit, so the PIN typed next belongs to that
        // account.
        page->seleccionarTecnico(kAdmin);
        // The digits go through the pad's real buttons and no confirming key is pressed. "12"
        // therefore stays a half typed PIN, while "9999" is a complete one.
        for (const QChar d : digits)
            page->pinKeyboard()->key(QString(d))->click();
        return nullptr;
    };
}

void pasos(QList<Step> &s)
{
    // The step not-found asks for a customer whose id, "abc", is not a number.
    s += QList<Step>{
        {QStringLiteral("splash-1-logo"), QString(), splashAt(1500)},
        {QStringLiteral("splash-2-wordmark"), QString(), splashAt(3900)},
        {QStringLiteral("splash-3-tagline"), QString(), splashAt(5700)},
        {QStringLiteral("login"), QString(), go(QStringLiteral("/login"))},
        {QStringLiteral("login-pin"), QString(), loginPin(QStringLiteral("12"))},
        {QStringLiteral("login-pin-error"), QString(), loginPin(QStringLiteral("9999"))},
        // Five wrong PINs in a row, on a clock that stands still: the page asks to wait 30 s.
        {QStringLiteral("login-pin-espera"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             // The clock is stopped before the first wrong PIN, so the remaining wait on the page
             // does not count down between the last attempt and the picture.
             AuthService::instance().setReloj([] { return QDateTime::fromMSecsSinceEpoch(0); });
             // The other step is reused to open the login and choose the technician; the wrong
             // PINs are typed below.
             loginPin(QString())(app);
             auto *page = Shots::page<LoginPage>(app, QStringLiteral("the page LoginPage"));
             // The count comes from the service's own limit, so the step still reaches the wait if
             // that limit changes.
             for (int i = 0; page && i < AuthService::kIntentosLibres; ++i) {
                 for (const QChar d : QStringLiteral("9999"))
                     page->pinKeyboard()->key(QString(d))->click();
                 // Each attempt must be finished before the next is typed, or its digits would
                 // arrive during the check and fewer failures would be counted.
                 waitUntil([page] { return !page->validando(); });
             }
             return nullptr;
         },
         [] {
             // A right PIN once the wait is over clears the count for the steps that follow.
             AuthService &auth = AuthService::instance();
             // 24 * 3600 * 1000 is 86,400,000 ms, one day after the stopped clock's zero, so the
             // 30 s wait has long passed and the login is accepted.
             auth.setReloj([] { return QDateTime::fromMSecsSinceEpoch(qint64(24) * 3600 * 1000); });
             auth.login(kAdmin, kPin);
             // The login served only to clear the count; the session is closed again so that the
             // next steps start signed out.
             auth.logout();
             // The fixed clock is dropped last, because the login above needs it.
             auth.setReloj({});
         }},
        {QStringLiteral("login-agregar-tecnico"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             go(QStringLiteral("/login"))(app);
             auto *page = Shots::page<LoginPage>(app, QStringLiteral("the page LoginPage"));
             if (!page)
                 return nullptr;
             page->abrirAgregarTecnico();
             // The dialog is returned so that the picture is taken of it; the other login steps
             // return null.
             return need(page->agregarDialog(), QStringLiteral("the dialog"));
         }},
        {QStringLiteral("login-movil"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             // The window is narrowed before the page is opened, so the login is laid out for 420
             // pixels from the start.
             app.resize(420, 860);
             go(QStringLiteral("/login"))(app);
             return nullptr;
         }},
        {QStringLiteral("not-found"), kAdmin, go(QStringLiteral("/clientes/abc"))},
        {QStringLiteral("database-error"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             // The error page is asked for directly with a sample message; no real database
             // failure is provoked.
             app.router().showDatabaseError(QStringLiteral("database is locked"), QStringLiteral("/login"));
             return nullptr;
         }},
        {QStringLiteral("update-dialog"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             // The update is made up here instead of fetched, so the dialog's text is the same in
             // each run.
             auto *dialog = new UpdateDialog(UpdateInfo{.version = QStringLiteral("1.2.0"),
                                                        .build = 12,
                                                        .downloadUrl = QStringLiteral("https://example.com/q.exe"),
                                                        .changelog = QStringLiteral("• Mejoras en el tablero\n"
                                                                                    "• Corrección de errores")},
                                             &app);
             // The dialog is on the heap and frees itself when closed; until then the app, as its
             // parent, owns it.
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             // show() returns at once. exec() would block here until somebody closed the dialog,
             // and the step could not return it.
             dialog->show();
             return need(dialog, QStringLiteral("the dialog"));
         }},
    };
}

} // namespace

SCREENSHOT_STEPS(10, pasos)

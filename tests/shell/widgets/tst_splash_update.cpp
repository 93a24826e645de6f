// The app root from its first page: the splash's start decision, the update check that follows it
// (against a local server) with its dialog, and the theme switch.
#include "core/database/sqlite_service_conexion.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/database_error_page.h"
#include "shell/navigation/quorvex_app.h"
#include "shared/widgets/quorv_theme.h"
#include "core/theme/theme_provider.h"
#include "shell/widgets/splash_screen.h"
#include "shell/widgets/update_dialog.h"
#include "modules/auth/services/auth_service.h"
#include "support/local_http_server.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QDesktopServices>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The PIN given to the technicians inserted here; splashAgainWhileSignedInEndsOnTheBoard signs in
// with the same value.
const QString kPin = QStringLiteral("1234");

// Options with waits cut to milliseconds. The local build defaults to 10, the number that the
// manifests served in the update tests are measured against. With the default empty address the
// check still ends, reporting false, which splashDecides relies on.
QuorvexAppOptions quick(const QUrl &manifest = QUrl(), const QString &build = QStringLiteral("10"))
{
    QuorvexAppOptions o;
    o.splashDelayMs = 20;
    o.updateDelayMs = 0;
    o.update = {.manifestUrl = manifest, .version = QStringLiteral("1.0.0"), .buildNumber = build, .timeoutMs = 2000};
    return o;
}

// `build` goes into the JSON unquoted, so the caller chooses its type: "11" gives "build":11,
// while "\"12\"" gives "build":"12". Nothing is escaped, so a changelog passed here must hold no
// quotes or backslashes.
QString manifest(const QString &build, const QString &changelog = QString())
{
    QString json =
        QStringLiteral("{\"version\":\"1.1.0\",\"build\":%1,\"download_url\":\"https://example.com/q.exe\"").arg(build);
    // A null changelog leaves the key out altogether; an empty but non-null one would still write
    // it, with an empty value.
    if (!changelog.isNull())
        json += QStringLiteral(",\"changelog\":\"%1\"").arg(changelog);
    return json + QLatin1Char('}');
}

// Catches what the dialog asks the system to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by its name, "open", so it has to stay an invokable slot that
    // takes a QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class TstSplashUpdate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Requests to the local server must not be sent through a proxy configured on the machine.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_settings.isValid());
        // setPath works per format and does not reach QSettings objects that already exist, so
        // both calls come before the first app is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        // A QSettings built without arguments finds its file through these two names, so they keep
        // the test's settings apart from the program's.
        QCoreApplication::setOrganizationName(QStringLiteral("QuorvexTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_splash_update"));
    }

    // The session lives in a process-wide instance. Qt Test runs this after each test function and
    // data row, so that a sign-in does not carry over into the next one.
    void cleanup() { AuthService::instance().logout(); }

    void waitsAreTheProgramsOwn()
    {
        // Built directly and not through quick(), because the default values themselves are under
        // test.
        const QuorvexAppOptions defaults;
        QCOMPARE(defaults.splashDelayMs, 6000);
        QCOMPARE(defaults.updateDelayMs, 2000);
        QCOMPARE(defaults.update.timeoutMs, 5000);
    }

    void startsAtTheSplashWithOnlyTheHoldersItNeeds()
    {
        TestWorkspace ws;
        QuorvexAppOptions options = quick();
        // A minute's wait keeps the splash in place while the checks below run.
        options.splashDelayMs = 60000;
        QuorvexApp app(options);
        QCOMPARE(app.router().location(), QStringLiteral("/"));
        QVERIFY(qobject_cast<SplashScreen *>(app.router().currentPage()));
        QVERIFY(app.providers().hasTheme());
        QVERIFY(!app.providers().hasDashboardMetrics());
        QVERIFY(!app.providers().hasReportes());
    }

    void splashDecides_data()
    {
        // Both rows also get an inactive technician, so "base vacía" means that no active one
        // exists, and the splash must then lead to the onboarding.
        QTest::addColumn<bool>("withTechnician");
        QTest::addColumn<QString>("shown");
        QTest::newRow("técnico activo") << true << "/login";
        QTest::newRow("base vacía") << false << "/onboarding/welcome";
    }

    void splashDecides()
    {
        QFETCH(bool, withTechnician);
        QFETCH(QString, shown);
        TestWorkspace ws;
        if (withTechnician)
            QVERIFY(SesionPrueba::tecnico(QStringLiteral("Ana"), kPin, QStringLiteral("admin")) > 0);
        // An inactive technician does not count.
        QVERIFY(SesionPrueba::tecnico(QStringLiteral("Baja"), kPin, QStringLiteral("tecnico"), false) > 0);
        // Built once the technicians are stored, since the splash looks at the database when its
        // 20 ms are over.
        QuorvexApp app(quick());
        // Connected before the event loop runs, so a check that starts 0 ms after the splash is
        // still counted.
        QSignalSpy finished(&app, &QuorvexApp::updateCheckFinished);
        QTRY_COMPARE(app.router().location(), shown);
        // The update check follows the splash once.
        QTRY_COMPARE(finished.count(), 1);
        // With an update delay of 0, a second check would have time to show up in these 50 ms.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
    }

    void splashShowsTheErrorPageWhenTheDatabaseFails()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico(QStringLiteral("Ana"), kPin, QStringLiteral("admin"));
        QuorvexApp app(quick());
        // Closed after the app is built but before the event loop runs, so the splash's own
        // decision is the step that meets the closed database.
        SQLiteService::database().close();
        QTRY_VERIFY(qobject_cast<DatabaseErrorPage *>(app.router().currentPage()));
        auto *page = qobject_cast<DatabaseErrorPage *>(app.router().currentPage());
        // The database has to be open again before the click, or the retry would fail once more.
        // The technician stored above is why the retry ends at the login and not at the
        // onboarding.
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // Compared without polling: the retry must decide and navigate within the click itself.
        QCOMPARE(app.router().location(), QStringLiteral("/login"));
    }

    void splashLeftEarlyDecidesNothing()
    {
        TestWorkspace ws;
        QuorvexAppOptions options = quick();
        options.splashDelayMs = 150;
        QuorvexApp app(options);
        // The QPointer turns null when the page is destroyed, which is how the test knows that the
        // splash is really gone.
        QPointer<QWidget> splash = app.router().currentPage();
        app.router().go(QStringLiteral("/onboarding/setup-intro"));
        QTRY_VERIFY(splash.isNull());
        // 300 ms is twice the splash delay of 150 ms, so a decision still pending would have fired
        // by now and changed the location.
        QTest::qWait(300);
        QCOMPARE(app.router().location(), QStringLiteral("/onboarding/setup-intro"));
    }

    void splashAgainWhileSignedInEndsOnTheBoard()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico(QStringLiteral("Ana"), kPin, QStringLiteral("admin"));
        QuorvexApp app(quick());
        QTRY_COMPARE(app.router().location(), QStringLiteral("/login"));
        // The session is opened directly on the service, so the router stays at the login until
        // the next line sends it back to the splash.
        QVERIFY(AuthService::instance().login(QStringLiteral("Ana"), kPin));
        app.router().go(QStringLiteral("/"));
        QVERIFY(qobject_cast<SplashScreen *>(app.router().currentPage()));
        QTRY_COMPARE(app.router().location(), QStringLiteral("/ordenes"));
    }

    void updateDialogOnlyForAHigherIntegerBuild_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("dialog");
        // quick() sets the local build to 10: 11 > 10 shows the dialog, whereas the equal 10 of
        // the next row does not.
        QTest::newRow("build mayor") << manifest(QStringLiteral("11"), QStringLiteral("Arreglos")) << true;
        QTest::newRow("build igual") << manifest(QStringLiteral("10")) << false;
        // 12 would be higher than 10, but here it is a JSON string and not a number, so it must
        // not count.
        QTest::newRow("build como texto") << manifest(QStringLiteral("\"12\"")) << false;
        QTest::newRow("sin build") << QStringLiteral("{\"version\":\"1.1.0\",\"download_url\":\"https://x\"}") << false;
    }

    void updateDialogOnlyForAHigherIntegerBuild()
    {
        QFETCH(QString, body);
        QFETCH(bool, dialog);
        TestWorkspace ws;
        SesionPrueba::tecnico(QStringLiteral("Ana"), kPin, QStringLiteral("admin"));
        LocalHttpServer server;
        server.respond(200, body.toUtf8());
        QuorvexApp app(quick(server.url()));
        app.resize(1000, 700);
        app.show();
        QSignalSpy finished(&app, &QuorvexApp::updateCheckFinished);
        // The wait of 10 s is longer than the request timeout of 2 s, so even a failed check
        // reports before the spy gives up.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), dialog);
        // Exactly one request, also for the manifests that are turned down: a refused answer must
        // not lead to another try.
        QCOMPARE(server.requests(), 1);
        // Shown over the page current by then (the login), which stays.
        QCOMPARE(app.router().location(), QStringLiteral("/login"));
        QCOMPARE(app.updateDialog() != nullptr, dialog);
        if (dialog) {
            UpdateDialog *d = app.updateDialog();
            QVERIFY(d->isVisible());
            QVERIFY(d->isModal());
            QCOMPARE(d->parentWidget(), app.window());
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("updateVersion"))->text(),
                     QStringLiteral("Nueva versión: 1.1.0"));
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("updateChangelog"))->text(), QStringLiteral("Arreglos"));
            QTest::mouseClick(d->laterButton(), Qt::LeftButton);
            // Polled, because the app's pointer may be cleared on a later pass of the event loop
            // than the click.
            QTRY_VERIFY(!app.updateDialog());
        }
    }

    void slowOrAbsentServerShowsNothing_data()
    {
        // Two ways of getting no answer: a server that stays silent until the timeout, and an
        // address where nobody listens.
        QTest::addColumn<bool>("silent");
        QTest::newRow("lento") << true;
        QTest::newRow("ausente") << false;
    }

    void slowOrAbsentServerShowsNothing()
    {
        QFETCH(bool, silent);
        TestWorkspace ws;
        QUrl url;
        // Declared outside the branch so that the silent server lives until the check has timed
        // out.
        std::unique_ptr<LocalHttpServer> server;
        if (silent) {
            server = std::make_unique<LocalHttpServer>();
            server->setSilent(true);
            url = server->url();
        } else {
            // Destroyed at the end of this block, which leaves `url` pointing to a port that has
            // just been released.
            LocalHttpServer gone;
            url = gone.url();
        }
        QuorvexAppOptions options = quick(url);
        options.update.timeoutMs = 300;
        LogCapture log;
        QuorvexApp app(options);
        QSignalSpy finished(&app, &QuorvexApp::updateCheckFinished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(!app.updateDialog());
        // The user sees nothing in either case, so the log is the one trace of the failure; it
        // must be there exactly once.
        int errors = 0;
        for (const QString &l : log.lines())
            errors += l.startsWith(QStringLiteral("❌ Error al verificar actualizaciones: ")) ? 1 : 0;
        QCOMPARE(errors, 1);
    }

    void dialogShowsTheChangeLogOnlyWhenThereIsOne_data()
    {
        QTest::addColumn<QString>("changelog");
        QTest::addColumn<bool>("shown");
        QTest::newRow("con novedades") << "Nuevo tablero" << true;
        QTest::newRow("vacío") << "" << false;
    }

    void dialogShowsTheChangeLogOnlyWhenThereIsOne()
    {
        QFETCH(QString, changelog);
        QFETCH(bool, shown);
        UpdateDialog d(UpdateInfo{.version = "2.0", .build = 20, .downloadUrl = "https://x", .changelog = changelog});
        // findChild also finds hidden widgets, so a null answer means that the heading was not
        // created, not merely hidden.
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("updateNovedades")) != nullptr, shown);
        if (shown)
            QCOMPARE(d.findChild<QLabel *>(QStringLiteral("updateNovedades"))->text(), QStringLiteral("Novedades:"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Actualización disponible"));
        QCOMPARE(d.laterButton()->accessibleName(), QStringLiteral("Después"));
        QCOMPARE(d.downloadButton()->accessibleName(), QStringLiteral("Descargar"));
    }

    void downloadOpensOnlyHttpsAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com/quorvex-1.1.exe" << true;
        QTest::newRow("http") << "http://example.com/quorvex-1.1.exe" << false;
        QTest::newRow("archivo") << "file:///C:/Windows/system32/calc.exe" << false;
        // Without a scheme QUrl reads this as a relative address; its scheme is empty and
        // therefore not https.
        QTest::newRow("sin esquema") << "example.com/q.exe" << false;
    }

    void downloadOpensOnlyHttpsAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        UrlCatcher catcher;
        // The refused schemes get a handler too: an address opened by mistake lands in the catcher
        // and fails the count, instead of starting a browser or a program.
        for (const char *scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        LogCapture log;
        UpdateDialog d(UpdateInfo{.version = "2.0", .build = 20, .downloadUrl = url});
        d.show();
        QTest::mouseClick(d.downloadButton(), Qt::LeftButton);
        QCOMPARE(catcher.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(catcher.opened.first(), QUrl(url));
        else
            QVERIFY(log.contains(QStringLiteral("⚠️ La dirección de descarga no es https, no se abre: ") + url));
        // The dialog closes in both cases, whether the address was opened or refused.
        QVERIFY(!d.isVisible());
        // Handlers are registered for the whole process, while the catcher is local to this
        // function.
        for (const char *scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void laterOpensNothing()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        UpdateDialog d(UpdateInfo{.version = "2.0", .build = 20, .downloadUrl = "https://example.com/q.exe"});
        d.show();
        QTest::mouseClick(d.laterButton(), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(catcher.opened.isEmpty());
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void themeModeSwitchesTheWholeApplication()
    {
        TestWorkspace ws;
        QuorvexAppOptions options = quick();
        // The long splash wait keeps page changes out of the theme checks.
        options.splashDelayMs = 60000;
        QuorvexApp app(options);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        // The light theme is set explicitly first, so the test does not depend on the theme the
        // app starts with.
        app.providers().theme().setLightTheme();
        QVERIFY(!QuorvTheme::current().isDark());
        // The switch has to reach the application's palette as well as QuorvTheme::current(),
        // since plain Qt widgets take their colours from the palette.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QuorvTheme::lightTheme().colors.pageBackground);
        app.providers().theme().setDarkTheme();
        QVERIFY(QuorvTheme::current().isDark());
    }

private:
    // A member, because the settings path set in initTestCase must exist for the whole run; the
    // folder is removed together with the test object.
    QTemporaryDir m_settings;
};

QTEST_MAIN(TstSplashUpdate)
#include "tst_splash_update.moc"

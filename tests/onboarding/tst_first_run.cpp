// The whole way in, once, with the real app root on an empty working folder: splash, welcome,
// introduction, the workshop wizard with a logo, the first administrator, the invitation, the
// login and the dashboard.
#include "composition/arranque.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/quorvex_app.h"
#include "shell/widgets/splash_screen.h"
#include "shell/window/window_config.h"
#include "modules/auth/models/tecnicos_login_model.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/services/auth_service.h"
#include "modules/auth/widgets/pin_keyboard.h"
#include "modules/auth/widgets/taller_logo_widget.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "onboarding/pages/admin_creation_page.h"
#include "onboarding/pages/setup_intro_page.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/pages/taller_created_page.h"
#include "onboarding/pages/tecnicos_invitation_page.h"
#include "onboarding/pages/welcome_page.h"
#include "onboarding/widgets/onboarding_field.h"
#include "onboarding_test_util.h"
#include "shared/widgets/busy_button.h"
#include "support/test_workspace.h"

#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <optional>

using namespace onboarding;

namespace {

// Runs the event loop for up to five seconds until the router's current page is a T, then looks
// the page up again. A timeout gives a null pointer, so the callers check the result before they
// click anything on it.
template <typename T> T *esperarPagina(QuorvexApp &app)
{
    if (!QTest::qWaitFor([&app] { return qobject_cast<T *>(app.router().currentPage()) != nullptr; }, 5000))
        return nullptr;
    return qobject_cast<T *>(app.router().currentPage());
}

} // namespace

// Each test makes its own TestWorkspace, while the home and settings folders serve both.
// HomeTemporal changes the environment in its constructor, so as a member it takes effect when the
// test object is built, before initTestCase and the tests.
class TstFirstRun : public QObject {
    Q_OBJECT

private:
    HomeTemporal m_home;
    QTemporaryDir m_settings;

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here makes Qt Test skip the tests, so none of them runs with a home
        // folder that could not be made.
        QVERIFY(m_home.valid());
        // setPath works per format and does not touch QSettings objects that already exist. Both
        // formats are therefore redirected here, before a test builds a window.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // The first start on a new computer draws the splash before it creates the database (the
    // schema waits for the disk several times); building and drawing the window reads nothing
    // from it, and the start goes on to the welcome as always.
    void theSplashDrawsBeforeANewDatabaseIsCreated()
    {
        // With false the workspace comes without a database; the frame callback below relies on
        // this when it expects no file.
        TestWorkspace ws(false);
        Arranque arranque;
        QCOMPARE(arranque.bloquear(), Arranque::Resultado::Listo);
        QVERIFY(Arranque::baseNueva());

        QuorvexAppOptions options;
        // The callback has to run while the splash is still the current page; the 200 ms before
        // the app moves on leave room for that.
        options.splashDelayMs = 200;
        options.updateDelayMs = 0;
        options.update.manifestUrl = QUrl();
        QuorvexApp app(options);
        WindowConfig::initialize(&app);
        bool dibujada = false;
        bool sinBase = false;
        bool enSplash = false;
        std::optional<Arranque::Resultado> abierta;
        // The callback only records what it sees, because a failing QVERIFY inside a lambda would
        // return from the lambda and not from the test. The order inside matters: abrirBase
        // creates the file whose absence sinBase has just recorded.
        WindowConfig::afterFirstFrame(
            &app,
            [&] {
                dibujada = true;
                enSplash = qobject_cast<SplashScreen *>(app.router().currentPage()) != nullptr;
                sinBase = !SQLiteService::isInitialized() && !QFile::exists(ws.databaseFile());
                abierta = arranque.abrirBase();
            },
            60000); // the frame calls it, not the time limit
        // Registering the callback must not run it at once. It needs a drawn frame, which comes
        // while the next line runs the event loop.
        QVERIFY(!dibujada);
        // Five seconds is far below the 60000 ms limit given above, so a pass means that the frame
        // made the call and not the limit.
        QTRY_VERIFY_WITH_TIMEOUT(dibujada, 5000);
        QVERIFY(enSplash);
        QVERIFY(sinBase);
        // An empty optional equals no value, so this also fails if abrirBase was never reached.
        QVERIFY(abierta == Arranque::Resultado::Listo);
        QVERIFY(QFile::exists(ws.databaseFile()));
        QVERIFY(!Arranque::baseNueva());
        QVERIFY(esperarPagina<WelcomePage>(app));
    }

    void anEmptyWorkshopSetsItselfUpAndSignsIn()
    {
        TestWorkspace ws(false);
        SQLiteService::initDB(); // a new file in the empty working folder
        QCOMPARE(SQLiteService::databasePath(), ws.databaseFile());
        // Read after initDB, so that whatever a new database already holds does not show up as a
        // change made by the wizard.
        const auto antes = configuracion();
        // The bytes are kept to compare them with the stored copy at the end.
        const QByteArray logo = imagen(ws.filePath("logo del taller.png"), Qt::darkMagenta);

        QuorvexAppOptions options;
        options.splashDelayMs = 10;
        options.updateDelayMs = 0;
        options.update.manifestUrl = QUrl();
        QuorvexApp app(options);
        app.resize(1280, 800);
        app.show();

        // Splash → welcome: nobody is there yet.
        auto *welcome = esperarPagina<WelcomePage>(app);
        QVERIFY(welcome);
        QCOMPARE(app.router().location(), QStringLiteral("/onboarding/welcome"));
        QTest::mouseClick(welcome->comenzarButton(), Qt::LeftButton);
        auto *intro = esperarPagina<SetupIntroPage>(app);
        QVERIFY(intro);
        QTest::mouseClick(intro->configurarButton(), Qt::LeftButton);

        // The workshop in four steps.
        auto *wizard = esperarPagina<TallerConfigWizardPage>(app);
        QVERIFY(wizard);
        // Stands in for the file chooser and gives the same path for either source. The question
        // about the source still opens and has to be answered with a click.
        wizard->setImagePicker(
            [&](LogoSourceDialog::Source) { return std::optional<QString>(ws.filePath("logo del taller.png")); });
        // The outer blanks stay in the review step but are gone from the stored value: " Taller
        // Sur " becomes "Taller Sur".
        escribir(wizard->nombreField(), " Taller Sur ");
        escribir(wizard->direccionField(), "Rivera 1000");
        QTest::mouseClick(wizard->siguienteButton(), Qt::LeftButton);
        escribir(wizard->telefonoField(), "099 000 111");
        QTest::mouseClick(wizard->siguienteButton(), Qt::LeftButton);
        QTest::mouseClick(wizard->seleccionarLogoButton(), Qt::LeftButton);
        QVERIFY(wizard->sourceDialog());
        QTest::mouseClick(wizard->sourceDialog()->galleryButton(), Qt::LeftButton);
        // Polled, since the chosen logo may arrive only after control has gone back to the event
        // loop.
        QTRY_VERIFY(wizard->logoElegido());
        QTest::mouseClick(wizard->siguienteButton(), Qt::LeftButton);
        QCOMPARE(wizard->resumen("Nombre del taller"), QStringLiteral(" Taller Sur "));
        QTest::mouseClick(wizard->finalizarButton(), Qt::LeftButton);

        auto *created = esperarPagina<TallerCreatedPage>(app);
        QVERIFY(created);
        QTest::mouseClick(created->crearAdminButton(), Qt::LeftButton);

        // The first administrator.
        auto *admin = esperarPagina<AdminCreationPage>(app);
        QVERIFY(admin);
        escribir(admin->nombreField(), "Ana Dueña");
        escribir(admin->pinField(), "2580");
        escribir(admin->confirmarField(), "2580");
        QTest::mouseClick(admin->guardarButton(), Qt::LeftButton);
        auto *invitation = esperarPagina<TecnicosInvitationPage>(app);
        QVERIFY(invitation);
        // Creating the administrator signs nobody in; the session starts later, with the PIN at
        // the login.
        QVERIFY(!AuthService::instance().tecnicoActual());
        QTest::mouseClick(invitation->despuesButton(), Qt::LeftButton);

        // What the first run left behind.
        const QStringList archivos = m_home.archivosLogo();
        QCOMPARE(archivos.size(), 1);
        const QString guardado = m_home.logos() + "/" + archivos.first();
        // Equal bytes mean that the picture was copied as it was, not decoded and saved again.
        QCOMPARE(leerArchivo(guardado), logo);
        // The map is compared whole, so one more or one missing key fails. The e-mail was never
        // typed, yet its key is expected with an empty text: cambios also reports a key that was
        // absent before.
        QCOMPARE(cambios(antes), (QMap<QString, QString>{{"taller.nombre_comercial", "Taller Sur"},
                                                         {"taller.direccion", "Rivera 1000"},
                                                         {"taller.telefono", "099 000 111"},
                                                         {"taller.email", ""},
                                                         {"setup_completed", "true"},
                                                         {"taller.logo_path", guardado}}));
        const RowList tecnicos = SQLiteService::database().rawQuery("SELECT nombre, rol, activo FROM tecnicos");
        QCOMPARE(tecnicos.size(), 1);
        QCOMPARE(tecnicos.first().value("nombre").toString(), QStringLiteral("Ana Dueña"));
        QCOMPARE(tecnicos.first().value("rol").toString(), QStringLiteral("admin"));

        // The login shows the workshop and its administrator; the PIN opens the dashboard.
        auto *login = esperarPagina<LoginPage>(app);
        QVERIFY(login);
        QCOMPARE(app.router().location(), QStringLiteral("/login"));
        QVERIFY(login->logoWidget());
        QCOMPARE(login->logoWidget()->nombre(), QStringLiteral("Taller Sur"));
        QVERIFY(login->logoWidget()->showsImage());
        QCOMPARE(login->tecnicosModel()->nombres(), QStringList{"Ana Dueña"});
        QListView *view = login->tecnicosView();
        clicFila(view, 0);
        QVERIFY(login->entradaPinVisible());
        // No confirming key follows: the fourth digit alone has to lead on to the dashboard.
        for (const QChar d : QStringLiteral("2580"))
            QTest::mouseClick(login->pinKeyboard()->key(QString(d)), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.router().location(), QStringLiteral("/dashboard"), 5000);
        QCOMPARE(AuthService::instance().tecnicoActual()->nombre, QStringLiteral("Ana Dueña"));
        QVERIFY(app.providers().configuracion().isLoaded());
        // The provider has to hold the path of the copy in the logo folder, not that of the
        // picture first chosen.
        QCOMPARE(app.providers().configuracion().tallerConfig()->logoPath, std::optional<QString>(guardado));
        // AuthService is one instance for the whole program, so the session would otherwise
        // outlast this test.
        AuthService::instance().logout();
    }
};

QTEST_MAIN(TstFirstRun)
#include "tst_first_run.moc"

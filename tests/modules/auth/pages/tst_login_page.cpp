// The PIN login page driven like a user: the technician list, the digit pad and the circles, the
// sign-in with its move to the dashboard, the failures, and the add-technician dialog with its
// administrator authorisation.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/iso_date.h"
#include "modules/auth/models/tecnicos_login_model.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/services/auth_service.h"
#include "modules/auth/widgets/agregar_tecnico_dialog.h"
#include "modules/auth/widgets/pin_display.h"
#include "modules/auth/widgets/pin_keyboard.h"
#include "modules/auth/widgets/taller_logo_widget.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/text_field.h"
#include "support/log_capture.h"
#include "support/ui_prueba.h"
#include "support/ui_router_fixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

namespace {

// The tests and the page share this one instance, so a signed-in technician or a replaced clock
// outlives the fixture of the test that set it. cleanup() signs out; a test that replaces the
// clock undoes it itself.
AuthService &auth()
{
    return AuthService::instance();
}

const QString kPinNoVerificable =
    QStringLiteral("Tu PIN guardado no se puede verificar. Pedile a un administrador que te asigne uno nuevo.");

// An active (or inactive) technician; `pinLength` none leaves the column NULL, as in databases
// written before the column existed.
qint64 tecnico(const QString &nombre, const QString &pin, const QString &rol = QStringLiteral("tecnico"),
               std::optional<int> pinLength = 0, bool activo = true)
{
    // The PIN goes in as a real salted hash, so the page's check runs against it as it would
    // against a stored technician.
    QVariantMap row =
        Tecnico{.nombre = nombre, .pinHash = AuthService::hashPinSalted(pin), .rol = rol, .activo = activo}.toMap();
    // Zero, the default, means the PIN's own length: "8642" stores 4 and "135790" stores 6.
    // Another number is stored as given, and without a value the column is left out of the row.
    if (pinLength)
        row.insert(QStringLiteral("pin_length"), *pinLength == 0 ? int(pin.size()) : *pinLength);
    return SQLiteService::insertTecnico(row);
}

int contarTecnicos(const QString &nombre)
{
    // Matches the exact name and ignores whether the row is active, so it also counts a technician
    // that the login list would not show.
    return int(SQLiteService::database().rawQuery("SELECT id FROM tecnicos WHERE nombre = ?", {nombre}).size());
}

// Types like a person: each key after the previous one was dealt with (a check in progress
// ignores keys).
void teclear(LoginPage *page, const QString &digitos)
{
    for (const QChar d : digitos) {
        // The wait comes before each key and not after the last one, so a caller can still see the
        // check that the last digit started. If a check does not end within the wait, typing stops
        // without a failure of its own and the caller's next comparison reports it.
        if (!QTest::qWaitFor([page] { return !page->validando(); }))
            return;
        QTest::mouseClick(page->pinKeyboard()->key(QString(d)), Qt::LeftButton);
    }
}

// What the page tells a screen reader (the kit hands on what it tells to the handler installed
// before it): the notifications told, in order, each with where the focus was.
struct Dicho {
    QString texto;
    // A guarded pointer, because the widget can be destroyed with its page before the record is
    // read; it then reads as null.
    QPointer<QWidget> foco;
};
// Global because Qt's update handler is a plain function pointer and can carry no state. Entries
// pile up from test to test, so a test clears the list just before the part it measures.
QList<Dicho> g_dicho;

void anotar(QAccessibleEvent *e)
{
    // Runs for every accessibility event in the process. Only alerts from an object with the
    // notification role are kept, and the focus is read at that very moment, which lets a test
    // check whether the focus moved before or after the words.
    if (e->type() != QAccessible::Alert)
        return;
    if (QAccessibleInterface *i = e->accessibleInterface(); i && i->role() == QAccessible::Notification)
        g_dicho.append({i->text(QAccessible::Name), QApplication::focusWidget()});
}

QStringList textosDichos()
{
    QStringList out;
    for (const Dicho &d : std::as_const(g_dicho))
        out << d.texto;
    return out;
}

// Every widget that took the keyboard focus, in order.
class Focos : public QObject {
public:
    // Installed on the application object, the filter sees the events of all objects in this
    // thread, whichever page or dialog they belong to. It ends with this object, so a local
    // variable limits the recording to its scope.
    Focos() { qApp->installEventFilter(this); }
    QList<QPointer<QWidget>> vistos;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Focus events are also sent to window objects that are not widgets; the type check has to
        // come before the static_cast.
        if (e->type() == QEvent::FocusIn && o->isWidgetType())
            vistos.append(static_cast<QWidget *>(o));
        // Returning false passes the event on; the filter watches the focus and must not change
        // where it goes.
        return false;
    }
};

LoginPage *abrirLogin(UiRouterFixture &f)
{
    // Goes through the router, so its redirect applies: at least one active technician has to be
    // inserted before the call, or another page is shown and the result is not a login page.
    f.router.go(QStringLiteral("/login"));
    return f.page<LoginPage>();
}

} // namespace

// Each test builds its own UiRouterFixture, inserts technicians, and only then opens the page,
// which reads them on opening. The page pointer stays valid only while the login is shown: a
// successful sign-in moves on to the dashboard and the page goes away, so code after that point
// works with the router, the AuthService or a QPointer.
class TstLoginPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Before the kit's filter, which hands on to the handler it finds.
        QAccessible::installUpdateHandler(anotar);
        KitAccessibility::install();
    }

    // Qt Test calls this after every test and every data row, also after a failed one. Without it
    // a technician signed in by one row would break the next row's check that nobody is.
    void cleanup() { auth().logout(); }

    void listsTheActiveTechniciansAsCards()
    {
        UiRouterFixture f;
        tecnico("Beto", "1111");
        tecnico("Ana", "2222", "admin");
        tecnico("Carla", "3333", "tecnico", 0, false);
        tecnico("Dora", "4444", "supervisor");
        // A user whose role is stored shows that role's name ("Atención", not "Técnico").
        const qint64 eva = tecnico("Eva", "5555");
        SQLiteService::database().execute(
            "UPDATE tecnicos SET rol_id = (SELECT id FROM roles WHERE nombre = 'Atención') WHERE id = ?", {eva});
        LoginPage *page = abrirLogin(f);
        QVERIFY(page);
        QVERIFY(page->isLoaded());
        // Checks the model's consistency now and on its later changes while this object lives, and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(page->tecnicosModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Sorted by name although Beto was inserted before Ana. Carla is inactive and does not
        // appear.
        QCOMPARE(page->tecnicosModel()->nombres(), (QStringList{"Ana", "Beto", "Dora", "Eva"}));
        QStringList roles;
        for (int i = 0; i < 4; ++i)
            roles << page->tecnicosModel()->index(i).data(TecnicosLoginModel::RolTextoRole).toString();
        QCOMPARE(roles, (QStringList{"Administrador", "Técnico", "Supervisor", "Atención"}));
        QVERIFY(page->tecnicosView()->isVisible());
        QVERIFY(!page->vacioLabel()->isVisible());
        QVERIFY(page->agregarButton()->isVisible());
        QCOMPARE(page->agregarButton()->text(), QStringLiteral("Agregar técnico"));
        QVERIFY(!page->entradaPinVisible());

        // A tap on a card opens the PIN entry for that technician.
        clicFila(page->tecnicosView(), 1);
        QVERIFY(page->entradaPinVisible());
        // Row 1 of the sorted list is Beto; row 0 is Ana.
        QCOMPARE(page->tecnicoSeleccionado(), std::optional<QString>("Beto"));
        QCOMPARE(page->nombreLabel()->text(), QStringLiteral("Beto"));
        QVERIFY(page->pinKeyboard()->isVisible());
        QVERIFY(!page->tecnicosView()->isVisible());
    }

    void addButtonOnlyWithAnAdministrator_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<bool>("agregar");
        // An empty database offers neither the list nor the button.
        QTest::newRow("nadie") << QStringList() << false << false;
        // Creating a technician needs an administrator's PIN, so with technicians alone the button
        // has nobody who could authorise it and stays hidden.
        QTest::newRow("solo técnicos") << QStringList{"tecnico", "tecnico"} << true << false;
        QTest::newRow("con administrador") << QStringList{"tecnico", "admin"} << true << true;
    }

    void addButtonOnlyWithAnAdministrator()
    {
        QFETCH(QStringList, roles);
        QFETCH(bool, lista);
        QFETCH(bool, agregar);
        UiRouterFixture f;
        for (int i = 0; i < roles.size(); ++i)
            tecnico(QStringLiteral("T%1").arg(i), "1234", roles[i]);
        // Without an active technician the redirect would leave the login: show the page itself.
        auto *page = new LoginPage([] {});
        QVERIFY(f.router.pushPage(page));
        QCOMPARE(page->tecnicosView()->isVisible(), lista);
        QCOMPARE(page->vacioLabel()->isVisible(), !lista);
        QCOMPARE(page->vacioLabel()->text(), QStringLiteral("No hay técnicos registrados"));
        // The button follows the roles and not the mere presence of technicians, which is why it
        // has a column apart from the list.
        QCOMPARE(page->agregarButton()->isVisible(), agregar);
    }

    void showsTheWorkshopNameAndLogo_data()
    {
        QTest::addColumn<QVariant>("nombre");
        QTest::addColumn<bool>("conLogo");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("imagen");
        // An invalid QVariant means the name key is not written at all, and the page falls back to
        // "Taller".
        QTest::newRow("sin clave") << QVariant() << false << "Taller" << false;
        QTest::newRow("con nombre y logo") << QVariant("Electro Sur") << true << "Electro Sur" << true;
        QTest::newRow("logo que no existe") << QVariant("Electro Sur") << false << "Electro Sur" << false;
    }

    void showsTheWorkshopNameAndLogo()
    {
        QFETCH(QVariant, nombre);
        QFETCH(bool, conLogo);
        QFETCH(QString, mostrado);
        QFETCH(bool, imagen);
        UiRouterFixture f;
        tecnico("Ana", "1234", "admin");
        ConfigMap valores;
        if (nombre.isValid())
            valores.insert("taller.nombre_comercial", nombre.toString());
        const QString logo = f.ws.filePath("logo.png");
        if (conLogo) {
            // A real image file is needed, because showsImage() is expected to be true only when
            // the stored path leads to a picture.
            QImage img(40, 20, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(logo));
        }
        // The path is stored even when no file was written, so the third row points at a logo that
        // does not exist. The row without a name stores an empty path.
        valores.insert("taller.logo_path", nombre.isValid() ? logo : QString());
        SQLiteService::setMultipleConfigs(valores);
        LoginPage *page = abrirLogin(f);
        QVERIFY(page->logoWidget());
        QCOMPARE(page->logoWidget()->nombre(), mostrado);
        QCOMPARE(page->logoWidget()->nameLabel()->text(), mostrado);
        QCOMPARE(page->logoWidget()->showsImage(), imagen);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("marca");
        // With no letter to take, the mark falls back to a fixed "QT"; blanks alone count as
        // empty.
        QTest::newRow("vacío") << ""
                               << "QT";
        QTest::newRow("solo blancos") << "    "
                                      << "QT";
        QTest::newRow("una palabra") << "electrosur"
                                     << "E";
        QTest::newRow("dos palabras") << "taller sur"
                                      << "TS";
        // At most three initials: the fourth word, "central", adds nothing.
        QTest::newRow("cuatro palabras") << "mi gran taller central"
                                         << "MGT";
        QTest::newRow("blancos de más") << "  ana   bel  "
                                        << "AB";
        // Upper-casing has to work on accented letters as well: é becomes É.
        QTest::newRow("acento") << "éxito total"
                                << "ÉT";
        // The initial is the first letter of a word and not its first character, so «Sur» gives S.
        QTest::newRow("solo letras") << "Taller Electrónico «Sur»"
                                     << "TES";
        // "-" and "24" have no letter and do not use up one of the three places: "Horas" is the
        // fourth word and still gives the H.
        QTest::newRow("palabras sin letras se saltan") << "Taller - 24 Horas"
                                                       << "TH";
        QTest::newRow("ninguna letra") << "«» 24"
                                       << "QT";
    }

    void initials()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, marca);
        QCOMPARE(TallerLogoWidget::iniciales(nombre), marca);
    }

    void theRightPinSignsInAndOpensTheDashboard()
    {
        UiRouterFixture f;
        tecnico("Ana", "8642", "admin");
        // Capturing starts before the page opens, so the search for the PIN at the end covers the
        // whole sign-in.
        LogCapture log;
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Ana");
        // The length comes from the stored pin_length, which the helper set to the four digits of
        // "8642". The fourth key therefore starts the check by itself, without a confirm key.
        QCOMPARE(page->longitudEsperada(), std::optional<int>(4));
        teclear(page, "8642");
        // The check runs once the progress indicator had its turn.
        QVERIFY(page->validando());
        QVERIFY(page->progreso()->isVisibleTo(page));
        QVERIFY(!page->pinKeyboard()->isVisibleTo(page));
        // The page goes away with the move to the dashboard.
        QPointer<LoginPage> guard(page);
        // Both outcomes are fine: the page still shows its success, or it was already deleted
        // between two polls. The checks on the page's look run only in the first case, hence the
        // guard below.
        QTRY_VERIFY(!guard || guard->exitoMostrado());
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
        if (guard) {
            QVERIFY(guard->pinDisplay()->isSuccess());
            QCOMPARE(guard->pinDisplay()->borderColor(0), QuorvTheme::current().colors.successMark);
            QVERIFY(!guard->pinKeyboard()->isEnabled());
            // A short pause on the green circles, then the settings and the dashboard.
            QCOMPARE(f.router.location(), QStringLiteral("/login"));
        }
        QTRY_COMPARE(f.router.location(), QStringLiteral("/dashboard"));
        // The settings have to be loaded by the time the dashboard is reached, since the pages
        // behind the login work with them.
        QVERIFY(f.providers.configuracion().isLoaded());
        QVERIFY(log.contains("✅ Login exitoso: Ana (admin)"));
        // The typed PIN must not reach the log in any line, including those about the successful
        // sign-in.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains("8642"), qPrintable(line));
    }

    void aWrongPinShowsTheErrorAndEmptiesTheCircles()
    {
        UiRouterFixture f;
        tecnico("Ana", "8642", "admin");
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Ana");
        teclear(page, "1111");
        QTRY_VERIFY(page->errorMostrado());
        QVERIFY(!auth().tecnicoActual());
        QCOMPARE(page->mensaje(), std::optional<QString>("PIN incorrecto"));
        QCOMPARE(page->mensajeLabel()->text(), QStringLiteral("PIN incorrecto"));
        // The digits go at once while the red stays for a moment, so the next try starts from zero
        // digits.
        QCOMPARE(page->digitosTecleados(), 0);
        QCOMPARE(page->pinDisplay()->count(), 0);
        QVERIFY(page->pinDisplay()->isError());
        // The red leaves after a moment; the message stays until the next key.
        QTRY_VERIFY(!page->errorMostrado());
        QVERIFY(!page->pinDisplay()->isError());
        QCOMPARE(page->mensaje(), std::optional<QString>("PIN incorrecto"));
        // One digit clears the message. It starts no check, because four digits are expected.
        teclear(page, "8");
        QVERIFY(!page->mensaje());
        QCOMPARE(page->mensajeLabel()->text(), QString());
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
    }

    // After five wrong PINs the page says how long to wait; meanwhile not even the right PIN is
    // checked, and once the wait is over it signs in.
    void tooManyWrongPinsShowTheWait()
    {
        UiRouterFixture f;
        qint64 ahora = 0;
        // The clock reads the local variable by reference, so adding to it moves the time forward
        // in milliseconds and the test does not have to sleep through the wait.
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        // The service outlives this function while its clock refers to a local variable. The guard
        // takes the clock away also when a failed check returns early, and being declared after
        // the variable it runs before that is gone.
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        tecnico("Ana", "8642", "admin");
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Ana");
        // Stops one short of the limit, so these rounds still answer with the plain message; the
        // round after the loop reaches the limit and brings the wait.
        for (int i = 0; i < AuthService::kIntentosLibres - 1; ++i) {
            teclear(page, "1111");
            // The first key of a round clears the old message, so this cannot match the one left
            // by the round before.
            QTRY_COMPARE(page->mensaje(), std::optional<QString>("PIN incorrecto"));
        }
        const QString espera30 = QStringLiteral("Demasiados intentos. Probá de nuevo en 30 s.");
        teclear(page, "1111");
        QTRY_COMPARE(page->mensaje(), std::optional(espera30));
        QCOMPARE(page->mensajeLabel()->text(), espera30);
        QCOMPARE(page->mensajeLabel()->accessibleName(), espera30);
        QCOMPARE(page->digitosTecleados(), 0);

        ahora += 12500;
        LogCapture log;
        teclear(page, "8642");
        // 12.5 of the 30 seconds have passed, which leaves 17.5, and the page rounds up to 18.
        // Rounding down would invite a try that is still refused.
        QTRY_COMPARE(page->mensaje(), std::optional<QString>("Demasiados intentos. Probá de nuevo en 18 s."));
        QVERIFY(!auth().tecnicoActual());
        QCOMPARE(page->digitosTecleados(), 0);
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains("8642"), qPrintable(line));

        // 12.5 + 17.5 is exactly 30 seconds, so the wait ends at its limit and not just after it.
        // The try made in between did not start the wait again.
        ahora += 17500;
        teclear(page, "8642");
        QTRY_COMPARE(f.router.location(), QStringLiteral("/dashboard"));
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
    }

    // When the check runs: at the stored number of digits, or (unknown) at 4 and else at 6.
    void validatesAtTheStoredLength_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<int>("longitud"); // -1: unknown
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("digitosSinValidar"); // typed digits after which nothing was decided
        QTest::addColumn<bool>("entra");
        QTest::newRow("4 guardado 4") << "1357" << 4 << "1357" << 3 << true;
        QTest::newRow("6 guardado 6") << "135790" << 6 << "135790" << 5 << true;
        // The first four digits of a six-digit PIN: with the length known no check is due, so
        // neither an error nor a sign-in may follow.
        QTest::newRow("6: a los 4 no valida") << "135790" << 6 << "1357" << 4 << false;
        QTest::newRow("desconocida, PIN de 4") << "1357" << -1 << "1357" << 3 << true;
        // With the length unknown, the four digits "1357" are tried and fail without a word, the
        // typing goes on, and the check at six digits signs in.
        QTest::newRow("desconocida, PIN de 6") << "135790" << -1 << "135790" << 5 << true;
        // Only the failure at six digits is shown as an error; the earlier one at four could have
        // been an unfinished PIN.
        QTest::newRow("desconocida, 6 incorrectos") << "135790" << -1 << "135791" << 5 << false;
    }

    void validatesAtTheStoredLength()
    {
        QFETCH(QString, pin);
        QFETCH(int, longitud);
        QFETCH(QString, tecleado);
        QFETCH(int, digitosSinValidar);
        QFETCH(bool, entra);
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        tecnico("Beto", pin, "tecnico", longitud < 0 ? std::nullopt : std::optional<int>(longitud));
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Beto");
        QCOMPARE(page->longitudEsperada(), longitud < 0 ? std::nullopt : std::optional<int>(longitud));

        // First only the digits that must decide nothing. In the rows with an unknown length and
        // five digits, a silent check runs after the fourth and teclear waits for it before typing
        // the fifth.
        teclear(page, tecleado.left(digitosSinValidar));
        QTRY_VERIFY(!page->validando());
        QVERIFY(!page->errorMostrado());
        QVERIFY(!auth().tecnicoActual());
        QCOMPARE(page->digitosTecleados(), digitosSinValidar);

        // The circles stay six whatever the length.
        QCOMPARE(page->pinDisplay()->maximum(), 6);
        // The rest is the deciding digit, or nothing at all in the row that types four digits of a
        // known six.
        teclear(page, tecleado.mid(digitosSinValidar));
        if (entra) {
            QTRY_VERIFY(auth().tecnicoActual());
            QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Beto"));
            QTRY_COMPARE(f.router.location(), QStringLiteral("/dashboard"));
        } else if (tecleado.size() == 6) {
            QTRY_VERIFY(page->errorMostrado());
            QVERIFY(!auth().tecnicoActual());
        } else {
            // Four digits of a six-digit PIN: still typing.
            QTRY_VERIFY(!page->validando());
            QVERIFY(!page->errorMostrado());
            QCOMPARE(page->digitosTecleados(), int(tecleado.size()));
        }
    }

    void keysEditTheTypedPin()
    {
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        tecnico("Beto", "135790", "tecnico");
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Beto");
        teclear(page, "135");
        QCOMPARE(page->pinDisplay()->count(), 3);
        QTest::mouseClick(page->pinKeyboard()->key("Borrar"), Qt::LeftButton);
        QCOMPARE(page->digitosTecleados(), 2);
        QTest::mouseClick(page->pinKeyboard()->key("Limpiar"), Qt::LeftButton);
        QCOMPARE(page->digitosTecleados(), 0);
        // With nothing left to delete the count stays at 0.
        QTest::mouseClick(page->pinKeyboard()->key("Borrar"), Qt::LeftButton);
        QCOMPARE(page->digitosTecleados(), 0);
        // The physical keyboard types nothing.
        QTest::keyClicks(page, "1357");
        QCOMPARE(page->digitosTecleados(), 0);

        // The back control returns to the list and forgets the PIN.
        teclear(page, "13");
        QTest::mouseClick(page->volverButton(), Qt::LeftButton);
        QVERIFY(!page->entradaPinVisible());
        QVERIFY(!page->tecnicoSeleccionado());
        // The digits are dropped along with the technician, so they cannot end up in the PIN of
        // whoever is chosen next.
        QCOMPARE(page->digitosTecleados(), 0);
        QVERIFY(page->tecnicosView()->isVisible());
    }

    // Keyboard only, with a screen reader: the pad is the named PIN of the chosen technician,
    // every digit is heard as a count, and a wrong PIN or the wait after too many is heard as a
    // notification while the focus goes to the pad's first key (never to the progress ring),
    // whichever key typed the last digit.
    void aRefusalIsHeardOnThePadsFirstKey_data()
    {
        QTest::addColumn<int>("fallosPrevios");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("PIN incorrecto") << 0 << "5" << "PIN incorrecto";
        // One failure short of the limit: the four digits typed by the test itself are the failure
        // that starts the wait.
        QTest::newRow("la espera") << AuthService::kIntentosLibres - 1 << "7"
                                   << "Demasiados intentos. Probá de nuevo en 30 s.";
        // The limit was reached before the test types, so its digits meet a wait already running.
        // The clock stands still, hence the full 30 seconds.
        QTest::newRow("ya esperando") << AuthService::kIntentosLibres << "3"
                                      << "Demasiados intentos. Probá de nuevo en 30 s.";
    }

    void aRefusalIsHeardOnThePadsFirstKey()
    {
        QFETCH(int, fallosPrevios);
        QFETCH(QString, tecla);
        QFETCH(QString, mensaje);
        UiRouterFixture f;
        // A fixed clock keeps the seconds in the message at 30 however long the test takes.
        auth().setReloj([] { return QDateTime::fromMSecsSinceEpoch(0); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        tecnico("Ana", "8642", "admin");
        tecnico("Beto", "1357", "tecnico");
        LoginPage *page = abrirLogin(f);
        f.stack.activateWindow();
        // Keyboard focus exists only in the active window; without this wait focusWidget() could
        // be null and the focus events would not come.
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        page->seleccionarTecnico("Beto");
        for (int i = 0; i < fallosPrevios; ++i) {
            teclear(page, "1111");
            QTRY_VERIFY(page->mensaje());
        }

        QAccessibleInterface *pad = QAccessible::queryAccessibleInterface(page->pinKeyboard());
        QCOMPARE(pad->role(), QAccessible::Grouping);
        QCOMPARE(pad->text(QAccessible::Name), QStringLiteral("PIN de Beto"));

        PinKey *k = page->pinKeyboard()->key(tecla);
        // The rows use 5, 7 and 3 and never 1, so finding the focus on the first key afterwards
        // proves that it was moved there.
        k->setFocus(Qt::TabFocusReason);
        g_dicho.clear();
        // Created after the key took the focus, so the list holds only the moves that the typing
        // and the refusal cause.
        Focos focos;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(QTest::qWaitFor([page] { return !page->validando(); }));
            // The key press goes to whatever has the focus, as with a real keyboard. Four presses
            // type one digit four times, for example "5555", which is not Beto's PIN.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QTRY_VERIFY(!page->validando());
        QTRY_COMPARE(page->mensaje(), std::optional<QString>(mensaje));
        QVERIFY(!auth().tecnicoActual());

        PinKey *primera = page->pinKeyboard()->key("1");
        QCOMPARE(QApplication::focusWidget(), primera);
        // The ring has to be shown on the new key as well, or a sighted keyboard user would lose
        // track of the focus.
        QVERIFY(primera->focusRingShown());
        for (const QPointer<QWidget> &w : std::as_const(focos.vistos)) {
            QVERIFY2(w != page->progreso(), "the progress ring took the focus");
            // Straight from the PIN's circles to the first key: a stop on the key that typed the
            // last digit is one more focus a reader speaks before the refusal.
            QVERIFY2(w != k, "the focus went back to the key that typed the last digit first");
        }
        // The whole list is compared, so an announcement told twice or in another order fails too.
        // The total is the stored length of 4, not the six circles.
        QCOMPARE(textosDichos(),
                 (QStringList{"1 de 4 dígitos", "2 de 4 dígitos", "3 de 4 dígitos", "4 de 4 dígitos", mensaje}));
        // Told once the focus is on the first key, so that the key's own announcement comes first.
        QCOMPARE(g_dicho.last().foco.data(), primera);
        QAccessibleInterface *linea = QAccessible::queryAccessibleInterface(page->mensajeLabel());
        QCOMPARE(linea->role(), QAccessible::Notification);
        QCOMPARE(linea->text(QAccessible::Name), mensaje);

        // A correction is counted too.
        g_dicho.clear();
        QTest::keyClick(primera, Qt::Key_Space);
        QTest::mouseClick(page->pinKeyboard()->key("Borrar"), Qt::LeftButton);
        QCOMPARE(textosDichos(), (QStringList{"1 de 4 dígitos", "0 de 4 dígitos"}));
    }

    // A keyboard user types on the pad with Space on the focused key and moves with Tab. A PIN
    // check hides the pad for a moment; the focus must come back to the key, not land on the back
    // control, where the next Space would leave the PIN entry.
    void theKeyboardKeepsTypingAfterACheck_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("largoGuardado");
        // Digits still held once the check is over: a refusal empties them, a silent try keeps all
        // four.
        QTest::addColumn<int>("digitosTrasElCheck");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("PIN incorrecto") << "1357" << true << 0 << "PIN incorrecto";
        // Without a stored length four digits are tried at once and the typing goes on.
        QTest::newRow("largo desconocido") << "135790" << false << 4 << "";
    }

    void theKeyboardKeepsTypingAfterACheck()
    {
        QFETCH(QString, pin);
        QFETCH(bool, largoGuardado);
        QFETCH(int, digitosTrasElCheck);
        QFETCH(QString, mensaje);

        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        // The value 0 makes the helper store the PIN's own length; without a value the column
        // stays NULL.
        tecnico("Beto", pin, "tecnico", largoGuardado ? std::optional<int>(0) : std::nullopt);
        LoginPage *page = abrirLogin(f);
        f.stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        page->tecnicosView()->setFocus(Qt::TabFocusReason);
        // Down moves from Ana, the first in the sorted list, to Beto, and Return chooses him as a
        // tap would.
        QTest::keyClick(page->tecnicosView(), Qt::Key_Down);
        QTest::keyClick(page->tecnicosView(), Qt::Key_Return);
        QCOMPARE(page->tecnicoSeleccionado(), std::optional<QString>("Beto"));
        PinKey *uno = page->pinKeyboard()->key("1");
        QCOMPARE(QApplication::focusWidget(), uno);
        QVERIFY(uno->focusRingShown());

        // Space four times on "1": a wrong PIN, or a first try of a PIN whose length is unknown.
        for (int i = 0; i < 4; ++i) {
            // While a check runs the pad is hidden and keys are ignored, so each press waits for
            // the check before it.
            QVERIFY(QTest::qWaitFor([page] { return !page->validando(); }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QTRY_VERIFY(!page->validando());
        QCOMPARE(page->digitosTecleados(), digitosTrasElCheck);
        QCOMPARE(page->mensaje().value_or(QString()), mensaje);
        QCOMPARE(QApplication::focusWidget(), uno);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(page->entradaPinVisible());
        // The extra Space has to add a digit, giving 1 or 5. Had the focus landed on the back
        // control, it would have closed the PIN entry instead.
        QCOMPARE(page->digitosTecleados(), digitosTrasElCheck + 1);

        // Tab reaches every key: clear, then the right PIN signs in.
        const auto pulsar = [&](const QString &tecla) {
            QVERIFY(QTest::qWaitFor([page] { return !page->validando(); }));
            // The keys are found by their accessible name. The limit of 30 steps ends the loop
            // when Tab does not reach the key, and the comparison after it then fails.
            for (int i = 0; i < 30 && QApplication::focusWidget()->accessibleName() != tecla; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // A failed check here returns from the lambda only: the failure is recorded, but the
            // test goes on with its next step.
            QCOMPARE(QApplication::focusWidget()->accessibleName(), tecla);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        };
        // Clears the one or five digits left from before, so the PIN is typed from the start.
        pulsar("Limpiar");
        QCOMPARE(page->digitosTecleados(), 0);
        for (const QChar d : pin)
            pulsar(QString(d));
        QTRY_VERIFY(auth().tecnicoActual());
        QTRY_COMPARE(f.router.location(), QStringLiteral("/dashboard"));
    }

    void padAndCirclesSpeakToScreenReaders()
    {
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Ana");
        QStringList nombres;
        for (PinKey *k : page->pinKeyboard()->keys()) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(k);
            // A key has to present itself as a button, so that a reader tells the user it can be
            // pressed.
            QCOMPARE(a->role(), QAccessible::Button);
            nombres << a->text(QAccessible::Name);
        }
        // The order of keys() follows the pad row by row, with 0 between "Limpiar" and "Borrar".
        QCOMPARE(nombres, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "Limpiar", "0", "Borrar"}));
        teclear(page, "24");
        QAccessibleInterface *circles = QAccessible::queryAccessibleInterface(page->pinDisplay());
        QCOMPARE(circles->text(QAccessible::Name), QStringLiteral("PIN"));
        // The circles count against their own number, six, although Ana's stored length is 4.
        QCOMPARE(circles->text(QAccessible::Description), QStringLiteral("2 de 6 dígitos ingresados"));
        QAccessibleInterface *lista = QAccessible::queryAccessibleInterface(page->tecnicosView());
        QCOMPARE(lista->text(QAccessible::Name), QStringLiteral("Técnicos"));
    }

    // A database that fails the sign-in leaves nobody signed in, on the login, with the page saying
    // why: technicians that cannot be read are no wrong PIN; without its settings the program
    // would run with stale rights.
    void aFailingDatabaseSignsNobodyIn_data()
    {
        // The statement that breaks the database. It differs per row in which step of the sign-in
        // can no longer read its table.
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("técnicos ilegibles") << "ALTER TABLE tecnicos RENAME TO tecnicos_aparte"
                                            << "No se pudo iniciar sesión: Ocurrió un error inesperado.";
        // The sign-in reads the technicians; the settings that follow cannot be read.
        QTest::newRow("configuración ilegible") << "DROP TABLE metodos_pago"
                                                << "Error al validar PIN";
    }

    void aFailingDatabaseSignsNobodyIn()
    {
        QFETCH(QString, sentencia);
        QFETCH(QString, mensaje);
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Ana");
        // Run only after the page has opened and a technician is chosen, so the list loads
        // normally and it is the sign-in that meets the broken table.
        SQLiteService::database().execute(sentencia);
        teclear(page, "2468");
        QTRY_COMPARE(page->mensaje(), std::optional<QString>(mensaje));
        QVERIFY(page->errorMostrado());
        QVERIFY(!page->exitoMostrado());
        QCOMPARE(page->digitosTecleados(), 0);
        // In the settings row the PIN itself is right, so this also checks that a sign-in does not
        // survive a failure in the step after it.
        QVERIFY(!auth().tecnicoActual());
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
    }

    // A stored PIN too costly to check: the pad says so and whom to ask, each time, and never
    // makes the user wait (the tries were no wrong PINs).
    void aPinThatCannotBeCheckedSaysWhomToAsk()
    {
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        // Well formed in its four parts, method, iterations, salt and hash, so what sets it apart
        // is the count of 1000000. Salt and hash are filler bytes.
        const QString costoso = QStringLiteral("pbkdf2_sha256$1000000$") + QString::fromLatin1(QByteArray(16, 's').toBase64()) +
                                QLatin1Char('$') + QString::fromLatin1(QByteArray(32, 'h').toBase64());
        SQLiteService::database().execute("UPDATE tecnicos SET pin_hash = ? WHERE nombre = 'Ana'", {costoso});
        LoginPage *page = abrirLogin(f);
        page->seleccionarTecnico("Ana");
        // One round more than the number of failures that brings a wait. If these tries counted as
        // wrong PINs, the last round would show the waiting message instead.
        for (int i = 0; i <= AuthService::kIntentosLibres; ++i) {
            // Alternates a wrong and the right PIN: both get the same answer, since neither can be
            // compared.
            teclear(page, i % 2 ? "2468" : "1357");
            QTRY_COMPARE(page->mensaje(), std::optional<QString>(kPinNoVerificable));
            QVERIFY(page->errorMostrado());
            QCOMPARE(page->digitosTecleados(), 0);
        }
        QCOMPARE(page->mensajeLabel()->text(), kPinNoVerificable);
        QVERIFY(!auth().tecnicoActual());
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
    }

    // The add-technician dialog: what "Crear" refuses before closing.
    void dialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<QString>("pinAdmin");
        QTest::addColumn<QString>("errorNombre");
        QTest::addColumn<QString>("errorPin");
        QTest::addColumn<QString>("errorConfirmar");
        QTest::addColumn<QString>("errorPinAdmin");
        // A name of blanks counts as empty. The confirmation shows no error of its own, because
        // two empty fields do match.
        QTest::newRow("vacío") << "   "
                               << ""
                               << ""
                               << ""
                               << "Ingresá un nombre"
                               << "Ingresá un PIN"
                               << ""
                               << "Ingresá el PIN del administrador";
        // The length has to be 4 or 6, not just something between them.
        QTest::newRow("5 dígitos") << "Eva"
                                   << "12345"
                                   << "12345"
                                   << "2468"
                                   << ""
                                   << "PIN debe ser de 4 o 6 dígitos"
                                   << ""
                                   << "";
        // The length is right here, so the error can come only from the letter.
        QTest::newRow("letras") << "Eva"
                                << "12a4"
                                << "12a4"
                                << "2468"
                                << ""
                                << "PIN debe contener solo números"
                                << ""
                                << "";
        // Two PINs that are each valid; the error belongs to the confirmation field and not to the
        // PIN.
        QTest::newRow("no coinciden") << "Eva"
                                      << "1234"
                                      << "1243"
                                      << "2468"
                                      << ""
                                      << ""
                                      << "Los PINs no coinciden"
                                      << "";
    }

    void dialogChecksItsFields()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, pin);
        QFETCH(QString, confirmar);
        QFETCH(QString, pinAdmin);
        QFETCH(QString, errorNombre);
        QFETCH(QString, errorPin);
        QFETCH(QString, errorConfirmar);
        QFETCH(QString, errorPinAdmin);
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        LoginPage *page = abrirLogin(f);
        QTest::mouseClick(page->agregarButton(), Qt::LeftButton);
        AgregarTecnicoDialog *d = page->agregarDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Agregar Técnico"));
        QCOMPARE(d->rolCombo()->currentData().toString(), QStringLiteral("tecnico"));
        QCOMPARE(d->administradorCombo()->currentText(), QStringLiteral("Ana"));
        QCOMPARE(d->pinField()->lineEdit()->echoMode(), QLineEdit::Password);
        // The field accepts at most six characters, the longer of the two permitted lengths.
        QCOMPARE(d->pinField()->lineEdit()->maxLength(), 6);
        d->nombreField()->setText(nombre);
        d->pinField()->setText(pin);
        d->confirmarField()->setText(confirmar);
        d->pinAdministradorField()->setText(pinAdmin);
        QTest::mouseClick(d->crearButton(), Qt::LeftButton);
        // With an error in a field the dialog stays open and keeps what was typed. All four error
        // texts are compared, so an error on the wrong field fails too.
        QVERIFY(d->isVisible());
        QCOMPARE(d->nombreField()->errorText(), errorNombre);
        QCOMPARE(d->pinField()->errorText(), errorPin);
        QCOMPARE(d->confirmarField()->errorText(), errorConfirmar);
        QCOMPARE(d->pinAdministradorField()->errorText(), errorPinAdmin);
        QTest::mouseClick(d->cancelarButton(), Qt::LeftButton);
        // Closing finishes in the event loop, so the test polls until the page no longer has a
        // dialog.
        QTRY_VERIFY(!page->agregarDialog());
        QCOMPARE(contarTecnicos("Eva"), 0);
    }

    // A refusal (the administrator's PIN, a name taken) shows alone, orange; a failure red, after
    // the page's words.
    void addingATechnicianNeedsAValidAdministratorPin_data()
    {
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("pinAdmin");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("romper");
        QTest::addColumn<bool>("creado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        // The blanks around the name are there to be trimmed: the message and the stored row both
        // hold "Eva Nueva".
        QTest::newRow("autorizado") << "Ana"
                                    << "2468"
                                    << "  Eva Nueva " << false << true
                                    << "Técnico \"Eva Nueva\" creado exitosamente" << "custom";
        QTest::newRow("PIN de administrador incorrecto") << "Ana"
                                                         << "1111"
                                                         << "Eva Nueva" << false << false
                                                         << "La autorización del administrador fue rechazada"
                                                         << "warning";
        QTest::newRow("PIN de un técnico que no administra") << "Beto"
                                                             << "1357"
                                                             << "Eva Nueva" << false << false
                                                             << "La autorización del administrador fue rechazada"
                                                             << "warning";
        QTest::newRow("nombre de un técnico activo") << "Ana"
                                                     << "2468"
                                                     << "Beto" << false << false
                                                     << "Ya existe un usuario con ese nombre" << "warning";
        QTest::newRow("la base lo rechaza") << "Ana"
                                            << "2468"
                                            << "Eva Nueva" << true << false
                                            << "Error al crear técnico: Ocurrió un error inesperado." << "error";
    }

    void addingATechnicianNeedsAValidAdministratorPin()
    {
        QFETCH(QString, admin);
        QFETCH(QString, pinAdmin);
        QFETCH(QString, nombre);
        QFETCH(bool, romper);
        QFETCH(bool, creado);
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        tecnico("Beto", "1357", "tecnico");
        // The trigger makes every later insert into the table fail, so it has to be created after
        // Ana and Beto are in.
        if (romper)
            SQLiteService::database().execute(
                "CREATE TRIGGER rechazo BEFORE INSERT ON tecnicos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        LoginPage *page = abrirLogin(f);
        page->abrirAgregarTecnico();
        AgregarTecnicoDialog *d = page->agregarDialog();
        // Only administrators are offered; a technician's name typed in cannot authorise.
        QCOMPARE(d->administradorCombo()->count(), 1);
        d->administradorCombo()->setEditable(true);
        d->administradorCombo()->setCurrentText(admin);
        d->nombreField()->setText(nombre);
        const int rol = d->rolCombo()->findData("admin");
        // The role is changed from the preselected "tecnico", so the stored row shows that the
        // choice was taken over.
        d->rolCombo()->setCurrentIndex(rol);
        d->pinField()->setText("975310");
        d->confirmarField()->setText("975310");
        d->pinAdministradorField()->setText(pinAdmin);
        QTest::mouseClick(d->crearButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->agregarDialog());

        const QString limpio = nombre.trimmed();
        // The administrator's PIN authorises this one creation and signs nobody in.
        QVERIFY(!auth().tecnicoActual());
        if (creado) {
            QCOMPARE(contarTecnicos(limpio), 1);
            // The comparison just above found one row and would have returned otherwise, so the
            // optional holds a value here.
            const QVariantMap row = *SQLiteService::getTecnicoByNombre(limpio);
            QCOMPARE(row.value("rol").toString(), QStringLiteral("admin"));
            QCOMPARE(row.value("pin_length").toInt(), 6);
            // The hash is salted, so the same PIN hashes differently each time and has to be
            // verified, not compared with a fresh hash.
            QVERIFY(AuthService::verifyPin("975310", row.value("pin_hash").toString()));
            QVERIFY(page->tecnicosModel()->nombres().contains(limpio));
        } else {
            // Beto exists from the start, so for the name already taken the count has to stay at
            // 1, and for the other refusals at 0.
            QCOMPARE(contarTecnicos(limpio), limpio == "Beto" ? 1 : 0);
            QCOMPARE(page->tecnicosModel()->nombres(), (QStringList{"Ana", "Beto"}));
        }
        // Exactly one bar is expected. In the database row its text is general: the trigger's own
        // words, "disco lleno", must not reach the user.
        QCOMPARE(f.bars(), QStringList{texto});
        QCOMPARE(ultimaBarra(&f.stack)->kind(), tipo);
    }

    // An administrator made to wait by wrong PINs authorises nothing, and the bar says how long.
    void aWaitingAdministratorAuthorisesNothing()
    {
        UiRouterFixture f;
        qint64 ahora = 0;
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        tecnico("Ana", "2468", "admin");
        // The failures are made through the service directly, before the page exists. The dialog
        // refuses all the same, so the wait belongs to the technician's name in the service and
        // not to the login page.
        for (int i = 0; i < AuthService::kIntentosLibres; ++i)
            QVERIFY(!auth().login("Ana", "0000"));
        LoginPage *page = abrirLogin(f);
        page->abrirAgregarTecnico();
        AgregarTecnicoDialog *d = page->agregarDialog();
        d->nombreField()->setText("Eva");
        d->pinField()->setText("1234");
        d->confirmarField()->setText("1234");
        // This is Ana's right PIN; during the wait it is refused like a wrong one.
        d->pinAdministradorField()->setText("2468");
        QTest::mouseClick(d->crearButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->agregarDialog());
        QCOMPARE(contarTecnicos("Eva"), 0);
        // The clock is not moved in this test, so the full 30 seconds are left.
        QCOMPARE(f.bars(), QStringList{QStringLiteral("Demasiados intentos. Probá de nuevo en 30 s.")});
        QCOMPARE(ultimaBarra(&f.stack)->kind(), QStringLiteral("warning"));
    }

    void dismissingTheDialogCreatesNothing()
    {
        UiRouterFixture f;
        tecnico("Ana", "2468", "admin");
        LoginPage *page = abrirLogin(f);
        page->abrirAgregarTecnico();
        AgregarTecnicoDialog *d = page->agregarDialog();
        d->nombreField()->setText("Eva");
        d->pinField()->setText("1234");
        d->confirmarField()->setText("1234");
        d->pinAdministradorField()->setText("2468");
        // Every field is valid at this point, so "Crear" would have gone through; only leaving
        // with Escape keeps the technician from being created.
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!page->agregarDialog());
        QCOMPARE(contarTecnicos("Eva"), 0);
        // Dismissing is no failure, so no message bar may appear either.
        QVERIFY(f.bars().isEmpty());
    }
};

// Needs the variant that creates a QApplication, since the tests show real widgets and follow
// their focus.
QTEST_MAIN(TstLoginPage)
#include "tst_login_page.moc"

// The route table, the global redirect with its access rule, and the page stacks: go, push with
// an answer, pages pushed without a path, not-found and database-error pages.
#include "core/database/sqlite_service_conexion.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/database_error_page.h"
#include "shell/navigation/not_found_page.h"
#include "shell/navigation/placeholder_page.h"
#include "core/utils/app_error.h"
#include "shared/widgets/message_bar_item.h"
#include "support/log_capture.h"
#include "test_fixture.h"

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace nav;

namespace {

// Seeds the named situation: "vacía" (no technician), "sin sesión", "admin", "técnico" (sees
// orders and inventory, "reportes" row without the right, no "clientes" row), "sin permisos" (a
// technician without any row), "solo ver" (a technician who may only see the inventory).
void situacion(Fixture &f, const QString &nombre)
{
    // Returns before anything is inserted, so the router finds a database without technicians.
    if (nombre == QStringLiteral("vacía"))
        return;
    // The same four technicians are inserted for each of the remaining situations, and only who
    // signs in differs. A name that matches no branch below, such as "sin sesión", leaves
    // everybody signed out.
    tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
    const qint64 tomas = tecnico(QStringLiteral("Tomás"));
    permiso(tomas, QStringLiteral("ordenes"), true);
    permiso(tomas, QStringLiteral("inventario"), true);
    // The row exists and grants create, edit and delete, but not view. A refusal of "/reportes"
    // therefore comes from the view right alone, while "clientes" covers the case of no row at
    // all.
    permiso(tomas, QStringLiteral("reportes"), false);
    tecnico(QStringLiteral("Sara"));
    // Lucía may see every module and change nothing.
    const qint64 lucia = tecnico(QStringLiteral("Lucía"));
    for (const char *m : {"ordenes", "clientes", "inventario", "reportes", "configuracion"})
        SesionPrueba::permiso(lucia, QString::fromUtf8(m), {.ver = true});
    // A failed check here returns from this helper only. The test is marked as failed, but its
    // body still runs on without a session.
    if (nombre == QStringLiteral("admin"))
        QVERIFY(f.signIn(QStringLiteral("Ana")));
    else if (nombre == QStringLiteral("técnico"))
        QVERIFY(f.signIn(QStringLiteral("Tomás")));
    else if (nombre == QStringLiteral("sin permisos"))
        QVERIFY(f.signIn(QStringLiteral("Sara")));
    else if (nombre == QStringLiteral("solo ver"))
        QVERIFY(f.signIn(QStringLiteral("Lucía")));
}

// Registers the intake form to be built ahead as a test page; each one built is appended to
// `hechas`.
bool formularioConstruidoAntes(Fixture &f, QList<QPointer<TestPage>> &hechas)
{
    // The list holds guarded pointers: its size tells how many pages were ever built, and an entry
    // that has turned null tells that this page was destroyed. The tests of pages built ahead need
    // both.
    return f.router.pages().addBuiltAhead(QStringLiteral("orden-nueva"), [&hechas](const RouteMatch &, QWidget *parent) {
        auto *pagina = new TestPage(QStringLiteral("ordenes"));
        pagina->setParent(parent);
        hechas.append(pagina);
        return pagina;
    });
}

} // namespace

// Drives an AppRouter through go, push, pushPage and pop, and reads back the location, the page on
// top and the log. Each test that navigates makes its own Fixture and seeds it with situacion()
// before the first navigation, because the redirect depends on the stored technicians and on who
// is signed in. Routes without a registered factory show placeholders, so a test registers a
// TestPage just where it needs to look inside the page.
class TstAppRouter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode points the standard paths at separate test directories, so a run does not touch
    // the settings or data of the user who starts it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The authentication service is one instance for the whole process. A session left over from
    // one data row would change the redirects of the next.
    void cleanup() { AuthService::instance().logout(); }

    void routeTable_data()
    {
        // An empty route name stands for a path that must not match. An id of 0 goes with routes
        // that take none.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("id");
        QTest::newRow("splash") << "/"
                                << "splash" << qint64(0);
        QTest::newRow("bienvenida") << "/onboarding/welcome"
                                    << "onboarding-welcome" << qint64(0);
        QTest::newRow("nuevo cliente: literal antes que id") << "/clientes/nuevo"
                                                             << "cliente-nuevo" << qint64(0);
        QTest::newRow("cliente 12") << "/clientes/12"
                                    << "cliente-detalle" << qint64(12);
        QTest::newRow("nueva orden") << "/ordenes/nueva"
                                     << "orden-nueva" << qint64(0);
        QTest::newRow("editar orden") << "/ordenes/editar/7"
                                      << "orden-editar" << qint64(7);
        QTest::newRow("orden 15") << "/ordenes/15"
                                  << "orden-detalle" << qint64(15);
        QTest::newRow("editar producto") << "/inventario/editar/40"
                                         << "producto-editar" << qint64(40);
        QTest::newRow("nuevo equipo: literal antes que id") << "/equipos/nuevo"
                                                            << "equipo-nuevo" << qint64(0);
        QTest::newRow("editar equipo") << "/equipos/editar/9"
                                       << "equipo-editar" << qint64(9);
        QTest::newRow("equipo 9") << "/equipos/9"
                                  << "equipo-detalle" << qint64(9);
        QTest::newRow("recibo de la orden 15") << "/ordenes/recibo/15"
                                               << "recibo-preview" << qint64(15);
        QTest::newRow("usuarios") << "/configuracion/usuarios"
                                  << "configuracion-usuarios" << qint64(0);
        QTest::newRow("licencia") << "/configuracion/licencia"
                                  << "licencia" << qint64(0);
        QTest::newRow("barra final") << "/clientes/"
                                     << "clientes" << qint64(0);
        QTest::newRow("con consulta") << "/reportes?desde=1"
                                      << "reportes" << qint64(0);
        QTest::newRow("id no entero") << "/clientes/abc"
                                      << "" << qint64(0);
        QTest::newRow("id negativo") << "/clientes/-3"
                                     << "" << qint64(0);
        QTest::newRow("id demasiado largo") << "/clientes/123456789012345678901"
                                            << "" << qint64(0);
        // The limit goes by length: 18 digits are at most 999 999 999 999 999 999, which always
        // fits a qint64. The 19 digits of the next row would fit as well, yet are refused, because
        // other numbers of that length exceed 9 223 372 036 854 775 807.
        QTest::newRow("id de 18 cifras") << "/clientes/123456789012345678"
                                         << "cliente-detalle" << qint64(123456789012345678);
        QTest::newRow("id de 19 cifras") << "/clientes/1234567890123456789"
                                         << "" << qint64(0);
        // QString's own number conversion accepts a leading plus sign, so a successful conversion
        // is not enough to make a segment an id.
        QTest::newRow("id con signo") << "/clientes/+3"
                                      << "" << qint64(0);
        QTest::newRow("id con espacio") << "/clientes/1 2"
                                        << "" << qint64(0);
        // These are the Arabic-Indic digits for 12. They count as digits in Unicode, but an id is
        // written in ASCII digits.
        QTest::newRow("id en otras cifras") << QStringLiteral("/clientes/\u0661\u0662")
                                            << "" << qint64(0);
        // Once the final slash is dropped, the last segment is "12" and a line break. A regular
        // expression ending in $ would accept that, since $ also matches just before a closing
        // line break.
        QTest::newRow("id y salto de línea") << "/clientes/12\n/"
                                             << "" << qint64(0);
        QTest::newRow("con fragmento") << "/ordenes/15#notas"
                                       << "orden-detalle" << qint64(15);
        // The fragment starts at the first "#" and runs to the end, so "?b" belongs to it and is
        // no query. What remains is "/clientes".
        QTest::newRow("fragmento antes que consulta") << "/clientes#a?b"
                                                      << "clientes" << qint64(0);
        QTest::newRow("consulta antes que fragmento") << "/equipos/9?x=1#y"
                                                      << "equipo-detalle" << qint64(9);
        // With the query cut off the path is empty, and an empty path counts as "/".
        QTest::newRow("solo consulta") << "?desde=1"
                                       << "splash" << qint64(0);
        QTest::newRow("editar sin entero") << "/ordenes/editar/x"
                                           << "" << qint64(0);
        QTest::newRow("segmento de más") << "/clientes/12/fotos"
                                         << "" << qint64(0);
        QTest::newRow("mayúsculas") << "/Clientes"
                                    << "" << qint64(0);
        QTest::newRow("desconocida") << "/no-existe"
                                     << "" << qint64(0);
    }

    void routeTable()
    {
        QFETCH(QString, path);
        QFETCH(QString, route);
        QFETCH(qint64, id);
        const std::optional<RouteMatch> m = AppRoutes::match(path);
        // A missing match is compared as an empty name, so one table serves both accepted and
        // refused paths. The id is checked only after a match, and the 0 in the refused rows plays
        // no part.
        QCOMPARE(m ? m->route.name : QString(), route);
        if (m)
            QCOMPARE(m->id(), id);
    }

    void redirect_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");

        const QString welcome = QStringLiteral("/onboarding/welcome");
        // Without technicians even "/login" and an unknown path lead to the welcome page: nobody
        // could sign in yet, and the not-found page is for somebody signed in.
        for (const char *p : {"/dashboard", "/login", "/clientes/3", "/configuracion", "/documentacion", "/no-existe"})
            QTest::addRow("vacía %s", p) << "vacía" << p << welcome;
        // The start page and the whole wizard stay reachable, including the two pages that write,
        // because this is the state in which they have to work.
        for (const char *p :
             {"/", "/onboarding/welcome", "/onboarding/setup-intro", "/onboarding/taller-config",
              "/onboarding/taller-created", "/onboarding/admin-creation", "/onboarding/tecnicos-invitation"})
            QTest::addRow("vacía %s", p) << "vacía" << p << p;

        for (const char *p : {"/dashboard", "/clientes/3", "/documentacion", "/configuracion", "/login"})
            QTest::addRow("sin sesión %s", p) << "sin sesión" << p << "/login";
        for (const char *p : {"/", "/onboarding/welcome", "/onboarding/setup-intro", "/onboarding/taller-created",
                              "/onboarding/tecnicos-invitation"})
            QTest::addRow("sin sesión %s", p) << "sin sesión" << p << p;
        // The pages that write the workshop's data are closed once a technician exists.
        QTest::newRow("sin sesión taller-config") << "sin sesión"
                                                  << "/onboarding/taller-config"
                                                  << "/login";
        QTest::newRow("sin sesión admin-creation") << "sin sesión"
                                                   << "/onboarding/admin-creation"
                                                   << "/login";

        // Somebody signed in has no use for the sign-in page and goes on to the orders. That
        // target passes the access rule in turn, which is why a technician without rights ends on
        // "/dashboard" further down.
        QTest::newRow("admin /login") << "admin"
                                      << "/login"
                                      << "/ordenes";
        // No client, order or product with these ids is seeded. The redirect judges the path and
        // the rights; whether the record exists is left to the page.
        for (const char *p :
             {"/", "/dashboard", "/ordenes", "/ordenes/nueva", "/ordenes/editar/5", "/ordenes/7", "/clientes",
              "/clientes/nuevo", "/clientes/12", "/equipos", "/inventario", "/inventario/nuevo",
              "/inventario/editar/40", "/reportes", "/configuracion", "/documentacion", "/onboarding/welcome"})
            QTest::addRow("admin %s", p) << "admin" << p << p;
        // The same two pages are closed here as when signed out, but the way out differs:
        // "/dashboard" with a session, "/login" without one.
        QTest::newRow("admin taller-config") << "admin"
                                             << "/onboarding/taller-config"
                                             << "/dashboard";
        QTest::newRow("admin admin-creation") << "admin"
                                              << "/onboarding/admin-creation"
                                              << "/dashboard";

        QTest::newRow("técnico /login") << "técnico"
                                        << "/login"
                                        << "/ordenes";
        // "/inventario/nuevo" passes because the permiso() helper grants creation along with the
        // view right. "/configuracion" passes although this technician has no row for it.
        for (const char *p :
             {"/dashboard", "/ordenes", "/ordenes/15", "/inventario/nuevo", "/configuracion", "/documentacion"})
            QTest::addRow("técnico %s", p) << "técnico" << p << p;
        // "/reportes" is refused by a row that denies viewing, the others by the lack of a
        // "clientes" row, which governs "/equipos" too.
        for (const char *p : {"/reportes", "/clientes", "/clientes/12", "/clientes/nuevo", "/equipos"})
            QTest::addRow("técnico %s", p) << "técnico" << p << "/dashboard";

        // Without rows a technician reaches none of the guarded modules; "/login" ends there too.
        for (const char *p : {"/login", "/ordenes", "/clientes", "/equipos", "/inventario", "/reportes"})
            QTest::addRow("sin permisos %s", p) << "sin permisos" << p << "/dashboard";
        for (const char *p : {"/dashboard", "/configuracion", "/configuracion/licencia", "/documentacion"})
            QTest::addRow("sin permisos %s", p) << "sin permisos" << p << p;
        // The users page needs the right to see the settings.
        QTest::newRow("sin permisos /configuracion/usuarios") << "sin permisos"
                                                              << "/configuracion/usuarios"
                                                              << "/dashboard";
        QTest::newRow("admin /configuracion/usuarios") << "admin"
                                                       << "/configuracion/usuarios"
                                                       << "/configuracion/usuarios";

        // Every editor needs the right to create or to edit, not only to see; the users page an
        // administrator. Whoever lacks it lands on the editor's list; lists and details stay open.
        for (const char *p : {"/inventario", "/clientes", "/clientes/12", "/equipos", "/equipos/9", "/ordenes",
                              "/ordenes/7", "/configuracion"})
            QTest::addRow("solo ver %s", p) << "solo ver" << p << p;
        for (const char *p : {"/inventario/nuevo", "/inventario/editar/40"})
            QTest::addRow("solo ver %s", p) << "solo ver" << p << "/inventario";
        QTest::newRow("solo ver /clientes/nuevo") << "solo ver"
                                                  << "/clientes/nuevo"
                                                  << "/clientes";
        for (const char *p : {"/equipos/nuevo", "/equipos/editar/9"})
            QTest::addRow("solo ver %s", p) << "solo ver" << p << "/equipos";
        for (const char *p : {"/ordenes/nueva", "/ordenes/editar/5"})
            QTest::addRow("solo ver %s", p) << "solo ver" << p << "/ordenes";
        // Lucía may see the settings, so she lands on them. The technicians without that right are
        // sent to "/dashboard" for the same path.
        QTest::newRow("solo ver /configuracion/usuarios") << "solo ver"
                                                          << "/configuracion/usuarios"
                                                          << "/configuracion";
        // Every right of a module is not an administrator's: the users page stays closed.
        QTest::newRow("técnico /configuracion/usuarios") << "técnico"
                                                         << "/configuracion/usuarios"
                                                         << "/dashboard";
    }

    void redirect()
    {
        QFETCH(QString, estado);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        Fixture f;
        situacion(f, estado);
        f.router.go(path);
        QCOMPARE(f.router.location(), shown);
        // The expected page is looked up from the expected path in the route table. Comparing it
        // as well as the location catches a router that reports the right path over the wrong
        // page.
        const std::optional<RouteMatch> m = AppRoutes::match(shown);
        QVERIFY(m);
        QCOMPARE(f.shownRoute(), m->route.name);
    }

    void signedInUnknownPathShowsNotFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("ruta desconocida") << "/no-existe";
        QTest::newRow("id no entero") << "/clientes/abc";
        QTest::newRow("editar sin entero") << "/ordenes/editar/x";
    }

    void signedInUnknownPathShowsNotFound()
    {
        QFETCH(QString, path);
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        // Capturing starts after seeding and signing in, so the lines searched come from the
        // navigation.
        LogCapture log;
        f.router.go(path);
        auto *page = qobject_cast<NotFoundPage *>(f.router.currentPage());
        QVERIFY(page);
        // The not-found page takes the place of the shell instead of opening inside it, so no side
        // navigation is left around it.
        QVERIFY(!f.router.shell());
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("notFoundPath"))->text(), path);
        QVERIFY(log.contains(QStringLiteral("⚠️ Página no encontrada: ") + path));
        // Its way back is "/".
        QCOMPARE(page->homeButton()->accessibleName(), QStringLiteral("Volver al inicio"));
        QTest::mouseClick(page->homeButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/"));
        QCOMPARE(f.shownRoute(), QStringLiteral("splash"));
    }

    void childRoutesStackOverTheirParent()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        // Starts at -1 so that a factory that was not called cannot be mistaken for one called
        // with id 0.
        qint64 built = -1;
        f.router.pages().add(QStringLiteral("cliente-detalle"), [&built](const RouteMatch &m) {
            built = m.id();
            return new TestPage(QStringLiteral("clientes"), m.id());
        });

        f.router.go(QStringLiteral("/clientes/12"));
        QCOMPARE(built, qint64(12));
        // Going straight to a detail also puts its list underneath: "/clientes/12" yields the
        // pages of "/clientes" and of the client, in that order. This is what gives a directly
        // opened detail something to close back to.
        QList<QWidget *> pages = f.router.shellPages();
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0]->property("routeName").toString(), QStringLiteral("clientes"));
        QCOMPARE(qobject_cast<TestPage *>(pages[1])->id, qint64(12));

        f.router.go(QStringLiteral("/clientes/nuevo"));
        pages = f.router.shellPages();
        // The second go() replaces the detail instead of stacking over it, so the count stays at
        // two.
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[1]->property("routeName").toString(), QStringLiteral("cliente-nuevo"));
        QCOMPARE(qobject_cast<PlaceholderPage *>(pages[1])->closeButton()->text(), QStringLiteral("Cerrar"));

        // Closing the child shows the parent list again.
        QVERIFY(f.router.pop());
        QCOMPARE(f.router.location(), QStringLiteral("/clientes"));
        // With the list as the last page there is nothing to go back to: canPop() says so, and
        // pop() refuses instead of leaving the shell empty.
        QVERIFY(!f.router.canPop());
        QVERIFY(!f.router.pop());
    }

    void goReplacesWhatWasShown()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.router.go(QStringLiteral("/ordenes/15"));
        // A guarded pointer, because the page is expected to be destroyed below and a plain one
        // could not be checked afterwards.
        QPointer<QWidget> detalle = f.router.currentPage();
        QWidget *shell = f.router.shell();
        f.router.go(QStringLiteral("/inventario"));
        // Carries out pending deleteLater() calls at once. Without it the page could still be
        // waiting for the event loop when the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(detalle.isNull());
        QCOMPARE(f.router.shellPages().size(), 1);
        // The shell stays while the location stays inside it ...
        QCOMPARE(f.router.shell(), shell);
        // ... and goes with a root path.
        f.router.go(QStringLiteral("/onboarding/welcome"));
        QVERIFY(!f.router.shell());
        QCOMPARE(f.router.rootPages().size(), 1);
    }

    void pushedPageHandsBackItsValue()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.router.pages().add(QStringLiteral("orden-detalle"),
                             [](const RouteMatch &m) { return new TestPage(QStringLiteral("ordenes"), m.id()); });
        f.router.go(QStringLiteral("/ordenes"));
        QWidget *board = f.router.currentPage();

        // The answer is tied to this object, which has to be alive when the page closes. The test
        // on dropped answers covers the other case.
        QObject pusher;
        QList<QVariant> answers;
        f.router.push(QStringLiteral("/ordenes/15"),
                      {.context = &pusher, .onResult = [&answers](const QVariant &v) { answers.append(v); }});
        auto *detalle = qobject_cast<TestPage *>(f.router.currentPage());
        QVERIFY(detalle);
        QCOMPARE(detalle->id, qint64(15));
        QCOMPARE(f.router.location(), QStringLiteral("/ordenes/15"));

        // The value travels as a QVariant from the page through the router to onResult, and
        // closePage() itself reports whether the page was closed.
        QVERIFY(detalle->closePage(true));
        QVERIFY(answers.isEmpty()); // delivered from the event loop, after the page has gone
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), QVariant(true));
        // The board is compared by pointer: it stayed alive under the order and was not built
        // again.
        QCOMPARE(f.router.currentPage(), board);
        QCOMPARE(f.router.location(), QStringLiteral("/ordenes"));

        // Closed without a value: the answer is an invalid QVariant.
        f.router.push(QStringLiteral("/ordenes/16"),
                      {.context = &pusher, .onResult = [&answers](const QVariant &v) { answers.append(v); }});
        QVERIFY(f.router.pop());
        QTRY_COMPARE(answers.size(), 2);
        QVERIFY(!answers.last().isValid());
    }

    void pushCarriesItsExtraObject()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        QVariant received;
        // The factory receives the extra object in the match, next to the id read from the path,
        // so a caller can hand over a value that has no place in the path.
        f.router.pages().add(QStringLiteral("producto-editar"), [&received](const RouteMatch &m) {
            received = m.extra;
            return new TestPage(QStringLiteral("inventario"));
        });
        f.router.go(QStringLiteral("/inventario"));
        f.router.push(QStringLiteral("/inventario/editar/40"), {.extra = QStringLiteral("producto 7")});
        QCOMPARE(received, QVariant(QStringLiteral("producto 7")));
    }

    void answerIsDroppedWhenThePusherIsGone()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.router.go(QStringLiteral("/clientes"));
        bool called = false;
        // Created on the heap so that it can be destroyed while the page it pushed is still open.
        auto *pusher = new QObject;
        f.router.push(QStringLiteral("/clientes/3"),
                      {.context = pusher, .onResult = [&called](const QVariant &) { called = true; }});
        delete pusher;
        QVERIFY(f.router.pop(true));
        // Answers arrive through the event loop, so it has to run once before their absence means
        // anything. The check would pass trivially without this call.
        QCoreApplication::processEvents();
        QVERIFY(!called);

        // A page removed by go() hands back nothing either.
        QObject alive;
        f.router.push(QStringLiteral("/clientes/3"),
                      {.context = &alive, .onResult = [&called](const QVariant &) { called = true; }});
        f.router.go(QStringLiteral("/dashboard"));
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void refusedPushGoesWhereTheRedirectSays()
    {
        Fixture f;
        situacion(f, QStringLiteral("técnico"));
        f.router.go(QStringLiteral("/ordenes"));
        bool called = false;
        QObject pusher;
        // The refused page would have gone over "/ordenes". Instead the router moves to the
        // redirect's target as go() would, so just the dashboard is left and the orders page is
        // gone.
        f.router.push(QStringLiteral("/reportes"),
                      {.context = &pusher, .onResult = [&called](const QVariant &) { called = true; }});
        QCOMPARE(f.router.location(), QStringLiteral("/dashboard"));
        QCOMPARE(f.router.shellPages().size(), 1);
        // The pusher is still alive here, so a queued answer would be delivered by this call. A
        // refusal must not look like a page that was closed without a value.
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void pageWithoutPathPassesTheSameRule_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("opens");
        QTest::newRow("admin clientes") << "admin"
                                        << "clientes" << true;
        QTest::newRow("técnico ordenes") << "técnico"
                                         << "ordenes" << true;
        QTest::newRow("técnico clientes (sin fila)") << "técnico"
                                                     << "clientes" << false;
        QTest::newRow("técnico reportes (sin ver)") << "técnico"
                                                    << "reportes" << false;
        // An empty module asks for no right, so being signed in is enough.
        QTest::newRow("técnico manual") << "técnico"
                                        << "" << true;
        QTest::newRow("sin permisos ordenes") << "sin permisos"
                                              << "ordenes" << false;
    }

    void pageWithoutPathPassesTheSameRule()
    {
        QFETCH(QString, estado);
        QFETCH(QString, module);
        QFETCH(bool, opens);
        Fixture f;
        situacion(f, estado);
        f.router.go(QStringLiteral("/dashboard"));
        QWidget *dashboard = f.router.currentPage();

        // The same answer as the redirect gives the module's own path.
        if (!module.isEmpty()) {
            const AppRouter::Redirect r = f.router.redirect(QLatin1Char('/') + module);
            QCOMPARE(r.kind == AppRouter::Redirect::Kind::Pass, opens);
        }
        LogCapture log;
        // pushPage() takes the page over even when it refuses it. The guarded pointer lets the
        // refused case check that the page is destroyed and not left behind.
        QPointer<TestPage> page = new TestPage(module);
        QCOMPARE(f.router.pushPage(page), opens);
        if (opens) {
            QCOMPARE(f.router.currentPage(), page.data());
            // Pushed without a path: the location stays the one below.
            QCOMPARE(f.router.location(), QStringLiteral("/dashboard"));
            // A page pushed without a path is loaded by the router just as a routed one is, once,
            // when it comes on top.
            QCOMPARE(page->loads, 1);
            QVERIFY(log.lines().isEmpty());
        } else {
            QCOMPARE(f.router.currentPage(), dashboard);
            // The name in the log comes from the page's class with its namespace, so a renamed
            // page class changes the line expected here.
            QCOMPARE(log.lines(), QStringList{QStringLiteral("⚠️ Acceso denegado a nav::TestPage: sin permiso para "
                                                             "ver el módulo ") +
                                              module});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(page.isNull());
        }
    }

    void explicitModuleOfAPushOverridesThePages()
    {
        Fixture f;
        situacion(f, QStringLiteral("técnico"));
        f.router.go(QStringLiteral("/ordenes"));
        // A device's detail pushed from an order: guarded by "clientes" whatever the page says.
        QVERIFY(!f.router.pushPage(new TestPage(), {.module = QStringLiteral("clientes")}));
        QVERIFY(f.router.pushPage(new TestPage(), {.module = QStringLiteral("ordenes")}));
    }

    void pageWithoutPathNeedsSomebodySignedInInsideTheShell()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.router.go(QStringLiteral("/dashboard"));
        AuthService::instance().logout(); // the shell is still shown
        LogCapture log;
        // The page asks for no module, so no right can be what stops it. pushPage() has to look at
        // the session itself, because nothing has navigated since the sign-out.
        QVERIFY(!f.router.pushPage(new TestPage()));
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("⚠️ Acceso denegado a nav::TestPage: no hay técnico autenticado")});
    }

    // A page is built inside the stack it goes into (moved there once built, every widget of it
    // would be styled again): the factory is handed that stack, for a page of the shell, one pushed
    // over it and a page of its own.
    void pagesAreBuiltInTheStackTheyGoInto()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        QHash<QString, QWidget *> dados;
        for (const QString &nombre :
             {QStringLiteral("clientes"), QStringLiteral("cliente-detalle"), QStringLiteral("login")})
            f.router.pages().add(nombre, [&dados, nombre](const RouteMatch &, QWidget *parent) {
                // Records the parent the router hands over, to compare it later with the parent
                // the finished page really has.
                dados.insert(nombre, parent);
                auto *pagina = new TestPage(QStringLiteral("clientes"));
                pagina->setParent(parent);
                return pagina;
            });
        f.router.go(QStringLiteral("/clientes"));
        QWidget *lista = f.router.currentPage();
        f.router.push(QStringLiteral("/clientes/7"));
        QWidget *detalle = f.router.currentPage();
        QVERIFY(dados.value("clientes") && dados.value("cliente-detalle"));
        QCOMPARE(lista->parentWidget(), dados.value("clientes"));
        QCOMPARE(detalle->parentWidget(), dados.value("cliente-detalle"));
        // Signing out comes first because with a session "/login" would be redirected to the
        // orders, and the factory for "login" would not run.
        AuthService::instance().logout();
        f.router.go(QStringLiteral("/login"));
        QVERIFY(dados.value("login"));
        QCOMPARE(f.router.currentPage()->parentWidget(), dados.value("login"));
        // The sign-in page sits outside the shell, so its stack has to be another one than the one
        // that holds the lists.
        QVERIFY(dados.value("login") != dados.value("clientes"));
    }

    void pageLoadsOnceAndTakesTheFocusEachTimeItComesBack()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.router.pages().add(QStringLiteral("clientes"),
                             [](const RouteMatch &) { return new TestPage(QStringLiteral("clientes")); });
        // Keyboard focus is given only inside an active window. The stack is therefore shown and
        // activated before the first navigation, or focusWidget() would stay null.
        f.stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.stack));
        f.stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        f.router.go(QStringLiteral("/clientes"));
        auto *lista = qobject_cast<TestPage *>(f.router.currentPage());
        QVERIFY(lista);
        QCOMPARE(lista->loads, 1);
        QCOMPARE(QApplication::focusWidget(), lista->button);

        // Connected after the list has been opened, so the count covers just its return to the
        // top.
        QSignalSpy activated(lista, &ModulePage::activated);
        auto *manual = new TestPage();
        QVERIFY(f.router.pushPage(manual));
        QCOMPARE(QApplication::focusWidget(), manual->button);
        QVERIFY(f.router.pop());
        // The list comes back as it was: not rebuilt, not reloaded, focused again.
        QCOMPARE(f.router.currentPage(), lista);
        QCOMPARE(lista->loads, 1);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(QApplication::focusWidget(), lista->button);
    }

    // A screen reader announces every focus change: a switch moves the focus once, from the page
    // that leaves straight to the new page's own field, never through the side bar or the first
    // button of the new page on the way.
    void aSwitchMovesTheFocusOnceStraightToThePage()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.router.pages().add(QStringLiteral("clientes"),
                             [](const RouteMatch &) { return new TestPage(QStringLiteral("clientes")); });
        f.router.pages().add(QStringLiteral("inventario"),
                             [](const RouteMatch &) { return new CerrarPrimeroPage(QStringLiteral("inventario")); });
        f.stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.stack));
        f.stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        f.router.go(QStringLiteral("/clientes"));
        // The steps below measure moves from one page to the next, so there must be a focused
        // widget to start from.
        QVERIFY(QApplication::focusWidget());

        // A loss of focus is recorded too, as a null entry. Clearing the focus and then setting it
        // thus counts as two changes and fails the step.
        QList<QWidget *> llegadas;
        QStringList nombres;
        // Context of the connection. It is declared after the two lists and so destroyed before
        // them, which cuts the connection before the fixture's windows close and move the focus
        // again.
        QObject escucha;
        connect(qApp, &QApplication::focusChanged, &escucha, [&](QWidget *, QWidget *now) {
            llegadas.append(now);
            nombres.append(!now                            ? QStringLiteral("(nada)")
                           : now->accessibleName().isEmpty() ? QString::fromLatin1(now->metaObject()->className())
                                                             : now->accessibleName());
        });
        // Gives the widget that should hold the focus for the page on top at the moment of the
        // call. It must therefore run after the change, and a page of any other class gives null,
        // which fails the step.
        const auto campo = [&f]() -> QWidget * {
            if (auto *p = qobject_cast<TestPage *>(f.router.currentPage()))
                return p->button;
            if (auto *p = qobject_cast<CerrarPrimeroPage *>(f.router.currentPage()))
                return p->buscar;
            if (auto *p = qobject_cast<SinCampoPage *>(f.router.currentPage()))
                return p->volver;
            return nullptr;
        };
        // Runs one change and requires exactly one arrival, at the expected field. Looking at the
        // final focus alone would miss a detour, such as side bar → "Cerrar" → "Buscar
        // cliente...", each stop of which a screen reader would announce. The names are collected
        // for the failure message.
        const auto paso = [&](const char *nombre, const std::function<void()> &cambio) {
            llegadas.clear();
            nombres.clear();
            cambio();
            // Lets focus changes queued by the switch happen before they are counted, so a late
            // second move is caught in this step and not in the next.
            QCoreApplication::processEvents();
            QWidget *esperado = campo();
            QVERIFY2(esperado, nombre);
            QCOMPARE(QApplication::focusWidget(), esperado);
            QVERIFY2(llegadas == QList<QWidget *>{esperado},
                     qPrintable(QString::fromUtf8(nombre) + QStringLiteral(": ") + nombres.join(QStringLiteral(" → "))));
        };
        // The steps build on each other: each starts on the page the previous one left on top, so
        // their order matters. Together they cover go, push and pop, with the list and the
        // inventory each left and returned to.
        paso("a otra página de la barra", [&] { f.router.go(QStringLiteral("/inventario")); });
        paso("una página encima", [&] { f.router.pushPage(new CerrarPrimeroPage()); });
        paso("cerrar la de encima", [&] { f.router.pop(); });
        paso("de vuelta", [&] { f.router.go(QStringLiteral("/clientes")); });
        paso("encima de la lista", [&] { f.router.pushPage(new TestPage()); });
        paso("volver a la lista", [&] { f.router.pop(); });
        // A page with no field of its own takes the focus on its first control, as the stack gives it.
        paso("encima, una página sin campo", [&] { f.router.pushPage(new SinCampoPage()); });
        paso("cerrar la página sin campo", [&] { f.router.pop(); });
    }

    // A refused editor says why, in an orange bar over the list it lands on.
    void refusedEditorSaysWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        QTest::newRow("nuevo cliente") << "/clientes/nuevo"
                                       << "/clientes"
                                       << "No tenés permiso para crear en Clientes";
        // The notice names Clientes although the path is under "/equipos", because devices share
        // the rights of the clients module.
        QTest::newRow("nuevo equipo") << "/equipos/nuevo"
                                      << "/equipos"
                                      << "No tenés permiso para crear en Clientes";
        QTest::newRow("editar orden") << "/ordenes/editar/5"
                                      << "/ordenes"
                                      << "No tenés permiso para editar en Órdenes";
        QTest::newRow("usuarios") << "/configuracion/usuarios"
                                  << "/configuracion"
                                  << "Solo un administrador puede hacer esto";
    }
    void refusedEditorSaysWhy()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        Fixture f;
        situacion(f, QStringLiteral("solo ver"));
        f.stack.show();
        // Both ways in must end alike. With push() the list is already underneath, and the refused
        // editor must neither stack a second page location on it nor add a second bar.
        for (bool push : {false, true}) {
            // Clears the bar of the previous round, so the count of one belongs to this
            // navigation.
            MessageBar::of(&f.stack)->dismissAll();
            f.router.go(shown);
            if (push)
                f.router.push(path);
            else
                f.router.go(path);
            QCOMPARE(f.router.location(), shown);
            const QList<MessageBarItem *> bars = MessageBar::of(&f.stack)->bars();
            QCOMPARE(bars.size(), 1);
            QCOMPARE(bars.first()->text(), notice);
            QCOMPARE(bars.first()->kind(), QStringLiteral("warning"));
        }
        // A path the user may open says nothing.
        MessageBar::of(&f.stack)->dismissAll();
        f.router.go(shown);
        QVERIFY(MessageBar::of(&f.stack)->bars().isEmpty());
    }

    void failingLoadShowsTheErrorBar()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.stack.show();
        // The page stands alone, without the router, and the bars are looked up from the page
        // itself.
        TestPage page;
        // run() catches what the action throws, shows it with the prefix in front of the reason,
        // and returns false. The caller can stop on that result without handling exceptions
        // itself.
        QVERIFY(!page.run(QStringLiteral("Error al cargar clientes: "),
                          [] { throw AppError(QStringLiteral("disco lleno")); }));
        const QList<MessageBarItem *> bars = MessageBar::of(&page)->bars();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->text(), QStringLiteral("Error al cargar clientes: disco lleno"));
        QCOMPARE(bars.first()->kind(), QStringLiteral("error"));
        // An action that does not throw gives true, and the prefix is not needed.
        QVERIFY(page.run(QString(), [] {}));

        // A refusal of what the user typed reads as its sentence alone, as a warning.
        MessageBar::of(&page)->dismissAll();
        QVERIFY(!page.run(QStringLiteral("Error al guardar: "),
                          [] { throw InputRefusal(QStringLiteral("El descuento debe estar entre 0 y el subtotal")); }));
        const QList<MessageBarItem *> rechazo = MessageBar::of(&page)->bars();
        QCOMPARE(rechazo.size(), 1);
        QCOMPARE(rechazo.first()->text(), QStringLiteral("El descuento debe estar entre 0 y el subtotal"));
        QCOMPARE(rechazo.first()->kind(), QStringLiteral("warning"));
    }

    void databaseFailureShowsTheErrorPageNotTheWizard_data()
    {
        // To answer for each of these paths the redirect has to know whether a technician exists.
        // If a failed query counted as "none", the wizard would open over a workshop that already
        // has its data, and the last row is one of the pages that writes it.
        QTest::addColumn<QString>("path");
        QTest::newRow("módulo") << "/dashboard";
        QTest::newRow("login") << "/login";
        QTest::newRow("asistente que escribe") << "/onboarding/taller-config";
    }

    void databaseFailureShowsTheErrorPageNotTheWizard()
    {
        QFETCH(QString, path);
        Fixture f;
        situacion(f, QStringLiteral("sin sesión"));
        // The connection is closed after seeding, so the technicians are still stored and just the
        // query for them fails.
        SQLiteService::database().close();
        LogCapture log;
        f.router.go(path);
        auto *page = qobject_cast<DatabaseErrorPage *>(f.router.currentPage());
        QVERIFY(page);
        const QString text = page->findChild<QLabel *>(QStringLiteral("databaseErrorText"))->text();
        // A closed connection is a fault: the page says the generic sentence, never the type or reason.
        QVERIFY2(text.contains(QStringLiteral("Ocurrió un error inesperado.")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("DatabaseException")), qPrintable(text));
        // The log line carries the failing statement too; the page never does.
        QVERIFY2(!text.contains(QStringLiteral("SELECT")), qPrintable(text));
        // Counts the lines that carry both the prefix and the reason. Exactly one is expected, so
        // a navigation that checks the technicians twice must not log the same failure twice.
        int lineas = 0;
        for (const QString &l : log.lines())
            lineas += l.startsWith(QStringLiteral("❌ Error al verificar técnicos: ")) && l.contains(QStringLiteral("closed"))
                          ? 1
                          : 0;
        QCOMPARE(lineas, 1);

        // Once the database answers again, "Reintentar" goes on to where the path leads.
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QCOMPARE(page->retryButton()->accessibleName(), QStringLiteral("Reintentar"));
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // All three rows end here: technicians exist and nobody is signed in, so "/dashboard",
        // "/login" and the writing wizard page each lead to "/login".
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
    }

    // A long form is built while nobody uses the window, and the next opening shows that page: it
    // has read nothing yet and loads as it comes on top, like a page built there and then.
    void pageBuiltAheadIsTheOneOpened()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.stack.show();
        QList<QPointer<TestPage>> hechas;
        QVERIFY(formularioConstruidoAntes(f, hechas));
        f.router.go(QStringLiteral("/ordenes"));
        QWidget *tablero = f.router.currentPage();
        // Nothing asks for the form. The build has to come by itself once the event loop has been
        // idle for a while, so the check waits for it.
        QTRY_COMPARE(hechas.size(), 1);
        QPointer<TestPage> lista = hechas.first();
        QVERIFY(lista->isHidden());
        // The waiting page must not have read anything, since whatever it read now could be out of
        // date by the time it is opened.
        QCOMPARE(lista->loads, 0);
        QCOMPARE(lista->prepared, 0);
        QCOMPARE(f.router.currentPage(), tablero);

        f.router.push(QStringLiteral("/ordenes/nueva"));
        QCOMPARE(f.router.currentPage(), lista.data());
        QVERIFY(lista->isVisible());
        // prepareToOpen() runs once as the waiting page is taken, so that it can refresh what it
        // set up when it was built. Loading then follows as for any page.
        QCOMPARE(lista->prepared, 1);
        QCOMPARE(lista->loads, 1);
        QCOMPARE(f.shownRoute(), QStringLiteral("orden-nueva"));
        QCOMPARE(hechas.size(), 1);
        // Nothing is built under the open form; closed, it goes and the next one is made.
        QTest::qWait(900);
        QCOMPARE(hechas.size(), 1);
        QVERIFY(f.router.pop());
        QTRY_VERIFY(!hechas.first());
        // The form is used once: the one that was closed is destroyed, and entry 1 of the list is
        // its successor.
        QTRY_COMPARE(hechas.size(), 2);
        QCOMPARE(hechas.last()->loads, 0);

        // A push that carries an object gets a page of its own; the one waiting stays.
        f.router.push(QStringLiteral("/ordenes/nueva"), {.extra = QVariant(7)});
        // Compared at once, without waiting: the page is built during the push. The waiting page
        // was made without the object and could not show it.
        QCOMPARE(hechas.size(), 3);
        QCOMPARE(f.router.currentPage(), hechas.last().data());
        // A page built for this very opening is up to date, so it is not prepared. Preparation is
        // for pages that have waited.
        QCOMPARE(hechas.last()->prepared, 0);
        QVERIFY(hechas.at(1) && hechas.at(1)->isHidden());

        // One that cannot read again what it shows goes, and the opening builds one there and then.
        QVERIFY(f.router.pop());
        // From here the list reads: 0 destroyed, 1 waiting and about to fail, 2 the closed page
        // that had the extra object, 3 the replacement built by the next push.
        hechas.at(1)->failPrepare = true;
        LogCapture log;
        f.router.push(QStringLiteral("/ordenes/nueva"));
        QCOMPARE(hechas.size(), 4);
        QCOMPARE(f.router.currentPage(), hechas.last().data());
        // The page that failed to prepare is removed, not kept for another try. The user sees the
        // replacement, and the failure is left to the log.
        QTRY_VERIFY(!hechas.at(1));
        QVERIFY(log.contains(QStringLiteral("❌ Error al preparar la página orden-nueva: sin base")));
    }

    // Signing out takes the waiting page with the shell, and the sign-in page gets none.
    void builtAheadPageGoesWithTheSession()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        QList<QPointer<TestPage>> hechas;
        QVERIFY(formularioConstruidoAntes(f, hechas));
        f.router.go(QStringLiteral("/ordenes"));
        // Waits until a page is really there, because the rest of the test is about what happens
        // to it.
        QTRY_COMPARE(hechas.size(), 1);
        AuthService::instance().logout();
        f.router.go(QStringLiteral("/login"));
        QTRY_VERIFY(!hechas.first());
        // Gives an unwanted build time to happen. The count can prove that nothing was built only
        // after a pause in which a build would otherwise come.
        QTest::qWait(1200);
        QCOMPARE(hechas.size(), 1);
    }

    // Keys and clicks put the build off: it never holds the window while somebody types.
    void buildingAheadWaitsWhileSomebodyTypes()
    {
        Fixture f;
        situacion(f, QStringLiteral("admin"));
        f.stack.show();
        QList<QPointer<TestPage>> hechas;
        QVERIFY(formularioConstruidoAntes(f, hechas));
        f.router.go(QStringLiteral("/ordenes"));
        // Eight keys 200 ms apart keep the window busy for about 1.6 seconds without a longer
        // pause. That no page exists afterwards shows that a key starts the wait anew instead of
        // merely delaying it once.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(f.router.currentPage(), Qt::Key_A);
            QTest::qWait(200);
        }
        QCOMPARE(hechas.size(), 0);
        // With the keys over, the postponed build still has to take place, and just once in spite
        // of the eight delays.
        QTRY_COMPARE(hechas.size(), 1);
    }

    // Nothing is built for a user who may not open the page (Lucía may see orders, not create them).
    void nothingIsBuiltAheadThatTheUserMayNotOpen()
    {
        Fixture f;
        situacion(f, QStringLiteral("solo ver"));
        QList<QPointer<TestPage>> hechas;
        QVERIFY(formularioConstruidoAntes(f, hechas));
        f.router.go(QStringLiteral("/ordenes"));
        QCOMPARE(f.router.location(), QStringLiteral("/ordenes"));
        // The user stays on the orders page, where an administrator's form would be built, so the
        // empty list after this pause comes from the missing right to create.
        QTest::qWait(1500);
        QCOMPARE(hechas.size(), 0);
    }

    void registryRefusesUnknownNames()
    {
        // A registry on its own, without a router. No page is opened, so factories that return
        // null are enough.
        PageRegistry registry;
        // The expected warning is announced before the call that causes it. The test also fails if
        // it does not appear, so the misspelt name has to be reported, not just refused.
        QTest::ignoreMessage(QtWarningMsg, "PageRegistry: no route or manual topic named \"cliente-detale\"");
        QVERIFY(!registry.add(QStringLiteral("cliente-detale"), [](const RouteMatch &) { return nullptr; }));
        QVERIFY(registry.add(QStringLiteral("cliente-detalle"), [](const RouteMatch &) { return nullptr; }));
        // Names of manual topics are accepted beside those of the route table.
        QVERIFY(registry.add(QStringLiteral("doc-usuarios"), [](const RouteMatch &) { return nullptr; }));
        // Only a page the shell opens without an id is built ahead.
        const PageFactory nada = [](const RouteMatch &, QWidget *) { return nullptr; };
        // One name for each reason to refuse: "cliente-detalle" needs an id that is unknown ahead
        // of time, and "login" is shown outside the shell.
        for (const char *nombre : {"cliente-detalle", "login"}) {
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(QStringLiteral("PageRegistry: \"%1\" is no route of the shell without an id")
                                                .arg(QString::fromUtf8(nombre))));
            QVERIFY(!registry.addBuiltAhead(QString::fromUtf8(nombre), nada));
        }
        QVERIFY(registry.addBuiltAhead(QStringLiteral("orden-nueva"), nada));
        // The refused names must leave no trace: the list holds just the one that was accepted.
        QCOMPARE(registry.builtAhead(), QStringList{QStringLiteral("orden-nueva")});
    }

};

QTEST_MAIN(TstAppRouter)
#include "tst_app_router.moc"

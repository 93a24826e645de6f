// The shell: side bar entries by permission, the active entry per location, its header from the
// settings holder's cache, sign-out (also round after round in the whole program), the help
// button's manual page beside the side bar, and the discard question before any way out of a page
// with unsaved typing.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "modules/clientes/pages/cliente_nueva_page.h"
#include "modules/clientes/widgets/icon_text_field.h"
#include "modules/auth/models/tecnicos_login_model.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/widgets/pin_keyboard.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"
#include "modules/configuracion/widgets/usuario_campos.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/floating_action_button.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/app_sidebar.h"
#include "shell/navigation/placeholder_page.h"
#include "shell/navigation/quorvex_app.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/text_field.h"
#include "support/confirmacion_prueba.h"
#include "support/log_capture.h"
#include "support/ui_prueba.h"
#include "test_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

using namespace nav;

namespace {

// The order counts: the list is compared with visibleLabels() item by item, so an entry that is
// added, renamed or moved in the side bar has to change here as well.
const QStringList kTodas = {QStringLiteral("Dashboard"), QStringLiteral("Órdenes"),      QStringLiteral("Clientes"),
                            QStringLiteral("Equipos"),   QStringLiteral("Inventario"),   QStringLiteral("Reportes"),
                            QStringLiteral("Manual"),    QStringLiteral("Configuración")};

// Null while the router has no shell, as on the login. Tests that use the result directly must
// first sign in and go to a page of the shell, and must ask again after a sign-out instead of
// keeping the old pointer.
AppSidebar *sidebar(Fixture &f)
{
    return f.router.shell() ? f.router.shell()->sidebar() : nullptr;
}

// A customer list with the help button in its header, as the module pages place it.
class ListaConAyuda : public TestPage {
    Q_OBJECT
public:
    // The base class has to have set a layout by now, since layout() is used without a check. The
    // page is the button's parent, so the button goes away together with the page.
    ListaConAyuda() : TestPage(QStringLiteral("clientes"))
    {
        help = new HelpButton(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"), this);
        layout()->addWidget(help);
    }
    HelpButton *help;
};

// An editor whose one line is unsaved typing while it holds text; it has the help button too.
class EditorConTexto : public TestPage {
    Q_OBJECT
public:
    EditorConTexto() : TestPage(QStringLiteral("clientes"))
    {
        linea = new QLineEdit(this);
        layout()->addWidget(linea);
        help = new HelpButton(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"), this);
        layout()->addWidget(help);
    }
    // Worked out from the line on each call, with no flag to keep in step: one typed character,
    // even a space, makes the page ask, and emptying the line makes it free to leave again.
    bool hasUnsavedChanges() const override { return !linea->text().isEmpty(); }
    QLineEdit *linea;
    HelpButton *help;
};

// Compared as QStringList{kPregunta} with the questions a responder recorded. That checks the
// wording and also that the question came exactly once: a second question would make the list
// longer and the comparison fail.
const QString kPregunta = QStringLiteral("Tienes cambios sin guardar. ¿Deseas descartarlos?");

// The PIN pad's keys, one digit at a time, as the user taps them.
void teclearPin(LoginPage *page, const QString &digitos)
{
    for (const QChar d : digitos) {
        // A tap waits until the page has finished validating what came before. QVERIFY returns
        // from this helper only: after a timeout the failure is recorded and the remaining digits
        // are not typed, but the calling test goes on to its next line.
        QVERIFY(QTest::qWaitFor([page] { return !page->validando(); }));
        QTest::mouseClick(page->pinKeyboard()->key(QString(d)), Qt::LeftButton);
    }
}

// The real program's window, signed in as an administrator, in a workshop whose country is set.
struct Ventana {
    // Declared before the window on purpose: members are destroyed in reverse order, so the
    // program goes first and its workspace is still there while it shuts down.
    TestWorkspace ws;
    std::unique_ptr<QuorvexApp> app;

    Ventana()
    {
        // The settings and the user are stored before the program is built, so they are already in
        // the database whenever it first reads them.
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")}});
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QuorvexAppOptions options;
        // Only shortens the wait for the login. entrar() does not count on these 10 ms; it waits
        // for the location itself.
        options.splashDelayMs = 10;
        options.updateDelayMs = 0;
        options.update.manifestUrl = QUrl();
        app = std::make_unique<QuorvexApp>(options);
        app->resize(1280, 800);
        app->show();
    }

    // Signs in through the service instead of the PIN pad, then reloads the settings and makes
    // sure the window is active, because the focus checks that follow need that. The steps stop at
    // the first one that fails and give false, so callers wrap it in QVERIFY.
    bool entrar()
    {
        if (!QTest::qWaitFor([this] { return app->router().location() == QLatin1String("/login"); }))
            return false;
        if (!AuthService::instance().login(QStringLiteral("Ana"), kPin))
            return false;
        app->providers().configuracion().loadAllConfig();
        return activa();
    }

    // Without a window manager the window is made the active one again after a dialog.
    bool activa()
    {
        // Nothing to do when the window is active already. Otherwise it is activated in both ways
        // and the result is whether that took effect in time. QApplication::focusWidget() follows
        // the active window, so tests call this after each dialog and before sending more keys.
        if (QApplication::activeWindow() == app.get())
            return true;
        app->activateWindow();
        QApplication::setActiveWindow(app.get());
        return QTest::qWaitForWindowActive(app.get());
    }

    // Asks the router each time. A test that has to recognise a page later keeps the pointer it
    // got and compares it with a new call.
    QWidget *pagina() const { return app->router().currentPage(); }

    // The side bar's entry a page of the shell is reached from, where the focus is not.
    bool focoEnBarraLateral() const
    {
        // isAncestorOf() is false for the side bar widget itself, so the focus has to be on
        // something inside it. No focus at all, or no shell, also gives false.
        QWidget *f = QApplication::focusWidget();
        return f && app->router().shell() && app->router().shell()->sidebar()->isAncestorOf(f);
    }
};

// Text for failure messages: the class and accessible name of the focused widget, such as
// QLineEdit "Nombre", or "(nada)" without a focus. Both values go into one arg() call, so a "%2"
// inside the first value would not be replaced by the second.
QString describirFoco()
{
    QWidget *f = QApplication::focusWidget();
    if (!f)
        return QStringLiteral("(nada)");
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(f);
    return QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(f->metaObject()->className()),
                                            i ? i->text(QAccessible::Name) : QString());
}

} // namespace

// Each test builds its own fixture or window with its own workspace, but AuthService is one
// instance for the whole process. The session is therefore the state that could pass from one test
// to the next, and cleanup() ends it.
class TstAppShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Makes QStandardPaths give its test locations, so the paths it hands out are not the ones the
    // user's own programs work with. It has to happen before the first test asks for a path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test runs this after every test function and every data row, failed ones too, so the next
    // one starts with nobody signed in.
    void cleanup() { AuthService::instance().logout(); }

    void entriesFollowTheUsersRights_data()
    {
        // "ver" names the modules stored with the right to see them, "noVer" those stored with
        // that right refused; a module in neither has no row at all. "entries" is what the side
        // bar must then show, in its order.
        QTest::addColumn<QStringList>("ver");
        QTest::addColumn<QStringList>("noVer");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("sin filas") << QStringList() << QStringList()
                                   << QStringList{"Dashboard", "Manual", "Configuración"};
        QTest::newRow("órdenes e inventario")
            << QStringList{"ordenes", "inventario"} << QStringList{"reportes"}
            << QStringList{"Dashboard", "Órdenes", "Inventario", "Manual", "Configuración"};
        // Devices belong to customers: one right shows both entries.
        QTest::newRow("clientes") << QStringList{"clientes"} << QStringList()
                                  << QStringList{"Dashboard", "Clientes", "Equipos", "Manual", "Configuración"};
        // The settings entry is everybody's (own profile); the page shows only what is allowed.
        QTest::newRow("configuracion sin ver") << QStringList{"reportes"} << QStringList{"configuracion"}
                                               << QStringList{"Dashboard", "Reportes", "Manual", "Configuración"};
    }

    void entriesFollowTheUsersRights()
    {
        QFETCH(QStringList, ver);
        QFETCH(QStringList, noVer);
        QFETCH(QStringList, entries);
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        const qint64 tomas = tecnico(QStringLiteral("Tomás"));
        // The rights are stored before the sign-in, so the first shell is built with them. A right
        // that changes while the shell is up has its own test,
        // entryAppearsWhenThePermissionsChange().
        for (const QString &m : ver)
            permiso(tomas, m, true);
        for (const QString &m : noVer)
            permiso(tomas, m, false);
        QVERIFY(f.signIn(QStringLiteral("Tomás")));
        f.router.go(QStringLiteral("/dashboard"));
        QVERIFY(sidebar(f));
        QCOMPARE(sidebar(f)->visibleLabels(), entries);
        // Each shown entry opens: the side bar and the redirect use one rule.
        for (NavItem *item : sidebar(f)->items()) {
            // items() includes the entries this user may not see. isHidden() asks whether the
            // entry itself was hidden; isVisible() would be false for all of them as long as the
            // window around them is not shown.
            if (item->isHidden())
                continue;
            QTest::mouseClick(item, Qt::LeftButton);
            // The exact path is compared, so an entry that is shown but whose page the redirect
            // refuses would fail here.
            QCOMPARE(f.router.location(), item->path());
        }
    }

    void administratorSeesEveryEntry()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        // No permission row is stored for her: the administrator's role alone has to bring out
        // every entry.
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        f.router.go(QStringLiteral("/dashboard"));
        QCOMPARE(sidebar(f)->visibleLabels(), kTodas);
    }

    void entryAppearsWhenThePermissionsChange()
    {
        Fixture f;
        const qint64 tomas = tecnico(QStringLiteral("Tomás"));
        QVERIFY(f.signIn(QStringLiteral("Tomás")));
        f.router.go(QStringLiteral("/dashboard"));
        // Checked first so that the entry found at the end can only come from the right granted in
        // between. The user stays signed in and does not navigate again.
        QVERIFY(!sidebar(f)->visibleLabels().contains(QStringLiteral("Reportes")));
        permiso(tomas, QStringLiteral("reportes"), true);
        f.providers.configuracion().loadAllConfig(); // notifies
        QTRY_VERIFY(sidebar(f)->visibleLabels().contains(QStringLiteral("Reportes")));
    }

    void activeEntryFollowsTheLocation_data()
    {
        // "active" is the label that must be marked for the path. An empty one means that no entry
        // is marked, which the test checks as a count of 0.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("active");
        QTest::newRow("dashboard") << "/dashboard"
                                   << "Dashboard";
        QTest::newRow("orden 15") << "/ordenes/15"
                                  << "Órdenes";
        QTest::newRow("nueva orden") << "/ordenes/nueva"
                                     << "Órdenes";
        QTest::newRow("nuevo cliente") << "/clientes/nuevo"
                                       << "Clientes";
        QTest::newRow("cliente 12") << "/clientes/12"
                                    << "Clientes";
        QTest::newRow("equipos") << "/equipos"
                                 << "Equipos";
        QTest::newRow("inventario") << "/inventario"
                                    << "Inventario";
        // Not every page below an entry's path marks that entry: "/ordenes/nueva" and
        // "/clientes/nuevo" mark theirs, this one marks none. A plain comparison of path
        // beginnings would get this row wrong.
        QTest::newRow("nuevo producto: ninguna") << "/inventario/nuevo"
                                                 << "";
        QTest::newRow("reportes") << "/reportes"
                                  << "Reportes";
        QTest::newRow("manual") << "/documentacion"
                                << "Manual";
        QTest::newRow("configuración") << "/configuracion"
                                       << "Configuración";
    }

    void activeEntryFollowsTheLocation()
    {
        QFETCH(QString, path);
        QFETCH(QString, active);
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        f.router.go(path);
        // Rules out a redirect first; otherwise the checks below would be about the entry of some
        // other page.
        QCOMPARE(f.router.location(), path);
        QCOMPARE(sidebar(f)->activeLabel(), active);
        // activeLabel() gives one label and would not tell if two entries were lit. Counting them
        // shows that the previous mark was taken away.
        int marked = 0;
        for (NavItem *item : sidebar(f)->items())
            marked += item->isActive() ? 1 : 0;
        QCOMPARE(marked, active.isEmpty() ? 0 : 1);
    }

    void signOutShowsTheLogin()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        f.router.go(QStringLiteral("/clientes"));
        QPushButton *salir = sidebar(f)->signOutButton();
        QCOMPARE(salir->accessibleName(), QStringLiteral("Cerrar sesión"));
        LogCapture log;
        QTest::mouseClick(salir, Qt::LeftButton);
        QVERIFY(!AuthService::instance().tecnicoActual());
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
        QCOMPARE(f.shownRoute(), QStringLiteral("login"));
        // From here on sidebar(f) is null too, and `salir`, which belonged to that shell, must not
        // be used again.
        QVERIFY(!f.router.shell());
        // Every shell path now leads back to the login.
        f.router.go(QStringLiteral("/clientes"));
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
    }

    // Every way out of a page with unsaved typing asks first, the same question from the same
    // place whichever page it is; "Cancelar" keeps the page with its typing, "Descartar" goes on.
    // Without typing nothing is asked.
    void leavingUnsavedTypingAsksFirst_data()
    {
        // "salida" chooses the way out in the test's salir lambda, and "destino" is the location
        // expected once the typing is discarded. Three ways out, each with and without the manual,
        // plus the editor's own arrow make seven rows.
        QTest::addColumn<QString>("salida");
        QTest::addColumn<bool>("conManual"); // the manual page pushed over the editor
        QTest::addColumn<QString>("destino");
        for (const bool manual : {false, true}) {
            // Goes into the row's name, so the two passes of the loop give different names, "ruta"
            // and "ruta bajo el manual", and one row can be run by itself.
            const char *sufijo = manual ? " bajo el manual" : "";
            QTest::addRow("barra lateral%s", sufijo) << "barraLateral" << manual << "/inventario";
            QTest::addRow("ruta%s", sufijo) << "ruta" << manual << "/reportes";
            QTest::addRow("cerrar sesion%s", sufijo) << "cerrarSesion" << manual << "/login";
        }
        // Closing the editor uncovers the page it was pushed over, which is why the destination is
        // the list. There is no row with the manual, since the arrow belongs to the editor and the
        // manual would be covering it.
        QTest::addRow("su propia flecha") << "volver" << false << "/clientes";
    }

    void leavingUnsavedTypingAsksFirst()
    {
        QFETCH(QString, salida);
        QFETCH(bool, conManual);
        QFETCH(QString, destino);
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        // Registered before the navigation, because the router builds the page from this function
        // when the route is opened. The second registration gives the help button a simple page to
        // open.
        f.router.pages().add(QStringLiteral("cliente-nuevo"), [](const RouteMatch &) { return new EditorConTexto; });
        f.router.pages().add(ManualTopics::key(ManualTopic::ImportarClientes),
                             [](const RouteMatch &) { return new TestPage(); });
        f.stack.show();
        f.router.go(QStringLiteral("/clientes"));
        // push() after go() lays the editor over the list, so that its own arrow has "/clientes"
        // to go back to.
        f.router.push(QStringLiteral("/clientes/nuevo"));
        auto *editor = qobject_cast<EditorConTexto *>(f.router.currentPage());
        QVERIFY(editor);
        QTest::keyClicks(editor->linea, QStringLiteral("Ana Perez"));
        if (conManual)
            QTest::mouseClick(editor->help, Qt::LeftButton);
        // The page in front is the editor or, in the rows with the manual, the manual page over
        // it. "Cancelar" has to leave exactly this page in front.
        QWidget *enFrente = f.router.currentPage();
        // The router must find the typing even when the editor is not the current page; otherwise
        // leaving from the manual would lose it without a question.
        QCOMPARE(f.router.pageWithUnsavedChanges(), editor);
        // Called twice in each row, once for each answer, so both answers are tried on the same
        // way out. The last branch hands the editor the step to run after the question,
        // closePage(), instead of closing it directly.
        const auto salir = [&] {
            if (salida == "barraLateral")
                QTest::mouseClick(sidebar(f)->item(QStringLiteral("Inventario")), Qt::LeftButton);
            else if (salida == "ruta")
                f.router.go(QStringLiteral("/reportes"));
            else if (salida == "cerrarSesion")
                QTest::mouseClick(sidebar(f)->signOutButton(), Qt::LeftButton);
            else
                editor->leaveConfirming([editor] { editor->closePage(); });
        };
        {
            // The responder answers while it exists, so it is made before the way out is tried,
            // and the block ends its life before the next one is made with the other answer. False
            // stands for "Cancelar".
            RespondedorConfirmacion no(false);
            salir();
            // The question may come only after salir() has returned, so the test waits for it
            // instead of looking once.
            QTRY_COMPARE(no.preguntas, QStringList{kPregunta});
        }
        QCOMPARE(f.router.currentPage(), enFrente);
        QCOMPARE(editor->linea->text(), QStringLiteral("Ana Perez"));
        // Holds in the rows with the manual too: the manual page is opened over the editor without
        // changing the location.
        QCOMPARE(f.router.location(), QStringLiteral("/clientes/nuevo"));
        // The sign-out must wait for the answer. Ending the session first and asking afterwards
        // would fail here.
        QVERIFY(AuthService::instance().tecnicoActual());
        {
            RespondedorConfirmacion si(true);
            salir();
            QTRY_COMPARE(si.preguntas, QStringList{kPregunta});
        }
        QTRY_COMPARE(f.router.location(), destino);
        // Discarding the typing ends the session only when signing out was the way chosen; after
        // the other ways the user is still signed in.
        QCOMPARE(AuthService::instance().tecnicoActual().has_value(), salida != "cerrarSesion");

        // A page without typing is left at once.
        if (salida != "cerrarSesion") {
            // Left out after the sign-out, as nobody is signed in then and the route would lead to
            // the login. The push builds a new editor, whose line is empty.
            f.router.push(QStringLiteral("/clientes/nuevo"));
            QVERIFY(qobject_cast<EditorConTexto *>(f.router.currentPage()));
            RespondedorConfirmacion si(true);
            f.router.go(QStringLiteral("/dashboard"));
            QCOMPARE(f.router.location(), QStringLiteral("/dashboard"));
            // A question can appear a little after go() returns, so an empty list checked at once
            // would prove little. The wait gives a late one time to show up.
            QTest::qWait(50);
            QVERIFY(si.preguntas.isEmpty());
        }
    }

    // A page opened from a list's button ("Nuevo Cliente") gives the focus back to that button when
    // it closes: by its ×, or by Escape, which asks first when something was typed.
    void editorGivesTheFocusBackToItsButton_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("como");
        // Three lists with two ways to close give six rows, and the two rows with typed text below
        // bring them to eight. The editor is named by its class, which the test compares as text.
        const struct {
            const char *lista, *boton, *editor;
        } paginas[] = {{"/clientes", "Nuevo Cliente", "ClienteNuevaPage"},
                       {"/inventario", "Nuevo Producto", "ProductoNuevoPage"},
                       {"/ordenes", "Nueva Orden", "OrdenNuevaPage"}};
        for (const auto &p : paginas)
            for (const char *como : {"cerrar", "escape"})
                QTest::addRow("%s, %s", p.boton, como) << p.lista << p.boton << p.editor << como;
        QTest::addRow("Nuevo Cliente, escape with a name typed")
            << "/clientes" << "Nuevo Cliente" << "ClienteNuevaPage" << "escape con texto";
        QTest::addRow("Nuevo Producto, escape with a name typed")
            << "/inventario" << "Nuevo Producto" << "ProductoNuevoPage" << "escape con texto";
    }

    void editorGivesTheFocusBackToItsButton()
    {
        QFETCH(QString, lista);
        QFETCH(QString, boton);
        QFETCH(QString, editor);
        QFETCH(QString, como);
        Ventana v;
        QVERIFY(v.entrar());
        v.app->router().go(lista);
        // Kept to compare at the end: closing the editor has to bring back this very page, not a
        // new one of the same kind.
        QWidget *paginaLista = v.pagina();
        QVERIFY(paginaLista);
        FloatingActionButton *abrir = nullptr;
        // Looks for the button by its accessible name among those that can be used, and leaves it
        // in `abrir`. It is run again and again by QTRY_VERIFY, because the button may not be
        // visible and enabled right after the navigation.
        const auto buscar = [&] {
            for (FloatingActionButton *b : paginaLista->findChildren<FloatingActionButton *>())
                if (b->isVisible() && b->isEnabled() &&
                    QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name) == boton)
                    abrir = b;
            return abrir != nullptr;
        };
        QTRY_VERIFY(buscar());
        // The button is used as from the keyboard: it has the focus when Space presses it, and so
        // it is the widget the focus must return to.
        abrir->setFocus(Qt::TabFocusReason);
        QTest::keyClick(abrir, Qt::Key_Space);
        // Comparing the class name lets each row name its page without this test including that
        // page's header. The text has to be the name given in the class's own declaration.
        QTRY_COMPARE(QString::fromLatin1(v.pagina()->metaObject()->className()), editor);
        QWidget *paginaEditor = v.pagina();
        // The focus may move into the new page a little later. The keys below are sent to the
        // focused widget, so sending them earlier could reach the list's button instead.
        QTRY_VERIFY(QApplication::focusWidget() && paginaEditor->isAncestorOf(QApplication::focusWidget()));
        if (como == QLatin1String("cerrar")) {
            auto *barra = paginaEditor->findChild<DetailTopBar *>();
            QVERIFY(barra && barra->backButton());
            barra->backButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(barra->backButton(), Qt::Key_Space);
        } else if (como == QLatin1String("escape")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            // In these rows the page must open with the focus in a text line. Anything else stops
            // the test here, with the focused widget named in the message.
            auto *campo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY2(campo, qPrintable(describirFoco()));
            QTest::keyClicks(campo, QStringLiteral("Ana"));
            {
                RespondedorConfirmacion no(false);
                QTest::keyClick(campo, Qt::Key_Escape);
                QTRY_COMPARE(no.preguntas, QStringList{kPregunta});
            }
            QCOMPARE(v.pagina(), paginaEditor);
            QCOMPARE(campo->text(), QStringLiteral("Ana"));
            // The dialog was the active window. Unless the program's window is active again,
            // focusWidget() may be null and the next Escape would have no receiver.
            QVERIFY(v.activa());
            RespondedorConfirmacion si(true);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_COMPARE(si.preguntas, QStringList{kPregunta});
            // Waits for the list while the responder is still alive, then activates the window
            // again, since the second dialog took that away too and the focus is checked next.
            QTRY_COMPARE(v.pagina(), paginaLista);
            QVERIFY(v.activa());
        }
        QTRY_COMPARE(v.pagina(), paginaLista);
        // The pointer is compared, not the name, so the focus must be on the same button that
        // opened the page.
        QTRY_VERIFY2(QApplication::focusWidget() == abrir, qPrintable(describirFoco()));
        // And it stays there once the list has reloaded.
        QTest::qWait(100);
        QVERIFY2(QApplication::focusWidget() == abrir, qPrintable(describirFoco()));
    }

    // Inside a page Tab goes round the page's own controls, never through the side bar; F6 (and
    // Ctrl+F6) goes to the side bar's entry of the page and back to where the focus was.
    void tabStaysInThePageAndF6ReachesTheSideBar()
    {
        Ventana v;
        QVERIFY(v.entrar());
        v.app->router().go(QStringLiteral("/clientes"));
        QWidget *pagina = v.pagina();
        QTRY_VERIFY(QApplication::focusWidget() && pagina->isAncestorOf(QApplication::focusWidget()));
        QWidget *inicio = QApplication::focusWidget();
        QList<QWidget *> vistos;
        // Forty presses are meant to be more than one full round of the page's controls. A page
        // with more than 40 of them would not come back to the start and would fail the check
        // after the loop.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *f = QApplication::focusWidget();
            QVERIFY2(f && pagina->isAncestorOf(f), qPrintable(QStringLiteral("Tab %1 reached %2").arg(i + 1).arg(describirFoco())));
            vistos << f;
        }
        // Round and round: the start comes again.
        QVERIFY(vistos.contains(inicio));
        // The same number of steps backwards: the border of the page has to hold in both
        // directions, as Shift+Tab from the first control could otherwise lead out to the side
        // bar.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QWidget *f = QApplication::focusWidget();
            QVERIFY2(f && pagina->isAncestorOf(f), qPrintable(QStringLiteral("Shift+Tab %1 reached %2").arg(i + 1).arg(describirFoco())));
        }

        // Wherever the backward round ended is the place F6 has to return to. It is not
        // necessarily the control the test started from.
        QWidget *enPagina = QApplication::focusWidget();
        const QList<QKeyCombination> teclas = {QKeyCombination(Qt::Key_F6),
                                               QKeyCombination(Qt::ControlModifier, Qt::Key_F6)};
        for (const QKeyCombination &tecla : teclas) {
            QTest::keyClick(QApplication::focusWidget(), tecla.key(), tecla.keyboardModifiers());
            QVERIFY2(v.focoEnBarraLateral(), qPrintable(describirFoco()));
            // The focus must land on the entry of the current page and not simply on the first
            // one, "Dashboard". Only the beginning is compared, so the accessible name may say
            // more after the label.
            QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name)
                         .startsWith(QStringLiteral("Clientes")),
                     true);
            // The same key, now pressed in the side bar, goes back. Both combinations start from
            // the same control, so the second also shows that the first left the focus where it
            // was.
            QTest::keyClick(QApplication::focusWidget(), tecla.key(), tecla.keyboardModifiers());
            QVERIFY2(QApplication::focusWidget() == enPagina, qPrintable(describirFoco()));
        }
    }

    // Closing the window is a way out too: with a name typed in "Nuevo Cliente" the program asks,
    // stays open on "Cancelar" with the name kept, and closes on "Descartar".
    void closingTheWindowAsksFirst()
    {
        TestWorkspace ws;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QuorvexAppOptions options;
        options.splashDelayMs = 10;
        options.updateDelayMs = 0;
        options.update.manifestUrl = QUrl();
        QuorvexApp app(options);
        app.resize(1280, 800);
        app.show();
        QTRY_COMPARE(app.router().location(), QStringLiteral("/login"));
        QVERIFY(AuthService::instance().login(QStringLiteral("Ana"), kPin));
        app.providers().configuracion().loadAllConfig();
        app.router().go(QStringLiteral("/clientes/nuevo"));
        auto *pagina = qobject_cast<ClienteNuevaPage *>(app.router().currentPage());
        QVERIFY(pagina);
        QTest::keyClicks(pagina->nombre()->field()->lineEdit(), QStringLiteral("Ana"));

        {
            RespondedorConfirmacion no(false);
            // close() may return while the question is still open, so whether the window stayed is
            // checked only after the answer has been given.
            app.close();
            QTRY_COMPARE(no.preguntas, QStringList{kPregunta});
        }
        QVERIFY(app.isVisible());
        QCOMPARE(app.router().currentPage(), pagina);
        QCOMPARE(pagina->nombre()->text(), QStringLiteral("Ana"));
        {
            RespondedorConfirmacion si(true);
            app.close();
            QTRY_COMPARE(si.preguntas, QStringList{kPregunta});
        }
        // Closing only hides the window here. The object lives on the stack until the test ends,
        // so it can still be asked whether it is visible.
        QTRY_VERIFY(!app.isVisible());
    }

    void headerShowsTheWorkshopAndTheUser()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana María"), QStringLiteral("admin"));
        tecnico(QStringLiteral("Tomás"));
        // Nobody signed in and no workshop record cached: the default header.
        f.router.go(QStringLiteral("/dashboard")); // redirected to the login: no shell yet
        QVERIFY(!f.router.shell());

        QVERIFY(f.signIn(QStringLiteral("Tomás")));
        f.router.go(QStringLiteral("/dashboard"));
        AppSidebar *bar = sidebar(f);
        QCOMPARE(bar->workshopName(), QStringLiteral("Quorvex Workshop")); // no record stored
        QVERIFY(!bar->showsWorkshopLogo());
        QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("sidebarUserName"))->text(), QStringLiteral("Tomás"));
        QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("sidebarUserRole"))->text(), QStringLiteral("Técnico"));

        // The holder reads a record with a name and a logo: the header follows when it notifies.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        const QString logoPath = f.ws.filePath(QStringLiteral("logo.png"));
        QVERIFY(logo.save(logoPath));
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Sur")},
                                           {QStringLiteral("taller.logo_path"), logoPath}});
        // Two steps in this order: the workshop record is read into the holder first, and the
        // loading that follows notifies the side bar, which then finds the new name and logo in
        // the cache.
        f.providers.configuracion().getTallerConfig(true);
        f.providers.configuracion().loadAllConfig();
        QTRY_COMPARE(bar->workshopName(), QStringLiteral("Taller Sur"));
        QVERIFY(bar->showsWorkshopLogo());
        // The file is 40 by 20, the pixmap 64 by 64: the size shown is the header's own and does
        // not depend on the shape of the image.
        QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("sidebarLogo"))->pixmap().size(), QSize(64, 64));

        // A logo file that was moved away: the default mark.
        QVERIFY(QFile::remove(logoPath));
        // Removing a file notifies nobody, so the side bar is told to look again.
        bar->refresh();
        QVERIFY(!bar->showsWorkshopLogo());

        // Signs out through the service, not the button, and never navigates, so the same side bar
        // stays and has to follow the change of user by itself.
        AuthService::instance().logout();
        QVERIFY(f.signIn(QStringLiteral("Ana María")));
        QTRY_COMPARE(bar->findChild<QLabel *>(QStringLiteral("sidebarUserRole"))->text(),
                     QStringLiteral("Administrador"));
    }

    // The side bar labels the user with their role's own name, not with "Técnico" for every role
    // that is not an administrator's.
    void roleLabelIsTheRoleName_data()
    {
        // "rol" is what the user is created with and "rolNombre" the role then assigned in the
        // database. Four rows share "tecnico" and differ only in the name, so a label taken from
        // "rol" could be right for one of them at most.
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("rolNombre");
        QTest::newRow("Gerente") << "tecnico"
                                 << "Gerente";
        QTest::newRow("Atención") << "tecnico"
                                  << "Atención";
        QTest::newRow("Encargado") << "tecnico"
                                   << "Encargado";
        QTest::newRow("Técnico") << "tecnico"
                                 << "Técnico";
        QTest::newRow("Administrador") << "admin"
                                       << "Administrador";
    }
    void roleLabelIsTheRoleName()
    {
        QFETCH(QString, rol);
        QFETCH(QString, rolNombre);
        Fixture f;
        const qint64 id = tecnico(QStringLiteral("Marta"), rol);
        Database &db = SQLiteService::database();
        // The role is looked up by its name, so the test does not depend on the ids in the roles
        // table. It is changed before the sign-in, so the session starts with it.
        db.execute(QStringLiteral("UPDATE tecnicos SET rol_id = (SELECT id FROM roles WHERE nombre = ?) WHERE id = ?"),
                   {rolNombre, id});
        QVERIFY(f.signIn(QStringLiteral("Marta")));
        f.router.go(QStringLiteral("/dashboard"));
        AppSidebar *bar = sidebar(f);
        QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("sidebarUserRole"))->text(), rolNombre);
    }

    void everyButtonIsNamedAfterItsLabel()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        f.router.go(QStringLiteral("/clientes/nuevo"));
        const QList<QAbstractButton *> buttons = f.router.shell()->findChildren<QAbstractButton *>();
        // Keeps the loop from passing with little to check. The eight entries and the sign-out
        // button make nine, so at least one more button has to be found.
        QVERIFY(buttons.size() >= 10);
        for (QAbstractButton *b : buttons) {
            // An entry shows its label in a QLabel inside it, so it is compared with its child
            // labels; the other buttons are compared with their own text().
            if (auto *item = qobject_cast<NavItem *>(b)) {
                QCOMPARE(item->accessibleName(), item->label());
                // The label the user sees is the same text.
                bool shown = false;
                for (QLabel *l : item->findChildren<QLabel *>())
                    shown |= l->text() == item->label();
                QVERIFY2(shown, qPrintable(item->label()));
            } else {
                // The text must not be empty, because two empty strings would be equal and a
                // button without a name would pass the next comparison.
                QVERIFY2(!b->text().isEmpty(), b->metaObject()->className());
                QCOMPARE(b->accessibleName(), b->text());
            }
        }
    }

    // The side bar's ring marks the entry the keyboard is on: not the first entry the focus fell
    // on when the page that held it went away, nor an entry clicked with the mouse.
    void focusRingMarksOnlyTheKeyboardsEntry()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        f.router.go(QStringLiteral("/dashboard"));
        f.stack.show();
        f.stack.activateWindow();
        // A widget has the focus only in the active window; without this the hasFocus() checks
        // below would fail whatever the side bar did.
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        const QList<NavItem *> items = sidebar(f)->items();
        // Measures the ring by counting the pixels of exactly its colour in a picture of the
        // entry. Pending events run first, so a change of focus has reached the entry before it is
        // drawn. Blended pixels at the edges are not counted, which is why the tests ask for more
        // than 20 and not for a fixed number.
        const auto anillo = [](NavItem *item) {
            QCoreApplication::processEvents();
            const QImage img = item->grab().toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y).rgb() == QColor(0x5E, 0xEA, 0xD4).rgb() ? 1 : 0;
            return n;
        };
        // Gives the focus for a reason that is neither Tab nor the mouse, as when it falls on the
        // entry because another widget went away. The entry has the focus but must draw no ring.
        items[0]->setFocus(Qt::OtherFocusReason);
        QVERIFY(items[0]->hasFocus());
        QCOMPARE(anillo(items[0]), 0);
        QTest::keyClick(items[0], Qt::Key_Tab);
        QVERIFY(items[1]->hasFocus());
        QVERIFY(anillo(items[1]) > 20);
        QTest::keyClick(items[1], Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(items[0]->hasFocus());
        // The same entry had no ring with the first focus and has one now, so it is the way the
        // focus came that decides, not the entry.
        QVERIFY(anillo(items[0]) > 20);
        QTest::mouseClick(items[2], Qt::LeftButton);
        QVERIFY(items[2]->hasFocus());
        QCOMPARE(anillo(items[2]), 0);
    }

    void helpButtonOpensTheManualBesideTheSideBar()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        f.router.pages().add(QStringLiteral("clientes"), [](const RouteMatch &) { return new ListaConAyuda; });
        f.router.go(QStringLiteral("/clientes"));
        auto *lista = qobject_cast<ListaConAyuda *>(f.router.currentPage());
        QVERIFY(lista);
        QCOMPARE(lista->help->toolTip(), QStringLiteral("Ayuda sobre Clientes"));
        QCOMPARE(lista->help->accessibleName(), QStringLiteral("Ayuda sobre Clientes"));

        LogCapture log;
        QTest::mouseClick(lista->help, Qt::LeftButton);
        // No page is registered for this topic here, so the placeholder stands in its place.
        // registeredManualPageReplacesThePlaceholder() covers the other case.
        auto *manual = qobject_cast<PlaceholderPage *>(f.router.currentPage());
        QVERIFY(manual);
        QCOMPARE(manual->title(), QStringLiteral("Importar clientes desde Excel/CSV"));
        // The manual is placed in the shell's content and not over the whole window, so the side
        // bar stays in use beside it.
        QCOMPARE(manual->parentWidget(), f.router.shell()->content());
        QCOMPARE(sidebar(f)->activeLabel(), QStringLiteral("Clientes"));
        QCOMPARE(f.router.location(), QStringLiteral("/clientes"));
        QVERIFY(log.lines().isEmpty()); // the redirect did not run: no count, no refusal

        // Its back button returns to the same list, not rebuilt or reloaded.
        QTest::mouseClick(manual->closeButton(), Qt::LeftButton);
        QCOMPARE(f.router.currentPage(), lista);
        QCOMPARE(lista->loads, 1);
    }

    void registeredManualPageReplacesThePlaceholder()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        // Registered under the topic's key, and for the same topic that the help button of
        // ListaConAyuda is made with. With a different key the button would still open the
        // placeholder.
        f.router.pages().add(ManualTopics::key(ManualTopic::ImportarClientes),
                             [](const RouteMatch &) { return new TestPage(); });
        f.router.pages().add(QStringLiteral("clientes"), [](const RouteMatch &) { return new ListaConAyuda; });
        f.router.go(QStringLiteral("/clientes"));
        QTest::mouseClick(qobject_cast<ListaConAyuda *>(f.router.currentPage())->help, Qt::LeftButton);
        QVERIFY(qobject_cast<TestPage *>(f.router.currentPage()));
    }
    // Signing out after adding users, the way an administrator does it: in through the login's PIN
    // pad, two users through "Agregar Usuario", out through "Cerrar sesión", round after round in
    // the whole program's window. Every round ends on the login with the users listed, and nothing
    // of the pages that left is touched afterwards (the sanitizer build checks that). A busy
    // workshop's database (bench/generate_db) can stand in for the fresh one:
    // QUORVEX_PRUEBA_BASE=<folder>/databases/quorvex.db, QUORVEX_PRUEBA_VUELTAS=<rounds>.
    void signOutAfterAddingUsers()
    {
        // With false the database is left for the test to prepare: a copied file has to be in its
        // place before initDB() opens it. QFile::copy() does not create folders, so the folder is
        // made first.
        TestWorkspace ws(false);
        const QString base = qEnvironmentVariable("QUORVEX_PRUEBA_BASE");
        if (!base.isEmpty()) {
            QVERIFY(QDir().mkpath(ws.filePath(QStringLiteral("databases"))));
            QVERIFY2(QFile::copy(base, ws.databaseFile()), qPrintable(base));
        }
        SQLiteService::initDB();
        // The generated database's administrator; a fresh one gets the same.
        const QString admin = QStringLiteral("Juan Díaz");
        const QString pin = QStringLiteral("1000");
        if (base.isEmpty())
            SesionPrueba::tecnico(admin, pin, QStringLiteral("admin"));
        // Three rounds unless the variable holds a positive number: unset, "0" and text that is
        // not a number all give 3, while "5" gives 5.
        const int vueltas = qEnvironmentVariableIntValue("QUORVEX_PRUEBA_VUELTAS") > 0
                                ? qEnvironmentVariableIntValue("QUORVEX_PRUEBA_VUELTAS")
                                : 3;
        QuorvexAppOptions options;
        options.splashDelayMs = 10;
        options.update.manifestUrl = QUrl();
        QuorvexApp app(options);
        app.resize(1280, 800);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QTRY_COMPARE(app.router().location(), QStringLiteral("/login"));

        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            // Waits for the page itself, because the location can already say "/login" before the
            // login page is the current one. The cast is then repeated to get the pointer.
            QTRY_VERIFY(qobject_cast<LoginPage *>(app.router().currentPage()));
            auto *login = qobject_cast<LoginPage *>(app.router().currentPage());
            login->seleccionarTecnico(admin);
            teclearPin(login, pin);
            // The user is chosen first and the four digits follow. Nothing else is pressed: the
            // last digit alone has to lead to the dashboard.
            QTRY_COMPARE(app.router().location(), QStringLiteral("/dashboard"));

            QTest::mouseClick(app.router().shell()->sidebar()->item(QStringLiteral("Configuración")), Qt::LeftButton);
            QTRY_COMPARE(app.router().location(), QStringLiteral("/configuracion"));
            app.router().push(QStringLiteral("/configuracion/usuarios"));
            QTRY_VERIFY(qobject_cast<ConfiguracionUsuariosPage *>(app.router().currentPage()));
            auto *usuarios = qobject_cast<ConfiguracionUsuariosPage *>(app.router().currentPage());
            QTRY_VERIFY(usuarios->isVisible());

            for (int n = 1; n <= 2; ++n) {
                QTest::mouseClick(usuarios->agregarButton(), Qt::LeftButton);
                // dialogoAgregar() gives the dialog while it is open and null when it is not, so
                // it serves here as the sign that the dialog is up and, after "crear", as the sign
                // that it has closed.
                QTRY_VERIFY(usuarios->dialogoAgregar());
                AgregarUsuarioDialog *d = usuarios->dialogoAgregar();
                // The round and the number make each name new, "Usuario 0-1", "Usuario 0-2",
                // "Usuario 1-1" and so on, since all the rounds write to one database.
                teclear(d->campos()->nombre()->lineEdit(), QStringLiteral("Usuario %1-%2").arg(vuelta).arg(n));
                teclear(d->pin()->lineEdit(), QStringLiteral("2468"));
                teclear(d->confirmacion()->lineEdit(), QStringLiteral("2468"));
                QTest::mouseClick(d->crearButton(), Qt::LeftButton);
                QTRY_VERIFY(!usuarios->dialogoAgregar());
            }
            QVERIFY(SQLiteService::getTecnicoByNombre(QStringLiteral("Usuario %1-2").arg(vuelta)));

            // Out at once, with the success bar still over the page.
            QTest::mouseClick(app.router().shell()->sidebar()->signOutButton(), Qt::LeftButton);
            QTRY_COMPARE(app.router().location(), QStringLiteral("/login"));
            QVERIFY(!AuthService::instance().tecnicoActual());
            QTRY_VERIFY(qobject_cast<LoginPage *>(app.router().currentPage()));
            auto *otraVez = qobject_cast<LoginPage *>(app.router().currentPage());
            // The administrator and the two users of the first round make three. Later rounds only
            // add to them, seven after the third, and a copied database may hold more, so the
            // check is for a minimum.
            QTRY_VERIFY(otraVez->tecnicosModel()->rowCount() >= 3);
            // Whatever the pages that left had queued runs now, over the login.
            QTest::qWait(50);
        }
        QVERIFY(app.isVisible());
    }
};

// Gives the program its main() with a QApplication and runs the test class. The .moc include below
// is needed because classes with Q_OBJECT are declared in this .cpp and not in a header; without
// it their meta-object code would be missing at link time.
QTEST_MAIN(TstAppShell)
#include "tst_app_shell.moc"

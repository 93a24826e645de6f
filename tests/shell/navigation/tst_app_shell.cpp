// The shell: side bar entries by permission, the active entry per location, its header from the
// settings holder's cache, sign-out, and the help button's manual page beside the side bar.
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/app_sidebar.h"
#include "shell/navigation/placeholder_page.h"
#include "shared/widgets/help_button.h"
#include "support/log_capture.h"
#include "test_fixture.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

using namespace nav;

namespace {

const QStringList kTodas = {QStringLiteral("Dashboard"), QStringLiteral("Órdenes"),      QStringLiteral("Clientes"),
                            QStringLiteral("Equipos"),   QStringLiteral("Inventario"),   QStringLiteral("Reportes"),
                            QStringLiteral("Manual"),    QStringLiteral("Configuración")};

AppSidebar *sidebar(Fixture &f)
{
    return f.router.shell() ? f.router.shell()->sidebar() : nullptr;
}

// A customer list with the help button in its header, as the module pages place it.
class ListaConAyuda : public TestPage {
    Q_OBJECT
public:
    ListaConAyuda() : TestPage(QStringLiteral("clientes"))
    {
        help = new HelpButton(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"), this);
        layout()->addWidget(help);
    }
    HelpButton *help;
};

} // namespace

class TstAppShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanup() { AuthService::instance().logout(); }

    void entriesFollowTheUsersRights_data()
    {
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
            if (item->isHidden())
                continue;
            QTest::mouseClick(item, Qt::LeftButton);
            QCOMPARE(f.router.location(), item->path());
        }
    }

    void administratorSeesEveryEntry()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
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
        QVERIFY(!sidebar(f)->visibleLabels().contains(QStringLiteral("Reportes")));
        permiso(tomas, QStringLiteral("reportes"), true);
        f.providers.configuracion().loadAllConfig(); // notifies
        QTRY_VERIFY(sidebar(f)->visibleLabels().contains(QStringLiteral("Reportes")));
    }

    void activeEntryFollowsTheLocation_data()
    {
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
        QCOMPARE(f.router.location(), path);
        QCOMPARE(sidebar(f)->activeLabel(), active);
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
        QVERIFY(!f.router.shell());
        // Every shell path now leads back to the login.
        f.router.go(QStringLiteral("/clientes"));
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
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
        f.providers.configuracion().getTallerConfig(true);
        f.providers.configuracion().loadAllConfig();
        QTRY_COMPARE(bar->workshopName(), QStringLiteral("Taller Sur"));
        QVERIFY(bar->showsWorkshopLogo());
        QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("sidebarLogo"))->pixmap().size(), QSize(64, 64));

        // A logo file that was moved away: the default mark.
        QVERIFY(QFile::remove(logoPath));
        bar->refresh();
        QVERIFY(!bar->showsWorkshopLogo());

        AuthService::instance().logout();
        QVERIFY(f.signIn(QStringLiteral("Ana María")));
        QTRY_COMPARE(bar->findChild<QLabel *>(QStringLiteral("sidebarUserRole"))->text(),
                     QStringLiteral("Administrador"));
    }

    void everyButtonIsNamedAfterItsLabel()
    {
        Fixture f;
        tecnico(QStringLiteral("Ana"), QStringLiteral("admin"));
        QVERIFY(f.signIn(QStringLiteral("Ana")));
        f.router.go(QStringLiteral("/clientes/nuevo"));
        const QList<QAbstractButton *> buttons = f.router.shell()->findChildren<QAbstractButton *>();
        QVERIFY(buttons.size() >= 10);
        for (QAbstractButton *b : buttons) {
            if (auto *item = qobject_cast<NavItem *>(b)) {
                QCOMPARE(item->accessibleName(), item->label());
                // The label the user sees is the same text.
                bool shown = false;
                for (QLabel *l : item->findChildren<QLabel *>())
                    shown |= l->text() == item->label();
                QVERIFY2(shown, qPrintable(item->label()));
            } else {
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
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        const QList<NavItem *> items = sidebar(f)->items();
        const auto anillo = [](NavItem *item) {
            QCoreApplication::processEvents();
            const QImage img = item->grab().toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y).rgb() == QColor(0x5E, 0xEA, 0xD4).rgb() ? 1 : 0;
            return n;
        };
        items[0]->setFocus(Qt::OtherFocusReason);
        QVERIFY(items[0]->hasFocus());
        QCOMPARE(anillo(items[0]), 0);
        QTest::keyClick(items[0], Qt::Key_Tab);
        QVERIFY(items[1]->hasFocus());
        QVERIFY(anillo(items[1]) > 20);
        QTest::keyClick(items[1], Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(items[0]->hasFocus());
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
        auto *manual = qobject_cast<PlaceholderPage *>(f.router.currentPage());
        QVERIFY(manual);
        QCOMPARE(manual->title(), QStringLiteral("Importar clientes desde Excel/CSV"));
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
        f.router.pages().add(ManualTopics::key(ManualTopic::ImportarClientes),
                             [](const RouteMatch &) { return new TestPage(); });
        f.router.pages().add(QStringLiteral("clientes"), [](const RouteMatch &) { return new ListaConAyuda; });
        f.router.go(QStringLiteral("/clientes"));
        QTest::mouseClick(qobject_cast<ListaConAyuda *>(f.router.currentPage())->help, Qt::LeftButton);
        QVERIFY(qobject_cast<TestPage *>(f.router.currentPage()));
    }
};

QTEST_MAIN(TstAppShell)
#include "tst_app_shell.moc"

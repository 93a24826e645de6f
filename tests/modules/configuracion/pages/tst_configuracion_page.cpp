// The settings page on a real router and database: the loading and error views, which sections
// each kind of user sees, reloading, and the collapsible section that every section uses.
#include "core/database/sqlite_service_conexion.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/icon_button.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Titles in page order, so a comparison also fails when the right sections stand in the wrong
// order.
QStringList titulos(const ConfiguracionPage *page)
{
    QStringList out;
    for (SeccionColapsable *s : page->secciones())
        out << s->titulo();
    return out;
}

// Waits until the page has left its loading view.
bool esperarCarga(ConfiguracionPage *page)
{
    // Runs the event loop while it polls, for up to 5 seconds. On a timeout it answers false and
    // leaves the verdict to the caller's QVERIFY.
    return QTest::qWaitFor([page] { return !page->isLoading(); }, 5000);
}

// Returns void because QVERIFY leaves the function with a plain return. A section still moving
// after 5 seconds is recorded as a failure of the running test.
void esperarAnimacion(SeccionColapsable *s)
{
    QVERIFY(QTest::qWaitFor([s] { return !s->isAnimando(); }, 5000));
}

} // namespace

// Most tests go through the router, as the program does, and wait for the load before touching a
// section. seccionColapsable() needs neither router nor database and builds the widget in a bare
// window.
class TstConfiguracionPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    }

    void seccionesPorUsuario_data()
    {
        QTest::addColumn<QString>("rol"); // "admin", or a technician's "configuracion" row
        QTest::addColumn<QStringList>("secciones");
        const QStringList todas{"Mi Perfil", "Taller", "Órdenes", "Usuarios", "Pagos", "Sistema"};
        const QStringList sinUsuarios{"Mi Perfil", "Taller", "Órdenes", "Pagos", "Sistema"};
        // The administrator has no permission rows and still sees everything, so the role alone
        // must be enough. "Usuarios" is the one section that a technician with ver does not get.
        QTest::newRow("administrator without permission rows") << "admin" << todas;
        QTest::newRow("technician who may see the settings") << "ver" << sinUsuarios;
        // This technician may create and edit but not see. The result is the same as with no row
        // at all: ver decides, and the other rights do not stand in for it.
        QTest::newRow("technician with a row but no ver") << "sin-ver" << QStringList{"Mi Perfil"};
        QTest::newRow("technician without a row") << "ninguna" << QStringList{"Mi Perfil"};
    }
    void seccionesPorUsuario()
    {
        QFETCH(QString, rol);
        QFETCH(QStringList, secciones);
        UiRouterFixture f;
        f.providers.configuracion();
        // The sign-in comes before go(), because the sections are chosen by the rights of the
        // signed-in user. Derechos members that are not named keep their defaults, so {.ver =
        // true} grants nothing else.
        if (rol == QLatin1String("admin"))
            QVERIFY(SesionPrueba::entrarComoAdmin());
        else if (rol == QLatin1String("ver"))
            QVERIFY(SesionPrueba::entrarComoTecnico("Tito", "configuracion", SesionPrueba::Derechos{.ver = true}));
        else if (rol == QLatin1String("sin-ver"))
            QVERIFY(SesionPrueba::entrarComoTecnico("Tito", "configuracion",
                                                    SesionPrueba::Derechos{.crear = true, .editar = true}));
        else
            QVERIFY(SesionPrueba::entrarComoTecnico("Tito", "configuracion", std::nullopt));
        f.router.go(QStringLiteral("/configuracion"));
        auto *page = f.page<ConfiguracionPage>();
        QVERIFY(page);
        // Loading first, the reload button disabled until the load ends.
        QCOMPARE(page->vista(), ConfiguracionPage::Vista::Cargando);
        QVERIFY(!page->reloadButton()->isEnabled());
        QVERIFY(esperarCarga(page));
        QCOMPARE(page->vista(), ConfiguracionPage::Vista::Secciones);
        QVERIFY(page->reloadButton()->isEnabled());
        QCOMPARE(titulos(page), secciones);
        for (SeccionColapsable *s : page->secciones()) {
            // Sections start closed for each kind of user, with the header visible so that they
            // can be opened.
            QVERIFY2(!s->isExpandida(), qPrintable(s->titulo()));
            QVERIFY(s->cabecera()->isVisible());
        }
        guardarCaptura(page->window(), QStringLiteral("configuracion_") + QString::fromLatin1(QTest::currentDataTag()));
        // Runs for users who have "Sistema", and then only when an output folder is set. An
        // ordinary run skips the width check below along with the captures.
        if (SeccionColapsable *sistema = page->seccion(QStringLiteral("Sistema"));
            sistema && !qEnvironmentVariable("QUORVEX_TEST_OUTPUT").isEmpty()) {
            // The smallest window: every section still fits its width.
            page->window()->resize(900, 650);
            sistema->setExpandida(true, false);
            page->seccion(QStringLiteral("Taller"))->setExpandida(true, false);
            guardarCaptura(page->window(), QStringLiteral("configuracion_900_") + QString::fromLatin1(QTest::currentDataTag()));
            const auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("listaSecciones"));
            // The content must not be wider than the visible area, or the list would have to
            // scroll sideways. Both sections are open at this point, since closed ones would hide
            // a body that is too wide.
            QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
            // Puts the page back as it was, closed and at its former size, so the capture that
            // follows does not depend on this block having run.
            sistema->setExpandida(false, false);
            page->seccion(QStringLiteral("Taller"))->setExpandida(false, false);
            page->window()->resize(1280, 800);
        }
        if (SeccionColapsable *ordenes = page->seccion(QStringLiteral("Órdenes"))) {
            ordenes->setExpandida(true, false);
            guardarCaptura(page->window(), QStringLiteral("configuracion_ordenes_") + QString::fromLatin1(QTest::currentDataTag()));
        }
    }

    // The fault is made by closing the database under a page that has already loaded, then taken
    // away again. It covers the way into the error view and the way out.
    void errorYReintentar()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/configuracion"));
        auto *page = f.page<ConfiguracionPage>();
        QVERIFY(esperarCarga(page));
        // The database goes away; a reload shows the error view.
        SQLiteService::database().close();
        QTest::mouseClick(page->reloadButton(), Qt::LeftButton);
        // A failed load must end as well. If the page stayed in its loading view, this wait would
        // time out.
        QVERIFY(esperarCarga(page));
        QCOMPARE(page->vista(), ConfiguracionPage::Vista::Error);
        // The rest of the text comes from the failure itself, so the start is what gets compared.
        QVERIFY(page->errorText().startsWith(QStringLiteral("Error al cargar la configuración: ")));
        QCOMPARE(page->estados()->errorTitle()->text(), QStringLiteral("Error al cargar"));
        QCOMPARE(page->estados()->errorDetail()->text(), page->errorText());
        QCOMPARE(page->retryButton()->accessibleName(), QStringLiteral("Reintentar"));
        // The fault is gone: "Reintentar" shows the sections.
        SQLiteService::reabrir();
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // Read right after the click with no wait between: the page has to leave the error view at
        // once, not when the new load ends.
        QCOMPARE(page->vista(), ConfiguracionPage::Vista::Cargando);
        QVERIFY(esperarCarga(page));
        QCOMPARE(page->vista(), ConfiguracionPage::Vista::Secciones);
        QCOMPARE(page->secciones().size(), 6);
    }

    void recargarCierraYReconstruye()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/configuracion"));
        auto *page = f.page<ConfiguracionPage>();
        QVERIFY(esperarCarga(page));
        // A QPointer turns null when its object is destroyed. That tells a section built anew from
        // one that was merely closed, and makes it possible to ask at all once the old one is
        // gone.
        QPointer<SeccionColapsable> taller = page->seccion(QStringLiteral("Taller"));
        QTest::mouseClick(taller->cabecera(), Qt::LeftButton);
        QVERIFY(taller->isExpandida());
        QTest::mouseClick(page->reloadButton(), Qt::LeftButton);
        QVERIFY(esperarCarga(page));
        QVERIFY(QTest::qWaitFor([&] { return taller.isNull(); }, 2000)); // built anew
        for (SeccionColapsable *s : page->secciones())
            QVERIFY(!s->isExpandida());
    }

    void tarjetaDeUsuariosAbreUnaPagina()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/configuracion"));
        auto *page = f.page<ConfiguracionPage>();
        QVERIFY(esperarCarga(page));
        SeccionColapsable *usuarios = page->seccion(QStringLiteral("Usuarios"));
        QVERIFY(usuarios->esNavegacion());
        SeccionColapsable *pagos = page->seccion(QStringLiteral("Pagos"));
        // Opened as a marker: if it is still open after coming back, the page was kept.
        pagos->setExpandida(true, false);
        QTest::mouseClick(usuarios->cabecera(), Qt::LeftButton);
        // The header of this section leads to another page, so the click must not expand it. The
        // router then holds two pages, the settings below and the users on top.
        QVERIFY(!usuarios->isExpandida());
        QCOMPARE(f.router.shellPages().size(), 2);
        QVERIFY(qobject_cast<ConfiguracionUsuariosPage *>(f.router.currentPage()));
        // Back on the settings page nothing was reloaded: the open section is still open.
        QVERIFY(f.router.pop());
        QTRY_COMPARE(f.router.currentPage(), page);
        // The same pointer, not just the same title: a rebuilt section would be a different
        // object.
        QCOMPARE(page->seccion(QStringLiteral("Pagos")), pagos);
        QVERIFY(pagos->isExpandida());

        // An administrator who gives themselves a technician's role there comes back to the
        // sections of that role's rights.
        SesionPrueba::tecnico(QStringLiteral("Otra"), QStringLiteral("2222"), QStringLiteral("admin"));
        QTest::mouseClick(page->seccion(QStringLiteral("Usuarios"))->cabecera(), Qt::LeftButton);
        QVERIFY(qobject_cast<ConfiguracionUsuariosPage *>(f.router.currentPage()));
        AuthService &auth = AuthService::instance();
        // Changes the signed-in user's own record while "Otra" remains an administrator. The role
        // changes with the users page on top, so the settings page below has to notice it on
        // return.
        auth.actualizarTecnico(*auth.tecnicoActual()->id, {.nombre = QStringLiteral("Jefa"), .rolId = 1});
        QVERIFY(f.router.pop());
        QTRY_COMPARE(f.router.currentPage(), page);
        // The new role has no right to see the settings, so the six sections shrink to the one
        // that needs none. The wait allows for the page being rebuilt after the return.
        QTRY_COMPARE(titulos(page), QStringList{QStringLiteral("Mi Perfil")});
    }

    // The content survives closing and reopening; the header is a keyboard-reachable button.
    void seccionColapsable()
    {
        QWidget ventana;
        auto *col = new QVBoxLayout(&ventana);
        auto *campo = new QLineEdit;
        auto *seccion = new SeccionColapsable(QStringLiteral("Taller"), QStringLiteral("Datos del negocio"),
                                              QStringLiteral("business"), campo, QColor("#FF9800"));
        col->addWidget(seccion);
        col->addStretch(1);
        ventana.resize(600, 400);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(seccion->cabecera()->accessibleName(), QStringLiteral("Taller"));
        QCOMPARE(seccion->cabecera()->accessibleDescription(), QStringLiteral("Datos del negocio"));
        QVERIFY(!seccion->cuerpo()->isVisible());

        QTest::mouseClick(seccion->cabecera(), Qt::LeftButton);
        QVERIFY(seccion->isExpandida());
        QVERIFY(seccion->cabecera()->isChecked());
        // The heights are meaningful only at the end of the animation; halfway the body is still
        // shorter than its content.
        esperarAnimacion(seccion);
        QVERIFY(campo->isVisible());
        QVERIFY(seccion->cuerpo()->height() >= campo->height());
        QTest::keyClicks(campo, QStringLiteral("Taller Sur"));

        seccion->cabecera()->setFocus();
        // A focused button is pressed with Space, so this closes the section without the mouse.
        QTest::keyClick(seccion->cabecera(), Qt::Key_Space);
        QVERIFY(!seccion->isExpandida());
        esperarAnimacion(seccion);
        QVERIFY(!campo->isVisible());

        QTest::mouseClick(seccion->cabecera(), Qt::LeftButton);
        esperarAnimacion(seccion);
        // The typed text is still there after closing and opening, so the section hides its
        // content and does not rebuild it.
        QCOMPARE(campo->text(), QStringLiteral("Taller Sur"));

        // Created open: no animation runs.
        SeccionColapsable abierta(QStringLiteral("Sistema"), QString(), QStringLiteral("settings"), new QLabel("x"),
                                  QColor(), true);
        QVERIFY(abierta.isExpandida());
        QVERIFY(!abierta.isAnimando());
        // QWIDGETSIZE_MAX is Qt's "no limit". A height left over from an animation would cut off
        // content that grows later.
        QCOMPARE(abierta.cuerpo()->maximumHeight(), QWIDGETSIZE_MAX);
    }
};

QTEST_MAIN(TstConfiguracionPage)
#include "tst_configuracion_page.moc"

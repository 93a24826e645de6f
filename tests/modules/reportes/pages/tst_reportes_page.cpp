// The reports page on a real database with a fixed clock: the summary cards, the per-state rows,
// the date filter driven through its calendar (end day inclusive), the error view and the chart
// openers.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/navigation/app_providers.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/reportes/pages/reportes_page.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/filtro_fechas.h"
#include "modules/reportes/widgets/grafica_modal.h"
#include "modules/reportes/widgets/ingresos_pie_chart.h"
#include "modules/reportes/widgets/ordenes_estado_bar_chart.h"
#include "modules/reportes/widgets/ordenes_mensuales_chart.h"
#include "modules/reportes/widgets/ordenes_timeline_chart.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/stat_card.h"
#include "shared/widgets/theme_icon.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QtTest>

namespace {

// Saturday 15 March 2025, 10:00 local time.
const QDateTime kAhora(QDate(2025, 3, 15), QTime(10, 0));

// Plain function handed to setReloj by address. With "now" held at 15 March 2025, a period that
// has only a start date still takes in the order of 14 March.
QDateTime reloj()
{
    return kAhora;
}

// Six orders: every group, a state of neither group, intakes at both edges of January 2025.
void fixture()
{
    // Expected totals come from these rows. Open are recepcion, en_proceso and suspendido; closed
    // are entregado and listo, worth 1234.4 + 50 = 1284.4; cancelado counts only in the total.
    // January holds four of them: two open, one closed and the cancelled one.
    struct Fila {
        const char *estado;
        const char *ingreso;
        double costo;
    };
    const Fila filas[] = {
        {"recepcion", "2025-01-01T00:00:00.000", 10},   {"entregado", "2025-01-31T18:30:00.000", 1234.4},
        {"listo", "2025-02-01T00:00:00.000", 50},       {"en_proceso", "2025-01-15T12:00:00.000", 20},
        {"cancelado", "2025-01-20T08:00:00.000", 5},    {"suspendido", "2025-03-14T09:00:00.000", 0},
    };
    // Rows go straight into the table, so the states, dates and costs are stored exactly as
    // listed, including a state that the page does not know.
    for (const Fila &f : filas)
        SQLiteService::database().insert("ordenes", {{"equipo_id", 1},
                                                     {"cliente_id", 1},
                                                     {"estado", f.estado},
                                                     {"fecha_ingreso", f.ingreso},
                                                     {"created_at", f.ingreso},
                                                     {"updated_at", f.ingreso},
                                                     {"costo_total", f.costo}});
}

// Card texts in screen order: total, open, closed, income. They are compared as displayed, so the
// money format is checked along with the figure.
QStringList valores(ReportesPage &p)
{
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << p.tarjeta(i)->value();
    return out;
}

// Reads each per-state row through its accessible name, which carries both the label and the
// count, as in "Listo: 1".
QStringList filas(ReportesPage &p)
{
    QStringList out;
    for (QWidget *f : p.filasEstado())
        out << f->accessibleName();
    return out;
}

// Picks `dia` in the calendar of the Desde (or Hasta) button and accepts it.
void elegir(ReportesPage &p, bool desde, const QDate &dia)
{
    // seleccionarFecha returns with the dialog still open, which is why the dialog can be looked
    // up and operated on the next lines.
    p.filtro()->seleccionarFecha(desde);
    auto *d = p.filtro()->findChild<FormDialog *>(QStringLiteral("elegirFechaReporte"));
    QVERIFY(d);
    auto *cal = d->findChild<QCalendarWidget *>();
    QVERIFY(cal);
    cal->setSelectedDate(dia);
    // A calendar does not select a day outside its allowed range. This makes sure the day was
    // really taken, which matters for the inverted ranges: the refusal must come from the filter
    // and not from the calendar.
    QCOMPARE(cal->selectedDate(), dia);
    d->setObjectName(QString()); // the next pick finds its own dialog
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
}

// What screen readers are told as notifications (the kit's filter hands them to the handler
// installed before it).
QStringList g_alertas;

// The accessibility hook takes a plain function pointer, so what it hears is kept in the global
// g_alertas. Only alerts from objects with the notification role are kept; the other accessibility
// events of the page are ignored.
void anotar(QAccessibleEvent *e)
{
    QAccessibleInterface *i = e->accessibleInterface();
    if (e->type() == QAccessible::Alert && i && i->role() == QAccessible::Notification)
        g_alertas << i->text(QAccessible::Name);
}

// Children are listed in the order they were added, so among direct children the last one is the
// newest. Gives nullptr when there is none.
template <typename T> T *ultimo(QWidget *padre)
{
    const QList<T *> l = padre->findChildren<T *>();
    return l.isEmpty() ? nullptr : l.last();
}

} // namespace

// Each test builds its own workspace, then the providers, then sets the clock, and only afterwards
// creates the page. Keep that order of declaration: locals are destroyed in reverse, so the page
// goes before the providers it reads from, and the providers before the database. Orders are added
// before the load that should count them.
class TstReportesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before any page exists, because the notifications are passed on to the handler
        // that was already in place. g_alertas is therefore shared by all the tests of the run,
        // and a test that counts alerts has to clear it first.
        QAccessible::installUpdateHandler(anotar);
        QVERIFY(SesionPrueba::adminDeFondo());
    }

    void resumenYEstados()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        fixture();
        ReportesPage page;
        page.resize(1280, 800);
        page.show();
        // Nothing loaded yet: the ring.
        QCOMPARE(page.estados()->state(), ContentStates::State::Loading);
        // The state is compared straight after this call with no wait, so the load has to be
        // finished when reload() returns.
        page.reload();
        QCOMPARE(page.estados()->state(), ContentStates::State::Content);
        // 6 orders, 3 open, 2 closed, the closed ones' cost 1284.4 as money, cents included.
        QCOMPARE(valores(page), (QStringList{"6", "3", "2", "$1,284.40"}));
        QCOMPARE(page.tarjeta(3)->subtitleLabel()->text(), QStringLiteral("Órdenes cerradas"));
        // The four "Ver gráficas" say which card they open.
        QStringList botones;
        for (int i = 0; i < 4; ++i)
            botones << page.tarjeta(i)->actionButton()->accessibleName();
        QCOMPARE(botones, (QStringList{"Ver gráficas: Total de Órdenes", "Ver gráficas: Órdenes Abiertas",
                                       "Ver gráficas: Órdenes Cerradas", "Ver gráficas: Ingresos Estimados"}));
        // Rows appear for states that have orders. Known states come first with their display
        // label, and the unknown one comes last under its stored text, in lower case. The tag
        // check below relies on that by taking the last row.
        QCOMPARE(filas(page), (QStringList{"Recepción: 1", "En Proceso: 1", "Listo: 1", "Entregado: 1",
                                           "Suspendido: 1", "cancelado: 1"}));
        // The unknown state wears a grey tag.
        auto *tag = page.filasEstado().last()->findChild<ThemeIcon *>();
        QCOMPARE(tag->name(), QStringLiteral("label_outline"));
        // isVisibleTo asks whether the widget would show if the page did, so the result does not
        // depend on the state of the window itself.
        QVERIFY(!page.sinOrdenes()->isVisibleTo(&page));
        QVERIFY(!page.filtro()->limpiar()->isVisibleTo(&page));
        QVERIFY(!page.filtro()->chipRango()->isVisibleTo(&page));
        QCOMPARE(page.filtro()->textoDesde()->text(), QStringLiteral("Seleccionar"));
        guardarCaptura(&page, QStringLiteral("reportes"));
    }

    // The income card is written as the workshop writes money, cents never dropped.
    void ingresosEnLaMonedaDelTaller()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        SQLiteService::database().insert("ordenes", {{"equipo_id", 1},
                                                     {"cliente_id", 1},
                                                     {"estado", "entregado"},
                                                     {"fecha_ingreso", "2025-03-01T10:00:00.000"},
                                                     {"created_at", "2025-03-01T10:00:00.000"},
                                                     {"updated_at", "2025-03-01T10:00:00.000"},
                                                     {"costo_total", 12090.2}});
        // The currency is written directly to the database, so the provider is asked for the
        // configuration again before the page is built and formats its amounts.
        SQLiteService::setMultipleConfigs({{"taller.pais_codigo", "PE"}, {"taller.simbolo_moneda", "S/"}});
        providers.configuracion().getTallerConfig(true);
        ReportesPage page;
        page.resize(900, 650);
        page.show();
        page.reload();
        QCOMPARE(page.tarjeta(3)->value(), QStringLiteral("S/ 12,090.20"));
        // Shown whole: the value label is as wide as its text needs.
        QLabel *valor = page.tarjeta(3)->valueLabel();
        // The label gets its final width when the layout runs, which may be after reload(), so the
        // check is repeated until it holds.
        QTRY_VERIFY(valor->width() >= valor->fontMetrics().horizontalAdvance(valor->text()));
    }

    // The range is picked through the calendars; the end day counts whole.
    void filtroDeFechas_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QStringList>("tarjetas");
        QTest::addColumn<QString>("rango");
        // Four orders fall inside. The one of 31 January at 18:30 counts, while the one stamped 1
        // February at 00:00 does not: the period reaches up to the next midnight and excludes it.
        // The income is the single closed order, 1234.4.
        QTest::newRow("enero entero, 31 a las 18:30 dentro")
            << QDate(2025, 1, 1) << QDate(2025, 1, 31) << QStringList{"4", "2", "1", "$1,234.40"}
            << "Mostrando: 01/01/2025 - 31/01/2025";
        // The same date on both sides is a valid period of one day. It finds the "listo" order,
        // which was taken in at the first instant of that day.
        QTest::newRow("un solo día") << QDate(2025, 2, 1) << QDate(2025, 2, 1) << QStringList{"1", "0", "1", "$50.00"}
                                     << "Mostrando: 01/02/2025 - 01/02/2025";
        // An invalid QDate means that side is never picked. From 1 February on there are two
        // orders: "listo", closed and worth 50, and "suspendido", open and without cost.
        QTest::newRow("solo desde: hasta hoy")
            << QDate(2025, 2, 1) << QDate() << QStringList{"2", "1", "1", "$50.00"} << "Desde: 01/02/2025";
        // Only the order of 1 January at 00:00 is left. It is open, so its cost of 10 stays out of
        // the income, which reads $0.00.
        QTest::newRow("solo hasta: desde la primera")
            << QDate() << QDate(2025, 1, 1) << QStringList{"1", "1", "0", "$0.00"} << "Hasta: 01/01/2025";
    }

    // A "Desde" after the "Hasta", or a "Hasta" before the "Desde", is refused with an orange bar
    // saying so; the period in force, its figures and the buttons stay as they were.
    void rangoInvertidoSeRechaza_data()
    {
        QTest::addColumn<bool>("desde");
        QTest::addColumn<QDate>("dia");
        // Both days are tried against January 2025, already in force: 1 March falls after its end,
        // and 31 December 2024 before its start.
        QTest::newRow("desde después de hasta") << true << QDate(2025, 3, 1);
        QTest::newRow("hasta antes de desde") << false << QDate(2024, 12, 31);
    }
    void rangoInvertidoSeRechaza()
    {
        QFETCH(bool, desde);
        QFETCH(QDate, dia);
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        fixture();
        QWidget ventana;
        // The page sits inside a window here, and the message bar is looked for from that window
        // and not from the page.
        auto *page = new ReportesPage(&ventana);
        ventana.resize(1280, 800);
        ventana.show();
        page->reload();
        // Each of these picks is valid on its own: first an open-ended period from 1 January, then
        // its end. The refusal is tested only after the January figures are confirmed.
        elegir(*page, true, QDate(2025, 1, 1));
        elegir(*page, false, QDate(2025, 1, 31));
        const QStringList enero{"4", "2", "1", "$1,234.40"};
        QCOMPARE(valores(*page), enero);

        elegir(*page, desde, dia);
        MessageBarItem *barra = ultimaBarra(&ventana);
        QVERIFY(barra);
        QCOMPARE(barra->text(), QStringLiteral("La fecha \"Hasta\" no puede ser anterior a la fecha \"Desde\""));
        QCOMPARE(barra->kind(), QStringLiteral("warning"));
        QCOMPARE(page->estados()->state(), ContentStates::State::Content);
        QCOMPARE(valores(*page), enero);
        QCOMPARE(page->filtro()->rango()->text(), QStringLiteral("Mostrando: 01/01/2025 - 31/01/2025"));
        QCOMPARE(page->filtro()->textoDesde()->text(), QStringLiteral("01/01/2025"));
        // The provider is checked as well as the screen, because a rejected date left there would
        // be used by the next load.
        QCOMPARE(providers.reportes().fechaInicio()->date(), QDate(2025, 1, 1));
        QCOMPARE(providers.reportes().fechaFin()->date(), QDate(2025, 1, 31));
    }

    void filtroDeFechas()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QStringList, tarjetas);
        QFETCH(QString, rango);
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        fixture();
        ReportesPage page;
        page.resize(900, 650);
        page.show();
        page.reload();
        if (desde.isValid())
            elegir(page, true, desde);
        if (hasta.isValid())
            elegir(page, false, hasta);
        QCOMPARE(page.estados()->state(), ContentStates::State::Content);
        QCOMPARE(valores(page), tarjetas);
        QCOMPARE(page.filtro()->rango()->text(), rango);
        QVERIFY(page.filtro()->chipRango()->isVisibleTo(&page));
        QVERIFY(page.filtro()->limpiar()->isVisibleTo(&page));
        if (desde.isValid())
            QCOMPARE(page.filtro()->textoDesde()->text(), desde.toString("dd/MM/yyyy"));
        QCOMPARE(page.sinOrdenes()->isVisibleTo(&page), tarjetas.first() == QLatin1String("0"));
        // The state chart counts the same filtered orders, and its subtitle says which, as the chip.
        const auto subtituloEstados = [&page]() -> QString {
            // Opens the state chart from the open orders card and returns its subtitle. A missing
            // chart gives a marker text, since QVERIFY returns without a value and cannot be used
            // in a function that returns one. The modal is deleted at once so that the next call
            // cannot pick up the old one; the text is copied before that.
            QTest::mouseClick(page.tarjeta(1)->actionButton(), Qt::LeftButton);
            auto *modal = ultimo<GraficaModal>(&page);
            if (!modal)
                return QStringLiteral("(sin gráfica)");
            const QString texto = modal->subtitulo()->text();
            modal->close();
            delete modal;
            return texto;
        };
        // With no orders in the period the card shows a warning bar and opens no chart, so there
        // would be no subtitle to read.
        if (tarjetas.first() != QLatin1String("0"))
            QCOMPARE(subtituloEstados(), rango);

        // "Limpiar": both dates gone, all orders again.
        QTest::mouseClick(page.filtro()->limpiar(), Qt::LeftButton);
        // The same figures as with no filter ever set, which shows that clearing removes both
        // dates and also loads the data again.
        QCOMPARE(valores(page), (QStringList{"6", "3", "2", "$1,284.40"}));
        QCOMPARE(subtituloEstados(), QStringLiteral("Todas las órdenes"));
        QVERIFY(!page.filtro()->chipRango()->isVisibleTo(&page));
        QVERIFY(!page.filtro()->limpiar()->isVisibleTo(&page));
        QVERIFY(!providers.reportes().fechaInicio() && !providers.reportes().fechaFin());
    }

    // A day picked by the keyboard: once the period is loaded again (the page shows its progress
    // ring meanwhile, which hides the filter), the focus is back on the date button that opened
    // the calendar, not on the header's help.
    void fechaPorTecladoDevuelveElFoco()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        fixture();
        ReportesPage page;
        page.resize(900, 650);
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.reload();
        QTRY_COMPARE(page.estados()->state(), ContentStates::State::Content);
        // The date button is recognised by the start of its accessible name, and the pointer is
        // kept to compare it with the focused widget at the end.
        ClickablePanel *desde = nullptr;
        for (ClickablePanel *b : page.filtro()->findChildren<ClickablePanel *>())
            if (b->accessibleName().startsWith(QLatin1String("Desde")))
                desde = b;
        QVERIFY(desde);
        desde->setFocus(Qt::TabFocusReason);
        QTest::keyClick(desde, Qt::Key_Space);
        FormDialog *d = nullptr;
        // The lookup is repeated on each try, so `d` is set as soon as the dialog exists. It must
        // also be the active window, or the focus given to its button would not take effect.
        QTRY_VERIFY((d = page.filtro()->findChild<FormDialog *>(QStringLiteral("elegirFechaReporte"))) &&
                    d->isActiveWindow());
        d->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2025, 1, 1));
        d->confirmButton()->setFocus();
        QTest::keyClick(d->confirmButton(), Qt::Key_Space);
        // The dialog keeps its object name here, so finding nothing means it has been destroyed.
        // Only then is the page made active again, and the focus checked once the reload is over.
        QTRY_VERIFY(!page.filtro()->findChild<FormDialog *>(QStringLiteral("elegirFechaReporte")));
        // The window manager hands the window the keyboard again (offscreen, the test does).
        QApplication::setActiveWindow(&page);
        QTRY_COMPARE(page.filtro()->textoDesde()->text(), QStringLiteral("01/01/2025"));
        QTRY_COMPARE(page.estados()->state(), ContentStates::State::Content);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(desde));
    }

    // A new period changes only figures on screen: once it is loaded its range and the four main
    // figures are told; a reload of the same period tells nothing.
    void periodoNuevoSeOye()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        fixture();
        ReportesPage page;
        page.resize(900, 650);
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // Drops what earlier tests left in the shared list. The first load that follows must add
        // nothing, as the first pick is expected to bring the count to exactly 1.
        g_alertas.clear();
        page.reload();
        QTRY_COMPARE(page.estados()->state(), ContentStates::State::Content);
        // Builds the expected announcement from the cards on screen, so the spoken and the visible
        // figures must agree. The range goes in front, as in "Desde: 01/01/2025, Total de Órdenes:
        // ...", and is left out when there is no filter.
        const auto cifras = [&page](const QString &rango) {
            const QStringList v = valores(page);
            QString texto = QStringLiteral("Total de Órdenes: %1, Órdenes Abiertas: %2, Órdenes Cerradas: %3, "
                                           "Ingresos Estimados: %4")
                                .arg(v.at(0), v.at(1), v.at(2), v.at(3));
            return rango.isEmpty() ? texto : rango + QStringLiteral(", ") + texto;
        };

        elegir(page, true, QDate(2025, 1, 1));
        // The calendar dialog had become the active window, so the page is made active again
        // before its announcement is awaited.
        QApplication::setActiveWindow(&page);
        QTRY_COMPARE(g_alertas.size(), 1);
        QCOMPARE(g_alertas.first(), cifras(QStringLiteral("Desde: 01/01/2025")));
        elegir(page, false, QDate(2025, 1, 31));
        QApplication::setActiveWindow(&page);
        QTRY_COMPARE(g_alertas.size(), 2);
        QCOMPARE(valores(page).first(), QStringLiteral("4"));
        QCOMPARE(g_alertas.last(), cifras(QStringLiteral("Mostrando: 01/01/2025 - 31/01/2025")));

        QTest::mouseClick(page.filtro()->limpiar(), Qt::LeftButton);
        QTRY_COMPARE(g_alertas.size(), 3);
        QCOMPARE(g_alertas.last(), cifras(QString()));
        // Spelled out in full because the comparison above takes its figures from the page itself
        // and would accept wrong ones in both places.
        QCOMPARE(g_alertas.last(), QStringLiteral("Total de Órdenes: 6, Órdenes Abiertas: 3, Órdenes Cerradas: 2, "
                                                  "Ingresos Estimados: $1,284.40"));

        page.reload();
        // A missing alert cannot be polled for, so the event loop runs for 100 ms to let a late
        // one arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(g_alertas.size(), 3);
    }

    // The range belongs to the holder: a page opened again shows it and loads with it.
    void rangoSobreviveALaPagina()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        fixture();
        {
            // The inner block destroys the first page while the providers stay alive, so the range
            // found by the second page can only have been kept by them.
            ReportesPage page;
            page.show();
            page.reload();
            elegir(page, true, QDate(2025, 1, 1));
            elegir(page, false, QDate(2025, 1, 31));
        }
        ReportesPage otra;
        otra.show();
        otra.reload();
        QCOMPARE(valores(otra), (QStringList{"4", "2", "1", "$1,234.40"}));
        QCOMPARE(otra.filtro()->rango()->text(), QStringLiteral("Mostrando: 01/01/2025 - 31/01/2025"));
    }

    void errorYReintentar()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        // With the table renamed the report queries fail, which brings up the error view without
        // touching the page code.
        SQLiteService::database().execute(QStringLiteral("ALTER TABLE ordenes RENAME TO ordenes_aparte"));
        ReportesPage page;
        page.show();
        page.reload();
        QCOMPARE(page.estados()->state(), ContentStates::State::Error);
        QCOMPARE(page.estados()->errorTitle()->text(), QStringLiteral("Error al cargar reportes"));
        // Put back, "Reintentar" loads.
        SQLiteService::database().execute(QStringLiteral("ALTER TABLE ordenes_aparte RENAME TO ordenes"));
        // The orders can only be inserted once the table has its name back, because the fixture
        // writes to "ordenes".
        fixture();
        QTest::mouseClick(page.estados()->retryButton(), Qt::LeftButton);
        QCOMPARE(page.estados()->state(), ContentStates::State::Content);
        QCOMPARE(page.tarjeta(0)->value(), QStringLiteral("6"));
    }

    // Without orders: zeros, the grey line, the orange bar for the per-state and income charts;
    // the total card's menu still opens the series charts, which show their empty text.
    void sinOrdenes()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        ReportesPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        QCOMPARE(valores(page), (QStringList{"0", "0", "0", "$0.00"}));
        QVERIFY(page.sinOrdenes()->isVisibleTo(&page));
        QVERIFY(page.filasEstado().isEmpty());
        for (int tarjeta : {1, 2, 3}) {
            QTest::mouseClick(page.tarjeta(tarjeta)->actionButton(), Qt::LeftButton);
            // value(0) gives an empty text when no bar was shown, so a missing warning fails the
            // comparison and does not read past the end of the list.
            QCOMPARE(textosBarras(&page).value(0), QStringLiteral("No hay datos suficientes para mostrar la gráfica"));
            QVERIFY(!page.findChild<GraficaModal *>());
        }
        // This card differs from the other three: it first opens a menu to choose the period, and
        // it does so even with no orders.
        QTest::mouseClick(page.tarjeta(0)->actionButton(), Qt::LeftButton);
        auto *menu = page.findChild<FormDialog *>(QStringLiteral("menuGraficas"));
        QVERIFY(menu);
        QCOMPARE(menu->titleLabel()->text(), QStringLiteral("Selecciona un periodo"));
        const QList<ClickablePanel *> opciones = menu->findChildren<ClickablePanel *>(QStringLiteral("opcionGrafica"));
        QCOMPARE(opciones.size(), 2);
        QCOMPARE(opciones.at(0)->accessibleName(), QStringLiteral("Últimos 7 días"));
        QCOMPARE(opciones.at(1)->accessibleName(), QStringLiteral("Último año (mensual)"));
        QTest::mouseClick(opciones.at(1), Qt::LeftButton);
        auto *modal = page.findChild<GraficaModal *>();
        QVERIFY(modal);
        QCOMPARE(modal->titleLabel()->text(), QStringLiteral("Evolución Mensual"));
        QCOMPARE(modal->subtitulo()->text(), QStringLiteral("Último año"));
        auto *mensual = qobject_cast<OrdenesMensualesChart *>(modal->grafica());
        QVERIFY(mensual);
        QVERIFY(!mensual->tieneDatos());
        // The chart is open but holds no data, so its empty text has to appear. It may take a few
        // events after the modal opens, hence the repeated check.
        QTRY_VERIFY(mensual->vacio()->isVisible());
        QCOMPARE(mensual->vacio()->text(), QStringLiteral("No hay datos para mostrar"));
        modal->close();
    }

    // With orders each card opens its chart over the data of the moment.
    void abreGraficas_data()
    {
        QTest::addColumn<int>("tarjeta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("clase");
        // The last column is the class name of the chart expected inside the modal. Open and
        // closed orders share the state chart, while income has its own.
        QTest::newRow("abiertas") << 1 << "Distribución por Estado" << "Todas las órdenes" << "OrdenesEstadoBarChart";
        QTest::newRow("cerradas") << 2 << "Distribución por Estado" << "Todas las órdenes" << "OrdenesEstadoBarChart";
        QTest::newRow("ingresos") << 3 << "Distribución de Ingresos" << "Por estado de orden" << "IngresosPieChart";
    }

    void abreGraficas()
    {
        QFETCH(int, tarjeta);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QFETCH(QString, clase);
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        fixture();
        ReportesPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        QTest::mouseClick(page.tarjeta(tarjeta)->actionButton(), Qt::LeftButton);
        auto *modal = ultimo<GraficaModal>(&page);
        QVERIFY(modal);
        QCOMPARE(modal->titleLabel()->text(), titulo);
        QCOMPARE(modal->subtitulo()->text(), subtitulo);
        // The class name comes from the meta-object, so one comparison serves every row of the
        // table without a cast for each chart type.
        QCOMPARE(QString::fromLatin1(modal->grafica()->metaObject()->className()), clase);
        QVERIFY(modal->grafica()->tieneDatos());
        QTRY_VERIFY(modal->grafica()->vista()->isVisible());
        // The page is 1280 by 800, yet the modal has to stay within 800 by 600.
        QVERIFY(modal->width() <= 800 && modal->height() <= 600);
        // Applies to the income row only. There is one slice for each of the six states in the
        // fixture, so "suspendido" keeps its slice although its cost is 0.
        if (auto *pie = qobject_cast<IngresosPieChart *>(modal->grafica()))
            QCOMPARE(pie->serie()->count(), 6);
        modal->close();
    }
};

QTEST_MAIN(TstReportesPage)
#include "tst_reportes_page.moc"

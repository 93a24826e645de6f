// The four report charts built from the reports holder over a real database with a fixed clock,
// rendered offscreen: what they plot (values, labels, axes, colours), the pointer highlight and
// the empty text for data sets of no orders.
#include "core/database/sqlite_service_conexion.h"
#include "core/theme/color_contrast.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/graficas_biblioteca.h"
#include "modules/reportes/widgets/ingresos_pie_chart.h"
#include "modules/reportes/widgets/ordenes_estado_bar_chart.h"
#include "modules/reportes/widgets/ordenes_mensuales_chart.h"
#include "modules/reportes/widgets/ordenes_timeline_chart.h"
#include "core/records/estado_orden.h"
#include "shared/widgets/quorv_theme.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QAbstractAxis>
#include <algorithm>
#include <QValueAxis>
#include <QtTest>

namespace {

// Saturday 15 March 2025, 10:00 local time.
const QDateTime kAhora(QDate(2025, 3, 15), QTime(10, 0));

void fixture()
{
    struct Fila {
        const char *estado;
        const char *ingreso;
        double costo;
    };
    const Fila filas[] = {
        {"listo", "2025-03-15T09:00:00.000", 300},    {"entregado", "2025-03-13T10:00:00.000", 100},
        {"recepcion", "2025-03-13T11:00:00.000", 0},  {"recepcion", "2025-01-10T08:00:00.000", 0},
        {"entregado", "2024-04-01T00:00:00.000", 70},
    };
    for (const Fila &f : filas)
        SQLiteService::database().insert("ordenes", {{"equipo_id", 1},
                                                     {"cliente_id", 1},
                                                     {"estado", f.estado},
                                                     {"fecha_ingreso", f.ingreso},
                                                     {"created_at", f.ingreso},
                                                     {"updated_at", f.ingreso},
                                                     {"costo_total", f.costo}});
}

// Shows the chart at a dialog's size so that it lays out and paints offscreen.
void pintar(GraficaReporte *g, const QString &nombre)
{
    g->resize(720, 420);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g));
    QVERIFY(!g->grab().isNull());
    guardarCaptura(g, nombre);
}

QList<int> conteos(const QBarSet *set)
{
    QList<int> out;
    for (int i = 0; i < set->count(); ++i)
        out << qRound(set->at(i));
    return out;
}

QList<int> ys(const QScatterSeries *s)
{
    QList<int> out;
    for (const QPointF &p : s->points())
        out << qRound(p.y());
    return out;
}

const QStringList kSemana{"Dom", "Lun", "Mar", "Mié", "Jue", "Vie", "Sáb"};

// The texts of the labels a chart shows beside its plot (its legend).
QStringList textosVisibles(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text();
    return out;
}

// The weakest contrast of an axis text of `g` against every surface of `tema` (the chart stands
// in a dialog; the surfaces of a theme are its page, cards, dialogs and fields).
double peorContraste(const GraficaReporte &g, const Theme &tema)
{
    double peor = 21.0;
    for (QAbstractAxis *eje : g.chart()->axes())
        for (const QColor &fondo : tema.colors.surfaces())
            peor = std::min(peor, ColorContrast::ratio(eje->labelsColor(), fondo));
    return peor;
}
const QStringList kMeses{"Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic", "Ene", "Feb", "Mar"};

} // namespace

class TstReportesCharts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The charts take the program's text styles, currency and state colours from what it hands
    // their library when it opens it.
    void initTestCase() { FabricaGraficas::get(); }

    void conDatos()
    {
        TestWorkspace ws;
        fixture();
        ReportesProvider r([] { return kAhora; });
        r.cargarDatos();
        QVERIFY(!r.hasError());

        // Seven days ending with today (a Saturday).
        OrdenesTimelineChart linea(*r.evolucionOrdenes());
        pintar(&linea, QStringLiteral("grafica_evolucion"));
        QVERIFY(linea.tieneDatos());
        QVERIFY(!linea.vacio()->isVisible());
        QCOMPARE(linea.etiquetasDias(), kSemana);
        QCOMPARE(ys(linea.puntos()), (QList<int>{0, 0, 0, 0, 2, 0, 1}));
        QCOMPARE(linea.ejeValores()->max(), 4.0);

        // Twelve months ending with the current one.
        OrdenesMensualesChart mensual(*r.evolucionMensual());
        pintar(&mensual, QStringLiteral("grafica_mensual"));
        QCOMPARE(mensual.ejeMeses()->categories(), kMeses);
        QCOMPARE(conteos(mensual.barras()), (QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3}));
        QCOMPARE(mensual.ejeValores()->max(), 3 + 0.15 * 3);
        QCOMPARE(mensual.ejeValores()->tickInterval(), 2.0);
        QCOMPARE(mensual.textoTooltip(11), QStringLiteral("Mar\n3 órdenes\n$400.00"));
        QCOMPARE(mensual.textoTooltip(0), QStringLiteral("Abr\n1 orden\n$70.00"));

        // One bar per state, in the holder's order, named and coloured as every screen shows it.
        OrdenesEstadoBarChart estados(*r.ordenesPorEstado());
        pintar(&estados, QStringLiteral("grafica_estados"));
        QCOMPARE(estados.ejeEstados()->categories(), (QStringList{"Recepción", "Listo", "Entregado"}));
        auto *serie = qobject_cast<QStackedBarSeries *>(estados.chart()->series().value(0));
        QVERIFY(serie);
        QCOMPARE(serie->count(), 3);
        QList<int> alturas;
        for (int i = 0; i < 3; ++i) {
            alturas << qRound(serie->barSets().at(i)->at(i));
            // Each set stands only in its own column.
            QCOMPARE(serie->barSets().at(i)->sum(), serie->barSets().at(i)->at(i));
        }
        QCOMPARE(alturas, (QList<int>{2, 1, 2}));
        QCOMPARE(serie->barSets().at(0)->color(), EstadoOrden::de("recepcion").color);
        QCOMPARE(serie->barSets().at(1)->color(), EstadoOrden::de("listo").color);
        QCOMPARE(estados.color(2), QColor(0x6B, 0x72, 0x80));
        QCOMPARE(estados.ejeValores()->max(), 2.4);
        // Labels at whole counts only.
        QCOMPARE(estados.ejeValores()->tickInterval(), 1.0);
        QCOMPARE(estados.textoTooltip(1), QStringLiteral("Listo\n1"));

        // Every state's income, open ones too, as shares of the total.
        IngresosPieChart pie(*r.ingresosPorEstado());
        pintar(&pie, QStringLiteral("grafica_ingresos"));
        QStringList titulos;
        for (QPieSlice *s : pie.serie()->slices())
            titulos << s->label();
        QCOMPARE(titulos, (QStringList{"0.0%", "63.8%", "36.2%"}));
        QCOMPARE(pie.textosLeyenda(), (QStringList{"Recepción\n$0.00", "Listo\n$300.00", "Entregado\n$170.00"}));
        QCOMPARE(pie.serie()->slices().at(1)->color(), EstadoOrden::de("listo").color);
    }

    // No orders: the series still hold seven and twelve points with the right labels, but each
    // chart shows its empty text instead of a flat or degenerate plot.
    void sinOrdenes()
    {
        TestWorkspace ws;
        ReportesProvider r([] { return kAhora; });
        r.cargarDatos();
        OrdenesTimelineChart linea(*r.evolucionOrdenes());
        pintar(&linea, QStringLiteral("grafica_evolucion_vacia"));
        QVERIFY(!linea.tieneDatos());
        QVERIFY(linea.vacio()->isVisible());
        QVERIFY(!linea.vista()->isVisible());
        QCOMPARE(linea.vacio()->text(), QStringLiteral("No hay datos para mostrar"));
        QCOMPARE(linea.etiquetasDias(), kSemana);
        QCOMPARE(linea.ejeValores()->max(), 2.0);

        OrdenesMensualesChart mensual(*r.evolucionMensual());
        pintar(&mensual, QStringLiteral("grafica_mensual_vacia"));
        QVERIFY(mensual.vacio()->isVisible());
        QCOMPARE(mensual.ejeMeses()->categories(), kMeses);
        QVERIFY(mensual.ejeValores()->max() > 0);

        OrdenesEstadoBarChart estados(*r.ordenesPorEstado());
        pintar(&estados, QStringLiteral("grafica_estados_vacia"));
        QVERIFY(estados.vacio()->isVisible());
        IngresosPieChart pie(*r.ingresosPorEstado());
        pintar(&pie, QStringLiteral("grafica_ingresos_vacia"));
        QVERIFY(pie.vacio()->isVisible());
    }

    // Orders whose income is all zero: the shares read 0.0% and the ring gives way to the text.
    void ingresosEnCero()
    {
        IngresosPieChart pie({{"recepcion", 0.0}, {"en_proceso", 0.0}});
        pintar(&pie, QStringLiteral("grafica_ingresos_cero"));
        QVERIFY(!pie.tieneDatos());
        QCOMPARE(pie.serie()->slices().at(0)->label(), QStringLiteral("0.0%"));
    }

    // The slice under the pointer stands out with its amount; leaving the chart clears it.
    void punteroSobreElAnillo()
    {
        IngresosPieChart pie({{"listo", 300.0}, {"entregado", 100.0}});
        pintar(&pie, QStringLiteral("grafica_ingresos_activa"));
        QCOMPARE(pie.serie()->slices().at(0)->label(), QStringLiteral("75.0%"));
        QCOMPARE(pie.serie()->slices().at(1)->label(), QStringLiteral("25.0%"));
        QCOMPARE(pie.indiceActivo(), -1);
        emit pie.serie()->slices().at(0)->hovered(true);
        QCOMPARE(pie.indiceActivo(), 0);
        QVERIFY(pie.serie()->slices().at(0)->isExploded());
        QVERIFY(!pie.serie()->slices().at(1)->isExploded());
        QCOMPARE(pie.textoBadge(), QStringLiteral("$300.00"));
        guardarCaptura(&pie, QStringLiteral("grafica_ingresos_badge"));
        QEvent salir(QEvent::Leave);
        QCoreApplication::sendEvent(&pie, &salir);
        QCOMPARE(pie.indiceActivo(), -1);
        QVERIFY(!pie.serie()->slices().at(0)->isExploded());
        QVERIFY(pie.textoBadge().isEmpty());

        OrdenesMensualesChart mensual({{"Ene", 4, 10.0}, {"Feb", 2, 0.0}});
        pintar(&mensual, QStringLiteral("grafica_mensual_activa"));
        emit mensual.barras()->hovered(true, 1);
        QCOMPARE(mensual.indiceActivo(), 1);
        QVERIFY(mensual.barras()->isBarSelected(1));
        QCoreApplication::sendEvent(&mensual, &salir);
        QCOMPARE(mensual.indiceActivo(), -1);
        QVERIFY(!mensual.barras()->isBarSelected(1));
    }

    // A state's colour is its own, whatever its position; keys outside the five share the grey.
    void coloresDeLosEstados()
    {
        ReportesProvider::ConteoPorEstado conteo;
        ReportesProvider::MontoPorEstado montos;
        for (const EstadoOrden &e : EstadoOrden::todos()) {
            conteo.prepend({e.clave, 2});
            montos.prepend({e.clave, 10.0});
        }
        conteo.append({QStringLiteral("cancelado"), 1});
        montos.append({QStringLiteral("cancelado"), 5.0});
        OrdenesEstadoBarChart estados(conteo);
        IngresosPieChart pie(montos);
        auto *serie = qobject_cast<QStackedBarSeries *>(estados.chart()->series().value(0));
        for (int i = 0; i < conteo.size(); ++i) {
            const EstadoOrden e = EstadoOrden::de(conteo.at(i).first);
            QCOMPARE(serie->barSets().at(i)->color(), e.color);
            QCOMPARE(pie.serie()->slices().at(i)->color(), e.color);
            QCOMPARE(estados.ejeEstados()->categories().at(i), e.nombre);
        }
        QCOMPARE(serie->barSets().last()->color(), EstadoOrden::colorOtro());
        QCOMPARE(estados.ejeEstados()->categories().last(), QStringLiteral("cancelado"));
        QCOMPARE(estados.ejeValores()->max(), 2 * 1.2);
    }

    // The axes' labels read at 4.5 : 1 in either theme, like every other text, and follow a change
    // of theme while the chart is open.
    void ejesLegiblesEnAmbosTemas_data()
    {
        QTest::addColumn<bool>("oscuro");
        QTest::newRow("claro") << false;
        QTest::newRow("oscuro") << true;
    }

    void ejesLegiblesEnAmbosTemas()
    {
        QFETCH(bool, oscuro);
        const Theme &tema = oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme();
        const Theme &otro = oscuro ? QuorvTheme::lightTheme() : QuorvTheme::darkTheme();
        QuorvTheme::apply(tema);
        QList<ReportesProvider::PuntoDia> dias;
        for (int i = 0; i < 7; ++i)
            dias.append({kSemana.at(i), i});
        OrdenesTimelineChart linea(dias);
        OrdenesMensualesChart mensual({{"Ene", 4, 10.0}, {"Feb", 2, 0.0}});
        OrdenesEstadoBarChart estados({{"listo", 2}, {"entregado", 1}});
        for (GraficaReporte *g : std::initializer_list<GraficaReporte *>{&linea, &mensual, &estados}) {
            pintar(g, QStringLiteral("grafica_ejes_") + g->objectName() + (oscuro ? QStringLiteral("_oscuro") : QString()));
            QVERIFY(!g->chart()->axes().isEmpty());
            const double contraste = peorContraste(*g, tema);
            QVERIFY2(contraste >= ColorContrast::kNormalText,
                     qPrintable(QStringLiteral("%1: %2 : 1").arg(g->objectName()).arg(contraste, 0, 'f', 2)));
        }
        // The theme changes under the open charts.
        QuorvTheme::apply(otro);
        QCoreApplication::processEvents();
        for (GraficaReporte *g : std::initializer_list<GraficaReporte *>{&linea, &mensual, &estados}) {
            const double contraste = peorContraste(*g, otro);
            QVERIFY2(contraste >= ColorContrast::kNormalText,
                     qPrintable(QStringLiteral("%1 after the change: %2 : 1").arg(g->objectName()).arg(contraste, 0, 'f', 2)));
        }
        QuorvTheme::apply(QuorvTheme::lightTheme());
    }

    // A chart without data shows its empty text alone: no legend of zero amounts or of series
    // that draw nothing. With data the legend is back.
    void sinLeyendaSinDatos()
    {
        IngresosPieChart pie({{"recepcion", 0.0}, {"listo", 0.0}, {"entregado", 0.0}});
        pintar(&pie, QStringLiteral("grafica_ingresos_sin_leyenda"));
        QCOMPARE(textosVisibles(&pie), QStringList{QStringLiteral("No hay datos para mostrar")});

        QList<ReportesProvider::PuntoMes> meses;
        for (const QString &m : kMeses)
            meses.append({m, 0, 0.0});
        OrdenesMensualesChart mensual(meses);
        pintar(&mensual, QStringLiteral("grafica_mensual_sin_leyenda"));
        QCOMPARE(textosVisibles(&mensual), QStringList{QStringLiteral("No hay datos para mostrar")});

        IngresosPieChart conDatos({{"listo", 300.0}, {"entregado", 0.0}});
        pintar(&conDatos, QStringLiteral("grafica_ingresos_con_leyenda"));
        QVERIFY(textosVisibles(&conDatos).contains(QStringLiteral("Listo")));
        QVERIFY(textosVisibles(&conDatos).contains(QStringLiteral("Entregado")));
        meses.last().cantidad = 3;
        OrdenesMensualesChart mensualConDatos(meses);
        pintar(&mensualConDatos, QStringLiteral("grafica_mensual_con_leyenda"));
        QVERIFY(textosVisibles(&mensualConDatos).contains(QStringLiteral("Órdenes creadas")));
    }

    void escalaMensual_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("paso");
        QTest::newRow("0") << 0 << 2;
        QTest::newRow("10") << 10 << 2;
        QTest::newRow("11") << 11 << 5;
        QTest::newRow("20") << 20 << 5;
        QTest::newRow("21") << 21 << 10;
        QTest::newRow("50") << 50 << 10;
        QTest::newRow("51") << 51 << 20;
        QTest::newRow("100") << 100 << 20;
        QTest::newRow("101") << 101 << 50;
    }

    void escalaMensual()
    {
        QFETCH(int, max);
        QFETCH(int, paso);
        QCOMPARE(OrdenesMensualesChart::intervalo(max), paso);
        OrdenesMensualesChart g({{"Ene", max, 0.0}});
        QCOMPARE(g.ejeValores()->tickInterval(), double(paso));
        if (max > 0)
            QCOMPARE(g.ejeValores()->max(), max + 0.15 * max);
    }

    void maximoSinPuntos()
    {
        QCOMPARE(OrdenesMensualesChart::maxY({}), 10);
        QCOMPARE(OrdenesTimelineChart::maxY({}), 10);
        // A day of 5: the axis runs to 7, labelled at every unit.
        QList<ReportesProvider::PuntoDia> dias;
        for (int i = 0; i < 7; ++i)
            dias.append({kSemana.at(i), i == 3 ? 5 : 0});
        OrdenesTimelineChart g(dias);
        QCOMPARE(g.ejeValores()->max(), 7.0);
        QCOMPARE(g.ejeValores()->tickInterval(), 1.0);
        QVERIFY(g.tieneDatos());
    }
};

QTEST_MAIN(TstReportesCharts)
#include "tst_reportes_charts.moc"

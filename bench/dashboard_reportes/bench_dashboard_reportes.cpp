// The dashboard and the reports at a busy workshop's size: the two pages as the router opens them
// (built, loaded, shown and drawn in the default window's content area, 1280 × 800 less the side
// bar, for a signed-in administrator), a new period in the reports' date filter until the page is
// drawn again, and the holders' loads alone. The page cases also report their first run in the
// process ("primera_ms", "primera_cpu_ms"), when nothing is warm yet; run one case alone
// (--benchmark_filter) for a cold figure of it.
//
//   bench_dashboard_reportes [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory), generating it first when it is missing (100 000 orders over five years up to
// 1 March 2025). "Now" is fixed at 28 February 2025, 12:00, inside the generated years, so that
// today's deliveries, the seven days and the twelve months all hold orders.
#include "bench_pantallas.h"
#include "workshop_generator.h"

#include "core/navigation/app_providers.h"
#include "modules/dashboard/models/casos_tecnicos_list_model.h"
#include "modules/dashboard/pages/dashboard_page.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/dashboard/widgets/kpis_section.h"
#include "modules/reportes/pages/reportes_page.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/filtro_fechas.h"
#include "shared/widgets/circular_progress.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

namespace {

const QDateTime kAhora(QDate(2025, 2, 28), QTime(12, 0));

QDateTime reloj()
{
    return kAhora;
}

using BenchPantallas::kArea;

// The holders as the program has them when a page opens: created at start-up with the fixed
// clock, their own first loads done.
struct Holders {
    AppProviders providers;
    Holders()
    {
        providers.setReloj(reloj);
        providers.dashboardMetrics();
        providers.dashboard();
        providers.reportes();
        QCoreApplication::sendPostedEvents();
    }
};

// Builds the page as the router does, puts it on top and draws its first frame with the data.
template <class Page> Page *abrir(QImage &lienzo)
{
    auto *page = new Page;
    page->resize(kArea);
    page->show();
    page->activate();
    QCoreApplication::sendPostedEvents();
    BenchPantallas::pintar(page, lienzo);
    return page;
}

void cerrar(QWidget *page)
{
    delete page;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens `Page` as the router does, again and again; after each opening, untimed, `mostro` tells
// whether the page showed its data (and sets the counters), else the benchmark stops with `error`.
template <class Page>
void abrirUnaYOtraVez(benchmark::State &state, std::optional<Tiempo> &primera, const char *error,
                      const std::function<bool(AppProviders &, Page *)> &mostro)
{
    Holders h;
    QImage lienzo(kArea, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Page *page = nullptr;
        BenchPantallas::medirPrimera(state, primera, [&] { page = abrir<Page>(lienzo); });
        state.PauseTiming();
        const bool bien = mostro(h.providers, page);
        cerrar(page);
        state.ResumeTiming();
        if (!bien) {
            state.SkipWithError(error);
            break;
        }
    }
}

// The start page: the four indicators and the alerts, the newest technical cases and the notes.
void BM_primerPintadoDashboard(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    abrirUnaYOtraVez<DashboardPage>(
        state, primera, "el dashboard no mostró sus datos", [&state](AppProviders &p, DashboardPage *page) {
            state.counters["activas"] = p.dashboardMetrics().ordenesActivas();
            state.counters["casos"] = page->casos()->rowCount();
            state.counters["notas"] = double(p.dashboard().notas().size());
            // A database generated before it held technical cases shows the empty case list.
            return !p.dashboardMetrics().error() && !page->kpis()->cargando()->isVisible() && !p.dashboard().error();
        });
}

// The reports over all orders (the default period): the four cards and the orders per state.
void BM_cargaReportes(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    abrirUnaYOtraVez<ReportesPage>(state, primera, "los reportes no mostraron sus datos",
                                   [&state](AppProviders &p, ReportesPage *page) {
                                       const ReportesProvider &r = p.reportes();
                                       state.counters["ordenes"] = r.resumen() ? r.resumen()->totalOrdenes : 0;
                                       state.counters["estados"] = double(page->filasEstado().size());
                                       return !r.hasError() && r.resumen() && !page->filasEstado().isEmpty();
                                   });
}

// A period of Arg days up to today picked in the date filter, until the page is drawn again; the
// filter is cleared (all orders) between runs, untimed.
void BM_cambioPeriodoReportes(benchmark::State &state)
{
    static std::map<qint64, std::optional<Tiempo>> primeras; // by period
    std::optional<Tiempo> &primera = primeras[state.range(0)];
    Holders h;
    QImage lienzo(kArea, QImage::Format_ARGB32_Premultiplied);
    ReportesPage *page = abrir<ReportesPage>(lienzo);
    const QDateTime inicio(kAhora.date().addDays(-(state.range(0) - 1)), QTime(0, 0));
    const QDateTime fin(kAhora.date(), QTime(23, 59, 59));
    for (auto _ : state) {
        BenchPantallas::medirPrimera(state, primera, [&] {
            emit page->filtro()->rangoElegido(inicio, fin);
            QCoreApplication::sendPostedEvents();
            BenchPantallas::pintar(page, lienzo);
        });
        state.PauseTiming();
        const ReportesProvider &r = h.providers.reportes();
        state.counters["ordenes"] = r.resumen() ? r.resumen()->totalOrdenes : 0;
        emit page->filtro()->limpiarPedido();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    cerrar(page);
}

void BM_cargarMetricas(benchmark::State &state)
{
    DashboardMetricsProvider p(reloj);
    for (auto _ : state) {
        p.cargarMetricas();
        if (p.error()) {
            state.SkipWithError("la carga de métricas falló");
            break;
        }
        benchmark::DoNotOptimize(p.ordenesActivas());
    }
    state.counters["completadas_hoy"] = p.ordenesCompletadasHoy();
    state.counters["alertas"] = p.totalAlertas();
}

// Arg: days in the range (0: no range, all orders).
void BM_cargarDatosReportes(benchmark::State &state)
{
    ReportesProvider p(reloj);
    const int dias = int(state.range(0));
    if (dias > 0)
        p.setRangoDeFechas(kAhora.addDays(-(dias - 1)), kAhora);
    for (auto _ : state) {
        p.cargarDatos();
        if (p.hasError()) {
            state.SkipWithError("la carga de reportes falló");
            break;
        }
        benchmark::DoNotOptimize(p.resumen()->totalOrdenes);
    }
    state.counters["ordenes"] = p.resumen() ? p.resumen()->totalOrdenes : 0;
}

} // namespace

// The pages first: their first runs are the process's first.
BENCHMARK(BM_primerPintadoDashboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cargaReportes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cambioPeriodoReportes)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cargarMetricas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cargarDatosReportes)->Arg(0)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return WorkshopGenerator::benchMain(argc, argv, BenchPantallas::crearApp);
}

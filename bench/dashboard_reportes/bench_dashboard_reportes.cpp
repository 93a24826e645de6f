// The dashboard's metrics load and the reports' load, measured at a busy workshop's size.
//
//   bench_dashboard_reportes [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory), generating it first when it is missing (100 000 orders over five years up to
// 1 March 2025). "Now" is fixed at 28 February 2025, 12:00, inside the generated years, so that
// today's deliveries, the seven days and the twelve months all hold orders.
#include "workshop_generator.h"

#include "core/database/sqlite_service.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "modules/reportes/providers/reportes_provider.h"

#include <benchmark/benchmark.h>

namespace {

const QDateTime kAhora(QDate(2025, 2, 28), QTime(12, 0));

QDateTime reloj()
{
    return kAhora;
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

BENCHMARK(BM_cargarMetricas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cargarDatosReportes)->Arg(0)->Arg(31)->Arg(365)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return WorkshopGenerator::benchMain(argc, argv);
}

// The inventory page's work at a busy workshop's size (20 000 products): the holder's first page
// with its count as the list model takes it, one keystroke of the search and a stock filter
// (both run in the database), and a scanned code's lookup.
//
//   bench_inventario_lista [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory), generating it first when it is missing.
#include "workshop_generator.h"

#include "core/database/sqlite_service.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/providers/inventario_provider.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The first page and the count, as opening the page asks for them, until the model holds them.
void BM_primeraPagina(benchmark::State &state)
{
    InventarioProvider p;
    ProductosListModel m(&p);
    for (auto _ : state) {
        p.cargarProductos();
        benchmark::DoNotOptimize(m.rowCount());
    }
    state.counters["total"] = p.total();
}

// One keystroke of the search: the holder searches the database and the model takes the page.
void BM_teclaBusqueda(benchmark::State &state, const char *texto)
{
    InventarioProvider p;
    ProductosListModel m(&p);
    p.cargarProductos();
    const QString t = QString::fromUtf8(texto);
    for (auto _ : state) {
        p.buscar(t);
        benchmark::DoNotOptimize(m.rowCount());
        state.PauseTiming();
        p.buscar(QString());
        state.ResumeTiming();
    }
    p.buscar(t);
    state.counters["encontrados"] = p.total();
}

void BM_filtroStock(benchmark::State &state, FiltroStock filtro)
{
    InventarioProvider p;
    ProductosListModel m(&p);
    p.cargarProductos();
    for (auto _ : state) {
        p.filtrar(filtro);
        benchmark::DoNotOptimize(m.rowCount());
        state.PauseTiming();
        p.filtrar(FiltroStock::todos);
        state.ResumeTiming();
    }
    p.filtrar(filtro);
    state.counters["encontrados"] = p.total();
}

// Scrolling to the end of everything: 400 pages appended to the model.
void BM_todasLasPaginas(benchmark::State &state)
{
    InventarioProvider p;
    ProductosListModel m(&p);
    for (auto _ : state) {
        p.cargarProductos();
        while (p.hasMore())
            p.cargarMas();
        benchmark::DoNotOptimize(m.rowCount());
    }
    state.counters["filas"] = m.rowCount();
}

void BM_codigoEscaneado(benchmark::State &state)
{
    InventarioProvider p;
    const RowList fila =
        SQLiteService::database().rawQuery(QStringLiteral("SELECT codigo_interno FROM inventario WHERE "
                                                          "codigo_interno IS NOT NULL ORDER BY id DESC LIMIT 1"));
    const QString codigo = fila.value(0).value(QStringLiteral("codigo_interno")).toString();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.buscarPorCodigo(codigo));
}

} // namespace

BENCHMARK(BM_primeraPagina)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, una_letra, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, palabra, "pantalla")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, sin_resultado, "zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_filtroStock, stock_bajo, FiltroStock::stockBajo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_filtroStock, sin_stock, FiltroStock::sinStock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_todasLasPaginas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_codigoEscaneado)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return WorkshopGenerator::benchMain(argc, argv, WorkshopGenerator::Sizes{},
                                        [](int &c, char **v) { return std::make_unique<QApplication>(c, v); });
}

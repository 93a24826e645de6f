// The inventory page's work at a busy workshop's size (20 000 products): the page's first paint
// (built, loaded and drawn at 1280 × 800), one keystroke of its search until the list is drawn
// again, the holder's first page with its count as the list model takes it, a keystroke and a
// stock filter in the holder (both run in the database), every page loaded, and a scanned code.
//
//   bench_inventario_lista [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory), generating it first when it is missing.
#include "bench_pantallas.h"
#include "workshop_generator.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/navigation/app_providers.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "shared/widgets/search_field.h"

#include <QCoreApplication>
#include <QImage>
#include <QListView>
#include <benchmark/benchmark.h>

namespace {

using BenchPantallas::kArea;
using BenchPantallas::pintar;

// From nothing to the first frame of the inventory: the page is built, loads its first page and
// count, lays out and draws.
void BM_primerPintadoPagina(benchmark::State &state)
{
    AppProviders providers;
    QImage lienzo(kArea, QImage::Format_ARGB32_Premultiplied);
    int filas = 0;
    for (auto _ : state) {
        auto *page = new InventarioPage;
        page->resize(kArea);
        page->show();
        page->activate();
        QCoreApplication::sendPostedEvents();
        pintar(page, lienzo);
        filas = page->modelo()->rowCount();
        state.PauseTiming();
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
}

// One keystroke in the page's search field until the list shows the new rows.
void BM_teclaBusquedaPagina(benchmark::State &state, const char *texto)
{
    AppProviders providers;
    QImage lienzo(kArea, QImage::Format_ARGB32_Premultiplied);
    InventarioPage page;
    page.resize(kArea);
    page.show();
    page.activate();
    const QString t = QString::fromUtf8(texto);
    for (auto _ : state) {
        page.campoBusqueda()->setText(t);
        QCoreApplication::sendPostedEvents();
        pintar(page.vistaActual()->viewport(), lienzo);
        state.PauseTiming();
        page.campoBusqueda()->clear();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["encontrados"] = page.modelo()->productosMostrados();
}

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

BENCHMARK(BM_primerPintadoPagina)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusquedaPagina, palabra, "pantalla")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusquedaPagina, una_letra, "a")->Unit(benchmark::kMillisecond);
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
    return WorkshopGenerator::benchMain(argc, argv, BenchPantallas::crearApp);
}

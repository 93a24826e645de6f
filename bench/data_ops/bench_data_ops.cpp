// The database operations the pages call, measured at a busy workshop's size.
//
//   bench_data_ops [--small] [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory, bench-data/small with --small), generating it first when it is missing (large:
// 100 000 orders, 50 000 customers and devices, 20 000 products, 300 000 part lines; small: a
// tenth). Ids and expected counts come from the file itself. Part additions are undone in the
// same iteration, so repeated runs measure the same database. The list loads beside the sqlite3
// shell, per row at both sizes, are measured by bench_list_loads.
#include "workshop_generator.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Row counts of the open file, read once.
int ordenes()
{
    static const int n = WorkshopGenerator::rowCount(QStringLiteral("ordenes"));
    return n;
}
int clientes()
{
    static const int n = WorkshopGenerator::rowCount(QStringLiteral("clientes"));
    return n;
}

void BM_getOrdenById(benchmark::State &state)
{
    std::mt19937 gen(1);
    std::uniform_int_distribution<int> id(1, ordenes());
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getOrdenById(id(gen)));
}

void BM_getClientes(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getClientes().size());
    state.SetItemsProcessed(state.iterations() * clientes());
}

void BM_getRepuestosOrden(benchmark::State &state)
{
    std::mt19937 gen(2);
    std::uniform_int_distribution<int> id(1, ordenes());
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getRepuestosOrden(id(gen)).size());
}

// Arg: the page's position in thousandths of the list (0 is the first page, 1000 the last).
void BM_getProductosPaginados(benchmark::State &state)
{
    static const int productos = WorkshopGenerator::rowCount(QStringLiteral("inventario"));
    const int ultima = std::max(0, productos - SQLiteService::kTamanoPaginaProductos);
    const int offset = int(qint64(ultima) * state.range(0) / 1000);
    // The page is asked for as the list asks for it: after the key of the row before it.
    std::optional<SQLiteService::ClaveProducto> despues;
    if (offset > 0) {
        const RowList filas = SQLiteService::database().rawQuery(
            QStringLiteral("SELECT nombre, id FROM inventario ORDER BY fold_text(nombre), nombre, id LIMIT 1 OFFSET ?"), {offset - 1});
        despues = SQLiteService::ClaveProducto{.nombre = filas.value(0).value(QStringLiteral("nombre")).toString(),
                                               .id = filas.value(0).value(QStringLiteral("id")).toLongLong()};
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getProductosPaginados(despues).size());
}

void BM_getProductosPaginadosBusqueda(benchmark::State &state)
{
    const QString busqueda = QStringLiteral("pantalla");
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getProductosPaginados(std::nullopt, busqueda).size());
}

void BM_contarProductos(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::contarProductos());
}

void BM_contarProductosBusqueda(benchmark::State &state)
{
    const QString busqueda = QStringLiteral("samsung");
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::contarProductos(busqueda));
}

// One addition of a stock part and its removal: two transactions, stock and amounts restored.
void BM_agregarYQuitarRepuesto(benchmark::State &state)
{
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> orden(1, ordenes());
    Database &db = SQLiteService::database();
    // A product with stock for every iteration.
    const qint64 producto =
        db.rawQuery(QStringLiteral("SELECT id FROM inventario WHERE stock_actual > 5 LIMIT 1")).first().value("id").toLongLong();
    for (auto _ : state) {
        try {
            const qint64 id = SQLiteService::insertRepuestoOrden(orden(gen), producto, 1, 12.5);
            SQLiteService::deleteRepuestoOrden(id);
        } catch (const std::exception &e) {
            state.SkipWithError(errorText(e).toUtf8().constData());
            break;
        }
    }
}

void BM_agregarYQuitarRepuestoExterno(benchmark::State &state)
{
    std::mt19937 gen(4);
    std::uniform_int_distribution<int> orden(1, ordenes());
    for (auto _ : state) {
        try {
            const qint64 id = SQLiteService::insertRepuestoOrdenManual(orden(gen), QStringLiteral("Tornillería"), 2, 1.5);
            SQLiteService::deleteRepuestoOrden(id);
        } catch (const std::exception &e) {
            state.SkipWithError(errorText(e).toUtf8().constData());
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_getOrdenById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getClientes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_getRepuestosOrden)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getProductosPaginados)->Arg(0)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getProductosPaginadosBusqueda)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_contarProductos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_contarProductosBusqueda)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_agregarYQuitarRepuesto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_agregarYQuitarRepuestoExterno)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return WorkshopGenerator::benchMain(argc, argv);
}

// The database operations the pages call, measured at a busy workshop's size.
//
//   bench_data_ops [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory), generating it first when it is missing (100 000 orders, 50 000 customers and
// devices, 20 000 products, 300 000 part lines). Part additions are undone in the same
// iteration, so repeated runs measure the same database.
#include "workshop_generator.h"

#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

const WorkshopGenerator::Sizes kSizes;

void BM_getOrdenes(benchmark::State &state)
{
    for (auto _ : state) {
        const RowList rows = SQLiteService::getOrdenes();
        benchmark::DoNotOptimize(rows.size());
        if (rows.size() != kSizes.ordenes)
            state.SkipWithError("número de órdenes inesperado");
    }
    state.SetItemsProcessed(state.iterations() * kSizes.ordenes);
}

void BM_getOrdenById(benchmark::State &state)
{
    std::mt19937 gen(1);
    std::uniform_int_distribution<int> id(1, kSizes.ordenes);
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getOrdenById(id(gen)));
}

void BM_getClientes(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getClientes().size());
    state.SetItemsProcessed(state.iterations() * kSizes.clientes);
}

void BM_getRepuestosOrden(benchmark::State &state)
{
    std::mt19937 gen(2);
    std::uniform_int_distribution<int> id(1, kSizes.ordenes);
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getRepuestosOrden(id(gen)).size());
}

// Arg: the page's offset.
void BM_getProductosPaginados(benchmark::State &state)
{
    const int offset = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getProductosPaginados(offset).size());
}

void BM_getProductosPaginadosBusqueda(benchmark::State &state)
{
    const QString busqueda = QStringLiteral("pantalla");
    for (auto _ : state)
        benchmark::DoNotOptimize(SQLiteService::getProductosPaginados(0, busqueda).size());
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
    std::uniform_int_distribution<int> orden(1, kSizes.ordenes);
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
    std::uniform_int_distribution<int> orden(1, kSizes.ordenes);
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

BENCHMARK(BM_getOrdenes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_getOrdenById)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getClientes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_getRepuestosOrden)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getProductosPaginados)->Arg(0)->Arg(10000)->Arg(19950)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getProductosPaginadosBusqueda)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_contarProductos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_contarProductosBusqueda)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_agregarYQuitarRepuesto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_agregarYQuitarRepuestoExterno)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return WorkshopGenerator::benchMain(argc, argv, kSizes);
}

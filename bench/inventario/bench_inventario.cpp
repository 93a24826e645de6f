// Speed of the product import and export: 10 000 products from an XLSX file (the whole import,
// its decoding and checking off the UI thread, and its one write transaction on the UI thread,
// as new products and as updates), and the exports of 20 000 products.
// Run: build/bench/inventario/bench_inventario --benchmark_repetitions=10
//          --benchmark_report_aggregates_only=true
#include "workshop_generator.h"

#include "core/utils/app_error.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "modules/inventario/services/import_export_productos_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <xlsxwriter.h>

namespace {

using Svc = ImportExportProductosService;

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A price list as a supplier's program would write it: shared strings, integer and real cells,
// a few blank cells.
QString xlsxFile(int rows)
{
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end())
        return it->second;
    const QString path = workDir().filePath(QStringLiteral("productos_%1.xlsx").arg(rows));
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Productos");
    const char *headers[] = {"Artículo",     "Descripción larga", "Código",       "Stock",
                             "Stock mínimo", "Precio compra",     "Precio venta", "Ubicación"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), headers[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QByteArray nombre = QStringLiteral("Repuesto %1 modelo %2").arg(r).arg(r % 97).toUtf8();
        const QByteArray desc =
            QStringLiteral("Compatible con equipos de la serie %1, garantía 90 días").arg(r % 31).toUtf8();
        const QByteArray codigo = QStringLiteral("SKU-%1").arg(r, 6, 10, QChar('0')).toUtf8();
        const QByteArray ubic = QStringLiteral("Estante %1%2").arg(QChar('A' + r % 8)).arg(r % 20).toUtf8();
        worksheet_write_string(ws, lxw_row_t(r), 0, nombre.constData(), nullptr);
        if (r % 4)
            worksheet_write_string(ws, lxw_row_t(r), 1, desc.constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 2, codigo.constData(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 3, r % 50, nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 4, 1 + r % 5, nullptr);
        if (r % 3)
            worksheet_write_number(ws, lxw_row_t(r), 5, 2.5 + r % 400, nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 6, 9.99 + r % 700, nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 7, ubic.constData(), nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        qFatal("could not write %s", qPrintable(path));
    made[rows] = path;
    return path;
}

MapeoProductos mapeo(const QString &path)
{
    return Svc::analizarArchivoSync(path).suggestedMapping;
}

void vaciar()
{
    SQLiteService::database().execute(QStringLiteral("DELETE FROM inventario"));
}

// Runs the import and checks its counters; an import that raised skips the benchmark with its text.
template <typename F> void check(benchmark::State &state, F &&importar, int nuevos, int actualizados)
{
    try {
        const ResultadoImportacionProductos r = importar();
        if (r.nuevos != nuevos || r.actualizados != actualizados || r.errores != 0)
            state.SkipWithError(qPrintable(
                QStringLiteral("unexpected result: %1 %2 %3").arg(r.nuevos).arg(r.actualizados).arg(r.errores)));
    } catch (const std::exception &e) {
        state.SkipWithError(qPrintable(QStringLiteral("unexpected result: ") + errorText(e)));
    }
}

// The whole import of new products: read, decode, check, write.
void BM_ImportarXlsxNuevos(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = xlsxFile(rows);
    const MapeoProductos m = mapeo(path);
    for (auto _ : state) {
        state.PauseTiming();
        vaciar();
        state.ResumeTiming();
        check(state, [&] { return Svc::aplicarImportacion(Svc::prepararImportacion(path, m)); }, rows, 0);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The part that runs on the worker: reading, decoding and checking the rows.
void BM_PrepararXlsx(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = xlsxFile(rows);
    const MapeoProductos m = mapeo(path);
    for (auto _ : state) {
        const PlanImportacionProductos plan = Svc::prepararImportacion(path, m);
        if (plan.filas.size() != rows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(plan);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The part that runs on the UI thread: the one transaction of inserts.
void BM_EscribirNuevos(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = xlsxFile(rows);
    const PlanImportacionProductos plan = Svc::prepararImportacion(path, mapeo(path));
    for (auto _ : state) {
        state.PauseTiming();
        vaciar();
        state.ResumeTiming();
        check(state, [&] { return Svc::aplicarImportacion(plan); }, rows, 0);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The same file over an inventory that holds every code: one transaction of updates.
void BM_EscribirActualizaciones(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = xlsxFile(rows);
    const PlanImportacionProductos plan = Svc::prepararImportacion(path, mapeo(path));
    vaciar();
    Svc::aplicarImportacion(plan);
    for (auto _ : state)
        check(state, [&] { return Svc::aplicarImportacion(plan); }, 0, rows);
    state.SetItemsProcessed(state.iterations() * rows);
}

void llenar(int rows)
{
    vaciar();
    const QString path = xlsxFile(rows);
    Svc::aplicarImportacion(Svc::prepararImportacion(path, mapeo(path)));
}

void BM_ExportarCsv(benchmark::State &state)
{
    const int rows = int(state.range(0));
    llenar(rows);
    const QString out = workDir().filePath(QStringLiteral("export"));
    for (auto _ : state)
        if (!Svc::exportarProductosCSVSync(out))
            state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ExportarXlsx(benchmark::State &state)
{
    const int rows = int(state.range(0));
    llenar(rows);
    const QString out = workDir().filePath(QStringLiteral("export"));
    for (auto _ : state)
        if (!Svc::exportarProductosXLSXSync(out))
            state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * rows);
}

// What an export costs the UI thread: reading the products.
void BM_LeerProductosParaExportar(benchmark::State &state)
{
    const int rows = int(state.range(0));
    llenar(rows);
    for (auto _ : state) {
        int n = 0;
        SQLiteService::leerInventarioPorNombre([&n](const ResultRow &fila) {
            benchmark::DoNotOptimize(Producto::fromRow(fila));
            ++n;
        });
        if (n != rows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

BENCHMARK(BM_ImportarXlsxNuevos)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepararXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscribirNuevos)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscribirActualizaciones)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerProductosParaExportar)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportarCsv)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportarXlsx)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The import's console lines would drown the report.
    qSetMessagePattern(QString());
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    WorkshopGenerator::entrarComoAdministrador(); // the import needs the rights of "inventario"
    QTemporaryDir dbDir;
    QDir::setCurrent(dbDir.path());
    SQLiteService::initDB();
    return WorkshopGenerator::runBenchmarks(argc, argv);
}

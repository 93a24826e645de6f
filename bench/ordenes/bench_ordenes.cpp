// The order board's work at a busy workshop's size (100 000 orders):
//
//   bench_ordenes [--db-dir=<folder>] [Google Benchmark flags]
//
// - the board's one load (every order with its customer and device fields, as records), alone
//   and with the board's own preparation of the search text;
// - the sqlite3 shell running the same statement on the same file (its own "Run Time: real");
// - the page's first paint: created, loaded and painted in a 1280 × 800 window;
// - one keystroke of the search and one change of the technician filter, each with the
//   columns' reset and a repaint.
// Opens <folder>/databases/quorvex.db (default bench-data/large), generating it when missing.
#include "bench_pantallas.h"
#include "workshop_generator.h"

#include "core/database/sqlite_service.h"
#include "core/navigation/app_providers.h"
#include "modules/ordenes/kanban_ordenes.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "shared/widgets/search_field.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The board's statement as the data layer runs it.
const QString kSentencia = QStringLiteral(
    "SELECT o.*, c.nombre as cliente_nombre, c.telefono as cliente_telefono, c.email as cliente_email, "
    "e.marca as equipo_marca, e.modelo as equipo_modelo, e.numero_serie as equipo_serie "
    "FROM ordenes o LEFT JOIN clientes c ON o.cliente_id = c.id LEFT JOIN equipos e ON o.equipo_id = e.id "
    "ORDER BY o.fecha_ingreso DESC");

void BM_leerOrdenes(benchmark::State &state)
{
    qsizetype n = 0;
    for (auto _ : state) {
        n = KanbanOrdenes::leerOrdenes().size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["ordenes"] = double(n);
}

void BM_cargarTablero(benchmark::State &state)
{
    for (auto _ : state) {
        KanbanOrdenes k;
        k.setOrdenes(KanbanOrdenes::leerOrdenes());
        benchmark::DoNotOptimize(k.totalVisibles());
    }
}

// The shell's own timing of the same statement, output discarded.
void BM_shellSqlite(benchmark::State &state)
{
    const QString archivo = SQLiteService::databasePath();
    const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
    for (auto _ : state) {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {archivo});
        if (!shell.waitForStarted()) {
            state.SkipWithError("sqlite3 no está instalado");
            return;
        }
        shell.write((QStringLiteral(".output /dev/null\n.timer on\n") + kSentencia + QStringLiteral(";\n")).toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const QRegularExpressionMatch m = real.match(QString::fromUtf8(shell.readAllStandardOutput()));
        if (!m.hasMatch()) {
            state.SkipWithError("sin tiempo del shell");
            return;
        }
        state.SetIterationTime(m.captured(1).toDouble());
    }
}

// From the page's creation to its first painted frame with every order loaded.
void BM_primerPintado(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto *page = new OrdenesKanbanPage;
        page->resize(BenchPantallas::kArea);
        page->show();
        page->_cargarOrdenes();
        page->repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        state.counters["visibles"] = page->datos().totalVisibles();
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
}

// One keystroke: the text typed so far is `texto`; filter, five column resets, repaint.
void BM_teclaBusqueda(benchmark::State &state, const char *texto)
{
    OrdenesKanbanPage page;
    page.resize(BenchPantallas::kArea);
    page.show();
    page._cargarOrdenes();
    const QString t = QString::fromUtf8(texto);
    for (auto _ : state) {
        page.busqueda()->setText(t);
        page.repaint();
        state.PauseTiming();
        page.busqueda()->clear();
        page.repaint();
        state.ResumeTiming();
    }
    page.busqueda()->setText(t);
    state.counters["visibles"] = page.datos().totalVisibles();
}

void BM_filtroTecnico(benchmark::State &state)
{
    OrdenesKanbanPage page;
    page.resize(BenchPantallas::kArea);
    page.show();
    page._cargarOrdenes();
    const QString nombre = page.datos().tecnicos().value(0);
    for (auto _ : state) {
        page._seleccionarTecnico(nombre);
        page.repaint();
        state.PauseTiming();
        page._seleccionarTecnico(std::nullopt);
        page.repaint();
        state.ResumeTiming();
    }
    page._seleccionarTecnico(nombre);
    state.counters["visibles"] = page.datos().totalVisibles();
}

void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

BENCHMARK(BM_leerOrdenes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_shellSqlite)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_cargarTablero)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_primerPintado)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_teclaBusqueda, una_letra, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, numero, "ord-2024")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, problema, "pantalla")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, sin_resultado, "zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filtroTecnico)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QString carpeta = QDir::current().absoluteFilePath(QStringLiteral("bench-data/large"));
    std::vector<char *> resto;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--db-dir=", 9) == 0)
            carpeta = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[i] + 9));
        else
            resto.push_back(argv[i]);
    }
    int n = int(resto.size());
    const auto app = BenchPantallas::crearApp(n, resto.data());
    qInstallMessageHandler(silencio);
    AppProviders providers;
    if (!WorkshopGenerator::openOrGenerate(carpeta))
        return 1;
    return WorkshopGenerator::runBenchmarks(n, resto.data());
}

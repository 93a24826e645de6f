// The customer import at a busy workshop's size.
//
//   bench_clientes_import [--dir=<folder>] [Google Benchmark flags]
//
// Works in a temporary folder below <folder> (default: bench-data/clientes_import below the
// working directory), on disk like the program's own database. The workbook is written by
// libxlsxwriter: 10 000 customers with name, surname, phone, e-mail, address and notes.
//
// BM_importarXlsx         decode the workbook and import it into an empty database (10 000 new)
// BM_reimportarXlsx       import it again into a database of 50 000 customers (10 000 updates)
// BM_importarXlsxAsync    the window's path: decoding on a worker, writing in steps on the event loop
// BM_importarCsv50k       read a CSV of 50 000 customers and import it into an empty database
// BM_cargaPlanaCsv50k     the same file loaded by the sqlite3 shell into the same table, in one
//                         transaction (`.import` into a scratch table, then one INSERT … SELECT)
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "core/records/tecnico.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <xlsxwriter.h>

namespace {

// The workbook's row count is also where the filler customers of BM_reimportarXlsx start
// numbering, so it has to stay below kClientesBase.
constexpr int kFilasArchivo = 10000;
constexpr int kClientesBase = 50000;

// Must be final before the first call of trabajo(), and absolute, because Base changes the working
// directory while the benchmarks run.
QString g_carpeta;

// Drops every Qt message, the text of qFatal included; qFatal still ends the process.
void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}

// The folder is created on the first call, below the g_carpeta of that moment; later changes of
// g_carpeta have no effect. It holds the generated files and the database folders, and is removed
// when the static is destroyed at exit.
QTemporaryDir &trabajo()
{
    static QTemporaryDir dir(QDir(g_carpeta).filePath(QStringLiteral("trabajo-XXXXXX")));
    return dir;
}

// The second part alone makes each number distinct. For i = 12345 the prefix digit is 12 % 10 = 2
// and the rest 100000 + 12345, which gives "092 112345".
QString telefono(int i)
{
    return QStringLiteral("09%1 %2").arg(i / 1000 % 10).arg(100000 + i);
}

constexpr int kFilasCsv = 50000;

// The cells follow the column order that both header rows and the shell's scratch table use, so a
// change here must be made in all three. The address has a comma in every row, which exercises CSV
// quoting, and only rows with i divisible by 4 have notes: row 5 has none, row 8 does.
QStringList celdasCliente(int i)
{
    return {QStringLiteral("Cliente %1").arg(i),
            QStringLiteral("Pérez Núñez"),
            telefono(i),
            QStringLiteral("cliente%1@correo.com").arg(i),
            QStringLiteral("Av. 18 de Julio %1, apto %2").arg(1000 + i % 900).arg(i % 12),
            i % 4 ? QString() : QStringLiteral("Prefiere WhatsApp")};
}

// Written once per process and then served from the cached path. The benchmarks call it before
// their loop, so generating the workbook is never timed.
QString xlsxClientes()
{
    static QString ruta;
    if (!ruta.isEmpty())
        return ruta;
    ruta = trabajo().filePath(QStringLiteral("clientes_%1.xlsx").arg(kFilasArchivo));
    lxw_workbook *wb = workbook_new(QFile::encodeName(ruta).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Clientes");
    const char *encabezados[] = {"Nombre", "Apellido", "Celular", "E-mail", "Dirección", "Observaciones"};
    for (int c = 0; c < 6; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), encabezados[c], nullptr);
    // Row 0 holds the headers, so customer i goes to row i + 1. Empty cells are left out, and
    // three of four customers have no notes cell at all.
    for (int i = 0; i < kFilasArchivo; ++i) {
        const QStringList celdas = celdasCliente(i);
        for (int c = 0; c < 6; ++c)
            if (!celdas[c].isEmpty())
                worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), celdas[c].toUtf8().constData(), nullptr);
    }
    // libxlsxwriter assembles the file on closing, so a folder that can't be written shows up here
    // and not at workbook_new.
    if (workbook_close(wb) != LXW_NO_ERROR)
        qFatal("no se pudo escribir %s", qPrintable(ruta));
    return ruta;
}

QString csvClientes()
{
    static QString ruta;
    if (!ruta.isEmpty())
        return ruta;
    ruta = trabajo().filePath(QStringLiteral("clientes_%1.csv").arg(kFilasCsv));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("no se pudo escribir %s", qPrintable(ruta));
    QByteArray texto = "Nombre,Apellido,Celular,E-mail,Dirección,Observaciones\n";
    for (int i = 0; i < kFilasCsv; ++i) {
        QStringList celdas = celdasCliente(i);
        // Without the quotes the comma in the address would split it into two columns. Quotes
        // inside a cell are not doubled, so the generated texts must not contain any.
        for (QString &c : celdas)
            if (c.contains(QLatin1Char(',')))
                c = QLatin1Char('"') + c + QLatin1Char('"');
        texto += celdas.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    f.write(texto);
    f.close();
    return ruta;
}

// A fresh database in its own folder, with an administrator signed in.
class Base {
public:
    Base() : m_dir(QDir(trabajo().path()).filePath(QStringLiteral("db-XXXXXX")))
    {
        // Working directory first, then the database, then the technician, then the sign-in:
        // initDB opens its file below the current directory, and login needs the name and PIN just
        // stored.
        QDir::setCurrent(m_dir.path());
        SQLiteService::initDB();
        SQLiteService::insertTecnico(Tecnico{.nombre = QStringLiteral("Jefa"),
                                             .pinHash = AuthService::hashPin(QStringLiteral("1111")),
                                             .rol = QStringLiteral("admin"),
                                             .activo = true}
                                         .toMap());
        if (!AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111")))
            qFatal("no se pudo entrar");
    }
    ~Base()
    {
        SQLiteService::factoryReset(); // an administrator's operation: before signing out
        AuthService::instance().logout();
    }

private:
    // Being a member, it is destroyed after the destructor's body, so the folder disappears only
    // once the reset and the sign-out are done.
    QTemporaryDir m_dir;
};

// The first row is taken as the header row, without a check, so filas must not be empty.
MapeoClientes mapeoDe(const TabularRows &filas)
{
    return ImportacionTabular::sugerirMapeo(ImportacionTabular::textosEncabezado(filas.first()),
                                            ImportExportClientesService::definicion());
}

// Runs the import and checks its counters; an import that raised skips the benchmark with its text.
template <typename F> void comprobar(benchmark::State &state, F &&importar, int nuevos, int actualizados)
{
    try {
        // The import runs in here, so callers inside a timed stretch time it together with the
        // check of its counters.
        const ResultadoImportacion r = importar();
        if (r.nuevos != nuevos || r.actualizados != actualizados || r.errores != 0)
            state.SkipWithError(qPrintable(QStringLiteral("resultado inesperado: %1 %2 %3")
                                               .arg(r.nuevos)
                                               .arg(r.actualizados)
                                               .arg(r.errores)));
    } catch (const std::exception &e) {
        state.SkipWithError(qPrintable(QStringLiteral("resultado inesperado: ") + errorText(e)));
    }
}

// Import with the longest step between two progress calls (the longest the window waits).
ResultadoImportacion importar(const TabularRows &filas, double &pasoMaxMs)
{
    QElapsedTimer paso;
    // The clock starts before the mapping is worked out, so the first step includes it. What
    // happens after the last progress call is not counted.
    paso.start();
    pasoMaxMs = 0;
    return ImportExportClientesService::importarFilas(mapeoDe(filas), filas, [&](int, int) {
        pasoMaxMs = std::max(pasoMaxMs, double(paso.nsecsElapsed()) / 1e6);
        paso.restart();
    });
}

void BM_importarXlsx(benchmark::State &state)
{
    const QString ruta = xlsxClientes();
    double pasoMax = 0, lecturaMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets an empty database, otherwise the second one would find the customers
        // of the first and report updates instead of 10 000 new.
        auto base = std::make_unique<Base>();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const TabularRows filas = ImportacionTabular::leer(ruta);
        // Holds the reading time of the last iteration only, while paso_max_ms is the maximum over
        // all of them.
        lecturaMs = double(t.nsecsElapsed()) / 1e6;
        double paso = 0;
        comprobar(state, [&] { return importar(filas, paso); }, kFilasArchivo, 0);
        pasoMax = std::max(pasoMax, paso);
        state.PauseTiming();
        // Dropped by hand while the clock is stopped; left to the end of the scope, the reset and
        // the removal of the folder would be timed.
        base.reset();
        state.ResumeTiming();
    }
    state.counters["lectura_ms"] = lecturaMs;
    state.counters["paso_max_ms"] = pasoMax;
    state.SetItemsProcessed(state.iterations() * kFilasArchivo);
}

void BM_reimportarXlsx(benchmark::State &state)
{
    const QString ruta = xlsxClientes();
    Base base;
    // Decoded once outside the loop, so unlike BM_importarXlsx this case times the import alone.
    const TabularRows filas = ImportacionTabular::leer(ruta);
    double paso = 0;
    // Creates the 10 000 customers that the timed imports then update.
    importar(filas, paso);
    Database &db = SQLiteService::database();
    db.transaction([&] {
        // Starting at 10 000 adds 40 000 customers, 50 000 in all, whose phones and e-mails don't
        // coincide with the workbook's.
        for (int i = kFilasArchivo; i < kClientesBase; ++i)
            db.insert(QStringLiteral("clientes"),
                      {{QStringLiteral("nombre"), QStringLiteral("Otro %1").arg(i)},
                       {QStringLiteral("apellido"), QStringLiteral("García")},
                       {QStringLiteral("telefono"), telefono(i)},
                       {QStringLiteral("email"), QStringLiteral("otro%1@correo.com").arg(i)}});
    });
    double pasoMax = 0;
    for (auto _ : state) {
        comprobar(state, [&] { return importar(filas, paso); }, 0, kFilasArchivo);
        pasoMax = std::max(pasoMax, paso);
    }
    state.counters["paso_max_ms"] = pasoMax;
    state.SetItemsProcessed(state.iterations() * kFilasArchivo);
}

void BM_importarXlsxAsync(benchmark::State &state)
{
    const QString ruta = xlsxClientes();
    // Only the mapping is prepared here. The timed call receives the path and decodes the file
    // again.
    const MapeoClientes mapeo = mapeoDe(ImportacionTabular::leer(ruta));
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<Base>();
        state.ResumeTiming();
        QFutureWatcher<ResultadoImportacion> vigia;
        QEventLoop bucle;
        // Connected before setFuture so that the end can't be missed. The signal arrives through
        // the event loop, so exec() also returns when the import has already finished.
        QObject::connect(&vigia, &QFutureWatcherBase::finished, &bucle, &QEventLoop::quit);
        vigia.setFuture(ImportExportClientesService::importarConMapeoAsync(mapeo, ruta));
        bucle.exec();
        // result() rethrows what the import raised, so it is called where comprobar can catch it.
        comprobar(state, [&] { return vigia.result(); }, kFilasArchivo, 0);
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFilasArchivo);
}

void BM_importarCsv50k(benchmark::State &state)
{
    const QString ruta = csvClientes();
    double pasoMax = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<Base>();
        state.ResumeTiming();
        const TabularRows filas = ImportacionTabular::leer(ruta);
        double paso = 0;
        comprobar(state, [&] { return importar(filas, paso); }, kFilasCsv, 0);
        pasoMax = std::max(pasoMax, paso);
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    state.counters["paso_max_ms"] = pasoMax;
    state.SetItemsProcessed(state.iterations() * kFilasCsv);
}

// The program's database with its triggers and indexes, loaded by the shell with the program's
// durability (rollback journal, synchronous EXTRA) so that both write the same.
void BM_cargaPlanaCsv50k(benchmark::State &state)
{
    const QString ruta = csvClientes();
    // The table exists before the import, so the header line must be skipped or it would become a
    // customer. arg() replaces only %1: the strftime codes have no digit after the percent sign.
    // NULLIF stores missing notes as NULL.
    const QString guion =
        QStringLiteral("PRAGMA synchronous = EXTRA;\n"
                       "BEGIN;\n"
                       "CREATE TEMP TABLE carga(nombre, apellido, telefono, email, direccion, notas);\n"
                       ".import --csv --skip 1 '%1' carga\n"
                       "INSERT INTO clientes(nombre, apellido, telefono, email, direccion, notas, fecha_creacion, "
                       "ultima_modificacion) SELECT nombre, apellido, telefono, email, direccion, NULLIF(notas, ''), "
                       "strftime('%Y-%m-%dT%H:%M:%f', 'now'), strftime('%Y-%m-%dT%H:%M:%f', 'now') FROM carga;\n"
                       "COMMIT;\n")
            .arg(ruta);
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<Base>();
        const QString db = SQLiteService::databasePath();
        state.ResumeTiming();
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {db});
        shell.write(guion.toUtf8());
        // The end of input makes the shell exit; without it waitForFinished would sit out its ten
        // minutes. Starting the process is part of the measured time.
        shell.closeWriteChannel();
        if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
            state.SkipWithError(qPrintable(QStringLiteral("sqlite3: ") + QString::fromUtf8(shell.readAllStandardError())));
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFilasCsv);
}

} // namespace

// Fixed counts keep the library from choosing its own, which it bases on timed work and so would
// ignore the untimed database set-up around each iteration.
BENCHMARK(BM_importarXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_reimportarXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_importarXlsxAsync)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_importarCsv50k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_cargaPlanaCsv50k)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    g_carpeta = QDir::current().absoluteFilePath(QStringLiteral("bench-data/clientes_import"));
    std::vector<char *> rest;
    // Starts at 0 because Qt and the benchmark library both expect the program's name first.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dir=", 6) == 0)
            g_carpeta = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[i] + 6));
        else
            rest.push_back(argv[i]);
    }
    // QCoreApplication keeps a reference to this count and uses the array, so both must outlive it
    // and rest must not grow from here on.
    int restc = int(rest.size());
    QCoreApplication app(restc, rest.data());
    qInstallMessageHandler(silencio); // the import logs nothing per row, sign-in and start-up do
    // The order matters: trabajo() creates its folder inside the one mkpath has just made.
    if (!QDir().mkpath(g_carpeta) || !trabajo().isValid()) {
        std::fprintf(stderr, "No se pudo usar la carpeta %s\n", g_carpeta.toUtf8().constData());
        return 1;
    }
    // Initialize takes out the flags it knows, so whatever is left after the program's name is
    // reported and ends the run with 2.
    benchmark::Initialize(&restc, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restc, rest.data()))
        return 2;
    // Catches what is raised outside comprobar, such as an error while reading the file.
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error: %s\n", errorText(e).toUtf8().constData());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

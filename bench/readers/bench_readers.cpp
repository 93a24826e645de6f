// Reading speed of the tabular readers on generated customer-like files: an XLSX written by
// libxlsxwriter (shared strings, numbers, booleans, dates) and the same rows as CSV.
// Run: build/bench/readers/bench_readers
#include "core/utils/csv_writer.h"
#include "core/utils/tabular_file_reader.h"
#include "core/utils/xlsx_reader.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <xlsxwriter.h>

namespace {

// Made on the first call and shared by every benchmark; the folder and its files go when the
// static is destroyed at program exit, so cached paths stay valid for the whole run.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Returns rows + 1 records, the header first. The comma in the address and the quotes in the note
// make the CSV need quoted fields: i = 501 gives "Calle 1, apto 4" and a note with 501 between
// quotes.
QList<QStringList> sampleRecords(int rows)
{
    QList<QStringList> records{{"nombre", "apellido", "telefono", "email", "direccion", "notas", "saldo", "activo"}};
    for (int i = 0; i < rows; ++i)
        records.append({QStringLiteral("Cliente %1").arg(i), QStringLiteral("Pérez"),
                        QStringLiteral("099 %1").arg(100000 + i), QStringLiteral("cliente%1@correo.com").arg(i),
                        QStringLiteral("Calle %1, apto %2").arg(i % 500).arg(i % 7),
                        QStringLiteral("nota \"%1\"").arg(i), QString::number(i * 1.25),
                        i % 2 ? QStringLiteral("true") : QStringLiteral("false")});
    return records;
}

QString xlsxFile(int rows)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the map keeps one file for each row count, so those calls don't build it again.
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end())
        return it->second;
    const QString path = workDir().filePath(QStringLiteral("clientes_%1.xlsx").arg(rows));
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Clientes");
    lxw_format *date = workbook_add_format(wb);
    // A date is stored as a plain serial number; this cell format is what marks it as a date.
    format_set_num_format(date, "dd/mm/yyyy");
    const QList<QStringList> records = sampleRecords(rows);
    for (int c = 0; c < records[0].size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), records[0][c].toUtf8().constData(), nullptr);
    worksheet_write_string(ws, 0, 8, "alta", nullptr);
    for (int r = 1; r <= rows; ++r) {
        const QStringList &rec = records[r];
        // Only the first six columns go in as text. Columns 6 and 7 are written as a number and a
        // boolean, so the sheet holds typed cells where the CSV has text.
        for (int c = 0; c < 6; ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rec[c].toUtf8().constData(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 6, r * 1.25, nullptr);
        worksheet_write_boolean(ws, lxw_row_t(r), 7, r % 2, nullptr);
        // The remainders keep the month in 1 to 12 and the day in 1 to 28, valid in any month: r =
        // 59 gives 4 December.
        lxw_datetime dt{2024, 1 + r % 12, 1 + r % 28, 0, 0, 0};
        worksheet_write_datetime(ws, lxw_row_t(r), 8, &dt, date);
    }
    // Closing is what writes the file and frees the workbook, so the path is remembered only after
    // it succeeds.
    if (workbook_close(wb) != LXW_NO_ERROR)
        qFatal("could not write %s", qPrintable(path));
    made[rows] = path;
    return path;
}

QString csvFile(int rows)
{
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end())
        return it->second;
    const QString path = workDir().filePath(QStringLiteral("clientes_%1.csv").arg(rows));
    CsvWriter::writeFile(path, sampleRecords(rows));
    made[rows] = path;
    return path;
}

void BM_ReadXlsx(benchmark::State &state)
{
    const int rows = int(state.range(0));
    // Built before the loop, so generating the workbook isn't timed.
    const QString path = xlsxFile(rows);
    for (auto _ : state) {
        const TabularRows read = TabularFileReader::read(path);
        // The header counts as a row: 10000 asked for means 10001 read.
        if (read.size() != rows + 1)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(read);
    }
    // Items are data rows, without the header, which gives rows per second.
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_ReadCsv(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = csvFile(rows);
    for (auto _ : state) {
        const TabularRows read = TabularFileReader::read(path);
        if (read.size() != rows + 1)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_WriteCsv(benchmark::State &state)
{
    // The records are prepared outside the loop, and each iteration writes the same path.
    const QList<QStringList> records = sampleRecords(int(state.range(0)));
    const QString path = workDir().filePath(QStringLiteral("escrito.csv"));
    for (auto _ : state)
        CsvWriter::writeFile(path, records);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ReadXlsx)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsv)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCsv)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

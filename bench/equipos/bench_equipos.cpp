// The equipment list page's work, measured at a busy workshop's size: loading every device with
// its customer's name, searching the loaded list (holder and list model), and storing one large
// photo (decode, fit, JPEG encode, write; the part that runs off the UI thread); the brands in
// use the device form offers.
//
//   bench_equipos [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory), generating it first when it is missing (50 000 devices). Photos are written into a
// temporary documents folder that is removed at the end.
#include "workshop_generator.h"

#include "core/database/sqlite_service_equipos.h"
#include "core/utils/app_error.h"
#include "modules/equipos/models/equipos_list_model.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "core/utils/foto_equipo_helper.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *g_temporal = nullptr;

void BM_cargarEquipos(benchmark::State &state)
{
    EquipoProvider p;
    for (auto _ : state) {
        if (!p.cargarEquipos().isSuccess()) {
            state.SkipWithError("la carga falló");
            break;
        }
        benchmark::DoNotOptimize(p.lista()->filas.size());
    }
    state.counters["equipos"] = double(p.lista()->filas.size());
}

// One keystroke of the search on the loaded list: the holder's search and the list model's filter.
void BM_buscarEquipos(benchmark::State &state, const char *texto)
{
    EquipoProvider p;
    p.cargarEquipos();
    const QString t = QString::fromUtf8(texto);
    qsizetype n = 0;
    for (auto _ : state) {
        n = p.indicesBusqueda(t).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["encontrados"] = double(n);
}

void BM_modeloBusqueda(benchmark::State &state, const char *texto)
{
    EquipoProvider p;
    p.cargarEquipos();
    EquiposListModel m(&p);
    const QString t = QString::fromUtf8(texto);
    for (auto _ : state) {
        m.setBusqueda(t);
        benchmark::DoNotOptimize(m.rowCount());
        m.setBusqueda(QString());
    }
}

// The brands in use, as the device form's brand completer reads them on its first open.
void BM_marcasUsadas(benchmark::State &state)
{
    qsizetype n = 0;
    for (auto _ : state) {
        n = SQLiteService::getMarcasUsadas().size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["marcas"] = double(n);
}

// A 12-megapixel camera picture (4000 × 3000 JPEG) stored as a photo.
void BM_guardarFoto(benchmark::State &state)
{
    const QString origen = g_temporal->filePath(QStringLiteral("camara.jpg"));
    QImage img(4000, 3000, QImage::Format_RGB32);
    QPainter pintor(&img);
    for (int y = 0; y < 3000; y += 100)
        for (int x = 0; x < 4000; x += 100)
            pintor.fillRect(x, y, 100, 100, QColor::fromHsv((x + y) % 360, 160, 200));
    pintor.end();
    img.save(origen, "jpeg", 90);
    for (auto _ : state) {
        const QString ruta = FotoEquipoHelper::guardarFoto(origen, 1);
        state.PauseTiming();
        QFile::remove(ruta);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_cargarEquipos)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_buscarEquipos, una_letra, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_buscarEquipos, marca, "samsung")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_buscarEquipos, sin_resultado, "zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_modeloBusqueda, marca, "samsung")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_marcasUsadas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_guardarFoto)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Photos go to a documents folder of the benchmark's own (HOME is where Linux keeps it).
    QTemporaryDir temporal;
    g_temporal = &temporal;
    qputenv("HOME", temporal.path().toUtf8());
    return WorkshopGenerator::benchMain(argc, argv);
}

// The customer and equipment list pages at a busy workshop's size (50 000 customers and devices),
// each beside a switch to an empty page of the kit (BenchPantallas::PaginaVacia) in the same run:
// - open: the page is built, activated (its rows loaded or taken from what was kept), laid out
//   and drawn at 1280 × 800. "primera_ms"/"primera_cpu_ms" is the first open of the process (rows
//   read from the database); the repeated runs are returns to the page with nothing changed.
// - keystroke: one letter typed into the search until the list is drawn again.
//
//   bench_clientes_equipos_lista [--db-dir=<folder>] [Google Benchmark flags]
//
// Opens <folder>/databases/quorvex.db (default folder: bench-data/large below the working
// directory), generating it first when it is missing. Run it under Xvfb with QT_ACCESSIBILITY=1
// and the accessibility bus up to measure the same with assistive technology listening.
#include "bench_pantallas.h"
#include "workshop_generator.h"

#include "core/navigation/app_providers.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/equipos/models/equipos_list_model.h"
#include "modules/equipos/pages/equipos_page.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

using BenchPantallas::kArea;
using BenchPantallas::pintar;

template <typename Page> void abrir(QImage &lienzo, int &filas)
{
    auto *page = new Page;
    page->resize(kArea);
    page->show();
    page->activate();
    QCoreApplication::sendPostedEvents();
    pintar(page, lienzo);
    if constexpr (std::is_same_v<Page, ClientesPage>)
        filas = page->model()->rowCount();
    else if constexpr (std::is_same_v<Page, EquiposPage>)
        filas = page->modelo()->rowCount();
    delete page;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename Page> void BM_abrir(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    QImage lienzo(kArea, QImage::Format_ARGB32_Premultiplied);
    int filas = 0;
    BenchPantallas::medirPrimera(state, primera, [&] { abrir<Page>(lienzo, filas); });
    for (auto _ : state)
        abrir<Page>(lienzo, filas);
    state.counters["filas"] = filas;
}

template <typename Page> void BM_tecla(benchmark::State &state, const char *texto)
{
    QImage lienzo(kArea, QImage::Format_ARGB32_Premultiplied);
    Page page;
    page.resize(kArea);
    page.show();
    page.activate();
    QLineEdit *campo = nullptr;
    QListView *lista = nullptr;
    if constexpr (std::is_same_v<Page, ClientesPage>) {
        campo = page.searchField();
        lista = page.listView();
    } else {
        campo = page.campoBusqueda();
        lista = page.lista();
    }
    const QString t = QString::fromUtf8(texto);
    int filas = 0;
    for (auto _ : state) {
        campo->setText(t);
        QCoreApplication::sendPostedEvents();
        pintar(lista->viewport(), lienzo);
        filas = lista->model()->rowCount();
        state.PauseTiming();
        campo->clear();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["encontrados"] = filas;
    // Whether assistive technology was listening (QT_ACCESSIBILITY=1 with the bus up).
    state.counters["accesibilidad"] = QAccessible::isActive() ? 1 : 0;
}

void BM_teclaClientes(benchmark::State &state, const char *texto)
{
    BM_tecla<ClientesPage>(state, texto);
}

void BM_teclaEquipos(benchmark::State &state, const char *texto)
{
    BM_tecla<EquiposPage>(state, texto);
}

void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

BENCHMARK_TEMPLATE(BM_abrir, BenchPantallas::PaginaVacia)->Name("cambio_a_pagina_vacia")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_abrir, ClientesPage)->Name("abrir_clientes")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_abrir, EquiposPage)->Name("abrir_equipos")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaClientes, una_letra, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaClientes, nombre, "maria")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaEquipos, una_letra, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaEquipos, marca, "samsung")->Unit(benchmark::kMillisecond);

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

#pragma once

#include "bench_medida.h"

#include <QSize>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

class QCoreApplication;
class QImage;
class QWidget;

// What the benchmarks that build pages share.
namespace BenchPantallas {

// The content area of the default window: 1280 × 800 less the side bar.
inline constexpr QSize kArea(1280 - 260, 800);

// The application for WorkshopGenerator::benchMain: a QApplication (offscreen unless the
// environment names a platform) with the program's fonts and the light theme.
std::unique_ptr<QCoreApplication> crearApp(int &argc, char **argv);

// Draws the page as the screen would show it.
void pintar(QWidget *page, QImage &lienzo);

// The first run of a step in this process, with the caches still cold: the first call to
// medirPrimera() times `paso` and keeps the figures in `primera`; every call reports them on
// `state` as "primera_ms" and "primera_cpu_ms", beside the repeated runs' own times.
void medirPrimera(benchmark::State &state, std::optional<Tiempo> &primera, const std::function<void()> &paso);

} // namespace BenchPantallas

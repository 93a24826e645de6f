#pragma once

#include "bench_medida.h"

#include "shell/navigation/module_page.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSize>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

class AppProviders;
class AppRouter;
class QCoreApplication;
class QStackedWidget;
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

// With assistive technology listening (QT_ACCESSIBILITY=1, the accessibility bus up and a client
// such as lector_pantalla registered), the program answers the client's questions after the step
// that raised them: this runs the event loop until the client has gone quiet (no call for 60 ms)
// and answers when its last call arrived, in ms after `desde` (0 when none came). Without
// assistive technology it returns at once.
double esperarLector(const QElapsedTimer &desde);

// The reference every page case is read beside: a switch to an empty page of the kit, a page with
// nothing in it and nothing to load, so that "beyond a switch" is what the page itself costs.
// Registered only in the benchmarks, under the manual's route, which no case measures (with
// BENCH_REFERENCIA_MANUAL set, Programa leaves the manual's index there, to compare with figures
// taken against it).
class PaginaVacia : public ModulePage {
public:
    PaginaVacia() { setObjectName(QStringLiteral("paginaVacia")); }
    void reload() override {}
};
inline const QString kRutaVacia = QStringLiteral("/documentacion");
// Where a case leaves from: another empty page in the shell, under the settings' route (no case
// measures it), so that neither the case nor the reference builds the shell and its side bar
// again, as a press on the side bar never does. With BENCH_SALIDA_FUERA_DEL_SHELL set, the cases
// leave from the not-found page instead (the shell built again in every step), as older figures did.
inline const QString kRutaSalida = QStringLiteral("/configuracion");

// The program's window: the real router and shell with every module's pages (and PaginaVacia at
// kRutaVacia), 1280 × 800, shown.
struct Programa {
    Programa();
    ~Programa();
    // Runs what the last step posted (deferred loads, deletions), as the event loop would.
    static void asentar();
    void pintar();
    // A light page to leave from (kRutaSalida).
    void aOtraParte();
    QWidget *paginaActual() const;

    std::unique_ptr<AppProviders> providers;
    std::unique_ptr<QStackedWidget> ventana;
    std::unique_ptr<AppRouter> router;
    QImage lienzo;
};

// The first run of a step in this process, with the caches still cold: the first call to
// medirPrimera() times `paso` and keeps the figures in `primera`; every call reports them on
// `state` as "primera_ms" and "primera_cpu_ms", beside the repeated runs' own times.
void medirPrimera(benchmark::State &state, std::optional<Tiempo> &primera, const std::function<void()> &paso);

} // namespace BenchPantallas

#include "bench_pantallas.h"

#include "core/theme/app_fonts.h"
#include "shell/theme/quorv_theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace BenchPantallas {

std::unique_ptr<QCoreApplication> crearApp(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    AppFonts::registerFonts();
    QuorvTheme::apply(QuorvTheme::lightTheme());
    return app;
}

void pintar(QWidget *page, QImage &lienzo)
{
    QPainter p(&lienzo);
    page->render(&p);
}

void medirPrimera(benchmark::State &state, std::optional<Tiempo> &primera, const std::function<void()> &paso)
{
    if (primera)
        paso();
    else
        primera = medir(paso);
    state.counters["primera_ms"] = primera->realMs;
    state.counters["primera_cpu_ms"] = primera->cpuMs;
}

} // namespace BenchPantallas

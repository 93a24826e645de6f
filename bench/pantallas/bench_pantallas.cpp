#include "bench_pantallas.h"

#include "core/theme/app_fonts.h"
#include "core/navigation/app_providers.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/page_registry.h"
#include "shared/widgets/quorv_theme.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QThread>
#include <QImage>
#include <QPainter>
#include <QStackedWidget>
#include <QWidget>

#include <cstring>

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

namespace {

// Counts the calls the accessibility bridge hands to the UI thread: Qt's D-Bus connection runs in
// a thread of its own and posts each incoming call to the object that answers it.
class ContadorLlamadas : public QObject {
public:
    qint64 llamadas = 0;
    QElapsedTimer *reloj = nullptr;
    double ultimaMs = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MetaCall && o && reloj) {
            const char *clase = o->metaObject()->className();
            if (std::strstr(clase, "Spi") || std::strstr(clase, "DBus")) {
                ++llamadas;
                ultimaMs = double(reloj->nsecsElapsed()) / 1e6;
            }
        }
        return false;
    }
};

} // namespace

double esperarLector(const QElapsedTimer &desde)
{
    if (!QAccessible::isActive())
        return 0;
    static ContadorLlamadas *contador = [] {
        auto *c = new ContadorLlamadas;
        QCoreApplication::instance()->installEventFilter(c);
        return c;
    }();
    QElapsedTimer reloj = desde;
    contador->reloj = &reloj;
    contador->ultimaMs = 0;
    QElapsedTimer quieto;
    quieto.start();
    qint64 vistas = contador->llamadas;
    // The client answers an event after a moment of its own, and one answer may raise more events:
    // quiet means no call for 60 ms.
    while (quieto.elapsed() < 60) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
        if (contador->llamadas != vistas) {
            vistas = contador->llamadas;
            quieto.restart();
        }
    }
    contador->reloj = nullptr;
    return contador->ultimaMs;
}

Programa::Programa()
    : providers(std::make_unique<AppProviders>()), ventana(std::make_unique<QStackedWidget>()),
      router(std::make_unique<AppRouter>(ventana.get()))
{
    registerAllPages(router->pages());
    // BENCH_REFERENCIA_MANUAL keeps the manual's index there, the reference of older figures.
    if (qEnvironmentVariableIsEmpty("BENCH_REFERENCIA_MANUAL"))
        router->pages().add(QStringLiteral("documentacion"), [](const RouteMatch &) { return new PaginaVacia; });
    if (qEnvironmentVariableIsEmpty("BENCH_SALIDA_FUERA_DEL_SHELL"))
        router->pages().add(QStringLiteral("configuracion"), [](const RouteMatch &) { return new PaginaVacia; });
    ventana->resize(1280, 800);
    ventana->show();
    // Under Xvfb no window manager activates the window, and a listening reader then hears no
    // change of focus at all (and asks nothing a screen reader asks on one): activate it, as a
    // desktop does.
    ventana->activateWindow();
    providers->configuracion().loadAllConfig();
    lienzo = QImage(ventana->size(), QImage::Format_ARGB32_Premultiplied);
    asentar();
}

Programa::~Programa()
{
    asentar();
    // Pages go before the router and the holders they use.
    ventana.reset();
    router.reset();
    asentar();
}

void Programa::asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Programa::pintar()
{
    // On an X server (Xvfb, with or without a reader), the window's own repaint flushed and a round
    // trip, so the step ends when the server has the picture; offscreen, the window drawn into an image.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        ventana->repaint();
        QGuiApplication::sync();
        return;
    }
    QPainter p(&lienzo);
    ventana->render(&p);
}

void Programa::aOtraParte()
{
    router->go(qEnvironmentVariableIsEmpty("BENCH_SALIDA_FUERA_DEL_SHELL") ? kRutaSalida
                                                                           : QStringLiteral("/bench-sin-pagina"));
    asentar();
}

QWidget *Programa::paginaActual() const
{
    return router->currentPage();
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

#include "shell/window/window_config.h"

#include "core/utils/log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// Quits the loop once the window has painted: the flush follows the paint, and what the paint
// queued (the start-up measurement among it) runs first, so the loop ends two turns later.
class VigiaDePintura : public QObject {
public:
    VigiaDePintura(QWidget *ventana, QEventLoop &loop) : m_ventana(ventana), m_loop(loop) {}
    bool pintada = false;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !pintada && obj->isWidgetType() &&
            static_cast<QWidget *>(obj)->window() == m_ventana) {
            pintada = true;
            QTimer::singleShot(0, &m_loop, [this] { QTimer::singleShot(0, &m_loop, &QEventLoop::quit); });
        }
        return QObject::eventFilter(obj, event);
    }

private:
    QWidget *m_ventana;
    QEventLoop &m_loop;
};

} // namespace

void WindowConfig::initialize(QWidget *window)
{
    const QSize initial(1280, 800);
    window->resize(initial);
    window->setMinimumSize(900, 650);
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(0, 0), initial);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->setWindowTitle(QStringLiteral("Quorvex Workshop"));
    window->show();
    Log::line(QStringLiteral("[WindowConfig] 🪟 Ventana inicializada correctamente"));
    Log::line(QStringLiteral("[WindowConfig] Tamaño inicial: %1x%2")
                  .arg(double(initial.width()), 0, 'f', 1)
                  .arg(double(initial.height()), 0, 'f', 1));
}

bool WindowConfig::waitForFirstFrame(QWidget *window, int limitMs)
{
    QEventLoop loop;
    VigiaDePintura vigia(window, loop);
    // Any widget of the window may be the one that paints.
    QCoreApplication::instance()->installEventFilter(&vigia);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&vigia);
    // The frame reaches the window system before the caller's long work, not after it.
    if (vigia.pintada)
        QGuiApplication::sync();
    return vigia.pintada;
}

#include "shell/window/window_config.h"

#include "core/utils/log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the paints of one window; lives as the window's child, so it goes with it.
class VigiaDePintura : public QObject {
public:
    VigiaDePintura(QWidget *ventana, std::function<void()> luego, int limiteMs)
        : QObject(ventana), m_ventana(ventana), m_luego(std::move(luego))
    {
        // Any widget of the window may be the one that paints.
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(limiteMs, this, [this] { terminar(false); });
    }
    ~VigiaDePintura() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_pintada && obj->isWidgetType() &&
            static_cast<QWidget *>(obj)->window() == m_ventana) {
            m_pintada = true;
            // The flush follows the paint; what the paint queued runs before us.
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { terminar(true); }); });
        }
        return QObject::eventFilter(obj, event);
    }

private:
    void terminar(bool dibujada)
    {
        if (m_hecho)
            return;
        m_hecho = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The frame reaches the window system before the caller's long work, not after it.
        if (dibujada)
            QGuiApplication::sync();
        const std::function<void()> luego = std::move(m_luego);
        deleteLater();
        luego();
    }

    QWidget *m_ventana;
    std::function<void()> m_luego;
    bool m_pintada = false;
    bool m_hecho = false;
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

void WindowConfig::afterFirstFrame(QWidget *window, std::function<void()> then, int limitMs)
{
    new VigiaDePintura(window, std::move(then), limitMs);
}

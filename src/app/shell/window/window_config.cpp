#include "shell/window/window_config.h"

#include "core/utils/log.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

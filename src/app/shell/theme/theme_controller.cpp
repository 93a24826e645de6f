/*
 * Turns changes of the provider's mode into an applied theme. The constructor applies the first
 * theme directly; after that each changed() signal runs update(), which compares brightness,
 * covers the window, applies and then reports.
 */
#include "shell/theme/theme_controller.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

ThemeController::ThemeController(ThemeProvider *provider, QObject *parent) : QObject(parent), m_provider(provider)
{
    m_brightness = QuorvTheme::brightnessFor(provider->themeMode());
    QuorvTheme::apply(QuorvTheme::forBrightness(m_brightness));
    connect(provider, &ThemeProvider::changed, this, &ThemeController::update);
}

void ThemeController::update()
{
    if (!m_provider)
        return;
    const Theme::Brightness next = QuorvTheme::brightnessFor(m_provider->themeMode());
    // Two modes can give the same brightness, for example System on a dark desktop and Dark;
    // nothing is repainted then.
    if (next == m_brightness)
        return;
    m_brightness = next;
    // Must run before apply(): the cover is a grab of the window and has to catch the old look.
    crossFade();
    QuorvTheme::apply(QuorvTheme::forBrightness(next));
    emit themeApplied(next);
}

void ThemeController::crossFade()
{
    if (!m_window || !m_window->isVisible() || m_window->size().isEmpty())
        return;
    // A picture of the old look laid over the window fades out while the new look is live.
    auto *cover = new QLabel(m_window);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setPixmap(m_window->grab());
    cover->setGeometry(m_window->rect());
    cover->show();
    cover->raise();
    auto *effect = new QGraphicsOpacityEffect(cover);
    effect->setOpacity(1.0);
    cover->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", cover);
    fade->setDuration(kFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // The effect and the animation are children of the cover, so deleting it frees all three.
    connect(fade, &QPropertyAnimation::finished, cover, &QObject::deleteLater);
    fade->start();
}

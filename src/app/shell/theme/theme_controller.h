#pragma once

#include "shared/widgets/quorv_theme.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the application's theme in step with a ThemeProvider: applies the dark theme at once,
// then the theme of every new mode, cross-fading the given window over 200 ms.
class ThemeController : public QObject {
    Q_OBJECT
public:
    explicit ThemeController(ThemeProvider *provider, QObject *parent = nullptr);

    // The window whose old look fades out when the theme changes (none: switch instantly).
    void setWindow(QWidget *window) { m_window = window; }
    Theme::Brightness brightness() const { return m_brightness; }

    static constexpr int kFadeMs = 200;

signals:
    void themeApplied(Theme::Brightness brightness);

private:
    void update();
    void crossFade();

    QPointer<ThemeProvider> m_provider;
    QPointer<QWidget> m_window;
    Theme::Brightness m_brightness = Theme::Brightness::Dark;
};

#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

// The one place that turns icon names into pictures. Hyphenated names ("credit-card") are
// Lucide icons bundled as SVG under :/icons/lucide/; underscore names ("phone_android") are
// glyphs of the bundled Material icon font, drawn by MaterialIcons (core/theme/app_fonts.h).
// Icons are drawn in the colour asked for, at whatever size the view asks.
class IconRegistry {
public:
    IconRegistry() = delete;

    static QString lucidePath(const QString &nombre);
    static bool hasLucide(const QString &nombre);
    // The icon's SVG with its strokes in `color`; empty when there is no such icon.
    static QByteArray lucideSvg(const QString &nombre, const QColor &color);
    // Transparent image of `size`; a transparent image when there is no such icon.
    static QImage renderLucide(const QString &nombre, const QSize &size, const QColor &color);
    static QIcon lucideIcon(const QString &nombre, const QColor &color);
};

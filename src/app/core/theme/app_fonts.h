#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The font files the program carries (Inter and the Material icon font), registered with the
// font database once at start, each unless the machine has the same face installed already, so
// that nothing depends on fonts installed on the machine.
class AppFonts {
public:
    // Registers every bundled font; safe to call more than once. Answers the families known
    // afterwards (empty when none could be loaded).
    static QStringList registerFonts();
    static QString interFamily() { return QStringLiteral("Inter"); }
    static QString iconFamily() { return QStringLiteral("Material Icons"); }
    // Inter at a pixel size and weight, the font of every painted list row.
    static QFont inter(int pixelSize, QFont::Weight weight = QFont::Normal)
    {
        QFont f(interFamily());
        f.setPixelSize(pixelSize);
        f.setWeight(weight);
        return f;
    }
};

// Material icons drawn from the icon font by their ligature name ("close", "check_circle").
// Pixmaps are drawn once per name, colour, size and pixel ratio and then come from the
// application's pixmap cache, so they are for the UI thread only.
class MaterialIcons {
public:
    static QFont font(int pixelSize);
    static QPixmap pixmap(const QString &name, const QColor &color, int pixelSize = 24, qreal devicePixelRatio = 1.0);
    static QIcon icon(const QString &name, const QColor &color, int pixelSize = 24);
};

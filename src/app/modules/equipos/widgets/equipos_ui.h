#pragma once

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QString>

// Small pieces the equipment pages share: icon pixmaps, the date form of the cards and
// the fixed colours of the module.
class EquiposUi {
public:
    EquiposUi() = delete;

    // A Material icon (ligature name) as a pixmap for the screen's pixel ratio.
    static QPixmap icono(const QString &nombre, const QColor &color, int px, qreal escala);
    // The card colour of the type-icon boxes: the theme's primary, faint over the card surface.
    static QColor contenedorPrimario();
    // Section headings of the detail page.
    static QColor colorSeccion() { return QColor(0x0D, 0x94, 0x88); }
    // Day/month/year with two-digit day and month.
    static QString fecha(const QDateTime &fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy")); }
};

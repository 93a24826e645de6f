#pragma once

#include "shared/widgets/text_shade.h"

#include <QColor>
#include <QFrame>

class QPainter;

// A rounded box painted from the theme in force: a card (card surface and border), a tinted box
// of one colour (a light fill of it with a faint border), which reads on light and dark pages
// alike, or a shaded box (the highest surface tone, half transparent, no border: a problem card,
// a note). Labels and text buttons inside take a shade of their colour that reads on the box's
// fill (TextShade).
class PanelFrame : public QFrame, public PaintedSurface {
    Q_OBJECT
public:
    enum class Look {
        Card,  // card surface and border
        Tint,  // light fill of a colour with a faint border of it
        Plain, // nothing (a clickable panel shows its hover only)
        Shade, // the highest surface tone at half opacity, no border
    };

    explicit PanelFrame(Look look, const QColor &color = QColor(), QWidget *parent = nullptr);

    void setRadius(int radius) { m_radius = radius; }
    // The tint's colour (a status box that turns from orange to green); the texts inside take
    // their shades again.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    Look look() const { return m_look; }

    QColor surfaceColor() const override;

    // Paints the box; `resaltado` marks hover or focus of a clickable one.
    static void pintar(QPainter &painter, const QRect &rect, Look look, const QColor &color, int radius,
                       bool resaltado);
    // The opaque fill of a box of `look` and `color` over `behind` (invalid for a plain box).
    static QColor fillOver(Look look, const QColor &color, const QColor &behind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QColor m_color;
    int m_radius = 12;
};

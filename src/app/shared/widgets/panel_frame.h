#pragma once

#include <QColor>
#include <QFrame>

class QPainter;

// A rounded box painted from the theme in force: a card (card surface and border), or a tinted
// box of one colour (a light fill of it with a faint border), which reads on light and dark
// pages alike.
class PanelFrame : public QFrame {
    Q_OBJECT
public:
    enum class Look {
        Card,  // card surface and border
        Tint,  // light fill of a colour with a faint border of it
        Plain, // nothing (a clickable panel shows its hover only)
    };

    explicit PanelFrame(Look look, const QColor &color = QColor(), QWidget *parent = nullptr);

    void setRadius(int radius) { m_radius = radius; }
    // The tint's colour (a status box that turns from orange to green).
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }

    // Paints the box; `resaltado` marks hover or focus of a clickable one.
    static void pintar(QPainter &painter, const QRect &rect, Look look, const QColor &color, int radius,
                       bool resaltado);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QColor m_color;
    int m_radius = 12;
};

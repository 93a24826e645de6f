/*
 * Paints a square or round colour sample as a button, with a glow, white border and tick when
 * chosen. The widget is larger than the sample by kHalo on each side, and both the glow and the
 * focus ring are drawn in that margin.
 */
#include "shared/widgets/color_swatch.h"

#include "shared/widgets/quorv_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Room around the square for the glow of the chosen one.
constexpr int kHalo = 4;
} // namespace

ColorSwatch::ColorSwatch(const QColor &color, const QString &name, int side, QWidget *parent)
    : QAbstractButton(parent), m_color(color), m_side(side)
{
    setAccessibleName(name);
    setToolTip(name);
    // Relies on m_side being set already: a side of 36 gives a widget of 44.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ColorSwatch::sizeHint() const
{
    return QSize(m_side + 2 * kHalo, m_side + 2 * kHalo);
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(kHalo, kHalo, m_side, m_side);
    const qreal radio = m_round ? m_side / 2.0 : m_side >= 40 ? 8 : 6;
    const bool elegido = isCheckable() && isChecked();
    if (elegido) {
        // From the outside in, with opacity rising from 0.1 at 4 pixels out to 0.25 at 1. The
        // layers overlap, so the glow thickens towards the sample.
        for (int i = kHalo; i > 0; --i) {
            QColor halo = m_color;
            halo.setAlphaF(0.5 / (i + 1));
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawRoundedRect(r.adjusted(-i, -i, i, i), radio + i, radio + i);
        }
    }
    p.setBrush(m_color);
    if (elegido) {
        p.setPen(QPen(Qt::white, 3));
        // Inset by half the 3-pixel pen, which keeps the white border inside the sample.
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), radio, radio);
        QPainterPath marca;
        const QPointF c = r.center();
        // The tick scales with the side: at 48, u is 8 and it runs from 8 left of centre to 8
        // right.
        const qreal u = m_side / 6.0;
        marca.moveTo(c + QPointF(-u, 0));
        marca.lineTo(c + QPointF(-u / 3, u * 0.7));
        marca.lineTo(c + QPointF(u, -u * 0.6));
        p.setPen(QPen(Qt::white, qMax(2.0, m_side / 16.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(marca);
    } else {
        QColor borde = isCheckable() ? QColor(0, 0, 0, 90) : QuorvTheme::current().colors.divider;
        p.setPen(QPen(borde, 1));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
    }
    if (hasFocus()) {
        p.setPen(QPen(QuorvTheme::current().colors.primary, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), radio + 2, radio + 2);
    }
}

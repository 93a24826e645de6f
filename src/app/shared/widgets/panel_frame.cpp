/*
 * Paints rounded boxes in four looks and reports the opaque colour each one ends up with.
 * fillAndBorder() is the single source of both colours, so what pintar() draws and what fillOver()
 * computes for text contrast stay in step. The theme is read at each call, so nothing here caches
 * its colours.
 */
#include "shared/widgets/panel_frame.h"

#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"

#include <QPainter>

namespace {

// The translucent fill and border of a look, as painted over the surface behind the box.
std::pair<QColor, QColor> fillAndBorder(PanelFrame::Look look, const QColor &color, bool resaltado)
{
    const Theme &theme = QuorvTheme::current();
    const ThemeColors &c = theme.colors;
    QColor fill, border;
    switch (look) {
    case PanelFrame::Look::Card:
        fill = c.cardBackground;
        border = resaltado ? c.primary : c.cardBorder;
        break;
    case PanelFrame::Look::Tint:
        fill = color;
        fill.setAlphaF(theme.isDark() ? 0.16f : 0.10f);
        border = color;
        border.setAlphaF(resaltado ? 1.0f : 0.35f);
        break;
    case PanelFrame::Look::Plain:
        fill = resaltado ? c.hover : QColor(Qt::transparent);
        border = Qt::transparent;
        break;
    case PanelFrame::Look::Shade:
        fill = c.surfaceContainerHighest;
        fill.setAlphaF(0.5f);
        border = resaltado ? c.primary : QColor(Qt::transparent);
        break;
    }
    return {fill, border};
}

} // namespace

PanelFrame::PanelFrame(Look look, const QColor &color, QWidget *parent) : QFrame(parent), m_look(look), m_color(color)
{
}

void PanelFrame::setColor(const QColor &color)
{
    m_color = color;
    update();
    // Comes after m_color is stored, because surfaceColor() derives the fill from it.
    TextShade::refit(this);
}

QColor PanelFrame::surfaceColor() const
{
    return fillOver(m_look, m_color, TextShade::surfaceBehind(this));
}

QColor PanelFrame::fillOver(Look look, const QColor &color, const QColor &behind)
{
    if (look == Look::Plain)
        return QColor();
    // Computed without the highlight. A tint on a light theme gives 10% of its colour over 90% of
    // `behind`.
    return ColorContrast::over(fillAndBorder(look, color, false).first, behind);
}

void PanelFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A card the keyboard reaches by itself shows the focus as a clickable one does.
    pintar(p, rect(), m_look, m_color, m_radius, hasFocus());
}


// Takes its whole state as arguments, so a widget that is not a PanelFrame can draw the same box;
// save and restore leave the caller's painter as it was.
void PanelFrame::pintar(QPainter &painter, const QRect &rect, Look look, const QColor &color, int radius,
                        bool resaltado)
{
    const auto [fill, border] = fillAndBorder(look, color, resaltado);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border.alpha() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    // A 1-pixel pen is centred on its path: inset by half a pixel, a box 100 wide is stroked from
    // 0 to 100 instead of being cut at the edges.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

#include "shared/widgets/panel_frame.h"

#include "shell/theme/quorv_theme.h"

#include <QPainter>

PanelFrame::PanelFrame(Look look, const QColor &color, QWidget *parent) : QFrame(parent), m_look(look), m_color(color)
{
}

void PanelFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    pintar(p, rect(), m_look, m_color, m_radius, false);
}

void PanelFrame::pintar(QPainter &painter, const QRect &rect, Look look, const QColor &color, int radius,
                        bool resaltado)
{
    const Theme &theme = QuorvTheme::current();
    const ThemeColors &c = theme.colors;
    QColor fill, border;
    switch (look) {
    case Look::Card:
        fill = c.cardBackground;
        border = resaltado ? c.primary : c.cardBorder;
        break;
    case Look::Tint:
        fill = color;
        fill.setAlphaF(theme.isDark() ? 0.16f : 0.10f);
        border = color;
        border.setAlphaF(resaltado ? 1.0f : 0.35f);
        break;
    case Look::Plain:
        fill = resaltado ? c.hover : QColor(Qt::transparent);
        border = Qt::transparent;
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border.alpha() ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

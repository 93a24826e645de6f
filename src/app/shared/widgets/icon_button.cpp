/*
 * Renders a Material icon as the face of a tool button, in a fixed colour or the theme's. A change
 * of icon or colour goes through pintar(), which builds the icon anew, while the indicator dot is
 * drawn over the finished button and needs only a repaint.
 */
#include "shared/widgets/icon_button.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QEvent>
#include <QPainter>

IconButton::IconButton(const QString &icon, const QString &tooltip, QWidget *parent, const QColor &color, int pixelSize)
    : QToolButton(parent), m_icon(icon), m_color(color), m_pixelSize(pixelSize)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setIconSize(QSize(pixelSize, pixelSize));
    setCursor(Qt::PointingHandCursor);
    pintar();
}

void IconButton::setIconName(const QString &icon)
{
    m_icon = icon;
    pintar();
}

void IconButton::setIndicator(const QColor &color)
{
    m_indicator = color;
    update();
}

void IconButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_indicator.isValid())
        return;
    constexpr int kDot = 12;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QuorvTheme::current().colors.surface, 2));
    p.setBrush(m_indicator);
    // On a button 40 pixels wide the dot spans x 27 to 39 and y 1 to 13; the surface-coloured pen
    // rings it, so it stands apart from the icon.
    p.drawEllipse(QRectF(width() - kDot - 1, 1, kDot, kDot));
}

void IconButton::setColor(const QColor &color)
{
    m_color = color;
    pintar();
}

void IconButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange && !m_color.isValid())
        pintar();
    QToolButton::changeEvent(event);
}

void IconButton::pintar()
{
    setIcon(MaterialIcons::icon(m_icon, m_color.isValid() ? m_color : QuorvTheme::current().colors.icon, m_pixelSize));
}

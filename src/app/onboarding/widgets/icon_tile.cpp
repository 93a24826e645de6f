/*
 * Paints a rounded square and, centred over it, the icon name as text in the icon font; the theme
 * colour is resolved at each paint, not stored as a fixed QColor.
 */
#include "onboarding/widgets/icon_tile.h"

#include "core/theme/app_fonts.h"

#include <QPainter>

IconTile::IconTile(const QString &icon, ThemeColor color, const Look &look, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_look(look)
{
    setFixedSize(look.size, look.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconTile::paintEvent(QPaintEvent *)
{
    const QColor color = ThemeIcon::resolve(m_color);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2 px border is centred on its path, so a 1 px inset keeps its outer half inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setBrush(ThemeIcon::withOpacity(color, m_look.fillOpacity));
    if (m_look.borderOpacity > 0)
        p.setPen(QPen(ThemeIcon::withOpacity(color, m_look.borderOpacity), 2));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, m_look.radius, m_look.radius);
    p.setPen(color);
    p.setFont(MaterialIcons::font(m_look.iconSize));
    p.drawText(rect(), Qt::AlignCenter, m_icon);
}

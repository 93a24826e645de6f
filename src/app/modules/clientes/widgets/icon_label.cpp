/*
 * Renders the icon into a pixmap whenever its name, its colour or the palette changes. The paths
 * all end in pintar, which reads the stored members, so a setter has to store its value before
 * calling it.
 */
#include "modules/clientes/widgets/icon_label.h"

#include "core/theme/app_fonts.h"
#include "core/theme/quorv_theme.h"

#include <QEvent>

IconLabel::IconLabel(const QString &icon, int pixelSize, const QColor &color, QWidget *parent)
    : QLabel(parent), m_icon(icon), m_size(pixelSize), m_color(color)
{
    setFixedSize(pixelSize, pixelSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    pintar();
}

void IconLabel::setIconName(const QString &icon)
{
    m_icon = icon;
    pintar();
}

void IconLabel::setColor(const QColor &color)
{
    m_color = color;
    pintar();
}

void IconLabel::changeEvent(QEvent *event)
{
    // A fixed colour does not depend on the theme, so its pixmap is kept.
    if (event->type() == QEvent::PaletteChange && !m_color.isValid())
        pintar();
    QLabel::changeEvent(event);
}

void IconLabel::pintar()
{
    const QColor color = m_color.isValid() ? m_color : QuorvTheme::current().colors.icon;
    setPixmap(MaterialIcons::pixmap(m_icon, color, m_size, devicePixelRatioF()));
}

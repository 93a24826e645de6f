#include "shared/widgets/theme_icon.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QPainter>

ThemeIcon::ThemeIcon(const QString &name, int pixelSize, ThemeColor color, QWidget *parent)
    : QWidget(parent), m_name(name), m_size(pixelSize), m_color(color)
{
    setFixedSize(pixelSize, pixelSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ThemeIcon::ThemeIcon(const QString &name, int pixelSize, const QColor &color, QWidget *parent)
    : ThemeIcon(name, pixelSize, ThemeColor::Icon, parent)
{
    m_fixed = color;
}

void ThemeIcon::setFixedColor(const QColor &color)
{
    m_fixed = color;
    update();
}

void ThemeIcon::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void ThemeIcon::setColor(ThemeColor color)
{
    m_color = color;
    update();
}

QColor ThemeIcon::resolve(ThemeColor color)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    switch (color) {
    case ThemeColor::Primary:
        return c.primary;
    case ThemeColor::Error:
        return c.error;
    case ThemeColor::Icon:
        return c.icon;
    case ThemeColor::Muted:
        return c.textSecondary;
    case ThemeColor::OnSurface:
        return c.onSurface;
    case ThemeColor::Outline:
        return c.outline;
    case ThemeColor::Success:
        return QColor(0x0B, 0xDA, 0x57);
    }
    return c.icon;
}

QColor ThemeIcon::withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

void ThemeIcon::setPixelSize(int pixelSize)
{
    m_size = pixelSize;
    setFixedSize(pixelSize, pixelSize);
    update();
}

QSize ThemeIcon::sizeHint() const
{
    return {m_size, m_size};
}

void ThemeIcon::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void ThemeIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(rect(), m_picture);
        return;
    }
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_fixed.isValid() ? m_fixed : resolve(m_color));
    p.setFont(MaterialIcons::font(m_size));
    p.drawText(rect(), Qt::AlignCenter, m_name);
}

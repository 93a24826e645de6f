/*
 * Draws a short text as a rounded mark, in place of QLabel's own painting. The fill and text
 * colours are worked out again at each paint from the stored colour and look, the current theme
 * and the surface behind, so there is no cached colour to refresh. The size policy is fixed, so a
 * layout gives the pill exactly its sizeHint(); that is why a new text or icon calls
 * updateGeometry() as well as update().
 */
#include "shared/widgets/badge.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_shade.h"

#include <QPainter>

namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 3;
constexpr int kIconGap = 4;
} // namespace

Badge::Badge(const QString &text, const QString &description, QWidget *parent) : QLabel(parent)
{
    setAccessibleDescription(description);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(text);
}

void Badge::setText(const QString &text)
{
    QLabel::setText(text);
    KitAccessibility::setName(this, text);
    updateGeometry();
    update();
}

void Badge::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor Badge::color() const
{
    // The theme is read at each call, so a badge without a colour of its own takes the new primary
    // the next time it paints.
    return m_color.isValid() ? m_color : QuorvTheme::current().colors.primary;
}

void Badge::setLook(Look look)
{
    m_look = look;
    update();
}

void Badge::setRound(int diameter)
{
    m_diameter = diameter;
    setFixedSize(diameter, diameter);
    updateGeometry();
}

QColor Badge::surface() const
{
    // A band, a card, a dialog or a tinted box: whatever is painted behind the pill.
    return TextShade::surfaceBehind(this);
}

QColor Badge::tintOf(const QColor &color, bool dark)
{
    QColor tint = color;
    tint.setAlphaF(dark ? 0.22f : 0.15f);
    return tint;
}

QColor Badge::textOn(const QColor &color, const QColor &surface, bool dark)
{
    // The contrast is measured against the tint mixed with the surface, because the tint by itself
    // is mostly transparent.
    const QColor fill = ColorContrast::over(tintOf(color, dark), surface);
    return ColorContrast::readableOn(color, fill);
}

QColor Badge::fillColor() const
{
    const bool dark = QuorvTheme::current().isDark();
    return m_look == Look::Solid ? color() : ColorContrast::over(tintOf(color(), dark), surface());
}

QColor Badge::textColor() const
{
    if (m_look == Look::Solid) {
        const QColor fill = color();
        // The higher contrast wins, and a tie goes to white.
        return ColorContrast::ratio(Qt::white, fill) >= ColorContrast::ratio(Qt::black, fill) ? QColor(Qt::white)
                                                                                               : QColor(Qt::black);
    }
    return ColorContrast::readableOn(color(), fillColor());
}

QSize Badge::sizeHint() const
{
    if (m_diameter > 0)
        return {m_diameter, m_diameter};
    const QFontMetrics fm(font());
    const int icono = m_icon.isEmpty() ? 0 : fm.height() + kIconGap;
    // Must agree with the offsets in paintEvent(): with a font 15 high and a text 30 wide, an icon
    // makes it 30 + 19 + 20 = 69 by 21, and the text is drawn from x = 29 to 59.
    return {fm.horizontalAdvance(text()) + icono + 2 * kPadX, fm.height() + 2 * kPadY};
}

void Badge::setIcon(const QString &name)
{
    m_icon = name;
    updateGeometry();
    update();
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    // Half a pixel in on each side keeps the smoothed edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(textColor());
    // A round mark shows its text alone, even when an icon is set.
    if (m_icon.isEmpty() || m_diameter > 0) {
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    const QFontMetrics fm(font());
    const int lado = fm.height();
    const QRect icono(kPadX, (height() - lado) / 2, lado, lado);
    p.setFont(MaterialIcons::font(lado));
    p.drawText(icono, Qt::AlignCenter, m_icon);
    p.setFont(font());
    p.drawText(rect().adjusted(kPadX + lado + kIconGap, 0, -kPadX, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

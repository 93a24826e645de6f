/*
 * Draws a pill-shaped button by hand and splits it into two targets, the body and an optional
 * cross. removeRect is the one source for where the cross lies: painting, hitButton and mouse
 * release all use it. Body clicks and checking are left to QAbstractButton, while the cross and
 * the delete keys only emit removeRequested, so taking the chip away is up to the receiver.
 * Setters that alter the width call updateGeometry as well as update.
 */
#include "shared/widgets/chip.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/kit_accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPadX = 12;
constexpr int kIcon = 18;
constexpr int kGap = 6;
constexpr int kCross = 16;

// Selected choice chips are semi-bold; the size hint measures that so a chip keeps its width.
QFont chipFont(bool strong = true)
{
    return AppFonts::inter(13, strong ? QFont::DemiBold : QFont::Medium);
}
} // namespace

Chip::Chip(const QString &text, const QString &icon, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
{
    // Choosing a chip by an accessibility action must reach the page as a click does.
    KitAccessibility::install();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(text);
}

void Chip::setText(const QString &text)
{
    QAbstractButton::setText(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Chip::setIconName(const QString &icon)
{
    m_icon = icon;
    updateGeometry();
    update();
}

void Chip::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor Chip::color() const
{
    // Looked up on each call, so a chip with no colour of its own takes the current theme's
    // primary at its next paint.
    return m_color.isValid() ? m_color : QuorvTheme::current().colors.primary;
}

void Chip::setRemovable(bool removable)
{
    m_removable = removable;
    updateGeometry();
    update();
}

void Chip::setDisplayOnly(bool displayOnly)
{
    m_displayOnly = displayOnly;
    setFocusPolicy(displayOnly ? Qt::NoFocus : Qt::StrongFocus);
    // The mouse goes to whatever lies beneath, so neither hover nor clicks reach the chip.
    setAttribute(Qt::WA_TransparentForMouseEvents, displayOnly);
    setCursor(displayOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

QRect Chip::removeRect() const
{
    if (!m_removable)
        return {};
    // Empty when there is no cross; an empty rectangle contains no point, so the whole chip then
    // counts as body.
    return QRect(width() - kPadX + 2 - kCross, (height() - kCross) / 2, kCross, kCross);
}

QSize Chip::sizeHint() const
{
    // For a text 50 wide: 24 + 50 + 2 = 76, an icon makes it 100 and a cross 120. paintEvent then
    // has the text run from 36 to 90, so it fits without eliding. Change the sums in both places
    // together.
    int w = 2 * kPadX + QFontMetrics(chipFont()).horizontalAdvance(text()) + 2;
    if (!m_icon.isEmpty())
        w += kIcon + kGap;
    if (m_removable)
        w += kCross + kGap - 2;
    return {w, kHeight};
}

bool Chip::hitButton(const QPoint &pos) const
{
    // The base class asks this before it presses or clicks, which keeps the cross from checking
    // the chip.
    return rect().contains(pos) && !removeRect().contains(pos);
}

void Chip::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_removable && event->button() == Qt::LeftButton && removeRect().contains(event->position().toPoint())) {
        // The base handler is skipped here, so a press that began on the body has to be released
        // by hand.
        setDown(false);
        emit removeRequested();
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void Chip::keyPressEvent(QKeyEvent *event)
{
    if (m_removable && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        emit removeRequested();
        return;
    }
    // Enter chooses a chip as Space does, as on the other clickable pieces of the kit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Chip::paintEvent(QPaintEvent *)
{
    const Theme &theme = QuorvTheme::current();
    const ThemeColors &c = theme.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that a 1-pixel outline falls on whole pixels instead of
    // blurring across two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);

    // Plain chips show whatever lies beneath (a card, the header band).
    QColor fill = Qt::transparent;
    QColor border = c.outline;
    QColor ink = c.onSurface;
    QColor iconColor = c.icon;
    if (tinted()) {
        fill = ColorContrast::over(Badge::tintOf(color(), theme.isDark()), c.surface);
        border = color();
        ink = Badge::textOn(color(), c.surface, theme.isDark());
        iconColor = ink;
    }
    // Comes after the tint so that the disabled ink wins; the fill and border of a tinted chip
    // stay.
    if (!isEnabled()) {
        ink = c.disabledText;
        iconColor = c.disabledText;
    }
    p.fillPath(shape, fill);
    // Laid over the fill and under the outline, so a tinted chip keeps its colour under the mouse.
    if (underMouse() && isEnabled())
        p.fillPath(shape, c.hover);
    p.setPen(QPen(hasFocus() ? c.primary : border, hasFocus() ? 2.0 : 1.0));
    p.drawPath(shape);

    const qreal dpr = devicePixelRatioF();
    int x = kPadX;
    if (!m_icon.isEmpty()) {
        p.drawPixmap(x, (height() - kIcon) / 2, MaterialIcons::pixmap(m_icon, iconColor, kIcon, dpr));
        x += kIcon + kGap;
    }
    p.setPen(ink);
    // Its own font, whatever the style sheet gives widgets, so that the size hint and the text agree.
    const QFont font = chipFont(isChecked());
    p.setFont(font);
    const int right = m_removable ? removeRect().left() - kGap + 2 : width() - kPadX;
    p.drawText(QRect(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(text(), Qt::ElideRight, right - x));
    if (m_removable)
        p.drawPixmap(removeRect().topLeft(), MaterialIcons::pixmap(QStringLiteral("cancel"), iconColor, kCross, dpr));
}

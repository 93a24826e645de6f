/*
 * Provides an on-screen keypad for entering a PIN. Each key paints itself from the current theme
 * and its pressed, hover and focus state; the pad arranges the keys in a grid and turns their
 * clicks into signals. The pad does not store the digits entered, so whoever connects to the
 * signals has to keep them.
 */
#include "modules/auth/widgets/pin_keyboard.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

namespace {
// These texts are also the labels by which key() finds the two icon keys, so changing one changes
// the lookup.
const QString kClear = QStringLiteral("Limpiar");
const QString kBackspace = QStringLiteral("Borrar");
} // namespace

PinKey::PinKey(const QString &text, const QString &icon, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
{
    // Set for icon keys too, although paintEvent() draws the glyph instead, because key() searches
    // by this text.
    setText(text);
    setAccessibleName(text);
    if (!icon.isEmpty())
        setToolTip(text);
    setFixedSize(kSize, kSize);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void PinKey::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PinKey::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PinKey::focusInEvent(QFocusEvent *event)
{
    // Decided anew at each focus gain: a key reached with Tab shows the ring, but if it is left
    // and later clicked, the ring stays off.
    m_focusByKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void PinKey::paintEvent(QPaintEvent *)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, from 0.5 to 79.5, so it
    // stays sharp and is not cut at the edge.
    const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.cardBorder, 1));
    p.setBrush(c.cardBackground);
    p.drawRoundedRect(tile, 12, 12);
    // A translucent state layer goes over the tile, and pressed takes precedence over hover.
    if (isDown() || m_hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? c.pressed : c.hover);
        p.drawRoundedRect(tile, 12, 12);
    }
    if (hasFocus() && m_focusByKeyboard) {
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    const QColor fg = isEnabled() ? c.textPrimary : c.disabledText;
    // The icon name is drawn as text in the icon font, which turns it into a glyph. Returning here
    // keeps the label from being painted over it.
    if (!m_icon.isEmpty()) {
        p.setPen(isEnabled() ? c.icon : c.disabledText);
        p.setFont(MaterialIcons::font(28));
        p.drawText(rect(), Qt::AlignCenter, m_icon);
        return;
    }
    QFont f(AppFonts::interFamily());
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(fg);
    p.drawText(rect(), Qt::AlignCenter, text());
}

PinKeyboard::PinKeyboard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pinKeyboard"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kSpacing);
    // m_keys follows the order of these calls: "1" to "9", clear, "0", backspace.
    auto place = [&](PinKey *key, int row, int col) {
        m_keys.append(key);
        grid->addWidget(key, row, col);
    };
    for (int d = 1; d <= 9; ++d) {
        const QString digit = QString::number(d);
        auto *key = new PinKey(digit, QString(), this);
        connect(key, &QAbstractButton::clicked, this, [this, digit] { emit digitPressed(digit); });
        // Counting from zero gives the cell: 5 becomes 4, hence row 1, column 1; 7 becomes 6,
        // hence row 2, column 0.
        place(key, (d - 1) / 3, (d - 1) % 3);
    }
    auto *clear = new PinKey(kClear, QStringLiteral("refresh"), this);
    connect(clear, &QAbstractButton::clicked, this, &PinKeyboard::clearPressed);
    place(clear, 3, 0);
    auto *zero = new PinKey(QStringLiteral("0"), QString(), this);
    connect(zero, &QAbstractButton::clicked, this, [this] { emit digitPressed(QStringLiteral("0")); });
    place(zero, 3, 1);
    auto *back = new PinKey(kBackspace, QStringLiteral("backspace"), this);
    connect(back, &QAbstractButton::clicked, this, &PinKeyboard::backspacePressed);
    place(back, 3, 2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The cast relies on the constructor having installed a grid layout. With spacing 12 the pad needs
// 264 by 356 pixels, with 8 it needs 256 by 344.
void PinKeyboard::setSpacing(int spacing)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
}

// The match is exact, and a label that no key has gives null, so callers must allow for that.
PinKey *PinKeyboard::key(const QString &label) const
{
    for (PinKey *k : m_keys)
        if (k->text() == label)
            return k;
    return nullptr;
}

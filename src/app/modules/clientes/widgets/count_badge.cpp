/*
 * Replaces QLabel's own drawing and sizing with a pill fitted to its text. The constructor sets
 * the font that sizeHint measures and paintEvent draws with, so the two must go on sharing font()
 * and text().
 */
#include "modules/clientes/widgets/count_badge.h"

#include "core/theme/quorv_theme.h"

#include <QPainter>

namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 3;
} // namespace

CountBadge::CountBadge(const QString &description, QWidget *parent) : QLabel(parent)
{
    setAccessibleDescription(description);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CountBadge::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 2 * kPadX, fm.height() + 2 * kPadY};
}

void CountBadge::paintEvent(QPaintEvent *)
{
    const QColor primary = QuorvTheme::current().colors.primary;
    QColor tint = primary;
    tint.setAlphaF(0.15f);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // Half a pixel in on each side keeps the antialiased edge inside the widget; a badge 21 px
    // tall gets a radius of 20 / 2 = 10, which makes both ends half circles.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(primary);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

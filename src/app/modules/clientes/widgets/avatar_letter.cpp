/*
 * Draws a customer's initial on a rounded, tinted square. The widget keeps only the letter and
 * repaints when it is set; the drawing itself is a static function, so other painters can use it
 * without a widget.
 */
#include "modules/clientes/widgets/avatar_letter.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_shade.h"

#include <QPainter>

AvatarLetter::AvatarLetter(int size, QWidget *parent) : QWidget(parent)
{
    setFixedSize(size, size);
}

void AvatarLetter::setLetter(const QString &letter)
{
    m_letter = letter;
    setAccessibleName(letter);
    update();
}

void AvatarLetter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    pintar(p, rect(), m_letter, TextShade::surfaceBehind(this));
}

void AvatarLetter::pintar(QPainter &painter, const QRect &rect, const QString &letter, const QColor &behind)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    const QColor primary = c.primary;
    QColor tint = primary;
    tint.setAlphaF(QuorvTheme::current().isDark() ? 0.22f : 0.12f);
    // The letter's shade is judged against this opaque mix of tint and surface, since the
    // translucent tint has no fixed colour of its own.
    const QColor fill = ColorContrast::over(tint, behind.isValid() ? behind : c.cardBackground);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    const qreal radius = rect.width() / 4.0;
    painter.drawRoundedRect(QRectF(rect), radius, radius);
    QFont f(AppFonts::interFamily());
    // Two fifths of the height in whole pixels, at least 10: a 48-pixel square gives 19.
    f.setPixelSize(qMax(10, rect.height() * 2 / 5));
    f.setWeight(QFont::Bold);
    painter.setFont(f);
    painter.setPen(TextShade::shadeFor(primary, fill, TextShade::minimumFor(f)));
    painter.drawText(rect, Qt::AlignCenter, letter);
    painter.restore();
}

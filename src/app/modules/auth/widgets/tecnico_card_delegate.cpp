/*
 * Paints a list row as a card with a badge icon, the name above the role, and an arrow at the
 * right edge. sizeHint() reserves the card's height plus the gap to the next one, and paint()
 * leaves that gap free, so both must use the same kCardHeight. Texts and icon choice come from the
 * model, colours from the theme at each paint, while fonts and their metrics are shared by all
 * rows.
 */
#include "modules/auth/widgets/tecnico_card_delegate.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/auth/models/tecnicos_login_model.h"
#include "shared/widgets/theme_icon.h"

#include <QPainter>

namespace {

constexpr int kArrow = 18;

// The fonts are the same for every card, so they are made once rather than on every row paint.
const QFont &badgeIconFont()
{
    static const QFont f = MaterialIcons::font(26);
    return f;
}

const QFont &arrowIconFont()
{
    static const QFont f = MaterialIcons::font(kArrow);
    return f;
}

const QFont &nameFont()
{
    static const QFont f = AppFonts::inter(16, QFont::Bold);
    return f;
}

const QFont &roleFont()
{
    static const QFont f = AppFonts::inter(13);
    return f;
}

// Measured from the very font paint() draws with, so heights and shortened texts fit. It is built
// at the first call, not at program start, because fonts need a running QGuiApplication.
const QFontMetrics &nameMetrics()
{
    static const QFontMetrics fm(nameFont());
    return fm;
}

const QFontMetrics &roleMetrics()
{
    static const QFontMetrics fm(roleFont());
    return fm;
}

} // namespace

// Needs a valid index, since the model is reached through it. The height depends on the row count:
// of three rows, 0 and 1 include the gap and 2 does not, so appending a row makes the former last
// one taller.
QSize TecnicoCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    // The gap follows every card but the last.
    const bool last = index.row() == index.model()->rowCount() - 1;
    return {200, kCardHeight + (last ? 0 : kGap)};
}

void TecnicoCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeColors &c = QuorvTheme::current().colors;
    // The view uses one painter for many rows, so pen, brush, font and render hint must be
    // restored at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Takes its height from kCardHeight rather than option.rect, which may also contain the gap.
    const QRectF card =
        QRectF(option.rect.x(), option.rect.y(), option.rect.width(), kCardHeight).adjusted(0.5, 0.5, -0.5, -0.5);
    p->setPen(QPen(c.cardBorder, 1));
    p->setBrush(c.cardBackground);
    p->drawRoundedRect(card, 12, 12);
    if (option.state & QStyle::State_MouseOver) {
        p->setPen(Qt::NoPen);
        p->setBrush(c.hover);
        p->drawRoundedRect(card, 12, 12);
    }
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(c.primary, 2));
        p->setBrush(Qt::NoBrush);
        // The card is already inset by half a pixel; another half keeps the two-pixel focus ring
        // inside it.
        p->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

    // A model that returns nothing for this role yields false, and so the ordinary person icon.
    const bool admin = index.data(TecnicosLoginModel::EsAdminRole).toBool();
    const int badge = 48;
    const QRectF badgeRect(card.left() + 16, card.top() + (kCardHeight - badge) / 2.0, badge, badge);
    p->setPen(Qt::NoPen);
    p->setBrush(ThemeIcon::withOpacity(c.primary, 0.1));
    p->drawRoundedRect(badgeRect, 12, 12);
    p->setPen(c.primary);
    p->setFont(badgeIconFont());
    p->drawText(badgeRect, Qt::AlignCenter, admin ? QStringLiteral("admin_panel_settings") : QStringLiteral("person"));

    const int arrow = kArrow;
    // Placed from the right edge, so the arrow stays put while the text area absorbs changes in
    // width.
    const QRectF arrowRect(card.right() - 16 - arrow, card.top() + (kCardHeight - arrow) / 2.0, arrow, arrow);
    p->setPen(c.icon);
    p->setFont(arrowIconFont());
    p->drawText(arrowRect, Qt::AlignCenter, QStringLiteral("arrow_forward_ios"));

    const qreal textLeft = badgeRect.right() + 16;
    // The text gets what is left between badge and arrow. In a row 400 wide starting at x = 0,
    // textLeft is 80.5 and the arrow starts at 365.5, which leaves 365.5 - 12 - 80.5 = 273 pixels.
    const qreal textWidth = arrowRect.left() - 12 - textLeft;
    const QFontMetrics &nfm = nameMetrics();
    const QFontMetrics &rfm = roleMetrics();
    // Both lines and the 2 pixels between them are centred as one block.
    const int textHeight = nfm.height() + 2 + rfm.height();
    const qreal top = card.top() + (kCardHeight - textHeight) / 2.0;
    p->setFont(nameFont());
    p->setPen(c.textPrimary);
    p->drawText(QRectF(textLeft, top, textWidth, nfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                nfm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, int(textWidth)));
    // The role has its own font and metrics; shortening it with those of the name would cut at the
    // wrong width.
    p->setFont(roleFont());
    p->setPen(c.textSecondary);
    p->drawText(
        QRectF(textLeft, top + nfm.height() + 2, textWidth, rfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
        rfm.elidedText(index.data(TecnicosLoginModel::RolTextoRole).toString(), Qt::ElideRight, int(textWidth)));
    p->restore();
}

/*
 * Paints one customer as a card: avatar on the left, chevron on the right, and between them the
 * name over an optional line with phone and e-mail. The texts are read from the model's roles at
 * paint time and laid out from the row's rectangle, and one that does not fit is elided.
 */
#include "modules/clientes/widgets/cliente_item_delegate.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/widgets/avatar_letter.h"

#include <QPainter>

namespace {
constexpr int kMargenV = 4;
constexpr int kAvatar = 44;
constexpr int kPadding = 14;
constexpr int kIconoLinea = 15;
constexpr int kChevron = 24;
} // namespace

ClienteItemDelegate::ClienteItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize ClienteItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // 400 stands in when the option has no width; the height is the same for every row.
    return {option.rect.width() > 0 ? option.rect.width() : 400, kAltoFila};
}

void ClienteItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeColors &c = QuorvTheme::current().colors;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The margin is taken at top and bottom, so two adjoining rows leave 8 pixels between their
    // cards.
    const QRect card = option.rect.adjusted(0, kMargenV, -1, -kMargenV);
    const bool hover = option.state & QStyle::State_MouseOver;
    const bool marcada = (option.state & QStyle::State_Selected) || (option.state & QStyle::State_HasFocus);
    painter->setPen(QPen(marcada ? c.primary : c.cardBorder, marcada ? 1.5 : 1.0));
    painter->setBrush(c.cardBackground);
    // Half a pixel inwards puts a 1-pixel border on whole pixels instead of smearing it over two.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (hover) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.hover);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 11, 11);
    }

    const QRect avatar(card.left() + kPadding, card.center().y() - kAvatar / 2 + 1, kAvatar, kAvatar);
    // No surface is passed, so the letter's contrast is worked out against the card background.
    AvatarLetter::pintar(*painter, avatar, index.data(ClienteListModel::InicialRole).toString());

    const QRect chevron(card.right() - kPadding - kChevron + 4, card.center().y() - kChevron / 2 + 1, kChevron,
                        kChevron);
    painter->drawPixmap(chevron.topLeft(),
                        MaterialIcons::pixmap(QStringLiteral("chevron_right"), c.icon, kChevron, dpr));

    const int x = avatar.right() + 1 + kPadding;
    // For a row 400 wide starting at 0, the card ends at 398, the chevron starts at 364 and the
    // text at 72, which leaves 284.
    const int ancho = chevron.left() - 8 - x;
    const QString telefono = index.data(ClienteListModel::TelefonoRole).toString();
    const QString email = index.data(ClienteListModel::EmailRole).toString();
    const bool conSegundaLinea = !telefono.isEmpty() || !email.isEmpty();

    // Made once, on the first paint, and shared by all rows; the metrics must follow the fonts
    // they measure.
    static const QFont nombreFont = AppFonts::inter(15, QFont::Bold);
    static const QFont lineaFont = AppFonts::inter(13);
    static const QFontMetrics fmNombre(nombreFont), fmLinea(lineaFont);
    const int altoNombre = fmNombre.height();
    const int altoLinea = qMax(fmLinea.height(), kIconoLinea);
    // Without phone and e-mail the height is the name's alone, which centres it in the card.
    const int altoTotal = altoNombre + (conSegundaLinea ? 4 + altoLinea : 0);
    int y = card.center().y() + 1 - altoTotal / 2;

    painter->setFont(nombreFont);
    painter->setPen(c.textPrimary);
    painter->drawText(QRect(x, y, ancho, altoNombre), Qt::AlignLeft | Qt::AlignVCenter,
                      fmNombre.elidedText(index.data(ClienteListModel::NombreRole).toString(), Qt::ElideRight, ancho));
    y += altoNombre + 4;

    if (conSegundaLinea) {
        painter->setFont(lineaFont);
        painter->setPen(c.textSecondary);
        int cx = x;
        const int fin = x + ancho;
        // Draws one icon with its text and moves cx on for the next, so the call order is the
        // order on screen. A part whose icon would reach fin is skipped: a long phone number can
        // leave no room for the e-mail.
        auto parte = [&](const QString &iconoNombre, const QString &texto) {
            if (texto.isEmpty() || cx + kIconoLinea >= fin)
                return;
            painter->drawPixmap(cx, y + (altoLinea - kIconoLinea) / 2,
                                MaterialIcons::pixmap(iconoNombre, c.textSecondary, kIconoLinea, dpr));
            cx += kIconoLinea + 4;
            const int disponible = fin - cx;
            const QString mostrado = fmLinea.elidedText(texto, Qt::ElideRight, disponible);
            painter->drawText(QRect(cx, y, disponible, altoLinea), Qt::AlignLeft | Qt::AlignVCenter, mostrado);
            cx += fmLinea.horizontalAdvance(mostrado) + 16;
        };
        parte(QStringLiteral("phone"), telefono);
        parte(QStringLiteral("email"), email);
    }
    painter->restore();
}

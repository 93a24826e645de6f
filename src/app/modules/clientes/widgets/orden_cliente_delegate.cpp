/*
 * Draws an order row straight from the model's roles, without child widgets. paint works from the
 * outside in: card, hover tint, state bar, chevron, then the text lines. The chevron fixes where
 * text must end, and the chip's width fixes what is left for the number, so those sizes are
 * computed before the text that depends on them. The heights are summed first to centre the block,
 * and y then moves down by the same amounts.
 */
#include "modules/clientes/widgets/orden_cliente_delegate.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/clientes/models/ordenes_cliente_model.h"
#include "shared/widgets/badge.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Taken off the top and the bottom of each row, so neighbouring cards stand about 10 px apart.
constexpr int kMargenV = 5;
constexpr int kPadding = 16;
constexpr int kBarra = 4;
constexpr int kChevron = 22;
} // namespace

OrdenClienteDelegate::OrdenClienteDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize OrdenClienteDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The width falls back to 400 when the option carries no rectangle yet; the height does not
    // depend on the index.
    return {option.rect.width() > 0 ? option.rect.width() : 400, kAltoFila};
}

void OrdenClienteDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeColors &c = QuorvTheme::current().colors;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QColor estadoColor = index.data(OrdenesClienteModel::ColorRole).value<QColor>();
    // The view reuses this painter for other rows, so pen, brush, font and hints are put back by
    // the last restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRectF card = QRectF(option.rect.adjusted(0, kMargenV, -1, -kMargenV)).adjusted(0.5, 0.5, -0.5, -0.5);
    // Keyboard focus is marked in the same way as selection.
    const bool marcada = (option.state & QStyle::State_Selected) || (option.state & QStyle::State_HasFocus);
    QPainterPath forma;
    forma.addRoundedRect(card, 12, 12);
    painter->setPen(QPen(marcada ? c.primary : c.cardBorder, marcada ? 1.5 : 1.0));
    painter->setBrush(c.cardBackground);
    painter->drawPath(forma);
    if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.hover);
        painter->drawPath(forma);
    }
    // The state bar follows the card's rounded left edge.
    painter->save();
    // The inner save/restore limits the clip to the bar; without it the clip would stay on for the
    // chevron and the texts.
    painter->setClipPath(forma);
    painter->fillRect(QRectF(card.left(), card.top(), kBarra, card.height()), estadoColor);
    painter->restore();

    // For a row 400 px wide at x = 0 the card spans 0.5 to 398.5: text starts at 0 + 4 + 16 = 20,
    // the chevron at 382 - 22 = 360, and text ends at 348.
    const int izquierda = int(card.left()) + kBarra + kPadding;
    const int derecha = int(card.right()) - kPadding;
    const QRect chevron(derecha - kChevron, int(card.center().y()) - kChevron / 2, kChevron, kChevron);
    painter->drawPixmap(chevron.topLeft(),
                        MaterialIcons::pixmap(QStringLiteral("chevron_right"), c.icon, kChevron, dpr));
    const int finTexto = chevron.left() - 12;

    // Built on the first paint and then shared by all rows and instances, which saves creating
    // fonts and metrics per row.
    static const QFont numeroFont = AppFonts::inter(15, QFont::Bold);
    static const QFont chipFont = AppFonts::inter(12, QFont::DemiBold);
    static const QFont problemaFont = AppFonts::inter(14);
    static const QFont fechaFont = AppFonts::inter(12);
    static const QFontMetrics fmNumero(numeroFont), fmChip(chipFont), fmProblema(problemaFont), fmFecha(fechaFont);

    const QString problema = index.data(OrdenesClienteModel::ProblemaRole).toString();
    const int altoPrimera = qMax(fmNumero.height(), fmChip.height() + 6);
    // With line heights of 21, 17 and 15 this is 21 + 4 + 17 + 4 + 15 = 61, or 40 without a
    // problem. A change to a gap here needs the same change where y advances.
    const int altoTotal =
        altoPrimera + (problema.isEmpty() ? 0 : 4 + fmProblema.height()) + 4 + fmFecha.height();
    int y = int(card.center().y()) - altoTotal / 2;

    // The chip first: the number takes what it leaves.
    const QString estado = index.data(OrdenesClienteModel::EstadoRole).toString();
    // At most half the text width, so a long state cannot squeeze out the number. In the 400 px
    // row the limit is 164; a state 70 px wide gives a chip of 90, starting at 258, and leaves the
    // number 258 - 8 - 20 = 230.
    const int anchoChip = qMin(fmChip.horizontalAdvance(estado) + 20, (finTexto - izquierda) / 2);
    const QRectF chip(finTexto - anchoChip, y + (altoPrimera - fmChip.height() - 6) / 2.0, anchoChip,
                      fmChip.height() + 6);
    // The kit's badge look: a tint of the state colour and the shade of it that reads there.
    const Theme &tema = QuorvTheme::current();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Badge::tintOf(estadoColor, tema.isDark()));
    painter->drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    painter->setFont(chipFont);
    painter->setPen(Badge::textOn(estadoColor, tema.colors.cardBackground, tema.isDark()));
    painter->drawText(chip, Qt::AlignCenter, fmChip.elidedText(estado, Qt::ElideRight, anchoChip - 12));

    painter->setFont(numeroFont);
    painter->setPen(c.primaryText);
    const int anchoNumero = int(chip.left()) - 8 - izquierda;
    painter->drawText(QRect(izquierda, y, anchoNumero, altoPrimera), Qt::AlignLeft | Qt::AlignVCenter,
                      fmNumero.elidedText(index.data(OrdenesClienteModel::NumeroRole).toString(), Qt::ElideRight,
                                          anchoNumero));
    y += altoPrimera + 4;

    if (!problema.isEmpty()) {
        painter->setFont(problemaFont);
        painter->setPen(c.textPrimary);
        // One line: a problem typed over several lines shows its first ones joined.
        const QString linea = problema.simplified();
        painter->drawText(QRect(izquierda, y, finTexto - izquierda, fmProblema.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          fmProblema.elidedText(linea, Qt::ElideRight, finTexto - izquierda));
        y += fmProblema.height() + 4;
    }

    painter->setFont(fechaFont);
    painter->setPen(c.textSecondary);
    painter->drawText(QRect(izquierda, y, finTexto - izquierda, fmFecha.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      fmFecha.elidedText(index.data(OrdenesClienteModel::FechaRole).toString(), Qt::ElideRight,
                                         finTexto - izquierda));
    painter->restore();
}

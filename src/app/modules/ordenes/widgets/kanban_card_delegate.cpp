/*
 * Draws an order card from fixed offsets and turns mouse presses on it into requests to open the
 * order or its chat. Painting, clicks and the tooltip take the card and chat button areas from
 * rectTarjeta and rectChat, so what is drawn and what reacts stay in step. Order data comes from
 * the KanbanColumnModel behind the index, whose ChatRole decides whether the button is drawn and
 * answers. m_presionado links the events: a press stores the card, paint darkens it, and the
 * release clears it and emits a signal if it lands on that same card.
 */
#include "modules/ordenes/widgets/kanban_card_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/ordenes/models/kanban_column_model.h"

#include "l10n/app_localizations.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

namespace {

constexpr int kPad = 14;
constexpr int kRadio = 12;
const QColor kTeal(0x0D, 0x94, 0x88);
const QColor kRojo(0xEF, 0x44, 0x44);
const QColor kVerde(0x10, 0xB9, 0x81);
const QColor kVerdeChat(0x25, 0xD3, 0x66);

// A function-local static is built on the first call and not before main, which matters because a
// QFont needs the application object. paint and rectChat must both measure the order number with
// this font, or the chat button would react beside the place where it is drawn.
const QFont &fuenteNumero()
{
    static const QFont f = AppFonts::inter(14, QFont::DemiBold);
    return f;
}

const QFont &fuenteTexto()
{
    static const QFont f = AppFonts::inter(13);
    return f;
}

const QFont &fuenteChip()
{
    static const QFont f = AppFonts::inter(11, QFont::Medium);
    return f;
}

const QFont &fuenteMonto()
{
    static const QFont f = AppFonts::inter(13, QFont::DemiBold);
    return f;
}

// One row with an icon and a text; answers the row's bottom.
int filaConIcono(QPainter *p, int x, int y, int ancho, const QString &icono, const QString &texto, const QColor &color,
                 qreal escala)
{
    // The text starts 22 px in: 16 px of icon and a 6 px gap. It uses the painter's current font
    // and pen, so the caller sets both first; `color` tints the icon alone.
    p->drawPixmap(x, y + 2, MaterialIcons::pixmap(icono, color, 16, escala));
    const QFontMetrics fm(p->font());
    p->drawText(QRect(x + 22, y, ancho - 22, 20), Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(texto, Qt::ElideRight, ancho - 22));
    return y + 20;
}

// The text wrapped at word boundaries into at most two lines, the second cut with an ellipsis.
QStringList dosLineas(const QString &texto, const QFont &fuente, int ancho)
{
    QTextLayout layout(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.beginLayout();
    // One laid-out line is enough: it tells where the first line breaks, and whatever follows that
    // point becomes the second line, elided to the same width. Trimming both parts drops the space
    // at the break.
    QTextLine primera = layout.createLine();
    if (!primera.isValid()) {
        layout.endLayout();
        return {};
    }
    primera.setLineWidth(ancho);
    layout.endLayout();
    const QString uno = texto.mid(primera.textStart(), primera.textLength()).trimmed();
    const QString resto = texto.mid(primera.textStart() + primera.textLength()).trimmed();
    if (resto.isEmpty())
        return {uno};
    return {uno, QFontMetrics(fuente).elidedText(resto, Qt::ElideRight, ancho)};
}

} // namespace

KanbanCardDelegate::KanbanCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize KanbanCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The row is 184 + 10 = 194 px tall, the same for each order, which the list's uniform item
    // sizes depend on.
    return {qMax(200, option.rect.width()), kAltoTarjeta + kSeparacion};
}

QRect KanbanCardDelegate::rectTarjeta(const QRect &item)
{
    // The last 10 px of the item are the gap between cards. They lie outside this rectangle, so a
    // press there is not remembered and opens nothing.
    return QRect(item.left(), item.top(), item.width(), kAltoTarjeta);
}

QRect KanbanCardDelegate::rectChat(const QRect &item, const QString &numero)
{
    const QRect t = rectTarjeta(item);
    // The button follows the number's text. With an item at x = 0 and a number 60 px wide it
    // starts at 14 + 60 + 8 = 82. `numero` must be the same text that paint draws.
    const int x = t.left() + kPad + QFontMetrics(fuenteNumero()).horizontalAdvance(numero) + 8;
    return QRect(x, t.top() + kPad - 2, 26, 24);
}

void KanbanCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast needs the index to come straight from a KanbanColumnModel; through a proxy model it
    // would give null and the card would stay blank. The return comes before save(), so save and
    // restore stay paired.
    const auto *modelo = qobject_cast<const KanbanColumnModel *>(index.model());
    if (!modelo)
        return;
    const Theme &tema = QuorvTheme::current();
    const ThemeColors &c = tema.colors;
    const qreal escala = p->device()->devicePixelRatioF();
    const Orden &o = modelo->ordenEn(index.row());
    const QDateTime ahora = modelo->ahora();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    const QRect t = rectTarjeta(option.rect);
    QPainterPath forma;
    // The half-pixel inset puts the centre of the 1 px border on pixel centres, which keeps its
    // straight edges crisp.
    forma.addRoundedRect(QRectF(t).adjusted(0.5, 0.5, -0.5, -0.5), kRadio, kRadio);
    // A soft shadow under the card.
    QPainterPath sombra;
    // This is the card's outline moved 2 px down. It is filled first so that the card covers all
    // but its lower rim, which falls in the gap under the card. The hover and pressed tints then
    // go over the card's fill but under its border and text.
    sombra.addRoundedRect(QRectF(t).adjusted(0.5, 2.5, -0.5, 1.5), kRadio, kRadio);
    p->fillPath(sombra, tema.isDark() ? AppColors::shadowStrong() : AppColors::shadowMedium());
    p->fillPath(forma, c.cardBackground);
    if (option.state & QStyle::State_MouseOver)
        p->fillPath(forma, tema.isDark() ? AppColors::hoverDark() : AppColors::hoverLight());
    if (m_presionado == index)
        p->fillPath(forma, tema.isDark() ? AppColors::pressedDark() : AppColors::pressedLight());
    const bool foco = option.state & QStyle::State_HasFocus;
    p->setPen(QPen(foco ? c.primary : c.cardBorder, foco ? 1.5 : 1.0));
    p->drawPath(forma);

    const int x = t.left() + kPad;
    const int ancho = t.width() - 2 * kPad;
    int y = t.top() + kPad;

    // Number, chat button, overdue chip.
    const QString numero = o.numeroOrden();
    p->setFont(fuenteNumero());
    p->setPen(ColorContrast::readableOn(kTeal, c.cardBackground));
    const int anchoNumero = QFontMetrics(fuenteNumero()).horizontalAdvance(numero);
    p->drawText(QRect(x, y, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(fuenteNumero()).elidedText(numero, Qt::ElideRight, ancho));
    // The overdue chip starts here, or after the chat button if there is one. With the 60 px
    // number that is x = 82 without the button, and 107 + 7 = 114 with it, since the button's
    // right() is 107.
    int xs = x + anchoNumero + 8;
    if (index.data(KanbanColumnModel::ChatRole).toBool()) {
        const QRect chat = rectChat(option.rect, numero);
        QPainterPath caja;
        caja.addRoundedRect(QRectF(chat), 6, 6);
        QColor fondo = kVerdeChat;
        fondo.setAlphaF(0.15);
        p->fillPath(caja, fondo);
        p->drawPixmap(chat.left() + 5, chat.top() + 4,
                      MaterialIcons::pixmap(QStringLiteral("chat"), kVerdeChat, 16, escala));
        xs = chat.right() + 7;
    }
    if (o.estaAtrasada(ahora)) {
        const QString texto = QStringLiteral("Atrasada");
        const QFontMetrics fm(fuenteChip());
        const QRect chip(xs, y + 1, fm.horizontalAdvance(texto) + 14, 18);
        QPainterPath pc;
        pc.addRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        QColor fondo = kRojo;
        fondo.setAlphaF(0.12);
        p->fillPath(pc, fondo);
        p->setPen(QPen(kRojo, 1));
        p->drawPath(pc);
        // The chip's background is translucent, so the text colour is chosen against the tint laid
        // over the card, the colour that is really behind the letters.
        p->setPen(ColorContrast::readableOn(kRojo, ColorContrast::over(fondo, c.cardBackground)));
        p->setFont(fuenteChip());
        p->drawText(chip, Qt::AlignCenter, texto);
    }
    y += 26;

    p->setFont(fuenteTexto());
    p->setPen(c.textPrimary);
    const AppLocalizations &l10n = AppLocalizations::of();
    y = filaConIcono(p, x, y, ancho, QStringLiteral("person"),
                     l10n.clientLabel() + QLatin1Char(' ') + QString::number(o.clienteId), c.icon, escala);
    y = filaConIcono(p, x, y, ancho, QStringLiteral("devices"),
                     l10n.equipmentIdLabel() + QLatin1Char(' ') + QString::number(o.equipoId), c.icon, escala);
    if (o.tecnicoAsignado && !o.tecnicoAsignado->isEmpty())
        filaConIcono(p, x, y, ancho, QStringLiteral("engineering"), *o.tecnicoAsignado, c.icon, escala);
    // The technician's row takes its 20 px even when nobody is assigned, so the divider sits at
    // the same height on each card.
    y += 20;

    y += 5;
    p->setPen(QPen(c.divider, 1));
    p->drawLine(x, y, x + ancho, y);
    y += 6;

    if (o.problemaReportado && !o.problemaReportado->isEmpty()) {
        p->setPen(c.textSecondary);
        // simplified() turns line breaks and runs of spaces into single spaces, so the two lines
        // hold as much of the text as fits.
        for (const QString &l : dosLineas(o.problemaReportado->simplified(), fuenteTexto(), ancho)) {
            p->drawText(QRect(x, y, ancho, 18), Qt::AlignLeft | Qt::AlignVCenter, l);
            y += 18;
        }
    }

    // Days since intake and cost total, on the card's last row.
    const int yPie = t.bottom() - kPad - 19;
    p->setFont(fuenteTexto());
    p->setPen(c.textSecondary);
    filaConIcono(p, x, yPie, ancho / 2 + 20, QStringLiteral("schedule"),
                 KanbanColumnModel::textoDias(o.diasDesdeIngreso(ahora)), c.icon, escala);
    const QString monto = KanbanColumnModel::textoMonto(o.costoTotal, modelo->simboloMoneda());
    if (!monto.isEmpty()) {
        p->setFont(fuenteMonto());
        p->setPen(ColorContrast::readableOn(kVerde, c.cardBackground));
        p->drawText(QRect(x, yPie, ancho, 20), Qt::AlignRight | Qt::AlignVCenter, monto);
    }
    p->restore();
}

bool KanbanCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && rectTarjeta(option.rect).contains(me->position().toPoint()))
            m_presionado = index;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The comparison must come before the reset on the next line. The reset happens for a
        // release of any button, so a card does not stay darkened after a press that ended on
        // another one.
        const bool era = m_presionado == index;
        m_presionado = QPersistentModelIndex();
        if (me->button() != Qt::LeftButton || !era)
            break;
        const QPoint en = me->position().toPoint();
        // The chat button lies inside the card, so it is tested first; in the other order a click
        // on it would open the order instead.
        if (index.data(KanbanColumnModel::ChatRole).toBool() &&
            rectChat(option.rect, index.data(KanbanColumnModel::NumeroRole).toString()).contains(en)) {
            emit chatSolicitado(index);
            return true;
        }
        if (rectTarjeta(option.rect).contains(en)) {
            emit abrirSolicitado(index);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool KanbanCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.data(KanbanColumnModel::ChatRole).toBool()) {
        const QRect chat = rectChat(option.rect, index.data(KanbanColumnModel::NumeroRole).toString());
        if (chat.contains(event->pos())) {
            // Passing the button's rectangle makes Qt hide the tooltip as soon as the pointer
            // leaves the button, even while it is still over the same card.
            QToolTip::showText(event->globalPos(), textoChat(), view, chat);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

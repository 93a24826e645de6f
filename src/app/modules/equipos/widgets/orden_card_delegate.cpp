/*
 * Draws each order card at a fixed height from the model's roles and turns a left-button release
 * on the card into abrirSolicitado. Painting and click testing inset the item by the same margins,
 * so a release in the gap between cards opens nothing. The m_abrible switch changes several things
 * together: the hover fill, the arrow, the width left for the text and whether a click emits.
 */
#include "modules/equipos/widgets/orden_card_delegate.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/equipos/models/ordenes_equipo_list_model.h"
#include "modules/equipos/widgets/equipos_ui.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargenH = 16;
constexpr int kMargenV = 4;
constexpr int kAlto = 84;
constexpr int kInsignia = 40;

// Built on first use and then shared by all the cards, so repainting creates no font per row.
const QFont &fuenteTitulo()
{
    static const QFont f = AppFonts::inter(15, QFont::DemiBold);
    return f;
}

const QFont &fuenteSub()
{
    static const QFont f = AppFonts::inter(13);
    return f;
}

} // namespace

OrdenCardDelegate::OrdenCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize OrdenCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Each row takes 84 + 2 * 4 = 92 pixels whatever its texts, so the model is not read to size
    // it.
    return {qMax(200, option.rect.width()), kAlto + 2 * kMargenV};
}

void OrdenCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeColors &c = QuorvTheme::current().colors;
    const qreal escala = p->device()->devicePixelRatioF();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    const QRect tarjeta = option.rect.adjusted(kMargenH, kMargenV, -kMargenH, -kMargenV);
    QPainterPath forma;
    // The half-pixel inset puts a one-pixel border line on pixel centres, inside the card.
    forma.addRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p->fillPath(forma, c.cardBackground);
    if (m_abrible && (option.state & QStyle::State_MouseOver))
        p->fillPath(forma, c.hover);
    const bool foco = (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected);
    p->setPen(QPen(foco ? c.primary : c.cardBorder, foco ? 1.5 : 1.0));
    p->drawPath(forma);

    // Badge in the state's colour with its icon in white.
    const QRect insignia(tarjeta.left() + 16, tarjeta.top() + (tarjeta.height() - kInsignia) / 2, kInsignia, kInsignia);
    p->setPen(Qt::NoPen);
    p->setBrush(index.data(OrdenesEquipoListModel::EstadoColorRole).value<QColor>());
    p->drawEllipse(insignia);
    p->drawPixmap(
        insignia.left() + 9, insignia.top() + 9,
        EquiposUi::icono(index.data(OrdenesEquipoListModel::EstadoIconoRole).toString(), Qt::white, 22, escala));

    // QRect::right() is the last pixel inside, hence the + 1 before the 16-pixel gap. In an item
    // 400 wide starting at 0 the card spans 16 to 383, the badge 32 to 71, and the text starts at
    // 88. It is 251 wide with the arrow, whose 16 pixels, 16 of padding and 12 of gap make 44, and
    // 279 without.
    const int x = insignia.right() + 1 + 16;
    const int derecha = tarjeta.right() - (m_abrible ? 44 : 16);
    const int ancho = qMax(20, derecha - x);
    const QFont &titulo = fuenteTitulo();
    p->setFont(titulo);
    p->setPen(c.textPrimary);
    p->drawText(QRect(x, tarjeta.top() + 12, ancho, 22), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(titulo).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, ancho));
    const QFont &sub = fuenteSub();
    const QFontMetrics fmSub(sub);
    p->setFont(sub);
    p->setPen(c.textSecondary);
    const QString estado = QStringLiteral("Estado: ") + index.data(OrdenesEquipoListModel::EstadoLabelRole).toString();
    const QString creada = QStringLiteral("Creada: ") + index.data(OrdenesEquipoListModel::CreadaRole).toString();
    p->drawText(QRect(x, tarjeta.top() + 36, ancho, 18), Qt::AlignLeft | Qt::AlignVCenter,
                fmSub.elidedText(estado, Qt::ElideRight, ancho));
    p->drawText(QRect(x, tarjeta.top() + 54, ancho, 18), Qt::AlignLeft | Qt::AlignVCenter,
                fmSub.elidedText(creada, Qt::ElideRight, ancho));

    if (m_abrible)
        p->drawPixmap(tarjeta.right() - 16 - 16, tarjeta.top() + (tarjeta.height() - 16) / 2,
                      EquiposUi::icono(QStringLiteral("arrow_forward_ios"), c.textSecondary, 16, escala));
    // Hands the painter back as it came, since the view goes on to paint other rows with it.
    p->restore();
}

bool OrdenCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QRect tarjeta = option.rect.adjusted(kMargenH, kMargenV, -kMargenH, -kMargenV);
        if (me->button() == Qt::LeftButton && tarjeta.contains(me->position().toPoint())) {
            if (m_abrible)
                Q_EMIT abrirSolicitado(index);
            // The release is consumed even when the cards do not open, so the base class does not
            // handle it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

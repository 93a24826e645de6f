/*
 * Paints photos as rounded square tiles in an item view, each with an optional round button in its
 * top right corner, and turns left clicks into signals. The model supplies a thumbnail state and
 * image through its roles, and the state decides between picture, plain fill and broken-image
 * icon. Painting, clicks and tooltips take their geometry from the same two rectangle helpers, so
 * what is drawn and what reacts move together.
 */
#include "shared/widgets/foto_tile_delegate.h"

#include "core/theme/app_fonts.h"
#include "core/utils/fotos_equipo_list_model.h"
#include "shared/widgets/quorv_theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

FotoTileDelegate::FotoTileDelegate(const Boton &boton, QObject *parent) : QStyledItemDelegate(parent), m_boton(boton) {}

QRect FotoTileDelegate::rectTile(const QRect &item) const
{
    // A cell smaller than the wanted side shrinks the tile, a larger one centres it: side 120 in a
    // 150 by 130 cell leaves 15 pixels at the left and 5 above.
    const int lado = qMin(m_lado, qMin(item.width(), item.height()));
    return QRect(item.left() + (item.width() - lado) / 2, item.top() + (item.height() - lado) / 2, lado, lado);
}

QRect FotoTileDelegate::rectBoton(const QRect &item) const
{
    const QRect t = rectTile(item);
    const int d = m_boton.diametro;
    // At least 4, which the click area's extra 4 pixels in editorEvent rely on to stay inside the
    // tile's top and right edges. A diameter of 30 gives 6, one of 16 gives 4.
    const int margen = qMax(4, d / 5);
    // QRect::right() is the last pixel inside, hence the + 1.
    return QRect(t.right() + 1 - margen - d, t.top() + margen, d, d);
}

QSize FotoTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_lado, m_lado};
}

void FotoTileDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Theme &tema = QuorvTheme::current();
    const ThemeColors &c = tema.colors;
    const qreal escala = p->device()->devicePixelRatioF();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);

    const QRect tile = rectTile(option.rect);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(tile), m_radio, m_radio);
    const auto estado =
        FotosEquipoListModel::EstadoMiniatura(index.data(FotosEquipoListModel::EstadoMiniaturaRole).toInt());
    const QColor gris = tema.isDark() ? QColor(0x3A, 0x3A, 0x3A) : QColor(0xEE, 0xEE, 0xEE);
    if (estado == FotosEquipoListModel::Lista) {
        const QImage img = index.data(FotosEquipoListModel::MiniaturaRole).value<QImage>();
        // The clip is undone before the focus outline, whose outer half would otherwise be cut
        // off.
        p->save();
        p->setClipPath(forma);
        // The thumbnail is square already; a wider or taller one is cropped around its centre.
        const QSize cubre = img.size().scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        // The offset goes negative on the overflowing side: a 200 by 100 image on a 100 pixel tile
        // starts 50 pixels left of it.
        const QRect destino(tile.left() + (tile.width() - cubre.width()) / 2,
                            tile.top() + (tile.height() - cubre.height()) / 2, cubre.width(), cubre.height());
        p->drawImage(destino, img);
        p->restore();
    } else {
        // A state that is neither ready nor failed gets this fill alone, with no icon.
        p->fillPath(forma, estado == FotosEquipoListModel::Error ? gris : c.fieldFill);
        if (estado == FotosEquipoListModel::Error) {
            // A third of the tile within limits: 120 gives 40, 60 or less gives 20.
            const int px = qBound(20, tile.width() / 3, 48);
            p->drawPixmap(tile.left() + (tile.width() - px) / 2, tile.top() + (tile.height() - px) / 2,
                          MaterialIcons::pixmap(QStringLiteral("broken_image"), QColor(0x9E, 0x9E, 0x9E), px, escala));
        }
    }
    if ((option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected)) {
        p->setPen(QPen(c.primary, 2));
        p->setBrush(Qt::NoBrush);
        p->drawPath(forma);
    }

    if (m_mostrarBoton) {
        const QRect b = rectBoton(option.rect);
        p->setPen(Qt::NoPen);
        p->setBrush(m_boton.fondo);
        p->drawEllipse(b);
        const int px = qRound(m_boton.diametro * 0.58);
        p->drawPixmap(b.left() + (b.width() - px) / 2, b.top() + (b.height() - px) / 2,
                      MaterialIcons::pixmap(m_boton.icono, Qt::white, px, escala));
    }
    p->restore();
}

bool FotoTileDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint pos = me->position().toPoint();
        if (me->button() == Qt::LeftButton && rectTile(option.rect).contains(pos)) {
            // Tested before the tile, which contains the button too; otherwise every click would
            // open the photo.
            if (m_mostrarBoton && rectBoton(option.rect).adjusted(-4, -4, 4, 4).contains(pos))
                Q_EMIT botonPulsado(index);
            else
                Q_EMIT abrirSolicitado(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool FotoTileDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && m_mostrarBoton && rectBoton(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), m_boton.nombre, view);
        return true;
    }
    // Away from the button, the base class shows the item's own tooltip, if the model has one.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

/*
 * Draws a note as a card with icon buttons that are painted, not widgets, and turns clicks on them
 * into signals. One function works out where a button lies, and painting, clicks and tooltips all
 * go through it, so an icon and its active area stay together. Whether the note is solved decides
 * the colours, the icons and which buttons exist. The delegate changes no data itself; it emits
 * the row's index and leaves the action to the receiver.
 */
#include "modules/dashboard/widgets/nota_card_delegate.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/dashboard/models/notas_list_model.h"
#include "modules/dashboard/widgets/tarjeta_pintor.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace TarjetaPintor;

namespace {

constexpr int kBoton = 32;
constexpr int kIcono = 20;
constexpr int kSeparacion = 8;
const QColor kVerde(0x0B, 0xDA, 0x57);

QFont fuenteTexto()
{
    return AppFonts::inter(16);
}

int anchoTexto(int anchoFila)
{
    return qMax(60, anchoFila - 2 * kRelleno);
}

QStringList lineasTexto(const QString &texto, int anchoFila)
{
    const int ancho = anchoTexto(anchoFila);
    return partir(texto, fuenteTexto(), ancho, ancho, 0);
}

bool resueltaEn(const QModelIndex &index)
{
    return index.data(NotasListModel::ResueltaRole).toBool();
}

} // namespace

NotaCardDelegate::NotaCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize NotaCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int anchoFila = TarjetaPintor::anchoFila(option);
    const int lineas = int(lineasTexto(index.data(NotasListModel::TextoRole).toString(), anchoFila).size());
    // An empty note still gets one line of height. The last 8 pixels lie under the buttons and
    // match the 8 that rectBoton keeps from the card's lower edge.
    const int alto = kRelleno + qMax(1, lineas) * QFontMetrics(fuenteTexto()).lineSpacing() + kSeparacion + kBoton + 8;
    return {anchoFila, alto + kHueco};
}

// Walks leftwards from the card's right edge until it meets the button asked for. In a row
// starting at 0 and 400 wide, the edge is 399 + 1 - 8 = 392, so Eliminar starts at 360, Estado at
// 328 and Editar at 296. The + 1 is there because QRect::right() and bottom() name the last pixel
// inside. Ninguno, and Editar on a solved note, give an empty rectangle.
QRect NotaCardDelegate::rectBoton(const QRect &fila, Boton boton, bool resuelta)
{
    const QRect tarjeta = fila.adjusted(0, 0, 0, -kHueco);
    const int y = tarjeta.bottom() + 1 - 8 - kBoton;
    int derecha = tarjeta.right() + 1 - 8;
    // Editar stands last, at the left end, so leaving it out does not shift the other two.
    for (Boton b : {Boton::Eliminar, Boton::Estado, Boton::Editar}) {
        if (b == Boton::Editar && resuelta)
            break;
        const QRect r(derecha - kBoton, y, kBoton, kBoton);
        if (b == boton)
            return r;
        derecha -= kBoton;
    }
    return {};
}

// An empty rectangle contains no point, so a solved note cannot answer Editar.
NotaCardDelegate::Boton NotaCardDelegate::botonEn(const QRect &fila, const QPoint &punto, bool resuelta)
{
    for (Boton b : {Boton::Editar, Boton::Estado, Boton::Eliminar})
        if (rectBoton(fila, b, resuelta).contains(punto))
            return b;
    return Boton::Ninguno;
}

QString NotaCardDelegate::textoBoton(Boton boton, bool resuelta)
{
    switch (boton) {
    case Boton::Editar:
        return QStringLiteral("Editar");
    case Boton::Estado:
        return resuelta ? QStringLiteral("Marcar como pendiente") : QStringLiteral("Marcar como resuelta");
    case Boton::Eliminar:
        return QStringLiteral("Eliminar nota");
    case Boton::Ninguno:
        break;
    }
    return {};
}

void NotaCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Theme &tema = QuorvTheme::current();
    const ThemeColors &c = tema.colors;
    const bool resuelta = resueltaEn(index);
    const qreal escala = p->device()->devicePixelRatioF();
    p->save();
    if (resuelta)
        p->setOpacity(0.7);

    // A pending note on a light tint of the primary colour, a solved one on the plainest surface.
    QColor relleno = resuelta ? c.surfaceContainerHighest : c.primary;
    relleno.setAlphaF(resuelta ? 0.5f : (tema.isDark() ? 0.14f : 0.08f));
    QColor borde = resuelta ? c.outline : c.primary;
    borde.setAlphaF(resuelta ? 0.3f : 0.4f);
    if (option.state & QStyle::State_HasFocus)
        borde = c.primary;
    const QRect tarjeta = option.rect.adjusted(0, 0, 0, -kHueco);
    TarjetaPintor::tarjeta(p, tarjeta, ColorContrast::over(relleno, c.cardBackground), borde);

    p->setRenderHint(QPainter::Antialiasing);
    const int x = tarjeta.left() + kRelleno;
    const int ancho = anchoTexto(option.rect.width());
    QFont fuente = fuenteTexto();
    // Striking out changes no character widths, so lines wrapped with the plain font still fit.
    fuente.setStrikeOut(resuelta);
    p->setFont(fuente);
    // On a solved note the alpha set below multiplies with the painter's opacity: 0.6 * 0.7 leaves
    // the text at 0.42.
    QColor tinta = resuelta ? c.textSecondary : c.textPrimary;
    if (resuelta)
        tinta.setAlphaF(0.6f);
    p->setPen(tinta);
    const int alto = QFontMetrics(fuente).lineSpacing();
    int y = tarjeta.top() + kRelleno;
    for (const QString &linea : lineasTexto(index.data(NotasListModel::TextoRole).toString(), option.rect.width())) {
        p->drawText(QRect(x, y, ancho, alto), Qt::AlignLeft | Qt::AlignVCenter, linea);
        y += alto;
    }

    // The date shares the buttons' row. Estado gives its top because it exists in both states,
    // unlike Editar.
    const QRect estado = rectBoton(option.rect, Boton::Estado, resuelta);
    fecha(p, x, estado.top(), kBoton, index.data(NotasListModel::FechaRole).toString(), c.textSecondary);
    const auto icono = [&](Boton b, const QString &nombre, const QColor &color) {
        // Empty for Editar on a solved note, which is then not drawn. Otherwise the icon is
        // centred, with (32 - 20) / 2 = 6 pixels around it.
        const QRect r = rectBoton(option.rect, b, resuelta);
        if (!r.isEmpty())
            p->drawPixmap(r.left() + (kBoton - kIcono) / 2, r.top() + (kBoton - kIcono) / 2,
                          MaterialIcons::pixmap(nombre, color, kIcono, escala));
    };
    icono(Boton::Editar, QStringLiteral("edit"), c.icon);
    if (resuelta)
        icono(Boton::Estado, QStringLiteral("restart_alt"), c.icon);
    else
        icono(Boton::Estado, QStringLiteral("check_circle_outline"), ColorContrast::readableOn(kVerde, c.cardBackground,
                                                                                               ColorContrast::kLargeText));
    icono(Boton::Eliminar, QStringLiteral("delete_outline"), c.icon);
    p->restore();
}

bool NotaCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    // Other events keep the base behaviour. A release is handled wholly here, and false tells the
    // view it was not used.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *raton = static_cast<QMouseEvent *>(event);
    if (raton->button() != Qt::LeftButton)
        return false;
    const bool resuelta = resueltaEn(index);
    // Buttons are tested before the card because they lie inside it; the other way round, pressing
    // Eliminar on a pending note would open it for editing.
    switch (botonEn(option.rect, raton->position().toPoint(), resuelta)) {
    case Boton::Editar:
        emit editarSolicitado(index);
        return true;
    case Boton::Estado:
        emit estadoSolicitado(index);
        return true;
    case Boton::Eliminar:
        emit eliminarSolicitado(index);
        return true;
    case Boton::Ninguno:
        break;
    }
    // The card itself opens a pending note; a solved one takes no click.
    if (!resuelta && option.rect.adjusted(0, 0, 0, -kHueco).contains(raton->position().toPoint())) {
        emit editarSolicitado(index);
        return true;
    }
    return false;
}

bool NotaCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const bool resuelta = resueltaEn(index);
        const Boton b = botonEn(option.rect, event->pos(), resuelta);
        if (b != Boton::Ninguno) {
            // The rectangle ties the tip to its button: it disappears when the mouse leaves that
            // area, so the next button can show its own text.
            QToolTip::showText(event->globalPos(), textoBoton(b, resuelta), view, rectBoton(option.rect, b, resuelta));
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

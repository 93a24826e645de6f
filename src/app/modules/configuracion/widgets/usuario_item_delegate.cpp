/*
 * Paints one user row by hand and answers the tooltips of its two buttons. All geometry is worked
 * out from the row's rectangle: rectEliminar anchors the delete button to the right edge,
 * rectEditar shifts that rectangle to the left, and the name gets what remains between the avatar
 * and the edit button. Painting and tooltips use the same two static functions, so a change there
 * moves the picture and the hit area together. The row's data comes through the roles of
 * UsuariosListModel and the colours from the current theme, read anew on each paint.
 */
#include "modules/configuracion/widgets/usuario_item_delegate.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/configuracion/models/usuarios_list_model.h"
#include "shared/widgets/badge.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kCirculo = 40;
constexpr int kPadding = 14;
constexpr int kBoton = 36;
constexpr int kIcono = 20;
const QColor kRojo(QStringLiteral("#EF4444"));
const QColor kGris(QStringLiteral("#9E9E9E"));
} // namespace

UsuarioItemDelegate::UsuarioItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize UsuarioItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The 400 stands in when the option carries no width yet; the height is the same for each row.
    return {option.rect.width() > 0 ? option.rect.width() : 400, kAltoFila};
}

QRect UsuarioItemDelegate::rectEliminar(const QRect &fila)
{
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. For a row at 0,0 of
    // 400 by 60 the button is at x = 399 - 14 - 36 + 1 = 350 and y = 29 - 18 + 1 = 12, which
    // leaves 14 pixels on the right and 12 above and below.
    return {fila.right() - kPadding - kBoton + 1, fila.center().y() - kBoton / 2 + 1, kBoton, kBoton};
}

QRect UsuarioItemDelegate::rectEditar(const QRect &fila)
{
    // One button width plus a 4-pixel gap to the left: x = 310 when the delete button is at 350.
    return rectEliminar(fila).translated(-kBoton - 4, 0);
}

void UsuarioItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Theme &tema = QuorvTheme::current();
    const ThemeColors &c = tema.colors;
    const bool oscuro = tema.isDark();
    // Icons are requested at the device's pixel ratio, so they stay sharp on high-density screens.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const bool activo = index.data(UsuariosListModel::ActivoRole).toBool();
    const bool admin = index.data(UsuariosListModel::RolRole).toString() == QLatin1String("admin");
    const bool seleccionado = index.data(UsuariosListModel::SeleccionadoRole).toBool();
    const QRect r = option.rect;

    // The view uses the same painter for its other rows, so pen, brush, font and hints are
    // restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // What the row's texts stand on: the card, under the selection's tint or the hover.
    QColor fondo = c.cardBackground;
    // Selection takes precedence over hover. Each branch also updates `fondo` with the colour it
    // paints, because the role's contrast is worked out against it further down.
    if (seleccionado) {
        QColor tinte = Badge::tintOf(c.primary, oscuro);
        if (!activo)
            tinte.setAlphaF(tinte.alphaF() * 0.5);
        painter->fillRect(r, tinte);
        fondo = ColorContrast::over(tinte, fondo);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(r, c.hover);
        fondo = ColorContrast::over(c.hover, fondo);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(c.primary, 1.5));
        painter->setBrush(Qt::NoBrush);
        // Drawn one pixel inside the row, so the 1.5-pixel pen is not cut off at the edges.
        painter->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }

    // White initials on the circle: each colour in its shade under white text.
    const QColor circulo = QuorvTheme::fillUnderWhite(!activo ? kGris : admin ? kRojo : c.primary);
    const QRect avatar(r.left() + kPadding, r.center().y() - kCirculo / 2 + 1, kCirculo, kCirculo);
    painter->setPen(Qt::NoPen);
    painter->setBrush(circulo);
    painter->drawEllipse(avatar);
    painter->setPen(Qt::white);
    painter->setFont(AppFonts::inter(15, QFont::Bold));
    painter->drawText(avatar, Qt::AlignCenter, index.data(UsuariosListModel::InicialesRole).toString());

    const QRect editar = rectEditar(r);
    const QRect eliminar = rectEliminar(r);
    // Centres the 20-pixel icon in its 36-pixel button: 18 - 10 = 8 pixels each way.
    const QPoint dx(kBoton / 2 - kIcono / 2, kBoton / 2 - kIcono / 2);
    painter->drawPixmap(editar.topLeft() + dx, MaterialIcons::pixmap(QStringLiteral("edit"), c.icon, kIcono, dpr));
    painter->drawPixmap(eliminar.topLeft() + dx,
                        MaterialIcons::pixmap(QStringLiteral("delete"), kRojo, kIcono, dpr));

    // With the 400-pixel row the avatar covers x 14 to 53, so the text starts at 68 and has 310 -
    // 8 - 68 = 234 pixels.
    const int x = avatar.right() + 1 + kPadding;
    const int ancho = editar.left() - 8 - x;
    QColor texto = c.textPrimary;
    if (!activo)
        texto.setAlphaF(0.5);
    const QFont nombreFont = AppFonts::inter(15, seleccionado ? QFont::Bold : QFont::Medium);
    const QFontMetrics fm(nombreFont);
    // An inactive user's name gives up 80 pixels for the "INACTIVO" tag, which is placed after the
    // elided text; without that reserve a long name would push the tag over the edit button.
    const QString nombre = fm.elidedText(index.data(UsuariosListModel::NombreRole).toString(),
                                         Qt::ElideRight, ancho - (activo ? 0 : 80));
    // This is a text baseline, not a top edge; the tag's top is found from it by subtracting the
    // font's ascent, and the role's baseline lies 18 pixels below.
    const int yNombre = r.center().y() - 2;
    painter->setFont(nombreFont);
    painter->setPen(texto);
    painter->drawText(QPoint(x, yNombre), nombre);
    if (!activo) {
        const QFont tagFont = AppFonts::inter(10, QFont::Bold);
        const QFontMetrics fmt(tagFont);
        const QRect tag(x + fm.horizontalAdvance(nombre) + 8, yNombre - fm.ascent() + 1,
                        fmt.horizontalAdvance(QStringLiteral("INACTIVO")) + 10, fmt.height() + 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Badge::tintOf(kGris, oscuro));
        painter->drawRoundedRect(tag, 4, 4);
        painter->setFont(tagFont);
        painter->setPen(Badge::textOn(kGris, c.cardBackground, oscuro));
        painter->drawText(tag, Qt::AlignCenter, QStringLiteral("INACTIVO"));
    }
    QColor rolColor = !activo ? texto : admin ? Badge::textOn(kRojo, c.cardBackground, oscuro) : c.textSecondary;
    // Only active users get the contrast correction; an inactive user's role keeps the
    // half-transparent colour of the name.
    if (activo)
        rolColor = ColorContrast::readableOn(rolColor, fondo);
    painter->setFont(AppFonts::inter(12, QFont::Medium));
    painter->setPen(rolColor);
    painter->drawText(QPoint(x, yNombre + 18), index.data(UsuariosListModel::RolNombreRole).toString().toUpper());
    painter->restore();
}

bool UsuarioItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // Positions are compared with the same rectangles that paint() uses. Elsewhere on the row the
    // base class handles the event.
    if (event->type() == QEvent::ToolTip) {
        if (rectEditar(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), textoEditar(), view);
            return true;
        }
        if (rectEliminar(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), textoEliminar(), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

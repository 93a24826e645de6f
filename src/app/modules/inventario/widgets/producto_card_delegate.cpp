/*
 * Paints one product as a card in a grid cell and answers how wide a price and its stock badge are
 * side by side. The grid sets the cell size with setTamanoCelda(), which sizeHint() returns and
 * rectTarjeta() shrinks to the card. paint() works from back to front: card, hover, photo, border,
 * badge, name and price. The static width functions are the same ones paint() uses to choose the
 * price's place, so a caller that measures with them gets the same answer as the drawing.
 */
#include "modules/inventario/widgets/producto_card_delegate.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/widgets/producto_list_delegate.h"
#include "modules/inventario/widgets/producto_pintura.h"
#include "modules/inventario/widgets/stock_badge.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/theme_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kRadio = 12;
constexpr int kRelleno = 12;

using R = ProductosListModel::Roles;
using EstadoFoto = ProductosListModel::EstadoFoto;

} // namespace

ProductoCardDelegate::ProductoCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Used both to measure and to draw the price; a different font in either place would make the fit
// test wrong.
QFont ProductoCardDelegate::fuentePrecio()
{
    return AppFonts::inter(16, QFont::Bold);
}

int ProductoCardDelegate::anchoFilaPrecio(const QString &precio, qint64 stock)
{
    return QFontMetrics(fuentePrecio()).horizontalAdvance(precio) + 6 + StockBadge::tamano(stock).width();
}

// Compares the row with the card's width less the padding on both sides: a card 184 wide leaves
// 160, so a row of 160 fits and one of 161 does not.
bool ProductoCardDelegate::cabeJunto(int anchoFila, int anchoTarjeta)
{
    return anchoFila <= anchoTarjeta - 2 * kRelleno;
}

bool ProductoCardDelegate::precioCabeJunto(const QString &precio, qint64 stock, int anchoTarjeta)
{
    return cabeJunto(anchoFilaPrecio(precio, stock), anchoTarjeta);
}

// Only stores the values and signals nothing, so the view has to be laid out again by the caller
// for a new size to show.
void ProductoCardDelegate::setTamanoCelda(const QSize &celda, int espacio)
{
    m_celda = celda;
    m_espacio = espacio;
}

QSize ProductoCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_celda;
}

QRect ProductoCardDelegate::rectTarjeta(const QRect &celda) const
{
    // Half the spacing goes on each side, so neighbouring cards stand the full spacing apart: with
    // 16, a cell 200 wide holds a card of 184.
    const int m = m_espacio / 2;
    return celda.adjusted(m, m, -m, -m);
}

void ProductoCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeColors &c = QuorvTheme::current().colors;
    const QRect tarjeta = rectTarjeta(option.rect);
    if (index.data(R::FilaCargandoRole).toBool()) {
        pintarFilaCargando(p, tarjeta);
        return;
    }

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    // The half-pixel inset puts the one-pixel border on pixel centres, which keeps its straight
    // edges sharp under antialiasing.
    forma.addRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), kRadio, kRadio);
    p->fillPath(forma, c.cardBackground);
    // Follows the colour that really lies behind the texts. The hover colour is blended over it
    // below, and the badge and the price shade are worked out from the result.
    QColor fondo = c.cardBackground;
    if (option.state & QStyle::State_MouseOver) {
        p->fillPath(forma, c.hover);
        fondo = ColorContrast::over(c.hover, fondo);
    }

    // The photo area: a square as wide as the card, clipped to its rounded top.
    const QRect foto(tarjeta.left(), tarjeta.top(), tarjeta.width(), tarjeta.width());
    // This inner save confines the clip to the photo; without its restore the border, drawn along
    // the same path, would lose its outer half.
    p->save();
    p->setClipPath(forma);
    const auto estado = EstadoFoto(index.data(R::EstadoFotoRole).toInt());
    // The thumbnail is asked for only when the model reports it ready; in the other states the
    // null image leads to the tinted placeholder.
    const QImage miniatura = estado == EstadoFoto::Lista ? index.data(R::MiniaturaRole).value<QImage>() : QImage();
    if (!miniatura.isNull()) {
        p->drawImage(foto, miniatura);
    } else {
        p->fillRect(foto,
                    ThemeIcon::withOpacity(ProductoPintura::azul(), QuorvTheme::current().isDark() ? 0.12 : 0.06));
        // While the photo is loading only the tint shows, so the icon does not flash up just
        // before the picture.
        if (estado != EstadoFoto::Cargando) {
            const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
            const QRect icono(foto.center().x() - 20, foto.center().y() - 20, 40, 40);
            p->drawPixmap(icono,
                          MaterialIcons::pixmap(QStringLiteral("inventory_2"), ProductoPintura::azul(), 40, dpr));
        }
    }
    p->restore();

    // Drawn after the photo so that the border stays visible along the picture's edges.
    p->setPen(QPen(option.state & QStyle::State_HasFocus ? c.primary : c.cardBorder, 1));
    p->setBrush(Qt::NoBrush);
    p->drawPath(forma);

    // Name, then the price and the badge at the bottom; a price too wide to stand beside the badge
    // takes a line of its own above it (the grid then makes every cell that much taller).
    const QRect cuerpo(tarjeta.left() + kRelleno, foto.bottom() + 1 + 8, tarjeta.width() - 2 * kRelleno,
                       tarjeta.bottom() - foto.bottom() - 8 - kRelleno);
    const qint64 stock = index.data(R::StockRole).toLongLong();
    const QString textoPrecio = index.data(R::PrecioVentaRole).toString();
    const QSize insignia = StockBadge::tamano(stock);
    // QRect's right() and bottom() are the last pixels inside, hence the + 1: with right() at 187,
    // a badge 30 wide starts at 158 and covers 158 to 187.
    const QPoint origenInsignia(cuerpo.right() - insignia.width() + 1, cuerpo.bottom() - insignia.height() + 1);
    StockBadge::paint(p, origenInsignia, stock, index.data(R::StockMinimoRole).toLongLong(), fondo);
    // The 6 is the gap that anchoFilaPrecio() counts; both must change together, or a price judged
    // to fit would get too small a box.
    QRect precio(cuerpo.left(), origenInsignia.y(), origenInsignia.x() - cuerpo.left() - 6, insignia.height());
    QRect nombre = cuerpo;
    if (!precioCabeJunto(textoPrecio, stock, tarjeta.width())) {
        precio = QRect(cuerpo.left(), origenInsignia.y() - kAltoLineaPrecio, cuerpo.width(), kAltoLineaPrecio);
        nombre.setBottom(precio.top() - 2);
    }
    const QFont fNombre = AppFonts::inter(14, QFont::DemiBold);
    p->setPen(c.textPrimary);
    ProductoPintura::textoDosLineas(p, nombre, index.data(R::NombreRole).toString(), fNombre, false);
    // The price's blue in the shade that reads on the card.
    p->setPen(TextShade::shadeFor(ProductoPintura::azul(), fondo, ColorContrast::kNormalText));
    ProductoPintura::textoEntero(p, precio, textoPrecio, fuentePrecio(), Qt::AlignLeft, ProductoPintura::Encaje::Monto);
    p->restore();
}

/*
 * Draws the product list's rows and the title band above them, and turns clicks on a row's icons
 * into signals. ProductoColumnas::para() splits a row's rectangle into columns, and the header,
 * the row painting and the button rectangles all go through it, which keeps them aligned. The
 * header follows the list's viewport through an event filter, because its width decides the
 * columns. The delegate asks rectEditar() and rectEliminar() for drawing, clicks and tooltips
 * alike, so the three agree on where a button is and whether it exists.
 */
#include "modules/inventario/widgets/producto_list_delegate.h"

#include "core/theme/app_fonts.h"
#include "modules/inventario/models/inventario_vista.h"
#include "core/theme/color_contrast.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/widgets/producto_pintura.h"
#include "modules/inventario/widgets/stock_badge.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/quorv_theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kMargenH = 16;
constexpr int kBoton = 32;
constexpr int kIconoBoton = 18;

using R = ProductosListModel::Roles;

} // namespace

QFont ProductoColumnas::fuenteDato()
{
    return AppFonts::inter(13);
}

QFont ProductoColumnas::fuenteVenta()
{
    return AppFonts::inter(13, QFont::DemiBold);
}

// Fixed widths are taken off first and the rest is shared. A row 1032 wide has 1000 inside the
// margins and 450 fixed, so 550 is free and a share is 68: name 278, code 136, location 136. A row
// 700 wide has 668 inside and 224 fixed, so 444 is free and a share is 63: name 192, code and
// location 126 each.
ProductoColumnas ProductoColumnas::para(const QRect &fila)
{
    const QRect r = fila.adjusted(kMargenH, 0, -kMargenH, 0);
    // In a narrow window the figures' columns give up some width so that names stay readable;
    // narrower still, the minimum and the purchase price drop out (the stock badge's colour
    // already tells a low stock, the product's page shows both) so that codes and locations do.
    const bool estrecha = fila.width() < ProductoColumnas::kAnchoEstrecho;
    // This limit lies below kAnchoEstrecho, so a row without the secondary columns is also a
    // narrow one and takes the narrow widths for the others.
    const bool sinSecundarias = fila.width() < ProductoColumnas::kAnchoSinSecundarias;
    const int wStock = estrecha ? 72 : 90;
    const int wMinimo = sinSecundarias ? 0 : estrecha ? 48 : 80;
    const int wCompra = sinSecundarias ? 0 : estrecha ? 80 : 100;
    const int wVenta = estrecha ? 80 : 100;
    const int wAcciones = estrecha ? 72 : 80;
    const int fijos = wStock + wMinimo + wCompra + wVenta + wAcciones;
    // Once the fixed columns alone exceed the row, the free ones shrink to nothing instead of
    // going negative, and the last fixed columns run past the right edge.
    const int libre = qMax(0, r.width() - fijos);
    // Shares of the free width: name 4, code 2, location 2; name 3 once the figures dropped out.
    const int parte = libre / (sinSecundarias ? 7 : 8);
    ProductoColumnas c;
    int x = r.left();
    // Each call cuts the next column off at x and moves x on, so the order of the calls below is
    // the order on screen.
    const auto tomar = [&](int ancho) {
        const QRect col(x, r.top(), ancho, r.height());
        x += ancho;
        return col;
    };
    c.nombre = tomar(libre - 4 * parte); // the name takes what rounding leaves over
    c.codigo = tomar(2 * parte);
    c.stock = tomar(wStock);
    c.minimo = tomar(wMinimo);
    c.compra = tomar(wCompra);
    c.venta = tomar(wVenta);
    // The indent comes out of the column itself and x still moves by the full share, so the
    // actions keep their place. It parts the left-aligned location from the right-aligned sale
    // price before it.
    c.ubicacion = tomar(2 * parte).adjusted(12, 0, 0, 0);
    c.acciones = tomar(wAcciones);
    return c;
}

ProductoListHeader::ProductoListHeader(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The titles are painted, not child labels, so a screen reader learns them only through this
    // name.
    setAccessibleName(titulos().join(QStringLiteral(", ")));
}

// Moves the filter from the old list's viewport to the new one's; null goes back to the header's
// own width. The QPointer turns null by itself if the list is destroyed first.
void ProductoListHeader::setFilas(QAbstractScrollArea *lista)
{
    if (m_filas)
        m_filas->viewport()->removeEventFilter(this);
    m_filas = lista;
    if (m_filas)
        m_filas->viewport()->installEventFilter(this);
    update();
}

// A scroll bar that appears or goes changes the viewport's width without resizing the header, so
// the titles must be repainted then. The event is only watched and still reaches the viewport.
bool ProductoListHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_filas && watched == m_filas->viewport())
        update();
    return QWidget::eventFilter(watched, event);
}

// paintEvent() reads positions 0 to 6 without checking the size, so the list must hold at least
// seven titles in column order; the actions column has none.
QStringList ProductoListHeader::titulos()
{
    return InventarioVista::titulosColumnas();
}

QSize ProductoListHeader::sizeHint() const
{
    return QSize(600, 36);
}

void ProductoListHeader::paintEvent(QPaintEvent *)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    QPainter p(this);
    const QColor tinte = ThemeIcon::withOpacity(c.primary, QuorvTheme::current().isDark() ? 0.12 : 0.06);
    p.fillRect(rect(), tinte);
    p.fillRect(QRect(0, height() - 1, width(), 1), c.divider);
    QFont f = AppFonts::inter(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(f);
    // The band's tint is translucent, so the text shade is chosen against the tint blended over
    // the surface behind the header.
    p.setPen(TextShade::shadeFor(c.textSecondary, ColorContrast::over(tinte, TextShade::surfaceBehind(this)),
                                 ColorContrast::kNormalText));
    // The viewport's left edge is brought into the header's coordinates through their shared
    // window: a viewport at 25 and a header at 20 give a rectangle starting at 5. Using the
    // viewport's width also makes titles and rows switch to the narrow layouts at the same moment.
    const ProductoColumnas col = ProductoColumnas::para(
        m_filas ? QRect(m_filas->viewport()->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x(), 0,
                        m_filas->viewport()->width(), height())
                : rect());
    const QStringList t = titulos();
    const QFontMetrics fm(f);
    const auto titulo = [&](const QRect &r, Qt::Alignment a, const QString &texto) {
        // A column dropped in a narrow row has no width, and its title goes with it.
        if (r.width() <= 0)
            return;
        p.drawText(r, a | Qt::AlignVCenter, fm.elidedText(texto, Qt::ElideRight, r.width()));
    };
    titulo(col.nombre, Qt::AlignLeft, t[0]);
    titulo(col.codigo, Qt::AlignLeft, t[1]);
    titulo(col.stock, Qt::AlignHCenter, t[2]);
    titulo(col.minimo, Qt::AlignHCenter, t[3]);
    titulo(col.compra, Qt::AlignRight, t[4]);
    titulo(col.venta, Qt::AlignRight, t[5]);
    titulo(col.ubicacion, Qt::AlignLeft, t[6]);
}

ProductoListDelegate::ProductoListDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Stores the flags without asking for a repaint; rows already on screen change when the view next
// paints them.
void ProductoListDelegate::setAcciones(bool editar, bool eliminar)
{
    m_editar = editar;
    m_eliminar = eliminar;
}

// An empty rectangle contains no point, so a button that is not allowed is neither drawn nor
// clickable and has no tooltip, without further checks elsewhere.
QRect ProductoListDelegate::rectEliminar(const QRect &fila) const
{
    if (!m_eliminar)
        return {};
    const QRect a = ProductoColumnas::para(fila).acciones;
    return QRect(a.right() - kBoton + 1, a.center().y() - kBoton / 2, kBoton, kBoton);
}

// Stands 4 pixels left of the delete button, or takes its place when that one is hidden. With the
// column's right() at 983, delete covers 952 to 983 and edit 916 to 947; alone, edit covers 952 to
// 983.
QRect ProductoListDelegate::rectEditar(const QRect &fila) const
{
    if (!m_editar)
        return {};
    const QRect a = ProductoColumnas::para(fila).acciones;
    const int derecha = m_eliminar ? a.right() - kBoton - 4 : a.right();
    return QRect(derecha - kBoton + 1, a.center().y() - kBoton / 2, kBoton, kBoton);
}

QSize ProductoListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kAltoFila);
}

void ProductoListDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Theme &tema = QuorvTheme::current();
    const ThemeColors &c = tema.colors;
    const QRect fila = option.rect;
    if (index.data(R::FilaCargandoRole).toBool()) {
        pintarFilaCargando(p, fila);
        return;
    }

    p->save();
    // The row on the page, striped, hovered: its texts take the shades that read on it.
    QColor fondo = c.pageBackground;
    // The row index starts at 0, so the first row is shaded. The background colour is tracked
    // along with each fill, because the text shades and the badge are computed from it.
    if (index.row() % 2 == 0) {
        fondo = tema.isDark() ? QColor(0x2A, 0x2D, 0x31) : QColor(0xF7, 0xF8, 0xFA);
        p->fillRect(fila, fondo);
    }
    if (option.state & QStyle::State_MouseOver) {
        p->fillRect(fila, c.hover);
        fondo = ColorContrast::over(c.hover, fondo);
    }
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(c.primary, 1));
        // A one-pixel pen draws the right and bottom lines just outside the rectangle, so it is
        // shrunk by one to keep the frame within the row.
        p->drawRect(fila.adjusted(0, 0, -1, -1));
    }

    const ProductoColumnas col = ProductoColumnas::para(fila);
    const QColor gris = TextShade::shadeFor(c.textSecondary, fondo, ColorContrast::kNormalText);
    const QColor azul = TextShade::shadeFor(ProductoPintura::azul(), fondo, ColorContrast::kNormalText);

    // Name: two lines at most.
    const QFont fNombre = AppFonts::inter(14, QFont::Medium);
    p->setFont(fNombre);
    p->setPen(c.textPrimary);
    ProductoPintura::textoDosLineas(p, col.nombre.adjusted(0, 4, -8, -4), index.data(R::NombreRole).toString(),
                                    fNombre);

    const QFont fDato = ProductoColumnas::fuenteDato();
    const QFontMetrics fm(fDato);
    p->setFont(fDato);
    p->setPen(gris);
    // Draws a single line, cut with an ellipsis, for the minimum and the location. It measures
    // with fDato but draws with the painter's current font, so that font must be set before each
    // use.
    const auto linea = [&](const QRect &r, const QString &t, Qt::Alignment a) {
        if (r.width() <= 0)
            return;
        p->drawText(r, a | Qt::AlignVCenter, fm.elidedText(t, Qt::ElideRight, r.width()));
    };
    // Codes and prices are never cut: they wrap within their column (smaller when they must).
    ProductoPintura::textoEntero(p, col.textoCodigo(), index.data(R::CodigoRole).toString(), fDato);

    const qint64 stock = index.data(R::StockRole).toLongLong();
    const QSize insignia = StockBadge::tamano(stock);
    StockBadge::paint(
        p, QPoint(col.stock.center().x() - insignia.width() / 2, col.stock.center().y() - insignia.height() / 2), stock,
        index.data(R::StockMinimoRole).toLongLong(), fondo);

    // Font and pen are set again after the badge, so that the following texts do not depend on
    // what its painting left in the painter.
    p->setFont(fDato);
    p->setPen(gris);
    linea(col.minimo, QString::number(index.data(R::StockMinimoRole).toLongLong()), Qt::AlignHCenter);
    ProductoPintura::textoEntero(p, col.textoCompra(), index.data(R::PrecioCompraRole).toString(), fDato,
                                 Qt::AlignRight, ProductoPintura::Encaje::Monto);
    p->setPen(azul);
    ProductoPintura::textoEntero(p, col.textoVenta(), index.data(R::PrecioVentaRole).toString(),
                                 ProductoColumnas::fuenteVenta(), Qt::AlignRight, ProductoPintura::Encaje::Monto);
    p->setFont(fDato);
    p->setPen(gris);
    linea(col.ubicacion.adjusted(0, 0, -8, 0), index.data(R::UbicacionRole).toString(), Qt::AlignLeft);

    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const auto boton = [&](const QRect &r, const QString &icono, const QColor &color) {
        if (r.isEmpty())
            return;
        // The + 1 centres the even-sized icon in the even-sized button, since QRect's centre
        // rounds down: in a 32-pixel box the 18-pixel icon gets 7 pixels on each side. The whole
        // box takes the click, not just the icon.
        const QRect i(r.center().x() - kIconoBoton / 2 + 1, r.center().y() - kIconoBoton / 2 + 1, kIconoBoton,
                      kIconoBoton);
        p->drawPixmap(i, MaterialIcons::pixmap(icono, color, kIconoBoton, dpr));
    };
    boton(rectEditar(fila), QStringLiteral("edit"), azul);
    boton(rectEliminar(fila), QStringLiteral("delete"), StockBadge::color(EstadoStock::SinStock));
    p->restore();
}

// Acts when the left button is released over one of the icons, using the same rectangles that
// paint() draws in; option.rect and the mouse position are both in viewport coordinates. The
// loading row is left out because it has no product to edit or delete. True marks the event as
// handled, and other events go to the base class.
bool ProductoListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && !index.data(R::FilaCargandoRole).toBool()) {
        const auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::LeftButton) {
            if (rectEditar(option.rect).contains(m->position().toPoint())) {
                Q_EMIT editarSolicitado(index);
                return true;
            }
            if (rectEliminar(option.rect).contains(m->position().toPoint())) {
                Q_EMIT eliminarSolicitado(index);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Names the icon under the pointer, as the buttons carry no text; anywhere else the base class
// shows the model's own tooltip, if it has one.
bool ProductoListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        QString texto;
        if (rectEditar(option.rect).contains(event->pos()))
            texto = QStringLiteral("Editar");
        else if (rectEliminar(option.rect).contains(event->pos()))
            texto = QStringLiteral("Eliminar");
        if (!texto.isEmpty()) {
            QToolTip::showText(event->globalPos(), texto, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Paints a pale full ring with a stronger arc on top. It saves and restores the painter itself, so
// both delegates can call it before their own save().
void pintarFilaCargando(QPainter *p, const QRect &rect)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF anillo(rect.center().x() - 10, rect.center().y() - 10, 20, 20);
    p->setPen(QPen(ThemeIcon::withOpacity(QuorvTheme::current().colors.primary, 0.25), 2.5));
    p->drawEllipse(anillo);
    p->setPen(QPen(QuorvTheme::current().colors.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
    // starts at the top (90) and sweeps 100 degrees clockwise, ending 10 degrees past three
    // o'clock.
    p->drawArc(anillo, 90 * 16, -100 * 16);
    p->restore();
}

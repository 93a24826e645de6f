/*
 * Lets the user search the products in stock, choose one and give a quantity, then hands that pair
 * to the caller through a signal. Search text goes to the list model, the delegate paints the
 * rows, and a click or keyboard activation ends in _elegirFila, which keeps its own copy of the
 * product. That copy decides whether the lower panel and the buttons are shown, and its stock is
 * the upper limit for the quantity. Each change of the quantity renews the stored error that
 * confirming relies on. A change of search, choice or loading state must be followed by
 * _actualizar, which brings the widgets in line with it.
 */
#include "modules/ordenes/widgets/buscar_producto_dialog.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/ordenes/models/productos_busqueda_model.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/text_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

const QColor kRojo(0xEF, 0x44, 0x44);
const QColor kNaranja(0xF5, 0x9E, 0x0B);
const QColor kVerde(0x10, 0xB9, 0x81);
// Height of the painted card. The row is 8 pixels higher, so this value and the margins in
// sizeHint and paint have to change together.
constexpr int kAltoTarjeta = 76;
constexpr int kAlto = 700;

// Normal, and a number outside the enumeration, leave the switch and get green.
QColor colorEstado(int estado)
{
    switch (ProductosBusquedaModel::EstadoStock(estado)) {
    case ProductosBusquedaModel::EstadoStock::Agotado:
        return kRojo;
    case ProductosBusquedaModel::EstadoStock::Bajo:
        return kNaranja;
    case ProductosBusquedaModel::EstadoStock::Normal:
        break;
    }
    return kVerde;
}

// One product as a card: a round inventory avatar in the stock state's colour, the name (bold
// when chosen), "SKU: …", the stock in its colour and the sale price. Products out of stock are
// greyed; the chosen one is tinted.
class ProductoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each row asks for 76 + 8 = 84 pixels. paint takes 4 off the top and 4 off the bottom, which
    // leaves a 76 pixel card and an 8 pixel gap between neighbours. The height is the same for
    // every product, as the list's uniform item sizes require.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), kAltoTarjeta + 8};
    }

    // Paints from the model's roles and item flags alone and keeps nothing between calls. The
    // background is settled first, because the text colours below are picked for contrast against
    // it.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Theme &tema = QuorvTheme::current();
        const ThemeColors &c = tema.colors;
        const qreal dpr = p->device()->devicePixelRatioF();
        const bool elegido = index.data(ProductosBusquedaModel::ElegidoRole).toBool();
        // The model's enabled flag decides the greying here. The refusal to choose a product
        // without stock is a separate test in _elegirFila.
        const bool habilitado = index.flags().testFlag(Qt::ItemIsEnabled);
        const int estado = index.data(ProductosBusquedaModel::EstadoStockRole).toInt();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The coordinates below are relative to this card rectangle, not to the whole row, so the
        // gap between cards stays unpainted.
        const QRect t = option.rect.adjusted(0, 4, 0, -4);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(t).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // The tint is flattened over the card colour instead of being painted translucent, so that
        // readableOn receives the colour that is really behind the words.
        QColor fondo = c.cardBackground;
        if (elegido)
            fondo =
                ColorContrast::over(ThemeIcon::withOpacity(c.primary, tema.isDark() ? 0.24 : 0.14), c.cardBackground);
        p->fillPath(forma, fondo);
        // Hover is laid over the fill as a second coat and is not part of fondo, so the text
        // colours do not change under the pointer.
        if (habilitado && (option.state & QStyle::State_MouseOver))
            p->fillPath(forma, c.hover);
        p->setPen(QPen(elegido ? c.primary : c.cardBorder, elegido ? 1.5 : 1.0));
        p->drawPath(forma);

        // Avatar.
        const QColor color =
            estado == int(ProductosBusquedaModel::EstadoStock::Normal) ? c.primary : colorEstado(estado);
        // Centred in the card: (76 - 40) / 2 leaves 18 pixels above and below the circle. The 20
        // pixel icon then sits 10 pixels in from each side.
        const QRect avatar(t.left() + 14, t.top() + (t.height() - 40) / 2, 40, 40);
        p->setPen(Qt::NoPen);
        p->setBrush(ThemeIcon::withOpacity(color, 0.15));
        p->drawEllipse(avatar);
        // The pixmap is requested for the device's pixel ratio, so the icon stays sharp on scaled
        // screens.
        p->drawPixmap(avatar.left() + 10, avatar.top() + 10,
                      MaterialIcons::pixmap(QStringLiteral("inventory_2"), color, 20, dpr));

        // QRect::right() is the last pixel inside the rectangle, so adding 15 leaves a gap of 14.
        // With the card starting at 0, the avatar covers 14 to 53 and the text starts at 68.
        const int x = avatar.right() + 15;
        const int ancho = t.right() - 14 - x;
        // A product without stock is greyed, its words still read (the nearest shade that does).
        const QColor gris = ColorContrast::readableOn(ColorContrast::over(c.disabledText, fondo), fondo);
        const QColor tinta = habilitado ? c.textPrimary : gris;
        const QFont fNombre = AppFonts::inter(14, elegido ? QFont::Bold : QFont::DemiBold);
        p->setFont(fNombre);
        p->setPen(tinta);
        // The same font object measures and draws the name. Eliding with another weight would cut
        // it too early or too late, since the chosen product is set in bold.
        p->drawText(QRect(x, t.top() + 10, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(fNombre).elidedText(index.data(ProductosBusquedaModel::NombreRole).toString(),
                                                     Qt::ElideRight, ancho));
        const QFont fTexto = AppFonts::inter(12);
        int y = t.top() + 30;
        const QString codigo = index.data(ProductosBusquedaModel::CodigoRole).toString();
        if (!codigo.isEmpty()) {
            p->setFont(fTexto);
            p->setPen(habilitado ? ColorContrast::readableOn(c.textSecondary, fondo) : gris);
            p->drawText(QRect(x, y, ancho, 16), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(fTexto).elidedText(QStringLiteral("SKU: ") + codigo, Qt::ElideRight, ancho));
            y += 16;
        } else {
            y += 8;
        }
        const QFont fNegrita = AppFonts::inter(12, QFont::Bold);
        const QString stock = index.data(ProductosBusquedaModel::StockRole).toString();
        p->setFont(fTexto);
        // The grey of the theme reads on the card, not on the chosen row's tint.
        p->setPen(habilitado ? ColorContrast::readableOn(c.textSecondary, fondo) : gris);
        const QString rotulo = QStringLiteral("Stock: ");
        // The stock line has three pieces with different fonts or colours, so each is measured
        // with its own font to find where the next begins. A label 40 wide and a number 14 wide
        // put the price at x + 40 + 14 + 16 = x + 70.
        const int wRotulo = QFontMetrics(fTexto).horizontalAdvance(rotulo);
        p->drawText(QRect(x, y, wRotulo, 18), Qt::AlignLeft | Qt::AlignVCenter, rotulo);
        p->setFont(fNegrita);
        // The stock figure keeps its state colour even on a greyed row, so an exhausted product
        // still shows its number in a shade of red.
        p->setPen(ColorContrast::readableOn(colorEstado(estado), fondo));
        const int wStock = QFontMetrics(fNegrita).horizontalAdvance(stock);
        p->drawText(QRect(x + wRotulo, y, wStock, 18), Qt::AlignLeft | Qt::AlignVCenter, stock);
        p->setPen(habilitado ? ColorContrast::readableOn(c.primary, fondo) : gris);
        p->drawText(QRect(x + wRotulo + wStock + 16, y, ancho, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(ProductosBusquedaModel::PrecioRole).toString());
        p->restore();
    }
};

} // namespace

// Builds the widgets, connects them and makes the first search. The order matters towards the end:
// _cargarProductos calls _actualizar, which touches the panel, the buttons and the pages, so they
// must all exist by then.
BuscarProductoDialog::BuscarProductoDialog(QWidget *parent) : FormDialog(QStringLiteral("Buscar Repuesto"), parent)
{
    setObjectName(QStringLiteral("buscarProductoDialog"));
    setTitleIcon(QStringLiteral("search"));
    addCloseButton(QStringLiteral("Cerrar"));
    setMinimumWidth(600);
    setWidthLimit(600);
    m_modelo = new ProductosBusquedaModel(this);

    QVBoxLayout *col = contentLayout();
    col->setSpacing(12);
    QWidget *contenido = col->parentWidget();
    m_busqueda = new SearchField(QStringLiteral("Buscar por nombre o código..."), contenido);
    m_busqueda->setObjectName(QStringLiteral("buscarProducto"));
    col->addWidget(m_busqueda);

    m_cuerpo = new QStackedWidget(contenido);
    auto *cargando = new QWidget(m_cuerpo);
    auto *cl = new QVBoxLayout(cargando);
    cl->addStretch(1);
    cl->addWidget(new CircularProgress(36, cargando), 0, Qt::AlignCenter);
    cl->addStretch(1);
    // The waiting page has to be added first, because _actualizar selects it by index 0. The other
    // two pages are selected by pointer and may change places.
    m_cuerpo->addWidget(cargando);
    m_lista = new ActivatableListView(m_cuerpo);
    m_lista->setObjectName(QStringLiteral("listaProductos"));
    m_lista->setAccessibleName(QStringLiteral("Productos"));
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new ProductoDelegate(m_lista));
    // Lets the view measure one row and use that height for the rest, which holds because the
    // delegate's height is constant.
    m_lista->setUniformItemSizes(true);
    // Without mouse tracking the view is not told of moves with no button pressed, and the hover
    // state read by the delegate would not follow the pointer.
    m_lista->setMouseTracking(true);
    m_lista->setMinimumHeight(240);
    m_lista->setCursor(Qt::PointingHandCursor);
    // Mouse and keyboard meet in _elegirFila, so its checks on the row and the stock apply to
    // both.
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &i) { _elegirFila(i.row()); });
    m_lista->abrir = [this](const QModelIndex &i) { _elegirFila(i.row()); };
    m_cuerpo->addWidget(m_lista);
    m_vacio = new EmptyState(m_cuerpo);
    m_vacio->setIconSize(64);
    m_cuerpo->addWidget(m_vacio);
    col->addWidget(m_cuerpo, 1);

    m_panel = new QWidget(contenido);
    auto *pc = new QVBoxLayout(m_panel);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(8);
    auto *linea = new QFrame(m_panel);
    linea->setFrameShape(QFrame::HLine);
    pc->addWidget(linea);
    auto *rotulo = new QLabel(QStringLiteral("Producto seleccionado:"), m_panel);
    rotulo->setAccessibleName(rotulo->text());
    QuorvTheme::setTextStyle(rotulo, TextRole::LabelLarge);
    pc->addWidget(rotulo);
    auto *caja = new PanelFrame(PanelFrame::Look::Tint, QColor(0x0D, 0x94, 0x88), m_panel);
    auto *fc = new QHBoxLayout(caja);
    fc->setContentsMargins(14, 10, 14, 10);
    fc->setSpacing(12);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_nombreElegido = new QLabel(caja);
    m_nombreElegido->setWordWrap(true);
    QuorvTheme::setTextStyle(m_nombreElegido, TextRole::TitleSmall);
    m_stockElegido = new QLabel(caja);
    QuorvTheme::setTextStyle(m_stockElegido, TextRole::BodySmall);
    QuorvTheme::setTone(m_stockElegido, QStringLiteral("muted"));
    textos->addWidget(m_nombreElegido);
    textos->addWidget(m_stockElegido);
    fc->addLayout(textos, 1);
    m_cantidad = new TextField(QStringLiteral("Cantidad"), caja);
    m_cantidad->setObjectName(QStringLiteral("cantidadProducto"));
    m_cantidad->setFixedWidth(100);
    // A hint for on-screen keyboards, not a validator: letters can still be typed or pasted, and
    // _validarCantidad deals with them.
    m_cantidad->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cantidad->setText(QStringLiteral("1"));
    fc->addWidget(m_cantidad, 0, Qt::AlignTop);
    pc->addWidget(caja);
    col->addWidget(m_panel);

    QPushButton *agregar = addButtons(QStringLiteral("Agregar"));
    agregar->setIcon(MaterialIcons::icon(QStringLiteral("check"), QuorvTheme::current().colors.onPrimary, 18));
    // Drops the connections from this button to the dialog that already exist, so a click runs
    // _confirmarSeleccion alone and a bad quantity can keep the dialog open. It has to stand
    // before the connect below, which it would otherwise remove as well.
    disconnect(agregar, nullptr, this, nullptr);
    connect(agregar, &QPushButton::clicked, this, &BuscarProductoDialog::_confirmarSeleccion);

    connect(m_busqueda, &QLineEdit::textChanged, this, &BuscarProductoDialog::_filtrarProductos);
    // A page that cannot be read is a fault: red, its words given by the model.
    connect(m_modelo, &ProductosBusquedaModel::lecturaFallida, this,
            [this](const QString &m) { MessageBar::error(this, m); });
    connect(m_cantidad, &TextField::textChanged, this, &BuscarProductoDialog::_validarCantidad);
    // Comes after the connections, so that a read failure reported by the model during this first
    // search already has a listener.
    _cargarProductos();
}

// The height is worked out at each showing, when the limit for the present window can be asked
// for: a limit of 520 gives 520, one of 900 gives 700. It is set before the base class handles the
// event.
void BuscarProductoDialog::showEvent(QShowEvent *event)
{
    // 700 high when the window has the room; the list takes what the other parts leave.
    setMinimumHeight(qMin(kAlto, heightLimit()));
    FormDialog::showEvent(event);
    // Typing starts the search at once.
    m_busqueda->setFocus(Qt::OtherFocusReason);
}

// First search, with the waiting state around it. A failure is reported and not passed on, so
// m_cargando is cleared either way and the dialog does not stay on the waiting page.
void BuscarProductoDialog::_cargarProductos()
{
    m_cargando = true;
    _actualizar();
    try {
        m_modelo->buscar(m_busqueda->text());
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al cargar productos: "), e);
    }
    m_cargando = false;
    _actualizar();
}

// Runs at each change of the search text. It leaves m_cargando alone, so the list is not swapped
// for the waiting page between keystrokes. The product already chosen stays chosen even when the
// new results do not contain it, because m_seleccionado is a copy.
void BuscarProductoDialog::_filtrarProductos(const QString &texto)
{
    try {
        m_modelo->buscar(texto);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al cargar productos: "), e);
    }
    _actualizar();
}

// Makes the product of a row the chosen one. An invalid index arrives as row -1 and is ignored,
// and so is a product with no stock; in both cases the earlier choice stands.
void BuscarProductoDialog::_elegirFila(int fila)
{
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    const Producto &p = m_modelo->productoEn(fila);
    if (p.stockActual == 0)
        return;
    // Copied out of the model, so the choice does not depend on the row remaining there when the
    // next search replaces the results.
    m_seleccionado = p;
    m_modelo->setElegido(p.id);
    // Each choice starts again from 1, so a quantity typed for one product is not carried over to
    // another.
    m_cantidad->setText(QStringLiteral("1"));
    // Called directly because a field that already reads 1 may report no change, while the limit
    // now belongs to another product.
    _validarCantidad();
    _actualizar();
}

// Turns the quantity text into m_errorCantidad, the field's error text and the button's state.
// With a stock of 5, an empty field asks for a quantity, "0" and "abc" must be above 0, "6"
// reports 5 available, and "5" clears the error. Without a chosen product there is no limit to
// compare with, so nothing changes.
void BuscarProductoDialog::_validarCantidad()
{
    if (!m_seleccionado)
        return;
    const QString texto = m_cantidad->text();
    bool entero = false;
    // Read as 64 bits, so 3000000000 still converts and gets the message about insufficient stock
    // instead of the one for a text that is no number.
    const qint64 n = texto.toLongLong(&entero);
    if (texto.isEmpty())
        m_errorCantidad = QStringLiteral("Ingresa una cantidad");
    else if (!entero || n < 1)
        m_errorCantidad = QStringLiteral("Cantidad debe ser mayor a 0");
    else if (n > m_seleccionado->stockActual)
        m_errorCantidad = QStringLiteral("Stock insuficiente (disponible: %1)").arg(m_seleccionado->stockActual);
    else
        m_errorCantidad.reset();
    // An empty text stands for no error here, so the message goes away as soon as the quantity is
    // valid.
    m_cantidad->setErrorText(m_errorCantidad.value_or(QString()));
    botonAgregar()->setEnabled(!m_errorCantidad);
}

// Public, so it can be called without the button and checks everything again instead of relying on
// the button being disabled. A refusal shows a message and leaves the dialog open with its choice.
void BuscarProductoDialog::_confirmarSeleccion()
{
    if (!m_seleccionado)
        return;
    bool entero = false;
    const qint64 n = m_cantidad->text().toLongLong(&entero);
    if (!entero || n < 1) {
        MessageBar::show(this, QStringLiteral("Ingresa una cantidad válida"));
        return;
    }
    // The upper limit is not compared again here. It is covered by the error that _validarCantidad
    // renews whenever the text or the product changes.
    if (m_errorCantidad) {
        MessageBar::show(this, *m_errorCantidad);
        return;
    }
    // Built before closing, as a value of its own, so what is sent does not depend on the dialog's
    // fields. The number has passed both checks by now and lies between 1 and the stock.
    const ProductoElegido eleccion{*m_seleccionado, int(n)};
    // Closing comes before the signal, so a receiver that opens another dialog does not open it on
    // top of this one.
    accept();
    emit productoElegido(eleccion);
}

// Derives what is visible from m_cargando, the row count and m_seleccionado. It can be called any
// number of times, and loading takes precedence over an empty result.
void BuscarProductoDialog::_actualizar()
{
    if (m_cargando) {
        m_cuerpo->setCurrentIndex(0);
    } else if (m_modelo->rowCount() == 0) {
        // An empty result with no search text means there is nothing to offer; with a text it
        // means nothing matched. Spaces alone count as text.
        m_vacio->show(QStringLiteral("inventory_2"),
                      m_busqueda->text().isEmpty() ? QStringLiteral("No hay productos en inventario")
                                                   : QStringLiteral("No se encontraron productos"),
                      QString());
        m_cuerpo->setCurrentWidget(m_vacio);
    } else {
        m_cuerpo->setCurrentWidget(m_lista);
    }
    // The panel and both buttons appear with the first choice. Until then the dialog offers only
    // the search, the list and the close button.
    m_panel->setVisible(m_seleccionado.has_value());
    botonAgregar()->setVisible(m_seleccionado.has_value());
    if (cancelButton())
        cancelButton()->setVisible(m_seleccionado.has_value());
    if (m_seleccionado) {
        m_nombreElegido->setText(m_seleccionado->nombre);
        m_nombreElegido->setAccessibleName(m_seleccionado->nombre);
        m_stockElegido->setText(QStringLiteral("Stock disponible: %1").arg(m_seleccionado->stockActual));
        // The muted grey reads on the dialog, not on the box's teal tint.
        m_stockElegido->setStyleSheet(QStringLiteral("color: %1;").arg(
            TextShade::on(QuorvTheme::current().colors.textSecondary, m_stockElegido, ColorContrast::kNormalText).name()));
        m_stockElegido->setAccessibleName(m_stockElegido->text());
        // Repeats the state set by _validarCantidad, so a refresh after a search does not enable
        // the button while the quantity is wrong.
        botonAgregar()->setEnabled(!m_errorCantidad);
    }
}

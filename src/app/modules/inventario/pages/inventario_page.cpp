/*
 * Builds the inventory page and connects its search, stock filter, scanner mode, list and grid to
 * one InventarioProvider. A change of text or filter goes through _consultar to the provider; its
 * changed signal updates the model first and then _actualizar, which chooses between loading,
 * rows, error and empty state. Both views share one model, and scrolling, range changes and new
 * rows lead to _quizasCargarMas, which asks for further pages. Actions on products check the
 * user's rights again when they run and open their dialogs through _abrirDialogo. Callbacks that
 * may outlive the page hold it through a QPointer.
 */
#include "modules/inventario/pages/inventario_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/inventario/models/inventario_vista.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/inventario/widgets/barcode_listener_field.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "modules/inventario/widgets/producto_card_delegate.h"
#include "modules/inventario/widgets/producto_list_delegate.h"
#include "modules/inventario/widgets/producto_pintura.h"
#include "modules/inventario/widgets/stock_badge.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/list_page_frame.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/theme_icon.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("inventario");
// How near the end of the list or grid (in pixels) the next page is asked for.
constexpr int kUmbralCarga = 300;
// This gap is part of a grid cell: the card is the cell's width less this value.
constexpr int kEspacioGrid = 16;

} // namespace

InventarioPage::InventarioPage(QWidget *parent) : ModulePage(kModulo, parent)
{
    setObjectName(QStringLiteral("inventarioPage"));
    // Has to be set before _construirUi(), which reaches the holder through _provider() for the
    // model and the signal.
    m_providerPtr = &AppProviders::current().inventario();
    _construirUi();
    setDefaultFocusWidget(m_buscar);
}

InventarioPage::~InventarioPage() = default;

InventarioProvider &InventarioPage::_provider() const
{
    return *m_providerPtr;
}

bool InventarioPage::_puede(int accion) const
{
    return AuthService::instance().puede(kModulo, AccionPermiso(accion));
}

// --- Building ---

void InventarioPage::_construirUi()
{
    m_frame = new ListPageFrame(QStringLiteral("Inventario"), this);
    PageHeader *header = m_frame->header();
    m_buscar = header->addSearch(QStringLiteral("Buscar producto o código..."));
    m_buscar->setObjectName(QStringLiteral("buscarProductos"));
    // Clearing the field from code fires this signal too, which is why alternarModoScanner blocks
    // it while it swaps the fields.
    connect(m_buscar, &QLineEdit::textChanged, this, [this] { _consultar(); });
    // While the mode is on, the banner takes the search's place in its row (a row of buttons
    // alone says nothing) and the scanner field stands under the band.
    m_filaScanner = _construirBannerScanner();
    // m_bannerScanner is set inside _construirBannerScanner(), so that call has to come before
    // this line.
    header->addToolWidget(m_bannerScanner);
    m_bannerScanner->hide();
    header->addBelow(m_filaScanner);
    m_filaScanner->hide();

    m_botonVista = new IconButton(QStringLiteral("grid_view"), QStringLiteral("Vista grid"));
    m_botonVista->setObjectName(QStringLiteral("botonVista"));
    connect(m_botonVista, &QToolButton::clicked, this, &InventarioPage::alternarVista);
    header->addButton(m_botonVista);
    m_botonImportar =
        new IconButton(QStringLiteral("upload_file"), QStringLiteral("Importar productos desde Excel o CSV"));
    m_botonImportar->setObjectName(QStringLiteral("botonImportar"));
    connect(m_botonImportar, &QToolButton::clicked, this, &InventarioPage::abrirImportacion);
    header->addButton(m_botonImportar);
    m_botonExportar = new IconButton(QStringLiteral("download"), QStringLiteral("Exportar productos a CSV"));
    m_botonExportar->setObjectName(QStringLiteral("botonExportar"));
    connect(m_botonExportar, &QToolButton::clicked, this, &InventarioPage::exportar);
    header->addButton(m_botonExportar);
    m_botonScanner = new IconButton(QStringLiteral("qr_code_scanner"), QStringLiteral("Activar modo scanner"));
    m_botonScanner->setObjectName(QStringLiteral("botonScanner"));
    connect(m_botonScanner, &QToolButton::clicked, this, &InventarioPage::alternarModoScanner);
    header->addButton(m_botonScanner);
    connect(header->addRefresh(QStringLiteral("Actualizar")), &QToolButton::clicked, this, [this] { reload(); });
    header->addHelp(ManualTopic::Inventario, QStringLiteral("Ayuda sobre Inventario"));

    // The stock filter and the counter, in the band under the search.
    m_chips = new FilterChips;
    m_chips->setObjectName(QStringLiteral("filtrosInventario"));
    m_chips->addChip(QStringLiteral("Todos"), ProductoPintura::azul());
    m_chips->addChip(QStringLiteral("Stock bajo"), StockBadge::color(EstadoStock::StockBajo));
    m_chips->addChip(QStringLiteral("Sin stock"), StockBadge::color(EstadoStock::SinStock));
    // A chip's position is cast to FiltroStock and back, so the order in which the chips are added
    // has to match the enum's values.
    m_chips->setSelected(int(FiltroStock::todos));
    connect(m_chips, &FilterChips::chipClicked, this, [this](int i) { elegirFiltro(FiltroStock(i)); });
    header->addBelow(m_chips);

    m_filaContador = new QWidget;
    auto *fila = new QHBoxLayout(m_filaContador);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    fila->addWidget(new ThemeIcon(QStringLiteral("inventory_2"), 16, ThemeColor::Muted, m_filaContador));
    m_contador = new QLabel(m_filaContador);
    m_contador->setObjectName(QStringLiteral("contadorProductos"));
    m_contador->setAccessibleDescription(QStringLiteral("contador"));
    QuorvTheme::setTextStyle(m_contador, TextRole::LabelLarge);
    fila->addWidget(m_contador);
    m_mostrando = new QLabel(m_filaContador);
    m_mostrando->setObjectName(QStringLiteral("contadorMostrando"));
    m_mostrando->setAccessibleDescription(QStringLiteral("productos cargados"));
    QuorvTheme::setTextStyle(m_mostrando, TextRole::BodySmall);
    QuorvTheme::setTone(m_mostrando, QStringLiteral("muted"));
    fila->addWidget(m_mostrando);
    fila->addStretch(1);
    header->addBelow(m_filaContador);

    // The rights and the first update below use the model, the list delegate and the state area
    // created here, so the views have to be built before them.
    _construirVistas();

    m_nuevo = m_frame->addFab(QStringLiteral("Nuevo Producto"), QStringLiteral("add"));
    m_nuevo->setObjectName(QStringLiteral("botonNuevoProducto"));
    connect(m_nuevo, &QPushButton::clicked, this, &InventarioPage::nuevoProducto);

    // Slots run in the order they were connected. The model connected itself in
    // _construirVistas(), so its rows are already in step when _actualizar counts them.
    connect(&_provider(), &InventarioProvider::changed, this, &InventarioPage::_actualizar);
    _aplicarDerechos();
    _actualizar();
}

QWidget *InventarioPage::_construirBannerScanner()
{
    auto *caja = new QWidget;
    caja->setObjectName(QStringLiteral("filaScanner"));
    auto *col = new QHBoxLayout(caja);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *banner = new PanelFrame(PanelFrame::Look::Tint, ProductoPintura::azul());
    banner->setObjectName(QStringLiteral("bannerScanner"));
    // Only the outer row is returned; the banner leaves through this member because it goes to
    // another place in the header.
    m_bannerScanner = banner;
    auto *fila = new QHBoxLayout(banner);
    fila->setContentsMargins(12, 4, 4, 4);
    fila->setSpacing(8);
    fila->addWidget(new ThemeIcon(QStringLiteral("qr_code_scanner"), 20, ThemeColor::Primary, banner));
    auto *texto = new QLabel(QStringLiteral("Modo Scanner Activo - Escanea un producto"), banner);
    texto->setAccessibleName(texto->text());
    texto->setWordWrap(true);
    QuorvTheme::setTextStyle(texto, TextRole::LabelLarge);
    QuorvTheme::setTone(texto, QStringLiteral("primary"));
    fila->addWidget(texto, 1);
    auto *cerrar = new IconButton(QStringLiteral("close"), QStringLiteral("Cerrar modo scanner"), banner);
    cerrar->setObjectName(QStringLiteral("cerrarScanner"));
    connect(cerrar, &QToolButton::clicked, this, &InventarioPage::alternarModoScanner);
    fila->addWidget(cerrar);

    m_scanner = new BarcodeListenerField(caja);
    m_scanner->setObjectName(QStringLiteral("campoScanner"));
    m_scanner->setLabel(QStringLiteral("Código"));
    m_scanner->setHint(QStringLiteral("Esperando escaneo..."));
    m_scanner->setLabelAlwaysAbove(true);
    // Its text is the page's search text: it narrows the list like the search field's.
    connect(m_scanner, &TextField::textChanged, this, [this] {
        // With the mode off, the search field is the one that counts, so a change here asks for
        // nothing.
        if (m_modoScanner)
            _consultar();
    });
    connect(m_scanner, &BarcodeListenerField::barcodeScanned, this, &InventarioPage::buscarPorCodigoEscaneado);
    col->addWidget(m_scanner, 1);
    return caja;
}

void InventarioPage::_construirVistas()
{
    // One model serves both views, so switching between them needs no new query and keeps the
    // pages already loaded.
    m_modelo = new ProductosListModel(&_provider(), this);

    // The list: the column titles over the rows.
    auto *conCabecera = new QWidget;
    auto *col = new QVBoxLayout(conCabecera);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *cabecera = new ProductoListHeader(conCabecera);
    col->addWidget(cabecera);
    m_lista = new ActivatableListView(conCabecera);
    cabecera->setFilas(m_lista);
    m_lista->setObjectName(QStringLiteral("listaProductos"));
    m_lista->setAccessibleName(QStringLiteral("Productos"));
    m_lista->setUniformItemSizes(true);
    m_delegadoLista = new ProductoListDelegate(m_lista);
    m_lista->setItemDelegate(m_delegadoLista);
    col->addWidget(m_lista, 1);

    // The grid of cards.
    m_grid = new ActivatableListView;
    m_grid->setObjectName(QStringLiteral("gridProductos"));
    m_grid->setAccessibleName(QStringLiteral("Productos"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setSideSpace(kEspacioGrid, kEspacioGrid / 2);
    m_delegadoGrid = new ProductoCardDelegate(m_grid);
    m_grid->setItemDelegate(m_delegadoGrid);

    for (ActivatableListView *v : {m_lista, m_grid}) {
        // The model comes last: configuring a view that already holds many rows lays them all out.
        v->setModel(m_modelo);
        // productoEn() gives nothing for the progress row, so activating that row has no effect.
        v->abrir = [this](const QModelIndex &i) {
            if (const std::optional<Producto> p = m_modelo->productoEn(i.row()))
                verDetalle(*p);
        };
        // Nearing the end asks for the next page, once the view has settled.
        connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, &InventarioPage::_quizasCargarMas,
                Qt::QueuedConnection);
        connect(v->verticalScrollBar(), &QScrollBar::rangeChanged, this, &InventarioPage::_quizasCargarMas,
                Qt::QueuedConnection);
        // The actions are worked out from the row's index when the view asks for them, so they
        // follow the current rows and rights.
        v->setRowActions([this](const QModelIndex &i) { return _accionesFila(i); });
    }
    // This single-click connection is made for the grid only; the list's rows open through the
    // callback set above.
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex &i) {
        if (const std::optional<Producto> p = m_modelo->productoEn(i.row()))
            verDetalle(*p);
    });
    connect(m_delegadoLista, &ProductoListDelegate::editarSolicitado, this, [this](const QModelIndex &i) {
        if (const std::optional<Producto> p = m_modelo->productoEn(i.row()))
            editarProducto(*p);
    });
    connect(m_delegadoLista, &ProductoListDelegate::eliminarSolicitado, this, [this](const QModelIndex &i) {
        if (const std::optional<Producto> p = m_modelo->productoEn(i.row()))
            confirmarEliminar(*p);
    });
    // A page may end before the view is full, leaving nothing to scroll, so the arrival of rows
    // has to prompt the check as well. Queuing it lets the views finish their own handling of the
    // change first.
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, &InventarioPage::_quizasCargarMas, Qt::QueuedConnection);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &InventarioPage::_quizasCargarMas, Qt::QueuedConnection);
    // A newly loaded price may need the cards' line of its own.
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int primera, int ultima) { _medirPrecios(primera, ultima); });
    // Elsewhere the width only grows, so a new list has to start from zero; otherwise one long
    // price from the previous list would keep the cards tall.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        m_anchoPrecios = 0;
        _medirPrecios(0, m_modelo->rowCount() - 1);
    });
    // Rows refreshed in place (a reload of the same products) may carry other prices.
    connect(m_modelo, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &desde, const QModelIndex &hasta) { _medirPrecios(desde.row(), hasta.row()); });
    // The holder may already hold products when the page is built.
    _medirPrecios(0, m_modelo->rowCount() - 1);

    m_vistas = new QStackedWidget;
    // The order matters: alternarVista selects page 0 for the list and page 1 for the grid.
    m_vistas->addWidget(conCabecera);
    m_vistas->addWidget(m_grid);
    m_cuerpo = m_frame->states();
    m_cuerpo->setContent(m_vistas);
    m_cuerpo->emptyState()->setObjectName(QStringLiteral("vacioInventario"));
    connect(m_cuerpo, &ContentStates::retryRequested, this, [this] { reload(); });
    // The cell size depends on the grid's own width, so its resize events are watched in
    // eventFilter.
    m_grid->installEventFilter(this);
}

// --- Loading ---

void InventarioPage::reload()
{
    // Reading the rights again here lets a reload pick up permissions that changed since the page
    // was built.
    _aplicarDerechos();
    _consultar();
}

void InventarioPage::_consultar()
{
    // Scanner mode decides which field holds the search text. _actualizar makes the same choice,
    // and the two have to agree or the counter would describe another query.
    const QString texto = m_modoScanner ? m_scanner->text() : m_buscar->text();
    const std::optional<QString> antes = _provider().error();
    _provider().consultar(texto, m_filtro);
    // A reload that failed shows its reason with "Reintentar" instead of an empty inventory.
    m_cargaFallida = _provider().error() != antes && _provider().productos().isEmpty() && _provider().error();
    // An update that ran during the query still saw the earlier value of m_cargaFallida, so the
    // state is worked out once more now that it is known.
    _actualizar();
}

void InventarioPage::_aplicarDerechos()
{
    m_nuevo->setVisible(_puede(int(AccionPermiso::Crear)));
    // Importing takes both the create and the edit right, the same pair that abrirImportacion
    // demands.
    m_botonImportar->setVisible(_puede(int(AccionPermiso::Crear)) && _puede(int(AccionPermiso::Editar)));
    m_delegadoLista->setAcciones(_puede(int(AccionPermiso::Editar)), _puede(int(AccionPermiso::Eliminar)));
    // The row icons are painted by the delegate, so the visible rows are repainted to follow the
    // new rights.
    m_lista->viewport()->update();
}

void InventarioPage::_actualizar()
{
    const InventarioProvider &p = _provider();
    // The stock filter counts as filtering too, so "Stock bajo" with an empty search box still
    // reads "encontrados" and gets the "sin resultados" kind of empty state.
    const bool filtrando =
        !(m_modoScanner ? m_scanner->text() : m_buscar->text()).isEmpty() || m_filtro != FiltroStock::todos;
    // The old counts are wiped during a load so that they don't stand beside a query they don't
    // belong to.
    if (p.isLoading()) {
        m_contador->clear();
        m_mostrando->clear();
        m_cuerpo->showLoading();
        return;
    }
    // The holder's offset serves as the number of products loaded: a total of 120 with an offset
    // of 50 gives "120 productos" and "(mostrando 50)".
    const InventarioVista::Contador c = InventarioVista::contador(p.total(), p.offset(), filtrando);
    m_contador->setText(c.principal);
    m_contador->setAccessibleName(c.principal);
    m_mostrando->setText(c.mostrando);
    m_mostrando->setAccessibleName(c.mostrando);
    m_mostrando->setVisible(!c.mostrando.isEmpty());

    // Rows win over an error: while products are listed they stay visible, and the error state is
    // left for a list with nothing in it.
    if (m_modelo->productosMostrados() > 0) {
        m_cuerpo->showContent();
        return;
    }
    if (m_cargaFallida && p.error()) {
        m_cuerpo->showError(QStringLiteral("No se pudieron cargar los productos"), *p.error());
        return;
    }
    EmptyState *vacio = m_cuerpo->emptyState();
    if (filtrando) {
        vacio->show(QStringLiteral("search_off"), QStringLiteral("No se encontraron productos"),
                    QStringLiteral("Intenta con otros filtros"));
        // The empty state is one reused widget, so each case sets or clears the action; a button
        // left from the unfiltered case would otherwise remain under "No se encontraron
        // productos".
        vacio->clearAction();
    } else {
        vacio->show(QStringLiteral("inventory_2"), QStringLiteral("Aún no hay productos"),
                    QStringLiteral("Comienza agregando tu primer producto"));
        if (_puede(int(AccionPermiso::Crear)))
            vacio->setAction(QStringLiteral("Nuevo Producto"), [this] { nuevoProducto(); });
        else
            vacio->clearAction();
    }
    m_cuerpo->showEmpty();
}

void InventarioPage::_quizasCargarMas()
{
    const InventarioProvider &p = _provider();
    // The loading checks keep the many signals that lead here from asking for another page while
    // one is on its way, and the state check ignores scroll changes while no rows are on display.
    if (!p.hasMore() || p.isLoading() || p.isLoadingMore() || m_cuerpo->state() != ContentStates::State::Content)
        return;
    QListView *v = vistaActual();
    // Both views' scroll bars lead here, but only the one on display decides.
    if (!v->isVisible())
        return;
    const QScrollBar *sb = v->verticalScrollBar();
    // With a maximum of 2000 the next page is asked for from 1700 on. A view too short to scroll
    // has value and maximum 0, which passes as well, so pages keep coming until it fills or none
    // is left.
    if (sb->value() >= sb->maximum() - kUmbralCarga)
        _provider().cargarMas();
}

// --- Views ---

QListView *InventarioPage::lista() const
{
    return m_lista;
}

QListView *InventarioPage::grid() const
{
    return m_grid;
}

QListView *InventarioPage::vistaActual() const
{
    return m_vistaLista ? static_cast<QListView *>(m_lista) : static_cast<QListView *>(m_grid);
}

void InventarioPage::alternarVista()
{
    m_vistaLista = !m_vistaLista;
    m_vistas->setCurrentIndex(m_vistaLista ? 0 : 1);
    // Icon and tooltip name the view that a click leads to, not the one on display.
    m_botonVista->setIconName(m_vistaLista ? QStringLiteral("grid_view") : QStringLiteral("view_list"));
    const QString tip = m_vistaLista ? QStringLiteral("Vista grid") : QStringLiteral("Vista lista");
    m_botonVista->setToolTip(tip);
    m_botonVista->setAccessibleName(tip);
    // Resizes and price changes leave the grid alone while the list is shown, so it catches up
    // here.
    if (!m_vistaLista)
        _ajustarGrid();
    // The check waits for the event loop so that the scroll bar has its range for the new view and
    // cell size.
    QTimer::singleShot(0, this, &InventarioPage::_quizasCargarMas);
}

void InventarioPage::_ajustarGrid()
{
    // The column count comes from the whole window, but the cell width from the viewport. A
    // 1300-pixel window gives 5 columns; if 984 pixels remain for cells, each is 196 wide and its
    // card 180.
    const int columnas = InventarioVista::columnasGrid(window()->width());
    // Room for the scroll bar whether it shows yet or not: the cells must fit either way.
    const int ancho = qMax(1, m_grid->viewport()->width() - m_grid->verticalScrollBar()->sizeHint().width() - 2);
    // Below 120 pixels a cell stops shrinking, so a very narrow viewport fits fewer columns than
    // calculated.
    const int celda = qMax(120, ancho / columnas);
    const int tarjeta = celda - kEspacioGrid;
    int alto = int(tarjeta / ProductoCardDelegate::kProporcion) + kEspacioGrid;
    // Prices are never cut: when one does not fit beside its stock badge, every card grows by the
    // line it takes above the badge (the cells of a grid are all of one size).
    if (!ProductoCardDelegate::cabeJunto(m_anchoPrecios, tarjeta))
        alto += ProductoCardDelegate::kAltoLineaPrecio;
    const QSize tamano(celda, alto);
    // An unchanged size skips the new layout and the thumbnail request. Delegate and view get the
    // same size together, since one paints the card inside the cell that the other lays out.
    if (m_grid->gridSize() != tamano) {
        m_delegadoGrid->setTamanoCelda(tamano, kEspacioGrid);
        m_grid->setGridSize(tamano);
        // Thumbnails at the card's size on this screen, in steps so that small resizes decode nothing.
        const int lado = int(tarjeta * devicePixelRatioF());
        // Rounds up to a multiple of 64: a 180-pixel card asks for 192 at ratio 1, and for 320 at
        // ratio 1.5, where the edge is 270.
        m_modelo->setLadoMiniatura(((lado + 63) / 64) * 64);
    }
}

void InventarioPage::_medirPrecios(int primera, int ultima)
{
    const int antes = m_anchoPrecios;
    // An empty model passes 0 and -1, so the loop doesn't run.
    for (int fila = primera; fila <= ultima; ++fila) {
        const QModelIndex i = m_modelo->index(fila);
        // The progress row has no price to measure.
        if (!i.isValid() || i.data(ProductosListModel::FilaCargandoRole).toBool())
            continue;
        m_anchoPrecios =
            std::max(m_anchoPrecios,
                     ProductoCardDelegate::anchoFilaPrecio(i.data(ProductosListModel::PrecioVentaRole).toString(),
                                                           i.data(ProductosListModel::StockRole).toLongLong()));
    }
    // _ajustarGrid may change the thumbnail size, which makes the model emit dataChanged and enter
    // this method again. The width is already the largest by then, so the inner call finds no
    // change and the chain ends.
    if (m_anchoPrecios != antes && !m_vistaLista)
        _ajustarGrid();
}

bool InventarioPage::eventFilter(QObject *watched, QEvent *event)
{
    // The adjustment waits until the resize has been handled, because it changes the grid's layout
    // itself. The event is not consumed and goes on to the base class.
    if (watched == m_grid && event->type() == QEvent::Resize && !m_vistaLista)
        QTimer::singleShot(0, this, &InventarioPage::_ajustarGrid);
    return ModulePage::eventFilter(watched, event);
}

void InventarioPage::elegirFiltro(FiltroStock filtro)
{
    m_filtro = filtro;
    // The chip is set here as well as by a click, so a filter chosen from code shows as selected.
    m_chips->setSelected(int(filtro));
    _consultar();
}

// --- Scanner ---

void InventarioPage::alternarModoScanner()
{
    // The flag has to flip before _consultar() below, which reads it to pick the field.
    m_modoScanner = !m_modoScanner;
    // Emptying the two fields would start a query for each change; with both blocked until the
    // method ends, the single _consultar() below does the work.
    const QSignalBlocker b1(m_buscar);
    const QSignalBlocker b2(m_scanner);
    m_buscar->clear();
    m_scanner->setText(QString());
    m_buscar->setVisible(!m_modoScanner);
    m_bannerScanner->setVisible(m_modoScanner);
    m_filaScanner->setVisible(m_modoScanner);
    const QString tip =
        m_modoScanner ? QStringLiteral("Desactivar modo scanner") : QStringLiteral("Activar modo scanner");
    m_botonScanner->setToolTip(tip);
    m_botonScanner->setAccessibleName(tip);
    m_botonScanner->setColor(m_modoScanner ? QuorvTheme::current().colors.primary : QColor());
    m_botonScanner->setCheckable(true);
    m_botonScanner->setChecked(m_modoScanner);
    _consultar();
    if (m_modoScanner) {
        // Focus moves to the scanner's input so that the next code lands there without a click.
        m_scanner->lineEdit()->setFocus();
        MessageBar::success(this, QStringLiteral("✓ Modo scanner activado - Escanea un producto"), 2000);
    } else {
        m_buscar->setFocus();
    }
}

void InventarioPage::buscarPorCodigoEscaneado(const QString &codigo)
{
    std::optional<Producto> p;
    // A failed lookup and an unknown code part ways here: false from run() ends the search, while
    // a lookup that finds nothing leaves p empty and leads to the warning.
    if (!run(QStringLiteral("Error al buscar producto: "), [&] { p = _provider().buscarPorCodigo(codigo); }))
        return;
    if (!p) {
        MessageBar::Options o{.kind = MessageBar::Kind::Warning, .durationMs = 3000};
        if (_puede(int(AccionPermiso::Crear))) {
            o.actionLabel = QStringLiteral("Crear");
            QPointer<InventarioPage> self(this);
            // The button on the message may be pressed after the page is gone, hence the guarded
            // pointer. The form opens blank: the scanned code isn't passed on.
            o.action = [self] {
                if (self)
                    self->nuevoProducto();
            };
        }
        MessageBar::show(this, QStringLiteral("⚠️ Código no encontrado: ") + codigo, o);
        return;
    }
    verDetalle(*p);
    MessageBar::success(this, QStringLiteral("✓ Producto encontrado: ") + p->nombre, 2000);
    QPointer<InventarioPage> self(this);
    // The field is emptied after a delay, ready for the next scan, which also lifts the narrowing
    // of the list by that code. If the mode was left in the meantime, nothing is touched.
    QTimer::singleShot(m_retrasoLimpieza, this, [self] {
        if (self && self->m_modoScanner)
            self->m_scanner->setText(QString());
    });
}

// --- Products ---

void InventarioPage::nuevoProducto()
{
    // Hiding the button is not enough, because the empty state and the message for an unknown code
    // lead here too.
    if (!_puede(int(AccionPermiso::Crear))) {
        MessageBar::warning(this, QStringLiteral("No tenés permiso para crear productos"));
        return;
    }
    QPointer<InventarioPage> self(this);
    // The result's value is ignored: the list is queried again whatever the form returns.
    router().push(QStringLiteral("/inventario/nuevo"), {.context = this, .onResult = [self](const QVariant &) {
                                                            if (self)
                                                                self->_consultar();
                                                        }});
}

void InventarioPage::editarProducto(const Producto &producto)
{
    // The route is built from the id, so a product without one can't be edited.
    if (!producto.id)
        return;
    if (!_puede(int(AccionPermiso::Editar))) {
        MessageBar::warning(this, QStringLiteral("No tenés permiso para editar productos"));
        return;
    }
    QPointer<InventarioPage> self(this);
    // The path carries the id, and the record as the list holds it travels along in extra.
    router().push(QStringLiteral("/inventario/editar/") + QString::number(*producto.id),
                  {.extra = QVariant::fromValue(producto), .context = this, .onResult = [self](const QVariant &) {
                       if (self)
                           self->_consultar();
                   }});
}

void InventarioPage::_abrirDialogo(QDialog *dialogo)
{
    // Closing the previous dialog first keeps the page to one at a time, for instance when a
    // second code is scanned while a detail is still open.
    if (m_dialogo)
        m_dialogo->close();
    m_dialogo = dialogo;
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so callers' local variables are gone when a button is pressed; the
    // dialogs' handlers therefore capture copies. The dialog deletes itself on closing.
    dialogo->open();
}

void InventarioPage::verDetalle(const Producto &producto)
{
    auto *d = new FormDialog(producto.nombre, this);
    d->setObjectName(QStringLiteral("detalleProducto"));
    for (const QString &linea : InventarioVista::lineasDetalle(producto)) {
        auto *l = new QLabel(linea, d);
        l->setAccessibleName(linea);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QuorvTheme::setTextStyle(l, TextRole::BodyLarge);
        d->contentLayout()->addWidget(l);
    }
    d->setWidthLimit(480);
    if (_puede(int(AccionPermiso::Editar))) {
        QPushButton *editar = d->addButtons(QStringLiteral("Editar"), ButtonVariant::Filled, QStringLiteral("Cerrar"));
        // The reference often points to a caller's local variable, which no longer exists when the
        // button is clicked.
        const Producto copia = producto;
        QPointer<InventarioPage> self(this);
        connect(editar, &QPushButton::clicked, this, [self, copia] {
            if (self)
                self->editarProducto(copia);
        });
    } else {
        d->addButtons(QStringLiteral("Cerrar"), ButtonVariant::Text, QString());
    }
    _abrirDialogo(d);
}

void InventarioPage::confirmarEliminar(const Producto &producto)
{
    if (!producto.id)
        return;
    if (!_puede(int(AccionPermiso::Eliminar))) {
        MessageBar::warning(this, QStringLiteral("No tenés permiso para eliminar productos"));
        return;
    }
    // A product that orders use is refused at once, before asking.
    int ordenes = 0;
    // If the orders can't be counted, the deletion stops here rather than going on with a count of
    // 0.
    if (!run(QStringLiteral("Error al eliminar producto: "),
             [&] { ordenes = _provider().ordenesConProducto(*producto.id); }))
        return;
    if (ordenes > 0) {
        MessageBar::warning(this, InventarioProvider::textoProductoEnUso(ordenes), 5000);
        return;
    }
    auto *d = new ConfirmDialog(QStringLiteral("Eliminar producto"), InventarioVista::preguntaEliminar(producto.nombre),
                                QStringLiteral("Eliminar"), this);
    d->setObjectName(QStringLiteral("confirmarEliminarProducto"));
    // Only the id is kept for the answer, which arrives after this method has returned.
    const qint64 id = *producto.id;
    QPointer<InventarioPage> self(this);
    connect(d, &ConfirmDialog::answered, this, [self, id](bool si) {
        if (!si || !self)
            return;
        // This runs as a slot called from Qt's event handling, where an exception must not escape,
        // so a failure is turned into a message here.
        try {
            self->_provider().eliminarProducto(id);
        } catch (const std::exception &e) {
            MessageBar::failure(self, QStringLiteral("Error al eliminar producto: "), e,
                                {.kind = MessageBar::Kind::Error, .durationMs = 5000});
        }
    });
    _abrirDialogo(d);
}

QList<RowAction> InventarioPage::_accionesFila(const QModelIndex &index)
{
    // What the row's icons and its menu offer, each named with the product for screen readers.
    const std::optional<Producto> p = m_modelo->productoEn(index.row());
    // The progress row offers no actions.
    if (!p)
        return {};
    const Producto copia = *p;
    QPointer<InventarioPage> self(this);
    // Takes one of the page's methods and returns a callback bound to its own copy of the product,
    // so the action still concerns the same product if the rows move before it is chosen.
    const auto hacer = [self, copia](void (InventarioPage::*metodo)(const Producto &)) {
        return [self, copia, metodo] {
            if (self)
                (self->*metodo)(copia);
        };
    };
    // Viewing is offered to everyone who sees the list; editing and deleting depend on the rights,
    // which the methods behind them check again.
    QList<RowAction> acciones{RowAction::view(p->nombre, hacer(&InventarioPage::verDetalle))};
    if (_puede(int(AccionPermiso::Editar)))
        acciones << RowAction::edit(p->nombre, hacer(&InventarioPage::editarProducto));
    if (_puede(int(AccionPermiso::Eliminar)))
        acciones << RowAction::remove(p->nombre, hacer(&InventarioPage::confirmarEliminar));
    return acciones;
}

// --- Import and export ---

void InventarioPage::abrirImportacion()
{
    // Both rights are needed, since this can be called without the button that _aplicarDerechos
    // hides.
    if (!_puede(int(AccionPermiso::Crear)) || !_puede(int(AccionPermiso::Editar))) {
        MessageBar::warning(this, QStringLiteral("No tenés permiso para importar productos"));
        return;
    }
    QPointer<InventarioPage> self(this);
    auto *d = new ImportProductosDialog(
        [self] {
            // The dialog calls this back so that the imported products show up under the current
            // search and filter.
            if (self)
                self->_consultar();
        },
        this);
    _abrirDialogo(d);
}

void InventarioPage::exportar()
{
    auto *d = new FormDialog(QStringLiteral("Exportar productos"), this);
    d->setObjectName(QStringLiteral("dialogoExportar"));
    auto *fila = new QHBoxLayout;
    fila->setSpacing(12);
    fila->addWidget(new ThemeIcon(QStringLiteral("download"), 28, StockBadge::color(EstadoStock::StockBajo), d));
    auto *texto = new QLabel(QStringLiteral("¿En qué formato querés exportar?"), d);
    texto->setAccessibleName(texto->text());
    texto->setWordWrap(true);
    QuorvTheme::setTextStyle(texto, TextRole::BodyLarge);
    fila->addWidget(texto, 1);
    d->contentLayout()->addLayout(fila);
    d->setWidthLimit(460);

    d->addCancelButton();
    QPushButton *csv = d->addSecondaryButton(QStringLiteral("CSV"));
    QPushButton *excel = d->addConfirmButton(QStringLiteral("Excel"));
    // Cuts the button's direct link to accept(), so that the handler below closes the dialog
    // itself, once, before the export starts.
    disconnect(excel, &QPushButton::clicked, d, &QDialog::accept);
    QPointer<InventarioPage> self(this);
    // The dialog is closed before exporting so that the outcome's message appears over the page.
    // After accept() only the guarded page pointer is used.
    connect(csv, &QPushButton::clicked, d, [d, self] {
        d->accept();
        if (self)
            self->_exportarEn(false);
    });
    connect(excel, &QPushButton::clicked, d, [d, self] {
        d->accept();
        if (self)
            self->_exportarEn(true);
    });
    _abrirDialogo(d);
}

void InventarioPage::_exportarEn(bool excel)
{
    using Svc = ImportExportProductosService;
    // The service returns a future, so the page stays usable while the file is written; both
    // formats give the same result type and share the handling below.
    QFuture<std::optional<QString>> futuro =
        excel ? Svc::exportarProductosXLSX(m_carpetaExportacion) : Svc::exportarProductosCSV(m_carpetaExportacion);
    auto *vigia = new QFutureWatcher<std::optional<QString>>(this);
    connect(vigia, &QFutureWatcher<std::optional<QString>>::finished, this, [this, vigia] {
        // Scheduled first so that each return below releases the watcher; it stays valid until
        // control is back in the event loop.
        vigia->deleteLater();
        std::optional<QString> ruta;
        try {
            // result() throws again whatever exception the export ended with, so the failure is
            // caught here.
            ruta = vigia->result();
        } catch (const std::exception &e) {
            // The service's sentence ("No se pudo guardar el archivo: …"), logged there.
            MessageBar::show(this, userErrorText(e), {.kind = MessageBar::Kind::Error, .durationMs = 6000});
            return;
        }
        // No path and no exception means there was nothing to export, which is a warning and not
        // an error.
        if (!ruta) {
            MessageBar::warning(this, QStringLiteral("No hay productos para exportar"));
            return;
        }
        MessageBar::show(
            this, QStringLiteral("✓ Exportado en: ") + *ruta,
            {.kind = MessageBar::Kind::Success, .durationMs = 5000, .actionLabel = QStringLiteral("OK"), .action = [] {
             }});
    });
    // The future is set after connecting, so that an export that finishes at once is still
    // reported.
    vigia->setFuture(futuro);
}

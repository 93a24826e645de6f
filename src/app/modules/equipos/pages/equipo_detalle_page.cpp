/*
 * Shows one device in a page that is loading, in error or loaded, the last with tabs for its
 * details, its orders and its photos. _construirUi builds the widgets once; _cargarDatos reads the
 * device, customer, orders and photos, sets m_forma, and _mostrar carries that state into the
 * widgets. Actions go to other routes or, for deleting a photo, to the provider, and lead back to
 * _cargarDatos when the shown data may have changed. _mostrar and _llenarDetalles read the
 * members, so these must be filled before m_forma becomes Cargada.
 */
#include "modules/equipos/pages/equipo_detalle_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/equipos/models/ordenes_equipo_list_model.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "modules/equipos/widgets/equipos_ui.h"
#include "modules/equipos/widgets/foto_visor.h"
#include "modules/equipos/widgets/orden_card_delegate.h"
#include "core/utils/fotos_equipo_list_model.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/foto_tile_delegate.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/app_router.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both as the grid's spacing and in the tile size worked out by _ajustarGrid; the two must
// agree or three tiles no longer fit in a row.
constexpr int kEspacioFotos = 12;
const QColor kAzul(0x21, 0x96, 0xF3);
const QColor kVerde(0x4C, 0xAF, 0x50);

QLabel *texto(const QString &t, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    QuorvTheme::setTextStyle(l, rol);
    // The accessible name is a copy of the text at creation. Code that calls setText later has to
    // set the name too, as _mostrar does for the error label, or a screen reader goes on reading
    // the old text.
    l->setAccessibleName(t);
    return l;
}

// A centred icon with one or two lines under it: the empty states of the tabs and the error form.
QWidget *estadoVacio(const QString &icono, const QColor &color, const QString &linea1, const QString &linea2,
                     QWidget *parent, QLabel **etiqueta1 = nullptr)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setSpacing(12);
    // The stretch is 1 above and 2 below, so the block sits a little above the middle: of 300
    // spare pixels, 100 go above it and 200 below.
    col->addStretch(1);
    col->addWidget(new ThemeIcon(icono, 72, color, w), 0, Qt::AlignHCenter);
    QLabel *l1 = texto(linea1, TextRole::TitleMedium, w);
    l1->setAlignment(Qt::AlignCenter);
    l1->setWordWrap(true);
    col->addWidget(l1);
    // Optional output: a caller that wants to change the first line later receives its label here,
    // and the default null skips it.
    if (etiqueta1)
        *etiqueta1 = l1;
    // With an empty second line no label is made, so the layout adds no spacing for it.
    if (!linea2.isEmpty()) {
        QLabel *l2 = texto(linea2, TextRole::BodySmall, w);
        l2->setAlignment(Qt::AlignCenter);
        l2->setWordWrap(true);
        col->addWidget(l2);
    }
    col->addStretch(2);
    return w;
}

ActivatableListView *vistaLista(QWidget *parent)
{
    auto *v = new ActivatableListView(parent);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return v;
}

} // namespace

EquipoDetallePage::EquipoDetallePage(qint64 equipoId, QWidget *parent)
    : ModulePage(QStringLiteral("clientes"), parent), m_equipoId(equipoId)
{
    setObjectName(QStringLiteral("equipoDetallePage"));
    // The widgets must exist before _mostrar, which uses them without null tests. Nothing is read
    // from the database here; the device arrives with reload().
    _construirUi();
    _mostrar();
}

EquipoDetallePage::~EquipoDetallePage()
{
    // The viewer lives on the window: it goes with this page.
    if (m_visor)
        m_visor->cerrar();
}

FotoVisor *EquipoDetallePage::visor() const
{
    return m_visor.data();
}

bool EquipoDetallePage::_puede(int accion) const
{
    // The action arrives as a plain int and is turned back into AccionPermiso here, so callers
    // pass int(AccionPermiso::...). The permission is asked for the provider's own module, not for
    // the "clientes" module given to the base class.
    return AuthService::instance().puede(EquipoProvider::kModuloPermisos, AccionPermiso(accion));
}

bool EquipoDetallePage::_puedeAbrirOrdenes() const
{
    AppRouter *r = AppRouter::current();
    // Without a current router the answer is no, which hides the new order button and stops the
    // order actions before they call router().
    return r && r->canOpen(QStringLiteral("ordenes"));
}

void EquipoDetallePage::_construirUi()
{
    // Constructed with the page as parent, so it becomes the page's layout(), which the floating
    // button is given further down to reserve its room.
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    m_header = new DetailTopBar(QStringLiteral("Cargando..."), this);
    connect(m_header, &DetailTopBar::backRequested, this, [this] { closePage(); });
    m_editar = new IconButton(QStringLiteral("edit"), QStringLiteral("Editar equipo"), m_header);
    m_editar->setObjectName(QStringLiteral("botonEditarEquipo"));
    connect(m_editar, &QToolButton::clicked, this, &EquipoDetallePage::editarEquipo);
    m_header->addButton(m_editar);
    columna->addWidget(m_header);

    // One stacked widget holds the loading, error and tab forms; _mostrar picks the visible one
    // according to m_forma.
    m_formas = new QStackedWidget(this);
    columna->addWidget(m_formas, 1);

    // Loading.
    m_formaCargando = new QWidget(m_formas);
    auto *colCargando = new QVBoxLayout(m_formaCargando);
    colCargando->addStretch(1);
    auto *spinner = new CircularProgress(40, m_formaCargando);
    spinner->setAccessibleName(QStringLiteral("Cargando..."));
    colCargando->addWidget(spinner, 0, Qt::AlignHCenter);
    colCargando->addStretch(1);
    m_formas->addWidget(m_formaCargando);

    // Error.
    m_formaError = new QWidget(m_formas);
    auto *colError = new QVBoxLayout(m_formaError);
    colError->setSpacing(16);
    colError->addStretch(1);
    colError->addWidget(
        new ThemeIcon(QStringLiteral("error_outline"), 64, ThemeColor::Error, m_formaError),
        0, Qt::AlignHCenter);
    // Created empty: _mostrar writes the message and its accessible name each time the error form
    // is shown.
    m_etiquetaError = texto(QString(), TextRole::BodyLarge, m_formaError);
    m_etiquetaError->setObjectName(QStringLiteral("textoError"));
    m_etiquetaError->setAccessibleDescription(QStringLiteral("textoError"));
    m_etiquetaError->setAlignment(Qt::AlignCenter);
    m_etiquetaError->setWordWrap(true);
    colError->addWidget(m_etiquetaError);
    m_volverError = new QPushButton(QStringLiteral("Volver"), m_formaError);
    m_volverError->setAccessibleName(m_volverError->text());
    QuorvTheme::setButtonVariant(m_volverError, ButtonVariant::Filled);
    connect(m_volverError, &QPushButton::clicked, this, [this] { closePage(); });
    colError->addWidget(m_volverError, 0, Qt::AlignHCenter);
    colError->addStretch(2);
    m_formas->addWidget(m_formaError);

    // Loaded: the three tabs.
    m_tabs = new QTabWidget(m_formas);
    m_tabs->setObjectName(QStringLiteral("pestanasEquipo"));
    m_tabs->setDocumentMode(true);
    m_tabs->setIconSize(QSize(20, 20));
    // The order of these tabs is tied to the icon list in _pintarIconosPestanas, which assigns
    // icons by position; moving a tab means moving its icon there.
    m_tabs->addTab(_construirTabDetalles(), QStringLiteral("Detalles"));
    m_tabs->addTab(_construirTabOrdenes(), QStringLiteral("Órdenes"));
    m_tabs->addTab(_construirTabFotos(), QStringLiteral("Fotos"));
    _pintarIconosPestanas();
    m_formas->addWidget(m_tabs);

    // A child of the page and not of the tabs, so it stays in place whichever tab is open.
    // _mostrar hides it outside the loaded form and raises it above its siblings.
    m_nuevaOrden = new FloatingActionButton(QStringLiteral("Nueva Orden"), QStringLiteral("add"), this);
    m_nuevaOrden->setObjectName(QStringLiteral("botonNuevaOrden"));
    // The tabs end above the strip the button stands in.
    m_nuevaOrden->reserveRoomIn(layout());
    connect(m_nuevaOrden, &QPushButton::clicked, this, &EquipoDetallePage::crearNuevaOrden);
}

void EquipoDetallePage::_pintarIconosPestanas()
{
    const QColor color = QuorvTheme::current().colors.icon;
    const QStringList iconos = {QStringLiteral("info_outline"), QStringLiteral("history"),
                                QStringLiteral("photo_library")};
    // Stops at the shorter of the two counts, so a tab added without an icon name stays without an
    // icon instead of reading past the list.
    for (int i = 0; i < iconos.size() && i < m_tabs->count(); ++i)
        m_tabs->setTabIcon(i, MaterialIcons::icon(iconos.at(i), color, 20));
}

void EquipoDetallePage::changeEvent(QEvent *event)
{
    // A theme switch: the icons and the detail cards take the new theme's colours.
    if (event->type() == QEvent::PaletteChange && m_tabs) {
        // Icons are made with a fixed colour, so they are made again from the current theme.
        _pintarIconosPestanas();
        // The cards are rebuilt once control is back in the event loop, not while the palette
        // change is still being handed out to the widgets. State is tested when the timer fires,
        // since it may differ by then, and passing this as context drops the call if the page is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (m_forma == Forma::Cargada && m_equipo)
                _llenarDetalles();
        });
    }
    ModulePage::changeEvent(event);
}

QWidget *EquipoDetallePage::_construirTabDetalles()
{
    // Left empty here: _llenarDetalles gives it a freshly built content widget on each fill.
    m_scrollDetalles = new QScrollArea(this);
    m_scrollDetalles->setWidgetResizable(true);
    m_scrollDetalles->setFrameShape(QFrame::NoFrame);
    m_scrollDetalles->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scrollDetalles->viewport()->setAutoFillBackground(false);
    // The scroll area itself takes no focus, so Tab goes on to the controls inside the content.
    m_scrollDetalles->setFocusPolicy(Qt::NoFocus);
    return m_scrollDetalles;
}

QWidget *EquipoDetallePage::_construirTabOrdenes()
{
    m_pilaOrdenes = new QStackedWidget(this);
    m_ordenesModelo = new OrdenesEquipoListModel(this);
    m_ordenesDelegado = new OrdenCardDelegate(this);
    m_listaOrdenes = vistaLista(m_pilaOrdenes);
    m_listaOrdenes->setObjectName(QStringLiteral("listaOrdenesEquipo"));
    m_listaOrdenes->setAccessibleName(QStringLiteral("Órdenes"));
    m_listaOrdenes->setModel(m_ordenesModelo);
    m_listaOrdenes->setItemDelegate(m_ordenesDelegado);
    // Lets the view measure one row and use that size for the rest, so the delegate must give
    // every order card the same height.
    m_listaOrdenes->setUniformItemSizes(true);
    m_listaOrdenes->setSpacing(0);
    m_listaOrdenes->setStyleSheet(
        QStringLiteral("QListView { background: transparent; border: none; padding-top: 8px; padding-bottom: 88px; }"));
    // Shared by the delegate's open signal and the view's activated signal, so both ways of
    // opening a card behave alike. The order is looked up by row at that moment, and a row that is
    // gone or an order without an id is ignored.
    const auto abrir = [this](const QModelIndex &i) {
        if (const std::optional<Orden> o = m_ordenesModelo->ordenEn(i.row()); o && o->id)
            abrirOrden(*o->id);
    };
    connect(m_ordenesDelegado, &OrdenCardDelegate::abrirSolicitado, this, abrir);
    connect(m_listaOrdenes, &QListView::activated, this, abrir);
    m_pilaOrdenes->addWidget(m_listaOrdenes);
    m_vacioOrdenes = estadoVacio(QStringLiteral("assignment"), QuorvTheme::current().colors.textSecondary,
                                 QStringLiteral("No hay órdenes registradas"),
                                 QStringLiteral("Crea una nueva orden usando el botón +"), m_pilaOrdenes);
    m_vacioOrdenes->setObjectName(QStringLiteral("vacioOrdenes"));
    m_pilaOrdenes->addWidget(m_vacioOrdenes);
    return m_pilaOrdenes;
}

QWidget *EquipoDetallePage::_construirTabFotos()
{
    m_pilaFotos = new QStackedWidget(this);
    m_fotosModelo = new FotosEquipoListModel(this);
    // Describes the delete button the delegate puts on a tile. Its name is used again for the row
    // action below, so the button and its keyboard counterpart are called the same.
    m_fotosDelegado = new FotoTileDelegate({.icono = QStringLiteral("delete"),
                                            .fondo = QColor(0xEF, 0x44, 0x44),
                                            .diametro = 32,
                                            .nombre = QStringLiteral("Eliminar foto")},
                                           this);
    ActivatableListView *grid = vistaLista(m_pilaFotos);
    m_gridFotos = grid;
    m_gridFotos->setObjectName(QStringLiteral("gridFotosEquipo"));
    m_gridFotos->setAccessibleName(QStringLiteral("Fotos"));
    m_gridFotos->setViewMode(QListView::IconMode);
    // Icon mode lets items be dragged around by default; Static movement together with disabled
    // dragging keeps the photos in the model's order.
    m_gridFotos->setMovement(QListView::Static);
    // Adjust makes the view lay the tiles out again when it is resized; with the default, Fixed,
    // they would keep their old places.
    m_gridFotos->setResizeMode(QListView::Adjust);
    m_gridFotos->setWrapping(true);
    m_gridFotos->setFlow(QListView::LeftToRight);
    m_gridFotos->setUniformItemSizes(true);
    m_gridFotos->setSpacing(kEspacioFotos);
    m_gridFotos->setDragEnabled(false);
    m_gridFotos->setModel(m_fotosModelo);
    m_gridFotos->setItemDelegate(m_fotosDelegado);
    m_gridFotos->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    // Installed after the model and delegate are in place, because the first resize of the
    // viewport runs _ajustarGrid, which uses both. The viewport is watched, not the view, since
    // its width already leaves out a visible scroll bar.
    m_gridFotos->viewport()->installEventFilter(this);
    connect(m_fotosDelegado, &FotoTileDelegate::abrirSolicitado, this,
            [this](const QModelIndex &i) { verFotoCompleta(i.row()); });
    connect(m_gridFotos, &QListView::activated, this, [this](const QModelIndex &i) { verFotoCompleta(i.row()); });
    connect(m_fotosDelegado, &FotoTileDelegate::botonPulsado, this, [this](const QModelIndex &i) {
        if (const std::optional<FotoEquipo> f = m_fotosModelo->fotoEn(i.row()); f && f->id) {
            // The id is copied out before the wait: a reload in between resets the model, after
            // which the index could point to another photo or to none.
            const qint64 id = *f->id;
            // Asked after the click has been handled, not inside the view's mouse handling.
            QTimer::singleShot(0, this, [this, id] { confirmarEliminarFoto(id); });
        }
    });
    // The tile's delete button, for the keyboard (Delete) and screen readers.
    grid->setRowActions([this](const QModelIndex &i) -> QList<RowAction> {
        const std::optional<FotoEquipo> f = m_fotosModelo->fotoEn(i.row());
        // Follows the visible button: when the delegate hides it for lack of the delete
        // permission, or the photo has no id, the row offers no action to the keyboard either.
        if (!m_fotosDelegado->mostrarBoton() || !f || !f->id)
            return {};
        const qint64 id = *f->id;
        // The action is handed to the view and may be run later, so it holds a guarded pointer
        // that turns null when the page is destroyed.
        QPointer<EquipoDetallePage> self(this);
        return {RowAction::remove(
            i.data(Qt::DisplayRole).toString(),
            [self, id] {
                if (self)
                    self->confirmarEliminarFoto(id);
            },
            m_fotosDelegado->boton().nombre)};
    });
    m_pilaFotos->addWidget(m_gridFotos);
    m_vacioFotos = estadoVacio(QStringLiteral("photo_library"), QuorvTheme::current().colors.textSecondary,
                               QStringLiteral("No hay fotos registradas"), QString(), m_pilaFotos);
    m_vacioFotos->setObjectName(QStringLiteral("vacioFotos"));
    m_pilaFotos->addWidget(m_vacioFotos);
    return m_pilaFotos;
}

void EquipoDetallePage::_ajustarGrid()
{
    // Three square tiles per row with 12 pixels between them and at the edges.
    const int ancho = m_gridFotos->viewport()->width();
    // Three tiles leave four gaps, two between them and two at the edges, and one pixel is kept
    // spare so rounding cannot push the third tile to the next row. A viewport of 400 gives (400 -
    // 48 - 1) / 3 = 117, and 3 * 117 + 48 = 399 fits. One of 100 would give 17, so the minimum of
    // 48 applies and fewer tiles share a row.
    const int lado = qMax(48, (ancho - 4 * kEspacioFotos - 1) / 3);
    // A resize that leaves the side unchanged, such as one of height alone, ends here without a
    // new layout.
    if (lado == m_fotosDelegado->lado())
        return;
    m_fotosDelegado->setLado(lado);
    // Thumbnails are decoded in steps, so a resize does not decode them again at every pixel.
    const int paso = 128;
    // Rounds the side in device pixels up to a multiple of 128. A side of 117 gives 128 at a pixel
    // ratio of 1; at a ratio of 2 it is 234 and gives 256.
    const int deseado = ((qRound(lado * devicePixelRatioF()) + paso - 1) / paso) * paso;
    // The thumbnail size grows but does not shrink: a smaller window goes on using the larger
    // pictures already decoded.
    if (deseado > m_fotosModelo->ladoMiniatura())
        m_fotosModelo->setLadoMiniatura(deseado);
    // The value is the same, but setting it makes QListView schedule a new layout, in which the
    // tiles take their new side.
    m_gridFotos->setSpacing(kEspacioFotos);
}

bool EquipoDetallePage::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to the resize and lets the event go on through the base class, so the viewport still
    // handles it itself.
    if (m_gridFotos && watched == m_gridFotos->viewport() && event->type() == QEvent::Resize)
        _ajustarGrid();
    return ModulePage::eventFilter(watched, event);
}

// --- Loading ---

void EquipoDetallePage::reload()
{
    _cargarDatos();
}

void EquipoDetallePage::_cargarDatos()
{
    // A reload over shown data (after an edit) keeps the tabs up: hiding them would send the
    // focus, and a screen reader's announcements, through the rest of the window and back.
    if (m_forma != Forma::Cargada) {
        m_forma = Forma::Cargando;
        _mostrar();
    }
    // Drops the message of an earlier failure, so a reload that succeeds leaves no old error
    // behind.
    m_error.reset();
    try {
        std::optional<Equipo> leido = EquipoProvider::equipo(m_equipoId);
        if (!leido) {
            // The device no longer exists, so the record of an earlier load is dropped too.
            // editarEquipo and the theme refresh test m_equipo and then do nothing.
            m_equipo.reset();
            m_error = QStringLiteral("Equipo no encontrado");
            m_forma = Forma::Error;
            _mostrar();
            return;
        }
        // From here the results are gathered in locals and moved into the members after the last
        // read. If a read throws, the members still hold the previous load as a whole, never a new
        // device beside old orders.
        Equipo equipo = std::move(*leido);
        std::optional<Cliente> cliente;
        // A customer that is not found is no error: m_cliente ends up empty and the details omit
        // the customer card.
        if (const std::optional<QVariantMap> fila = ClienteProvider::cliente(equipo.clienteId))
            cliente = Cliente::fromMap(*fila);
        QList<Orden> ordenes = EquipoProvider::ordenesDe(m_equipoId);
        QList<FotoEquipo> fotos = EquipoProvider::fotosDe(m_equipoId);

        m_equipo = std::move(equipo);
        m_cliente = std::move(cliente);
        m_ordenes = std::move(ordenes);
        m_fotos = std::move(fotos);
        m_forma = Forma::Cargada;
    } catch (const std::exception &e) {
        // The former m_equipo may still be set here, so having a device does not mean that it is
        // shown. Code that depends on the loaded form has to test m_forma as well.
        m_error = falloParaMostrar(QStringLiteral("Error al cargar datos: "), e);
        m_forma = Forma::Error;
    }
    _mostrar();
}

void EquipoDetallePage::_mostrar()
{
    // Both conditions are needed: after a failed reload m_equipo can still hold the earlier device
    // while the error form is up, and its buttons must not appear there.
    const bool cargada = m_forma == Forma::Cargada && m_equipo;
    m_editar->setVisible(cargada && _puede(int(AccionPermiso::Editar)));
    // Needs three things: a loaded device, access to the orders module and the permission to
    // create orders. A user who can open orders but not create them sees the list without this
    // button.
    m_nuevaOrden->setVisible(cargada && _puedeAbrirOrdenes() &&
                             AuthService::instance().puede(QStringLiteral("ordenes"), AccionPermiso::Crear));
    switch (m_forma) {
    case Forma::Cargando:
        m_header->setTitle(QStringLiteral("Cargando..."));
        m_formas->setCurrentWidget(m_formaCargando);
        // Loading and error return early, because the code after the switch dereferences m_equipo,
        // which may be empty in those forms.
        return;
    case Forma::Error: {
        m_header->setTitle(QStringLiteral("Error"));
        const QString t = m_error.value_or(QStringLiteral("Equipo no encontrado"));
        m_etiquetaError->setText(t);
        m_etiquetaError->setAccessibleName(t);
        m_formas->setCurrentWidget(m_formaError);
        // On an error the way back is the one control the form offers, so it becomes the default
        // focus; the loaded form moves it to the tabs.
        setDefaultFocusWidget(m_volverError);
        return;
    }
    case Forma::Cargada:
        break;
    }
    m_header->setTitle(m_equipo->descripcionCorta());
    _llenarDetalles();

    // Permissions are asked again on every pass, so a reload also picks up a change in what the
    // user may open or delete.
    m_ordenesDelegado->setAbrible(_puedeAbrirOrdenes());
    m_ordenesModelo->setOrdenes(m_ordenes);
    // An empty list gives way to its message. The model has been filled by now, so the view comes
    // up with its new rows.
    m_pilaOrdenes->setCurrentWidget(m_ordenes.isEmpty() ? m_vacioOrdenes : static_cast<QWidget *>(m_listaOrdenes));

    m_fotosDelegado->setMostrarBoton(_puede(int(AccionPermiso::Eliminar)));
    m_fotosModelo->setFotos(m_fotos);
    m_pilaFotos->setCurrentWidget(m_fotos.isEmpty() ? m_vacioFotos : static_cast<QWidget *>(m_gridFotos));
    m_formas->setCurrentWidget(m_tabs);
    setDefaultFocusWidget(m_tabs);
    m_nuevaOrden->raise();
}

void EquipoDetallePage::_llenarDetalles()
{
    // Requires m_equipo to be set: _mostrar reaches this in the loaded form and changeEvent tests
    // for it first. The whole content is built anew on each call, so no label has to be updated in
    // place.
    const Equipo &e = *m_equipo;
    const ThemeColors &c = QuorvTheme::current().colors;
    // Has no parent until the scroll area takes it over at the end; the old content stays in place
    // while the new one is built.
    auto *contenido = new QWidget;
    contenido->setObjectName(QStringLiteral("detallesEquipo"));
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(16, 16, 16, 96);
    col->setSpacing(16);

    // Customer card.
    m_tarjetaCliente = nullptr;
    if (m_cliente) {
        auto *tarjeta = new SectionCard(QString(), contenido);
        tarjeta->setObjectName(QStringLiteral("tarjetaCliente"));
        tarjeta->titleLabel()->hide();
        auto *fila = new QHBoxLayout;
        fila->setSpacing(16);
        // The badge shows the first letter of the name in capitals, "ana" giving "A". An empty
        // name gives an empty badge, since left(1) of an empty string is empty.
        auto *insignia = new QLabel(m_cliente->nombre.left(1).toUpper(), tarjeta);
        insignia->setObjectName(QStringLiteral("insigniaCliente"));
        insignia->setAccessibleName(insignia->text());
        insignia->setFixedSize(48, 48);
        insignia->setAlignment(Qt::AlignCenter);
        // The radius of 24 is half the fixed side of 48, which makes the badge a circle; change
        // one with the other.
        insignia->setStyleSheet(
            QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: 24px; font-size: 20px; "
                           "font-weight: 700; }")
                .arg(c.primary.name(), c.onPrimary.name()));
        fila->addWidget(insignia);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        QLabel *nombre = texto(m_cliente->nombreCompleto(), TextRole::TitleMedium, tarjeta);
        nombre->setObjectName(QStringLiteral("nombreCliente"));
        textos->addWidget(nombre);
        QLabel *telefono =
            texto(m_cliente->telefono.value_or(QStringLiteral("Sin teléfono")), TextRole::BodySmall, tarjeta);
        telefono->setObjectName(QStringLiteral("telefonoCliente"));
        textos->addWidget(telefono);
        fila->addLayout(textos, 1);
        auto *ir = new IconButton(QStringLiteral("arrow_forward"), QStringLiteral("Ver cliente"), tarjeta);
        ir->setObjectName(QStringLiteral("botonVerCliente"));
        connect(ir, &QToolButton::clicked, this, &EquipoDetallePage::abrirCliente);
        fila->addWidget(ir);
        tarjeta->contentLayout()->addLayout(fila);
        col->addWidget(tarjeta);
        m_tarjetaCliente = tarjeta;
    }

    // The cards hide their own title label, and this adds an icon and an accent-coloured title as
    // the first row of the content instead.
    const auto encabezadoSeccion = [&](SectionCard *card, const QString &icono, const QString &titulo) {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(8);
        fila->addWidget(new ThemeIcon(icono, 22, EquiposUi::colorSeccion(), card));
        auto *t = new AccentLabel(titulo, EquiposUi::colorSeccion(), card);
        QuorvTheme::setTextStyle(t, TextRole::TitleMedium);
        fila->addWidget(t, 1);
        card->contentLayout()->addLayout(fila);
    };

    // Equipment information.
    auto *info = new SectionCard(QString(), contenido);
    info->setObjectName(QStringLiteral("seccionInformacion"));
    info->titleLabel()->hide();
    encabezadoSeccion(info, QStringLiteral("devices"), QStringLiteral("Información del Equipo"));
    auto *rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(12);
    rejilla->setVerticalSpacing(10);
    rejilla->setColumnMinimumWidth(0, 120);
    rejilla->setColumnStretch(1, 1);
    // Next free grid row, shared by filaInfo and the divider, so skipped fields leave no gap. With
    // a brand but no model, serial number or notes, the type takes row 0, the brand 1, the divider
    // 2 and the dates 3 and 4.
    int filaRejilla = 0;
    const auto filaInfo = [&](const QString &etiqueta, const QString &valor) {
        QLabel *l = texto(etiqueta, TextRole::LabelLarge, info);
        l->setFixedWidth(120);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(c.textSecondary.name()));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel *v = texto(valor, TextRole::BodyMedium, info);
        // The object name is built from the visible label, for instance "valor_Tipo", so rewording
        // a label also renames the widget for any code that finds it by name.
        v->setObjectName(QStringLiteral("valor_") + etiqueta);
        v->setWordWrap(true);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rejilla->addWidget(l, filaRejilla, 0);
        rejilla->addWidget(v, filaRejilla, 1);
        ++filaRejilla;
    };
    filaInfo(QStringLiteral("Tipo"), e.tipo);
    // Optional fields get a row when they hold a value, even an empty text; a missing one is left
    // out, label included.
    if (e.marca)
        filaInfo(QStringLiteral("Marca"), *e.marca);
    if (e.modelo)
        filaInfo(QStringLiteral("Modelo"), *e.modelo);
    if (e.numeroSerie)
        filaInfo(QStringLiteral("Número de Serie"), *e.numeroSerie);
    if (e.observaciones)
        filaInfo(QStringLiteral("Observaciones"), *e.observaciones);
    auto *divisor = new QFrame(info);
    divisor->setFrameShape(QFrame::HLine);
    // Spans both columns and advances the counter itself, since it does not go through filaInfo.
    rejilla->addWidget(divisor, filaRejilla++, 0, 1, 2);
    filaInfo(QStringLiteral("Registrado"), EquiposUi::fecha(e.createdAt));
    filaInfo(QStringLiteral("Última actualización"), EquiposUi::fecha(e.updatedAt));
    info->contentLayout()->addLayout(rejilla);
    col->addWidget(info);

    // Statistics.
    auto *estadisticas = new SectionCard(QString(), contenido);
    estadisticas->setObjectName(QStringLiteral("seccionEstadisticas"));
    estadisticas->titleLabel()->hide();
    encabezadoSeccion(estadisticas, QStringLiteral("analytics"), QStringLiteral("Estadísticas"));
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // Returns the number's label, which is kept in m_valorOrdenes and m_valorFotos. Those pointers
    // belong to this content, so each rebuild has to assign them again.
    const auto tile = [&](const QString &clave, const QString &titulo, int valor, const QColor &color,
                          const QString &icono) {
        auto *w = new PanelFrame(PanelFrame::Look::Tint, color, estadisticas);
        w->setObjectName(QStringLiteral("tile_") + clave);
        auto *cw = new QVBoxLayout(w);
        cw->setContentsMargins(16, 16, 16, 16);
        cw->setSpacing(6);
        cw->addWidget(new ThemeIcon(icono, 28, color, w), 0, Qt::AlignHCenter);
        auto *numero = new AccentLabel(QString::number(valor), color, w);
        QuorvTheme::setTextStyle(numero, TextRole::HeadlineMedium);
        numero->setAlignment(Qt::AlignCenter);
        numero->setAccessibleDescription(titulo);
        cw->addWidget(numero);
        QLabel *t = texto(titulo, TextRole::LabelLarge, w);
        t->setAlignment(Qt::AlignCenter);
        cw->addWidget(t);
        tiles->addWidget(w, 1);
        return numero;
    };
    m_valorOrdenes = tile(QStringLiteral("ordenes"), QStringLiteral("Órdenes"), int(m_ordenes.size()), kAzul,
                          QStringLiteral("assignment"));
    m_valorFotos =
        tile(QStringLiteral("fotos"), QStringLiteral("Fotos"), int(m_fotos.size()), kVerde, QStringLiteral("photo"));
    estadisticas->contentLayout()->addLayout(tiles);
    col->addWidget(estadisticas);
    col->addStretch(1);

    // The scroll area deletes the previous content.
    const int scroll = m_scrollDetalles->verticalScrollBar() ? m_scrollDetalles->verticalScrollBar()->value() : 0;
    m_scrollDetalles->setWidget(contenido);
    m_scrollDetalles->verticalScrollBar()->setValue(scroll);
    m_detalles = contenido;
}

// --- Actions ---

void EquipoDetallePage::editarEquipo()
{
    if (!m_equipo)
        return;
    // The id goes into the route, 7 giving "/equipos/editar/7", and the record travels along as
    // extra. A valid result reloads the page; an invalid one leaves the shown data untouched.
    router().push(QStringLiteral("/equipos/editar/") + QString::number(m_equipo->id.value_or(0)),
                  {.extra = QVariant::fromValue(*m_equipo), .context = this, .onResult = [this](const QVariant &r) {
                       if (r.isValid())
                           _cargarDatos();
                   }});
}

void EquipoDetallePage::abrirCliente()
{
    // A customer without an id has no page to open, so the button then does nothing.
    if (m_cliente && m_cliente->id)
        router().push(QStringLiteral("/clientes/%1").arg(*m_cliente->id));
}

void EquipoDetallePage::abrirOrden(qint64 ordenId)
{
    // The route would send a user without the orders module to the dashboard: offer nothing instead.
    if (!_puedeAbrirOrdenes())
        return;
    router().push(QStringLiteral("/ordenes/%1").arg(ordenId));
}

void EquipoDetallePage::crearNuevaOrden()
{
    if (!_puedeAbrirOrdenes())
        return;
    // Unlike after an edit, the result is ignored and the page reloads whatever the form returns,
    // so the order list and its count are read again.
    router().push(QStringLiteral("/ordenes/nueva"),
                  {.context = this, .onResult = [this](const QVariant &) { _cargarDatos(); }});
}

void EquipoDetallePage::verFotoCompleta(int fila)
{
    const std::optional<FotoEquipo> foto = m_fotosModelo->fotoEn(fila);
    if (!foto)
        return;
    // Closes a viewer that is still open before m_visor is replaced; otherwise nothing here could
    // close the first one any more.
    if (m_visor)
        m_visor->cerrar();
    // The viewer offers deletion when the user may delete and the photo has an id, the same two
    // conditions as for the grid's row action.
    m_visor = new FotoVisor(foto->rutaFoto, _puede(int(AccionPermiso::Eliminar)) && foto->id.has_value(), this);
    const std::optional<qint64> id = foto->id;
    // Captures the id, not the row: the photo list can be reloaded while the viewer is open. The
    // question is asked from the event loop, after the viewer has finished with its own signal.
    connect(m_visor, &FotoVisor::eliminarSolicitado, this, [this, id] {
        if (id)
            QTimer::singleShot(0, this, [this, id] { confirmarEliminarFoto(*id); });
    });
}

void EquipoDetallePage::confirmarEliminarFoto(qint64 fotoId)
{
    // The button on the tile, its row action and the viewer all end up here. eliminarFoto runs
    // from the callback, so nothing is deleted until the question has been confirmed.
    ConfirmDialog::askThen(this, QStringLiteral("Eliminar foto"),
                           QStringLiteral("¿Estás seguro de que deseas eliminar esta foto?\n\n"
                                          "Esta acción no se puede deshacer."),
                           QStringLiteral("Eliminar"), [this, fotoId] { eliminarFoto(fotoId); });
}

void EquipoDetallePage::eliminarFoto(qint64 fotoId)
{
    try {
        AppProviders::current().equipos().eliminarFoto(fotoId);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al eliminar foto: "), e,
                            {.kind = MessageBar::Kind::Error, .durationMs = 3000});
        // After a failure the page is not reloaded: the photo stays in the grid and can be tried
        // again.
        return;
    }
    MessageBar::success(this, QStringLiteral("Foto eliminada exitosamente"), 2000);
    // Reads everything again, so the grid, the photo count in the details and the empty message
    // follow the deletion. The tabs stay up, because the page is already in its loaded form.
    _cargarDatos();
}

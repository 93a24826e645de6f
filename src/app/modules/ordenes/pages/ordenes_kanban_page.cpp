/*
 * Shows the work orders as a board of columns, one model per column, all reading from the shared
 * m_datos. A full read goes from reload through _cargarOrdenes and _aplicarFiltros to _mostrar,
 * which sets the header's counter and technician chip and brings up the columns. A new search text
 * or technician enters through _filtrar and ends the same way. Single orders written elsewhere in
 * the program are noted by id in m_pendientes and patched into the columns by _aplicarCambios,
 * without a full read. Card taps, scans and the new order button push routes whose results come
 * back to _aplicarCambios.
 */
#include "modules/ordenes/pages/ordenes_kanban_page.h"

#include "core/database/cambios_ordenes.h"
#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "core/utils/app_error.h"
#include "core/utils/whatsapp_helper.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "shared/widgets/barcode_listener.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "modules/ordenes/widgets/kanban_column.h"
#include "modules/ordenes/widgets/tecnico_filter_dialog.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/horizontal_scroll_area.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/list_page_frame.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/search_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace {
const QColor kVerdeFiltro(0x10, 0xB9, 0x81);
const QColor kRojoBarra(0xEF, 0x44, 0x44);
constexpr int kEspacioColumnas = 16;
constexpr int kMargen = 24;
} // namespace

OrdenesKanbanPage::OrdenesKanbanPage(QWidget *parent) : ModulePage(QStringLiteral("ordenes"), parent)
{
    setObjectName(QStringLiteral("ordenesKanbanPage"));
    // The models come first: _construirColumnas hands each one to its column, and
    // _actualizarMoneda writes to all of them before the constructor ends.
    for (int i = 0; i < KanbanOrdenes::kColumnas; ++i)
        m_modelos[i] = new KanbanColumnModel(m_datos, i, this);

    m_frame = new ListPageFrame(QStringLiteral("Órdenes de Trabajo"), this);
    _construirHeader();
    m_cuerpo = m_frame->states();
    m_cuerpo->setContent(_construirColumnas());
    connect(m_cuerpo, &ContentStates::retryRequested, this, &OrdenesKanbanPage::_cargarOrdenes);

    m_nueva = m_frame->addFab(QStringLiteral("Nueva Orden"), QStringLiteral("add"));
    m_nueva->setObjectName(QStringLiteral("nuevaOrdenButton"));
    // The right to create is read once here, so the button keeps this state; _nuevaOrden asks
    // again at the click.
    m_nueva->setVisible(AuthService::instance().puede(moduleKey(), AccionPermiso::Crear));
    connect(m_nueva, &QPushButton::clicked, this, &OrdenesKanbanPage::_nuevaOrden);

    ConfiguracionProvider &config = AppProviders::current().configuracion();
    connect(&config, &ConfiguracionProvider::changed, this, &OrdenesKanbanPage::_actualizarMoneda);
    // The signal only tells of later changes, so the current symbol and country are set by hand
    // once.
    _actualizarMoneda();

    // Cards are read while the columns paint: a failure there is told once, after the paint.
    QPointer<OrdenesKanbanPage> yo(this);
    // The callback stays stored in m_datos and its message is shown in a later turn of the event
    // loop, so it holds the page weakly.
    m_datos.setAlFallar([yo](const QString &error) {
        QTimer::singleShot(0, yo, [yo, error] {
            if (yo)
                MessageBar::failure(yo, AppLocalizations::of().errorLoadingOrders() + QStringLiteral(": "),
                                    AppError(error));
        });
    });
    // The orders this program writes while the board is open are updated on it one by one, once
    // it is on top again (a write inside a transaction may still be rolled back until then).
    connect(&CambiosOrdenes::instance(), &CambiosOrdenes::ordenCambiada, this, [this](qint64 id) {
        // The ids form a set, so several writes to one order before the next pass count as one.
        // Each write seen while visible queues its own call; the first empties the set and the
        // others return at once. While the page is hidden the ids wait here for the activated
        // signal.
        m_pendientes.insert(id);
        if (isVisible())
            QTimer::singleShot(0, this, &OrdenesKanbanPage::_aplicarCambios);
    });
    connect(this, &ModulePage::activated, this, &OrdenesKanbanPage::_aplicarCambios);
    m_cuerpo->showLoading();
    setDefaultFocusWidget(m_busqueda);
}

void OrdenesKanbanPage::_construirHeader()
{
    PageHeader *header = m_frame->header();
    m_contador = header->addCountBadge(QStringLiteral("Órdenes mostradas"));
    m_contador->hide();
    m_busqueda = header->addSearch(QStringLiteral("Buscar órdenes..."));
    // A scan and typing take different ways: typed text filters the columns, a scanned code looks
    // for one order and opens it.
    m_escaner = new BarcodeListener(m_busqueda);
    connect(m_busqueda, &QLineEdit::textChanged, this, [this](const QString &t) {
        _filtrar([this, t] { m_datos.setBusqueda(t); });
    });
    connect(m_escaner, &BarcodeListener::barcodeScanned, this, &OrdenesKanbanPage::_onBarcodeScanned);

    m_botonTecnico = new IconButton(QStringLiteral("person_outline"), QStringLiteral("Filtrar por técnico"), header);
    m_botonTecnico->setObjectName(QStringLiteral("filtroTecnicoButton"));
    connect(m_botonTecnico, &QToolButton::clicked, this, &OrdenesKanbanPage::_mostrarFiltroTecnico);
    header->addButton(m_botonTecnico);
    header->addHelp(ManualTopic::ConfigOrdenes, QStringLiteral("Ayuda sobre Órdenes"));
    connect(header->addRefresh(QStringLiteral("Actualizar")), &QToolButton::clicked, this,
            &OrdenesKanbanPage::_cargarOrdenes);

    m_chipTecnico = new Chip(QString(), QStringLiteral("person"), header);
    m_chipTecnico->setObjectName(QStringLiteral("chipTecnico"));
    m_chipTecnico->setRemovable(true);
    m_chipTecnico->hide();
    // No technician means no filter; _mostrar then hides the chip.
    connect(m_chipTecnico, &Chip::removeRequested, this, [this] { _seleccionarTecnico(std::nullopt); });
    header->addBelow(m_chipTecnico);
}

QWidget *OrdenesKanbanPage::_construirColumnas()
{
    auto *area = new HorizontalScrollArea(m_frame);
    area->setObjectName(QStringLiteral("tableroOrdenes"));
    // Built in the viewport it goes into (moved there once built, it would be styled again).
    auto *fila = new QWidget(area->viewport());
    auto *lay = new QHBoxLayout(fila);
    // The right margin is 24 - 16 = 8, and the 16 added after the last column brings the gap to
    // 24, the same as on the left.
    lay->setContentsMargins(kMargen, 16, kMargen - kEspacioColumnas, 16);
    lay->setSpacing(kEspacioColumnas);
    for (int i = 0; i < KanbanOrdenes::kColumnas; ++i) {
        // One index ties everything together: the column's title, color and state, its model, its
        // widget and its steps in a Plan.
        const ColumnaKanban &c = KanbanOrdenes::columnas()[i];
        auto *columna = new KanbanColumn(c.titulo, c.color, m_modelos[i], fila);
        columna->setObjectName(QStringLiteral("columna_") + c.estado);
        connect(columna, &KanbanColumn::ordenTocada, this, &OrdenesKanbanPage::_onOrdenTap);
        connect(columna, &KanbanColumn::chatTocado, this, &OrdenesKanbanPage::_abrirWhatsApp);
        lay->addWidget(columna);
        m_columnas[i] = columna;
    }
    lay->addSpacing(kEspacioColumnas);
    area->setContent(fila);
    return area;
}

void OrdenesKanbanPage::setReloj(Reloj reloj)
{
    for (KanbanColumnModel *m : m_modelos)
        m->setReloj(reloj);
}

// The read waits for the next turn of the event loop, but m_cargando is raised at once. An
// _aplicarCambios that runs in between returns early, and a _mostrar in between leaves the ring
// up.
void OrdenesKanbanPage::reload()
{
    // The ring is painted first; the orders are read right after.
    m_cargando = true;
    m_cuerpo->showLoading();
    QTimer::singleShot(0, this, &OrdenesKanbanPage::_cargarOrdenes);
}

void OrdenesKanbanPage::_cargarOrdenes()
{
    // Retry and refresh call this directly, without passing through reload, so the flag is raised
    // here too.
    m_cargando = true;
    if (m_datos.totalCargadas() == 0)
        m_cuerpo->showLoading();
    // Everything is read again: the changes noted so far are in it.
    m_pendientes.clear();
    try {
        m_datos.cargar();
    } catch (const std::exception &e) {
        // The orders shown before stay.
        MessageBar::failure(this, AppLocalizations::of().errorLoadingOrders() + QStringLiteral(": "), e);
    }
    // Lowered before _aplicarFiltros, because _mostrar brings up the columns only when nothing is
    // loading. This also runs after a failed read, so the ring does not stay.
    m_cargando = false;
    _aplicarFiltros();
}

void OrdenesKanbanPage::_aplicarFiltros()
{
    // The counts were read under the search text and the technician in force.
    for (KanbanColumnModel *m : m_modelos)
        m->recargar();
    _mostrar();
}

// Search and technician share this path: the change to m_datos comes in as a function and runs at
// once, so a failure in either is told the same way and the columns are refreshed afterwards.
void OrdenesKanbanPage::_filtrar(const std::function<void()> &cambio)
{
    try {
        cambio();
    } catch (const std::exception &e) {
        MessageBar::failure(this, AppLocalizations::of().errorLoadingOrders() + QStringLiteral(": "), e);
    }
    m_pendientes.clear();
    _aplicarFiltros();
    // Other cards: each column starts at its top.
    for (KanbanColumn *c : m_columnas)
        c->lista()->verticalScrollBar()->setValue(0);
}

void OrdenesKanbanPage::_aplicarCambios()
{
    // Returning here keeps the noted ids. During a load, or before the first one, patching single
    // cards is pointless, as _cargarOrdenes reads everything and clears the set.
    if (m_pendientes.isEmpty() || m_cargando || !isLoaded())
        return;
    // The set is emptied before the work starts, so an id noted meanwhile is kept for the next
    // pass.
    const QSet<qint64> ordenes = std::exchange(m_pendientes, {});
    try {
        // The plan covers the whole set before a model is touched, so if planning throws, the
        // columns keep their rows. Each column then takes its own steps in the plan's order, and
        // the totals follow last.
        const KanbanOrdenes::Plan plan = m_datos.planificar(ordenes);
        for (int c = 0; c < KanbanOrdenes::kColumnas; ++c) {
            for (const KanbanOrdenes::Paso &paso : plan.pasos[c])
                m_modelos[c]->aplicar(paso);
        }
        m_datos.aplicarTotales(plan);
    } catch (const std::exception &e) {
        MessageBar::failure(this, AppLocalizations::of().errorLoadingOrders() + QStringLiteral(": "), e);
    }
    _mostrar();
}

void OrdenesKanbanPage::_mostrar()
{
    // Judged by the counts, not by whether a filter is set: 12 of 40 orders shows "12 de 40",
    // while a search that matches all 40 leaves the counter hidden.
    const bool filtrado = m_datos.totalVisibles() != m_datos.totalCargadas();
    m_contador->setText(QStringLiteral("%1 de %2").arg(m_datos.totalVisibles()).arg(m_datos.totalCargadas()));
    m_contador->setVisible(filtrado);
    const std::optional<QString> &tecnico = m_datos.tecnico();
    m_chipTecnico->setText(tecnico.value_or(QString()));
    m_chipTecnico->setVisible(tecnico.has_value());
    m_botonTecnico->setIndicator(tecnico ? kVerdeFiltro : QColor());
    if (!m_cargando)
        m_cuerpo->showContent();
}

void OrdenesKanbanPage::_mostrarFiltroTecnico()
{
    QStringList tecnicos;
    try {
        // The names are read at each opening; if that fails, no dialog appears and the current
        // filter stays.
        tecnicos = KanbanOrdenes::tecnicos();
    } catch (const std::exception &e) {
        MessageBar::failure(this, AppLocalizations::of().errorLoadingOrders() + QStringLiteral(": "), e);
        return;
    }
    auto *dialogo = new TecnicoFilterDialog(
        tecnicos, m_datos.tecnico(),
        [this](const std::optional<QString> &nombre) { _seleccionarTecnico(nombre); }, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once; the choice arrives later through the callback, and the dialog deletes
    // itself when closed.
    dialogo->open();
}

void OrdenesKanbanPage::_seleccionarTecnico(const std::optional<QString> &nombre)
{
    _filtrar([this, nombre] { m_datos.setTecnico(nombre); });
}

void OrdenesKanbanPage::_onOrdenTap(const Orden &orden)
{
    // The route is built from the id, so order 57 opens "/ordenes/57"; without an id there is
    // nothing to open.
    if (!orden.id)
        return;
    QPointer<OrdenesKanbanPage> yo(this);
    // What the detail page saved reached the board as it was written; it is shown now.
    router().push(QStringLiteral("/ordenes/%1").arg(*orden.id), {.context = this, .onResult = [yo](const QVariant &r) {
                                                                     if (yo && r.toBool())
                                                                         yo->_aplicarCambios();
                                                                 }});
}

void OrdenesKanbanPage::_onBarcodeScanned(const QString &codigo)
{
    std::optional<Orden> orden;
    try {
        // Looked up apart from m_datos, so the search text and technician in force do not hide the
        // scanned order.
        orden = KanbanOrdenes::buscarPorNumero(codigo);
    } catch (const std::exception &e) {
        MessageBar::failure(this, AppLocalizations::of().errorLoadingOrders() + QStringLiteral(": "), e);
        return;
    }
    if (!orden || !orden->id) {
        MessageBar::show(
            this, QStringLiteral("Orden no encontrada: ") + codigo,
            {.color = kRojoBarra, .durationMs = 2000, .actionLabel = QStringLiteral("OK"), .action = [] {}});
        return;
    }
    QPointer<OrdenesKanbanPage> yo(this);
    router().push(QStringLiteral("/ordenes/%1").arg(*orden->id), {.context = this, .onResult = [yo](const QVariant &r) {
                                                                      if (!yo)
                                                                          return;
                                                                      // If the field held text, clearing it runs _filtrar,
                                                                      // which refreshes the columns and empties
                                                                      // m_pendientes, leaving _aplicarCambios nothing to
                                                                      // do. If it was already empty no textChanged comes,
                                                                      // and _aplicarCambios does the work.
                                                                      yo->m_busqueda->clear();
                                                                      if (r.toBool())
                                                                          yo->_aplicarCambios();
                                                                  }});
}

void OrdenesKanbanPage::_abrirWhatsApp(const Orden &orden)
{
    // The number is dereferenced below, so an order without one stops here, with no message.
    if (!orden.clienteTelefono)
        return;
    // The same country as the cards, so a card that offers the chat sends the number it judged.
    const QString pais = m_modelos[0]->pais();
    const bool abierto = WhatsAppHelper::notificarOrden(orden.estado, orden.clienteNombre, orden.numeroOrden(),
                                                        *orden.clienteTelefono, pais);
    if (!abierto)
        MessageBar::show(this, QStringLiteral("No se pudo abrir WhatsApp"),
                         {.kind = MessageBar::Kind::Error, .durationMs = 2000});
}

void OrdenesKanbanPage::_nuevaOrden()
{
    if (!AuthService::instance().puede(moduleKey(), AccionPermiso::Crear))
        return;
    // The result is ignored, unlike after the detail page: if the form closed without saving and
    // no other write was noted, _aplicarCambios finds no ids and returns.
    QPointer<OrdenesKanbanPage> yo(this);
    // A saved intake reached the board as it was written: only its card and the counts change.
    router().push(QStringLiteral("/ordenes/nueva"), {.context = this, .onResult = [yo](const QVariant &) {
                                                         if (yo)
                                                             yo->_aplicarCambios();
                                                     }});
}

void OrdenesKanbanPage::_actualizarMoneda()
{
    // Both the configuration and its fields may be missing; the models then get an empty text. All
    // of them get the same country, which is why _abrirWhatsApp can ask the first one.
    const std::optional<TallerConfig> &taller = AppProviders::current().configuracion().tallerConfig();
    const QString simbolo = taller && taller->simboloMoneda ? *taller->simboloMoneda : QString();
    const QString pais = taller && taller->paisCodigo ? *taller->paisCodigo : QString();
    for (KanbanColumnModel *m : m_modelos) {
        m->setSimboloMoneda(simbolo);
        m->setPais(pais);
    }
}

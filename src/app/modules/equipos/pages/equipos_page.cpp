/*
 * Turns the device list into cards and sends what the user does with them to the router or the
 * equipment holder. Typing in the search box filters the model, and the body is then chosen again
 * from the model's row count and search text: loading, list or empty state. Opening, editing and
 * creating push another page and reload when it hands back its result; deleting goes through a
 * question, then the holder, then a reload. The holder's and the model's signals lead to the same
 * choice of body, so changes made elsewhere also reach the screen. Rights are asked of the session
 * each time they are needed, not stored in the page.
 */
#include "modules/equipos/pages/equipos_page.h"

#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/equipos/models/equipos_list_model.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "modules/equipos/widgets/equipo_card_delegate.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/list_page_frame.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/search_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QToolButton>

namespace {

const QString kBusqueda = QStringLiteral("Buscar por tipo, marca, modelo o serie...");

bool puede(AccionPermiso accion)
{
    return AuthService::instance().puede(EquipoProvider::kModuloPermisos, accion);
}

} // namespace

// The widgets must be built first: m_buscar is still null until _construirUi has run, and it is
// what receives the default focus.
EquiposPage::EquiposPage(QWidget *parent) : ModulePage(QStringLiteral("clientes"), parent)
{
    setObjectName(QStringLiteral("equiposPage"));
    _construirUi();
    setDefaultFocusWidget(m_buscar);
}

EquipoProvider &EquiposPage::_provider() const
{
    return AppProviders::current().equipos();
}

// Builds the header, list, body and button, then connects the signals. The two calls at the end
// set the first state by hand, because the signals only report later changes.
void EquiposPage::_construirUi()
{
    auto *frame = new ListPageFrame(QStringLiteral("Equipos"), this);
    PageHeader *header = frame->header();
    m_buscar = header->addSearch(kBusqueda);
    m_buscar->setObjectName(QStringLiteral("buscarEquipos"));
    m_refrescar = header->addRefresh(QStringLiteral("Refrescar"));
    m_refrescar->setObjectName(QStringLiteral("botonRefrescar"));
    connect(m_refrescar, &QToolButton::clicked, this, [this] { _cargar(); });
    header->addHelp(ManualTopic::Equipos, QStringLiteral("Ayuda sobre Equipos"));

    m_modelo = new EquiposListModel(&_provider(), this);
    m_delegado = new EquipoCardDelegate(this);
    auto *lista = new ActivatableListView(frame);
    // The same object under two types: the member is a plain QListView, while the row actions and
    // the row menu need the ActivatableListView kept in the local pointer.
    m_lista = lista;
    m_lista->setObjectName(QStringLiteral("listaEquipos"));
    m_lista->setAccessibleName(QStringLiteral("Equipos"));
    m_lista->setItemDelegate(m_delegado);
    // Batched layout places the rows in groups and lets the event loop run between them, so a long
    // list does not block the window. With 1,000 rows and a batch of 200 that makes five steps.
    m_lista->setLayoutMode(QListView::Batched);
    m_lista->setBatchSize(200);
    m_lista->setResizeMode(QListView::Adjust);
    lista->setRowActions([this](const QModelIndex &i) { return accionesFila(i); });
    // The model comes last: configuring a view that already holds tens of thousands of rows
    // lays all of them out at once.
    m_lista->setModel(m_modelo);
    // Heights the delegate remembers belong to the old rows, so they are dropped before the reset,
    // not after it, when the view may already be asking for sizes.
    connect(m_modelo, &QAbstractItemModel::modelAboutToBeReset, m_delegado, &EquipoCardDelegate::olvidarAltos);
    connect(m_delegado, &EquipoCardDelegate::abrirSolicitado, this, [this](const QModelIndex &i) {
        if (const std::optional<Equipo> e = m_modelo->equipoEn(i.row()); e && e->id)
            verDetalle(*e->id);
    });
    connect(m_delegado, &EquipoCardDelegate::menuSolicitado, this,
            [lista](const QModelIndex &i, const QPoint &donde) { lista->showRowMenu(i, donde); });
    connect(m_lista, &QListView::activated, this, [this](const QModelIndex &i) {
        if (const std::optional<Equipo> e = m_modelo->equipoEn(i.row()); e && e->id)
            verDetalle(*e->id);
    });

    m_cuerpo = frame->states();
    m_cuerpo->setContent(m_lista);
    m_cuerpo->emptyState()->setObjectName(QStringLiteral("vacioEquipos"));

    m_nuevo = frame->addFab(QStringLiteral("Nuevo Equipo"), QStringLiteral("add"));
    m_nuevo->setObjectName(QStringLiteral("botonNuevoEquipo"));
    m_nuevo->setVisible(puede(AccionPermiso::Crear));
    connect(m_nuevo, &QPushButton::clicked, this, &EquiposPage::nuevoEquipo);

    // The model takes the text first, because _actualizarCuerpo reads both the row count and the
    // search text back from it.
    connect(m_buscar, &QLineEdit::textChanged, this, [this](const QString &texto) {
        m_modelo->setBusqueda(texto);
        _actualizarCuerpo();
    });
    EquipoProvider &provider = _provider();
    connect(&provider, &EquipoProvider::changed, this, &EquiposPage::_actualizarCuerpo);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &EquiposPage::_actualizarCuerpo);
    // The cards show the icons of the active types: redraw when the catalogue changes.
    connect(&AppProviders::current().configuracion(), &ConfiguracionProvider::changed, this,
            &EquiposPage::_actualizarTipos);
    _actualizarTipos();
    _actualizarCuerpo();
}

void EquiposPage::reload()
{
    _cargar();
}

void EquiposPage::_cargar()
{
    // Asked again on each load, so the button follows a right granted or withdrawn since the page
    // was built.
    m_nuevo->setVisible(puede(AccionPermiso::Crear));
    // The list reads the rows it shows from the database. A failed load keeps the list on screen;
    // it is logged, this page does not show it.
    try {
        // An exception here stops only this step: the types below are still requested and the
        // cards redrawn.
        m_modelo->cargarDeBase();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al cargar equipos: ") + errorText(e));
    }
    run(QStringLiteral("Error al cargar tipos de equipo: "),
        [] { AppProviders::current().configuracion().getTiposEquipo(); });
    _actualizarTipos();
}

// The delegate is not a widget and cannot repaint the cards itself, so the viewport is told to
// draw again once it has the new types.
void EquiposPage::_actualizarTipos()
{
    m_delegado->setTipos(AppProviders::current().configuracion().tipos());
    m_lista->viewport()->update();
}

QWidget *EquiposPage::cuerpoActual() const
{
    return m_cuerpo->currentWidget();
}

QWidget *EquiposPage::estadoVacio() const
{
    return m_cuerpo->emptyState();
}

QLabel *EquiposPage::textoVacio() const
{
    return m_cuerpo->emptyState()->titleLabel();
}

QLabel *EquiposPage::subtextoVacio() const
{
    return m_cuerpo->emptyState()->textLabel();
}

// Loading wins over the rows, and the rows win over the empty state. With no rows, the search text
// picks the message: a search without matches says that nothing was found, even if no device is
// registered at all, and an empty search box invites the user to add the first one.
void EquiposPage::_actualizarCuerpo()
{
    if (_provider().isLoading()) {
        m_cuerpo->showLoading();
        return;
    }
    if (m_modelo->rowCount() > 0) {
        m_cuerpo->showContent();
        return;
    }
    const bool buscando = !m_modelo->busqueda().isEmpty();
    m_cuerpo->emptyState()->show(buscando ? QStringLiteral("search_off") : QStringLiteral("devices"),
                                 buscando ? QStringLiteral("No se encontraron equipos")
                                          : QStringLiteral("No hay equipos registrados"),
                                 buscando ? QStringLiteral("Intenta con otros términos de búsqueda")
                                          : QStringLiteral("Agrega tu primer equipo usando el botón +"));
    m_cuerpo->showEmpty();
}

QList<RowAction> EquiposPage::accionesFila(const QModelIndex &index)
{
    const std::optional<Equipo> equipo = m_modelo->equipoEn(index.row());
    if (!equipo)
        return {};
    // The actions run later, when a reload may have put another device in this row. They therefore
    // hold a copy of the device instead of the index, and a guarded pointer that turns null if the
    // page is destroyed meanwhile.
    const Equipo copia = *equipo;
    const QString nombre = index.data(Qt::DisplayRole).toString();
    QPointer<EquiposPage> self(this);
    QList<RowAction> acciones{RowAction::view(nombre, [self, copia] {
        if (self && copia.id)
            self->verDetalle(*copia.id);
    })};
    // Only the offer depends on the right here; the holder checks it again when it updates or
    // deletes.
    if (puede(AccionPermiso::Editar))
        acciones << RowAction::edit(nombre, [self, copia] {
            if (self)
                self->editarEquipo(copia);
        });
    if (puede(AccionPermiso::Eliminar))
        acciones << RowAction::remove(nombre, [self, copia] {
            if (self)
                self->confirmarEliminar(copia);
        });
    return acciones;
}

void EquiposPage::verDetalle(qint64 id)
{
    // Whatever happened there (an edit, a deleted photo), the list is read again afterwards.
    router().push(QStringLiteral("/equipos/") + QString::number(id),
                  {.context = this, .onResult = [this](const QVariant &) { _cargar(); }});
}

// The path carries the id, such as "/equipos/editar/42", and the record itself travels as the
// extra. Cancelling hands back an invalid QVariant, so the list is read again only after a save.
void EquiposPage::editarEquipo(const Equipo &equipo)
{
    router().push(QStringLiteral("/equipos/editar/") + QString::number(equipo.id.value_or(0)),
                  {.extra = QVariant::fromValue(equipo), .context = this, .onResult = [this](const QVariant &r) {
                       if (r.isValid())
                           _cargar();
                   }});
}

void EquiposPage::nuevoEquipo()
{
    router().push(QStringLiteral("/equipos/nuevo"), {.context = this, .onResult = [this](const QVariant &r) {
                                                         if (r.isValid())
                                                             _cargar();
                                                     }});
}

// A device without an id was never stored, so there is nothing to ask. The question is answered
// later, when the reference may no longer be valid, so the callback keeps just the id.
void EquiposPage::confirmarEliminar(const Equipo &equipo)
{
    if (!equipo.id)
        return;
    const QString mensaje = QStringLiteral("¿Estás seguro de que deseas eliminar \"") + equipo.descripcionCorta() +
                            QStringLiteral("\"?\n\nEsta acción no se puede deshacer.");
    const qint64 id = *equipo.id;
    ConfirmDialog::askThen(this, QStringLiteral("Eliminar equipo"), mensaje, QStringLiteral("Eliminar"),
                           [this, id] { eliminarEquipo(id); });
}

// The holder throws when the right is missing, the device has orders or the database fails. The
// message then shows the reason and the list stays as it is; success is announced and the list
// reloaded only once the deletion has gone through.
void EquiposPage::eliminarEquipo(qint64 id)
{
    try {
        _provider().eliminarEquipo(id);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al eliminar equipo: "), e);
        return;
    }
    MessageBar::success(this, QStringLiteral("Equipo eliminado exitosamente"));
    _cargar();
}

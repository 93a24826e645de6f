/*
 * Shows the customers in a searchable list and leads from there to creating, opening, importing
 * and exporting them. The model keeps the rows and the search filter; the page passes it the
 * search text, asks it to load, and lets _actualizarCuerpo turn its state into the counter and one
 * of three bodies: loading, list or empty notice. That method runs around each load and whenever
 * the model signals a changed count. The constructor requests no load itself; reload does. Changes
 * made in other pages or in the import dialog come back through callbacks that load the list
 * again.
 */
#include "modules/clientes/pages/clientes_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "modules/clientes/widgets/cliente_item_delegate.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/list_page_frame.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/search_field.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kMargen = 24;

} // namespace

// The model comes first because the list is attached to it, and the header before the rights are
// applied, since _construirHeader creates m_importar. The counter and the body must both exist
// before the first _actualizarCuerpo.
ClientesPage::ClientesPage(QWidget *parent) : ModulePage(QStringLiteral("clientes"), parent)
{
    setObjectName(QStringLiteral("clientesPage"));
    m_model = new ClienteListModel(this);

    m_frame = new ListPageFrame(QStringLiteral("Clientes"), this);
    _construirHeader();
    m_cuerpo = m_frame->states();
    m_cuerpo->setContent(_construirListaClientes());

    // Importing adds customers too, so it hangs on the same right as the new-customer button.
    // Exporting stays available without it.
    const bool puedeCrear = AuthService::instance().puede(moduleKey(), AccionPermiso::Crear);
    m_nuevo = m_frame->addFab(QStringLiteral("Nuevo Cliente"), QStringLiteral("person_add"));
    m_nuevo->setObjectName(QStringLiteral("nuevoClienteButton"));
    m_nuevo->setVisible(puedeCrear);
    connect(m_nuevo, &QPushButton::clicked, this, &ClientesPage::_abrirNuevo);
    m_importar->setVisible(puedeCrear);

    connect(m_model, &ClienteListModel::contadorCambiado, this, &ClientesPage::_actualizarCuerpo);
    // No signal has reached the page yet, so the first state is drawn by hand.
    _actualizarCuerpo();
    setDefaultFocusWidget(m_buscar);
}

// Besides laying out the header it sets m_contador and m_limpiar, which _actualizarCuerpo and
// _aplicarFiltro use without a null check.
void ClientesPage::_construirHeader()
{
    PageHeader *header = m_frame->header();
    m_contador = header->addCountBadge(QStringLiteral("Clientes mostrados"));
    SearchField *buscar = header->addSearch(QStringLiteral("Buscar clientes..."));
    m_buscar = buscar;
    m_limpiar = buscar->clearAction();
    connect(m_buscar, &QLineEdit::textChanged, this, &ClientesPage::_aplicarFiltro);

    m_actualizar = header->addRefresh(QStringLiteral("Actualizar"));
    connect(m_actualizar, &QToolButton::clicked, this, &ClientesPage::_cargarClientes);
    header->addHelp(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"));

    const QColor icono = QuorvTheme::current().colors.icon;
    auto *menu = new QMenu(this);
    m_exportar = menu->addAction(MaterialIcons::icon(QStringLiteral("file_download"), icono, 20),
                                 QStringLiteral("Exportar clientes"));
    m_importar = menu->addAction(MaterialIcons::icon(QStringLiteral("file_upload"), icono, 20),
                                 QStringLiteral("Importar clientes"));
    connect(m_exportar, &QAction::triggered, this, &ClientesPage::_exportarClientes);
    connect(m_importar, &QAction::triggered, this, &ClientesPage::_importarClientes);
    m_opciones = header->addMenu(menu, QStringLiteral("Opciones"));
}

QWidget *ClientesPage::_construirListaClientes()
{
    auto *lista = new ActivatableListView(m_frame);
    lista->setSideSpace(kMargen);
    m_lista = lista;
    m_lista->setObjectName(QStringLiteral("listaClientes"));
    m_lista->setAccessibleName(QStringLiteral("Clientes"));
    m_lista->setModel(m_model);
    // A view does not take ownership of its delegate; the parent given here is what frees it.
    m_lista->setItemDelegate(new ClienteItemDelegate(m_lista));
    // The view measures one row and assumes that height for the rest, which spares it asking for
    // each. A delegate with rows of differing height would be drawn wrongly with this on.
    m_lista->setUniformItemSizes(true);
    m_lista->setCursor(Qt::PointingHandCursor);
    lista->abrir = [this](const QModelIndex &index) { abrirFila(index.row()); };
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &index) { abrirFila(index.row()); });
    return m_lista;
}

QLabel *ClientesPage::emptyTitle() const
{
    return m_cuerpo->emptyState()->titleLabel();
}

QLabel *ClientesPage::emptySubtitle() const
{
    return m_cuerpo->emptyState()->textLabel();
}

QPushButton *ClientesPage::emptyButton() const
{
    return m_cuerpo->emptyState()->actionButton();
}

void ClientesPage::reload()
{
    _cargarClientes();
}

// Loads through the model between two redraws: the first shows the loading state, the second
// whatever the model then holds. The flag is raised first, so a count signal arriving during the
// load cannot bring up the list or an empty notice too early.
void ClientesPage::_cargarClientes()
{
    m_cargando = true;
    _actualizarCuerpo();
    try {
        m_model->cargarClientes();
    } catch (const std::exception &e) {
        // The rows shown before stay.
        MessageBar::failure(this, QStringLiteral("Error al cargar clientes: "), e);
    }
    // Reached after a failure as well, otherwise the page would stay on the loading state for
    // good.
    m_cargando = false;
    _actualizarCuerpo();
}

// Does not redraw the counter or body itself; that is left to the model's contadorCambiado signal.
void ClientesPage::_aplicarFiltro(const QString &texto)
{
    m_limpiar->setVisible(!texto.isEmpty());
    m_model->setBusqueda(texto);
}

void ClientesPage::_actualizarCuerpo()
{
    // Updated before the loading test, so the counter follows the model even while the body shows
    // loading.
    m_contador->setText(m_model->textoContador());
    if (m_cargando) {
        m_cuerpo->showLoading();
        return;
    }
    EmptyState *vacio = m_cuerpo->emptyState();
    // Ninguno means there are rows to show and leaves at once; the other two cases prepare the
    // notice and meet at showEmpty. A search that matches nobody gives SinCoincidencias, a list
    // with no customers at all SinClientes.
    switch (m_model->estadoVacio()) {
    case ClienteListModel::EstadoVacio::Ninguno:
        m_cuerpo->showContent();
        return;
    case ClienteListModel::EstadoVacio::SinCoincidencias:
        vacio->show(QStringLiteral("search_off"), QStringLiteral("No se encontraron clientes"),
                    QStringLiteral("Intenta con un término diferente"));
        // The same notice widget serves both cases, so a button left from the no-customers case
        // has to be taken away.
        vacio->clearAction();
        break;
    case ClienteListModel::EstadoVacio::SinClientes:
        vacio->show(QStringLiteral("person_outline"), QStringLiteral("Aún no tienes clientes registrados"), QString());
        // A real button where the first customer is created, for those who may create one.
        if (AuthService::instance().puede(moduleKey(), AccionPermiso::Crear))
            vacio->setAction(QStringLiteral("Crear mi primer cliente"), [this] { _abrirNuevo(); });
        else
            vacio->clearAction();
        break;
    }
    m_cuerpo->showEmpty();
}

// Shared by the list's own activation callback and by mouse clicks. A row for which the model has
// no id is ignored; id 42 opens "/clientes/42".
void ClientesPage::abrirFila(int fila)
{
    const std::optional<qint64> id = m_model->idEnFila(fila);
    if (!id)
        return;
    router().push(QStringLiteral("/clientes/%1").arg(*id),
                  {.context = this, .onResult = [this](const QVariant &eliminado) {
                       // Only a deletion there changes the list; an edit shows at the next load.
                       if (eliminado.toBool())
                           _cargarClientes();
                   }});
}

void ClientesPage::_abrirNuevo()
{
    // The answer is not looked at: the list is loaded again whatever the page returns.
    router().push(QStringLiteral("/clientes/nuevo"),
                  {.context = this, .onResult = [this](const QVariant &) { _cargarClientes(); }});
}

void ClientesPage::_importarClientes()
{
    // One import dialog at a time. The dialog is opened without blocking, so the menu action could
    // otherwise start another.
    if (m_dialogoImportar)
        return;
    // The callback is kept by the dialog and may run late; the guarded pointer turns null if the
    // page is destroyed first.
    QPointer<ClientesPage> pagina(this);
    auto *dialogo = new ImportClientesDialog(
        [pagina] {
            if (pagina)
                pagina->_cargarClientes();
        },
        this);
    // The dialog deletes itself on closing, so m_dialogoImportar has to read as null afterwards or
    // the test above would refuse the next import.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogoImportar = dialogo;
    dialogo->open();
}

void ClientesPage::_exportarClientes()
{
    if (m_model->totalClientes() == 0) {
        MessageBar::show(this, QStringLiteral("No hay clientes para exportar"));
        return;
    }
    // Two levels of handling: an AppError from the service carries a message fit to show as it is,
    // while other exceptions pass to the outer handler and get the general error prefix. The inner
    // one returns, so the success message appears only with a written file.
    try {
        QString ruta;
        try {
            // With no folder set the service picks the destination itself; otherwise it receives
            // the folder and the current time in milliseconds.
            ruta = m_carpetaExportacion.isEmpty() ? ImportExportClientesService::exportarClientesCSV()
                                                  : ImportExportClientesService::exportarClientesCSV(
                                                        m_carpetaExportacion, QDateTime::currentMSecsSinceEpoch());
        } catch (const AppError &e) {
            // Says why: a folder that cannot be written is the user's to fix.
            MessageBar::show(this, e.message(), {.kind = MessageBar::Kind::Error, .durationMs = 6000});
            return;
        }
        // The service returns the path of the file, and the button opens the folder around it:
        // "/tmp/a/b.csv" gives "/tmp/a". The action holds its own copy because it may be pressed
        // long after this method has returned.
        const QString carpeta = QFileInfo(ruta).absolutePath();
        MessageBar::show(this, QStringLiteral("Clientes exportados: ") + ruta,
                         {.persistent = true,
                          .actionLabel = QStringLiteral("Abrir carpeta"),
                          .action = [carpeta] { QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta)); }});
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error: "), e);
    }
}

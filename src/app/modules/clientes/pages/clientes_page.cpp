#include "modules/clientes/pages/clientes_page.h"

#include "core/navigation/app_providers.h"
#include "core/navigation/app_router.h"
#include "core/theme/app_fonts.h"
#include "core/theme/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/services/import_export_service_v2.h"
#include "modules/clientes/widgets/cliente_item_delegate.h"
#include "modules/clientes/widgets/count_badge.h"
#include "modules/clientes/widgets/icon_label.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"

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
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kMargen = 24;

} // namespace

ClientesPage::ClientesPage(QWidget *parent) : ModulePage(QStringLiteral("clientes"), parent)
{
    setObjectName(QStringLiteral("clientesPage"));
    m_model = new ClienteListModel(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader());
    auto *borde = new QFrame(this);
    borde->setFrameShape(QFrame::HLine);
    column->addWidget(borde);

    m_cuerpo = new QStackedWidget(this);
    m_paginaCargando = new QWidget(m_cuerpo);
    auto *cargando = new QVBoxLayout(m_paginaCargando);
    cargando->addWidget(new CircularProgress(40, m_paginaCargando), 0, Qt::AlignCenter);
    m_cuerpo->addWidget(m_paginaCargando);
    m_cuerpo->addWidget(_buildEmptyState());
    m_cuerpo->addWidget(_buildListaClientes());
    column->addWidget(m_cuerpo, 1);

    const bool puedeCrear = AuthService::instance().puede(moduleKey(), AccionPermiso::Crear);
    m_nuevo = new QPushButton(QStringLiteral("Nuevo Cliente"), this);
    m_nuevo->setObjectName(QStringLiteral("nuevoClienteButton"));
    m_nuevo->setAccessibleName(m_nuevo->text());
    m_nuevo->setIcon(MaterialIcons::icon(QStringLiteral("person_add"), Qt::white, 20));
    m_nuevo->setIconSize(QSize(20, 20));
    m_nuevo->setCursor(Qt::PointingHandCursor);
    QuorvTheme::setButtonVariant(m_nuevo, ButtonVariant::Filled);
    m_nuevo->setVisible(puedeCrear);
    m_nuevo->raise();
    connect(m_nuevo, &QPushButton::clicked, this, &ClientesPage::_abrirNuevo);
    m_importar->setVisible(puedeCrear);

    connect(m_model, &ClienteListModel::contadorCambiado, this, &ClientesPage::_actualizarCuerpo);
    _actualizarCuerpo();
    setDefaultFocusWidget(m_buscar);
}

QWidget *ClientesPage::_buildHeader()
{
    auto *header = new QWidget(this);
    header->setProperty("themeRole", QStringLiteral("topBar"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto *col = new QVBoxLayout(header);
    col->setContentsMargins(kMargen, 20, kMargen, 16);
    col->setSpacing(14);

    auto *tituloRow = new QHBoxLayout;
    tituloRow->setSpacing(12);
    auto *titulo = new QLabel(QStringLiteral("Clientes"), header);
    QuorvTheme::setTextStyle(titulo, TextRole::HeadlineSmall);
    tituloRow->addWidget(titulo);
    m_contador = new CountBadge(QStringLiteral("Clientes mostrados"), header);
    tituloRow->addWidget(m_contador, 0, Qt::AlignVCenter);
    tituloRow->addStretch(1);
    col->addLayout(tituloRow);

    auto *barra = new QHBoxLayout;
    barra->setSpacing(8);
    m_buscar = new QLineEdit(header);
    m_buscar->setPlaceholderText(QStringLiteral("Buscar clientes..."));
    m_buscar->setAccessibleName(m_buscar->placeholderText());
    const QColor icono = QuorvTheme::current().colors.icon;
    m_buscar->addAction(MaterialIcons::icon(QStringLiteral("search"), icono, 20), QLineEdit::LeadingPosition);
    m_limpiar = m_buscar->addAction(MaterialIcons::icon(QStringLiteral("close"), icono, 20), QLineEdit::TrailingPosition);
    m_limpiar->setText(QStringLiteral("Limpiar búsqueda"));
    m_limpiar->setToolTip(m_limpiar->text());
    m_limpiar->setVisible(false);
    connect(m_limpiar, &QAction::triggered, m_buscar, &QLineEdit::clear);
    connect(m_buscar, &QLineEdit::textChanged, this, &ClientesPage::_aplicarFiltro);
    barra->addWidget(m_buscar, 1);

    m_actualizar = new IconButton(QStringLiteral("refresh"), QStringLiteral("Actualizar"), header);
    connect(m_actualizar, &QToolButton::clicked, this, &ClientesPage::_cargarClientes);
    barra->addWidget(m_actualizar);
    barra->addWidget(new HelpButton(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"), header));

    m_opciones = new IconButton(QStringLiteral("more_vert"), QStringLiteral("Opciones"), header);
    m_opciones->setPopupMode(QToolButton::InstantPopup);
    m_opciones->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    auto *menu = new QMenu(m_opciones);
    m_exportar = menu->addAction(MaterialIcons::icon(QStringLiteral("file_download"), icono, 20),
                                 QStringLiteral("Exportar clientes"));
    m_importar = menu->addAction(MaterialIcons::icon(QStringLiteral("file_upload"), icono, 20),
                                 QStringLiteral("Importar clientes"));
    connect(m_exportar, &QAction::triggered, this, &ClientesPage::_exportarClientes);
    connect(m_importar, &QAction::triggered, this, &ClientesPage::_importarClientes);
    m_opciones->setMenu(menu);
    barra->addWidget(m_opciones);
    col->addLayout(barra);
    return header;
}

QWidget *ClientesPage::_buildListaClientes()
{
    // Room under the last card for the floating button.
    auto *lista = new ActivatableListView(m_cuerpo);
    lista->setBottomSpace(72);
    m_lista = lista;
    m_lista->setObjectName(QStringLiteral("listaClientes"));
    m_lista->setAccessibleName(QStringLiteral("Clientes"));
    m_lista->setModel(m_model);
    m_lista->setItemDelegate(new ClienteItemDelegate(m_lista));
    m_lista->setUniformItemSizes(true);
    m_lista->setMouseTracking(true);
    m_lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; padding: 12px %1px 0px %1px; }")
                               .arg(kMargen));
    m_lista->viewport()->setAutoFillBackground(false);
    m_lista->setCursor(Qt::PointingHandCursor);
    lista->abrir = [this](const QModelIndex &index) { abrirFila(index.row()); };
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &index) { abrirFila(index.row()); });
    return m_lista;
}

QWidget *ClientesPage::_buildEmptyState()
{
    m_paginaVacia = new QWidget(m_cuerpo);
    auto *col = new QVBoxLayout(m_paginaVacia);
    col->setSpacing(8);
    col->addStretch(1);
    m_vacioIcono = new IconLabel(QStringLiteral("person_outline"), 72, QColor(), m_paginaVacia);
    col->addWidget(m_vacioIcono, 0, Qt::AlignHCenter);
    col->addSpacing(8);
    m_vacioTitulo = new QLabel(m_paginaVacia);
    m_vacioTitulo->setObjectName(QStringLiteral("vacioTitulo"));
    m_vacioTitulo->setAccessibleDescription(QStringLiteral("estado vacío"));
    QuorvTheme::setTextStyle(m_vacioTitulo, TextRole::TitleMedium);
    col->addWidget(m_vacioTitulo, 0, Qt::AlignHCenter);
    m_vacioTexto = new QLabel(m_paginaVacia);
    m_vacioTexto->setObjectName(QStringLiteral("vacioTexto"));
    m_vacioTexto->setAccessibleDescription(QStringLiteral("estado vacío, detalle"));
    QuorvTheme::setTextStyle(m_vacioTexto, TextRole::BodyMedium);
    QuorvTheme::setTone(m_vacioTexto, QStringLiteral("muted"));
    col->addWidget(m_vacioTexto, 0, Qt::AlignHCenter);
    col->addStretch(2);
    return m_paginaVacia;
}

void ClientesPage::recargar()
{
    _cargarClientes();
}

void ClientesPage::_cargarClientes()
{
    m_cargando = true;
    _actualizarCuerpo();
    try {
        m_model->cargarClientes();
    } catch (const std::exception &e) {
        // The rows shown before stay.
        MessageBar::show(this, QStringLiteral("Error al cargar clientes: ") + errorText(e));
    }
    m_cargando = false;
    _actualizarCuerpo();
}

void ClientesPage::_aplicarFiltro(const QString &texto)
{
    m_limpiar->setVisible(!texto.isEmpty());
    m_model->setBusqueda(texto);
}

void ClientesPage::_actualizarCuerpo()
{
    m_contador->setText(m_model->textoContador());
    m_contador->updateGeometry();
    if (m_cargando) {
        m_cuerpo->setCurrentWidget(m_paginaCargando);
        return;
    }
    switch (m_model->estadoVacio()) {
    case ClienteListModel::EstadoVacio::Ninguno:
        m_cuerpo->setCurrentWidget(m_lista);
        return;
    case ClienteListModel::EstadoVacio::SinCoincidencias:
        m_vacioIcono->setIconName(QStringLiteral("search_off"));
        m_vacioTitulo->setText(QStringLiteral("No se encontraron clientes"));
        m_vacioTexto->setText(QStringLiteral("Intenta con un término diferente"));
        break;
    case ClienteListModel::EstadoVacio::SinClientes:
        m_vacioIcono->setIconName(QStringLiteral("person_outline"));
        m_vacioTitulo->setText(QStringLiteral("Aún no tienes clientes registrados"));
        m_vacioTexto->setText(QStringLiteral("Crear mi primer cliente"));
        break;
    }
    m_vacioTitulo->setAccessibleName(m_vacioTitulo->text());
    m_vacioTexto->setAccessibleName(m_vacioTexto->text());
    m_cuerpo->setCurrentWidget(m_paginaVacia);
}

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
    router().push(QStringLiteral("/clientes/nuevo"),
                  {.context = this, .onResult = [this](const QVariant &) { _cargarClientes(); }});
}

void ClientesPage::_importarClientes()
{
    if (m_dialogoImportar)
        return;
    QPointer<ClientesPage> pagina(this);
    auto *dialogo = new ImportClientesDialog(
        [pagina] {
            if (pagina)
                pagina->_cargarClientes();
        },
        this);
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
    try {
        const Result<QString> r =
            m_carpetaExportacion.isEmpty()
                ? ImportExportServiceV2::exportarClientesCSV()
                : ImportExportServiceV2::exportarClientesCSV(m_carpetaExportacion, QDateTime::currentMSecsSinceEpoch());
        if (!r.isSuccess() || !r.data()) {
            MessageBar::show(this, QStringLiteral("Error al exportar clientes"));
            return;
        }
        const QString ruta = *r.data();
        const QString carpeta = QFileInfo(ruta).absolutePath();
        MessageBar::show(this, QStringLiteral("Clientes exportados: ") + ruta,
                         {.persistent = true,
                          .actionLabel = QStringLiteral("Abrir carpeta"),
                          .action = [carpeta] { QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta)); }});
    } catch (const std::exception &e) {
        MessageBar::show(this, QStringLiteral("Error: ") + errorText(e));
    }
}

void ClientesPage::resizeEvent(QResizeEvent *event)
{
    ModulePage::resizeEvent(event);
    _colocarBotonNuevo();
}

void ClientesPage::_colocarBotonNuevo()
{
    const QSize s = m_nuevo->sizeHint();
    m_nuevo->setGeometry(width() - kMargen - s.width(), height() - kMargen - s.height(), s.width(), s.height());
    m_nuevo->raise();
}

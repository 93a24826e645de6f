/*
 * Shows one customer with its contact data, tax data and orders, and lets the user edit or delete
 * it. reload reads the customer and the orders into m_cliente and m_ordenes, and _mostrar draws
 * the page from these and m_cargando: a spinner, a not-found text, or the content built afresh.
 * Editing and deleting each go through a dialog kept in m_dialogo; a saved edit ends in a new
 * load, a deletion in closing the page. The constructor reads nothing, so the customer appears
 * only after a reload.
 */
#include "modules/clientes/pages/cliente_detalle_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/utils/app_error.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/models/ordenes_cliente_model.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/clientes/widgets/avatar_letter.h"
#include "modules/clientes/widgets/cliente_form_dialog.h"
#include "modules/clientes/widgets/orden_cliente_delegate.h"
#include "core/records/cliente.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/layout_utils.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/app_router.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMargen = 24;
// Stands in the bar while no customer is shown, during a load as well as when the id is not found.
const QString kTituloGenerico = QStringLiteral("Detalle del cliente");

QString valor(const QVariantMap &fila, const char *columna)
{
    // A missing value counts as empty text.
    return fila.value(QString::fromLatin1(columna)).toString();
}

QString nombreCompleto(const QVariantMap &fila)
{
    return Cliente::nombreCompleto(valor(fila, "nombre"), valor(fila, "apellido"));
}

} // namespace

ClienteDetallePage::ClienteDetallePage(qint64 clienteId, QWidget *parent)
    : ModulePage(QStringLiteral("clientes"), parent), m_clienteId(clienteId)
{
    setObjectName(QStringLiteral("clienteDetallePage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_barra = new DetailTopBar(kTituloGenerico, this);
    // The title takes the customer's name, which is typed text; as plain text, a name with angle
    // brackets is shown as written and not read as markup.
    m_barra->titleLabel()->setTextFormat(Qt::PlainText);
    column->addWidget(m_barra);
    m_volver = m_barra->backButton();
    connect(m_barra, &DetailTopBar::backRequested, this, [this] { closePage(); });
    m_editar = new IconButton(QStringLiteral("edit"), QStringLiteral("Editar"), m_barra);
    m_eliminar =
        new IconButton(QStringLiteral("delete"), QStringLiteral("Eliminar"), m_barra, QuorvTheme::current().colors.error);
    // Both buttons are always created and connected; _mostrar decides whether they can be seen.
    connect(m_editar, &QToolButton::clicked, this, &ClienteDetallePage::_mostrarFormularioEditar);
    connect(m_eliminar, &QToolButton::clicked, this, &ClienteDetallePage::_eliminarCliente);
    m_barra->addButton(m_editar);
    m_barra->addButton(m_eliminar);

    // The order of the pages matters: spinner at 0, not-found text at 1, content at 2. _mostrar
    // selects the last one by its index.
    m_cuerpo = new QStackedWidget(this);
    m_paginaCargando = new QWidget(m_cuerpo);
    auto *cargando = new QVBoxLayout(m_paginaCargando);
    cargando->addWidget(new CircularProgress(40, m_paginaCargando), 0, Qt::AlignCenter);
    m_cuerpo->addWidget(m_paginaCargando);

    m_noEncontrado = new QLabel(AppLocalizations::of().clientNotFound(QString::number(clienteId)), m_cuerpo);
    m_noEncontrado->setAlignment(Qt::AlignCenter);
    m_noEncontrado->setAccessibleDescription(QStringLiteral("cliente no encontrado"));
    QuorvTheme::setTextStyle(m_noEncontrado, TextRole::TitleMedium);
    m_cuerpo->addWidget(m_noEncontrado);

    auto *scroll = new PlainScrollArea(m_cuerpo);
    scroll->setObjectName(QStringLiteral("desplazamiento"));
    m_paginaContenido = new QWidget(scroll);
    // This layout lives as long as the page; _mostrar empties and refills it each time a customer
    // is drawn.
    m_contenido = new QVBoxLayout(m_paginaContenido);
    m_contenido->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
    m_contenido->setSpacing(20);
    scroll->setContent(m_paginaContenido);
    m_cuerpo->addWidget(scroll);
    column->addWidget(m_cuerpo, 1);

    // Brings title, buttons and body in line with the members before any load. With no customer
    // yet, edit and delete start hidden.
    _mostrar();
    // The back button is not hidden in any state, unlike edit and delete, so the focus has
    // somewhere to go even when no customer is found.
    setDefaultFocusWidget(m_volver);
}

void ClienteDetallePage::reload()
{
    _cargarDatos();
}

void ClienteDetallePage::_cargarDatos()
{
    // Drawn at once with the flag set, so the title turns generic and the buttons disappear until
    // the reads are over.
    m_cargando = true;
    _mostrar();
    try {
        // Both reads land in locals, and the members change only once both have succeeded. If the
        // orders fail, the new customer is dropped too, so it is not shown with orders from an
        // earlier load.
        std::optional<QVariantMap> cliente = ClienteProvider::cliente(m_clienteId);
        // Read even when no customer has the id: the page shows the same either way.
        QList<QVariantMap> ordenes = ClienteProvider::ordenesDeCliente(m_clienteId);
        m_cliente = std::move(cliente);
        m_ordenes = std::move(ordenes);
    } catch (const std::exception &e) {
        // What the page showed before stays.
        MessageBar::failure(this, QStringLiteral("Error al cargar cliente: "), e);
    }
    // Reached after a failure too, because the catch does not return; otherwise the spinner would
    // stay for good.
    m_cargando = false;
    _mostrar();
}

void ClienteDetallePage::_mostrar()
{
    const bool hay = !m_cargando && m_cliente.has_value();
    m_barra->setTitle(hay ? nombreCompleto(*m_cliente) : kTituloGenerico);
    AuthService &auth = AuthService::instance();
    // The permission is asked for on each draw, so a change in the user's rights shows at the next
    // load.
    m_editar->setVisible(hay && auth.puede(moduleKey(), AccionPermiso::Editar));
    m_eliminar->setVisible(hay && auth.puede(moduleKey(), AccionPermiso::Eliminar));
    if (m_cargando) {
        m_cuerpo->setCurrentWidget(m_paginaCargando);
        return;
    }
    if (!m_cliente) {
        m_cuerpo->setCurrentWidget(m_noEncontrado);
        return;
    }
    // The card and the orders are rebuilt from the rows just read.
    clearLayout(m_contenido);
    // The layout has just been emptied, so the pointers into the old content are stale. The two
    // builders set m_cantidadOrdenes, m_modeloOrdenes and m_listaOrdenes again, and m_tarjeta is
    // set here.
    m_tarjeta = _construirClienteCard(m_paginaContenido);
    m_contenido->addWidget(m_tarjeta);
    m_contenido->addWidget(_construirOrdenesSection(m_paginaContenido));
    m_contenido->addStretch(1);
    // Index 2 is the scroll area. m_paginaContenido cannot be selected instead, as it sits inside
    // that area and is not itself a page of the stack.
    m_cuerpo->setCurrentIndex(2);
}

QWidget *ClienteDetallePage::_construirClienteCard(QWidget *parent)
{
    // Needs a customer to be present; _mostrar returns before calling this when there is none.
    const QVariantMap &c = *m_cliente;
    auto *card = new SectionCard(QString(), parent);
    card->setObjectName(QStringLiteral("tarjetaCliente"));
    QVBoxLayout *col = card->contentLayout();
    col->setSpacing(14);

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(16);
    auto *avatar = new AvatarLetter(56, card);
    // Uses the list's own rule, so a customer has the same letter here and there, "?" included.
    avatar->setLetter(ClienteListModel::inicial(valor(c, "nombre")));
    cabecera->addWidget(avatar);
    auto *nombres = new QVBoxLayout;
    nombres->setSpacing(2);
    auto *nombre = new QLabel(nombreCompleto(c), card);
    nombre->setObjectName(QStringLiteral("nombreCliente"));
    nombre->setTextFormat(Qt::PlainText);
    nombre->setWordWrap(true);
    QuorvTheme::setTextStyle(nombre, TextRole::TitleLarge);
    nombres->addWidget(nombre);
    const AppLocalizations &l10n = AppLocalizations::of();
    // Only exactly 1 takes the singular; 0 orders take the plural, as 2 do.
    const qsizetype n = m_ordenes.size();
    m_cantidadOrdenes =
        new QLabel(QStringLiteral("%1 %2").arg(n).arg(n == 1 ? l10n.ordersSingular() : l10n.orderPlural()), card);
    m_cantidadOrdenes->setObjectName(QStringLiteral("cantidadOrdenes"));
    m_cantidadOrdenes->setAccessibleDescription(QStringLiteral("cantidad de órdenes"));
    QuorvTheme::setTextStyle(m_cantidadOrdenes, TextRole::BodySmall);
    nombres->addWidget(m_cantidadOrdenes);
    cabecera->addLayout(nombres, 1);
    col->addLayout(cabecera);

    auto *divisor = new QFrame(card);
    divisor->setFrameShape(QFrame::HLine);
    col->addWidget(divisor);

    // One optional line of the card. The column serves both as the key into the row and as the end
    // of the widget's object name.
    struct Campo {
        const char *columna;
        const char *icono;
        QString etiqueta;
    };
    const Campo contacto[] = {{"telefono", "phone", QStringLiteral("Teléfono")},
                              {"email", "email", QStringLiteral("Email")},
                              {"direccion", "location_on", QStringLiteral("Dirección")},
                              {"notas", "notes", QStringLiteral("Notas")}};
    // Notes count as contact data here: a customer with nothing but a note gets that row and not
    // the "Sin información de contacto" line.
    bool algunContacto = false;
    for (const Campo &campo : contacto) {
        const QString v = valor(c, campo.columna);
        if (v.isEmpty())
            continue;
        algunContacto = true;
        col->addWidget(_construirFieldRow(QString::fromLatin1(campo.icono), campo.etiqueta, v,
                                          QString::fromLatin1(campo.columna), card));
    }
    if (!algunContacto) {
        auto *sin = new QLabel(QStringLiteral("Sin información de contacto"), card);
        sin->setObjectName(QStringLiteral("sinContacto"));
        QuorvTheme::setTextStyle(sin, TextRole::BodyMedium);
        QuorvTheme::setTone(sin, QStringLiteral("muted"));
        sin->setStyleSheet(QStringLiteral("font-style: italic;"));
        col->addWidget(sin);
    }

    const Campo fiscales[] = {{"rut_ruc", "badge", QStringLiteral("RUT / RUC")},
                              {"tipo_contribuyente", "account_balance", QStringLiteral("Tipo de contribuyente")},
                              {"razon_social", "business", QStringLiteral("Razón social")},
                              {"giro_comercial", "storefront", QStringLiteral("Giro comercial")}};
    // Checked ahead of the drawing loop because the divider and the heading stand above the
    // fields. With only rut_ruc filled, the section has its heading and one row; with all four
    // empty, nothing of it is added.
    bool algunFiscal = false;
    for (const Campo &campo : fiscales)
        algunFiscal = algunFiscal || !valor(c, campo.columna).isEmpty();
    if (algunFiscal) {
        auto *divisorFiscal = new QFrame(card);
        divisorFiscal->setFrameShape(QFrame::HLine);
        col->addWidget(divisorFiscal);
        auto *titulo = new QHBoxLayout;
        titulo->setSpacing(8);
        titulo->addWidget(new ThemeIcon(QStringLiteral("receipt"), 20, QuorvTheme::current().colors.primary, card));
        auto *datos = new QLabel(QStringLiteral("Datos fiscales"), card);
        datos->setObjectName(QStringLiteral("datosFiscales"));
        QuorvTheme::setTextStyle(datos, TextRole::TitleSmall);
        titulo->addWidget(datos);
        titulo->addStretch(1);
        col->addLayout(titulo);
        for (const Campo &campo : fiscales) {
            const QString v = valor(c, campo.columna);
            if (!v.isEmpty())
                col->addWidget(_construirFieldRow(QString::fromLatin1(campo.icono), campo.etiqueta, v,
                                                  QString::fromLatin1(campo.columna), card));
        }
    }
    return card;
}

QWidget *ClienteDetallePage::_construirFieldRow(const QString &icono, const QString &etiqueta,
                                                const QString &valorCampo, const QString &columna, QWidget *parent)
{
    auto *fila = new QWidget(parent);
    // The phone's row is named "campo:telefono", so each row can be found by its column although
    // the value labels inside all share the name "valor".
    fila->setObjectName(QStringLiteral("campo:") + columna);
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    // Aligned to the top so that the icon stays beside the label when a long value, such as the
    // notes, wraps over several lines.
    row->addWidget(new ThemeIcon(icono, 20, QColor(), fila), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new QLabel(etiqueta, fila);
    QuorvTheme::setTextStyle(titulo, TextRole::BodySmall);
    textos->addWidget(titulo);
    auto *texto = new QLabel(valorCampo, fila);
    texto->setObjectName(QStringLiteral("valor"));
    // Values are free text from the database and are shown literally, without Qt guessing at rich
    // text.
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    // Lets the user select a phone number or an address with the mouse and copy it.
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texto->setAccessibleDescription(etiqueta);
    QuorvTheme::setTextStyle(texto, TextRole::BodyLarge);
    textos->addWidget(texto);
    row->addLayout(textos, 1);
    return fila;
}

QWidget *ClienteDetallePage::_construirOrdenesSection(QWidget *parent)
{
    auto *seccion = new QWidget(parent);
    auto *col = new QVBoxLayout(seccion);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *cabecera = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("Órdenes asociadas"), seccion);
    QuorvTheme::setTextStyle(titulo, TextRole::TitleMedium);
    cabecera->addWidget(titulo);
    cabecera->addStretch(1);
    // Without orders there is no badge; the box below says so in words.
    if (!m_ordenes.isEmpty()) {
        auto *insignia = new Badge(QString(), QStringLiteral("Órdenes asociadas"), seccion);
        insignia->setText(QString::number(m_ordenes.size()));
        cabecera->addWidget(insignia);
    }
    col->addLayout(cabecera);

    // Cleared before the early return for a customer without orders. abrirOrden takes a null model
    // to mean there is nothing to open, and the old pointers would refer to content removed by the
    // rebuild.
    m_modeloOrdenes = nullptr;
    m_listaOrdenes = nullptr;
    if (m_ordenes.isEmpty()) {
        auto *caja = new PanelFrame(PanelFrame::Look::Card, QColor(), seccion);
        auto *fila = new QHBoxLayout(caja);
        fila->setContentsMargins(20, 20, 20, 20);
        fila->setSpacing(12);
        fila->addWidget(new ThemeIcon(QStringLiteral("assignment"), 24, QColor(), caja));
        auto *texto = new QLabel(QStringLiteral("Este cliente no tiene órdenes"), caja);
        texto->setObjectName(QStringLiteral("sinOrdenes"));
        QuorvTheme::setTextStyle(texto, TextRole::BodyMedium);
        fila->addWidget(texto, 1);
        col->addWidget(caja);
        return seccion;
    }

    // The section owns the model, so the two go together when the content is rebuilt.
    m_modeloOrdenes = new OrdenesClienteModel(seccion);
    m_modeloOrdenes->setOrdenes(m_ordenes);
    // As tall as its rows: the page scrolls, not the list.
    auto *lista = new ActivatableListView(seccion);
    m_listaOrdenes = lista;
    lista->setObjectName(QStringLiteral("listaOrdenes"));
    lista->setAccessibleName(QStringLiteral("Órdenes asociadas"));
    lista->setModel(m_modeloOrdenes);
    lista->setItemDelegate(new OrdenClienteDelegate(lista));
    // All rows have the same height, which lets Qt measure one and lay out the rest from it.
    lista->setUniformItemSizes(true);
    lista->setMouseTracking(true);
    lista->setFrameShape(QFrame::NoFrame);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    lista->viewport()->setAutoFillBackground(false);
    lista->setCursor(Qt::PointingHandCursor);
    // Three orders give 3 * kAltoFila + 2 pixels. With both scroll bars off, a row beyond this
    // height could not be scrolled to, so the sum has to follow the height the delegate gives its
    // rows.
    lista->setFixedHeight(int(m_ordenes.size()) * OrdenClienteDelegate::kAltoFila + 2);
    // The list's own callback and Qt's click signal both end in abrirOrden with the row number.
    lista->abrir = [this](const QModelIndex &index) { abrirOrden(index.row()); };
    connect(lista, &QListView::clicked, this, [this](const QModelIndex &index) { abrirOrden(index.row()); });
    col->addWidget(lista);
    return seccion;
}

void ClienteDetallePage::abrirOrden(int fila)
{
    // No model means the customer has no orders or none has been drawn yet. A row outside the list
    // gets no id from idEnFila below, and nothing opens.
    if (!m_modeloOrdenes)
        return;
    if (const std::optional<qint64> id = m_modeloOrdenes->idEnFila(fila))
        // Neither waits for the order's page nor reloads when the user comes back.
        router().push(QStringLiteral("/ordenes/%1").arg(*id));
}

void ClienteDetallePage::_eliminarCliente()
{
    // A dialog still held in m_dialogo blocks another, so edit and delete cannot be open together.
    if (!m_cliente || m_dialogo)
        return;
    // Decided by the orders of the last load; a customer with even one gets a notice, and the
    // deletion is not offered.
    if (!m_ordenes.isEmpty()) {
        // A notice with one answer, in the kit's grammar: the filled "Aceptar" at the right.
        auto *d = new ConfirmDialog(QStringLiteral("No se puede eliminar"), QStringLiteral("El cliente tiene órdenes asociadas"),
                                    QStringLiteral("Aceptar"), this, QString(), ButtonVariant::Filled);
        // open() returns at once, so the dialog has to outlive this method; it deletes itself when
        // closed.
        d->setAttribute(Qt::WA_DeleteOnClose);
        m_dialogo = d;
        d->open();
        return;
    }
    auto *pregunta = new ConfirmDialog(QStringLiteral("Eliminar cliente"),
                                       QStringLiteral("¿Confirmas que quieres eliminar este cliente?"),
                                       QStringLiteral("Eliminar"), this);
    pregunta->setAttribute(Qt::WA_DeleteOnClose);
    // The answer arrives after this method has returned. Anything but a yes leaves the customer
    // alone.
    connect(pregunta, &ConfirmDialog::answered, this, [this](bool confirmado) {
        if (confirmado)
            _borrarDefinitivamente();
    });
    m_dialogo = pregunta;
    pregunta->open();
}

void ClienteDetallePage::_borrarDefinitivamente()
{
    try {
        // If this throws, the page stays open with the customer still on it; the success message
        // and the closing are reached only after the deletion went through.
        AppProviders::current().clientes().eliminarCliente(m_clienteId);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al eliminar: "), e);
        return;
    }
    // Shown before closePage, while this page is still there to be passed as the message's origin.
    MessageBar::show(this, QStringLiteral("Cliente eliminado correctamente"), {.kind = MessageBar::Kind::Success});
    closePage(true);
}

void ClienteDetallePage::_mostrarFormularioEditar()
{
    // Without a loaded customer the form would have nothing to start from, so the button does
    // nothing.
    if (!m_cliente || m_dialogo)
        return;
    auto *form = new ClienteFormDialog(*m_cliente, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // finished is sent for saving and cancelling alike, so the dialog's code is ignored and the
    // form's result decides: none means there is nothing to write. The form can still be read
    // here, because Qt defers the deletion of a closed dialog.
    connect(form, &QDialog::finished, this, [this, form](int) {
        const std::optional<QVariantMap> valores = form->resultado();
        if (!valores)
            return;
        try {
            AppProviders::current().clientes().actualizarCliente(m_clienteId, *valores);
        } catch (const std::exception &e) {
            // After a failed write there is no reload, and the page goes on showing the values it
            // had.
            MessageBar::failure(this, QStringLiteral("Error al actualizar: "), e);
            return;
        }
        // Read back from the database and not patched from valores, so the title, the avatar
        // letter and the fields all show what is now stored.
        _cargarDatos();
        MessageBar::show(this, QStringLiteral("Cliente actualizado correctamente"), {.kind = MessageBar::Kind::Success});
    });
    m_dialogo = form;
    form->open();
}

QLabel *ClienteDetallePage::titleLabel() const
{
    return m_barra->titleLabel();
}

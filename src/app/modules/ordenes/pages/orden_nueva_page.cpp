/*
 * Takes in a new work order: one scrolling form whose sections share a single draft, which is
 * checked, written and then offered as a printed receipt. The page builds the sections, hands them
 * the draft and a way to open dialogs, and passes most outside requests on to them. A save runs
 * through the validation, an optional background pass that compresses the pictures, and one write;
 * a busy flag spans these steps and blocks a second save or a close. After the write, the receipt
 * prompt closes the form, and its chosen action goes on from the router, since the page may be
 * gone by then.
 */
#include "modules/ordenes/pages/orden_nueva_page.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/log.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/ingreso_secciones.h"
#include "modules/ordenes/widgets/recibo_printer.h"
#include "modules/ordenes/widgets/seccion_detalles.h"
#include "modules/ordenes/widgets/seccion_repuestos_costos.h"
#include "core/records/taller_config.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/form_refusal.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"
#include "shell/navigation/app_router.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

using namespace IngresoUi;

namespace {

constexpr int kAnchoColumna = 820;

// One clock shared by every instance of the page. It starts empty, and an empty one means the
// system time; being local to the function, it is created at first use.
Reloj &reloj()
{
    static Reloj r;
    return r;
}

// Dates on this page come from here and not from the system directly, so a clock set with
// setReloj() moves the default estimated date and the date picker together.
QDateTime ahora()
{
    return reloj() ? reloj()() : QDateTime::currentDateTime();
}

// The JPEG bytes of each picked picture, made off the UI thread; the first failure stops.
struct FotosComprimidas {
    QList<QByteArray> jpeg;
    QString error;
};

// Runs on a worker thread, so a failure is turned into text here for the UI thread to show. With
// three pictures and a failure on the second, jpeg holds one entry and error is set: the caller
// must look at error before using the list.
FotosComprimidas comprimir(const QStringList &rutas)
{
    FotosComprimidas out;
    try {
        for (const QString &r : rutas)
            out.jpeg.append(FotoEquipoHelper::_comprimirImagen(r));
    } catch (const std::exception &e) {
        out.error = errorText(e);
    }
    return out;
}

} // namespace

void OrdenNuevaPage::setSelectorImagen(SelectorImagen selector)
{
    SeccionDocumentacion::setSelectorImagen(std::move(selector));
}

// Replaces the clock for pages already built as well as later ones; passing an empty function goes
// back to the system time.
void OrdenNuevaPage::setReloj(Reloj r)
{
    reloj() = std::move(r);
}

OrdenNuevaPage::OrdenNuevaPage(QWidget *parent)
    : ModulePage(QStringLiteral("ordenes"), parent), m_borrador(OrdenMontos::fechaEstimadaPorDefecto(ahora()))
{
    setObjectName(QStringLiteral("ordenNuevaPage"));
    _construirUi();
    // Needs the sections in place: it fills the technicians in one and the tax amounts in another.
    _cargarDatos();
    setDefaultFocusWidget(campoCliente()->busqueda()->lineEdit());
}

void OrdenNuevaPage::prepareToOpen()
{
    // Built ahead, the form opens on the day, technicians and tax of its opening.
    m_borrador.fijarFechaInicial(OrdenMontos::fechaEstimadaPorDefecto(ahora()));
    // A null date stands for no chosen day, dropping one left from before; the draft has its new
    // starting date by then.
    m_detalles->setFechaEstimada(QDate());
    _cargarDatos();
}

// Shared by the constructor and prepareToOpen(), so a page built ahead of time reads both again
// when it is opened.
void OrdenNuevaPage::_cargarDatos()
{
    m_detalles->cargarTecnicos();
    _cargarConfigImpuesto();
}

// The sections write into the draft as long as they live: they go first.
OrdenNuevaPage::~OrdenNuevaPage()
{
    // Left to the base class, child widgets would be destroyed after this class's members, when
    // m_borrador no longer exists. Deleting the scroll area here takes the sections inside it
    // along and removes it from the page's children, so it is not deleted twice.
    delete m_formulario;
}

QDate OrdenNuevaPage::_hoy() const
{
    return ahora().date();
}

void OrdenNuevaPage::reload()
{
    // The form may be reached by a path or pushed from a device's page: it checks the right itself.
    if (!AuthService::instance().puede(moduleKey(), AccionPermiso::Crear)) {
        // The warning goes to the window because the page itself is about to close. Closing waits
        // for the next turn of the event loop, after reload() has returned, and is dropped if the
        // page is destroyed first.
        QWidget *ventana = window();
        QTimer::singleShot(0, this, [this, ventana] {
            MessageBar::warning(ventana, QStringLiteral("No tenés permiso para crear en Órdenes"));
            closePage(false);
        });
        return;
    }
    if (!m_paisVerificado) {
        // Set before the check is queued, so a second reload() cannot put up a second reminder,
        // even when the first has not run yet.
        m_paisVerificado = true;
        QTimer::singleShot(0, this, &OrdenNuevaPage::_verificarPaisConfigurado);
    }
}

// --- Building ---

void OrdenNuevaPage::_construirUi()
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new DetailTopBar(QStringLiteral("Nueva Orden"), this);
    barra->setBackIcon(QStringLiteral("close"), QStringLiteral("Cerrar"));
    connect(barra, &DetailTopBar::backRequested, this, &OrdenNuevaPage::cerrar);
    barra->addButton(new HelpButton(ManualTopic::ConfigOrdenes, QStringLiteral("Ayuda sobre Órdenes"), barra));
    m_guardar = barra->addSaveButton();
    m_guardar->setObjectName(QStringLiteral("guardarOrden"));
    connect(m_guardar, &QPushButton::clicked, this, &OrdenNuevaPage::_guardarOrden);
    col->addWidget(barra);

    auto *scroll = new PlainScrollArea(this);
    // Kept for the destructor, which has to delete the form before the draft.
    m_formulario = scroll;
    scroll->setObjectName(QStringLiteral("formularioOrden"));
    // Built where they go (the scroll area's viewport, the column): under the application's style
    // sheet a built part moved into place is styled again, widget by widget.
    auto *contenido = new QWidget(scroll->viewport());
    auto *fila = new QHBoxLayout(contenido);
    fila->setContentsMargins(24, 24, 24, 32);
    auto *columna = new QWidget(contenido);
    columna->setMaximumWidth(kAnchoColumna);
    auto *cards = new QVBoxLayout(columna);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    fila->addStretch(1);
    fila->addWidget(columna, 100);
    fila->addStretch(1);

    // Sections open their dialogs through the page, so these get the same treatment in
    // _abrirDialogo() as the page's own.
    const Dialogos dialogos{this, [this](FormDialog *d) { _abrirDialogo(d); }};
    cards->addWidget(m_cliente = new SeccionCliente(m_borrador, columna));
    cards->addWidget(m_equipo = new SeccionEquipo(m_borrador, columna));
    // The equipment selector follows the chosen customer: the two sections do not know each other,
    // and the page makes the link.
    connect(m_cliente, &SeccionCliente::clienteCambiado, m_equipo->selector(), &EquipoSelectorWidget::setCliente);
    cards->addWidget(m_problema = new SeccionProblema(m_borrador, columna));
    cards->addWidget(m_acceso = new SeccionAcceso(m_borrador, columna));
    cards->addWidget(m_respaldo = new SeccionRespaldo(m_borrador, columna));
    cards->addWidget(m_presupuesto = new SeccionPresupuesto(m_borrador, columna));
    cards->addWidget(m_autorizaciones = new SeccionAutorizaciones(m_borrador, columna));
    cards->addWidget(m_costos = new SeccionRepuestosCostos(m_borrador, dialogos, columna));
    cards->addWidget(m_documentacion = new SeccionDocumentacion(m_borrador, dialogos, columna));
    cards->addWidget(m_detalles = new SeccionDetalles(m_borrador, dialogos, columna));
    // The section asks and the page answers with its own idea of today, which keeps the
    // replaceable clock out of the section.
    connect(m_detalles, &SeccionDetalles::cambiarFechaSolicitada, this, &OrdenNuevaPage::_mostrarDatePicker);
    cards->addStretch(1);
    scroll->setContent(contenido);
    col->addWidget(scroll, 1);
}

// --- Sections ---

ClienteIdField *OrdenNuevaPage::campoCliente() const { return m_cliente->campo(); }
EquipoSelectorWidget *OrdenNuevaPage::selectorEquipo() const { return m_equipo->selector(); }
TextField *OrdenNuevaPage::campoProblema() const { return m_problema->campo(); }
TextField *OrdenNuevaPage::campoPin() const { return m_acceso->campoPin(); }
QCheckBox *OrdenNuevaPage::sinContrasena() const { return m_acceso->sinContrasena(); }
QCheckBox *OrdenNuevaPage::olvidoContrasena() const { return m_acceso->olvidoContrasena(); }
QCheckBox *OrdenNuevaPage::sinLimite() const { return m_presupuesto->sinLimite(); }
QCheckBox *OrdenNuevaPage::soloDiagnostico() const { return m_presupuesto->soloDiagnostico(); }
QRadioButton *OrdenNuevaPage::opcionAutorizacion(const QString &clave) const { return m_autorizaciones->opcion(clave); }
TextField *OrdenNuevaPage::campoManoObra() const { return m_costos->campoManoObra(); }
TextField *OrdenNuevaPage::campoDescuento() const { return m_costos->campoDescuento(); }
QLabel *OrdenNuevaPage::textoSinRepuestos() const { return m_costos->textoSinRepuestos(); }
QStringList OrdenNuevaPage::filasResumen() const { return m_costos->filasResumen(); }
QStringList OrdenNuevaPage::textosLineas() const { return m_costos->textosLineas(); }
TextField *OrdenNuevaPage::campoCondicion() const { return m_documentacion->campoCondicion(); }
TextField *OrdenNuevaPage::campoAccesorios() const { return m_documentacion->campoAccesorios(); }
TextField *OrdenNuevaPage::campoObservaciones() const { return m_documentacion->campoObservaciones(); }
FotoCapturaTile *OrdenNuevaPage::fotosTile() const { return m_documentacion->fotosTile(); }
TextField *OrdenNuevaPage::campoTecnico() const { return m_detalles->campoTecnico(); }
Chip *OrdenNuevaPage::chipPrioridad(const QString &clave) const { return m_detalles->chipPrioridad(clave); }
QLabel *OrdenNuevaPage::textoFecha() const { return m_detalles->textoFecha(); }

void OrdenNuevaPage::_agregarRepuesto() { m_costos->agregarRepuesto(); }
void OrdenNuevaPage::_agregarRepuestoDesdeStock() { m_costos->agregarDesdeStock(); }
void OrdenNuevaPage::_agregarRepuestoManual() { m_costos->agregarManual(); }
void OrdenNuevaPage::_quitarRepuesto(int indice) { m_costos->quitarRepuesto(indice); }
void OrdenNuevaPage::_mostrarOpcionesFoto() { m_documentacion->mostrarOpcionesFoto(); }
void OrdenNuevaPage::_agregarFoto(bool camara) { m_documentacion->agregarFoto(camara); }
void OrdenNuevaPage::_eliminarFoto(int indice) { m_documentacion->eliminarFoto(indice); }
void OrdenNuevaPage::_setFechaEstimada(const QDate &dia) { m_detalles->setFechaEstimada(dia); }
// Passes the day from the page's clock, so the picker and the default estimated date agree on what
// today is.
void OrdenNuevaPage::_mostrarDatePicker() { m_detalles->mostrarDatePicker(_hoy()); }

// --- Loads ---

void OrdenNuevaPage::_cargarConfigImpuesto()
{
    // Stays at its defaults when the setting cannot be read: the failure goes to the log and the
    // order can still be taken in.
    ImpuestoConfig impuesto;
    try {
        impuesto = OrdenIngresoService::impuestoConfigurado();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error cargando config impuesto: ") + errorText(e));
        impuesto = ImpuestoConfig();
    }
    // The draft must have the tax before the costs section redraws its amounts from it; the other
    // way round, the summary would show the previous setting.
    m_borrador.setImpuesto(impuesto);
    m_costos->mostrarMontos();
}

void OrdenNuevaPage::_verificarPaisConfigurado()
{
    QString pais;
    try {
        pais = OrdenIngresoService::paisConfigurado();
    } catch (const std::exception &e) {
        // Only a reminder: the form stays usable, the failure is left in the log.
        registrarFallo(QStringLiteral("Error al leer el país configurado: "), e);
        return;
    }
    // Trimmed first, so a country stored as blanks counts as not configured.
    if (!pais.trimmed().isEmpty())
        return;
    auto *d = new FormDialog(QStringLiteral("País no configurado"), this);
    d->setObjectName(QStringLiteral("paisNoConfigurado"));
    auto *icono = new QLabel(d);
    icono->setPixmap(MaterialIcons::pixmap(QStringLiteral("location_off"), kAmbar, 48, devicePixelRatioF()));
    icono->setAlignment(Qt::AlignCenter);
    d->contentLayout()->addWidget(icono);
    d->contentLayout()->addWidget(etiqueta(QStringLiteral("Antes de crear una orden debés configurar el país de tu "
                                                          "taller.\n\nEl país define la moneda, los impuestos y los "
                                                          "datos fiscales que se aplican a cada orden."),
                                           TextRole::BodyMedium, d));
    QPushButton *ir = d->addButtons(QStringLiteral("Ir a Configuración"));
    ir->setIcon(MaterialIcons::icon(QStringLiteral("settings"), Qt::white, 18));
    // Either way of ending the dialog closes the form, and accepting it also leads to the
    // settings. The router is fetched before the page closes, and after closePage() the code
    // touches just its local values, so it does not depend on the page still being there.
    connect(d, &QDialog::finished, this, [this](int r) {
        AppRouter *router = AppRouter::current();
        closePage(false);
        if (r == QDialog::Accepted && router)
            router->go(QStringLiteral("/configuracion"));
    });
    _abrirDialogo(d);
}

bool OrdenNuevaPage::hayDatosIngresados() const
{
    return m_borrador.hayDatos();
}

void OrdenNuevaPage::cerrar()
{
    // No closing during a save: the pictures' result and the write that follows still need the
    // page and its draft.
    if (m_guardando)
        return;
    leaveConfirming([this] {
        // Asked again because the confirmation may be answered later than it was put, and a save
        // may have begun in between.
        if (!m_guardando)
            closePage(false);
    });
}

// Opens without blocking: open() returns at once and the answer arrives through the dialog's
// signals, so callers connect them before coming here. The dialog deletes itself on closing and
// must not be used after that.
void OrdenNuevaPage::_abrirDialogo(FormDialog *dialogo)
{
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogo = dialogo;
    dialogo->open();
}

// --- Save ---

void OrdenNuevaPage::_setGuardando(bool guardando)
{
    // The flag is what _guardarOrden() and cerrar() test; the button and the documentation section
    // show the same state. A failed save clears it. After a successful one it stays set, so the
    // order cannot be written twice while the receipt prompt is open.
    m_guardando = guardando;
    m_guardar->setBusy(guardando);
    m_documentacion->setGuardando(guardando);
}

void OrdenNuevaPage::_guardarOrden()
{
    if (m_guardando)
        return;
    // The right is read again at the moment of saving, as it may have changed since the form was
    // opened.
    if (!AuthService::instance().puede(moduleKey(), AccionPermiso::Crear)) {
        MessageBar::warning(this, QStringLiteral("No tenés permiso para crear en Órdenes"));
        return;
    }
    const AppLocalizations &l10n = AppLocalizations::of();
    Log::line(QStringLiteral("🔍 Iniciando validación del formulario..."));
    bool valido = campoProblema()->validate();
    // The selector is validated first and combined afterwards: with the operands swapped, an empty
    // problem text would short-circuit the test and leave the equipment unmarked until the next
    // attempt.
    valido = selectorEquipo()->validar() && valido;
    // The amounts, each at its field: labour first (its own message), then the discount's
    // bounds, the budget while it counts, and last the discount's place within the subtotal.
    const BorradorOrden::ErroresMontos errores = m_borrador.erroresMontos();
    // An amount without an error gets an empty text, which clears the mark of an earlier attempt.
    campoManoObra()->setErrorText(errores.manoObra.value_or(QString()));
    campoDescuento()->setErrorText(errores.descuento.value_or(QString()));
    m_presupuesto->campo()->setErrorText(errores.presupuesto.value_or(QString()));
    // The customer is the form's first field: with none chosen, a refusal takes the focus to its
    // lookup, whichever check refused.
    const auto sinCliente = [this](QWidget *motivo) {
        if (!m_borrador.cliente)
            FormRefusal::noteMissing(campoCliente()->busqueda(), motivo);
    };
    if (!valido || errores.alguno()) {
        Log::line(QStringLiteral("❌ Formulario no válido"));
        sinCliente(MessageBar::warning(this, QStringLiteral("Por favor completa todos los campos requeridos")));
        return;
    }
    // Reached once the fields and amounts pass. The log lines below read the customer without a
    // test of their own, so they rely on falta() answering Cliente when none is chosen.
    switch (m_borrador.falta()) {
    case BorradorOrden::Falta::Cliente:
        Log::line(QStringLiteral("❌ Cliente no seleccionado"));
        sinCliente(MessageBar::show(this, l10n.mustSelectClient()));
        return;
    case BorradorOrden::Falta::Equipo:
        Log::line(QStringLiteral("❌ Tipo de equipo no seleccionado"));
        MessageBar::show(this, QStringLiteral("Debe seleccionar o ingresar un equipo"));
        return;
    case BorradorOrden::Falta::Nada:
        break;
    }
    Log::line(QStringLiteral("✅ Validaciones pasadas"));
    Log::line(QStringLiteral("   - Cliente ID: %1").arg(m_borrador.cliente->id.value_or(0)));
    // The equipment is either one already on record or a new one typed into the draft; without the
    // first, the type comes from the second.
    Log::line(QStringLiteral("   - Tipo equipo: ") + (m_borrador.equipo ? m_borrador.equipo->tipo : m_borrador.nuevo.tipo));

    // Set before the work splits into its two paths, so a second press during the background pass
    // ends at the first test of this method.
    _setGuardando(true);
    if (m_borrador.fotos().isEmpty()) {
        // Without pictures there is nothing to compress, and the order is written at once with an
        // empty list.
        _escribirIngreso({});
        return;
    }
    // Decoding and fitting the pictures can take a while: off the UI thread, then one write.
    auto *vigia = new QFutureWatcher<FotosComprimidas>(this);
    // Connected before setFuture() below, so the end of a very short job is not missed. With the
    // page as context the handler runs on the UI thread, where the messages and the write belong,
    // and is dropped if the page is gone.
    connect(vigia, &QFutureWatcher<FotosComprimidas>::finished, this, [this, vigia] {
        const FotosComprimidas r = vigia->result();
        vigia->deleteLater();
        // One picture that fails stops the whole save before anything is written: no order is left
        // behind with part of its pictures. The form is released with its data intact for another
        // try.
        if (!r.error.isEmpty()) {
            MessageBar::show(this,
                             AppLocalizations::of().errorSavingOrder() + QStringLiteral("\n\nDetalle: ") + r.error,
                             {.color = kAmbar, .durationMs = 5000});
            Log::line(QStringLiteral("❌ ERROR al guardar orden: ") + r.error);
            _setGuardando(false);
            return;
        }
        _escribirIngreso(r.jpeg);
    });
    // The worker gets its own copy of the paths, so it does not read the draft from another
    // thread.
    vigia->setFuture(QtConcurrent::run(comprimir, m_borrador.fotos()));
}

// Both paths of a save end here, with the busy flag already set. The draft supplies everything
// except the pictures, which come in as finished JPEG bytes, and one call writes the whole. A
// failure releases the form; success hands the new order's id to the receipt prompt.
void OrdenNuevaPage::_escribirIngreso(const QList<QByteArray> &fotosJpeg)
{
    IngresoOrden in = m_borrador.ingreso();
    in.fotosJpeg = fotosJpeg;
    IngresoGuardado guardado;
    try {
        guardado = OrdenIngresoService::guardarIngreso(in);
    } catch (const std::exception &e) {
        MessageBar::failure(this, AppLocalizations::of().errorSavingOrder() + QStringLiteral("\n\nDetalle: "), e,
                            {.color = kAmbar, .durationMs = 5000});
        _setGuardando(false);
        return;
    }
    MessageBar::show(this, AppLocalizations::of().orderCreatedSuccessfully(), {.color = kVerde, .durationMs = 2000});
    _mostrarDialogoImprimirRecibo(guardado.ordenId);
}

void OrdenNuevaPage::_mostrarDialogoImprimirRecibo(qint64 ordenId)
{
    auto *d = new FormDialog(QStringLiteral("Orden creada exitosamente"), this);
    d->setObjectName(QStringLiteral("imprimirRecibo"));
    d->setTitleIcon(QStringLiteral("print"), ThemeColor::Primary, 32);
    d->contentLayout()->addWidget(
        etiqueta(QStringLiteral("¿Deseas imprimir el recibo de ingreso?\n\nEste comprobante es el "
                                "que el cliente deberá presentar para retirar su equipo una "
                                "vez reparado."),
                 TextRole::BodyMedium, d));
    // "Ahora no" answers as the dialog's cancel (its rejection below); the two others as choices.
    QPushButton *ahoraNo = d->addCancelButton(QStringLiteral("Ahora no"));
    ahoraNo->setObjectName(QStringLiteral("ahoraNo"));
    QPushButton *vista = d->addSecondaryButton(QStringLiteral("Vista previa"));
    vista->setObjectName(QStringLiteral("vistaPrevia"));
    vista->setIcon(MaterialIcons::icon(QStringLiteral("visibility"), QuorvTheme::current().colors.primaryText, 18));
    QPushButton *imprimir = d->addConfirmButton(QStringLiteral("Imprimir recibo"));
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setIcon(MaterialIcons::icon(QStringLiteral("print"), Qt::white, 18));
    // Leaves elegir as the one handler that ends the dialog on this button; it calls done()
    // itself.
    disconnect(imprimir, &QPushButton::clicked, d, &QDialog::accept);
    // Every choice closes the prompt, then the form; the chosen action runs on over the screen the
    // form returns to, where its errors can still be shown.
    auto elegir = [this, d, ordenId](int accion) {
        // Accepted is used for every choice, even "Ahora no": done() with a rejection would emit
        // rejected() again, and the connection below would call this function a second time with
        // 0.
        d->done(QDialog::Accepted);
        AppRouter *router = AppRouter::current();
        closePage(true);
        if (!router || accion == 0)
            return;
        // The timer belongs to the router, and the captures are plain values without the page,
        // because the page may be destroyed by the time this runs. The delay lets the closing
        // finish first, so currentPage() gives the screen the form returned to.
        QTimer::singleShot(0, router, [router, ordenId, accion] {
            QWidget *destino = router->currentPage();
            const QString prefijo = accion == 1 ? QStringLiteral("Error en vista previa: ") : QStringLiteral("Error: ");
            try {
                // The row is read back by its id, so the receipt shows what was stored and not
                // what the draft held.
                const std::optional<QVariantMap> fila = OrdenEstadoService::filaDeOrden(ordenId);
                // Thrown so that a missing order is reported by the same handler, and with the
                // same prefix, as a failed read.
                if (!fila)
                    throw AppError(QStringLiteral("No se pudo cargar la orden"));
                const Orden orden = Orden::fromMap(*fila);
                const TallerConfig taller = ReciboService::leerTallerConfig();
                if (accion == 1) {
                    // Order 42 opens /ordenes/recibo/42; the order and workshop settings just read
                    // travel along as the extra value.
                    router->push(QStringLiteral("/ordenes/recibo/") + QString::number(ordenId),
                                 {.extra = QVariant::fromValue(std::pair(orden, taller))});
                    return;
                }
                // The answer from printing may come after the user has left that screen; the
                // guarded pointer is null by then and the message is skipped.
                QPointer<QWidget> guarda(destino);
                ReciboPrinter::generarYMostrarRecibo(
                    destino, orden, taller, [guarda](const std::optional<QString> &error) {
                        if (error && guarda)
                            MessageBar::failure(guarda, QStringLiteral("Error: "), AppError(*error));
                    });
            } catch (const std::exception &e) {
                // With no current page there is nowhere to show the failure, so it is dropped.
                if (destino)
                    MessageBar::failure(destino, prefijo, e);
            }
        });
    };
    connect(vista, &QPushButton::clicked, this, [elegir] { elegir(1); });
    connect(imprimir, &QPushButton::clicked, this, [elegir] { elegir(2); });
    connect(d, &QDialog::rejected, this, [elegir] { elegir(0); }); // "Ahora no" and Escape
    _abrirDialogo(d);
}

#include "modules/ordenes/pages/orden_nueva_page.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "shell/navigation/app_router.h"
#include "core/regional/formato_moneda.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shell/theme/quorv_theme.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "shared/models/taller_config.h"
#include "core/utils/foto_equipo_helper.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/foto_captura_tile.h"
#include "modules/ordenes/widgets/recibo_printer.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

const QColor kVerde(0x10, 0xB9, 0x81);
const QColor kAmbar(0xF5, 0x9E, 0x0B);
const QColor kNaranja(0xF9, 0x73, 0x16);
const QColor kTeal(0x0D, 0x94, 0x88);
constexpr int kAnchoColumna = 820;

OrdenNuevaPage::SelectorImagen &selectorImagen()
{
    static OrdenNuevaPage::SelectorImagen s;
    return s;
}

Reloj &reloj()
{
    static Reloj r;
    return r;
}

QString elegirImagen(QWidget *parent)
{
    return FileDialogs::openFile(parent, QStringLiteral("Seleccionar de galería"),
                                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                        FotoEquipoHelper::filtroImagenes());
}

QLabel *etiqueta(const QString &texto, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setAccessibleName(texto);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, rol);
    return l;
}

void fijarTexto(QLabel *l, const QString &texto)
{
    l->setText(texto);
    l->setAccessibleName(texto);
}

QString dinero(double monto)
{
    return textoMoneda(monto);
}

// A colour the Part fixes for a value, in the shade that reads on the form's surfaces.
void colorear(QLabel *l, const QColor &color)
{
    const QColor tinta = ColorContrast::readableOn(color, QuorvTheme::current().colors.cardBackground);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(tinta.name()));
}

// The JPEG bytes of each picked picture, made off the UI thread; the first failure stops.
struct FotosComprimidas {
    QList<QByteArray> jpeg;
    QString error;
};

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

// One choice of a small option sheet: an icon in its colour, a title and a subtitle.
ClickablePanel *opcion(const QString &icono, ThemeColor color, const QString &titulo, const QString &subtitulo,
                       QWidget *parent)
{
    auto *panel = new ClickablePanel(PanelFrame::Look::Card, QColor(), titulo, parent);
    auto *fila = new QHBoxLayout(panel);
    fila->setContentsMargins(16, 12, 16, 12);
    auto *cabecera = new IconHeading(icono, color, titulo, panel, 28);
    cabecera->setAttribute(Qt::WA_TransparentForMouseEvents);
    cabecera->setSubtitle(subtitulo);
    fila->addWidget(cabecera);
    return panel;
}

} // namespace

void OrdenNuevaPage::setSelectorImagen(SelectorImagen selector)
{
    selectorImagen() = std::move(selector);
}

void OrdenNuevaPage::setReloj(Reloj r)
{
    reloj() = std::move(r);
}

OrdenNuevaPage::OrdenNuevaPage(QWidget *parent) : ModulePage(QStringLiteral("ordenes"), parent)
{
    setObjectName(QStringLiteral("ordenNuevaPage"));
    m_fechaEstimada = _calcularFechaEstimada();
    m_fechaEstimadaInicial = m_fechaEstimada;
    _buildUi();
    _cargarTecnicos();
    _cargarConfigImpuesto();
    _actualizarCostoTotal();
    setDefaultFocusWidget(m_cliente->busqueda()->lineEdit());
}

QDateTime OrdenNuevaPage::_calcularFechaEstimada() const
{
    const QDateTime ahora = reloj() ? reloj()() : QDateTime::currentDateTime();
    return OrdenMontos::fechaEstimadaPorDefecto(ahora);
}

void OrdenNuevaPage::recargar()
{
    // The form may be reached by a path or pushed from a device's page: it checks the right itself.
    if (!AuthService::instance().puede(moduleKey(), AccionPermiso::Crear)) {
        QWidget *ventana = window();
        QTimer::singleShot(0, this, [this, ventana] {
            MessageBar::warning(ventana, QStringLiteral("No tenés permiso para crear en Órdenes"));
            closePage(false);
        });
        return;
    }
    if (!m_paisVerificado) {
        m_paisVerificado = true;
        QTimer::singleShot(0, this, &OrdenNuevaPage::_verificarPaisConfigurado);
    }
}

// --- Building ---

void OrdenNuevaPage::_buildUi()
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
    scroll->setObjectName(QStringLiteral("formularioOrden"));
    auto *contenido = new QWidget(scroll);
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
    _buildClienteForm(cards);
    _buildEquipoForm(cards);
    _buildProblemaForm(cards);
    _buildAccesoForm(cards);
    _buildRespaldoForm(cards);
    _buildPresupuestoForm(cards);
    _buildAutorizacionesForm(cards);
    _buildRepuestosCostosForm(cards);
    _buildDocumentacionForm(cards);
    _buildDetallesForm(cards);
    cards->addStretch(1);
    scroll->setContent(contenido);
    col->addWidget(scroll, 1);
}

SectionCard *OrdenNuevaPage::_buildSection(const QString &icono, const QString &titulo)
{
    auto *card = new SectionCard(titulo, this);
    card->setIcon(icono);
    return card;
}

void OrdenNuevaPage::_buildClienteForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("person"), AppLocalizations::of().client());
    m_cliente = new ClienteIdField(card);
    connect(m_cliente, &ClienteIdField::clienteCambiado, this, [this](const std::optional<Cliente> &c) {
        m_clienteElegido = c;
        m_selector->setCliente(c);
    });
    card->contentLayout()->addWidget(m_cliente);
    col->addWidget(card);
}

void OrdenNuevaPage::_buildEquipoForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("devices"), QStringLiteral("Equipo"));
    m_selector = new EquipoSelectorWidget(card);
    connect(m_selector, &EquipoSelectorWidget::equipoElegido, this, [this](const std::optional<Equipo> &e) {
        m_equipo = e;
        if (e)
            m_nuevo.tipo = e->tipo;
    });
    connect(m_selector, &EquipoSelectorWidget::camposCambiados, this, [this](const CamposEquipoNuevo &c) {
        m_equipo.reset();
        m_nuevo = c;
    });
    card->contentLayout()->addWidget(m_selector);
    col->addWidget(card);
}

void OrdenNuevaPage::_buildProblemaForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("report_problem"), QStringLiteral("Problema reportado"));
    m_problema = new TextField(AppLocalizations::of().describeProblem(), card, TextField::Mode::MultiLine);
    m_problema->setObjectName(QStringLiteral("problemaReportado"));
    m_problema->setLines(3);
    m_problema->setHint(AppLocalizations::of().describeProblemHint());
    m_problema->setValidator([](const QString &t) {
        return t.trimmed().isEmpty() ? QStringLiteral("Este campo es obligatorio") : QString();
    });
    card->contentLayout()->addWidget(m_problema);
    col->addWidget(card);
}

void OrdenNuevaPage::_buildAccesoForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("lock"), QStringLiteral("Acceso al equipo"));
    m_pin = new TextField(QStringLiteral("PIN/Contraseña"), card);
    m_pin->setObjectName(QStringLiteral("pinEquipo"));
    m_pin->setLeadingIcon(QStringLiteral("password"));
    m_pin->setHint(QStringLiteral("Ej: 1234, patrón, huella"));
    card->contentLayout()->addWidget(m_pin);
    m_sinPin = new QCheckBox(QStringLiteral("Sin contraseña"), card);
    m_olvido = new QCheckBox(QStringLiteral("Olvidó la contraseña"), card);
    for (QCheckBox *c : {m_sinPin, m_olvido})
        c->setAccessibleName(c->text());
    auto *fila = new QHBoxLayout;
    fila->setSpacing(24);
    fila->addWidget(m_sinPin);
    fila->addWidget(m_olvido);
    fila->addStretch(1);
    card->contentLayout()->addLayout(fila);
    // The two boxes exclude each other; either one leaves the field disabled.
    connect(m_sinPin, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_olvido->setChecked(false);
        _actualizarAcceso();
    });
    connect(m_olvido, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_sinPin->setChecked(false);
        _actualizarAcceso();
    });
    col->addWidget(card);
}

void OrdenNuevaPage::_actualizarAcceso()
{
    m_pin->setEnabled(!m_sinPin->isChecked() && !m_olvido->isChecked());
}

void OrdenNuevaPage::_buildRespaldoForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("backup"), QStringLiteral("Respaldo de datos"));
    m_respaldo = new QButtonGroup(this);
    for (const OpcionOrden &o : OpcionRespaldo::opciones()) {
        auto *r = new QRadioButton(o.etiqueta, card);
        r->setObjectName(o.clave);
        r->setAccessibleName(o.etiqueta);
        r->setChecked(o.clave == OpcionRespaldo::porDefecto());
        m_respaldo->addButton(r);
        card->contentLayout()->addWidget(r);
    }
    m_datosRespaldo = new TextField(QStringLiteral("Datos a respaldar"), card, TextField::Mode::MultiLine);
    m_datosRespaldo->setObjectName(QStringLiteral("datosARespaldar"));
    m_datosRespaldo->setLines(2);
    m_datosRespaldo->setHint(QStringLiteral("Ej: Fotos, contactos, WhatsApp..."));
    card->contentLayout()->addWidget(m_datosRespaldo);
    connect(m_respaldo, &QButtonGroup::buttonToggled, this, [this] { _actualizarRespaldo(); });
    _actualizarRespaldo();
    col->addWidget(card);
}

void OrdenNuevaPage::_actualizarRespaldo()
{
    m_datosRespaldo->setVisible(opcionRespaldo(OpcionRespaldo::requiere)->isChecked());
}

QRadioButton *OrdenNuevaPage::opcionRespaldo(const QString &clave) const
{
    for (QAbstractButton *b : m_respaldo->buttons())
        if (b->objectName() == clave)
            return static_cast<QRadioButton *>(b);
    return nullptr;
}

void OrdenNuevaPage::_buildPresupuestoForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("attach_money"), QStringLiteral("Presupuesto"));
    m_presupuesto = new TextField(QStringLiteral("Presupuesto máximo"), card);
    m_presupuesto->setObjectName(QStringLiteral("presupuestoMaximo"));
    m_presupuesto->setLeadingIcon(QStringLiteral("payments"));
    m_presupuesto->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_presupuesto, &TextField::textChanged, this, [this](const QString &t) {
        m_presupuesto->setErrorText(OrdenMontos::errorMonto(t, OrdenMontos::kCampoPresupuesto).value_or(QString()));
    });
    card->contentLayout()->addWidget(m_presupuesto);
    m_sinLimite = new QCheckBox(QStringLiteral("Sin límite"), card);
    m_soloDiagnostico = new QCheckBox(QStringLiteral("Solo diagnóstico"), card);
    for (QCheckBox *c : {m_sinLimite, m_soloDiagnostico})
        c->setAccessibleName(c->text());
    auto *fila = new QHBoxLayout;
    fila->setSpacing(24);
    fila->addWidget(m_sinLimite);
    fila->addWidget(m_soloDiagnostico);
    fila->addStretch(1);
    card->contentLayout()->addLayout(fila);
    connect(m_sinLimite, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_soloDiagnostico->setChecked(false);
        _actualizarPresupuesto();
    });
    connect(m_soloDiagnostico, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_sinLimite->setChecked(false);
        _actualizarPresupuesto();
    });
    col->addWidget(card);
}

void OrdenNuevaPage::_actualizarPresupuesto()
{
    m_presupuesto->setEnabled(!m_sinLimite->isChecked() && !m_soloDiagnostico->isChecked());
}

void OrdenNuevaPage::_buildAutorizacionesForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("verified_user"), QStringLiteral("Autorizaciones"));
    m_autorizacion = new QButtonGroup(this);
    for (const OpcionOrden &o : TipoAutorizacion::opciones()) {
        auto *r = new QRadioButton(o.etiqueta, card);
        r->setObjectName(o.clave);
        r->setAccessibleName(o.etiqueta);
        r->setChecked(o.clave == TipoAutorizacion::porDefecto());
        m_autorizacion->addButton(r);
        card->contentLayout()->addWidget(r);
    }
    col->addWidget(card);
}

QRadioButton *OrdenNuevaPage::opcionAutorizacion(const QString &clave) const
{
    for (QAbstractButton *b : m_autorizacion->buttons())
        if (b->objectName() == clave)
            return static_cast<QRadioButton *>(b);
    return nullptr;
}

void OrdenNuevaPage::_buildRepuestosCostosForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("build"), QStringLiteral("Repuestos y Costos"));
    QVBoxLayout *c = card->contentLayout();
    m_manoObra = new TextField(QStringLiteral("Costo estimado de mano de obra"), card);
    m_manoObra->setObjectName(QStringLiteral("manoObra"));
    m_manoObra->setLeadingIcon(QStringLiteral("attach_money"));
    m_manoObra->setHelperText(QStringLiteral("Puedes ajustar esto más adelante"));
    m_manoObra->setText(QStringLiteral("0.00"));
    m_manoObra->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    c->addWidget(m_manoObra);

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(etiqueta(QStringLiteral("Repuestos"), TextRole::TitleSmall, card), 1);
    auto *agregar = new QPushButton(QStringLiteral("Agregar repuesto"), card);
    agregar->setObjectName(QStringLiteral("agregarRepuesto"));
    agregar->setAccessibleName(agregar->text());
    agregar->setIcon(MaterialIcons::icon(QStringLiteral("add"), kTeal, 18));
    QuorvTheme::setButtonVariant(agregar, ButtonVariant::Outlined);
    connect(agregar, &QPushButton::clicked, this, &OrdenNuevaPage::_agregarRepuesto);
    cabecera->addWidget(agregar);
    c->addLayout(cabecera);

    m_sinRepuestos =
        etiqueta(QStringLiteral("Sin repuestos por ahora. Podés agregar más tarde."), TextRole::BodySmall, card);
    QuorvTheme::setTone(m_sinRepuestos, QStringLiteral("muted"));
    c->addWidget(m_sinRepuestos);
    m_lineasLayout = new QVBoxLayout;
    m_lineasLayout->setSpacing(8);
    c->addLayout(m_lineasLayout);

    m_descuento = new TextField(QStringLiteral("Descuento"), card);
    m_descuento->setObjectName(QStringLiteral("descuento"));
    m_descuento->setLeadingIcon(QStringLiteral("discount"));
    m_descuento->setHelperText(QStringLiteral("Ingresá 0 si no aplica descuento"));
    m_descuento->setText(QStringLiteral("0.00"));
    m_descuento->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    c->addWidget(m_descuento);

    auto *resumen = new PanelFrame(PanelFrame::Look::Tint, kTeal, card);
    resumen->setObjectName(QStringLiteral("resumenCostos"));
    m_resumen = resumen;
    auto *rc = new QVBoxLayout(resumen);
    rc->setContentsMargins(16, 12, 16, 12);
    rc->setSpacing(6);
    rc->addWidget(_buildCostoRow(QStringLiteral("Mano de obra:"), &m_valorManoObra));
    rc->addWidget(_buildCostoRow(QStringLiteral("Repuestos:"), &m_valorRepuestos));
    m_filaDescuento = _buildCostoRow(QStringLiteral("Descuento:"), &m_valorDescuento);
    rc->addWidget(m_filaDescuento);
    m_filaImpuesto = _buildCostoRow(QStringLiteral("Impuesto (0%):"), &m_valorImpuesto);
    m_etiquetaImpuesto = m_filaImpuesto->findChild<QLabel *>(QStringLiteral("etiquetaCosto"));
    rc->addWidget(m_filaImpuesto);
    auto *linea = new QFrame(resumen);
    linea->setFrameShape(QFrame::HLine);
    rc->addWidget(linea);
    auto *total = new QWidget(resumen);
    auto *ft = new QHBoxLayout(total);
    ft->setContentsMargins(0, 0, 0, 0);
    auto *et = etiqueta(QStringLiteral("TOTAL ESTIMADO:"), TextRole::TitleMedium, total);
    et->setObjectName(QStringLiteral("etiquetaCosto"));
    ft->addWidget(et, 1);
    m_valorTotal = etiqueta(QString(), TextRole::HeadlineSmall, total);
    m_valorTotal->setObjectName(QStringLiteral("valorTotal"));
    QuorvTheme::setTone(m_valorTotal, QStringLiteral("primary"));
    m_valorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ft->addWidget(m_valorTotal);
    rc->addWidget(total);
    c->addWidget(resumen);

    connect(m_manoObra, &TextField::textChanged, this, &OrdenNuevaPage::_actualizarCostoTotal);
    connect(m_descuento, &TextField::textChanged, this, &OrdenNuevaPage::_actualizarCostoTotal);
    col->addWidget(card);
}

QWidget *OrdenNuevaPage::_buildCostoRow(const QString &texto, QLabel **valor)
{
    auto *fila = new QWidget(this);
    auto *l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    auto *e = etiqueta(texto, TextRole::BodyMedium, fila);
    e->setObjectName(QStringLiteral("etiquetaCosto"));
    l->addWidget(e, 1);
    *valor = etiqueta(QString(), TextRole::TitleSmall, fila);
    (*valor)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(*valor);
    return fila;
}

void OrdenNuevaPage::_buildDocumentacionForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("photo_library"), QStringLiteral("Documentación"));
    auto campo = [card](const QString &nombre, const QString &objeto, const QString &pista) {
        auto *f = new TextField(nombre, card, TextField::Mode::MultiLine);
        f->setObjectName(objeto);
        f->setLines(2);
        f->setHint(pista);
        card->contentLayout()->addWidget(f);
        return f;
    };
    m_condicion = campo(QStringLiteral("Condición física"), QStringLiteral("condicionFisica"),
                        QStringLiteral("Describe el estado físico del equipo"));
    m_accesorios = campo(QStringLiteral("Accesorios"), QStringLiteral("accesorios"),
                         QStringLiteral("Ej: Cargador, funda, auriculares"));
    m_observaciones = campo(QStringLiteral("Observaciones"), QStringLiteral("observaciones"),
                            QStringLiteral("Notas adicionales sobre el equipo"));
    card->contentLayout()->addWidget(etiqueta(QStringLiteral("Fotos"), TextRole::TitleSmall, card));
    m_fotosTile = new FotoCapturaTile(kMaxFotos, card);
    connect(m_fotosTile, &FotoCapturaTile::agregarSolicitado, this, &OrdenNuevaPage::_mostrarOpcionesFoto);
    connect(m_fotosTile, &FotoCapturaTile::quitarSolicitado, this, &OrdenNuevaPage::_eliminarFoto);
    card->contentLayout()->addWidget(m_fotosTile);
    col->addWidget(card);
}

void OrdenNuevaPage::_buildDetallesForm(QVBoxLayout *col)
{
    SectionCard *card = _buildSection(QStringLiteral("settings"), QStringLiteral("Detalles adicionales"));
    QVBoxLayout *c = card->contentLayout();
    m_tecnico = new TextField(QStringLiteral("Técnico"), card, TextField::Mode::DropDown);
    m_tecnico->setObjectName(QStringLiteral("tecnico"));
    m_tecnico->setLeadingIcon(QStringLiteral("engineering"));
    m_tecnico->setHint(QStringLiteral("Seleccionar técnico"));
    c->addWidget(m_tecnico);
    auto *caja = new PanelFrame(PanelFrame::Look::Tint, kNaranja, card);
    m_cajaSinTecnicos = caja;
    auto *fc = new QHBoxLayout(caja);
    fc->setContentsMargins(14, 10, 14, 10);
    fc->setSpacing(10);
    fc->addWidget(new ThemeIcon(QStringLiteral("info"), 20, ThemeColor::Muted, caja), 0, Qt::AlignVCenter);
    m_sinTecnicos = etiqueta(QStringLiteral("Aún no hay técnicos registrados. Puedes asignar uno más tarde."),
                             TextRole::BodyMedium, caja);
    fc->addWidget(m_sinTecnicos, 1);
    c->addWidget(caja);

    c->addWidget(etiqueta(QStringLiteral("Prioridad"), TextRole::TitleSmall, card));
    m_prioridades = new QButtonGroup(this);
    m_prioridades->setExclusive(true);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    const QList<QPair<QString, QColor>> estilos = {{QStringLiteral("remove"), QColor(0x3B, 0x82, 0xF6)},
                                                   {QStringLiteral("arrow_upward"), kAmbar},
                                                   {QStringLiteral("bolt"), QColor(0xEF, 0x44, 0x44)}};
    int i = 0;
    for (const OpcionOrden &o : PrioridadOrden::opciones()) {
        auto *chip = new Chip(o.etiqueta, estilos.value(i).first, card);
        chip->setObjectName(o.clave);
        chip->setCheckable(true);
        chip->setColor(estilos.value(i).second);
        chip->setChecked(o.clave == m_prioridad);
        m_prioridades->addButton(chip);
        chips->addWidget(chip);
        connect(chip, &Chip::toggled, this, [this, clave = o.clave](bool on) {
            if (on)
                m_prioridad = clave;
        });
        ++i;
    }
    chips->addStretch(1);
    c->addLayout(chips);

    auto *fecha = new QHBoxLayout;
    auto *cabecera = new IconHeading(QStringLiteral("calendar_today"), ThemeColor::Primary,
                                     QStringLiteral("Fecha estimada"), card, 22, TextRole::LabelLarge);
    cabecera->setSubtitle(QStringLiteral(" "), TextRole::BodyLarge, false);
    m_textoFecha = cabecera->subtitleLabel();
    m_textoFecha->setObjectName(QStringLiteral("fechaEstimada"));
    m_textoFecha->setAccessibleDescription(QStringLiteral("fecha estimada"));
    fecha->addWidget(cabecera, 1);
    auto *cambiar = new IconButton(QStringLiteral("edit_calendar"), QStringLiteral("Cambiar fecha estimada"), card);
    connect(cambiar, &QToolButton::clicked, this, &OrdenNuevaPage::_mostrarDatePicker);
    fecha->addWidget(cambiar);
    c->addLayout(fecha);
    _setFechaEstimada(QDate()); // shows the default
    col->addWidget(card);
}

Chip *OrdenNuevaPage::chipPrioridad(const QString &clave) const
{
    for (QAbstractButton *b : m_prioridades->buttons())
        if (b->objectName() == clave)
            return static_cast<Chip *>(b);
    return nullptr;
}

// --- Loads ---

void OrdenNuevaPage::_cargarTecnicos()
{
    QStringList nombres;
    try {
        for (const QVariantMap &t : SQLiteService::getTecnicos())
            nombres << t.value(QStringLiteral("nombre")).toString();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error cargando técnicos: ") + errorText(e));
        nombres.clear();
    }
    m_tecnico->comboBox()->clear();
    m_tecnico->comboBox()->addItems(nombres);
    m_tecnico->comboBox()->setCurrentIndex(-1);
    m_tecnico->setVisible(!nombres.isEmpty());
    m_cajaSinTecnicos->setVisible(nombres.isEmpty());
}

void OrdenNuevaPage::_cargarConfigImpuesto()
{
    try {
        m_impuesto = SQLiteService::getImpuestoConfig();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error cargando config impuesto: ") + errorText(e));
        m_impuesto = ImpuestoConfig();
    }
    _actualizarCostoTotal();
}

void OrdenNuevaPage::_verificarPaisConfigurado()
{
    QString pais;
    try {
        pais = SQLiteService::getMultipleConfigs({QStringLiteral("taller.pais_codigo")})
                   .value(QStringLiteral("taller.pais_codigo"));
    } catch (const std::exception &) {
        return; // the form stays usable
    }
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
    const auto escrito = [](const TextField *f) { return !f->text().trimmed().isEmpty(); };
    const auto distinto = [](const QButtonGroup *g, const QString &porDefecto) {
        return g->checkedButton() && g->checkedButton()->objectName() != porDefecto;
    };
    return m_clienteElegido || escrito(m_cliente->busqueda()) || m_equipo || !m_nuevo.tipo.isEmpty() ||
           !m_nuevo.marca.isEmpty() || !m_nuevo.modelo.isEmpty() || !m_nuevo.serie.isEmpty() || escrito(m_problema) ||
           escrito(m_pin) || m_sinPin->isChecked() || m_olvido->isChecked() ||
           distinto(m_respaldo, OpcionRespaldo::porDefecto()) || escrito(m_datosRespaldo) || escrito(m_presupuesto) ||
           m_sinLimite->isChecked() || m_soloDiagnostico->isChecked() ||
           distinto(m_autorizacion, TipoAutorizacion::porDefecto()) ||
           m_manoObra->text().trimmed() != QStringLiteral("0.00") ||
           m_descuento->text().trimmed() != QStringLiteral("0.00") || !m_lineas.isEmpty() || !m_fotos.isEmpty() ||
           escrito(m_condicion) || escrito(m_accesorios) || escrito(m_observaciones) ||
           m_tecnico->comboBox()->currentIndex() >= 0 || m_prioridad != PrioridadOrden::porDefecto() ||
           m_fechaEstimada != m_fechaEstimadaInicial;
}

void OrdenNuevaPage::cerrar()
{
    if (m_guardando)
        return;
    salirConfirmando([this] {
        if (!m_guardando)
            closePage(false);
    });
}

void OrdenNuevaPage::_abrirDialogo(FormDialog *dialogo)
{
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogo = dialogo;
    dialogo->open();
}

// --- Amounts ---

double OrdenNuevaPage::_costoRepuestos() const
{
    QList<LineaMonto> lineas;
    for (const LineaRepuestoIngreso &l : m_lineas)
        lineas.append({l.cantidad, l.precioUnitario});
    return OrdenMontos::costoRepuestos(lineas);
}

void OrdenNuevaPage::_actualizarCostoTotal()
{
    if (!m_valorTotal)
        return;
    QList<LineaMonto> lineas;
    for (const LineaRepuestoIngreso &l : std::as_const(m_lineas))
        lineas.append({l.cantidad, l.precioUnitario});
    m_montos = OrdenMontos::calcular(OrdenMontos::leerMonto(m_manoObra->text()), lineas,
                                     OrdenMontos::leerMonto(m_descuento->text()), m_impuesto);
    fijarTexto(m_valorManoObra, dinero(qAbs(m_montos.manoObra)));
    QuorvTheme::setTone(m_valorManoObra, m_montos.manoObra == 0.0 ? QStringLiteral("muted") : QString());
    fijarTexto(m_valorRepuestos, dinero(qAbs(m_montos.repuestos)));
    QuorvTheme::setTone(m_valorRepuestos,
                        m_montos.repuestos > 0.0 ? QStringLiteral("primary") : QStringLiteral("muted"));
    fijarTexto(m_valorDescuento, dinero(qAbs(m_montos.descuento)));
    colorear(m_valorDescuento, kVerde);
    m_filaDescuento->setVisible(m_montos.descuento > 0.0);
    fijarTexto(m_etiquetaImpuesto, QStringLiteral("Impuesto (%1%):").arg(qRound(m_impuesto.tasa)));
    fijarTexto(m_valorImpuesto, dinero(qAbs(m_montos.impuesto)));
    m_filaImpuesto->setVisible(m_impuesto.habilitado);
    fijarTexto(m_valorTotal, dinero(m_montos.total));
    // Each amount is refused at its field as it is typed (the figures read such a text as 0). The
    // discount's place within 0 and the subtotal is checked by the save; its message goes as soon
    // as it holds again.
    m_manoObra->setErrorText(OrdenMontos::errorMonto(m_manoObra->text(), OrdenMontos::kCampoManoObra).value_or(QString()));
    const std::optional<QString> errorDescuento =
        OrdenMontos::errorMonto(m_descuento->text(), OrdenMontos::kCampoDescuento);
    if (errorDescuento)
        m_descuento->setErrorText(*errorDescuento);
    else if (m_descuento->errorText() != OrdenIngresoService::kErrorDescuento ||
             OrdenIngresoService::descuentoValido(m_montos.descuento, m_montos.subtotal))
        m_descuento->setErrorText(QString());
}

QStringList OrdenNuevaPage::filasResumen() const
{
    QStringList out;
    for (QLabel *e : m_resumen->findChildren<QLabel *>(QStringLiteral("etiquetaCosto"))) {
        if (!e->isVisibleTo(m_resumen))
            continue;
        const QLabel *v = e == m_resumen->findChildren<QLabel *>(QStringLiteral("etiquetaCosto")).last()
                              ? m_valorTotal
                              : e->parentWidget()->findChildren<QLabel *>().last();
        out << e->text() + QLatin1Char(' ') + v->text();
    }
    return out;
}

// --- Part lines ---

void OrdenNuevaPage::_agregarRepuesto()
{
    auto *d = new FormDialog(QStringLiteral("¿Cómo querés agregar el repuesto?"), this);
    d->setObjectName(QStringLiteral("origenRepuesto"));
    d->addCloseButton();
    ClickablePanel *stock =
        opcion(QStringLiteral("inventory_2"), ThemeColor::Primary, QStringLiteral("Buscar en inventario"),
               QStringLiteral("Usa y descuenta del stock existente"), d);
    ClickablePanel *externo =
        opcion(QStringLiteral("shopping_cart"), ThemeColor::Muted, QStringLiteral("Repuesto externo"),
               QStringLiteral("Comprado especialmente, no está en stock"), d);
    stock->setObjectName(QStringLiteral("desdeStock"));
    externo->setObjectName(QStringLiteral("externo"));
    d->contentLayout()->addWidget(stock);
    d->contentLayout()->addWidget(externo);
    connect(stock, &QAbstractButton::clicked, this, [this, d] {
        d->close();
        QTimer::singleShot(0, this, &OrdenNuevaPage::_agregarRepuestoDesdeStock);
    });
    connect(externo, &QAbstractButton::clicked, this, [this, d] {
        d->close();
        QTimer::singleShot(0, this, &OrdenNuevaPage::_agregarRepuestoManual);
    });
    _abrirDialogo(d);
}

void OrdenNuevaPage::_agregarRepuestoDesdeStock()
{
    auto *d = new BuscarProductoDialog(this);
    connect(d, &BuscarProductoDialog::productoElegido, this,
            [this](const ProductoElegido &e) { _agregarLineaDeStock(e.producto, e.cantidad); });
    _abrirDialogo(d);
}

void OrdenNuevaPage::_agregarLineaDeStock(const Producto &producto, int cantidad)
{
    if (const std::optional<QString> error = OrdenIngresoService::agregarDesdeStock(m_lineas, producto, cantidad)) {
        MessageBar::show(this, *error);
        return;
    }
    _mostrarLineas();
}

void OrdenNuevaPage::_agregarRepuestoManual()
{
    auto *d = new FormDialog(QStringLiteral("Repuesto externo"), this);
    d->setObjectName(QStringLiteral("repuestoExterno"));
    d->setTitleIcon(QStringLiteral("shopping_cart"));
    auto *nota = etiqueta(QStringLiteral("Este repuesto fue comprado especialmente para esta reparación y no se "
                                         "descontará del inventario."),
                          TextRole::BodySmall, d);
    QuorvTheme::setTone(nota, QStringLiteral("muted"));
    d->contentLayout()->addWidget(nota);
    auto *nombre = new TextField(QStringLiteral("Nombre del repuesto *"), d);
    nombre->setObjectName(QStringLiteral("nombreRepuesto"));
    nombre->setHint(QStringLiteral("Ej: Pantalla Samsung A54"));
    d->contentLayout()->addWidget(nombre);
    auto *cantidad = new TextField(QStringLiteral("Cantidad *"), d);
    cantidad->setObjectName(QStringLiteral("cantidadRepuesto"));
    cantidad->setText(QStringLiteral("1"));
    auto *precio = new TextField(QStringLiteral("Precio unitario *"), d);
    precio->setObjectName(QStringLiteral("precioRepuesto"));
    auto *fila = new QHBoxLayout;
    fila->setSpacing(16);
    fila->addWidget(cantidad, 1, Qt::AlignTop);
    fila->addWidget(precio, 2, Qt::AlignTop);
    d->contentLayout()->addLayout(fila);
    QPushButton *agregar = d->addButtons(QStringLiteral("Agregar"));
    disconnect(agregar, nullptr, d, nullptr);
    connect(agregar, &QPushButton::clicked, this, [this, d, nombre, cantidad, precio] {
        const QString n = nombre->text().trimmed();
        const int q = cantidad->text().trimmed().toInt();
        const double p = precio->text().trimmed().toDouble();
        // Each refusal shows at its field; an external part bought for the repair has a price.
        nombre->setErrorText(n.isEmpty() ? QStringLiteral("Campo requerido") : QString());
        cantidad->setErrorText(OrdenMontos::errorCantidad(cantidad->text()).value_or(QString()));
        std::optional<QString> errorPrecio = OrdenMontos::errorMontoRequerido(precio->text(), OrdenMontos::kCampoPrecio);
        if (!errorPrecio && !(p > 0.0))
            errorPrecio = QStringLiteral("El precio unitario debe ser mayor a 0");
        if (!errorPrecio && cantidad->errorText().isEmpty())
            errorPrecio = OrdenMontos::errorLinea(q, p);
        precio->setErrorText(errorPrecio.value_or(QString()));
        if (n.isEmpty() || errorPrecio || !cantidad->errorText().isEmpty()) {
            MessageBar::warning(d, QStringLiteral("Completá todos los campos correctamente"));
            return;
        }
        d->accept();
        // External lines are never merged, not even with the same name.
        m_lineas.append({std::nullopt, n, q, p});
        _mostrarLineas();
    });
    _abrirDialogo(d);
}

void OrdenNuevaPage::_quitarRepuesto(int indice)
{
    if (indice < 0 || indice >= m_lineas.size())
        return;
    m_lineas.removeAt(indice);
    _mostrarLineas();
}

void OrdenNuevaPage::_mostrarLineas()
{
    while (QLayoutItem *item = m_lineasLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_lineas.size(); ++i) {
        const LineaRepuestoIngreso &l = m_lineas.at(i);
        auto *card = new PanelFrame(PanelFrame::Look::Card, QColor(), this);
        card->setObjectName(QStringLiteral("lineaRepuesto"));
        auto *fila = new QHBoxLayout(card);
        fila->setContentsMargins(12, 10, 8, 10);
        fila->setSpacing(12);
        fila->addWidget(new ThemeIcon(QStringLiteral("build_circle"), 32, ThemeColor::Primary, card), 0,
                        Qt::AlignVCenter);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto *nombre = etiqueta(l.nombre, TextRole::TitleSmall, card);
        nombre->setObjectName(QStringLiteral("nombreLinea"));
        textos->addWidget(nombre);
        auto *detalle = new QHBoxLayout;
        detalle->setSpacing(8);
        auto *texto = etiqueta(QStringLiteral("Cantidad: %1  ·  %2 c/u").arg(l.cantidad).arg(dinero(l.precioUnitario)),
                               TextRole::BodySmall, card);
        texto->setObjectName(QStringLiteral("detalleLinea"));
        QuorvTheme::setTone(texto, QStringLiteral("muted"));
        detalle->addWidget(texto);
        if (l.esManual()) {
            auto *tag = new Badge(QStringLiteral("externo"), QStringLiteral("repuesto externo"), card);
            tag->setColor(kNaranja);
            detalle->addWidget(tag);
        }
        detalle->addStretch(1);
        textos->addLayout(detalle);
        fila->addLayout(textos, 1);
        auto *monto = etiqueta(dinero(l.monto()), TextRole::TitleSmall, card);
        QuorvTheme::setTone(monto, QStringLiteral("primary"));
        monto->setWordWrap(false);
        fila->addWidget(monto, 0, Qt::AlignVCenter);
        auto *quitar = new IconButton(QStringLiteral("delete"), QStringLiteral("Quitar repuesto"), card,
                                      QColor(0xEF, 0x44, 0x44), 22);
        connect(quitar, &QToolButton::clicked, this, [this, i] { _quitarRepuesto(i); });
        fila->addWidget(quitar, 0, Qt::AlignVCenter);
        m_lineasLayout->addWidget(card);
    }
    m_sinRepuestos->setVisible(m_lineas.isEmpty());
    _actualizarCostoTotal();
}

QStringList OrdenNuevaPage::textosLineas() const
{
    QStringList out;
    for (int i = 0; i < m_lineasLayout->count(); ++i) {
        QWidget *card = m_lineasLayout->itemAt(i)->widget();
        const QString nombre = card->findChild<QLabel *>(QStringLiteral("nombreLinea"))->text();
        const QString detalle = card->findChild<QLabel *>(QStringLiteral("detalleLinea"))->text();
        const bool externo = card->findChild<Badge *>() != nullptr;
        out << nombre + QStringLiteral(" | ") + detalle + (externo ? QStringLiteral(" | externo") : QString());
    }
    return out;
}

// --- Photos ---

void OrdenNuevaPage::_mostrarOpcionesFoto()
{
    if (m_fotos.size() >= kMaxFotos)
        return;
    auto *d = new FormDialog(QStringLiteral("Agregar foto"), this);
    d->setObjectName(QStringLiteral("origenFoto"));
    d->addCloseButton();
    ClickablePanel *camara =
        opcion(QStringLiteral("photo_camera"), ThemeColor::Primary, QStringLiteral("Tomar foto"), QString(), d);
    ClickablePanel *galeria = opcion(QStringLiteral("photo_library"), ThemeColor::Primary,
                                     QStringLiteral("Seleccionar de galería"), QString(), d);
    camara->setObjectName(QStringLiteral("camara"));
    galeria->setObjectName(QStringLiteral("galeria"));
    d->contentLayout()->addWidget(camara);
    d->contentLayout()->addWidget(galeria);
    connect(camara, &QAbstractButton::clicked, this, [this, d] {
        d->close();
        QTimer::singleShot(0, this, [this] { _agregarFoto(true); });
    });
    connect(galeria, &QAbstractButton::clicked, this, [this, d] {
        d->close();
        QTimer::singleShot(0, this, [this] { _agregarFoto(false); });
    });
    _abrirDialogo(d);
}

void OrdenNuevaPage::_agregarFoto(bool camara)
{
    if (camara) {
        // The desktop has no camera source: the outcome is its error, as in the equipment editor.
        const AppError error(QStringLiteral("No hay ninguna cámara disponible"));
        Log::line(QStringLiteral("Error al tomar foto: ") + error.text());
        MessageBar::error(this, QStringLiteral("Error al acceder a la cámara: ") + error.message());
        return;
    }
    QPointer<OrdenNuevaPage> yo(this);
    QString ruta;
    try {
        ruta = selectorImagen() ? selectorImagen()(this) : elegirImagen(this);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al seleccionar imagen: ") + errorText(e));
        if (yo)
            MessageBar::error(this, QStringLiteral("Error al acceder a la galería"));
        return;
    }
    if (!yo || ruta.isEmpty() || m_fotos.size() >= kMaxFotos)
        return;
    m_fotos.append(ruta);
    m_fotosTile->setFotos(m_fotos);
}

void OrdenNuevaPage::_eliminarFoto(int indice)
{
    if (indice < 0 || indice >= m_fotos.size() || m_guardando)
        return;
    m_fotos.removeAt(indice);
    m_fotosTile->setFotos(m_fotos);
}

// --- Estimated date ---

void OrdenNuevaPage::_setFechaEstimada(const QDate &dia)
{
    if (dia.isValid())
        m_fechaEstimada = QDateTime(dia, QTime(0, 0));
    fijarTexto(m_textoFecha, m_fechaEstimada.isValid() ? m_fechaEstimada.toString(QStringLiteral("d/M/yyyy"))
                                                       : QStringLiteral("Sin fecha"));
}

void OrdenNuevaPage::_mostrarDatePicker()
{
    const QDate hoy = (reloj() ? reloj()() : QDateTime::currentDateTime()).date();
    auto *d = new DatePickerDialog(QStringLiteral("Fecha estimada"), this);
    d->setObjectName(QStringLiteral("elegirFecha"));
    d->calendar()->setDateRange(hoy, hoy.addDays(365));
    d->calendar()->setSelectedDate(m_fechaEstimada.isValid() ? m_fechaEstimada.date() : hoy.addDays(3));
    connect(d, &DatePickerDialog::dateChosen, this, &OrdenNuevaPage::_setFechaEstimada);
    _abrirDialogo(d);
}

// --- Save ---

IngresoOrden OrdenNuevaPage::_ingreso() const
{
    IngresoOrden in;
    in.clienteId = m_clienteElegido ? m_clienteElegido->id.value_or(0) : 0;
    if (m_equipo)
        in.equipoExistenteId = m_equipo->id;
    in.tipo = m_nuevo.tipo;
    in.marca = m_nuevo.marca;
    in.modelo = m_nuevo.modelo;
    in.serie = m_nuevo.serie;
    in.condicionFisica = m_condicion->text();
    in.accesorios = m_accesorios->text();
    in.observaciones = m_observaciones->text();
    Orden &o = in.orden;
    const int tecnico = m_tecnico->comboBox()->currentIndex();
    if (m_tecnico->isVisibleTo(this) && tecnico >= 0)
        o.tecnicoAsignado = m_tecnico->comboBox()->itemText(tecnico);
    o.problemaReportado = m_problema->text().trimmed();
    o.fechaEstimada = m_fechaEstimada;
    o.pinEquipo = OrdenMontos::pinEquipo(m_pin->text(), m_sinPin->isChecked(), m_olvido->isChecked());
    QString respaldo = OpcionRespaldo::porDefecto();
    if (QAbstractButton *b = m_respaldo->checkedButton())
        respaldo = b->objectName();
    const RespaldoOrden r = OrdenMontos::respaldo(respaldo, m_datosRespaldo->text());
    o.requiereRespaldo = r.requiereRespaldo;
    o.datosARespaldar = r.datosARespaldar;
    const PresupuestoOrden p =
        OrdenMontos::presupuesto(m_presupuesto->text(), m_sinLimite->isChecked(), m_soloDiagnostico->isChecked());
    o.presupuestoMaximo = p.presupuestoMaximo;
    o.sinLimitePresupuesto = p.sinLimitePresupuesto;
    o.tipoAutorizacion = m_autorizacion->checkedButton() ? m_autorizacion->checkedButton()->objectName()
                                                         : TipoAutorizacion::porDefecto();
    // Labour as typed now and the parts of the lines now; the rest from the last recomputation.
    o.costoManoObra = OrdenMontos::leerMonto(m_manoObra->text());
    o.costoRepuestos = _costoRepuestos();
    o.subtotal = m_montos.subtotal;
    o.descuento = m_montos.descuento;
    o.impuesto = m_montos.impuesto;
    o.total = m_montos.total;
    o.costoTotal = m_montos.total;
    in.lineas = m_lineas;
    return in;
}

void OrdenNuevaPage::_guardarOrden()
{
    if (m_guardando)
        return;
    if (!AuthService::instance().puede(moduleKey(), AccionPermiso::Crear)) {
        MessageBar::warning(this, QStringLiteral("No tenés permiso para crear en Órdenes"));
        return;
    }
    const AppLocalizations &l10n = AppLocalizations::of();
    Log::line(QStringLiteral("🔍 Iniciando validación del formulario..."));
    bool valido = m_problema->validate();
    valido = m_selector->validar() && valido;
    // The amounts, each at its field: labour first (its own message), then the discount's
    // bounds, the budget while it counts, and last the discount's place within the subtotal.
    std::optional<QString> fallaMonto;
    const auto revisar = [&fallaMonto](TextField *campo, const QString &nombre, bool cuenta = true) {
        const std::optional<QString> e = cuenta ? OrdenMontos::errorMonto(campo->text(), nombre) : std::nullopt;
        campo->setErrorText(e.value_or(QString()));
        if (e && !fallaMonto)
            fallaMonto = e;
    };
    revisar(m_manoObra, OrdenMontos::kCampoManoObra);
    revisar(m_descuento, OrdenMontos::kCampoDescuento);
    revisar(m_presupuesto, OrdenMontos::kCampoPresupuesto, m_presupuesto->isEnabled());
    if (!fallaMonto && !OrdenIngresoService::descuentoValido(m_montos.descuento, m_montos.subtotal)) {
        m_descuento->setErrorText(OrdenIngresoService::kErrorDescuento);
        fallaMonto = OrdenIngresoService::kErrorDescuento;
    }
    if (!valido || fallaMonto) {
        Log::line(QStringLiteral("❌ Formulario no válido"));
        MessageBar::warning(this, QStringLiteral("Por favor completa todos los campos requeridos"));
        return;
    }
    if (!m_clienteElegido) {
        Log::line(QStringLiteral("❌ Cliente no seleccionado"));
        MessageBar::show(this, l10n.mustSelectClient());
        return;
    }
    if (!m_equipo && m_nuevo.tipo.isEmpty()) {
        Log::line(QStringLiteral("❌ Tipo de equipo no seleccionado"));
        MessageBar::show(this, QStringLiteral("Debe seleccionar o ingresar un equipo"));
        return;
    }
    Log::line(QStringLiteral("✅ Validaciones pasadas"));
    Log::line(QStringLiteral("   - Cliente ID: %1").arg(m_clienteElegido->id.value_or(0)));
    Log::line(QStringLiteral("   - Tipo equipo: ") + (m_equipo ? m_equipo->tipo : m_nuevo.tipo));

    m_guardando = true;
    m_guardar->setBusy(true);
    if (m_fotos.isEmpty()) {
        _escribirIngreso({});
        return;
    }
    // Decoding and fitting the pictures can take a while: off the UI thread, then one write.
    auto *vigia = new QFutureWatcher<FotosComprimidas>(this);
    connect(vigia, &QFutureWatcher<FotosComprimidas>::finished, this, [this, vigia] {
        const FotosComprimidas r = vigia->result();
        vigia->deleteLater();
        if (!r.error.isEmpty()) {
            MessageBar::show(this,
                             AppLocalizations::of().errorSavingOrder() + QStringLiteral("\n\nDetalle: ") + r.error,
                             {.color = kAmbar, .durationMs = 5000});
            Log::line(QStringLiteral("❌ ERROR al guardar orden: ") + r.error);
            m_guardando = false;
            m_guardar->setBusy(false);
            return;
        }
        _escribirIngreso(r.jpeg);
    });
    vigia->setFuture(QtConcurrent::run(comprimir, m_fotos));
}

void OrdenNuevaPage::_escribirIngreso(const QList<QByteArray> &fotosJpeg)
{
    IngresoOrden in = _ingreso();
    in.fotosJpeg = fotosJpeg;
    IngresoGuardado guardado;
    try {
        guardado = OrdenIngresoService::guardarIngreso(in);
    } catch (const std::exception &e) {
        MessageBar::failure(this, AppLocalizations::of().errorSavingOrder() + QStringLiteral("\n\nDetalle: "), e,
                            {.color = kAmbar, .durationMs = 5000});
        m_guardando = false;
        m_guardar->setBusy(false);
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
    disconnect(imprimir, &QPushButton::clicked, d, &QDialog::accept);
    // Every choice closes the prompt, then the form; the chosen action runs on over the screen the
    // form returns to, where its errors can still be shown.
    auto elegir = [this, d, ordenId](int accion) {
        d->done(QDialog::Accepted);
        AppRouter *router = AppRouter::current();
        closePage(true);
        if (!router || accion == 0)
            return;
        QTimer::singleShot(0, router, [router, ordenId, accion] {
            QWidget *destino = router->currentPage();
            const QString prefijo = accion == 1 ? QStringLiteral("Error en vista previa: ") : QStringLiteral("Error: ");
            try {
                const std::optional<QVariantMap> fila = SQLiteService::getOrdenById(ordenId);
                if (!fila)
                    throw AppError(QStringLiteral("No se pudo cargar la orden"));
                const Orden orden = Orden::fromMap(*fila);
                const TallerConfig taller = ReciboService::leerTallerConfig();
                if (accion == 1) {
                    router->push(QStringLiteral("/ordenes/recibo/") + QString::number(ordenId),
                                 {.extra = QVariant::fromValue(std::pair(orden, taller))});
                    return;
                }
                QPointer<QWidget> guarda(destino);
                ReciboPrinter::generarYMostrarRecibo(
                    destino, orden, taller, [guarda](const std::optional<QString> &error) {
                        if (error && guarda)
                            MessageBar::error(guarda, QStringLiteral("Error: ") + *error);
                    });
            } catch (const std::exception &e) {
                if (destino)
                    MessageBar::error(destino, prefijo + userErrorText(e));
            }
        });
    };
    connect(vista, &QPushButton::clicked, this, [elegir] { elegir(1); });
    connect(imprimir, &QPushButton::clicked, this, [elegir] { elegir(2); });
    connect(d, &QDialog::rejected, this, [elegir] { elegir(0); }); // "Ahora no" and Escape
    _abrirDialogo(d);
}

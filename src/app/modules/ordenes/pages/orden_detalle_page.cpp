/*
 * Shows one saved order as a column of cards and lets a permitted user edit it in place or move it
 * to its next state. reload() reads the tax setting and the order's row into m_orden, and the
 * cards are then rebuilt from that row, as read-only texts or as fields depending on m_enEdicion.
 * Edits stay in the widgets and in m_estadoSeleccionado until guardarCambios() hands them to
 * OrdenEstadoService and reloads, while parts are written by their own section. After each step
 * _actualizarBarra() derives the visible buttons from that shared state.
 */
#include "modules/ordenes/pages/orden_detalle_page.h"

#include "core/database/database_error_text.h"
#include "core/regional/formato_moneda.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/dashboard/widgets/crear_caso_tecnico_dialog.h"
#include "modules/ordenes/orden_vista.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/services/impuesto_orden.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/editor_costos.h"
#include "modules/ordenes/widgets/recibo_printer.h"
#include "modules/ordenes/widgets/repuestos_orden_section.h"
#include "core/records/cliente.h"
#include "core/records/estado_orden_vista.h"
#include "core/records/orden.h"
#include "core/records/orden_montos.h"
#include "core/records/taller_config.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/layout_utils.h"
#include "shared/widgets/marked_text.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/app_router.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kAzul(0x4C73E6);
const QColor kNaranja(0xFA5F38);
const QColor kVerde(0x0BDA57);
const QColor kGris(0x6B7280);
// Widest the content column may grow, in pixels; on a wider window the rest becomes margin on both
// sides.
constexpr int kAnchoMaximo = 880;

// Builds a label whose text can be selected with the mouse and is also its accessible name. An
// empty `tono` leaves the colour to the text style.
QLabel *texto(const QString &t, TextRole rol, QWidget *parent, const QString &tono = QString())
{
    auto *l = new QLabel(t, parent);
    QuorvTheme::setTextStyle(l, rol);
    if (!tono.isEmpty())
        QuorvTheme::setTone(l, tono);
    l->setAccessibleName(t);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A null or absent column reads as an empty text, which is what the edit fields show and what
// _difiereDeLoGuardado() compares them with. Use opcional() where null must be told apart.
QString valor(const QVariantMap &fila, const char *campo)
{
    return fila.value(QLatin1String(campo)).toString();
}

// Only a null or absent column gives nullopt. A stored empty text comes back as an empty string,
// so callers that treat both alike must test for that too.
std::optional<QString> opcional(const QVariantMap &fila, const char *campo)
{
    const QVariant v = fila.value(QLatin1String(campo));
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

// A column that is null, absent or not a number reads as 0, so an order without amounts shows
// zeros.
double numero(const QVariantMap &fila, const char *campo)
{
    return fila.value(QLatin1String(campo)).toDouble();
}

// The null test comes first so that a date never set stays nullopt and is not handed to the parser
// as an empty text.
std::optional<QDateTime> fecha(const QVariantMap &fila, const char *campo)
{
    const QVariant v = fila.value(QLatin1String(campo));
    if (v.isNull())
        return std::nullopt;
    return IsoDate::parse(v.toString());
}

// A card caption: an icon and a small upper-case title.
QHBoxLayout *cabecera(const QString &icono, const QColor &color, const QString &titulo, QWidget *parent)
{
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    fila->addWidget(new ThemeIcon(icono, 18, color, parent));
    fila->addWidget(texto(titulo, TextRole::LabelLarge, parent), 1);
    return fila;
}

// The card gets no title of its own. The caption goes in as the first item of its content layout,
// and _actualizarCifras() relies on that position when it refills the cost card from item 1 on.
SectionCard *tarjeta(const QString &icono, const QColor &color, const QString &titulo, QWidget *parent)
{
    auto *c = new SectionCard(QString(), parent);
    c->contentLayout()->addLayout(cabecera(icono, color, titulo, c));
    return c;
}

// Appends a label and a right-aligned amount to the grid. The grid must already be installed on a
// widget, because both labels take g->parentWidget() as their parent. An invalid `color`, the
// default, keeps the theme's text colour.
void filaMonto(QGridLayout *g, const QString &etiqueta, const QString &monto, const QColor &color = QColor(),
               TextRole rol = TextRole::BodyMedium)
{
    // Taken before anything is added, so both cells land in one new row below the existing ones
    // and the order of the calls is the order on screen.
    const int r = g->rowCount();
    auto *parent = g->parentWidget();
    QLabel *e = texto(etiqueta, rol, parent);
    QLabel *m = texto(monto, rol, parent);
    if (color.isValid())
        for (QLabel *l : {e, m})
            l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    g->addWidget(e, r, 0);
    m->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(m, r, 1);
}

// The divider colour is read from the theme when the line is built and stays fixed in its style
// sheet until the card is refilled.
void linea(QVBoxLayout *col, QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFixedHeight(1);
    l->setStyleSheet(QStringLiteral("background: %1; border: none;")
                         .arg(QuorvTheme::rgba(QuorvTheme::current().colors.divider)));
    col->addWidget(l);
}

} // namespace

// Only the frame is built here. m_orden stays empty until reload() has read the order, so the
// methods that work on the order test it first.
OrdenDetallePage::OrdenDetallePage(qint64 ordenId, QWidget *parent)
    : ModulePage(QStringLiteral("ordenes"), parent), m_ordenId(ordenId), m_casoTecnico(&abrirDialogCrearCasoTecnico)
{
    setObjectName(QStringLiteral("ordenDetallePage"));
    _construirUi();
}

// Asked again on every call rather than kept, so a change of rights takes effect the next time the
// bar is updated or editing is requested.
bool OrdenDetallePage::puedeEditar() const
{
    return AuthService::instance().puede(QStringLiteral("ordenes"), AccionPermiso::Editar);
}

// Builds the parts that live as long as the page: top bar, content area and bottom bar. The cards
// are not made here; _construirContenido() puts them into m_columna and replaces them on each
// rebuild.
void OrdenDetallePage::_construirUi()
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_barra = new DetailTopBar(QStringLiteral("Detalles de la Orden"), this);
    connect(m_barra, &DetailTopBar::backRequested, this, &OrdenDetallePage::volver);
    m_vistaPrevia = new IconButton(QStringLiteral("visibility"), QStringLiteral("Vista previa del recibo"), m_barra);
    m_vistaPrevia->setObjectName(QStringLiteral("botonVistaPrevia"));
    connect(m_vistaPrevia, &QToolButton::clicked, this, &OrdenDetallePage::vistaPrevia);
    m_imprimir = new IconButton(QStringLiteral("print"), QStringLiteral("Imprimir recibo"), m_barra);
    m_imprimir->setObjectName(QStringLiteral("botonImprimir"));
    connect(m_imprimir, &QToolButton::clicked, this, &OrdenDetallePage::imprimirRecibo);
    for (QWidget *b : {static_cast<QWidget *>(m_vistaPrevia), static_cast<QWidget *>(m_imprimir)})
        m_barra->addButton(b);
    // Cancel and save sit in the same bar as preview and print. _actualizarBarra() shows one pair
    // or the other, depending on the mode.
    m_cancelar = m_barra->addCancelButton();
    connect(m_cancelar, &QPushButton::clicked, this, &OrdenDetallePage::cancelarEdicion);
    m_guardar = m_barra->addSaveButton();
    connect(m_guardar, &QPushButton::clicked, this, [this] { guardarCambios(); });
    col->addWidget(m_barra);

    m_estados = new ContentStates(this);
    m_estados->setRetryLabel(QStringLiteral("Actualizar"), QStringLiteral("refresh"));
    // The button of the error view runs the same reload() as the first load, so a failed read can
    // be repeated without leaving the page.
    connect(m_estados, &ContentStates::retryRequested, this, &OrdenDetallePage::reload);
    auto *scroll = new PlainScrollArea(m_estados);
    auto *lienzo = new QWidget(scroll);
    auto *centrado = new QHBoxLayout(lienzo);
    centrado->setContentsMargins(16, 16, 16, 16);
    m_contenido = new QWidget(lienzo);
    m_contenido->setObjectName(QStringLiteral("contenidoOrden"));
    m_contenido->setMaximumWidth(kAnchoMaximo);
    m_columna = new QVBoxLayout(m_contenido);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(12);
    // Full width up to its maximum, centred by the two stretches beside it.
    centrado->addStretch(1);
    m_contenido->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centrado->addWidget(m_contenido, 100);
    centrado->addStretch(1);
    scroll->setContent(lienzo);
    m_estados->setContent(scroll);
    col->addWidget(m_estados, 1);

    m_barraInferior = new QWidget(this);
    m_barraInferior->setObjectName(QStringLiteral("barraInferiorOrden"));
    auto *bi = new QHBoxLayout(m_barraInferior);
    bi->setContentsMargins(16, 10, 16, 12);
    bi->setSpacing(12);
    m_editar = new QPushButton(QStringLiteral("Editar"), m_barraInferior);
    m_editar->setObjectName(QStringLiteral("botonEditar"));
    m_editar->setAccessibleName(m_editar->text());
    m_editar->setIcon(MaterialIcons::icon(QStringLiteral("edit"), QuorvTheme::current().colors.icon, 18));
    QuorvTheme::setButtonVariant(m_editar, ButtonVariant::Outlined);
    connect(m_editar, &QPushButton::clicked, this, &OrdenDetallePage::alternarEdicion);
    m_primario = new QPushButton(m_barraInferior);
    m_primario->setObjectName(QStringLiteral("botonPrimario"));
    QuorvTheme::setButtonVariant(m_primario, ButtonVariant::Filled);
    connect(m_primario, &QPushButton::clicked, this, &OrdenDetallePage::accionPrimaria);
    bi->addWidget(m_editar, 1);
    bi->addWidget(m_primario, 2);
    col->addWidget(m_barraInferior);
    // Must stay after all the widgets above, since it touches both bars and their buttons. With no
    // order loaded yet it hides every action.
    _actualizarBarra();
}

// Reads everything again and ends in one of three ways: the content, an error text when the read
// throws, or "Orden no encontrada" when there is no such row. It serves the first load, the retry
// button, a discarded edit and the refresh after a save.
void OrdenDetallePage::reload()
{
    // Raises when the setting cannot be read. It stands before the try, so such a failure leaves
    // the method with m_orden and the cards as they were, and no amounts are worked out with a
    // missing tax.
    m_impuesto = OrdenMontos::leerImpuesto();
    // Reading again the order on screen keeps it shown (nothing is drawn before it is back):
    // hiding it would throw the focus out of the page.
    if (m_estados->state() != ContentStates::State::Content)
        m_estados->showLoading();
    try {
        m_orden = OrdenEstadoService::filaDeOrden(m_ordenId);
    } catch (const std::exception &e) {
        // Dropping the old row makes _actualizarBarra() hide every action and makes a pending
        // confirmation do nothing, so nobody acts on data that is no longer shown.
        m_orden.reset();
        m_estados->showError(falloParaMostrar(QStringLiteral("Error al cargar orden: "), e));
        _actualizarBarra();
        return;
    }
    if (!m_orden) {
        m_estados->showError(QStringLiteral("Orden no encontrada"));
        _actualizarBarra();
        return;
    }
    // During an edit the chosen state and the current parts cost are kept, because they may differ
    // from the row just read. Callers that want them taken from the row clear m_enEdicion first.
    if (!m_enEdicion)
        _llenarCamposDesdeOrden();
    _construirContenido();
    m_estados->showContent();
    // Needed although _construirContenido() has just made the same call: on a first load that one
    // ran before showContent(), while the state was still loading, and so left the buttons hidden.
    _actualizarBarra();
}

// Sets the two values that are kept outside the widgets. The texts, labour and discount are loaded
// from m_orden when their fields are built.
void OrdenDetallePage::_llenarCamposDesdeOrden()
{
    m_estadoSeleccionado = valor(*m_orden, "estado");
    m_costoRepuestos = numero(*m_orden, "costo_repuestos");
}

// Throws away all the cards and builds those of the current mode. m_orden must hold a row, as it
// is dereferenced without a test here and in the card builders.
void OrdenDetallePage::_construirContenido()
{
    clearLayout(m_columna);
    // These widgets go with the old column, and not every mode creates them again. Other methods
    // test the pointers for null to learn whether a field exists, so none may be left pointing at
    // a removed widget.
    m_diagnostico = m_solucion = m_selectorEstado = nullptr;
    m_editorCostos = nullptr;
    m_atrasada = nullptr;
    const QString titulo = QStringLiteral("Nº Orden ") + QString::number(m_ordenId);
    m_barra->setTitle(titulo);
    const Orden orden = Orden::fromMap(*m_orden);

    m_columna->addWidget(_tarjetaCabecera(titulo, orden));
    m_columna->addWidget(_tarjetaInformacion());
    if (m_enEdicion) {
        m_columna->addWidget(_tarjetaEstado());
        m_columna->addWidget(_tarjetaDiagnosticoEdicion());
    } else {
        _agregarTextosOrden();
    }
    m_columna->addWidget(_seccionRepuestos());
    if (m_enEdicion)
        m_columna->addWidget(_editorCostos());
    // Only the caption is made here; _actualizarCifras() adds the rows below it. That lets the
    // amounts be redrawn on each keystroke without rebuilding the fields being typed in.
    m_costos = tarjeta(QStringLiteral("payments"), kVerde, QStringLiteral("COSTOS"), m_contenido);
    m_costos->setObjectName(QStringLiteral("tarjetaCostos"));
    m_columna->addWidget(m_costos);
    m_columna->addWidget(_tarjetaTimeline(orden));
    m_columna->addStretch(1);

    // Called once m_costos and, when editing, the cost editor exist, because the handler of
    // costosActualizados updates both.
    m_repuestos->cargar();
    // The view has no fields that could differ from the saved order. In edit mode the flag is left
    // to the handlers that compare the fields.
    if (!m_enEdicion)
        m_hayCambios = false;
    _actualizarCifras();
    _actualizarBarra();
}

// Title, state badge, elapsed days and the overdue mark.
SectionCard *OrdenDetallePage::_tarjetaCabecera(const QString &titulo, const Orden &orden)
{
    const QVariantMap &o = *m_orden;
    QWidget *p = m_contenido;
    auto *c = new SectionCard(QString(), p);
    c->setObjectName(QStringLiteral("cabeceraOrden"));
    auto *fila = new QHBoxLayout;
    fila->addWidget(texto(titulo, TextRole::HeadlineSmall, c), 1);
    const EstadoOrdenVista::EstadoVisual ev = EstadoOrdenVista::estado(valor(o, "estado"));
    // The badge shows the stored state, not m_estadoSeleccionado, so a state chosen in edit mode
    // appears here only after it has been saved.
    auto *badge = new Badge(ev.texto, QStringLiteral("Estado"), c);
    badge->setObjectName(QStringLiteral("badgeEstado"));
    badge->setColor(ev.color);
    fila->addWidget(badge, 0, Qt::AlignVCenter);
    c->contentLayout()->addLayout(fila);
    auto *indicadores = new QHBoxLayout;
    indicadores->setSpacing(6);
    indicadores->addWidget(new ThemeIcon(QStringLiteral("schedule"), 16, kGris, c));
    indicadores->addWidget(
        texto(OrdenVista::diasTranscurridos(orden.fechaIngreso, QDateTime::currentDateTime()), TextRole::BodySmall,
              c, QStringLiteral("muted")));
    // m_atrasada is created only for an overdue order and stays null otherwise.
    if (orden.estaAtrasada()) {
        indicadores->addSpacing(16);
        indicadores->addWidget(new ThemeIcon(QStringLiteral("warning_amber"), 16, kNaranja, c));
        m_atrasada = new AccentLabel(QStringLiteral("ATRASADA"), kNaranja, c);
        m_atrasada->setObjectName(QStringLiteral("atrasada"));
        QuorvTheme::setTextStyle(m_atrasada, TextRole::LabelMedium);
        indicadores->addWidget(m_atrasada);
    }
    indicadores->addStretch(1);
    c->contentLayout()->addLayout(indicadores);
    return c;
}

// Customer, device and technician.
SectionCard *OrdenDetallePage::_tarjetaInformacion()
{
    const QVariantMap &o = *m_orden;
    QWidget *p = m_contenido;
    SectionCard *c = tarjeta(QStringLiteral("info_outline"), kAzul, QStringLiteral("INFORMACIÓN BÁSICA"), p);
    auto *cl = c->contentLayout();
    // Names wrap and an address ends in "…": however long, they never make the page wider.
    const auto nombre = [c](const QString &t, TextRole rol) {
        QLabel *l = texto(t, rol, c);
        l->setWordWrap(true);
        return l;
    };
    const auto dato = [c](const QString &icono, const QString &t) {
        auto *m = new MarkedText(QString(), TextRole::BodySmall, c);
        m->setIcon(icono, ThemeColor::Muted);
        // A shortened line needs no more width than the card has, which suits an e-mail address
        // that offers no good place to wrap.
        m->setElided(true);
        m->setText(t);
        return m;
    };
    cl->addWidget(texto(QStringLiteral("Cliente"), TextRole::LabelSmall, c, QStringLiteral("muted")));
    cl->addWidget(nombre(Cliente::nombreCompleto(valor(o, "cliente_nombre"), valor(o, "cliente_apellido")),
                         TextRole::TitleSmall));
    cl->addWidget(dato(QStringLiteral("phone"), valor(o, "cliente_telefono")));
    // Null leaves the line out, here and for the serial number and the technician below. The phone
    // line is added whatever its value.
    if (const auto email = opcional(o, "cliente_email"))
        cl->addWidget(dato(QStringLiteral("email"), *email));
    cl->addSpacing(6);
    cl->addWidget(texto(QStringLiteral("Equipo"), TextRole::LabelSmall, c, QStringLiteral("muted")));
    cl->addWidget(nombre(valor(o, "equipo_marca") + u' ' + valor(o, "equipo_modelo"), TextRole::TitleSmall));
    if (const auto serie = opcional(o, "equipo_serie"))
        cl->addWidget(nombre(QStringLiteral("Serie: ") + *serie, TextRole::BodySmall));
    if (const auto tecnico = opcional(o, "tecnico_asignado")) {
        cl->addSpacing(6);
        cl->addWidget(texto(QStringLiteral("Técnico Asignado"), TextRole::LabelSmall, c, QStringLiteral("muted")));
        cl->addWidget(nombre(*tecnico, TextRole::TitleSmall));
    }
    return c;
}

// Builds the state selector with every known state, whether or not the order may move to it. The
// check comes later, in confirmarCambioEstado(), once the user has picked one.
SectionCard *OrdenDetallePage::_tarjetaEstado()
{
    QWidget *p = m_contenido;
    SectionCard *c = tarjeta(QStringLiteral("swap_horiz"), kAzul, QStringLiteral("Cambiar estado"), p);
    m_selectorEstado = new TextField(QStringLiteral("Estado actual"), c, TextField::Mode::DropDown);
    m_selectorEstado->setObjectName(QStringLiteral("selectorEstado"));
    QComboBox *combo = m_selectorEstado->comboBox();
    for (const EstadoOrden &e : EstadoOrden::todos())
        combo->addItem(e.nombre, e.clave);
    const int actual = combo->findData(m_estadoSeleccionado);
    if (actual < 0)
        combo->addItem(m_estadoSeleccionado, m_estadoSeleccionado);
    combo->setCurrentIndex(combo->findData(m_estadoSeleccionado));
    // activated() is emitted only for a choice by the user, not for setCurrentIndex().
    // elegirEstado() can therefore put the selector back without calling itself again.
    connect(combo, &QComboBox::activated, this, [this, combo](int i) { elegirEstado(combo->itemData(i).toString()); });
    c->contentLayout()->addWidget(m_selectorEstado);
    return c;
}

// Diagnosis and solution, editable.
SectionCard *OrdenDetallePage::_tarjetaDiagnosticoEdicion()
{
    const QVariantMap &o = *m_orden;
    QWidget *p = m_contenido;
    SectionCard *c = new SectionCard(QString(), p);
    m_diagnostico = new TextField(QStringLiteral("Diagnóstico"), c, TextField::Mode::MultiLine);
    m_diagnostico->setObjectName(QStringLiteral("campoDiagnostico"));
    m_diagnostico->setLeadingIcon(QStringLiteral("search"));
    m_diagnostico->setHint(QStringLiteral("Sin diagnóstico aún"));
    m_diagnostico->setLines(5);
    m_diagnostico->setText(valor(o, "diagnostico"));
    m_solucion = new TextField(QStringLiteral("Solución"), c, TextField::Mode::MultiLine);
    m_solucion->setObjectName(QStringLiteral("campoSolucion"));
    m_solucion->setLeadingIcon(QStringLiteral("check"));
    m_solucion->setHint(QStringLiteral("Sin solución aplicada"));
    m_solucion->setLines(5);
    m_solucion->setText(valor(o, "solucion"));
    // Connected after the texts are set, so filling the fields does not run the handler. From then
    // on each keystroke compares the fields with the stored row and enables or disables "Guardar".
    for (TextField *f : {m_diagnostico, m_solucion}) {
        connect(f->plainTextEdit(), &QPlainTextEdit::textChanged, this, [this] {
            m_hayCambios = _difiereDeLoGuardado();
            _actualizarBarra();
        });
        c->contentLayout()->addWidget(f);
    }
    return c;
}

// Problem, diagnosis and solution as read-only cards.
void OrdenDetallePage::_agregarTextosOrden()
{
    const QVariantMap &o = *m_orden;
    QWidget *p = m_contenido;
    struct Seccion {
        const char *icono;
        QColor color;
        QString titulo;
        std::optional<QString> texto;
        QString vacio;
    };
    // Each entry carries its own placeholder, so the loop below draws the three cards by one rule.
    const QList<Seccion> secciones{
        {"warning_amber", kNaranja, QStringLiteral("PROBLEMA REPORTADO"),
         opcional(o, "problema_reportado").value_or(QStringLiteral("Sin descripción")), QString()},
        {"search", kAzul, QStringLiteral("DIAGNÓSTICO"), opcional(o, "diagnostico"),
         QStringLiteral("Sin diagnóstico aún")},
        {"check_circle", kVerde, QStringLiteral("SOLUCIÓN APLICADA"), opcional(o, "solucion"),
         QStringLiteral("Sin solución aplicada")},
    };
    for (const Seccion &s : secciones) {
        SectionCard *c = tarjeta(QString::fromLatin1(s.icono), s.color, s.titulo, p);
        // For diagnosis and solution, null and an empty text both lead to the muted italic
        // placeholder.
        const bool vacia = !s.texto || s.texto->isEmpty();
        QLabel *l = texto(vacia ? s.vacio : *s.texto, TextRole::BodyMedium, c,
                          vacia ? QStringLiteral("muted") : QString());
        l->setWordWrap(true);
        if (vacia) {
            QFont f = l->font();
            f.setItalic(true);
            l->setFont(f);
        }
        c->contentLayout()->addWidget(l);
        m_columna->addWidget(c);
    }
}

// Creates the parts section and connects its two signals. Loading is left to
// _construirContenido(), which calls cargar() once the rest of the column stands.
RepuestosOrdenSection *OrdenDetallePage::_seccionRepuestos()
{
    QWidget *p = m_contenido;
    // Parts: the editable card in edit mode, the read-only list in the view (read once here).
    m_repuestos = new RepuestosOrdenSection(m_ordenId, m_enEdicion, p);
    // A change of parts is written at once (with the order's amounts): it leaves nothing to save
    // or to discard, so it does not count as a change of the form.
    connect(m_repuestos, &RepuestosOrdenSection::costosActualizados, this, [this](double costo) {
        // The view shows the amounts stored with the order, so a parts sum reported there must not
        // replace them.
        if (!m_enEdicion)
            return;
        // Kept in the page as well as in the editor: if the cards are rebuilt during the edit,
        // _editorCostos() passes this value to the new editor.
        m_costoRepuestos = costo;
        if (m_editorCostos)
            m_editorCostos->setCostoRepuestos(costo);
        _actualizarCifras();
        _actualizarBarra();
    });
    connect(m_repuestos, &RepuestosOrdenSection::descuentoAjustado, this, [this](double descuento) {
        if (!m_editorCostos || !m_orden)
            return;
        // The adjusted discount also goes into the loaded row, because that row is the baseline
        // edicionCargada() takes when saving. Otherwise the page's copy would still hold the
        // earlier discount.
        m_orden->insert(QStringLiteral("descuento"), descuento);
        m_editorCostos->ajustarDescuento(descuento);
    });
    return m_repuestos;
}

// Labour and discount, editable, and the tax line.
EditorCostos *OrdenDetallePage::_editorCostos()
{
    const QVariantMap &o = *m_orden;
    m_editorCostos = new EditorCostos(
        {.pista = QStringLiteral("0.00"), .enFila = true, .resumen = EditorCostos::Resumen::LineaImpuesto}, m_contenido);
    // The tax comes from the last reload(), and guardarCambios() passes the same m_impuesto to the
    // save. The figures on screen and the amounts written thus rest on one setting.
    m_editorCostos->setImpuesto(m_impuesto);
    m_editorCostos->setCostoRepuestos(m_costoRepuestos);
    m_editorCostos->cargar(numero(o, "costo_mano_obra"), numero(o, "descuento"));
    // A refused amount is marked at its field as it is typed; the figures read such a text as 0.
    connect(m_editorCostos, &EditorCostos::montosEditados, this, [this] {
        // Compared rather than simply set to true, so typing an amount and then restoring it
        // disables "Guardar" again.
        m_hayCambios = _difiereDeLoGuardado();
        _actualizarCifras();
        _actualizarBarra();
    });
    return m_editorCostos;
}

// Null in the view, where no cost editor exists; the same holds for campoDescuento() and
// lineaImpuesto().
TextField *OrdenDetallePage::campoManoObra() const
{
    return m_editorCostos ? m_editorCostos->campoManoObra() : nullptr;
}

TextField *OrdenDetallePage::campoDescuento() const
{
    return m_editorCostos ? m_editorCostos->campoDescuento() : nullptr;
}

QLabel *OrdenDetallePage::lineaImpuesto() const
{
    return m_editorCostos ? m_editorCostos->lineaImpuesto() : nullptr;
}

// The intake date comes from the parsed order; the estimated and delivery dates come from the raw
// row, where null means not set. Only the estimated date can carry the "HOY" tag.
SectionCard *OrdenDetallePage::_tarjetaTimeline(const Orden &orden)
{
    const QVariantMap &o = *m_orden;
    QWidget *p = m_contenido;
    SectionCard *c = tarjeta(QStringLiteral("calendar_today"), kAzul, QStringLiteral("TIMELINE"), p);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(16);
    g->setVerticalSpacing(8);
    // Taken once for the card and used only to decide whether the estimated date falls on today's
    // calendar day, whatever the hour.
    const QDateTime ahora = QDateTime::currentDateTime();
    const auto estimada = fecha(o, "fecha_estimada");
    const auto entrega = fecha(o, "fecha_entrega");
    auto item = [&](int r, const QString &icono, const QColor &color, const QString &etiqueta, const QString &v,
                    bool hoy) {
        g->addWidget(new ThemeIcon(icono, 18, color, c), r, 0);
        g->addWidget(texto(etiqueta, TextRole::LabelSmall, c, QStringLiteral("muted")), r, 1);
        QLabel *lv = texto(v, TextRole::BodyMedium, c);
        g->addWidget(lv, r, 2);
        if (hoy) {
            auto *tag = new Badge(QStringLiteral("HOY"), QStringLiteral("Hoy"), c);
            tag->setColor(kNaranja);
            g->addWidget(tag, r, 3);
        }
    };
    item(0, QStringLiteral("login"), kAzul, QStringLiteral("Fecha de ingreso"),
         OrdenVista::fechaCorta(orden.fechaIngreso), false);
    // A missing estimated date turns the icon grey and shows "No definida". Testing `estimada`
    // first also keeps the same-day check from dereferencing an empty value.
    item(1, QStringLiteral("event"), estimada ? kNaranja : kGris, QStringLiteral("Fecha estimada"),
         estimada ? OrdenVista::fechaCorta(*estimada) : QStringLiteral("No definida"),
         estimada && OrdenVista::mismoDia(*estimada, ahora));
    item(2, QStringLiteral("check_circle"), entrega ? QColor(kVerde) : kGris, QStringLiteral("Fecha de entrega"),
         entrega ? OrdenVista::fechaCorta(*entrega) : QStringLiteral("Pendiente"), false);
    // The date column takes the spare width, so the icons and captions stay together on the left.
    g->setColumnStretch(2, 1);
    c->contentLayout()->addLayout(g);
    return c;
}

// The amounts as they stand in the cost editor, shared by the three getters below and by
// _actualizarCifras().
MontosOrden OrdenDetallePage::_montosEdicion() const
{
    if (m_editorCostos)
        return m_editorCostos->montos();
    // Without an editor only the parts count: with parts of 200 and a tax of 10 % the total is 200
    // + 20 = 220. This is not the saved order's total, which the view reads from its row.
    return OrdenMontos::calcular(0.0, m_costoRepuestos, 0.0, m_impuesto);
}

double OrdenDetallePage::subtotalEdicion() const
{
    return _montosEdicion().subtotal;
}

double OrdenDetallePage::descuentoEdicion() const
{
    return _montosEdicion().descuento;
}

double OrdenDetallePage::totalEdicion() const
{
    return _montosEdicion().total;
}

// Compares each existing field with the loaded row. Texts are compared as typed, so a trailing
// blank counts as a change although the save trims it. A null diagnosis equals an empty field,
// because valor() reads null as an empty text.
bool OrdenDetallePage::_difiereDeLoGuardado() const
{
    if (!m_enEdicion || !m_orden)
        return false;
    // Typing and then restoring a value leaves nothing to save or to discard.
    const QVariantMap &o = *m_orden;
    return (m_diagnostico && m_diagnostico->text() != valor(o, "diagnostico")) ||
           (m_solucion && m_solucion->text() != valor(o, "solucion")) ||
           (m_editorCostos && m_editorCostos->hayCambios()) || m_estadoSeleccionado != valor(o, "estado");
}

// Needs the cost editor, so it may be called only in edit mode. The text returned by validar() is
// shown as a warning and stops the save before anything is written.
bool OrdenDetallePage::_validarMontos()
{
    // The discount's place within the subtotal is the save's own check (its red bar).
    const std::optional<QString> primero = m_editorCostos->validar();
    if (primero)
        MessageBar::warning(this, *primero);
    return !primero;
}

// Redraws the rows of the cost card: live figures while editing, stored ones in the view. A later
// change of the tax setting therefore does not alter what a saved order shows. It does nothing
// until both the card and a row exist.
void OrdenDetallePage::_actualizarCifras()
{
    if (!m_costos || !m_orden)
        return;
    const QVariantMap &o = *m_orden;
    double manoObra, repuestos, descuento, impuesto, total;
    if (m_enEdicion && m_editorCostos) {
        const MontosOrden m = _montosEdicion();
        manoObra = m.manoObra;
        repuestos = m.repuestos;
        descuento = m.descuento;
        impuesto = m.impuesto;
        total = m.total;
    } else {
        manoObra = numero(o, "costo_mano_obra");
        repuestos = numero(o, "costo_repuestos");
        descuento = numero(o, "descuento");
        impuesto = numero(o, "impuesto");
        // A null total falls back to costo_total. The test is for null and not for 0, so an order
        // whose total really is 0 keeps it.
        total = o.value(QStringLiteral("total")).isNull() ? numero(o, "costo_total") : numero(o, "total");
    }
    // The card keeps its caption (the first item) and is refilled below it.
    QVBoxLayout *cl = m_costos->contentLayout();
    clearLayout(cl, 1);
    const FormatoMoneda moneda = FormatoMoneda::actual();
    // All the rows hang from this one widget, so the next refill removes them by clearing a single
    // item.
    auto *cuerpo = new QWidget(m_costos);
    auto *col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    auto *w1 = new QWidget(cuerpo);
    auto *gg1 = new QGridLayout(w1);
    gg1->setContentsMargins(0, 0, 0, 0);
    filaMonto(gg1, QStringLiteral("Mano de obra"), moneda.formatear(manoObra));
    filaMonto(gg1, QStringLiteral("Repuestos"), moneda.formatear(repuestos));
    col->addWidget(w1);
    linea(col, cuerpo);
    // Without discount and tax the subtotal would only repeat the total, so the whole block is
    // left out. With labour 100, parts 50, discount 10 and tax 10 %, it shows 150, -10 and 14
    // above a total of 154.
    if (descuento > 0 || impuesto > 0) {
        auto *w2 = new QWidget(cuerpo);
        auto *gg2 = new QGridLayout(w2);
        gg2->setContentsMargins(0, 0, 0, 0);
        filaMonto(gg2, QStringLiteral("SUBTOTAL"), moneda.formatear(manoObra + repuestos));
        if (descuento > 0)
            filaMonto(gg2, QStringLiteral("Descuento"), moneda.formatear(-descuento), QColor(0x10B981));
        if (impuesto > 0)
            filaMonto(gg2, QStringLiteral("Impuesto"), moneda.formatear(impuesto));
        col->addWidget(w2);
        linea(col, cuerpo);
    }
    auto *w3 = new QWidget(cuerpo);
    auto *gg3 = new QGridLayout(w3);
    gg3->setContentsMargins(0, 0, 0, 0);
    filaMonto(gg3, QStringLiteral("TOTAL"), moneda.formatear(total), QColor(), TextRole::TitleLarge);
    w3->setObjectName(QStringLiteral("filaTotal"));
    col->addWidget(w3);
    cl->addWidget(cuerpo);
}

// Derives visibility, enabled state and texts from the current fields alone, so it can be called
// after any change and as often as needed. A new button that depends on the mode belongs in
// `partes`.
void OrdenDetallePage::_actualizarBarra()
{
    // Both conditions are needed: a row may already be loaded while the loading or error view is
    // still on screen, and the actions must not show over those.
    const bool cargada = m_orden.has_value() && m_estados->state() == ContentStates::State::Content;
    const bool editar = puedeEditar();
    const std::pair<QWidget *, bool> partes[] = {
        {m_vistaPrevia, cargada && !m_enEdicion},
        {m_imprimir, cargada && !m_enEdicion},
        {m_cancelar, cargada && m_enEdicion},
        {m_guardar, cargada && m_enEdicion},
        {m_barraInferior, cargada && !m_enEdicion && editar},
    };
    // What comes out shows first and takes the focus from what goes: a focused button that hides
    // would hand it along the window's chain, out of the page to the side bar.
    for (const auto &[parte, visible] : partes)
        if (visible)
            parte->setVisible(true);
    _llevarFocoAntesDeOcultar(partes);
    for (const auto &[parte, visible] : partes)
        if (!visible)
            parte->setVisible(false);
    // A save runs in one call with nothing drawn meanwhile (m_guardando keeps out a second one):
    // disabling the pressed "Guardar" then would only throw its focus out of the page.
    m_guardar->setEnabled(m_hayCambios);
    if (m_orden) {
        // Worked out from the stored state, not from the selector, so the button offers the step
        // that follows what is saved.
        const EstadoOrdenVista::AccionPrimaria a = EstadoOrdenVista::accionPrimaria(valor(*m_orden, "estado"));
        m_primario->setText(a.texto);
        m_primario->setAccessibleName(a.texto);
        // The last state leaves the main button with nothing to do: disabled with the focus, it
        // would hand it out of the page as hiding does.
        if (!a.destino && window()->focusWidget() == m_primario && m_editar->isVisibleTo(this))
            m_editar->setFocus(Qt::OtherFocusReason);
        m_primario->setEnabled(a.destino.has_value());
        // The last state's button is greyed in the state button's own look, its words readable.
        QuorvTheme::setButtonFill(m_primario, QColor(a.color));
    }
}

// Moves the focus on only when the focused widget is about to be hidden; a focus anywhere else
// stays where it is. It must run after the new parts are shown and before the old ones are hidden.
void OrdenDetallePage::_llevarFocoAntesDeOcultar(std::span<const std::pair<QWidget *, bool>> partes)
{
    // The window's own focus: while a question is open over it, the one it gets back on closing.
    QWidget *foco = window()->focusWidget();
    // The ancestor test covers the bottom bar, which hides as one part while the focus sits on a
    // button inside it.
    const bool seVa = foco && std::ranges::any_of(partes, [foco](const auto &p) {
        return !p.second && (p.first == foco || p.first->isAncestorOf(foco));
    });
    if (!seVa)
        return;
    // In edit mode the first field on screen; back in the view, the button that opened it.
    QWidget *destino = nullptr;
    if (m_enEdicion)
        destino = m_selectorEstado ? static_cast<QWidget *>(m_selectorEstado) : m_diagnostico;
    else if (m_editar->isVisibleTo(this))
        destino = m_editar;
    if (destino)
        destino->setFocus(Qt::OtherFocusReason);
}

// Enters edit mode, or leaves it by way of cancelarEdicion() so that unsaved changes are still
// asked about. The right to edit is checked here too, whatever the bar happens to show.
void OrdenDetallePage::alternarEdicion()
{
    if (m_enEdicion) {
        cancelarEdicion();
        return;
    }
    if (!m_orden || !puedeEditar())
        return;
    m_enEdicion = true;
    m_hayCambios = false;
    // Swaps the read-only cards for fields filled from the row already in memory; the order is not
    // read again.
    _construirContenido();
    _actualizarBarra();
}

void OrdenDetallePage::cancelarEdicion()
{
    if (m_hayCambios) {
        ConfirmDialog::askDiscardChangesThen(this, [this] {
            // The answer arrives later, so the state is checked again: a save finished meanwhile
            // has cleared m_hayCambios, and one still running must not lose its fields.
            if (m_hayCambios && !m_guardando)
                _descartarEdicion();
        });
        return;
    }
    _descartarEdicion();
}

void OrdenDetallePage::_descartarEdicion()
{
    // Cleared before reload(), which refills the chosen state and the parts cost from the row only
    // outside edit mode.
    m_enEdicion = false;
    m_hayCambios = false;
    // Parts changes are already written: read the order again so the figures match them.
    reload();
}

// Saves the whole edit in edit mode, or only m_estadoSeleccionado in the view. It returns false
// when no order is loaded, a save is already running, an amount is refused or the service throws;
// that last failure is shown as a message and not passed on.
bool OrdenDetallePage::guardarCambios()
{
    if (!m_orden || m_guardando)
        return false;
    if (m_enEdicion && !_validarMontos())
        return false;
    // Set after the checks, so a refused amount cannot leave it on. From here both the failure
    // path and the success path must clear it, or no later save would start.
    m_guardando = true;
    _actualizarBarra();
    bool ok = false;
    try {
        if (m_enEdicion) {
            // A missing field and one holding only blanks both give nullopt; any other text is
            // trimmed before it is saved.
            auto recortado = [](TextField *f) -> std::optional<QString> {
                const QString t = f ? f->text().trimmed() : QString();
                return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
            };
            // The fields were filled from m_orden: only what differs from it is written.
            OrdenEstadoService::guardarEdicion(m_ordenId, OrdenEstadoService::edicionCargada(*m_orden),
                                               {.diagnostico = recortado(m_diagnostico),
                                                .solucion = recortado(m_solucion),
                                                .manoObra = OrdenMontos::leerMonto(m_editorCostos->campoManoObra()->text()),
                                                .descuento = descuentoEdicion(),
                                                .estado = m_estadoSeleccionado},
                                               m_impuesto);
        } else {
            OrdenEstadoService::cambiarEstado(m_ordenId, m_estadoSeleccionado);
        }
        ok = true;
    } catch (const std::exception &e) {
        m_guardando = false;
        // In the view accionPrimaria() had already set the new state, so it is put back to the
        // stored one. In edit mode the choice and the fields stay as they are, and the user can
        // correct them and try again.
        if (!m_enEdicion)
            m_estadoSeleccionado = valor(*m_orden, "estado");
        _actualizarBarra();
        MessageBar::failure(this, QStringLiteral("Error al actualizar la orden: "), e);
        return false;
    }
    // Edit mode ends before reload(), so the page comes back as the view, with every value taken
    // from the row just written.
    m_enEdicion = false;
    m_hayCambios = false;
    // Remembered until the page closes, when volver() passes it to closePage().
    m_guardado = ok;
    m_guardando = false;
    reload();
    MessageBar::success(this, QStringLiteral("Orden actualizada exitosamente"));
    return true;
}

// Checks the change, asks the user and runs `siConfirma` only after a yes. What happens then is up
// to the caller: accionPrimaria() saves at once, elegirEstado() only changes the selection.
void OrdenDetallePage::confirmarCambioEstado(const QString &destino, std::function<void()> siConfirma)
{
    if (!m_orden)
        return;
    // The change is judged from the stored state, not from one chosen but not yet saved. The copy
    // also lets the answer check that the order is still in the state the question spoke of.
    const QString guardado = valor(*m_orden, "estado");
    if (!EstadoOrden::de(guardado).permitePasarA(destino)) {
        MessageBar::warning(this, OrdenEstadoService::kNoPermitido);
        return;
    }
    // Opened, not run: the click or accessibility action that asked returns while the question
    // is shown.
    m_dialogoEstado = ConfirmDialog::askThen(
        this, QStringLiteral("¿Confirmar cambio de estado?"), OrdenEstadoService::textoConfirmacion(guardado, destino),
        QStringLiteral("Confirmar"),
        [this, destino, guardado, siConfirma = std::move(siConfirma)] {
            // The page may have been reloaded while the question was open. If the order is gone or
            // its state has changed, the yes no longer fits and is dropped.
            if (!m_orden || valor(*m_orden, "estado") != guardado)
                return;
            // Delivery first offers to record a technical case, and the change of state waits for
            // that dialog's callback. An empty m_casoTecnico skips the offer and goes straight on.
            if (destino == EstadoOrden::entregado && m_casoTecnico) {
                const auto marca = opcional(*m_orden, "equipo_marca");
                const auto modelo = opcional(*m_orden, "equipo_modelo");
                // Brand and model are joined only when both are present; with either one null the
                // dialog gets no device at all.
                const std::optional<QString> equipo =
                    marca && modelo ? std::optional<QString>(*marca + u' ' + *modelo) : std::nullopt;
                // The callback may run after the page has been destroyed. The guarded pointer
                // turns null then, and neither the message nor `siConfirma`, which uses the page,
                // is reached.
                QPointer<OrdenDetallePage> yo(this);
                m_casoTecnico(this, m_ordenId, opcional(*m_orden, "problema_reportado"), opcional(*m_orden, "solucion"),
                              equipo, [yo, siConfirma](bool guardadoCaso) {
                                  if (!yo)
                                      return;
                                  if (guardadoCaso)
                                      MessageBar::success(yo, QStringLiteral("✅ Caso técnico guardado"));
                                  // Outside the test on purpose: declining to record a case does
                                  // not stop the delivery the user has already confirmed.
                                  siConfirma();
                              });
                return;
            }
            siConfirma();
        },
        ButtonVariant::Accent);
}

// Moves the order to the next state and saves it in one step, without entering edit mode. The last
// state has no destination, and the method then does nothing.
void OrdenDetallePage::accionPrimaria()
{
    if (!m_orden)
        return;
    const auto a = EstadoOrdenVista::accionPrimaria(valor(*m_orden, "estado"));
    if (!a.destino)
        return;
    const QString destino = *a.destino;
    confirmarCambioEstado(destino, [this, destino] {
        // Set before the save because, outside edit mode, guardarCambios() takes the new state
        // from this field.
        m_estadoSeleccionado = destino;
        guardarCambios();
    });
}

// Handles a pick in the selector. The widget has already moved to the new entry, so it is put back
// at the end and moves again only if the user confirms. Nothing is written until "Guardar".
void OrdenDetallePage::elegirEstado(const QString &clave)
{
    if (clave != m_estadoSeleccionado) {
        confirmarCambioEstado(clave, [this, clave] {
            m_estadoSeleccionado = clave;
            m_hayCambios = _difiereDeLoGuardado();
            if (m_selectorEstado)
                m_selectorEstado->comboBox()->setCurrentIndex(
                    m_selectorEstado->comboBox()->findData(m_estadoSeleccionado));
            _actualizarBarra();
        });
    }
    // Until the answer the selector shows the state in force.
    if (m_selectorEstado)
        m_selectorEstado->comboBox()->setCurrentIndex(m_selectorEstado->comboBox()->findData(m_estadoSeleccionado));
    _actualizarBarra();
}

// Pairs the order in memory with workshop data read at the moment of the call, so a receipt
// carries the current workshop details without the order being read again.
std::optional<std::pair<Orden, TallerConfig>> OrdenDetallePage::_ordenYTaller()
{
    if (!m_orden)
        return std::nullopt;
    return std::make_pair(Orden::fromMap(*m_orden), ReciboService::leerTallerConfig());
}

void OrdenDetallePage::imprimirRecibo()
{
    run(QStringLiteral("Error al imprimir recibo: "), [this] {
        const auto datos = _ordenYTaller();
        if (!datos)
            return;
        QPointer<OrdenDetallePage> yo(this);
        ReciboPrinter::generarYMostrarRecibo(this, datos->first, datos->second,
                                             [yo](const std::optional<QString> &error) {
                                                 // The result may arrive after the page is gone,
                                                 // hence the guarded pointer. No error text means
                                                 // success, and nothing is shown.
                                                 if (yo && error)
                                                     MessageBar::failure(yo, QStringLiteral("Error al imprimir recibo: "),
                                                                         AppError(*error));
                                             });
    });
}

void OrdenDetallePage::vistaPrevia()
{
    run(QStringLiteral("Error en vista previa: "), [this] {
        const auto datos = _ordenYTaller();
        if (!datos)
            return;
        // The pair travels with the navigation, and the receipt route uses it when its order id
        // matches the one in the path, which saves a second read. An order without an id would
        // give path 0, which that route answers with the not-found page.
        router().push(QStringLiteral("/ordenes/recibo/") + QString::number(datos->first.id.value_or(0)),
                      {.extra = QVariant::fromValue(*datos), .context = this});
    });
}

void OrdenDetallePage::volver()
{
    // leaveConfirming() comes first so that pending changes are dealt with before closing.
    // m_guardado is read when the page closes, and so includes a save made after it was opened.
    leaveConfirming([this] { closePage(m_guardado); });
}

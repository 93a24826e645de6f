/*
 * Builds the cards of the intake form and ties their fields to one BorradorOrden. The handlers
 * write into the draft as soon as a field changes, so there is no separate step to collect the
 * values. They hold the draft by reference, so it must outlive the cards. Data flows from the
 * widgets to the draft; a later change made directly in the draft does not reach the widgets. Two
 * helpers carry the shared behaviour: pairs of exclusive boxes and groups of radio buttons
 * identified by key.
 */
#include "modules/ordenes/widgets/ingreso_secciones.h"

#include "core/theme/app_fonts.h"
#include "l10n/app_localizations.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/equipo_selector_widget.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/regional_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace IngresoUi {

QLabel *etiqueta(const QString &texto, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setAccessibleName(texto);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, rol);
    return l;
}

// Changes a label made by etiqueta: setting the text alone would leave a screen reader with the
// old accessible name.
void fijarTexto(QLabel *l, const QString &texto)
{
    l->setText(texto);
    l->setAccessibleName(texto);
}

ClickablePanel *opcion(const QString &icono, ThemeColor color, const QString &titulo, const QString &subtitulo,
                       QWidget *parent)
{
    auto *panel = new ClickablePanel(PanelFrame::Look::Card, QColor(), titulo, parent);
    auto *fila = new QHBoxLayout(panel);
    fila->setContentsMargins(16, 12, 16, 12);
    auto *cabecera = new IconHeading(icono, color, titulo, panel, 28);
    // The heading covers the panel, so it lets mouse events through and the click lands on the
    // panel.
    cabecera->setAttribute(Qt::WA_TransparentForMouseEvents);
    cabecera->setSubtitle(subtitulo);
    fila->addWidget(cabecera);
    return panel;
}

} // namespace IngresoUi

namespace {

// Two boxes side by side that exclude each other; either one disables `campo`.
void casillasExclusivas(SectionCard *card, QCheckBox *a, QCheckBox *b, TextField *campo,
                        const std::function<void()> &alCambiar)
{
    for (QCheckBox *c : {a, b})
        c->setAccessibleName(c->text());
    auto *fila = new QHBoxLayout;
    fila->setSpacing(24);
    fila->addWidget(a);
    fila->addWidget(b);
    fila->addStretch(1);
    card->contentLayout()->addLayout(fila);
    // Reads both boxes afresh, so it is correct whichever of them changed. The field is disabled
    // but not cleared: its text, and the copy in the draft, remain next to the flag.
    const auto actualizar = [a, b, campo, alCambiar] {
        campo->setEnabled(!a->isChecked() && !b->isChecked());
        alCambiar();
    };
    // With b on, ticking a unticks b; b's own handler then runs with a on and b off, and a's
    // handler updates once more with the same state. The callback may therefore run twice for one
    // click, but does not see both boxes on. The test of `on` lets a box be unticked without
    // touching the other, so both can be off.
    QObject::connect(a, &QCheckBox::toggled, card, [b, actualizar](bool on) {
        if (on)
            b->setChecked(false);
        actualizar();
    });
    QObject::connect(b, &QCheckBox::toggled, card, [a, actualizar](bool on) {
        if (on)
            a->setChecked(false);
        actualizar();
    });
}

// One radio button per choice, the default checked; the checked key goes to `clave`.
QButtonGroup *opciones(SectionCard *card, const QList<OpcionOrden> &lista, const QString &porDefecto, QString &clave)
{
    auto *grupo = new QButtonGroup(card);
    for (const OpcionOrden &o : lista) {
        auto *r = new QRadioButton(o.etiqueta, card);
        // The key travels as the object name; the handler below and opcionDe both read it from
        // there, so it must not be renamed.
        r->setObjectName(o.clave);
        r->setAccessibleName(o.etiqueta);
        // Checked before the handler is connected, so building the card writes nothing to `clave`;
        // it keeps its value until the choice changes.
        r->setChecked(o.clave == porDefecto);
        grupo->addButton(r);
        card->contentLayout()->addWidget(r);
    }
    // One change fires this twice, for the button going off and for the one going on. Asking the
    // group for its checked button gives the new key both times. `clave` is held by reference and
    // must outlive the card.
    QObject::connect(grupo, &QButtonGroup::buttonToggled, card, [grupo, &clave, porDefecto] {
        clave = grupo->checkedButton() ? grupo->checkedButton()->objectName() : porDefecto;
    });
    return grupo;
}

// Returns nullptr for a key that is not in the group. The cast holds because `opciones` adds
// nothing but radio buttons.
QRadioButton *opcionDe(const QButtonGroup *grupo, const QString &clave)
{
    for (QAbstractButton *b : grupo->buttons())
        if (b->objectName() == clave)
            return static_cast<QRadioButton *>(b);
    return nullptr;
}

} // namespace

SeccionCliente::SeccionCliente(BorradorOrden &borrador, QWidget *parent)
    : SectionCard(AppLocalizations::of().client(), parent)
{
    setIcon(QStringLiteral("person"));
    m_campo = new ClienteIdField(this);
    connect(m_campo, &ClienteIdField::clienteCambiado, this, [this, &borrador](const std::optional<Cliente> &c) {
        // The draft is updated before the signal goes out, so a receiver already finds the new
        // customer in it.
        borrador.cliente = c;
        emit clienteCambiado(c);
    });
    connect(m_campo->busqueda(), &TextField::textChanged, this,
            [this, &borrador] { borrador.textoCliente = m_campo->busqueda()->text(); });
    contentLayout()->addWidget(m_campo);
}

SeccionEquipo::SeccionEquipo(BorradorOrden &borrador, QWidget *parent) : SectionCard(QStringLiteral("Equipo"), parent)
{
    setIcon(QStringLiteral("devices"));
    m_selector = new EquipoSelectorWidget(this);
    // Both reports go through the draft's own methods instead of being assigned to its fields. The
    // card does not fetch the customer: the selector has to be given it through setCliente.
    connect(m_selector, &EquipoSelectorWidget::equipoElegido, this,
            [&borrador](const std::optional<Equipo> &e) { borrador.elegirEquipo(e); });
    connect(m_selector, &EquipoSelectorWidget::camposCambiados, this,
            [&borrador](const CamposEquipoNuevo &c) { borrador.setCamposNuevos(c); });
    contentLayout()->addWidget(m_selector);
}

SeccionProblema::SeccionProblema(BorradorOrden &borrador, QWidget *parent)
    : SectionCard(QStringLiteral("Problema reportado"), parent)
{
    setIcon(QStringLiteral("report_problem"));
    m_problema = new TextField(QString(), this, TextField::Mode::MultiLine);
    m_problema->setObjectName(QStringLiteral("problemaReportado"));
    m_problema->setLines(3);
    RegionalTexts::follow(m_problema, [campo = m_problema] {
        campo->setLabel(AppLocalizations::of().describeProblem());
        campo->setHint(AppLocalizations::of().describeProblemHint());
    });
    // Text made of spaces alone counts as empty. An empty result means there is no error; the
    // draft still receives the text untrimmed.
    m_problema->setValidator([](const QString &t) {
        return t.trimmed().isEmpty() ? QStringLiteral("Este campo es obligatorio") : QString();
    });
    connect(m_problema, &TextField::textChanged, this, [this, &borrador] { borrador.problema = m_problema->text(); });
    contentLayout()->addWidget(m_problema);
}

SeccionAcceso::SeccionAcceso(BorradorOrden &borrador, QWidget *parent)
    : SectionCard(QStringLiteral("Acceso al equipo"), parent)
{
    setIcon(QStringLiteral("lock"));
    m_pin = new TextField(QStringLiteral("PIN/Contraseña"), this);
    m_pin->setObjectName(QStringLiteral("pinEquipo"));
    m_pin->setLeadingIcon(QStringLiteral("password"));
    m_pin->setHint(QStringLiteral("Ej: 1234, patrón, huella"));
    connect(m_pin, &TextField::textChanged, this, [this, &borrador] { borrador.pin = m_pin->text(); });
    contentLayout()->addWidget(m_pin);
    m_sinPin = new QCheckBox(QStringLiteral("Sin contraseña"), this);
    m_olvido = new QCheckBox(QStringLiteral("Olvidó la contraseña"), this);
    // Both flags are written on each change, so unticking one box for the other leaves no stale
    // flag in the draft.
    casillasExclusivas(this, m_sinPin, m_olvido, m_pin, [this, &borrador] {
        borrador.sinContrasena = m_sinPin->isChecked();
        borrador.olvidoContrasena = m_olvido->isChecked();
    });
}

SeccionRespaldo::SeccionRespaldo(BorradorOrden &borrador, QWidget *parent)
    : SectionCard(QStringLiteral("Respaldo de datos"), parent)
{
    setIcon(QStringLiteral("backup"));
    // The radio buttons are added to the layout here, which places them above the text field
    // created next.
    m_respaldo = opciones(this, OpcionRespaldo::opciones(), OpcionRespaldo::porDefecto(), borrador.respaldo);
    m_datos = new TextField(QStringLiteral("Datos a respaldar"), this, TextField::Mode::MultiLine);
    m_datos->setObjectName(QStringLiteral("datosARespaldar"));
    m_datos->setLines(2);
    m_datos->setHint(QStringLiteral("Ej: Fotos, contactos, WhatsApp..."));
    connect(m_datos, &TextField::textChanged, this, [this, &borrador] { borrador.datosRespaldo = m_datos->text(); });
    contentLayout()->addWidget(m_datos);
    // The field shows while the `requiere` choice is checked. That key must be among
    // OpcionRespaldo::opciones(), since the button is used without a null test. Hiding the field
    // keeps its text in the draft.
    const auto actualizar = [this] { m_datos->setVisible(opcion(OpcionRespaldo::requiere)->isChecked()); };
    connect(m_respaldo, &QButtonGroup::buttonToggled, this, actualizar);
    // The default was checked before this handler was connected, so the first visibility has to be
    // set by hand.
    actualizar();
}

QRadioButton *SeccionRespaldo::opcion(const QString &clave) const
{
    return opcionDe(m_respaldo, clave);
}

SeccionPresupuesto::SeccionPresupuesto(BorradorOrden &borrador, QWidget *parent)
    : SectionCard(QStringLiteral("Presupuesto"), parent)
{
    setIcon(QStringLiteral("attach_money"));
    m_presupuesto = new TextField(QStringLiteral("Presupuesto máximo"), this);
    m_presupuesto->setObjectName(QStringLiteral("presupuestoMaximo"));
    m_presupuesto->setLeadingIcon(QStringLiteral("payments"));
    // This hint steers on-screen keyboards and does not reject letters; the check of the amount is
    // errorMonto below.
    m_presupuesto->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_presupuesto, &TextField::textChanged, this, [this, &borrador](const QString &t) {
        // The draft takes the text as typed, even when it is not a valid amount. The message is
        // recomputed on each change, and a missing error becomes an empty string, which replaces
        // the previous message.
        borrador.presupuesto = m_presupuesto->text();
        m_presupuesto->setErrorText(OrdenMontos::errorMonto(t, OrdenMontos::kCampoPresupuesto).value_or(QString()));
    });
    contentLayout()->addWidget(m_presupuesto);
    m_sinLimite = new QCheckBox(QStringLiteral("Sin límite"), this);
    m_soloDiagnostico = new QCheckBox(QStringLiteral("Solo diagnóstico"), this);
    casillasExclusivas(this, m_sinLimite, m_soloDiagnostico, m_presupuesto, [this, &borrador] {
        borrador.sinLimite = m_sinLimite->isChecked();
        borrador.soloDiagnostico = m_soloDiagnostico->isChecked();
    });
}

SeccionAutorizaciones::SeccionAutorizaciones(BorradorOrden &borrador, QWidget *parent)
    : SectionCard(QStringLiteral("Autorizaciones"), parent)
{
    setIcon(QStringLiteral("verified_user"));
    // No other field depends on this choice, so the handler inside `opciones` is enough to keep
    // the draft current.
    m_autorizacion =
        opciones(this, TipoAutorizacion::opciones(), TipoAutorizacion::porDefecto(), borrador.autorizacion);
}

QRadioButton *SeccionAutorizaciones::opcion(const QString &clave) const
{
    return opcionDe(m_autorizacion, clave);
}

/*
 * Builds the three cards that edit one workshop record: currency, taxes and payment policies. The
 * provider holds the record, and each notification from it is copied into m_config, from which
 * _llenar fills the inputs. Saving goes the other way: _guardar turns one card's inputs into
 * fields through Reglas and hands them to the provider. A card is known by its index (0 currency,
 * 1 taxes, 2 policies), and _acciones, _llenar and _guardar must agree on it. The constructor
 * builds all the cards before it connects and loads, because filling one card refreshes the
 * subtitles of all three.
 */
#include "modules/configuracion/widgets/configuracion_adicional_widget.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/models/configuracion_adicional_reglas.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/marked_text.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

using Reglas = ConfiguracionAdicionalReglas;

namespace {

const QColor kVerde(0x2E, 0x7D, 0x32);
const QColor kNaranja(0xEF, 0x6C, 0x00);
const QColor kAzul(0x19, 0x76, 0xD2);

QLabel *nota(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, TextRole::BodySmall);
    return l;
}

// Restricts typing to text that matches the whole pattern or could still grow into a match.
// QLineEdit applies a validator to the user's edits, not to text set from code, so this does not
// check what a stored record contains. The validator is a child of the field and is deleted with
// it.
void soloConPatron(TextField *campo, const QString &patron)
{
    campo->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), campo));
}

// Keeps only the leading part of typed text that is a number with up to two decimals.
void soloDecimal(TextField *campo)
{
    QLineEdit *e = campo->lineEdit();
    // textEdited fires for the user's edits but not for setText, so the correction below does not
    // call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
        const QString queda = Reglas::filtrarDecimal(texto);
        // Writing back only when something was cut matters because setText moves the cursor to the
        // end, which would disturb an edit in the middle of the number.
        if (queda != texto)
            e->setText(queda);
    });
}

// Lays out a title and subtitle on the left and the switch on the right. The switch and the
// subtitle may arrive without a parent: both are reparented to the row, which then owns them.
QWidget *filaInterruptor(QCheckBox *interruptor, const QString &titulo, QWidget *subtitulo, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    auto *textos = new QVBoxLayout;
    auto *t = new QLabel(titulo, w);
    QuorvTheme::setTextStyle(t, TextRole::TitleSmall);
    textos->addWidget(t);
    subtitulo->setParent(w);
    // Only a plain label is styled here. Another kind of widget, such as the MarkedText of the tax
    // card, keeps the style it was created with.
    if (auto *l = qobject_cast<QLabel *>(subtitulo)) {
        l->setWordWrap(true);
        QuorvTheme::setTextStyle(l, TextRole::BodySmall);
    }
    textos->addWidget(subtitulo);
    fila->addLayout(textos, 1);
    interruptor->setParent(w);
    // The checkbox has no text of its own, so without this a screen reader would have no title to
    // announce for it.
    interruptor->setAccessibleName(titulo);
    fila->addWidget(interruptor);
    return w;
}

} // namespace

ConfiguracionAdicionalWidget::ConfiguracionAdicionalWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("configuracionAdicional"));
    // Must come before the cards are built, since _acciones reads it to enable each save button.
    // It is read once, so a later change of rights does not reach an existing widget.
    m_puedeEditar = AuthService::instance().puede(QStringLiteral("configuracion"), AccionPermiso::Editar);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_cuerpo = new QStackedWidget(this);
    m_error = new QLabel(QStringLiteral("Error al cargar configuración"), m_cuerpo);
    static_cast<QLabel *>(m_error)->setAlignment(Qt::AlignCenter);
    m_tarjetas = new QWidget(m_cuerpo);
    auto *tarjetas = new QVBoxLayout(m_tarjetas);
    tarjetas->setContentsMargins(0, 0, 0, 0);
    tarjetas->setSpacing(8);
    // The subtitles start empty and are set by _actualizarSubtitulos. That method uses all three
    // card pointers, so the builders must not change an input once its signal is connected: their
    // own card is not assigned until they return.
    m_tarjetaMoneda =
        new SeccionColapsable(QStringLiteral("Moneda predeterminada"), QString(), QStringLiteral("attach_money"),
                              _construirMoneda(), kVerde, false, m_tarjetas);
    m_tarjetaImpuestos =
        new SeccionColapsable(QStringLiteral("Configuración de impuestos"), QString(), QStringLiteral("percent"),
                              _construirImpuestos(), kNaranja, false, m_tarjetas);
    m_tarjetaPoliticas =
        new SeccionColapsable(QStringLiteral("Políticas de pago"), QString(), QStringLiteral("handshake"),
                              _construirPoliticas(), kAzul, false, m_tarjetas);
    for (SeccionColapsable *t : {m_tarjetaMoneda, m_tarjetaImpuestos, m_tarjetaPoliticas})
        tarjetas->addWidget(t);
    m_cuerpo->addWidget(m_error);
    m_cuerpo->addWidget(m_tarjetas);
    col->addWidget(m_cuerpo);

    connect(&AppProviders::current().configuracion(), &ConfiguracionProvider::changed, this,
            &ConfiguracionAdicionalWidget::_alCambiarRegistro);
    _cargarDatos();
}

// Creates the button row of one card and stores both buttons under its index. The index is
// captured by value, so each pair keeps acting on its own card.
QWidget *ConfiguracionAdicionalWidget::_acciones(int tarjeta, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 8, 0, 0);
    fila->addStretch(1);
    m_cancelar[tarjeta] = new QPushButton(QStringLiteral("Cancelar"), w);
    m_cancelar[tarjeta]->setAccessibleName(QStringLiteral("Cancelar"));
    QuorvTheme::setButtonVariant(m_cancelar[tarjeta], ButtonVariant::Text);
    m_guardar[tarjeta] = new BusyButton(QStringLiteral("Guardar"), ButtonVariant::Filled, w);
    m_guardar[tarjeta]->setIcon(MaterialIcons::icon(QStringLiteral("save"), Qt::white, 18));
    // The missing right blocks saving only; the inputs and the cancel button stay usable.
    m_guardar[tarjeta]->setEnabled(m_puedeEditar);
    fila->addWidget(m_cancelar[tarjeta]);
    fila->addWidget(m_guardar[tarjeta]);
    // Cancelling reads nothing again: it refills this card from m_config, the last record
    // received, and leaves the inputs of the other cards alone.
    connect(m_cancelar[tarjeta], &QPushButton::clicked, this, [this, tarjeta] { _llenar(tarjeta); });
    connect(m_guardar[tarjeta], &QPushButton::clicked, this, [this, tarjeta] { _guardar(tarjeta); });
    return w;
}

QWidget *ConfiguracionAdicionalWidget::_construirMoneda()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(nota(QStringLiteral("Configurá la moneda que usás en tu taller"), w));
    auto *fila = new QHBoxLayout;
    m_moneda = new TextField(QStringLiteral("Código de moneda"), w);
    m_moneda->setHint(QStringLiteral("UYU, USD, ARS"));
    // The lower bound of zero lets the field be emptied. "US" can be typed on the way to "USD",
    // while a fourth letter or a lowercase one is refused. Whether a short code may be saved is
    // decided by validarMoneda.
    soloConPatron(m_moneda, QStringLiteral("[A-Z]{0,3}"));
    m_simbolo = new TextField(QStringLiteral("Símbolo"), w);
    m_simbolo->setHint(QStringLiteral("$U, $, S/"));
    // A symbol may hold any character, such as "$U" or "S/", so only its length is limited.
    m_simbolo->lineEdit()->setMaxLength(3);
    fila->addWidget(m_moneda, 2);
    fila->addWidget(m_simbolo, 1);
    col->addLayout(fila);
    col->addWidget(_acciones(0, w));
    return w;
}

QWidget *ConfiguracionAdicionalWidget::_construirImpuestos()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(nota(QStringLiteral("Ajustá el porcentaje de impuestos aplicable a tus servicios"), w));
    m_impuestos = new QCheckBox;
    m_estadoImpuestos = new MarkedText(QString(), TextRole::BodySmall);
    col->addWidget(filaInterruptor(m_impuestos, QStringLiteral("Activar impuestos"), m_estadoImpuestos, w));
    auto *fila = new QHBoxLayout;
    m_tipo = new TextField(QStringLiteral("Tipo de impuesto"), w);
    m_tipo->setHint(QStringLiteral("IVA, IGV, ITBMS"));
    soloConPatron(m_tipo, QStringLiteral("[A-Z ]{0,10}"));
    m_tasa = new TextField(QStringLiteral("Tasa (%)"), w);
    m_tasa->setHint(QStringLiteral("22.0"));
    m_tasa->setFixedWidth(120);
    soloDecimal(m_tasa);
    fila->addWidget(m_tipo, 1);
    fila->addWidget(m_tasa);
    col->addLayout(fila);
    col->addWidget(_acciones(1, w));
    // The status text is written only here, so it stays empty until the signal is emitted for the
    // first time.
    connect(m_impuestos, &QCheckBox::toggled, this, [this](bool on) {
        m_estadoImpuestos->setText(on ? QStringLiteral("✅ Los impuestos se aplicarán en las órdenes")
                                      : QStringLiteral("⚠️ Los impuestos NO se aplicarán"));
    });
    return w;
}

QWidget *ConfiguracionAdicionalWidget::_construirPoliticas()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(nota(QStringLiteral("Establecé las reglas de pago para tu taller"), w));
    m_anticipo = new QCheckBox;
    col->addWidget(filaInterruptor(m_anticipo, QStringLiteral("Requiere anticipo"),
                                   new QLabel(QStringLiteral("Solicitar pago anticipado a los clientes")), w));
    m_porcentaje = new TextField(QStringLiteral("Porcentaje de anticipo"), w);
    m_porcentaje->setHint(QStringLiteral("50"));
    m_porcentaje->setHelperText(QStringLiteral("Porcentaje del total a pagar por adelantado"));
    soloDecimal(m_porcentaje);
    m_plazo = new TextField(QStringLiteral("Plazo de pago (días)"), w);
    m_plazo->setHint(QStringLiteral("7"));
    m_plazo->setHelperText(QStringLiteral("Días para pagar el saldo restante"));
    // Accepts digits or nothing, so a sign or a decimal point cannot be typed. No upper limit is
    // set here.
    soloConPatron(m_plazo, QStringLiteral("[0-9]*"));
    m_descuento = new TextField(QStringLiteral("Descuento pago anticipado"), w);
    m_descuento->setHint(QStringLiteral("0"));
    m_descuento->setHelperText(QStringLiteral("Descuento si pagan todo al retirar"));
    soloDecimal(m_descuento);
    m_notas = new TextField(QStringLiteral("Notas adicionales (opcional)"), w, TextField::Mode::MultiLine);
    m_notas->setLines(3);
    m_notas->setHint(QStringLiteral("Ej: No se aceptan cheques, solo efectivo o transferencia"));
    m_notas->setHelperText(QStringLiteral("Información extra sobre políticas de pago"));
    for (TextField *f : {m_porcentaje, m_plazo, m_descuento, m_notas})
        col->addWidget(f);
    col->addWidget(_acciones(2, w));
    // Hiding the percentage does not clear it: its text is still passed on when the card is saved,
    // and it reappears if the switch is turned on again.
    connect(m_anticipo, &QCheckBox::toggled, this, [this](bool on) {
        m_porcentaje->setVisible(on);
        _actualizarSubtitulos();
    });
    // The notes are left out because the card's subtitle does not use them.
    for (TextField *f : {m_porcentaje, m_plazo, m_descuento})
        connect(f, &TextField::textChanged, this, &ConfiguracionAdicionalWidget::_actualizarSubtitulos);
    return w;
}

void ConfiguracionAdicionalWidget::_cargarDatos()
{
    // Never raises: a failed read leaves the holder without a record.
    AppProviders::current().configuracion().getTallerConfig(true);
    // Called directly so that the right page is chosen even if the read sends no notification. If
    // one was sent, a second pass with the same record changes nothing.
    _alCambiarRegistro();
}

void ConfiguracionAdicionalWidget::_alCambiarRegistro()
{
    const std::optional<TallerConfig> &registro = AppProviders::current().configuracion().tallerConfig();
    // The last record and the inputs are kept while the error page shows. If the same record comes
    // back, the cards return with their inputs as they were.
    if (!registro) {
        m_cuerpo->setCurrentWidget(m_error);
        return;
    }
    m_cuerpo->setCurrentWidget(m_tarjetas);
    const ConfigMap nuevo = registro->toConfigMap();
    // A notification that brings an equal record must not refill the cards, or it would wipe out
    // what the user is typing.
    if (m_registro && *m_registro == nuevo)
        return;
    m_registro = nuevo;
    // Has to be set before the loop, because _llenar and the subtitles read m_config and not the
    // provider.
    m_config = *registro;
    for (int t = 0; t < 3; ++t)
        _llenar(t);
}

// Puts the saved values of one card back into its inputs. Any index other than 0 or 1 is treated
// as the policies card.
void ConfiguracionAdicionalWidget::_llenar(int tarjeta)
{
    const TallerConfig &c = m_config;
    if (tarjeta == 0) {
        m_moneda->setText(c.moneda.value_or(QString()));
        m_simbolo->setText(c.simboloMoneda.value_or(QString()));
    } else if (tarjeta == 1) {
        m_tipo->setText(c.tipoImpuesto.value_or(QString()));
        m_tasa->setText(Reglas::textoDecimal(c.tasaImpuesto, QString()));
        m_impuestos->setChecked(c.impuestoHabilitado.value_or(false));
        // setChecked emits toggled only when the state changes. A new checkbox is already
        // unchecked, so a record with taxes off would leave the status text empty without this.
        // When the state did change, the same text is simply set twice.
        emit m_impuestos->toggled(m_impuestos->isChecked());
    } else {
        m_anticipo->setChecked(c.requiereAnticipo.value_or(false));
        // Set directly for the same reason: with the switch already off, setChecked(false) emits
        // nothing and the percentage would stay visible.
        m_porcentaje->setVisible(m_anticipo->isChecked());
        m_porcentaje->setText(Reglas::textoDecimal(c.porcentajeAnticipo, QStringLiteral("50")));
        // The defaults only fill the inputs. A record without a term shows "7", but filling the
        // card does not write that to the record.
        m_plazo->setText(c.plazoPagoDias ? QString::number(*c.plazoPagoDias) : QStringLiteral("7"));
        m_descuento->setText(Reglas::textoDecimal(c.descuentoPagoAnticipado, QStringLiteral("0")));
        m_notas->setText(c.notasPoliticas.value_or(QString()));
    }
    // Needed even though the policy inputs refresh the subtitles themselves: the currency and tax
    // inputs have no such connection, and a text that does not change sends no signal.
    _actualizarSubtitulos();
}

// The first two subtitles describe the saved record, so typing a new currency does not alter them
// before it is saved. The policies subtitle is built from the current inputs and follows the
// typing.
void ConfiguracionAdicionalWidget::_actualizarSubtitulos()
{
    m_tarjetaMoneda->setSubtitulo(Reglas::subtituloMoneda(m_config));
    m_tarjetaImpuestos->setSubtitulo(Reglas::subtituloImpuestos(m_config));
    m_tarjetaPoliticas->setSubtitulo(
        Reglas::resumenPoliticas(m_anticipo->isChecked(), m_porcentaje->text(), m_plazo->text(), m_descuento->text()));
}

void ConfiguracionAdicionalWidget::_guardar(int tarjeta)
{
    // Stays empty when the inputs are accepted; otherwise it holds the message to show.
    std::optional<QString> rechazo;
    Reglas::Campos campos;
    QString exito;
    if (tarjeta == 0) {
        rechazo = Reglas::validarMoneda(m_moneda->text(), m_simbolo->text());
        campos = Reglas::camposMoneda(m_moneda->text(), m_simbolo->text());
        exito = QStringLiteral("✅ Moneda actualizada");
    } else if (tarjeta == 1) {
        rechazo = Reglas::validarImpuesto(m_tipo->text(), m_tasa->text());
        // The fields are built from the tax texts only once validation has accepted them.
        if (!rechazo)
            campos = Reglas::camposImpuesto(m_tipo->text(), m_tasa->text(), m_impuestos->isChecked());
        exito = QStringLiteral("✅ Impuestos actualizados");
    } else {
        campos = Reglas::camposPoliticas(m_anticipo->isChecked(), m_porcentaje->text(), m_plazo->text(),
                                         m_descuento->text(), m_notas->text());
        exito = QStringLiteral("✅ Políticas de pago guardadas");
    }
    // Returns before the button turns busy and before anything is written, so the user can correct
    // the inputs in place.
    if (rechazo) {
        MessageBar::warning(this, *rechazo);
        return;
    }
    m_guardar[tarjeta]->setBusy(true);
    try {
        // The holder reads the record again and notifies: every card refills from it.
        AppProviders::current().configuracion().updateTallerFields(campos);
        // Reached only if the update did not throw. On failure the inputs keep what was typed, and
        // both paths go on to release the button.
        MessageBar::success(this, exito);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("❌ Error: "), e);
    }
    m_guardar[tarjeta]->setBusy(false);
    // Comes after the busy state ends so that the user's right has the last word on whether the
    // button is enabled.
    m_guardar[tarjeta]->setEnabled(m_puedeEditar);
}

/*
 * Lets the user either pick one of the customer's registered devices or type in a new one.
 * setCliente loads the devices when the customer changes; the list, the switch and the chosen
 * device then decide what _actualizar shows, and the other methods change one of these and call
 * it. Choices leave through equipoElegido and typed text through camposCambiados. Filling the
 * drop-down triggers the same signal as a user's pick, so m_llenandoLista must be set around any
 * refill.
 */
#include "modules/ordenes/widgets/equipo_selector_widget.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "modules/ordenes/widgets/ingreso_secciones.h"
#include "core/records/largo_maximo.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/info_rows.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using IngresoUi::etiqueta;
using IngresoUi::kTeal;

// The serial number is added only when there is one, because two devices of the same make and
// model would otherwise read alike: "<description>  ·  S/N: 123".
QString textoItem(const Equipo &e)
{
    QString t = e.descripcionCorta();
    if (e.numeroSerie && !e.numeroSerie->isEmpty())
        t += QStringLiteral("  ·  S/N: ") + *e.numeroSerie;
    return t;
}

} // namespace

// Creates every block once, both the one for an existing device and the one for a new device; the
// closing _actualizar() hides those that do not apply while there are no devices.
EquipoSelectorWidget::EquipoSelectorWidget(QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    m_aviso = new PanelFrame(PanelFrame::Look::Tint, kTeal, this);
    m_aviso->setObjectName(QStringLiteral("avisoEquipos"));
    auto *fa = new QHBoxLayout(m_aviso);
    fa->setContentsMargins(14, 10, 14, 10);
    auto *info =
        new IconHeading(QStringLiteral("info"), ThemeColor::Primary, QString(), m_aviso, 20, TextRole::BodyMedium);
    m_textoAviso = info->titleLabel();
    fa->addWidget(info, 1);
    col->addWidget(m_aviso);

    auto *filaSwitch = new QWidget(this);
    auto *fs = new QVBoxLayout(filaSwitch);
    fs->setContentsMargins(0, 0, 0, 0);
    fs->setSpacing(2);
    m_interruptor = new QCheckBox(QStringLiteral("Usar equipo existente"), filaSwitch);
    m_interruptor->setObjectName(QStringLiteral("usarEquipoExistente"));
    m_interruptor->setAccessibleName(m_interruptor->text());
    fs->addWidget(m_interruptor);
    m_subtitulo = etiqueta(QString(), TextRole::BodySmall, filaSwitch);
    QuorvTheme::setTone(m_subtitulo, QStringLiteral("muted"));
    m_subtitulo->setContentsMargins(28, 0, 0, 0);
    fs->addWidget(m_subtitulo);
    col->addWidget(filaSwitch);
    connect(m_interruptor, &QCheckBox::toggled, this, &EquipoSelectorWidget::_onInterruptor);

    m_desplegable = new TextField(QStringLiteral("Seleccionar equipo *"), this, TextField::Mode::DropDown);
    m_desplegable->setObjectName(QStringLiteral("seleccionarEquipo"));
    m_desplegable->setLeadingIcon(QStringLiteral("devices"));
    m_desplegable->setHint(QStringLiteral("Seleccionar equipo"));
    // This signal also fires when code changes the index, which is why _onElegir checks
    // m_llenandoLista.
    connect(m_desplegable->comboBox(), &QComboBox::currentIndexChanged, this, &EquipoSelectorWidget::_onElegir);
    col->addWidget(m_desplegable);

    m_cajaElegido = new PanelFrame(PanelFrame::Look::Tint, kTeal, this);
    m_cajaElegido->setObjectName(QStringLiteral("equipoSeleccionado"));
    auto *ce = new QVBoxLayout(m_cajaElegido);
    ce->setContentsMargins(14, 12, 14, 12);
    ce->setSpacing(6);
    auto *cab = new IconHeading(QStringLiteral("check_circle"), ThemeColor::Primary,
                                QStringLiteral("Equipo seleccionado"), m_cajaElegido, 20);
    QuorvTheme::setTone(cab->titleLabel(), QStringLiteral("primary"));
    ce->addWidget(cab);
    m_filasElegido = new InfoRows(m_cajaElegido);
    m_filasElegido->setColon(true);
    m_filasElegido->setContentsMargins(32, 0, 0, 0);
    ce->addWidget(m_filasElegido);
    col->addWidget(m_cajaElegido);

    m_campos = new QWidget(this);
    auto *cc = new QVBoxLayout(m_campos);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(12);
    m_tipo = new TextField(QStringLiteral("Tipo de equipo *"), m_campos);
    m_tipo->setObjectName(QStringLiteral("tipoEquipo"));
    m_tipo->setLeadingIcon(QStringLiteral("category"));
    m_tipo->setHelperText(QStringLiteral("Describe el tipo de equipo/artículo a reparar"));
    m_tipo->setHint(QStringLiteral("Ej: Laptop, Lavarropas, Celular, Bicicleta, Moto..."));
    // The type is the one field of a new device with a validator here; brand, model and serial
    // number may stay empty.
    m_tipo->setValidator([](const QString &t) {
        return TextFold::enBlanco(t) ? QStringLiteral("Debe ingresar el tipo de equipo") : QString();
    });
    m_marca = new TextField(QStringLiteral("Marca"), m_campos);
    m_marca->setObjectName(QStringLiteral("marcaEquipo"));
    m_marca->setLeadingIcon(QStringLiteral("business"));
    m_marca->setHint(QStringLiteral("Ej: Samsung, HP, Whirlpool..."));
    m_modelo = new TextField(QStringLiteral("Modelo"), m_campos);
    m_modelo->setObjectName(QStringLiteral("modeloEquipo"));
    m_modelo->setLeadingIcon(QStringLiteral("phone_android"));
    m_modelo->setHint(QStringLiteral("Ej: Galaxy S21, EliteBook 840..."));
    m_serie = new TextField(QStringLiteral("Número de serie"), m_campos);
    m_serie->setObjectName(QStringLiteral("serieEquipo"));
    m_serie->setLeadingIcon(QStringLiteral("qr_code"));
    m_serie->setHint(QStringLiteral("Número de serie o IMEI"));
    cc->addWidget(m_tipo);
    for (TextField *f : {m_marca, m_modelo, m_serie})
        cc->addWidget(f);
    // The bounds of the device editor's fields: a device taken in here is one it can edit.
    for (const auto &[campo, columna] : {std::pair<TextField *, const char *>{m_tipo, "tipo"},
                                         {m_marca, "marca"},
                                         {m_modelo, "modelo"},
                                         {m_serie, "numero_serie"}})
        campo->setMaxLength(LargoMaximo::maximo(QStringLiteral("equipos"), QLatin1String(columna)),
                            TextField::Counter::NearLimit);
    col->addWidget(m_campos);
    for (TextField *f : {m_tipo, m_marca, m_modelo, m_serie})
        connect(f, &TextField::textChanged, this, &EquipoSelectorWidget::_notificarCambios);
    // The serial number has a second connection. Qt calls slots in the order they were connected,
    // so camposCambiados goes out before the lookup runs.
    connect(m_serie, &TextField::textChanged, this, &EquipoSelectorWidget::_verificarSerieExistente);

    _actualizar();
}

// Compares the customers by presence and id. Receiving the same id again, for example with an
// edited name, replaces the stored record but does not query the devices again, so the switch and
// the choice stay as they are.
void EquipoSelectorWidget::setCliente(const std::optional<Cliente> &cliente)
{
    const std::optional<qint64> antes = m_cliente ? m_cliente->id : std::nullopt;
    const std::optional<qint64> ahora = cliente ? cliente->id : std::nullopt;
    // Presence is compared separately because a customer without an id and no customer at all both
    // give an empty id.
    const bool cambia = m_cliente.has_value() != cliente.has_value() || antes != ahora;
    m_cliente = cliente;
    if (cambia)
        _cargarEquiposCliente();
}

// Without a stored customer there is nothing to query: the list, switch and choice are reset and
// the listeners are told that no device is chosen.
void EquipoSelectorWidget::_cargarEquiposCliente()
{
    if (!m_cliente || !m_cliente->id) {
        // The list is emptied before the switch goes off, because unchecking it runs
        // _onInterruptor and _actualizar at once, and they should already see no devices. If a
        // device was chosen, that path emits equipoElegido(nullopt) and the emit below repeats it,
        // so listeners must accept it twice.
        m_equipos.clear();
        m_interruptor->setChecked(false);
        m_elegido.reset();
        _actualizar();
        emit equipoElegido(std::nullopt);
        return;
    }
    try {
        QList<Equipo> equipos = EquipoProvider::equiposDeCliente(*m_cliente->id);
        m_equipos = std::move(equipos);
    } catch (const std::exception &e) {
        // A failed query is logged and treated as a customer without devices, which leaves the
        // fields for a new device usable.
        Log::line(QStringLiteral("Error cargando equipos del cliente: ") + errorText(e));
        m_equipos.clear();
    }
    _actualizar();
}

// Brings every visible part in line with the list, the switch and the chosen device. It emits
// nothing itself, so callers announce their own changes.
void EquipoSelectorWidget::_actualizar()
{
    const bool hay = !m_equipos.isEmpty();
    m_textoAviso->setText(QStringLiteral("Este cliente tiene %1 equipo(s) registrado(s)").arg(m_equipos.size()));
    m_textoAviso->setAccessibleName(m_textoAviso->text());
    m_aviso->setVisible(hay);
    // The parent is the row that holds both the switch and its subtitle, so the two are hidden
    // together.
    m_interruptor->parentWidget()->setVisible(hay);
    const bool existente = usarExistente();
    m_subtitulo->setText(existente ? QStringLiteral("Selecciona un equipo de la lista")
                                   : QStringLiteral("Registrar un equipo nuevo"));
    m_subtitulo->setAccessibleName(m_subtitulo->text());

    // The drop-down holds the devices in list order, the chosen one selected.
    m_llenandoLista = true;
    QComboBox *combo = m_desplegable->comboBox();
    combo->clear();
    // -1 means no row is selected and remains when nothing is chosen or the chosen device is not
    // in the list.
    int actual = -1;
    for (int i = 0; i < m_equipos.size(); ++i) {
        combo->addItem(textoItem(m_equipos.at(i)));
        if (m_elegido && m_equipos.at(i) == *m_elegido)
            actual = i;
    }
    // Needed even for -1, since a combo box may select its first row by itself when items are
    // added to an empty one.
    combo->setCurrentIndex(actual);
    m_llenandoLista = false;

    m_desplegable->setVisible(existente);
    m_cajaElegido->setVisible(existente && m_elegido.has_value());
    m_campos->setVisible(!existente);
    // The rows are built anew from the chosen device; optional values that are absent or empty get
    // no row, so a device with just a type shows one.
    if (m_elegido) {
        m_filasElegido->clear();
        _construirDetailRow(QStringLiteral("Tipo"), m_elegido->tipo);
        if (m_elegido->marca && !m_elegido->marca->isEmpty())
            _construirDetailRow(QStringLiteral("Marca"), *m_elegido->marca);
        if (m_elegido->modelo && !m_elegido->modelo->isEmpty())
            _construirDetailRow(QStringLiteral("Modelo"), *m_elegido->modelo);
        if (m_elegido->numeroSerie && !m_elegido->numeroSerie->isEmpty())
            _construirDetailRow(QStringLiteral("Serie"), *m_elegido->numeroSerie);
    }
}

void EquipoSelectorWidget::_construirDetailRow(const QString &nombre, const QString &valor)
{
    m_filasElegido->addRow(nombre, valor);
}

QStringList EquipoSelectorWidget::filasElegido() const
{
    return m_filasElegido->rows();
}

// The switch counts only while there are devices. With an empty list its row is hidden, and a
// switch left on must not hide the fields for a new device.
bool EquipoSelectorWidget::usarExistente() const
{
    return !m_equipos.isEmpty() && m_interruptor->isChecked();
}

CamposEquipoNuevo EquipoSelectorWidget::campos() const
{
    return {m_tipo->text().trimmed(), m_marca->text().trimmed(), m_modelo->text().trimmed(), m_serie->text().trimmed()};
}

// Checks just the way in use and clears the error of the other, so a mark does not reappear when
// the user flips the switch. An existing device needs a choice; a new one needs its type.
bool EquipoSelectorWidget::validar()
{
    if (usarExistente()) {
        m_tipo->setErrorText(QString());
        const bool ok = m_elegido.has_value();
        m_desplegable->setErrorText(ok ? QString() : QStringLiteral("Debes seleccionar un equipo"));
        return ok;
    }
    m_desplegable->setErrorText(QString());
    return m_tipo->validate();
}

void EquipoSelectorWidget::_notificarCambios()
{
    emit camposCambiados(campos());
}

// Switching off drops the chosen device and reports it; switching on reports nothing until a row
// is picked. Text typed for a new device is kept either way.
void EquipoSelectorWidget::_onInterruptor(bool encendido)
{
    if (!encendido && m_elegido) {
        m_elegido.reset();
        emit equipoElegido(std::nullopt);
    }
    _actualizar();
}

void EquipoSelectorWidget::_onElegir(int indice)
{
    // While _actualizar refills the list, clear(), addItem() and setCurrentIndex() can all land
    // here; without the flag they would change the choice and start another refill. The bounds
    // also discard -1, the index of no selection.
    if (m_llenandoLista || indice < 0 || indice >= m_equipos.size())
        return;
    m_elegido = m_equipos.at(indice);
    m_desplegable->setErrorText(QString());
    // This refills the combo box from within its own signal, which the flag above makes harmless.
    // The signal follows afterwards, when the card already shows the new device.
    _actualizar();
    emit equipoElegido(m_elegido);
}

// Runs at each change of the serial number's text and only warns: validar() does not look at the
// result, so a repeated number does not stop the form.
void EquipoSelectorWidget::_verificarSerieExistente()
{
    const QString serie = m_serie->text().trimmed();
    if (serie.isEmpty())
        return;
    try {
        if (EquipoProvider::clienteTieneSerie(serie, m_cliente ? m_cliente->id : std::nullopt))
            MessageBar::show(this, QStringLiteral("⚠️ Este cliente ya tiene un equipo con este número de serie"),
                             {.kind = MessageBar::Kind::Warning, .durationMs = 3000});
    } catch (const std::exception &e) {
        // A lookup that fails is logged without a message to the user, who can go on typing.
        Log::line(QStringLiteral("Error verificando serie: ") + errorText(e));
    }
}

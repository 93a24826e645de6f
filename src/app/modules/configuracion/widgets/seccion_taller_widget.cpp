/*
 * Fills the workshop form from the settings record and writes it back. The constructor builds the
 * widgets, connects their signals and then loads; loading and saving both pass through
 * TallerFormulario, which formulario() rebuilds from the widgets at each call. Country changes,
 * tax switch toggles, reloads and changes in the settings holder all lead to _actualizarPais,
 * which recomputes what depends on the country and the tax. Two flags carry state between these
 * paths: m_llenando marks a load in progress, and m_impuestoCargado holds the tax value last taken
 * from the record, so that an outside change can be told from an unsaved edit.
 */
#include "modules/configuracion/widgets/seccion_taller_widget.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/models/configuracion_adicional_reglas.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/bandera_pais.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/editor_actions.h"
#include "shared/widgets/marked_text.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLabel *encabezado(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QuorvTheme::setTextStyle(l, TextRole::TitleSmall);
    return l;
}

// Puts a muted caption in column 0 of row r and an empty value label in column 1, and returns the
// value label for the caller to fill. The caption text is repeated as the value's accessible
// description because nothing else links the two labels for a screen reader.
QLabel *filaInfo(QGridLayout *grid, int r, const QString &etiqueta, QWidget *parent)
{
    auto *l = new QLabel(etiqueta + QLatin1Char(':'), parent);
    l->setMinimumWidth(110);
    QuorvTheme::setTextStyle(l, TextRole::BodyMedium);
    QuorvTheme::setTone(l, QStringLiteral("muted"));
    auto *v = new QLabel(parent);
    v->setAccessibleDescription(etiqueta);
    QuorvTheme::setTextStyle(v, TextRole::BodyMedium);
    grid->addWidget(l, r, 0);
    grid->addWidget(v, r, 1);
    return v;
}

} // namespace

SeccionTallerWidget::SeccionTallerWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("seccionTaller"));
    // Read once, at construction: the save button's initial state follows the right held at this
    // moment.
    m_puedeEditar = AuthService::instance().puede(QStringLiteral("configuracion"), AccionPermiso::Editar);
    // The default picker. Its filter lists the formats Qt can read here, so that the preview can
    // decode what is picked: png and jpg would give "Imágenes (*.png *.jpg)". An empty path means
    // the dialog was cancelled and becomes nullopt, which _seleccionarLogo takes as "keep the
    // current logo".
    m_selectorLogo = [this]() -> std::optional<QString> {
        QStringList formatos;
        for (const QByteArray &f : QImageReader::supportedImageFormats())
            formatos << QStringLiteral("*.") + QString::fromLatin1(f);
        const QString ruta = FileDialogs::openFile(this, QStringLiteral("Logo (opcional)"), QString(),
                                                          QStringLiteral("Imágenes (%1)").arg(formatos.join(' ')));
        return ruta.isEmpty() ? std::nullopt : std::optional<QString>(ruta);
    };

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    // --- Country ---
    QLabel *tituloPais = encabezado(QStringLiteral("País del taller"), this);
    col->addWidget(tituloPais);
    m_pais = new QComboBox(this);
    // The heading labels the drop-down for screen readers (its name there is the country shown).
    tituloPais->setBuddy(m_pais);
    m_pais->setAccessibleName(QStringLiteral("Selecciona un país *"));
    m_pais->setPlaceholderText(QStringLiteral("Selecciona un país *"));
    m_pais->setIconSize(BanderaPais::kTamano);
    // Each item carries the country code as its data. Lookups go by that code, through findData
    // and buscarPorCodigo, so the shown name can change freely.
    for (const PaisConfig &p : PaisConfig::paises())
        m_pais->addItem(QIcon(BanderaPais::pixmap(p.codigo, BanderaPais::kTamano, devicePixelRatioF())), p.nombre,
                        p.codigo);
    // No selection, so the placeholder shows until a country is loaded or picked.
    m_pais->setCurrentIndex(-1);
    col->addWidget(m_pais);
    m_errorPais = new QLabel(this);
    QuorvTheme::setTextStyle(m_errorPais, TextRole::BodySmall);
    QuorvTheme::setTone(m_errorPais, QStringLiteral("error"));
    m_errorPais->hide();
    col->addWidget(m_errorPais);
    m_auto = new CajaAviso(QStringLiteral("check_circle"), QuorvTheme::current().colors.primary, this);
    m_auto->agregarTexto(QStringLiteral("Auto-configuración aplicada:"), true);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    m_autoMoneda = filaInfo(grid, 0, QStringLiteral("Moneda"), m_auto);
    m_autoImpuesto = filaInfo(grid, 1, QStringLiteral("Impuesto"), m_auto);
    // The date format is the same for every country, so its label is filled here once and not
    // kept. The other three are members because _actualizarPais rewrites them.
    filaInfo(grid, 2, QStringLiteral("Formato fecha"), m_auto)->setText(TallerFormulario::kFormatoFecha);
    m_autoTelefono = filaInfo(grid, 3, QStringLiteral("Cód. telefónico"), m_auto);
    m_auto->contenido()->addLayout(grid);
    col->addWidget(m_auto);

    // --- Business data ---
    col->addWidget(encabezado(QStringLiteral("Datos comerciales"), this));
    m_nombre = new TextField(QStringLiteral("Nombre del taller *"), this);
    m_nombre->setHint(QStringLiteral("Ej: Taller Electrónico Central"));
    m_nombre->setValidator(&TallerFormulario::validarNombre);
    m_telefono = new TextField(QStringLiteral("Teléfono *"), this);
    m_telefono->setValidator(&TallerFormulario::validarTelefono);
    m_telefono->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = new TextField(QStringLiteral("Email"), this);
    m_email->setHint(QStringLiteral("Ej: contacto@taller.com"));
    m_email->setValidator(&TallerFormulario::validarEmail);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_direccion = new TextField(QStringLiteral("Dirección"), this, TextField::Mode::MultiLine);
    m_direccion->setLines(2);
    m_direccion->setHint(QStringLiteral("Calle Principal 123"));
    for (TextField *f : {m_nombre, m_telefono, m_email, m_direccion})
        col->addWidget(f);

    // --- Tax ---
    m_bloqueImpuestos = new CajaAviso(QStringLiteral("percent"), QuorvTheme::current().colors.primary, this);
    // The member is declared as a plain QWidget; the cast gives back contenido() and
    // agregarTexto(). It holds as long as the line above creates a CajaAviso.
    auto *caja = static_cast<CajaAviso *>(m_bloqueImpuestos);
    auto *filaImp = new QHBoxLayout;
    auto *tituloImp = new QLabel(QStringLiteral("Impuestos"), caja);
    QuorvTheme::setTextStyle(tituloImp, TextRole::TitleSmall);
    filaImp->addWidget(tituloImp, 1);
    m_impuestos = new QCheckBox(caja);
    m_impuestos->setAccessibleName(QStringLiteral("Impuestos"));
    filaImp->addWidget(m_impuestos);
    caja->contenido()->addLayout(filaImp);
    m_estadoImpuestos = new MarkedText(QString(), TextRole::BodyMedium, caja, 18);
    m_estadoImpuestos->setObjectName(QStringLiteral("estadoImpuestos"));
    caja->contenido()->addWidget(m_estadoImpuestos);
    m_infoImpuestos = caja->agregarTexto(QString());
    col->addWidget(m_bloqueImpuestos);

    // --- Fiscal identifier ---
    m_bloqueFiscal = new QWidget(this);
    auto *fiscal = new QVBoxLayout(m_bloqueFiscal);
    fiscal->setContentsMargins(0, 0, 0, 0);
    fiscal->addWidget(encabezado(QStringLiteral("Datos fiscales"), m_bloqueFiscal));
    m_fiscal = new TextField(QString(), m_bloqueFiscal);
    // Only digits and hyphens can be typed: "12-345" goes in, while "12A" stops at "12". The
    // pattern also matches an empty text, so the field may be left or made blank.
    m_fiscal->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), m_fiscal));
    fiscal->addWidget(m_fiscal);
    col->addWidget(m_bloqueFiscal);

    // --- Logo ---
    col->addWidget(encabezado(QStringLiteral("Logo (opcional)"), this));
    auto *filaLogo = new QHBoxLayout;
    filaLogo->setSpacing(16);
    m_vistaLogo = new QLabel(this);
    m_vistaLogo->setFixedSize(80, 80);
    m_vistaLogo->setAccessibleName(QStringLiteral("Logo (opcional)"));
    filaLogo->addWidget(m_vistaLogo);
    m_logo = new QPushButton(this);
    m_logo->setIcon(MaterialIcons::icon(QStringLiteral("upload"), QuorvTheme::current().colors.primary, 20));
    QuorvTheme::setButtonVariant(m_logo, ButtonVariant::Outlined);
    filaLogo->addWidget(m_logo);
    filaLogo->addStretch(1);
    col->addLayout(filaLogo);

    // --- Actions, at the top of the form: in sight as soon as the section opens ---
    auto *acciones = new EditorActions(this);
    m_recargar = acciones->addSecondaryButton(QStringLiteral("Recargar"), QStringLiteral("refresh"));
    m_guardar = acciones->addSaveButton(QStringLiteral("Guardar configuración"));
    m_guardar->setEnabled(m_puedeEditar);
    col->insertWidget(0, acciones);

    // Connected only now because the slots touch widgets from nearly every block above. The load
    // comes after the connections and sets off some of these slots itself, which m_llenando takes
    // into account.
    connect(m_pais, &QComboBox::currentIndexChanged, this, &SeccionTallerWidget::_onPaisChanged);
    connect(m_impuestos, &QCheckBox::toggled, this, [this] { _actualizarPais(); });
    connect(m_logo, &QPushButton::clicked, this, &SeccionTallerWidget::_seleccionarLogo);
    connect(m_guardar, &QPushButton::clicked, this, &SeccionTallerWidget::_guardarConfiguracion);
    connect(m_recargar, &QPushButton::clicked, this, &SeccionTallerWidget::_cargarConfiguracion);
    connect(&AppProviders::current().configuracion(), &ConfiguracionProvider::changed, this,
            &SeccionTallerWidget::_alCambiarRegistro);
    _cargarConfiguracion();
}

// A snapshot of the widgets with no validation, so callers that store it must validate first. The
// fiscal text is read even while its block is hidden, and pais is empty when the current item's
// code matches no known country.
TallerFormulario SeccionTallerWidget::formulario() const
{
    TallerFormulario f;
    f.nombreComercial = m_nombre->text();
    f.telefono = m_telefono->text();
    f.email = m_email->text();
    f.direccion = m_direccion->text();
    f.identificadorFiscal = m_fiscal->text();
    f.logoPath = m_logoPath;
    f.pais = PaisConfig::buscarPorCodigo(m_pais->currentData().toString());
    f.impuestoHabilitado = m_impuestos->isChecked();
    return f;
}

// Refills the form from the record, dropping unsaved edits; "Recargar" runs it too. If something
// throws, the failure is shown and widgets not yet reached keep their content. The country and
// logo parts are refreshed in both cases, so they match whatever the widgets then hold.
void SeccionTallerWidget::_cargarConfiguracion()
{
    try {
        const TallerFormulario f =
            TallerFormulario::desde(AppProviders::current().configuracion().getTallerConfig());
        // While this is set, _onPaisChanged leaves the phone alone. Without it, selecting the
        // stored country below would pass the number just loaded through telefonoParaPais, and the
        // form could show a phone that differs from the record.
        m_llenando = true;
        m_nombre->setText(f.nombreComercial);
        m_telefono->setText(f.telefono);
        m_email->setText(f.email);
        m_direccion->setText(f.direccion);
        m_logoPath = f.logoPath;
        m_impuestos->setChecked(f.impuestoHabilitado);
        // The baseline for _alCambiarRegistro: as long as the switch equals it, the user has no
        // pending tax change.
        m_impuestoCargado = f.impuestoHabilitado;
        // Index -1 clears the selection, both for a record without a country and for a code that
        // findData does not find in the list.
        m_pais->setCurrentIndex(f.pais ? m_pais->findData(f.pais->codigo) : -1);
        m_fiscal->setText(f.identificadorFiscal);
        // Errors from an earlier refused save refer to texts that have just been replaced. These
        // are the same three fields that _guardarConfiguracion validates.
        for (TextField *campo : {m_nombre, m_telefono, m_email})
            campo->setErrorText(QString());
        m_errorPais->hide();
        m_llenando = false;
    } catch (const std::exception &e) {
        // The flag has to be lowered on this path too, or later country choices by the user would
        // no longer adapt the phone.
        m_llenando = false;
        MessageBar::failure(this, QStringLiteral("Error al cargar configuración: "), e);
    }
    _actualizarPais();
    _actualizarLogo();
}

void SeccionTallerWidget::_alCambiarRegistro()
{
    // The tax card writes the same switch: an untouched switch here follows it, so that saving
    // this section does not put back the value it was loaded with.
    const std::optional<TallerConfig> &registro = AppProviders::current().configuracion().tallerConfig();
    // Without a held record there is nothing to follow, and the switch stays as it is.
    if (registro) {
        const bool guardado = registro->impuestoHabilitado.value_or(false);
        // Loaded off, still off, and the tax card stores on: the first test holds and the switch
        // turns on. Loaded off, turned on here, record still off: neither test holds, so the
        // unsaved choice stays. Turned on here and then stored as on elsewhere: the second test
        // holds and the baseline moves to on, so the edit no longer counts as pending.
        if (m_impuestos->isChecked() == m_impuestoCargado || m_impuestos->isChecked() == guardado) {
            m_impuestoCargado = guardado;
            m_impuestos->setChecked(guardado);
        }
    }
    // setChecked emits toggled only when the value changes, so this call is what shows a new
    // currency or rate when the switch itself stays the same.
    _actualizarPais();
}

// Only a choice by the user adapts the phone to the new country and clears the country error;
// during a load just the dependent parts are refreshed. The index is ignored because the code
// comes from the item's data.
void SeccionTallerWidget::_onPaisChanged(int)
{
    if (!m_llenando) {
        if (const std::optional<PaisConfig> p = PaisConfig::buscarPorCodigo(m_pais->currentData().toString()))
            m_telefono->setText(TallerFormulario::telefonoParaPais(m_telefono->text(), *p));
        m_errorPais->hide();
    }
    _actualizarPais();
}

// Derives visibility, hints and texts from the selected country and the tax switch, without
// storing anything. With no country the blocks are hidden, the phone hint falls back to "+XXX",
// and the method returns before the part that needs a preset.
void SeccionTallerWidget::_actualizarPais()
{
    const std::optional<PaisConfig> p = PaisConfig::buscarPorCodigo(m_pais->currentData().toString());
    m_auto->setVisible(p.has_value());
    m_bloqueImpuestos->setVisible(p.has_value());
    // Only the countries whose identifier the record keeps get the field.
    m_bloqueFiscal->setVisible(p && TallerFormulario::guardaIdentificadorFiscal(p->codigo));
    m_telefono->setHint(QStringLiteral("Ej: ") + (p ? p->codigoTelefono : QStringLiteral("+XXX")) +
                        QStringLiteral(" XXXXXXXXX"));
    const bool on = m_impuestos->isChecked();
    m_estadoImpuestos->setText(on ? QStringLiteral("✅ Los impuestos se aplicarán automáticamente en todas las órdenes")
                                  : QStringLiteral("⚠️ Los impuestos NO se aplicarán en las órdenes"));
    m_infoImpuestos->setVisible(on && p);
    if (!p)
        return;
    // What a save stores: the preset's currency and tax for a new country, the stored ones (which
    // the currency and tax cards show too) for the stored country.
    const TallerConfig guardaria =
        formulario().aplicarA(AppProviders::current().configuracion().tallerConfig().value_or(TallerConfig{}));
    // A value still missing after aplicarA falls back to the country's preset. With type "IVA",
    // rate text "22", currency "USD" and symbol "$", the rows read "IVA 22%" and "USD ($)".
    const QString tipo = guardaria.tipoImpuesto.value_or(p->tipoImpuesto);
    const QString tasa = TallerConfig::realATexto(guardaria.tasaImpuesto.value_or(p->tasaImpuesto));
    m_autoMoneda->setText(guardaria.moneda.value_or(p->moneda) + QStringLiteral(" (") +
                          guardaria.simboloMoneda.value_or(p->simboloMoneda) + QLatin1Char(')'));
    m_autoImpuesto->setText(tipo + QLatin1Char(' ') + tasa + QLatin1Char('%'));
    m_autoTelefono->setText(p->codigoTelefono);
    m_infoImpuestos->setText(QStringLiteral("Se aplicará ") + tipo + QStringLiteral(" del ") + tasa + QLatin1Char('%'));
    m_fiscal->setLabel(p->labelIdentificadorFiscal);
    m_fiscal->setHint(QStringLiteral("Número de ") + p->labelIdentificadorFiscal);
    m_fiscal->setHelperText(QStringLiteral("Ingresa tu identificación fiscal (") + p->labelIdentificadorFiscal +
                            QLatin1Char(')'));
}

void SeccionTallerWidget::_actualizarLogo()
{
    // The preview needs a file that exists, while the button text further down looks only at the
    // path. A logo whose file has gone therefore shows no picture, but the button still says
    // "Cambiar logo".
    const bool hayArchivo = m_logoPath && !m_logoPath->isEmpty() && QFileInfo(*m_logoPath).isFile();
    QPixmap vista;
    if (hayArchivo) {
        QImageReader lector(*m_logoPath);
        lector.setAutoTransform(true);
        // A picked file may be huge: decode it small.
        const QSize tam = lector.size();
        // The scaled size covers 160x160 and keeps the proportions, leaving spare pixels for the
        // smooth reduction below: 4000x2000 is decoded as 320x160 and then reduced to 160x80,
        // which covers the 80x80 label. When the reader cannot tell the size in advance, the image
        // is decoded at full size.
        if (tam.isValid())
            lector.setScaledSize(tam.scaled(QSize(160, 160), Qt::KeepAspectRatioByExpanding));
        const QImage img = lector.read();
        if (!img.isNull())
            vista = QPixmap::fromImage(img).scaled(QSize(80, 80), Qt::KeepAspectRatioByExpanding,
                                                   Qt::SmoothTransformation);
    }
    // Set even when vista is null: a null pixmap clears the label, so the previous logo does not
    // linger.
    m_vistaLogo->setPixmap(vista);
    m_vistaLogo->setVisible(!vista.isNull());
    const QString texto = m_logoPath && !m_logoPath->isEmpty() ? QStringLiteral("Cambiar logo")
                                                               : QStringLiteral("Subir logo");
    m_logo->setText(texto);
    m_logo->setAccessibleName(texto);
}

// Changes only the path held by the form and its preview; the record gets it at the next save. A
// cancelled picker leaves both untouched.
void SeccionTallerWidget::_seleccionarLogo()
{
    try {
        const std::optional<QString> ruta = m_selectorLogo();
        if (!ruta)
            return;
        m_logoPath = ruta;
        _actualizarLogo();
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al seleccionar logo: "), e);
    }
}

void SeccionTallerWidget::_guardarConfiguracion()
{
    bool valido = true;
    // validate() stands to the left of && so that it runs for every field and each one shows its
    // own error. The other way round, the first invalid field would keep the later ones from being
    // checked.
    for (TextField *campo : {m_nombre, m_telefono, m_email})
        valido = campo->validate() && valido;
    // The country is a plain combo box with its own error label, so it is checked apart from the
    // text fields. An empty text means valid and also hides an earlier message.
    const QString errorPais = TallerFormulario::validarPais(formulario().pais);
    m_errorPais->setText(errorPais);
    m_errorPais->setVisible(!errorPais.isEmpty());
    if (!valido || !errorPais.isEmpty())
        return;
    m_guardar->setBusy(true);
    m_guardar->setLabel(QStringLiteral("Guardando..."));
    m_recargar->setEnabled(false);
    try {
        ConfiguracionProvider &config = AppProviders::current().configuracion();
        // The form is laid over the record as read at this moment, not over the one loaded when
        // the section opened, so the save starts from current settings.
        config.saveTallerConfig(formulario().aplicarA(config.getTallerConfig()));
        MessageBar::success(this, QStringLiteral("✅ Configuración guardada exitosamente"), 2000);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al guardar: "), e);
    }
    // Reached after success and after failure, because the catch does not return. The form keeps
    // its content, so a failed save can be tried again.
    m_guardar->setBusy(false);
    m_guardar->setLabel(QStringLiteral("Guardar configuración"));
    m_recargar->setEnabled(true);
}

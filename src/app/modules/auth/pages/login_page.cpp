#include "modules/auth/pages/login_page.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "l10n/app_localizations.h"
#include "modules/auth/models/tecnicos_login_model.h"
#include "modules/auth/services/auth_service.h"
#include "modules/auth/widgets/pin_display.h"
#include "modules/auth/widgets/pin_keyboard.h"
#include "modules/auth/widgets/taller_logo_widget.h"
#include "modules/auth/widgets/tecnico_card_delegate.h"
#include "shared/widgets/centered_page_column.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/app_router.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxDigitos = 6;
constexpr int kMinDigitos = 4;
constexpr int kLogo = 120;
constexpr int kLogoCompacto = 48;

// The refusal while a technician waits after too many wrong PINs; none when they may try.
std::optional<QString> mensajeEspera(AuthService &auth, const QString &nombre)
{
    const int segundos = auth.esperaParaReintentar(nombre);
    if (segundos <= 0)
        return std::nullopt;
    return QStringLiteral("Demasiados intentos. Probá de nuevo en %1 s.").arg(segundos);
}

} // namespace

LoginPage::LoginPage(std::function<void()> cargarAjustes, QWidget *parent)
    : ModulePage(QString(), parent), m_cargarAjustes(std::move(cargarAjustes))
{
    setObjectName(QStringLiteral("loginPage"));
    setProperty("themeRole", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    m_errorTimer = new QTimer(this);
    m_errorTimer->setSingleShot(true);
    m_errorTimer->setInterval(kErrorFlashMs);
    connect(m_errorTimer, &QTimer::timeout, this, [this] {
        m_error = false;
        _refrescar();
    });
    _construirUi();
    _refrescar();
    setDefaultFocusWidget(m_view);
}

LoginPage::~LoginPage()
{
    // A dialog still open belongs to the window; it holds typed PINs and must not outlive us.
    delete m_dialog.data();
}

// --- Building ---

void LoginPage::_construirUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new CenteredPageColumn(this);
    m_scroll->setPageMargins(true);
    outer->addWidget(m_scroll);

    QVBoxLayout *col = m_scroll->columnLayout();
    col->setSpacing(0);
    m_logoSlot = new QVBoxLayout;
    m_logoSlot->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_logoSlot);
    // Gaps sized so that the logo, the name, the PIN and the whole pad show at 1280 × 800; a
    // shorter page shrinks them (_aplicarAlto).
    _hueco(col, 16);
    m_lista = _construirLista();
    col->addWidget(m_lista);
    m_entrada = _construirEntrada();
    col->addWidget(m_entrada);
}

void LoginPage::_hueco(QVBoxLayout *layout, int alto)
{
    auto *item = new QSpacerItem(0, alto, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addItem(item);
    m_huecos.append(item);
    m_huecosAmplios.append(alto);
}

QWidget *LoginPage::_construirLista()
{
    auto *box = new QWidget(m_scroll->column());
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    m_vacio = new QWidget(box);
    auto *vacio = new QVBoxLayout(m_vacio);
    vacio->setContentsMargins(0, 0, 0, 0);
    vacio->setSpacing(16);
    vacio->addWidget(new ThemeIcon(QStringLiteral("people"), 64, ThemeColor::Icon, m_vacio), 0, Qt::AlignHCenter);
    m_vacioLabel = new QLabel(AppLocalizations::of().loginNoTecnicosMessage(), m_vacio);
    m_vacioLabel->setAlignment(Qt::AlignCenter);
    m_vacioLabel->setWordWrap(true);
    QuorvTheme::setTextStyle(m_vacioLabel, TextRole::BodyLarge);
    QuorvTheme::setTone(m_vacioLabel, QStringLiteral("muted"));
    vacio->addWidget(m_vacioLabel);
    col->addWidget(m_vacio);

    m_model = new TecnicosLoginModel(this);
    m_view = new QListView(box);
    m_view->setObjectName(QStringLiteral("tecnicosView"));
    m_view->setAccessibleName(QStringLiteral("Técnicos"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new TecnicoCardDelegate(m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setMouseTracking(true);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; padding: 0px; }"));
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto elegir = [this](const QModelIndex &index) {
        if (!m_entradaVisible && index.isValid())
            seleccionarTecnico(m_model->nombre(index.row()));
    };
    connect(m_view, &QListView::clicked, this, elegir);
    connect(m_view, &QListView::activated, this, elegir);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const int n = m_model->rowCount();
        m_view->setFixedHeight(n == 0 ? 0 : n * TecnicoCardDelegate::kCardHeight + (n - 1) * TecnicoCardDelegate::kGap);
    });
    col->addWidget(m_view);

    m_agregar = new QPushButton(AppLocalizations::of().loginAddTecnicoButton(), box);
    m_agregar->setObjectName(QStringLiteral("agregarTecnicoButton"));
    m_agregar->setAccessibleName(m_agregar->text());
    m_agregar->setIcon(MaterialIcons::icon(QStringLiteral("add"), QuorvTheme::current().colors.primary, 20));
    QuorvTheme::setButtonVariant(m_agregar, ButtonVariant::Text);
    connect(m_agregar, &QPushButton::clicked, this, &LoginPage::abrirAgregarTecnico);
    col->addWidget(m_agregar, 0, Qt::AlignHCenter);
    return box;
}

QWidget *LoginPage::_construirEntrada()
{
    auto *box = new QWidget(m_scroll->column());
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // The back control above the name; on a short page, beside it (_aplicarAlto).
    m_cabecera = new QGridLayout;
    m_cabecera->setContentsMargins(0, 0, 0, 0);
    m_cabecera->setVerticalSpacing(4);
    m_volver = new IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), box);
    m_volver->setObjectName(QStringLiteral("volverButton"));
    connect(m_volver, &QToolButton::clicked, this, &LoginPage::volverALista);
    m_cabecera->addWidget(m_volver, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    col->addLayout(m_cabecera);

    m_nombreLabel = new QLabel(box);
    m_nombreLabel->setObjectName(QStringLiteral("tecnicoNombre"));
    m_nombreLabel->setAccessibleDescription(QStringLiteral("tecnicoSeleccionado"));
    m_nombreLabel->setTextFormat(Qt::PlainText);
    m_nombreLabel->setAlignment(Qt::AlignCenter);
    m_nombreLabel->setWordWrap(true);
    QuorvTheme::setTextStyle(m_nombreLabel, TextRole::HeadlineSmall);
    m_cabecera->addWidget(m_nombreLabel, 1, 0);
    _hueco(col, 4);

    auto *prompt = new QLabel(AppLocalizations::of().loginPinPrompt(), box);
    prompt->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(prompt, TextRole::BodyMedium);
    QuorvTheme::setTone(prompt, QStringLiteral("muted"));
    col->addWidget(prompt);
    _hueco(col, 12);

    m_display = new PinDisplay(box);
    col->addWidget(m_display, 0, Qt::AlignHCenter);
    _hueco(col, 12);

    m_mensajeLabel = new QLabel(box);
    m_mensajeLabel->setObjectName(QStringLiteral("pinMensaje"));
    m_mensajeLabel->setAccessibleDescription(QStringLiteral("pinMensaje"));
    m_mensajeLabel->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(m_mensajeLabel, TextRole::BodyMedium);
    QuorvTheme::setTone(m_mensajeLabel, QStringLiteral("error"));
    // A refusal or the wait is heard as it comes: the focus stays on the pad.
    KitAccessibility::setNotice(m_mensajeLabel);
    m_mensajeLabel->setMinimumHeight(QFontMetrics(m_mensajeLabel->font()).height() + 4);
    col->addWidget(m_mensajeLabel);
    _hueco(col, 12);

    m_progreso = new CircularProgress(40, box);
    col->addWidget(m_progreso, 0, Qt::AlignHCenter);
    m_keyboard = new PinKeyboard(box);
    // Named with the technician once one is chosen: whose PIN the keys enter.
    KitAccessibility::setGroup(m_keyboard);
    col->addWidget(m_keyboard, 0, Qt::AlignHCenter);
    connect(m_keyboard, &PinKeyboard::digitPressed, this, &LoginPage::_onDigito);
    connect(m_keyboard, &PinKeyboard::backspacePressed, this, &LoginPage::_onBorrar);
    connect(m_keyboard, &PinKeyboard::clearPressed, this, &LoginPage::_onLimpiar);
    return box;
}

// --- Loading ---

void LoginPage::reload()
{
    m_seleccionado.reset();
    m_pin.clear();
    m_error = false;
    m_exito = false;
    m_mensaje.reset();
    m_validando = false;
    m_entradaVisible = false;
    _refrescar();
    _cargarDatos();
}

void LoginPage::_cargarDatos()
{
    QPointer<LoginPage> self(this);
    try {
        AuthService &auth = AuthService::instance();
        const TallerConfig taller = auth.tallerParaIngreso();
        if (!self)
            return;
        m_taller = taller;
        _mostrarTaller();
        const QList<QVariantMap> tecnicos = auth.tecnicosActivos();
        const QHash<qint64, QString> roles = auth.nombresDeRol();
        if (!self)
            return;
        m_model->setRows(tecnicos, roles);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al cargar datos: ") + errorText(e));
    }
    _refrescar();
}

void LoginPage::_mostrarTaller()
{
    if (m_logo) {
        m_logoSlot->removeWidget(m_logo);
        delete m_logo;
        m_logo = nullptr;
    }
    if (!m_taller)
        return;
    m_logo = new TallerLogoWidget(m_taller->nombreComercial.value_or(QStringLiteral("Taller")), m_taller->logoPath,
                                  m_compacto ? kLogoCompacto : kLogo, true, m_scroll->column());
    m_logoSlot->addWidget(m_logo);
}

void LoginPage::resizeEvent(QResizeEvent *event)
{
    ModulePage::resizeEvent(event);
    _aplicarAlto();
}

void LoginPage::_aplicarAlto()
{
    const bool compacto = height() < kCompactBelow;
    if (compacto == m_compacto)
        return;
    m_compacto = compacto;
    // A third of the gaps, a smaller mark and tighter keys; the keys keep their size.
    for (qsizetype i = 0; i < m_huecos.size(); ++i)
        m_huecos[i]->changeSize(0, compacto ? (m_huecosAmplios[i] + 2) / 3 : m_huecosAmplios[i], QSizePolicy::Minimum,
                                QSizePolicy::Fixed);
    m_keyboard->setSpacing(compacto ? PinKeyboard::kCompactSpacing : PinKeyboard::kSpacing);
    // The name on the back control's row, kept clear of it on both sides so that it stays centred.
    m_cabecera->removeWidget(m_nombreLabel);
    m_cabecera->addWidget(m_nombreLabel, compacto ? 0 : 1, 0);
    const int lado = compacto ? m_volver->sizeHint().width() + 4 : 0;
    m_nombreLabel->setContentsMargins(lado, 0, lado, 0);
    m_volver->raise();
    _mostrarTaller();
    m_scroll->columnLayout()->invalidate();
}

// --- Showing the state ---

void LoginPage::_refrescar()
{
    m_lista->setVisible(!m_entradaVisible);
    m_entrada->setVisible(m_entradaVisible);

    const bool vacia = m_model->rowCount() == 0;
    m_vacio->setVisible(vacia);
    m_view->setVisible(!vacia);
    m_agregar->setVisible(!vacia && m_model->hayAdministrador());

    m_nombreLabel->setText(m_seleccionado.value_or(QString()));
    m_nombreLabel->setAccessibleName(m_nombreLabel->text());
    KitAccessibility::setName(m_keyboard, m_seleccionado ? QStringLiteral("PIN de ") + *m_seleccionado : QString());
    m_display->setState(int(m_pin.size()), kMaxDigitos, m_error, m_exito);
    // The line keeps its room while empty, so the pad does not jump when a message comes.
    m_mensajeLabel->setText(m_mensaje.value_or(QString()));
    m_mensajeLabel->setAccessibleName(m_mensajeLabel->text());
    // Hiding the focused pad would hand the focus to the back control, where a keyboard user's
    // next Space leaves the PIN entry: the circles hold it during the check (a reader says the
    // PIN's count there, not "Cargando"), then the key gets it back. Once the PIN is accepted it
    // stays there until the next page takes it, so a screen reader does not announce the pad
    // again on the way out.
    if (m_validando || m_exito) {
        m_progreso->setVisible(true);
        auto *tecla = qobject_cast<PinKey *>(QApplication::focusWidget());
        if (m_keyboard->isVisible() && tecla && m_keyboard->isAncestorOf(tecla)) {
            m_teclaConFoco = tecla;
            m_teclaConAnillo = tecla->focusRingShown();
            m_display->setFocus();
        }
        m_keyboard->setVisible(false);
    } else {
        m_keyboard->setVisible(true);
        if (m_teclaConFoco && m_display->hasFocus())
            m_teclaConFoco->setFocus(m_teclaConAnillo ? Qt::TabFocusReason : Qt::OtherFocusReason);
        m_teclaConFoco.clear();
        m_progreso->setVisible(false);
    }
    // Nothing more to type once the PIN was accepted.
    m_keyboard->setEnabled(!m_exito);
}

// --- Choosing a technician ---

void LoginPage::seleccionarTecnico(const QString &nombre)
{
    m_seleccionado = nombre;
    m_entradaVisible = true;
    m_pin.clear();
    m_error = false;
    m_exito = false;
    m_mensaje.reset();
    m_longitud = kMaxDigitos;
    m_errorTimer->stop();
    _refrescar();
    try {
        m_longitud = AuthService::instance().longitudPin(nombre);
    } catch (const std::exception &e) {
        // The PIN is then expected to have 6 digits.
        Log::line(QStringLiteral("Error al cargar datos: ") + errorText(e));
    }
    // With its ring: a keyboard user who chose by Enter must see where Space will type.
    if (m_keyboard->key(QStringLiteral("1")))
        m_keyboard->key(QStringLiteral("1"))->setFocus(Qt::TabFocusReason);
}

void LoginPage::volverALista()
{
    m_seleccionado.reset();
    m_entradaVisible = false;
    m_pin.clear();
    m_error = false;
    m_exito = false;
    m_mensaje.reset();
    m_errorTimer->stop();
    _refrescar();
    m_view->setFocus();
}

// --- Keys ---

void LoginPage::_onDigito(const QString &digito)
{
    if (m_validando || m_exito || m_pin.size() >= kMaxDigitos)
        return;
    m_pin += digito;
    m_error = false;
    m_mensaje.reset();
    m_errorTimer->stop();
    _refrescar();
    _contarDigitos();
    const int n = int(m_pin.size());
    if (m_longitud) {
        if (n == *m_longitud)
            _validar(true);
    } else if (n == kMinDigitos) {
        _validar(false);
    } else if (n == kMaxDigitos) {
        _validar(true);
    }
}

void LoginPage::_onBorrar()
{
    if (m_validando || m_exito || m_pin.isEmpty())
        return;
    m_pin.chop(1);
    m_error = false;
    m_mensaje.reset();
    m_errorTimer->stop();
    _refrescar();
    _contarDigitos();
}

void LoginPage::_onLimpiar()
{
    if (m_validando || m_exito)
        return;
    m_pin.clear();
    m_error = false;
    m_exito = false;
    m_mensaje.reset();
    m_errorTimer->stop();
    _refrescar();
    _contarDigitos();
}

void LoginPage::_contarDigitos()
{
    // The circles show the count; a reader hears it, never the digits. Of the stored length when
    // it is known, else of the six circles.
    KitAccessibility::tell(m_display, QStringLiteral("%1 de %2 dígitos")
                                          .arg(m_pin.size())
                                          .arg(m_longitud.value_or(kMaxDigitos)));
}

// --- Validation ---

void LoginPage::_validar(bool definitiva)
{
    if (!m_seleccionado) {
        m_error = true;
        m_mensaje = QStringLiteral("Seleccioná un técnico");
        _refrescar();
        return;
    }
    if (m_pin.size() < kMinDigitos) {
        m_error = true;
        m_mensaje = QStringLiteral("PIN incompleto");
        _refrescar();
        return;
    }
    if (const std::optional<QString> espera = mensajeEspera(AuthService::instance(), *m_seleccionado)) {
        _mostrarRechazo(*espera);
        return;
    }
    m_validando = true;
    m_error = false;
    m_mensaje.reset();
    _refrescar();
    // Let the progress indicator show before the (deliberately slow) PIN check runs.
    QTimer::singleShot(0, this, [this, definitiva] { _comprobar(definitiva); });
}

void LoginPage::_comprobar(bool definitiva)
{
    if (!m_seleccionado) {
        m_validando = false;
        _refrescar();
        return;
    }
    AuthService &auth = AuthService::instance();
    std::optional<Tecnico> tecnico;
    try {
        tecnico = auth.login(*m_seleccionado, m_pin);
    } catch (const InputRefusal &e) {
        // The stored PIN cannot be checked: its sentence says whom to ask.
        _mostrarRechazo(e.message());
        return;
    } catch (const std::exception &e) {
        _mostrarRechazo(QStringLiteral("No se pudo iniciar sesión: ") + userErrorText(e));
        return;
    }
    m_validando = false;
    if (!tecnico) {
        // That wrong PIN may have been one too many: then say how long to wait instead.
        const std::optional<QString> espera = mensajeEspera(auth, *m_seleccionado);
        if (!definitiva && !espera) {
            // Unknown length: the PIN may have 6 digits; keep typing.
            _refrescar();
            return;
        }
        _mostrarRechazo(espera.value_or(QStringLiteral("PIN incorrecto")));
        return;
    }
    m_exito = true;
    _refrescar();
    QTimer::singleShot(kSuccessPauseMs, this, &LoginPage::_trasExito);
}

void LoginPage::_mostrarRechazo(const QString &mensaje)
{
    // Where the focus was: on the pad (or on the circles holding it for the check), or elsewhere.
    QWidget *foco = QApplication::focusWidget();
    const bool enElPad = foco && (foco == m_display || m_keyboard->isAncestorOf(foco));
    const bool conAnillo = foco == m_display ? m_teclaConAnillo
                                             : qobject_cast<PinKey *>(foco) && static_cast<PinKey *>(foco)->focusRingShown();
    // The first key takes the focus below, straight from the circles: a stop on the key that
    // typed the last digit would be one more focus a reader speaks before the refusal.
    if (enElPad)
        m_teclaConFoco.clear();
    m_validando = false;
    m_error = true;
    m_mensaje = mensaje;
    m_pin.clear();
    _refrescar();
    m_errorTimer->start();
    // The PIN starts again from the pad's first key; the reason is heard after the focus moved,
    // so that the key's announcement does not cut it short.
    if (enElPad)
        if (PinKey *primera = m_keyboard->key(QStringLiteral("1")))
            primera->setFocus(conAnillo ? Qt::TabFocusReason : Qt::OtherFocusReason);
    KitAccessibility::announce(m_mensajeLabel, true);
}

void LoginPage::_trasExito()
{
    QPointer<LoginPage> self(this);
    try {
        m_cargarAjustes();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al validar PIN: ") + errorText(e));
        // Without its settings the program would run with stale rights: nobody stays signed in.
        AuthService::instance().logout();
        if (!self)
            return;
        m_validando = false;
        m_exito = false;
        m_error = true;
        m_mensaje = QStringLiteral("Error al validar PIN");
        m_pin.clear();
        _refrescar();
        return;
    }
    if (self)
        router().go(QStringLiteral("/dashboard"));
}

// --- Adding a technician ---

void LoginPage::abrirAgregarTecnico()
{
    if (m_dialog)
        return;
    m_dialog = new AgregarTecnicoDialog(m_model->administradores(), this);
    connect(m_dialog, &QDialog::finished, this, [this](int result) {
        AgregarTecnicoDialog *dialog = m_dialog;
        m_dialog = nullptr;
        if (!dialog)
            return;
        const std::optional<AgregarTecnicoDialog::Datos> datos =
            result == QDialog::Accepted ? std::optional(dialog->datos()) : std::nullopt;
        dialog->deleteLater();
        if (datos)
            _crearTecnico(*datos);
    });
    m_dialog->open();
}

void LoginPage::_crearTecnico(const AgregarTecnicoDialog::Datos &datos)
{
    QPointer<LoginPage> self(this);
    AuthService &auth = AuthService::instance();
    try {
        // The administrator's own PIN authorises the creation in the same call; nobody is signed in by it.
        auth.crearTecnicoAutorizado(datos.administrador, datos.pinAdministrador, datos.nombre, datos.pin, datos.rol);
    } catch (const std::exception &e) {
        if (!self)
            return;
        // An administrator made to wait is told for how long, not only that the PIN was refused.
        if (const std::optional<QString> espera = mensajeEspera(auth, datos.administrador))
            MessageBar::warning(this, *espera);
        else
            MessageBar::failure(this, AppLocalizations::of().loginAddTecnicoErrorMessage() + QStringLiteral(": "), e);
        return;
    }
    if (!self)
        return;
    _cargarDatos();
    if (!self)
        return;
    MessageBar::show(this, AppLocalizations::of().loginAddTecnicoSuccessMessage(datos.nombre),
                     {.color = QuorvTheme::current().colors.primary});
}

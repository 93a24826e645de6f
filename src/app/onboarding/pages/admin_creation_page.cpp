/*
 * Shows the form that creates the first administrator and saves it. The constructor builds the
 * fields and wires the signals; validarFormulario() writes an error text to each field and answers
 * whether the form may be saved. _handleSaveAdmin() runs that check first, then calls the
 * authentication service and moves on to the technician invitation page, or shows a failure and
 * leaves the form as it was. m_saving and the busy button mark the time in which a save is
 * running.
 */
#include "onboarding/pages/admin_creation_page.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/form_text.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "onboarding/widgets/icon_tile.h"
#include "onboarding/widgets/info_box.h"
#include "onboarding/widgets/onboarding_field.h"
#include "onboarding/widgets/onboarding_header.h"
#include "onboarding/widgets/onboarding_ui.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shell/navigation/app_router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMostrar = QStringLiteral("Mostrar PIN");
const QString kOcultar = QStringLiteral("Ocultar PIN");

// Limits a field to six digits and hides them. The pattern accepts zero to six digits so that it
// does not block a PIN while it is being typed; whether the length is acceptable is decided in
// validarFormulario(). The validator belongs to the line edit.
void configurarPin(OnboardingField *field)
{
    QLineEdit *edit = field->lineEdit();
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(6);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
}

} // namespace

bool AdminCreationPage::esEmailValido(const QString &email)
{
    return FormText::isEmail(email);
}

AdminCreationPage::AdminCreationPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("adminCreationPage"));
    const AppLocalizations &t = AppLocalizations::of();
    const OnboardingUi::Frame f = OnboardingUi::frame(this, true);
    m_header = f.header;
    connect(m_header, &OnboardingHeader::backRequested, this,
            [this] { router().go(QStringLiteral("/onboarding/taller-created")); });
    QVBoxLayout *col = f.column;

    // Mark and gaps sized so that the whole form, "Guardar administrador" included, shows at 1280 × 800.
    col->addWidget(new IconTile(QStringLiteral("admin_panel_settings"), ThemeColor::Primary,
                                {.size = 64, .radius = 16, .iconSize = 36, .fillOpacity = 0.1}, this),
                   0, Qt::AlignHCenter);
    col->addSpacing(16);
    col->addWidget(OnboardingUi::title(t.adminCreationTitle(), this));
    col->addSpacing(4);
    col->addWidget(OnboardingUi::subtitle(t.adminCreationSubtitle(), this));
    col->addSpacing(20);

    m_nombre = new OnboardingField(QStringLiteral("Nombre"), QStringLiteral("person"),
                                   OnboardingField::Kind::SingleLine, this);
    m_nombre->setHint(t.adminCreationNamePlaceholder());
    m_nombre->setNote(t.adminCreationNameHelper());
    m_nombre->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase);
    col->addWidget(m_nombre);
    col->addSpacing(12);

    m_pin =
        new OnboardingField(t.adminCreationPinLabel(), QStringLiteral("lock"), OnboardingField::Kind::SingleLine, this);
    m_pin->setHint(t.adminCreationPinPlaceholder());
    m_pin->setNote(t.adminCreationPinHelper());
    configurarPin(m_pin);
    // Must follow configurarPin(): the eye is first painted from the echo mode, and before that
    // call the field would still count as visible.
    m_verPin = _ojo(m_pin);
    col->addWidget(m_pin);
    col->addSpacing(12);

    m_confirmar = new OnboardingField(QStringLiteral("Confirmar PIN"), QStringLiteral("lock_outline"),
                                      OnboardingField::Kind::SingleLine, this);
    m_confirmar->setHint(QStringLiteral("Escribe el PIN nuevamente"));
    m_confirmar->setNote(QStringLiteral("Debe coincidir con el PIN anterior"));
    configurarPin(m_confirmar);
    // The second eye works on its own, so showing one PIN leaves the other hidden.
    m_verConfirmar = _ojo(m_confirmar);
    col->addWidget(m_confirmar);
    col->addSpacing(12);

    m_email =
        new OnboardingField(QStringLiteral("Email"), QStringLiteral("email"), OnboardingField::Kind::SingleLine, this);
    m_email->setSuffix(QStringLiteral("(") + t.adminCreationEmailOptional() + QStringLiteral(")"));
    m_email->setHint(t.adminCreationEmailPlaceholder());
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    col->addWidget(m_email);
    col->addSpacing(16);

    // The confirmation's message follows the PIN while it is typed.
    connect(m_pin, &OnboardingField::textChanged, this, [this] {
        // While the confirmation is empty, typing the PIN raises no errors. After that, every
        // change checks the whole form, so the messages of the name and email are renewed too.
        if (!m_confirmar->text().isEmpty())
            validarFormulario();
    });

    auto *recordatorio = new InfoBox(this);
    recordatorio->setObjectName(QStringLiteral("recordatorio"));
    recordatorio->setBorder(ThemeColor::Success, 0.3);
    recordatorio->setFilled(false);
    recordatorio->contentLayout()->setContentsMargins(16, 16, 16, 16);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new ThemeIcon(QStringLiteral("info"), 22, ThemeColor::Success, recordatorio), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    auto *recordaTitulo = new QLabel(t.adminCreationReassuranceTitle(), recordatorio);
    QuorvTheme::setTextStyle(recordaTitulo, TextRole::TitleSmall);
    textos->addWidget(recordaTitulo);
    auto *recordaTexto = new QLabel(t.adminCreationReassuranceMessage(), recordatorio);
    recordaTexto->setWordWrap(true);
    QuorvTheme::setTextStyle(recordaTexto, TextRole::BodyMedium);
    textos->addWidget(recordaTexto);
    row->addLayout(textos, 1);
    recordatorio->contentLayout()->addLayout(row);
    col->addWidget(recordatorio);
    col->addSpacing(20);

    m_guardar = new BusyButton(t.adminCreationSaveButton(), ButtonVariant::Filled, this);
    m_guardar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_guardar->setMinimumHeight(52);
    connect(m_guardar, &QPushButton::clicked, this, &AdminCreationPage::_handleSaveAdmin);
    col->addWidget(m_guardar);
    setDefaultFocusWidget(m_nombre->editor());
}

// Adds a button to the field that shows or hides its digits, and returns it so that the page can
// keep a pointer to it.
QToolButton *AdminCreationPage::_ojo(OnboardingField *field)
{
    auto *eye = new IconButton(QStringLiteral("visibility"), kMostrar, this, QColor(), 22);
    // Reads the state from the line edit each time instead of keeping a flag, so icon, tooltip and
    // accessible name follow the real echo mode. It runs once now and again after each click; the
    // click handler holds its own copy, which carries only the two pointers.
    auto pintar = [eye, field] {
        const bool oculto = field->lineEdit()->echoMode() == QLineEdit::Password;
        // An open eye while the digits are hidden, a crossed-out one while they show.
        eye->setIconName(oculto ? QStringLiteral("visibility") : QStringLiteral("visibility_off"));
        eye->setToolTip(oculto ? kMostrar : kOcultar);
        // Two eyes stand on the page: each is named with its field.
        eye->setAccessibleName(eye->toolTip() + QStringLiteral(": ") + field->label());
    };
    pintar();
    connect(eye, &QToolButton::clicked, this, [field, pintar] {
        QLineEdit *edit = field->lineEdit();
        edit->setEchoMode(edit->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
        pintar();
    });
    field->addTrailingWidget(eye);
    return eye;
}

// Checks all fields before returning, so that the user sees every problem at once. The texts are
// set even when empty, which replaces a message left by an earlier check.
bool AdminCreationPage::validarFormulario()
{
    const AppLocalizations &t = AppLocalizations::of();
    QString nombre;
    if (TextFold::enBlanco(m_nombre->text()))
        nombre = t.adminCreationNameError();

    // Only lengths of 4 and 6 pass: "123" is too short, "12345" gets its own message, and the
    // field itself stops at six.
    const QString pinTexto = m_pin->text();
    QString pin;
    if (pinTexto.isEmpty())
        pin = t.adminCreationPinErrorEmpty();
    else if (pinTexto.size() < 4)
        pin = t.adminCreationPinErrorShort();
    else if (pinTexto.size() == 5)
        pin = QStringLiteral("El PIN debe tener 4 o 6 dígitos");

    // Compared with the PIN as typed, whether or not that PIN is valid: "123" entered twice gives
    // an error on the PIN field only.
    QString confirmar;
    if (m_confirmar->text().isEmpty())
        confirmar = QStringLiteral("Debes confirmar tu PIN");
    else if (m_confirmar->text() != pinTexto)
        confirmar = QStringLiteral("Los PINs no coinciden");

    // The email is optional, but only a completely empty field skips the check; a single space is
    // already put to esEmailValido().
    QString email;
    if (!m_email->text().isEmpty() && !esEmailValido(m_email->text()))
        email = t.adminCreationEmailErrorInvalid();

    m_nombre->setErrorText(nombre);
    m_pin->setErrorText(pin);
    m_confirmar->setErrorText(confirmar);
    m_email->setErrorText(email);
    return nombre.isEmpty() && pin.isEmpty() && confirmar.isEmpty() && email.isEmpty();
}

// Saves once per click: m_saving is set before the service is called, so a click that arrives
// during the save returns at the first line. An invalid form returns there too, before anything is
// marked busy.
void AdminCreationPage::_handleSaveAdmin()
{
    if (m_saving || !validarFormulario())
        return;
    m_saving = true;
    m_guardar->setBusy(true);
    // Turns null if the page is destroyed during the service call or the navigation. It is
    // therefore tested before each later use of the page or its members.
    QPointer<AdminCreationPage> self(this);
    try {
        // Trimmed before the test for emptiness, so an address without content reaches the service
        // as no value and not as an empty string.
        const QString email = m_email->text().trimmed();
        qint64 id = 0;
        // The inner handler swaps the service's error for one fixed text. Its throw lands in the
        // outer handler below, which adds the prefix and reports it, and the success line and the
        // navigation are skipped.
        try {
            id = AuthService::instance().crearPrimerAdmin(
                m_nombre->text().trimmed(), m_pin->text().trimmed(),
                email.isEmpty() ? std::nullopt : std::optional<QString>(email));
        } catch (const std::exception &) {
            // The service has logged why; the page words every refusal alike.
            throw AppError(QStringLiteral("No se pudo crear el administrador"));
        }
        Log::line(QStringLiteral("✅ Administrador creado exitosamente (ID: ") + QString::number(id) + QLatin1Char(')'));
        if (self)
            router().go(QStringLiteral("/onboarding/tecnicos-invitation"));
    } catch (const std::exception &e) {
        if (self)
            MessageBar::failure(this, QStringLiteral("Error al crear administrador: "), e);
        else
            registrarFallo(QStringLiteral("Error al crear administrador: "), e);
    }
    // Reached after success and failure alike, so that a failed save can be tried again. After a
    // successful one the navigation may already have removed the page, hence the test.
    if (self) {
        m_saving = false;
        m_guardar->setBusy(false);
    }
}

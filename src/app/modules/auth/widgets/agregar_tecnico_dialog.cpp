/*
 * Builds the modal form that collects a new technician's data together with an administrator's
 * authorisation, and checks the input before closing. The constructor lays out the fields and
 * wires the buttons; the create button runs validar(), which puts a message at each wrong field
 * and lets accept() follow only when nothing failed. The caller then reads the input through
 * datos(), which takes it from the widgets at that moment, so the dialog must still exist. Nothing
 * is created or authorised here.
 */
#include "modules/auth/widgets/agregar_tecnico_dialog.h"

#include "core/utils/text_fold.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAdminLabel = QStringLiteral("Administrador que autoriza");
const QString kAdminPinLabel = QStringLiteral("PIN del administrador");

// The caption text doubles as the combo's accessible name, so a screen reader announces what is on
// screen. The caller adds both widgets to the layout, caption first.
QLabel *comboLabel(const QString &text, QComboBox *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QuorvTheme::setTextStyle(label, TextRole::LabelMedium);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

} // namespace

TextField *AgregarTecnicoDialog::pinField(const QString &label)
{
    auto *field = new TextField(label, this);
    field->lineEdit()->setEchoMode(QLineEdit::Password);
    // Six is the longest length validar() accepts for the new PIN. The limit cannot refuse an
    // entry that is too short, so that is left to validar().
    field->lineEdit()->setMaxLength(6);
    // These hints only steer an on-screen keyboard; a physical one can still enter letters, so
    // validar() has to check the format as well.
    field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return field;
}

AgregarTecnicoDialog::AgregarTecnicoDialog(const QStringList &administradores, QWidget *parent) : QDialog(parent)
{
    const AppLocalizations &t = AppLocalizations::of();
    setObjectName(QStringLiteral("agregarTecnicoDialog"));
    setWindowTitle(t.loginAddTecnicoTitle());
    setModal(true);
    setMinimumWidth(400);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 16);
    col->setSpacing(12);

    auto *title = new QLabel(t.loginAddTecnicoTitle(), this);
    title->setProperty("dialogPart", QStringLiteral("title"));
    col->addWidget(title);

    m_nombre = new TextField(QStringLiteral("Nombre"), this);
    col->addWidget(m_nombre);

    m_rol = new QComboBox(this);
    // The visible text is translated while the item data is a fixed identifier. datos() returns
    // the data, so the role does not change with the language.
    m_rol->addItem(t.loginAddTecnicoRolTecnico(), QStringLiteral("tecnico"));
    m_rol->addItem(t.loginAddTecnicoRolAdmin(), QStringLiteral("admin"));
    m_rol->setCurrentIndex(0);
    col->addWidget(comboLabel(t.loginAddTecnicoRol(), m_rol, this));
    col->addWidget(m_rol);

    m_pin = pinField(t.loginAddTecnicoPin());
    col->addWidget(m_pin);
    m_confirmar = pinField(t.loginAddTecnicoPinConfirm());
    col->addWidget(m_confirmar);

    auto *sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    col->addWidget(sep);

    m_admin = new QComboBox(this);
    m_admin->addItems(administradores);
    // The placeholder shows only while the index is -1. Filling an empty combo selects its first
    // entry, so the index has to be set explicitly afterwards, or the first administrator would
    // appear chosen by default.
    m_admin->setPlaceholderText(QStringLiteral("Seleccioná un administrador"));
    // With one administrator there is nothing to choose.
    m_admin->setCurrentIndex(administradores.size() == 1 ? 0 : -1);
    col->addWidget(comboLabel(kAdminLabel, m_admin, this));
    col->addWidget(m_admin);
    m_adminError = new QLabel(this);
    m_adminError->setProperty("fieldPart", QStringLiteral("error"));
    m_adminError->hide();
    col->addWidget(m_adminError);
    // Choosing another entry removes the message at once, without waiting for the next validation.
    connect(m_admin, &QComboBox::currentIndexChanged, this, [this] { m_adminError->hide(); });

    m_adminPin = pinField(kAdminPinLabel);
    col->addWidget(m_adminPin);

    // The dialogs' grammar: "Cancelar" at the left, the one filled button at the right.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setAccessibleName(m_cancelar->text());
    QuorvTheme::setButtonVariant(m_cancelar, ButtonVariant::Text);
    m_crear = new QPushButton(t.loginAddTecnicoCreateButton(), this);
    m_crear->setAccessibleName(m_crear->text());
    QuorvTheme::setButtonVariant(m_crear, ButtonVariant::Filled);
    // As the default button it also answers the Enter key, which therefore goes through the same
    // validation as a click.
    m_crear->setDefault(true);
    buttons->addWidget(m_cancelar);
    buttons->addStretch(1);
    buttons->addWidget(m_crear);
    col->addSpacing(4);
    col->addLayout(buttons);

    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_crear, &QPushButton::clicked, this, [this] {
        if (validar())
            accept();
    });
    m_nombre->setFocus();
}

// Does not stop at the first failure, so one press reports every problem. check() also runs for
// fields that pass, with an empty text, which clears a message left from an earlier attempt.
bool AgregarTecnicoDialog::validar()
{
    const AppLocalizations &t = AppLocalizations::of();
    bool ok = true;
    auto check = [&ok](TextField *field, const QString &error) {
        field->setErrorText(error);
        ok &= error.isEmpty();
    };

    check(m_nombre, TextFold::enBlanco(m_nombre->text()) ? t.loginAddTecnicoNombreError() : QString());

    const QString pin = m_pin->text();
    QString pinError;
    // The tests run from general to specific, so a wrong PIN gets exactly one message: "12345"
    // stops at the length, while a six-character entry goes on to the format check.
    if (pin.isEmpty())
        pinError = t.loginAddTecnicoPinError();
    else if (pin.size() != 4 && pin.size() != 6)
        pinError = t.loginAddTecnicoPinLengthError();
    else if (!AuthService::isValidPinFormat(pin))
        pinError = t.loginAddTecnicoPinFormatError();
    check(m_pin, pinError);

    // Compared even when the PIN itself was refused. Two empty fields count as equal, so an
    // untouched form shows the message only at the first of them.
    check(m_confirmar, m_confirmar->text() != pin ? t.loginAddTecnicoPinMismatchError() : QString());

    if (m_admin->currentIndex() < 0) {
        m_adminError->setText(QStringLiteral("Elegí el administrador que autoriza"));
        m_adminError->show();
        ok = false;
    } else {
        m_adminError->hide();
    }
    check(m_adminPin, m_adminPin->text().isEmpty() ? QStringLiteral("Ingresá el PIN del administrador") : QString());
    return ok;
}

// Only the name is trimmed; both PINs are returned exactly as typed, and the role comes from the
// item data rather than the visible text.
AgregarTecnicoDialog::Datos AgregarTecnicoDialog::datos() const
{
    return Datos{.nombre = m_nombre->text().trimmed(),
                 .pin = m_pin->text(),
                 .rol = m_rol->currentData().toString(),
                 .administrador = m_admin->currentText(),
                 .pinAdministrador = m_adminPin->text()};
}

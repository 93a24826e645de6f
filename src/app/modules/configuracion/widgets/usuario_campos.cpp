/*
 * Builds the user form's shared fields into a dialog's layout, with static helpers for PIN fields
 * and the dialog's buttons. cargarRoles fills the role list and has to run before elegirRol can
 * find an id in it. The chosen role lives only in the combo box, as item data: rolElegido reads it
 * there, and both the role validator and rolTexto rely on that answer.
 */
#include "modules/configuracion/widgets/usuario_campos.h"

#include "core/theme/app_fonts.h"
#include "core/utils/text_fold.h"
#include "modules/auth/services/auth_service.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

// The dialog is the parent of this object and of the fields, so they all go away with it. sinRol
// is the error shown when no role is chosen.
UsuarioCampos::UsuarioCampos(QWidget *dialogo, QVBoxLayout *layout, const QString &sinRol) : QObject(dialogo)
{
    m_nombre = new TextField(QStringLiteral("Nombre"), dialogo);
    m_nombre->setLeadingIcon(QStringLiteral("person"));
    m_nombre->setHint(QStringLiteral("Ej: Juan Pérez"));
    m_nombre->setValidator(
        [](const QString &t) { return TextFold::enBlanco(t) ? QStringLiteral("El nombre es requerido") : QString(); });
    m_email = new TextField(QStringLiteral("Email (opcional)"), dialogo);
    m_email->setLeadingIcon(QStringLiteral("email"));
    m_email->setHint(QStringLiteral("juan@ejemplo.com"));
    // The untrimmed text: an address of blanks only is refused, not stored as none.
    m_email->setValidator([](const QString &t) {
        // Empty passes because the field is optional; otherwise an "@" is all that is asked for,
        // so "ana" is refused and "ana@taller" passes.
        return !t.isEmpty() && !t.contains(QLatin1Char('@')) ? QStringLiteral("Email inválido") : QString();
    });
    m_telefono = new TextField(QStringLiteral("Teléfono (opcional)"), dialogo);
    m_telefono->setLeadingIcon(QStringLiteral("phone"));
    m_telefono->setHint(QStringLiteral("+598 99 123 456"));
    m_rol = new TextField(QStringLiteral("Rol"), dialogo, TextField::Mode::DropDown);
    m_rol->setLeadingIcon(QStringLiteral("admin_panel_settings"));
    // Ignores the shown text and asks for the role id. sinRol is captured by value because the
    // validator runs long after the constructor's reference has ended.
    m_rol->setValidator([this, sinRol](const QString &) { return rolElegido() ? QString() : sinRol; });
    m_activo = new QCheckBox(QStringLiteral("Estado: Activo"), dialogo);
    m_activo->setChecked(true);
    m_activo->setAccessibleName(QStringLiteral("Estado"));
    connect(m_activo, &QCheckBox::toggled, this, [this](bool on) {
        m_activo->setText(on ? QStringLiteral("Estado: Activo") : QStringLiteral("Estado: Suspendido"));
    });
    for (QWidget *w : {static_cast<QWidget *>(m_nombre), static_cast<QWidget *>(m_email),
                       static_cast<QWidget *>(m_telefono), static_cast<QWidget *>(m_rol),
                       static_cast<QWidget *>(m_activo)})
        layout->addWidget(w);
}

TextField *UsuarioCampos::campoPin(const QString &label, const QString &icono, QWidget *parent, QVBoxLayout *layout)
{
    auto *campo = new TextField(label, parent);
    campo->setLeadingIcon(icono);
    campo->setHint(QStringLiteral("1234"));
    QLineEdit *linea = campo->lineEdit();
    linea->setEchoMode(QLineEdit::Password);
    // At most six digits, held by both the length limit and the pattern. The pattern also accepts
    // an empty text, and no minimum length is set here.
    linea->setMaxLength(6);
    linea->setInputMethodHints(Qt::ImhDigitsOnly);
    linea->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), linea));
    auto *ojo = new IconButton(QStringLiteral("visibility"), QStringLiteral("Mostrar PIN"), campo);
    // A form holds two PIN fields: each eye is named with its field.
    ojo->setAccessibleName(ojo->toolTip() + QStringLiteral(": ") + label);
    // oculto is the state before the click, so its true branch reveals the PIN and offers "Ocultar
    // PIN". The accessible name is built from the new tooltip and has to be set after it.
    QObject::connect(ojo, &QToolButton::clicked, campo, [linea, ojo, label] {
        const bool oculto = linea->echoMode() == QLineEdit::Password;
        linea->setEchoMode(oculto ? QLineEdit::Normal : QLineEdit::Password);
        ojo->setIconName(oculto ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
        ojo->setToolTip(oculto ? QStringLiteral("Ocultar PIN") : QStringLiteral("Mostrar PIN"));
        ojo->setAccessibleName(ojo->toolTip() + QStringLiteral(": ") + label);
    });
    campo->addTrailingWidget(ojo);
    layout->addWidget(campo);
    return campo;
}

// cancelar is written without a check and must point to a valid pointer. Since the confirm button
// no longer accepts the dialog, the caller has to connect it and call accept() itself once
// validation and saving succeed.
BusyButton *UsuarioCampos::botones(FormDialog *dialogo, const QString &confirmar, QPushButton **cancelar)
{
    *cancelar = dialogo->addCancelButton();
    BusyButton *b = dialogo->addConfirmButton(confirmar);
    // The dialog checks the fields before it closes.
    QObject::disconnect(b, &QPushButton::clicked, dialogo, &QDialog::accept);
    return b;
}

// Reads the roles afresh and rebuilds the list. Clearing it loses the current choice, so elegirRol
// belongs after this call.
void UsuarioCampos::cargarRoles()
{
    m_roles = AuthService::instance().roles();
    QComboBox *combo = m_rol->comboBox();
    combo->clear();
    for (const QVariantMap &r : std::as_const(m_roles)) {
        // A missing or non-numeric es_admin converts to 0 and counts as an ordinary role.
        const bool esAdmin = r.value(QStringLiteral("es_admin")).toLongLong() == 1;
        if (esAdmin)
            combo->addItem(QIcon(MaterialIcons::pixmap(QStringLiteral("shield"), QColor(QStringLiteral("#EF4444")), 16,
                                                       m_rol->devicePixelRatioF())),
                           r.value(QStringLiteral("nombre")).toString(), r.value(QStringLiteral("id")));
        else
            combo->addItem(r.value(QStringLiteral("nombre")).toString(), r.value(QStringLiteral("id")));
    }
}

// An id that is not in the list gives index -1, which leaves no role chosen, and validar() then
// reports it.
void UsuarioCampos::elegirRol(qint64 id)
{
    QComboBox *combo = m_rol->comboBox();
    combo->setCurrentIndex(combo->findData(id));
}

std::optional<qint64> UsuarioCampos::rolElegido() const
{
    const QVariant v = m_rol->comboBox()->currentData();
    if (!v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

// Reduces any role to one of two texts by its es_admin flag, whatever its name. With no role
// chosen, or one not in m_roles, the answer is "tecnico".
QString UsuarioCampos::rolTexto() const
{
    const std::optional<qint64> id = rolElegido();
    for (const QVariantMap &r : m_roles)
        if (id && r.value(QStringLiteral("id")).toLongLong() == *id)
            return r.value(QStringLiteral("es_admin")).toLongLong() == 1 ? QStringLiteral("admin")
                                                                         : QStringLiteral("tecnico");
    return QStringLiteral("tecnico");
}

void UsuarioCampos::setActivo(bool activo)
{
    m_activo->setChecked(activo);
}

// validate() comes before && so that every field shows its error at once. The phone is left out
// because it has no validator.
bool UsuarioCampos::validar()
{
    bool ok = m_nombre->validate();
    ok = m_email->validate() && ok;
    ok = m_rol->validate() && ok;
    return ok;
}

// Trims first, so "  " becomes nullopt and " 099 " becomes "099".
std::optional<QString> UsuarioCampos::opcional(const TextField *campo)
{
    const QString t = campo->text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

/*
 * Builds the new-user form and turns its input into one AuthService::crearTecnico call.
 * UsuarioCampos supplies the shared fields, the PIN fields and the buttons; this dialog adds the
 * PIN rules and the initial role. A click on the create button validates the fields, creates the
 * user and accepts the dialog, while a failure shows a message and returns with the dialog still
 * open.
 */
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"

#include "core/database/database_error_text.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/widgets/usuario_campos.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

AgregarUsuarioDialog::AgregarUsuarioDialog(QWidget *parent) : FormDialog(QStringLiteral("Agregar Usuario"), parent)
{
    setWidthLimit(500);
    setLeastWidth(480);
    QVBoxLayout *col = contentLayout();
    m_campos = new UsuarioCampos(this, col, QStringLiteral("Selecciona un rol"));
    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    col->addWidget(linea);
    m_pin = UsuarioCampos::campoPin(QStringLiteral("PIN (4 o 6 dígitos)"), QStringLiteral("lock"), this, col);
    // A validator answers the message to show, or an empty string when the text is accepted. Five
    // digits are refused, since 5 is neither 4 nor 6.
    m_pin->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("El PIN es requerido");
        return t.size() != 4 && t.size() != 6 ? QStringLiteral("El PIN debe tener 4 o 6 dígitos") : QString();
    });
    m_confirmacion = UsuarioCampos::campoPin(QStringLiteral("Confirmar PIN"), QStringLiteral("lock_outline"), this, col);
    // Compares with the PIN as it is when the check runs, so a PIN edited after its confirmation
    // is caught on submit.
    m_confirmacion->setValidator([this](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Confirma el PIN");
        return t != m_pin->text() ? QStringLiteral("Los PINs no coinciden") : QString();
    });

    m_crear = UsuarioCampos::botones(this, QStringLiteral("Crear Usuario"), &m_cancelar);
    connect(m_crear, &QPushButton::clicked, this, &AgregarUsuarioDialog::_crearUsuario);

    try {
        m_campos->cargarRoles();
        // The first role that is not an administrator's, or the first role.
        for (const QVariantMap &r : m_campos->roles()) {
            // A missing es_admin reads as 0 and counts as not administrator. With values 1, 0, 0
            // the second role is chosen.
            if (r.value(QStringLiteral("es_admin")).toLongLong() == 0) {
                m_campos->elegirRol(r.value(QStringLiteral("id")).toLongLong());
                break;
            }
        }
    } catch (const std::exception &e) {
        MessageBar::failure(parent ? parent : this, QStringLiteral("Error al cargar roles: "), e);
    }
}

void AgregarUsuarioDialog::_crearUsuario()
{
    // validate() stands to the left of && so that it runs even after an earlier failure, and all
    // the wrong fields show their message at once.
    bool ok = m_campos->validar();
    ok = m_pin->validate() && ok;
    ok = m_confirmacion->validate() && ok;
    if (!ok)
        return;
    m_crear->setBusy(true);
    m_crear->setLabel(QStringLiteral("Creando..."));
    m_cancelar->setEnabled(false);
    qint64 id = 0;
    // The error is kept instead of handled in the catch, so the buttons are restored in one place
    // for both outcomes.
    std::exception_ptr error;
    try {
        id = AuthService::instance().crearTecnico(
            m_campos->nombre()->text().trimmed(), m_pin->text(), m_campos->rolTexto(), m_campos->activo()->isChecked(),
            UsuarioCampos::opcional(m_campos->email()), UsuarioCampos::opcional(m_campos->telefono()),
            m_campos->rolElegido());
    } catch (const std::exception &) {
        error = std::current_exception();
    }
    m_crear->setBusy(false);
    m_crear->setLabel(QStringLiteral("Crear Usuario"));
    m_cancelar->setEnabled(true);
    // The parent is preferred for the message because accept() closes this dialog right after a
    // success.
    QWidget *contexto = parentWidget() ? parentWidget() : this;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            MessageBar::failure(contexto, QStringLiteral("Error al crear usuario: "), e);
        }
        return;
    }
    // Set before accept(), so code that reacts to the acceptance already finds the id; until then
    // it is -1.
    m_creado = id;
    MessageBar::success(contexto, QStringLiteral("Usuario creado exitosamente"));
    accept();
}

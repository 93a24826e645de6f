/*
 * Builds the form that edits one user and runs its two writes, save and delete, through
 * AuthService. The constructor fills the fields from the Tecnico it was given and loads the roles
 * last, since choosing one needs the fields in place. A save validates first, gathers the values
 * into one DatosUsuario and closes the dialog when the service returns without throwing; a delete
 * must pass puedeEliminarse and then a question whose answer arrives later by signal. Both set
 * m_respuesta just before accept(), so a cancelled or failed run still reads Ninguna.
 */
#include "modules/configuracion/widgets/editar_usuario_dialog.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/widgets/usuario_campos.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EditarUsuarioDialog::EditarUsuarioDialog(const Tecnico &tecnico, QWidget *parent)
    : FormDialog(QStringLiteral("Editar Usuario"), parent), m_tecnico(tecnico)
{
    setWidthLimit(500);
    setLeastWidth(480);
    QVBoxLayout *col = contentLayout();
    auto *sub = new QLabel(tecnico.nombre, this);
    QuorvTheme::setTextStyle(sub, TextRole::BodySmall);
    QuorvTheme::setTone(sub, QStringLiteral("primary"));
    col->addWidget(sub);
    m_campos = new UsuarioCampos(this, col, QStringLiteral("Seleccioná un rol"));
    m_campos->nombre()->setText(tecnico.nombre);
    m_campos->email()->setText(tecnico.email.value_or(QString()));
    m_campos->telefono()->setText(tecnico.telefono.value_or(QString()));
    m_campos->setActivo(tecnico.activo);

    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    col->addWidget(linea);
    m_cambiarPin = new QCheckBox(QStringLiteral("Cambiar PIN"), this);
    m_cambiarPin->setAccessibleName(m_cambiarPin->text());
    col->addWidget(m_cambiarPin);
    auto *nota = new QLabel(QStringLiteral("Dejalo desmarcado para mantener el PIN actual"), this);
    QuorvTheme::setTextStyle(nota, TextRole::BodySmall);
    col->addWidget(nota);
    m_pin = UsuarioCampos::campoPin(QStringLiteral("Nuevo PIN (4 o 6 dígitos)"), QStringLiteral("lock"), this, col);
    // Checks the length alone: 4 or 6 characters give an empty message, which means accepted,
    // while 5 gives the error text.
    m_pin->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Ingresá el nuevo PIN");
        return t.size() != 4 && t.size() != 6 ? QStringLiteral("El PIN debe tener 4 o 6 dígitos") : QString();
    });
    m_confirmacion =
        UsuarioCampos::campoPin(QStringLiteral("Confirmar nuevo PIN"), QStringLiteral("lock_outline"), this, col);
    // Reads the first PIN field at the moment of validation, so a PIN changed after the
    // confirmation was typed is still compared with its present text.
    m_confirmacion->setValidator([this](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Confirmá el nuevo PIN");
        return t != m_pin->text() ? QStringLiteral("Los PINs no coinciden") : QString();
    });
    m_pin->setVisible(false);
    m_confirmacion->setVisible(false);
    // Unticking wipes both texts and their errors before hiding the fields, so ticking again
    // starts empty and no half-typed PIN stays behind in a hidden field.
    connect(m_cambiarPin, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_pin->setText(QString());
            m_confirmacion->setText(QString());
            m_pin->setErrorText(QString());
            m_confirmacion->setErrorText(QString());
        }
        m_pin->setVisible(on);
        m_confirmacion->setVisible(on);
    });

    m_guardar = UsuarioCampos::botones(this, QStringLiteral("Guardar cambios"), &m_cancelar);
    // A destructive second choice: red text beside the save.
    m_eliminar = addSecondaryButton(QStringLiteral("Eliminar"), ButtonVariant::Danger);
    m_eliminar->setIcon(QIcon(MaterialIcons::pixmap(QStringLiteral("delete"), QuorvTheme::current().colors.errorText, 18)));
    connect(m_guardar, &QPushButton::clicked, this, &EditarUsuarioDialog::_guardarCambios);
    connect(m_eliminar, &QPushButton::clicked, this, &EditarUsuarioDialog::_eliminarUsuario);

    _cargarRoles();
}

void EditarUsuarioDialog::_cargarRoles()
{
    // Without a role list there is nothing to choose from, so a failure is reported and the form
    // stays open with the user's other data.
    try {
        m_campos->cargarRoles();
    } catch (const std::exception &e) {
        MessageBar::failure(parentWidget() ? parentWidget() : this, QStringLiteral("Error al cargar roles: "), e);
        return;
    }
    // The user's own role, as the save compares it: an untouched role is no change of role.
    qint64 propio = -1;
    // A failed lookup is left silent on purpose of the fallback below: propio stays -1, as it does
    // for a user without an id or a stored role.
    try {
        if (m_tecnico.id)
            propio = AuthService::instance().rolDe(*m_tecnico.id).value_or(-1);
    } catch (const std::exception &) {
    }
    const bool admin = m_tecnico.isAdmin();
    qint64 elegido = -1;
    qint64 delMismoTipo = -1;
    // One pass finds both candidates: the user's own role and the first role of the same kind,
    // administrator or not. With roles 3 (es_admin 0), 1 (es_admin 1) and 4 (es_admin 1), an
    // administrator whose role is unknown gets 1.
    for (const QVariantMap &r : m_campos->roles()) {
        const qint64 id = r.value(QStringLiteral("id")).toLongLong();
        if (id == propio)
            elegido = id;
        if (delMismoTipo < 0 && (r.value(QStringLiteral("es_admin")).toLongLong() == 1) == admin)
            delMismoTipo = id;
    }
    if (elegido < 0)
        elegido = delMismoTipo;
    // Last resort when neither candidate exists: the first role of the list. An empty list leaves
    // the choice untouched.
    if (elegido < 0 && !m_campos->roles().isEmpty())
        elegido = m_campos->roles().first().value(QStringLiteral("id")).toLongLong();
    if (elegido >= 0)
        m_campos->elegirRol(elegido);
}

// Locks the three buttons' actions for the length of a write and renames the save button; a failed
// write must call it again with false, or the dialog stays locked.
void EditarUsuarioDialog::_setGuardando(bool saving)
{
    m_guardar->setBusy(saving);
    m_guardar->setLabel(saving ? QStringLiteral("Guardando...") : QStringLiteral("Guardar cambios"));
    m_eliminar->setEnabled(!saving);
    m_cancelar->setEnabled(!saving);
}

void EditarUsuarioDialog::_guardarCambios()
{
    bool ok = m_campos->validar();
    if (m_cambiarPin->isChecked()) {
        // validate() stands before "&& ok" so that it runs even after an earlier field has failed,
        // and all wrong fields show their errors at once.
        ok = m_pin->validate() && ok;
        ok = m_confirmacion->validate() && ok;
    }
    if (!ok || !m_tecnico.id)
        return;
    // The bars go over the parent where there is one, because the dialog itself closes on success.
    QWidget *contexto = parentWidget() ? parentWidget() : this;
    const auto &actual = AuthService::instance().tecnicoActual();
    // Switching off the signed-in user is refused here, before the form goes busy and before
    // anything is sent to the service.
    if (actual && actual->id == m_tecnico.id && !m_campos->activo()->isChecked()) {
        MessageBar::warning(contexto, QStringLiteral("No podés desactivar tu propio usuario"));
        return;
    }
    _setGuardando(true);
    AuthService::DatosUsuario datos{.nombre = m_campos->nombre()->text().trimmed(),
                                    .rol = m_campos->rolTexto(),
                                    .rolId = m_campos->rolElegido(),
                                    .email = UsuarioCampos::opcional(m_campos->email()),
                                    .telefono = UsuarioCampos::opcional(m_campos->telefono()),
                                    .activo = m_campos->activo()->isChecked(),
                                    .pinNuevo = std::nullopt};
    // pinNuevo stays nullopt while the box is unticked, which is the case the form's note
    // describes as keeping the current PIN.
    if (m_cambiarPin->isChecked() && !m_pin->text().isEmpty())
        datos.pinNuevo = m_pin->text();
    try {
        AuthService::instance().actualizarTecnico(*m_tecnico.id, datos);
    } catch (const std::exception &e) {
        _setGuardando(false);
        MessageBar::failure(contexto, QStringLiteral("Error al actualizar usuario: "), e);
        return;
    }
    // Set before accept(), whose signals may run code that reads respuesta().
    m_respuesta = Respuesta::Guardado;
    MessageBar::success(contexto, QStringLiteral("✅ Usuario actualizado exitosamente"));
    accept();
}

bool EditarUsuarioDialog::puedeEliminarse(const Tecnico &tecnico, QWidget *contexto)
{
    const auto &actual = AuthService::instance().tecnicoActual();
    if (actual && actual->id == tecnico.id) {
        MessageBar::warning(contexto, QStringLiteral("No podés eliminar tu propio usuario"));
        return false;
    }
    if (tecnico.isAdmin()) {
        // Starting from 0 makes a failed count end in a refusal: the deletion of an administrator
        // goes on only after a count of 2 or more was really read.
        qint64 admins = 0;
        try {
            admins = AuthService::instance().contarAdministradoresActivos();
        } catch (const std::exception &) {
        }
        if (admins < 2) {
            MessageBar::warning(contexto, QStringLiteral("No podés eliminar el único administrador"));
            return false;
        }
    }
    return true;
}

ConfirmDialog *EditarUsuarioDialog::preguntaEliminar(const Tecnico &tecnico, QWidget *parent)
{
    auto *d = new ConfirmDialog(QStringLiteral("Eliminar usuario"),
                                QStringLiteral("¿Estás seguro que querés eliminar a \"") + tecnico.nombre +
                                    QStringLiteral("\"?\n\nEsta acción no se puede deshacer."),
                                QStringLiteral("Eliminar"), parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

void EditarUsuarioDialog::_eliminarUsuario()
{
    QWidget *contexto = parentWidget() ? parentWidget() : this;
    // A non-null m_pregunta means the question is already open, so a second click does not stack
    // another one.
    if (m_pregunta || !m_tecnico.id || !puedeEliminarse(m_tecnico, contexto))
        return;
    m_pregunta = preguntaEliminar(m_tecnico, this);
    // The pointer is cleared first because the question deletes itself on closing; this also lets
    // the user ask again after a "no" or a failed deletion.
    connect(m_pregunta, &ConfirmDialog::answered, this, [this, contexto](bool si) {
        m_pregunta = nullptr;
        if (!si)
            return;
        _setGuardando(true);
        try {
            AuthService::instance().eliminarTecnico(*m_tecnico.id);
        } catch (const std::exception &e) {
            _setGuardando(false);
            MessageBar::failure(contexto, QStringLiteral("Error al eliminar usuario: "), e);
            return;
        }
        m_respuesta = Respuesta::Eliminado;
        MessageBar::success(contexto, QStringLiteral("✅ Usuario eliminado"));
        accept();
    });
    // open() returns at once, so the deletion happens in the lambda above and not after this line.
    m_pregunta->open();
}

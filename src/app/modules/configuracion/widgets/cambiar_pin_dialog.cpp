/*
 * Collects the current PIN, a new one and its repetition, and passes the change to AuthService.
 * The field validators hold the form's rules; _cambiar runs them, calls the service and closes the
 * dialog whether or not it succeeded. The outcome travels as an exception pointer to a callback
 * that runs after closing and shows it on the parent.
 */
#include "modules/configuracion/widgets/cambiar_pin_dialog.h"

#include "core/database/database_error_text.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "modules/configuracion/widgets/usuario_campos.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

CambiarPinDialog::CambiarPinDialog(QWidget *parent) : FormDialog(QStringLiteral("Cambiar PIN"), parent)
{
    setWidthLimit(460);
    QVBoxLayout *col = contentLayout();
    m_actual = UsuarioCampos::campoPin(QStringLiteral("PIN Actual"), QStringLiteral("lock"), this, col);
    m_actual->setHint(QStringLiteral("Ingresa tu PIN actual"));
    // Looser than the rule for the new PIN: a current PIN of 5 digits passes here, while a new one
    // must have exactly 4 or 6.
    m_actual->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Ingresa tu PIN actual");
        return t.size() < 4 ? QStringLiteral("El PIN debe tener al menos 4 dígitos") : QString();
    });
    m_nuevo = UsuarioCampos::campoPin(QStringLiteral("Nuevo PIN"), QStringLiteral("lock"), this, col);
    m_nuevo->setHint(QStringLiteral("4 o 6 dígitos"));
    m_nuevo->setValidator([this](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Ingresa el nuevo PIN");
        if (t.size() != 4 && t.size() != 6)
            return QStringLiteral("El PIN debe tener 4 o 6 dígitos");
        return t == m_actual->text() ? QStringLiteral("El nuevo PIN debe ser diferente") : QString();
    });
    m_confirmacion = UsuarioCampos::campoPin(QStringLiteral("Confirmar nuevo PIN"), QStringLiteral("lock"), this, col);
    m_confirmacion->setHint(QStringLiteral("Repite el nuevo PIN"));
    m_confirmacion->setValidator([this](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Confirma el nuevo PIN");
        return t != m_nuevo->text() ? QStringLiteral("Los PINs no coinciden") : QString();
    });
    // A confirmation typed first shows the mismatch as the new PIN changes.
    connect(m_nuevo, &TextField::textChanged, this, [this] {
        // The new PIN's rule depends on the current field and the confirmation's on the new one,
        // so the three are checked together. While the confirmation is empty nothing is flagged
        // early.
        if (!m_confirmacion->text().isEmpty()) {
            m_actual->validate();
            m_nuevo->validate();
            m_confirmacion->validate();
        }
    });
    auto *info = new CajaAviso(QStringLiteral("info"), QuorvTheme::current().colors.primary, this);
    info->agregarTexto(QStringLiteral("Recuerda tu nuevo PIN, lo necesitarás para iniciar sesión"));
    col->addWidget(info);

    m_cambiar = UsuarioCampos::botones(this, QStringLiteral("Cambiar PIN"), &m_cancelar);
    connect(m_cambiar, &QPushButton::clicked, this, &CambiarPinDialog::_cambiar);
}

void CambiarPinDialog::_cambiar()
{
    bool ok = m_actual->validate();
    // validate() stands left of && so that it runs even after an earlier failure; the other way
    // round, later fields would not show their errors.
    ok = m_nuevo->validate() && ok;
    ok = m_confirmacion->validate() && ok;
    if (!ok)
        return;
    // Not undone afterwards, as both outcomes close the dialog.
    m_cambiar->setBusy(true);
    m_cancelar->setEnabled(false);
    std::exception_ptr error;
    try {
        AuthService::instance().changePIN(m_actual->text(), m_nuevo->text());
    } catch (const std::exception &) {
        // Keeps the exception with its real type beyond this block, for the callback to rethrow.
        error = std::current_exception();
    }
    // Read before done(), because the callback must not touch the dialog, which may be gone by
    // then. The QPointer also covers a parent destroyed before the callback runs; with no parent,
    // no bar is shown.
    QPointer<QWidget> contexto = parentWidget();
    done(error ? QDialog::Rejected : QDialog::Accepted);
    // The bar shows after the dialog has gone: a refusal (a wrong current PIN, the wait after too
    // many) as the service words it, alone; a failure red.
    QTimer::singleShot(0, contexto, [contexto, error] {
        if (!contexto)
            return;
        if (!error) {
            MessageBar::success(contexto, QStringLiteral("PIN cambiado correctamente"));
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            MessageBar::failure(contexto, QStringLiteral("Error al cambiar el PIN: "), e);
        }
    });
}

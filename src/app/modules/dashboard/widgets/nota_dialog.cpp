/*
 * Shows the form in which a quick note is written or edited, and stores it through the dashboard
 * provider. The presence of m_notaId decides between the two uses: it picks the title, the
 * provider call and the confirmation text. A save runs in a fixed order: validate, lock the
 * controls, call the provider, then either unlock and report the error or set the stored flag and
 * accept. The dialog is opened without blocking and deletes itself on close, so the save checks
 * that it still exists after the provider call.
 */
#include "modules/dashboard/widgets/nota_dialog.h"

#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Milliseconds, for the failure bar on the dialog and the success bar on its parent alike.
constexpr int kDuracionBarra = 2000;
} // namespace

NotaDialog::NotaDialog(std::optional<qint64> notaId, const QString &textoInicial, QWidget *parent)
    : FormDialog(notaId ? QStringLiteral("Editar nota") : QStringLiteral("Nueva nota"), parent), m_notaId(notaId)
{
    setObjectName(QStringLiteral("notaDialog"));
    setTitleIcon(QStringLiteral("sticky_note_2"));
    addCloseButton();
    setWidthLimit(500);
    setMinimumWidth(420);

    m_nota = new TextField(QStringLiteral("Nota"), contentLayout()->parentWidget(), TextField::Mode::MultiLine);
    m_nota->setObjectName(QStringLiteral("notaTexto"));
    m_nota->setHint(QStringLiteral("Escribe tu recordatorio aquí..."));
    m_nota->setLines(4);
    m_nota->setMaxLength(kMaxCaracteres, true);
    // An empty result means valid. Trimming here matches the trimming in _guardarNota(), so a note
    // of spaces alone is refused instead of being stored as an empty text.
    m_nota->setValidator([](const QString &t) {
        return t.trimmed().isEmpty() ? QStringLiteral("La nota no puede estar vacía") : QString();
    });
    m_nota->setText(textoInicial);
    // When editing, typing goes on after the existing text instead of in front of it.
    m_nota->plainTextEdit()->moveCursor(QTextCursor::End);
    contentLayout()->addWidget(m_nota);

    addCancelButton();
    m_guardar = addConfirmButton(QStringLiteral("Guardar nota"));
    m_guardar->setObjectName(QStringLiteral("guardarNotaButton"));
    m_guardar->setIcon(MaterialIcons::icon(QStringLiteral("save"), QuorvTheme::current().colors.onPrimary, 18));
    // Enter makes a new line in the note; the note is stored before the dialog closes.
    m_guardar->setAutoDefault(false);
    m_guardar->setDefault(false);
    // The confirm button's link to accept() has to go: with it, a click would close the dialog
    // even when validation or the provider refuses the note.
    disconnect(m_guardar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_guardar, &QPushButton::clicked, this, &NotaDialog::_guardarNota);

    m_nota->setFocus(Qt::OtherFocusReason);
}

void NotaDialog::_setGuardando(bool guardando)
{
    m_guardar->setBusy(guardando);
    // The casts give the list one element type. The cancel button is looked up by object name, and
    // a null entry is skipped.
    for (QWidget *w : {static_cast<QWidget *>(closeButton()), static_cast<QWidget *>(m_nota),
                       static_cast<QWidget *>(findChild<QPushButton *>(QStringLiteral("cancelButton")))})
        if (w)
            w->setEnabled(!guardando);
}

void NotaDialog::_guardarNota()
{
    if (!m_nota->validate()) {
        m_nota->setFocus(Qt::OtherFocusReason);
        return;
    }
    _setGuardando(true);
    const QString texto = m_nota->text().trimmed();
    // Becomes null if the dialog is destroyed during the provider call; both the error path and
    // the success path test it before touching a member.
    const QPointer<NotaDialog> vivo(this);
    DashboardProvider &provider = AppProviders::current().dashboard();
    try {
        if (m_notaId)
            provider.editarNota(*m_notaId, texto);
        else
            provider.crearNota(texto);
    } catch (const std::exception &e) {
        if (!vivo)
            return;
        _setGuardando(false);
        MessageBar::failure(this, QStringLiteral("❌ Error al guardar la nota: "), e,
                            {.kind = MessageBar::Kind::Error, .durationMs = kDuracionBarra});
        return;
    }
    if (!vivo)
        return;
    // Set before accept(), so that a slot run by the accepted signal already reads guardada() as
    // true. The controls stay locked, since the dialog is closing.
    m_guardada = true;
    // The confirmation stays on the window under the dialog, which is closing.
    QWidget *debajo = parentWidget() ? parentWidget() : nullptr;
    // Chosen before accept(), so that nothing after it reads a member of the dialog.
    const QString aviso = m_notaId ? QStringLiteral("✅ Nota actualizada") : QStringLiteral("✅ Nota guardada");
    accept();
    if (debajo)
        MessageBar::success(debajo, aviso, kDuracionBarra);
}

NotaDialog *mostrarNotaDialog(QWidget *parent, std::optional<qint64> notaId, const QString &textoInicial)
{
    auto *dialog = new NotaDialog(notaId, textoInicial, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the caller gets the pointer while the dialog is still showing;
    // because of WA_DeleteOnClose it must not keep that pointer past the close.
    dialog->open();
    return dialog;
}

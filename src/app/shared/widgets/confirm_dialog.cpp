/*
 * Asks a yes/no question in a dialog and turns the dialog's result into one answered(bool) signal.
 * ask() waits for the result in a nested event loop, while askThen() and askDiscardChangesThen()
 * open the dialog, return at once and run a callback from that signal. The discard question
 * recognises its own open dialog by object name among the parent's direct children.
 */
#include "shared/widgets/confirm_dialog.h"

#include "l10n/app_localizations.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString &title, const QString &message, const QString &confirmLabel, QWidget *parent,
                             const QString &cancelLabel, ButtonVariant confirmVariant)
    : FormDialog(title, parent)
{
    setWidthLimit(560);
    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("dialogMessage"));
    m_message->setProperty("dialogPart", QStringLiteral("content"));
    m_message->setWordWrap(true);
    contentLayout()->addWidget(m_message);
    // A question with no body (the discard question) keeps no empty room under its title.
    if (message.isEmpty())
        scrollArea()->hide();
    addButtons(confirmLabel, confirmVariant, cancelLabel);
    // finished comes for accept and reject alike, so this one connection covers both buttons and
    // Escape; a result other than Accepted answers false.
    connect(this, &QDialog::finished, this, [this](int r) { emit answered(r == QDialog::Accepted); });
}

bool ConfirmDialog::ask(QWidget *parent, const QString &title, const QString &message, const QString &confirmLabel,
                        const QString &cancelLabel, ButtonVariant confirmVariant)
{
    // exec() runs an event loop in which the parent may be destroyed and take the dialog with it.
    // The QPointer is then null and the delete below does nothing.
    QPointer<ConfirmDialog> dialog =
        new ConfirmDialog(title, message, confirmLabel, parent, cancelLabel, confirmVariant);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool ok = dialog->exec() == QDialog::Accepted;
    delete dialog.data();
    return ok;
}

ConfirmDialog *ConfirmDialog::askThen(QWidget *parent, const QString &title, const QString &message,
                                      const QString &confirmLabel, std::function<void()> onConfirm,
                                      ButtonVariant confirmVariant)
{
    auto *dialog =
        new ConfirmDialog(title, message, confirmLabel, parent, QStringLiteral("Cancelar"), confirmVariant);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The connection lives as long as the dialog and does not watch the parent, so the QPointer
    // does. A null parent leaves owner null from the start, and onConfirm then never runs.
    QPointer<QWidget> owner(parent);
    connect(dialog, &ConfirmDialog::answered, dialog, [owner, onConfirm = std::move(onConfirm)](bool confirmed) {
        if (confirmed && owner && onConfirm)
            onConfirm();
    });
    dialog->open();
    return dialog;
}

ConfirmDialog *ConfirmDialog::discardChangesDialog(QWidget *parent)
{
    auto *dialog = new ConfirmDialog(AppLocalizations::of().ordenCambiosSinGuardar(), QString(),
                                     QStringLiteral("Descartar"), parent);
    // askDiscardChangesThen() searches for this exact name, so the two must change together.
    dialog->setObjectName(QStringLiteral("discardChangesDialog"));
    return dialog;
}

ConfirmDialog *ConfirmDialog::askDiscardChangesThen(QWidget *parent, std::function<void()> onDiscard)
{
    if (parent) {
        const auto abiertos = parent->findChildren<ConfirmDialog *>(QStringLiteral("discardChangesDialog"),
                                                                    Qt::FindDirectChildrenOnly);
        // A closed dialog can remain a child until its deferred deletion, so only a visible one
        // counts as open. That one keeps its first callback: the onDiscard of this later call is
        // dropped.
        for (ConfirmDialog *abierto : abiertos)
            if (abierto->isVisible())
                return abierto;
    }
    ConfirmDialog *dialog = discardChangesDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> owner(parent);
    connect(dialog, &ConfirmDialog::answered, dialog, [owner, onDiscard = std::move(onDiscard)](bool confirmed) {
        if (confirmed && owner && onDiscard)
            onDiscard();
    });
    dialog->open();
    return dialog;
}


#include "shared/widgets/confirm_dialog.h"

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
    addButtons(confirmLabel, confirmVariant, cancelLabel);
    connect(this, &QDialog::finished, this, [this](int r) { emit answered(r == QDialog::Accepted); });
}

bool ConfirmDialog::ask(QWidget *parent, const QString &title, const QString &message, const QString &confirmLabel,
                        const QString &cancelLabel, ButtonVariant confirmVariant)
{
    QPointer<ConfirmDialog> dialog =
        new ConfirmDialog(title, message, confirmLabel, parent, cancelLabel, confirmVariant);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool ok = dialog->exec() == QDialog::Accepted;
    delete dialog.data();
    return ok;
}

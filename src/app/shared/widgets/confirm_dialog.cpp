#include "shared/widgets/confirm_dialog.h"

#include "core/theme/quorv_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString &title, const QString &message, const QString &confirmLabel, QWidget *parent,
                             const QString &cancelLabel)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(360);
    setMaximumWidth(560);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    m_title = new QLabel(title, this);
    m_title->setProperty("dialogPart", QStringLiteral("title"));
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    m_message = new QLabel(message, this);
    m_message->setProperty("dialogPart", QStringLiteral("content"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(cancelLabel, this);
    m_cancel->setAccessibleName(cancelLabel);
    QuorvTheme::setButtonVariant(m_cancel, ButtonVariant::Text);
    m_confirm = new QPushButton(confirmLabel, this);
    m_confirm->setAccessibleName(confirmLabel);
    QuorvTheme::setButtonVariant(m_confirm, ButtonVariant::Danger);
    // Enter must never confirm a destructive action by accident.
    m_confirm->setAutoDefault(false);
    m_cancel->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::finished, this, [this](int r) { emit answered(r == QDialog::Accepted); });
}

bool ConfirmDialog::ask(QWidget *parent, const QString &title, const QString &message, const QString &confirmLabel,
                        const QString &cancelLabel)
{
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(title, message, confirmLabel, parent, cancelLabel);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool ok = dialog->exec() == QDialog::Accepted;
    delete dialog.data();
    return ok;
}

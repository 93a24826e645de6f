#pragma once

#include "shared/widgets/form_dialog.h"

class QLabel;
class QPushButton;

// The question before a destructive action: a FormDialog with a title, a message, "Cancelar" and
// a red confirming button (ButtonVariant::Accent for a blue one, when the action destroys
// nothing, such as an order's change of state). Answers true only when the confirming button is
// pressed; closing the dialog any other way (Cancelar, Escape, the window's close button) answers
// false.
class ConfirmDialog : public FormDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString &title, const QString &message, const QString &confirmLabel, QWidget *parent = nullptr,
                  const QString &cancelLabel = QStringLiteral("Cancelar"),
                  ButtonVariant confirmVariant = ButtonVariant::Danger);

    // Shows the dialog modally and answers whether the action was confirmed.
    static bool ask(QWidget *parent, const QString &title, const QString &message, const QString &confirmLabel,
                    const QString &cancelLabel = QStringLiteral("Cancelar"),
                    ButtonVariant confirmVariant = ButtonVariant::Danger);

    bool confirmed() const { return result() == QDialog::Accepted; }
    QLabel *messageLabel() const { return m_message; }

signals:
    void answered(bool confirmed);

private:
    QLabel *m_message;
};

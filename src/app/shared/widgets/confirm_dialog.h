#pragma once

#include "shared/widgets/form_dialog.h"

#include <functional>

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

    // Shows the dialog modally and answers whether the action was confirmed. It waits for the
    // answer: the click or accessibility action that led here returns only then.
    static bool ask(QWidget *parent, const QString &title, const QString &message, const QString &confirmLabel,
                    const QString &cancelLabel = QStringLiteral("Cancelar"),
                    ButtonVariant confirmVariant = ButtonVariant::Danger);
    // Opens the question and returns at once; `onConfirm` runs when the user confirms (not once
    // `parent` is gone). The way to ask from a button.
    static ConfirmDialog *askThen(QWidget *parent, const QString &title, const QString &message,
                                  const QString &confirmLabel, std::function<void()> onConfirm,
                                  ButtonVariant confirmVariant = ButtonVariant::Danger);

    // The question before leaving a form whose input would be lost: the localised "Tienes cambios
    // sin guardar. ¿Deseas descartarlos?" with "Cancelar" and "Descartar". It returns at once and
    // runs `onDiscard` on "Descartar" (not once `parent` is gone). A second call while the question is open returns
    // the open one, so a repeated "Volver" does not stack questions.
    static ConfirmDialog *askDiscardChangesThen(QWidget *parent, std::function<void()> onDiscard);
    // The same question as a dialog not yet shown (for pictures of it).
    static ConfirmDialog *discardChangesDialog(QWidget *parent);

    bool confirmed() const { return result() == QDialog::Accepted; }
    QLabel *messageLabel() const { return m_message; }

signals:
    void answered(bool confirmed);

private:
    QLabel *m_message;
};

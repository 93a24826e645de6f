#pragma once

#include "shared/widgets/quorv_theme.h"

#include <QPushButton>

class QVariantAnimation;

// A button that shows a small spinner in place of its label and is disabled while the work it
// started runs (a save, a sign-in); one that holds the focus keeps it and ignores presses
// instead. Keeps its size and its accessible name meanwhile.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(const QString &label, ButtonVariant variant = ButtonVariant::Filled, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // A text that stays beside the spinner while busy ("Guardando..."); without one the spinner
    // stands alone in place of the label.
    void setBusyLabel(const QString &label) { m_busyLabel = label; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_spin = nullptr;
    bool m_busy = false;
    QString m_busyLabel;
    ButtonVariant m_variant;
};

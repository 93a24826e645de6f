#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far a long operation made of known steps has gone (a restore): a bar of its steps, the line
// "Paso n de N: <step>", told to screen readers as it changes, and a "Cancelar" text button while
// the operation can still be given up. Pressing it asks the owner (cancelRequested) and leaves the
// button as "Cancelando…", ignoring presses but keeping the keyboard, until the operation ends.
class StepProgress : public QWidget {
    Q_OBJECT
public:
    explicit StepProgress(QWidget *parent = nullptr);

    // The steps' texts, in order; starts again from none done.
    void setSteps(const QStringList &steps);
    // `step` counts from 1; `cancellable` says whether "Cancelar" may still be pressed.
    void setStep(int step, bool cancellable);
    int step() const { return m_step; }
    QString stepText() const;
    bool isCancelling() const { return m_cancelling; }

    QProgressBar *bar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void cancelRequested();

private:
    void _showCancel(bool cancellable);

    QStringList m_steps;
    int m_step = 0;
    bool m_cancelling = false;
    QProgressBar *m_bar = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_cancel = nullptr;
};

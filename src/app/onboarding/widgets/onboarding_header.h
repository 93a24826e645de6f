#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

// The header of the first-run pages: transparent, no shadow, a back control (arrow, "Atrás") on
// the left and, optionally, a widget in the title place (the wizard's step indicator).
class OnboardingHeader : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingHeader(QWidget *parent = nullptr);

    QToolButton *backButton() const { return m_back; }
    // Puts `widget` in the title place (taking ownership).
    void setTitleWidget(QWidget *widget);

Q_SIGNALS:
    void backRequested();

private:
    QHBoxLayout *m_row;
    QVBoxLayout *m_titleSlot;
    QToolButton *m_back;
    QPointer<QWidget> m_title;
};

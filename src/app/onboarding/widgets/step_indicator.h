#pragma once

#include <QWidget>

class QLabel;

// The wizard's progress: a row of bars sharing the width (4 pixels high, 8 apart), those up to
// the current step in the primary colour, the rest in the outline colour at 20 %; under them the
// caption "Paso 2 de 4".
class StepIndicator : public QWidget {
    Q_OBJECT
public:
    explicit StepIndicator(int steps, QWidget *parent = nullptr);

    void setStep(int step);
    int step() const { return m_step; }
    int steps() const { return m_steps; }
    QString caption() const;
    QLabel *captionLabel() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_steps;
    int m_step = 1;
    QLabel *m_caption;
};

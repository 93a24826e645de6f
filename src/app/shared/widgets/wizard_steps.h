#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// The step row of a wizard dialog (an import's "Archivo", "Mapeo", "Vista previa", "Resultado"):
// numbered circles joined by lines with each step's label under its circle. A step before the
// current one is done (a filled circle with a check, the line after it in the accent colour), the
// current one is ringed in the accent colour with its number and bold label, the later ones are
// grey. A current step that failed shows a red circle with a cross instead. The accessible name
// tells where the wizard is: "Paso 2 de 4: Mapeo".
//
//   auto *pasos = new WizardSteps({"Archivo", "Mapeo", "Vista previa", "Resultado"}, QColor(0xFF9800), this);
//   pasos->setStep(1);
class WizardSteps : public QWidget {
    Q_OBJECT
public:
    WizardSteps(const QStringList &labels, const QColor &accent, QWidget *parent = nullptr);

    // 0-based; also clears a failure.
    void setStep(int step);
    int step() const { return m_step; }
    void setFailed(bool failed);
    bool failed() const { return m_failed; }
    int count() const { return int(m_labels.size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateName();

    QStringList m_labels;
    QColor m_accent;
    int m_step = 0;
    bool m_failed = false;
};

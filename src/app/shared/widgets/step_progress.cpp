/*
 * Shows a bar, the current step's text and a cancel button for work done elsewhere. The caller
 * passes the list to setSteps first, then reports each step to setStep, counting from 1. A press
 * on the button only sets a flag and emits cancelRequested; the flag holds the "Cancelando…" look
 * until a new list or a step that can't be cancelled clears it.
 */
#include "shared/widgets/step_progress.h"

#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/quorv_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kCancelar = QStringLiteral("Cancelar");
const QString kCancelando = QStringLiteral("Cancelando…");
} // namespace

StepProgress::StepProgress(QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setAccessibleName(QStringLiteral("Progreso"));
    col->addWidget(m_bar);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(12);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    QuorvTheme::setTextStyle(m_text, TextRole::BodyMedium);
    // A long step is heard as it begins, not only seen.
    KitAccessibility::setNotice(m_text);
    fila->addWidget(m_text, 1);
    m_cancel = new QPushButton(kCancelar, this);
    m_cancel->setAccessibleName(kCancelar);
    QuorvTheme::setButtonVariant(m_cancel, ButtonVariant::Text);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_cancelling)
            return;
        m_cancelling = true;
        m_cancel->setText(kCancelando);
        m_cancel->setAccessibleName(kCancelando);
        // Kept enabled so that it keeps the keyboard; a second press does nothing.
        Q_EMIT cancelRequested();
    });
    fila->addWidget(m_cancel, 0, Qt::AlignVCenter);
    col->addLayout(fila);
}

void StepProgress::setSteps(const QStringList &steps)
{
    m_steps = steps;
    m_step = 0;
    // Reset before _showCancel, which returns early while the flag is set.
    m_cancelling = false;
    // With an empty list the range is 0 to 0, which QProgressBar shows as a busy indicator.
    m_bar->setRange(0, int(steps.size()));
    m_bar->setValue(0);
    m_text->clear();
    _showCancel(true);
}

QString StepProgress::stepText() const
{
    return m_text->text();
}

void StepProgress::setStep(int step, bool cancellable)
{
    if (step < 1 || step > m_steps.size())
        return;
    const bool changed = step != m_step;
    m_step = step;
    // The bar counts the steps begun: the last one fills it.
    m_bar->setValue(step);
    // With three steps, step 2 reads "Paso 2 de 3: " and the entry at index 1. The entry is
    // inserted last, so a "%1" inside it stays as it is.
    m_text->setText(QStringLiteral("Paso %1 de %2: %3").arg(step).arg(m_steps.size()).arg(m_steps.at(step - 1)));
    m_text->setAccessibleName(m_text->text());
    // Without this, a pending cancel would make _showCancel return and leave the button on screen.
    if (!cancellable)
        m_cancelling = false;
    _showCancel(cancellable);
    // A step reported twice is not announced again.
    if (changed && isVisible())
        KitAccessibility::announce(m_text, true);
}

void StepProgress::_showCancel(bool cancellable)
{
    if (m_cancelling)
        return;
    m_cancel->setText(kCancelar);
    m_cancel->setAccessibleName(kCancelar);
    m_cancel->setEnabled(cancellable);
    m_cancel->setVisible(cancellable);
}

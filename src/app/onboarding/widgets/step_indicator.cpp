/*
 * Paints the progress bars directly on the widget and leaves the caption to a label in the layout.
 * setStep updates the label and asks for a repaint, and paintEvent reads m_step to choose each
 * bar's colour.
 */
#include "onboarding/widgets/step_indicator.h"

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kBarHeight = 4;
constexpr int kBarGap = 8;
} // namespace

StepIndicator::StepIndicator(int steps, QWidget *parent) : QWidget(parent), m_steps(steps)
{
    setObjectName(QStringLiteral("stepIndicator"));
    auto *col = new QVBoxLayout(this);
    // The top margin keeps the caption clear of the bars, which the layout knows nothing about.
    col->setContentsMargins(0, kBarHeight + 8, 0, 0);
    col->setSpacing(0);
    m_caption = new QLabel(this);
    m_caption->setAccessibleDescription(QStringLiteral("pasoActual"));
    m_caption->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(m_caption, TextRole::BodySmall);
    col->addWidget(m_caption);
    setStep(1);
}

void StepIndicator::setStep(int step)
{
    // Out of range steps are clamped: with 4 steps, 0 becomes 1 and 9 becomes 4.
    m_step = qBound(1, step, m_steps);
    m_caption->setText(caption());
    m_caption->setAccessibleName(caption());
    update();
}

QString StepIndicator::caption() const
{
    return QStringLiteral("Paso ") + QString::number(m_step) + QStringLiteral(" de ") + QString::number(m_steps);
}

void StepIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Width 424 with 4 steps leaves 400 after three gaps, so bars are 100 wide and start at 0,
    // 108, 216 and 324.
    const qreal bar = (width() - kBarGap * (m_steps - 1)) / qreal(m_steps);
    const QColor on = ThemeIcon::resolve(ThemeColor::Primary);
    const QColor off = ThemeIcon::withOpacity(ThemeIcon::resolve(ThemeColor::Outline), 0.2);
    for (int i = 1; i <= m_steps; ++i) {
        p.setBrush(i <= m_step ? on : off);
        p.drawRoundedRect(QRectF((i - 1) * (bar + kBarGap), 0, bar, kBarHeight), 2, 2);
    }
}

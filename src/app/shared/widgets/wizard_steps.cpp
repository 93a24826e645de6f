/*
 * Draws a wizard's progress row by hand and keeps its accessible name in step with what is
 * painted. The state is a step index and a failure flag; the setters change them, rebuild the name
 * and ask for a repaint. Painting derives all colours and positions afresh from that state, the
 * current theme and the widget's width, so nothing is cached between paints. Connecting lines come
 * first, then each circle with its label.
 */
#include "shared/widgets/wizard_steps.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_shade.h"

#include <QPainter>

namespace {
constexpr int kCircle = 32;
const QColor kFailed(0xEF, 0x44, 0x44);
} // namespace

WizardSteps::WizardSteps(const QStringList &labels, const QColor &accent, QWidget *parent)
    : QWidget(parent), m_labels(labels), m_accent(accent)
{
    setAccessibleDescription(QStringLiteral("pasos"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateName();
}

void WizardSteps::setStep(int step)
{
    // The inner qMax keeps the upper bound at 0 when there are no labels. With four labels, 9
    // becomes 3 and -2 becomes 0.
    m_step = qBound(0, step, qMax(0, count() - 1));
    // Because a move clears the failure, setFailed(true) has to come after setStep to mark the new
    // step.
    m_failed = false;
    updateName();
    update();
}

void WizardSteps::setFailed(bool failed)
{
    m_failed = failed;
    updateName();
    update();
}

QSize WizardSteps::sizeHint() const
{
    return QSize(96 * count(), 56);
}

QSize WizardSteps::minimumSizeHint() const
{
    return QSize(72 * count(), 56);
}

void WizardSteps::updateName()
{
    if (m_labels.isEmpty())
        return;
    // The label goes in last, so a percent sign in it is not taken for a placeholder by a later
    // arg().
    QString name = QStringLiteral("Paso %1 de %2: %3").arg(m_step + 1).arg(count()).arg(m_labels.value(m_step));
    if (m_failed)
        name += QStringLiteral(" (error)");
    setAccessibleName(name);
}

void WizardSteps::paintEvent(QPaintEvent *)
{
    const Theme &theme = QuorvTheme::current();
    const bool dark = theme.isDark();
    const QColor grey = dark ? QColor(0x3F, 0x3F, 0x46) : QColor(0xE5, 0xE7, 0xEB);
    const QColor background = TextShade::surfaceBehind(this);
    QColor light = m_accent;
    light.setAlphaF(dark ? 0.25f : 0.15f);
    // The translucent tint blended into an opaque colour, because contrast has to be measured
    // against what ends up on screen.
    const QColor lightFill = ColorContrast::over(light, background);
    // Every number and label in the nearest shade of its colour that reads where it is drawn: on the
    // dialog, on the current step's tint, on a later step's grey; the ring and the filled circles
    // of done steps stand out at 3 : 1 as marks.
    const QColor mark = ColorContrast::nearestShade(m_accent, {background, lightFill}, ColorContrast::kLargeText);
    // White counts as a background here because the check is drawn in white on this fill.
    const QColor done = ColorContrast::nearestShade(m_accent, {background, QColor(Qt::white)}, ColorContrast::kLargeText);
    const QColor failed = ColorContrast::nearestShade(kFailed, {QColor(Qt::white)}, ColorContrast::kLargeText);
    const QColor currentNumber = TextShade::shadeFor(m_accent, lightFill, ColorContrast::kNormalText);
    const QColor laterNumber = TextShade::shadeFor(theme.colors.textSecondary, grey, ColorContrast::kNormalText);
    const QColor muted = TextShade::shadeFor(theme.colors.textSecondary, background, ColorContrast::kNormalText);
    const QColor currentLabel =
        TextShade::shadeFor(m_failed ? kFailed : m_accent, background, ColorContrast::kNormalText);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = count();
    // qMax avoids dividing by zero without labels. At a width of 400 with four steps a slot is 100
    // and the centres lie at x 50, 150, 250 and 350.
    const qreal slot = qreal(width()) / qMax(1, n);
    const auto centre = [&](int i) { return QPointF(slot * (i + 0.5), kCircle / 2.0 + 1); };
    for (int i = 0; i + 1 < n; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i < m_step ? done : grey);
        const QPointF a = centre(i), b = centre(i + 1);
        // Leaves 4 pixels between line and circle at both ends: with centres at 50 and 150 it runs
        // from 70 to 130.
        p.drawRect(QRectF(a.x() + kCircle / 2.0 + 4, a.y() - 1, b.x() - a.x() - kCircle - 8, 2));
    }
    QFont number = AppFonts::inter(13, QFont::Bold);
    QFont label = AppFonts::inter(11);
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < n; ++i) {
        const QRectF circle(centre(i).x() - kCircle / 2.0, 1, kCircle, kCircle);
        // An inset of 7 on each side of the 32 pixel circle leaves 18, the icon's size.
        const QPointF glyph = circle.adjusted(7, 7, -7, -7).topLeft();
        if (i < m_step) {
            // The previous round left its label pen set, which would outline this circle.
            p.setPen(Qt::NoPen);
            p.setBrush(done);
            p.drawEllipse(circle);
            p.drawPixmap(glyph, MaterialIcons::pixmap(QStringLiteral("check"), Qt::white, 18, dpr));
        } else if (i == m_step && m_failed) {
            p.setPen(Qt::NoPen);
            p.setBrush(failed);
            p.drawEllipse(circle);
            p.drawPixmap(glyph, MaterialIcons::pixmap(QStringLiteral("close"), Qt::white, 18, dpr));
        } else if (i == m_step) {
            p.setPen(QPen(mark, 2));
            p.setBrush(light);
            // A 2 pixel pen straddles the outline, so the inset of 1 keeps the ring within the
            // same 32 pixels as the other circles.
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
            p.setFont(number);
            p.setPen(currentNumber);
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(grey);
            p.drawEllipse(circle);
            p.setFont(number);
            p.setPen(laterNumber);
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        }
        label.setWeight(i == m_step ? QFont::Bold : QFont::Normal);
        p.setFont(label);
        p.setPen(i == m_step ? currentLabel : muted);
        // The label spans y 38 to 54, inside the 56 pixels of height that sizeHint asks for.
        p.drawText(QRectF(slot * i, kCircle + 6, slot, 16), Qt::AlignCenter, m_labels.at(i));
    }
}

#include "shared/widgets/wizard_steps.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shell/theme/quorv_theme.h"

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
    m_step = qBound(0, step, qMax(0, count() - 1));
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
    const QColor muted = theme.colors.textSecondary;
    const QColor background = theme.colors.dialogBackground;
    QColor light = m_accent;
    light.setAlphaF(dark ? 0.25f : 0.15f);
    // The accent as text or a ring on the dialog's surface reads at 3 : 1 at least.
    const QColor accentMark = ColorContrast::readableOn(m_accent, background, ColorContrast::kLargeText);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = count();
    const qreal slot = qreal(width()) / qMax(1, n);
    const auto centre = [&](int i) { return QPointF(slot * (i + 0.5), kCircle / 2.0 + 1); };
    for (int i = 0; i + 1 < n; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i < m_step ? m_accent : grey);
        const QPointF a = centre(i), b = centre(i + 1);
        p.drawRect(QRectF(a.x() + kCircle / 2.0 + 4, a.y() - 1, b.x() - a.x() - kCircle - 8, 2));
    }
    QFont number = AppFonts::inter(13, QFont::Bold);
    QFont label = AppFonts::inter(11);
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < n; ++i) {
        const QRectF circle(centre(i).x() - kCircle / 2.0, 1, kCircle, kCircle);
        const QPointF glyph = circle.adjusted(7, 7, -7, -7).topLeft();
        if (i < m_step) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_accent);
            p.drawEllipse(circle);
            p.drawPixmap(glyph, MaterialIcons::pixmap(QStringLiteral("check"), Qt::white, 18, dpr));
        } else if (i == m_step && m_failed) {
            p.setPen(Qt::NoPen);
            p.setBrush(kFailed);
            p.drawEllipse(circle);
            p.drawPixmap(glyph, MaterialIcons::pixmap(QStringLiteral("close"), Qt::white, 18, dpr));
        } else if (i == m_step) {
            p.setPen(QPen(m_accent, 2));
            p.setBrush(light);
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
            p.setFont(number);
            p.setPen(accentMark);
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(grey);
            p.drawEllipse(circle);
            p.setFont(number);
            p.setPen(muted);
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        }
        label.setWeight(i == m_step ? QFont::Bold : QFont::Normal);
        p.setFont(label);
        const QColor current = ColorContrast::readableOn(m_failed ? kFailed : m_accent, background);
        p.setPen(i == m_step ? current : muted);
        p.drawText(QRectF(slot * i, kCircle + 6, slot, 16), Qt::AlignCenter, m_labels.at(i));
    }
}

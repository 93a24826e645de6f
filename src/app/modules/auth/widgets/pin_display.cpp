/*
 * Paints PIN entry progress as a centred row of circles and gives the same state to assistive
 * technology. setState() is where the state changes: it records the colours now on screen, stores
 * the new values, restarts the fade and announces the change. While the fade runs, paintEvent()
 * gets from shown() a blend of the recorded colours and target(); afterwards it gets the target
 * alone.
 */
#include "modules/auth/widgets/pin_display.h"

#include "shared/widgets/quorv_theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QVariantAnimation>

namespace {

// Interpolates each channel, alpha included: t = 0 gives a, t = 1 gives b. A fill going from
// transparent to opaque has alpha 0.25 at t = 0.25.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    QColor out;
    out.setRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                lerp(a.alphaF(), b.alphaF()));
    return out;
}

// The circles as one indicator whose description is the number of digits typed.
class PinDisplayAccessible : public QAccessibleWidget {
public:
    explicit PinDisplayAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Indicator) {}
    QString text(QAccessible::Text t) const override
    {
        auto *display = static_cast<PinDisplay *>(widget());
        if (t == QAccessible::Name)
            return QStringLiteral("PIN");
        // The same sentence serves as description and value, so either query yields the digit
        // count.
        if (t == QAccessible::Description || t == QAccessible::Value)
            return display->accessibleState();
        return QAccessibleWidget::text(t);
    }
};

// The string must match the class name in the meta-object, so renaming the class means changing it
// here too. Returning null for other objects leaves them to the remaining factories.
QAccessibleInterface *pinDisplayFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PinDisplay") && object && object->isWidgetType())
        return new PinDisplayAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

PinDisplay::PinDisplay(QWidget *parent) : QWidget(parent), m_fade(new QVariantAnimation(this))
{
    // A function-level static is initialised once, so the factory is registered a single time
    // however many displays are built.
    static const bool installed = [] {
        QAccessible::installFactory(pinDisplayFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("pinDisplay"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(200);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PinDisplay::setState(int count, int maximum, bool error, bool success)
{
    // An unchanged state must not restart the fade or make a screen reader repeat itself.
    if (count == m_count && maximum == m_maximum && error == m_error && success == m_success)
        return;
    // Captured before the members change, because shown() reads them, and before the animation
    // stops, so an interrupted fade continues from the colour it had reached. Covering the larger
    // maximum gives new circles a start as well: going from 4 to 6, circles 4 and 5 begin with the
    // colours of an empty one.
    QList<Colors> from;
    for (int i = 0; i < qMax(maximum, m_maximum); ++i)
        from.append(shown(i));
    const bool resized = maximum != m_maximum;
    m_count = count;
    m_maximum = maximum;
    m_error = error;
    m_success = success;
    m_from = from;
    // start() does nothing on a running animation, so it is stopped first to begin again at 0.
    m_fade->stop();
    m_fade->start();
    if (resized)
        updateGeometry();
    update();
    QAccessibleEvent ev(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&ev);
}

PinDisplay::Colors PinDisplay::target(int index) const
{
    // A typed circle is filled whole, so that it stands out from an empty one at 3 : 1 in both
    // themes; empty circles carry the theme's control outline.
    const ThemeColors &c = QuorvTheme::current().colors;
    const bool filled = index < m_count;
    const QColor none(Qt::transparent);
    // Error is tested before success and wins if both flags are set. Empty circles then take the
    // coloured border too, but no fill.
    if (m_error)
        return {c.errorText, filled ? c.errorText : none};
    if (m_success)
        return {c.successMark, filled ? c.successMark : none};
    if (filled)
        return {c.controlChecked, c.controlChecked};
    return {c.controlOutline, none};
}

PinDisplay::Colors PinDisplay::shown(int index) const
{
    const Colors to = target(index);
    if (m_fade->state() != QAbstractAnimation::Running || index >= m_from.size())
        return to;
    const qreal t = m_fade->currentValue().toReal();
    const Colors &from = m_from.at(index);
    return {mix(from.border, to.border, t), mix(from.fill, to.fill, t)};
}

QColor PinDisplay::borderColor(int index) const
{
    return target(index).border;
}

QString PinDisplay::accessibleState() const
{
    QString s = QStringLiteral("%1 de %2 dígitos ingresados").arg(m_count).arg(m_maximum);
    if (m_error)
        s += QStringLiteral(", incorrecto");
    else if (m_success)
        s += QStringLiteral(", correcto");
    return s;
}

QSize PinDisplay::sizeHint() const
{
    // Each circle takes 16 + 2 * 8 = 32 pixels, so six need 192 by 32. paintEvent() uses the same
    // step.
    return {m_maximum * (kCircle + 2 * kGap), kCircle + 2 * kGap};
}

void PinDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int rowWidth = m_maximum * (kCircle + 2 * kGap);
    // Centres the row if the widget is wider than needed. At the natural width of 192, left is 0
    // and the circles start at x = 8, 40, 72 and so on.
    const int left = (width() - rowWidth) / 2;
    const int top = (height() - kCircle) / 2;
    for (int i = 0; i < m_maximum; ++i) {
        const Colors c = shown(i);
        const QRectF r(left + i * (kCircle + 2 * kGap) + kGap, top, kCircle, kCircle);
        // The 2-pixel border lies inside the 16-pixel circle.
        p.setPen(QPen(c.border, 2));
        p.setBrush(c.fill);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    }
}

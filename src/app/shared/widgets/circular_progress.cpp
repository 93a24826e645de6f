/*
 * Draws a three-quarter arc whose start angle comes from a looping animation. The animation runs
 * only between show and hide, so a hidden indicator causes no repaints.
 */
#include "shared/widgets/circular_progress.h"

#include "shared/widgets/quorv_theme.h"

#include <QPainter>
#include <QVariantAnimation>

CircularProgress::CircularProgress(int diameter, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_spin(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAccessibleName(QStringLiteral("Cargando"));
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(1000);
    // A loop count of -1 repeats until stop is called.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize CircularProgress::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void CircularProgress::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void CircularProgress::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A tenth of the diameter but at least 3: 36 gives 3.6, 24 gives 3. The arc is inset by half
    // of it so the stroke isn't clipped.
    const qreal stroke = qMax(3.0, m_diameter / 10.0);
    const QRectF r = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(QuorvTheme::current().colors.primary, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const int angle = m_spin->currentValue().toInt();
    // Qt counts arcs in sixteenths of a degree, anticlockwise, so the minus sign makes the arc
    // turn clockwise.
    p.drawArc(r, -angle * 16, 270 * 16);
}

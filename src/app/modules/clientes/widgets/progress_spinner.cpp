/*
 * Turns an endless animation of an angle from 0 to 360 into repaints; paintEvent reads the current
 * angle and keeps no state. Showing starts the animation and hiding stops it, so a hidden spinner
 * causes no repaints.
 */
#include "modules/clientes/widgets/progress_spinner.h"

#include "core/theme/quorv_theme.h"

#include <QPainter>
#include <QVariantAnimation>

ProgressSpinner::ProgressSpinner(int size, QWidget *parent) : QWidget(parent), m_spin(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Cargando"));
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool ProgressSpinner::isSpinning() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    m_spin->start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A tenth of the width, at least 2.5: size 36 gives 3.6, size 20 gives 2.5.
    const qreal stroke = qMax(2.5, width() / 10.0);
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QPen pen(QuorvTheme::current().colors.primary, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock; the minus sign
    // makes the arc turn clockwise, so 90 starts it at six o'clock.
    p.drawArc(ring, -m_spin->currentValue().toInt() * 16, 270 * 16);
}

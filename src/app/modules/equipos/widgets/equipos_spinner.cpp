/*
 * Turns a looping 0 to 360 animation into motion: each new value requests a repaint, and painting
 * reads the current angle back from the animation, which the show and hide events start and stop.
 */
#include "modules/equipos/widgets/equipos_spinner.h"

#include "core/theme/quorv_theme.h"

#include <QPainter>
#include <QVariantAnimation>

EquiposSpinner::EquiposSpinner(int lado, QWidget *parent)
    : QWidget(parent), m_giro(new QVariantAnimation(this)), m_lado(lado)
{
    setFixedSize(lado, lado);
    setAccessibleName(QStringLiteral("Cargando..."));
    m_giro->setStartValue(0);
    m_giro->setEndValue(360);
    m_giro->setDuration(1000);
    m_giro->setLoopCount(-1);
    connect(m_giro, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void EquiposSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal grosor = qMax(3.0, m_lado / 10.0);
    const QRectF r = QRectF(rect()).adjusted(grosor, grosor, -grosor, -grosor);
    QPen pen(QuorvTheme::current().colors.primary, grosor, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise when positive, so the minus
    // sign turns the ring clockwise: 90 gives -1440.
    const int inicio = -m_giro->currentValue().toInt() * 16;
    p.drawArc(r, inicio, 270 * 16);
}

void EquiposSpinner::showEvent(QShowEvent *event)
{
    m_giro->start();
    QWidget::showEvent(event);
}

void EquiposSpinner::hideEvent(QHideEvent *event)
{
    m_giro->stop();
    QWidget::hideEvent(event);
}

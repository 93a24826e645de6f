/*
 * Draws daily order counts in three layers, added in this order: a filled area, the smoothed line,
 * and the dots on top. Area and line each get their own series from the same curva() result, while
 * the dots keep the real values at x = 0, 1, 2 and so on. The axes come last, since they are
 * attached in one loop to the series already in the chart.
 */
#include "modules/reportes/widgets/ordenes_timeline_chart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>

namespace {

const QColor kClaro(0x42, 0xA5, 0xF5);
const QColor kOscuro(0x19, 0x76, 0xD2);

// The points of a Catmull-Rom curve through `p`, never below 0: the line and the filled area under
// it follow the same curve, and a day without orders never dips under the axis.
QList<QPointF> curva(const QList<QPointF> &p)
{
    // With fewer than three points there is nothing to bend, so they are joined as they are.
    if (p.size() < 3)
        return p;
    QList<QPointF> out;
    constexpr int kPasos = 12;
    // Each pair of neighbours is one segment, shaped by the points before and after it. At the
    // ends the missing neighbour is replaced by the end point itself.
    for (int i = 0; i + 1 < p.size(); ++i) {
        const QPointF p0 = p.at(std::max(0, i - 1));
        const QPointF p1 = p.at(i);
        const QPointF p2 = p.at(i + 1);
        const QPointF p3 = p.at(std::min<int>(int(p.size()) - 1, i + 2));
        // The step stops short of t = 1, because that point is the next segment's t = 0. The very
        // last point is added after the loop, so seven days give 6 × 12 + 1 = 73 points.
        for (int s = 0; s < kPasos; ++s) {
            const double t = double(s) / kPasos;
            const double t2 = t * t;
            const double t3 = t2 * t;
            // At t = 0 only 0.5 × 2 × p1 remains, so the curve passes through every given point
            // and the dots sit on the line.
            const QPointF q = 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                                     (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
            // Values of 5, 0, 0, 5 would give -0.625 halfway between the two zeros; the clamp
            // makes it 0.
            out << QPointF(q.x(), std::max(0.0, q.y()));
        }
    }
    out << p.last();
    return out;
}

} // namespace

int OrdenesTimelineChart::maxY(const QList<ReportesProvider::PuntoDia> &datos)
{
    if (datos.isEmpty())
        return 10;
    int max = 0;
    for (const auto &p : datos)
        max = std::max(max, p.value);
    return max;
}

OrdenesTimelineChart::OrdenesTimelineChart(const QList<ReportesProvider::PuntoDia> &datos, QWidget *parent)
    : GraficaReporte(parent)
{
    setObjectName(QStringLiteral("graficaEvolucion"));
    QList<QPointF> puntos;
    for (int i = 0; i < datos.size(); ++i)
        puntos << QPointF(i, datos.at(i).value);

    auto *arriba = new QLineSeries;
    arriba->append(curva(puntos));
    auto *area = new QAreaSeries(arriba);
    // The area series draws its upper line but does not own it.
    arriba->setParent(area);
    QLinearGradient relleno(0, 0, 0, 1);
    relleno.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor c1 = kClaro;
    c1.setAlphaF(0.3);
    QColor c2 = kOscuro;
    c2.setAlphaF(0.1);
    relleno.setColorAt(0, c1);
    relleno.setColorAt(1, c2);
    area->setBrush(relleno);
    area->setPen(Qt::NoPen);
    chart()->addSeries(area);

    m_linea = new QLineSeries;
    m_linea->append(curva(puntos));
    QLinearGradient trazo(0, 0, 1, 0);
    trazo.setCoordinateMode(QGradient::ObjectBoundingMode);
    trazo.setColorAt(0, kClaro);
    trazo.setColorAt(1, kOscuro);
    QPen pluma(QBrush(trazo), 3);
    pluma.setCapStyle(Qt::RoundCap);
    m_linea->setPen(pluma);
    chart()->addSeries(m_linea);

    m_puntos = new QScatterSeries;
    auto *puntosSerie = m_puntos;
    puntosSerie->append(puntos);
    puntosSerie->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    puntosSerie->setMarkerSize(12);
    puntosSerie->setColor(kOscuro);
    puntosSerie->setBorderColor(Qt::white);
    puntosSerie->setPen(QPen(Qt::white, 2));
    connect(puntosSerie, &QScatterSeries::hovered, this, [this](const QPointF &p, bool dentro) {
        if (dentro)
            QToolTip::showText(QCursor::pos(), QString::number(qRound(p.y())), this);
        else
            QToolTip::hideText();
    });
    chart()->addSeries(puntosSerie);

    m_ejeX = new QCategoryAxis;
    m_ejeX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The day's index is its category's end value, which puts the label under the dot with the
    // same x. The axis ignores a label it already holds, so the labels must differ.
    for (int i = 0; i < datos.size(); ++i)
        m_ejeX->append(datos.at(i).label, i);
    // A little room at both ends so that the first and last dots show whole.
    m_ejeX->setRange(-0.25, std::max<qsizetype>(1, datos.size() - 1) + 0.25);
    m_ejeX->setStartValue(-0.25);
    estilizarEje(m_ejeX);
    chart()->addAxis(m_ejeX, Qt::AlignBottom);
    const int max = maxY(datos);
    m_ejeY = new QValueAxis;
    m_ejeY->setRange(0, max + 2);
    m_ejeY->setTickType(QValueAxis::TicksDynamic);
    m_ejeY->setTickAnchor(0);
    // Up to a largest value of 18 the step is 1. Beyond that it is about a tenth of the range: 43
    // gives 45 / 10 = 4 in whole numbers.
    m_ejeY->setTickInterval(max + 2 > 20 ? std::max(1, (max + 2) / 10) : 1);
    m_ejeY->setLabelFormat(QStringLiteral("%d"));
    estilizarEje(m_ejeY);
    chart()->addAxis(m_ejeY, Qt::AlignLeft);
    // All three series share both axes; one left out would be drawn to a different scale.
    for (QAbstractSeries *s : chart()->series()) {
        s->attachAxis(m_ejeX);
        s->attachAxis(m_ejeY);
    }
    bool alguno = false;
    for (const auto &p : datos)
        alguno = alguno || p.value > 0;
    setTieneDatos(alguno);
}

QStringList OrdenesTimelineChart::etiquetasDias() const
{
    return m_ejeX->categoriesLabels();
}

/*
 * Builds a bar chart of order counts per state, all in the constructor: it copies the data, makes
 * one set per state, adds the series to the chart, then attaches the two axes, and last tells the
 * base class whether any count is above zero. One index serves throughout: position i in m_datos
 * is also the set, the column and the tooltip.
 */
#include "modules/reportes/widgets/ordenes_estado_bar_chart.h"

#include "modules/reportes/widgets/graficas_biblioteca.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

OrdenesEstadoBarChart::OrdenesEstadoBarChart(const ReportesProvider::ConteoPorEstado &datos, QWidget *parent)
    : GraficaReporte(parent), m_datos(datos)
{
    setObjectName(QStringLiteral("graficaEstados"));
    // One set per state, holding its count in its own column only: every bar then takes its own
    // colour while standing alone in its column.
    auto *serie = new QStackedBarSeries;
    serie->setBarWidth(0.5);
    QStringList claves;
    int maximo = 0;
    for (int i = 0; i < m_datos.size(); ++i) {
        claves << graficas::anfitrion().estado(m_datos.at(i).first).nombre;
        maximo = std::max(maximo, m_datos.at(i).second);
        auto *set = new QBarSet(m_datos.at(i).first);
        // Counts of 3, 0 and 5 give the sets [3,0,0], [0,0,0] and [0,0,5]. Stacking then adds only
        // zeros to a column, so a bar's height stays equal to its count.
        for (int j = 0; j < m_datos.size(); ++j)
            *set << (j == i ? m_datos.at(i).second : 0);
        const QColor color = this->color(i);
        QColor base = color;
        base.setAlphaF(0.7);
        QLinearGradient degradado(0, 1, 0, 0);
        degradado.setCoordinateMode(QGradient::ObjectBoundingMode);
        degradado.setColorAt(0, base);
        degradado.setColorAt(1, color);
        set->setBrush(degradado);
        set->setPen(Qt::NoPen);
        set->setColor(color);
        connect(set, &QBarSet::hovered, this, [this, i](bool dentro, int) {
            if (dentro)
                QToolTip::showText(QCursor::pos(), textoTooltip(i), this);
            else
                QToolTip::hideText();
        });
        serie->append(set);
    }
    chart()->addSeries(serie);
    m_ejeX = new QBarCategoryAxis;
    m_ejeX->append(claves);
    m_ejeX->setLabelsAngle(-90);
    m_ejeX->setGridLineVisible(false);
    estilizarEje(m_ejeX);
    chart()->addAxis(m_ejeX, Qt::AlignBottom);
    serie->attachAxis(m_ejeX);
    m_ejeY = new QValueAxis;
    // A largest count of 10 gives a range of 0 to 12. Without counts the range is 0 to 1, so that
    // the axis still has a height.
    m_ejeY->setRange(0, maximo > 0 ? maximo * 1.2 : 1.0);
    m_ejeY->setLabelFormat(QStringLiteral("%d"));
    // Whole steps (about five labels), so that no two labels read the same rounded count.
    m_ejeY->setTickType(QValueAxis::TicksDynamic);
    m_ejeY->setTickAnchor(0);
    // For a largest count of 10 this is ceil(12 / 5) = 3; the lower bound of 1 keeps the step
    // above zero when every count is 0.
    m_ejeY->setTickInterval(std::max(1, int(std::ceil(maximo * 1.2 / 5.0))));
    estilizarEje(m_ejeY);
    chart()->addAxis(m_ejeY, Qt::AlignLeft);
    serie->attachAxis(m_ejeY);
    setTieneDatos(maximo > 0);
}

int OrdenesEstadoBarChart::valor(int i) const
{
    return i >= 0 && i < m_datos.size() ? m_datos.at(i).second : 0;
}

QColor OrdenesEstadoBarChart::color(int i) const
{
    // An index outside the data gives the neutral colour, as valor() gives 0.
    return i >= 0 && i < m_datos.size() ? graficas::anfitrion().estado(m_datos.at(i).first).color : graficas::anfitrion().colorOtro;
}

QString OrdenesEstadoBarChart::textoTooltip(int i) const
{
    if (i < 0 || i >= m_datos.size())
        return QString();
    return graficas::anfitrion().estado(m_datos.at(i).first).nombre + QLatin1Char('\n') + QString::number(m_datos.at(i).second);
}

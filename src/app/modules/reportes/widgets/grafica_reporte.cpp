/*
 * Holds the frame that the charts build on: a stack with the chart view on one page and the empty
 * text on the other, inside a column that a subclass can rearrange. A subclass adds its series to
 * chart(), hands over a legend if it has one, and reports through setTieneDatos which page to
 * show. Theme changes arrive in changeEvent and go through the virtual aplicarColores.
 */
#include "modules/reportes/widgets/grafica_reporte.h"

#include "modules/reportes/widgets/graficas_biblioteca.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

// Styles the empty text through graficas::anfitrion(), so the program's table must be in place
// before a chart is built.
GraficaReporte::GraficaReporte(QWidget *parent) : QWidget(parent)
{
    m_columna = new QVBoxLayout(this);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);
    m_area = new QWidget(this);
    m_pila = new QStackedLayout(m_area);
    m_chart = new QChart;
    m_chart->setBackgroundVisible(false);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    // The view takes ownership of the chart.
    m_vista = new QChartView(m_chart, m_area);
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setStyleSheet(QStringLiteral("background: transparent"));
    m_vista->setMinimumSize(240, 200);
    // A picture to look at: no keys act on it, so it is no Tab stop.
    m_vista->setFocusPolicy(Qt::NoFocus);
    m_pila->addWidget(m_vista);
    m_vacio = new QLabel(QStringLiteral("No hay datos para mostrar"), m_area);
    m_vacio->setObjectName(QStringLiteral("sinDatosGrafica"));
    m_vacio->setAlignment(Qt::AlignCenter);
    graficas::anfitrion().estiloTexto(m_vacio, TextRole::BodyLarge);
    graficas::anfitrion().tono(m_vacio, QStringLiteral("muted"));
    m_pila->addWidget(m_vacio);
    m_columna->addWidget(m_area, 1);
}

// Works in either order with setLeyenda, since each applies what the other has stored.
void GraficaReporte::setTieneDatos(bool tiene)
{
    m_tieneDatos = tiene;
    // The cast gives both branches one type; the two pointer classes are otherwise unrelated to
    // the conditional operator.
    m_pila->setCurrentWidget(tiene ? static_cast<QWidget *>(m_vista) : m_vacio);
    if (m_leyenda)
        m_leyenda->setVisible(tiene);
}

void GraficaReporte::setLeyenda(QWidget *leyenda)
{
    m_leyenda = leyenda;
    m_leyenda->setVisible(m_tieneDatos);
}

// The font getter answers a copy, so the changed font has to be set back.
void GraficaReporte::estilizarEje(QAbstractAxis *eje)
{
    const ColoresGrafica c = graficas::anfitrion().colores();
    QFont f = eje->labelsFont();
    f.setPixelSize(12);
    eje->setLabelsFont(f);
    eje->setLabelsColor(c.texto);
    eje->setLinePen(QPen(c.linea, 1));
    eje->setGridLinePen(QPen(c.rejilla, 1));
}

// Reaches only the axes attached at the time of the call; a chart without axes is left as it is.
void GraficaReporte::aplicarColores()
{
    for (QAbstractAxis *eje : m_chart->axes())
        estilizarEje(eje);
}

void GraficaReporte::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A theme change reaches the widgets as a new palette and style; restyling sends no more.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && !m_aplicando) {
        // Marks the restyling so that a palette or style event it causes does not enter here
        // again.
        m_aplicando = true;
        aplicarColores();
        m_aplicando = false;
    }
}

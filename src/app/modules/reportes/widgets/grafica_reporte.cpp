#include "modules/reportes/widgets/grafica_reporte.h"

#include "modules/reportes/widgets/graficas_biblioteca.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

const QColor GraficaReporte::kGris(0x9E, 0x9E, 0x9E);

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

void GraficaReporte::setTieneDatos(bool tiene)
{
    m_tieneDatos = tiene;
    m_pila->setCurrentWidget(tiene ? static_cast<QWidget *>(m_vista) : m_vacio);
}

void GraficaReporte::estilizarEje(QAbstractAxis *eje)
{
    QFont f = eje->labelsFont();
    f.setPixelSize(12);
    eje->setLabelsFont(f);
    eje->setLabelsColor(kGris);
    QColor linea = kGris;
    linea.setAlphaF(0.3);
    eje->setLinePen(QPen(linea, 1));
    QColor rejilla = kGris;
    rejilla.setAlphaF(0.2);
    eje->setGridLinePen(QPen(rejilla, 1));
}

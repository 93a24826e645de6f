#pragma once

#include <QColor>
#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// What the four report charts share: a chart view that takes the room it is given, and in its
// place the muted "No hay datos para mostrar" when the data set is empty or only zeros (an
// all-zero series would draw an empty or degenerate chart). The chart is built either way, so
// its series and labels can be read.
class GraficaReporte : public QWidget {
    Q_OBJECT
public:
    static const QColor kGris;

    QChart *chart() const { return m_chart; }
    QChartView *vista() const { return m_vista; }
    QLabel *vacio() const { return m_vacio; }
    // False when the chart shows its empty text.
    bool tieneDatos() const { return m_tieneDatos; }

protected:
    explicit GraficaReporte(QWidget *parent = nullptr);
    // Called once by the chart after it built its series.
    void setTieneDatos(bool tiene);
    // Where the chart and whatever goes above or beside it are placed.
    QVBoxLayout *columna() const { return m_columna; }
    QWidget *areaGrafica() const { return m_area; }
    // The common look of an axis: grey labels of size 12, a faint grid, a grey line.
    static void estilizarEje(class QAbstractAxis *eje);

private:
    QChart *m_chart;
    QChartView *m_vista;
    QLabel *m_vacio;
    QWidget *m_area;
    QVBoxLayout *m_columna;
    QStackedLayout *m_pila;
    bool m_tieneDatos = false;
};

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
// all-zero series would draw an empty or degenerate chart), without the chart's legend. The
// chart is built either way, so its series and labels can be read. Axes, lines and grid take
// the theme's colours, again when the theme changes.
class GraficaReporte : public QWidget {
    Q_OBJECT
public:
    QChart *chart() const { return m_chart; }
    QChartView *vista() const { return m_vista; }
    QLabel *vacio() const { return m_vacio; }
    // False when the chart shows its empty text.
    bool tieneDatos() const { return m_tieneDatos; }
    // The legend beside or above the chart, nullptr for a chart without one; hidden without data.
    QWidget *leyenda() const { return m_leyenda; }

protected:
    explicit GraficaReporte(QWidget *parent = nullptr);
    // Called once by the chart after it built its series.
    void setTieneDatos(bool tiene);
    // The chart's legend, shown only while there is data.
    void setLeyenda(QWidget *leyenda);
    // Where the chart and whatever goes above or beside it are placed.
    QVBoxLayout *columna() const { return m_columna; }
    QWidget *areaGrafica() const { return m_area; }
    // The common look of an axis: labels of size 12 in the theme's secondary text, a faint grid,
    // a faint line.
    static void estilizarEje(class QAbstractAxis *eje);
    // After the theme changed: the axes take its colours again; a chart with colours of its own
    // drawn from the theme adds them.
    virtual void aplicarColores();
    void changeEvent(QEvent *event) override;

private:
    QChart *m_chart;
    QChartView *m_vista;
    QLabel *m_vacio;
    QWidget *m_area;
    QVBoxLayout *m_columna;
    QStackedLayout *m_pila;
    QWidget *m_leyenda = nullptr;
    bool m_tieneDatos = false;
    bool m_aplicando = false;
};

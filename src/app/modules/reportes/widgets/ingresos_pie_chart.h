#pragma once

#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/grafica_reporte.h"

class QGraphicsSimpleTextItem;
class QGraphicsPathItem;
class QPieSeries;

// The income per state as a ring: one slice per state in the order of the map, in the state's
// colour, titled with its share of the total with one decimal; the legend beside it lists each
// state by name with its amount (none while every amount is zero). The slice under the
// pointer stands out of the ring with a badge of its amount; leaving the chart clears it.
class IngresosPieChart : public GraficaReporte {
    Q_OBJECT
public:
    explicit IngresosPieChart(const ReportesProvider::MontoPorEstado &datos, QWidget *parent = nullptr);

    QPieSeries *serie() const { return m_serie; }
    // The slice under the pointer, -1 when none.
    int indiceActivo() const { return m_indice; }
    void setIndiceActivo(int indice);
    // The active slice's amount ("$300.00"); empty while none is active.
    QString textoBadge() const;
    // The legend's lines, "<state name>\n<amount>" each.
    QStringList textosLeyenda() const;

protected:
    void aplicarColores() override;
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void _colocarBadge();

    ReportesProvider::MontoPorEstado m_datos;
    QPieSeries *m_serie = nullptr;
    QGraphicsPathItem *m_caja = nullptr;
    QGraphicsSimpleTextItem *m_badge = nullptr;
    int m_indice = -1;
};

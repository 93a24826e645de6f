#pragma once

#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/grafica_reporte.h"

class QBarCategoryAxis;
class QBarSet;
class QValueAxis;

// The orders taken in each of the last twelve months as bars (oldest first), under a legend of
// "Órdenes creadas" and "Ingresos generados" (no legend without orders); the income shows in the tooltip of a bar: the
// month, "<n> órdenes" and the income as money. The bar under the pointer is drawn in full colour.
class OrdenesMensualesChart : public GraficaReporte {
    Q_OBJECT
public:
    static const QColor kAzul;
    static const QColor kVerde;

    explicit OrdenesMensualesChart(const QList<ReportesProvider::PuntoMes> &datos, QWidget *parent = nullptr);

    // The largest count, 10 for no points.
    static int maxY(const QList<ReportesProvider::PuntoMes> &datos);
    // The step of the value labels for a largest count: 2, 5, 10, 20 or 50.
    static int intervalo(int max);

    QBarSet *barras() const { return m_barras; }
    QBarCategoryAxis *ejeMeses() const { return m_ejeX; }
    QValueAxis *ejeValores() const { return m_ejeY; }
    int indiceActivo() const { return m_indice; }
    void setIndiceActivo(int indice);
    // The three lines of the tooltip of bar `i`.
    QString textoTooltip(int i) const;

protected:
    void leaveEvent(QEvent *event) override;

private:
    QList<ReportesProvider::PuntoMes> m_datos;
    QBarSet *m_barras = nullptr;
    QBarCategoryAxis *m_ejeX = nullptr;
    QValueAxis *m_ejeY = nullptr;
    int m_indice = -1;
};

#pragma once

#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/grafica_reporte.h"

class QBarCategoryAxis;
class QValueAxis;

// One bar per state, in the order of the map, in the state's colour, with the state's name under
// it read upwards and a tooltip of the name and the count on hover. The value axis runs from 0 to 1.2 × the largest
// count.
class OrdenesEstadoBarChart : public GraficaReporte {
    Q_OBJECT
public:
    explicit OrdenesEstadoBarChart(const ReportesProvider::ConteoPorEstado &datos, QWidget *parent = nullptr);

    QBarCategoryAxis *ejeEstados() const { return m_ejeX; }
    QValueAxis *ejeValores() const { return m_ejeY; }
    // The count of bar `i` and its colour, as drawn.
    int valor(int i) const;
    QColor color(int i) const;
    // The text the tooltip of bar `i` shows.
    QString textoTooltip(int i) const;

private:
    ReportesProvider::ConteoPorEstado m_datos;
    QBarCategoryAxis *m_ejeX = nullptr;
    QValueAxis *m_ejeY = nullptr;
};

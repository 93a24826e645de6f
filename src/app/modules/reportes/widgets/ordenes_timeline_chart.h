#pragma once

#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/grafica_reporte.h"

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// The orders taken in over the last seven days as a smooth blue line with a dot per day over a
// faint filled area, the weekday under each dot; hovering a dot shows its count. The value axis
// runs from 0 to the largest count + 2, labelled at every unit.
class OrdenesTimelineChart : public GraficaReporte {
    Q_OBJECT
public:
    explicit OrdenesTimelineChart(const QList<ReportesProvider::PuntoDia> &datos, QWidget *parent = nullptr);

    // The largest value, 10 for no points.
    static int maxY(const QList<ReportesProvider::PuntoDia> &datos);

    // The smoothed curve, and the dots at the days' values.
    QLineSeries *linea() const { return m_linea; }
    QScatterSeries *puntos() const { return m_puntos; }
    QValueAxis *ejeValores() const { return m_ejeY; }
    // The day labels under the points, oldest first.
    QStringList etiquetasDias() const;

private:
    QLineSeries *m_linea = nullptr;
    QScatterSeries *m_puntos = nullptr;
    QCategoryAxis *m_ejeX = nullptr;
    QValueAxis *m_ejeY = nullptr;
};

#pragma once

#include <QWidget>

class CircularProgress;
class DashboardMetricsProvider;
class PanelFrame;
class QGridLayout;
class StatCard;

// The dashboard's four indicators, redrawn whenever the metrics holder notifies: a progress ring
// while it loads, an error card after a failed load, otherwise the cards "Órdenes Activas",
// "Completadas Hoy", "Ingresos Hoy" and "Tiempo Promedio". The cards stand in one row when the
// width inside the section's 16-pixel margin is 800 pixels or more, else two by two.
class KpisSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoUnaFila = 800;
    static constexpr int kMargen = 16;

    explicit KpisSection(DashboardMetricsProvider &metricas, QWidget *parent = nullptr);

    // 0 activas, 1 completadas, 2 ingresos, 3 tiempo.
    StatCard *tarjeta(int i) const { return m_tarjetas.at(i); }
    CircularProgress *cargando() const { return m_cargando; }
    // Cards per row as laid out now (4 or 2).
    int columnas() const { return m_columnas; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void actualizar();
    void acomodar(int columnas);

    DashboardMetricsProvider &m_metricas;
    CircularProgress *m_cargando;
    PanelFrame *m_error;
    QWidget *m_cuadricula;
    QGridLayout *m_grid;
    QList<StatCard *> m_tarjetas;
    int m_columnas = 0;
};

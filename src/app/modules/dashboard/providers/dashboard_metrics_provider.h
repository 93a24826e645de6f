#pragma once

#include "modules/dashboard/models/alerta.h"
#include "core/utils/reloj.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The dashboard's indicators over the work orders, the open orders per technician and the alerts
// drawn from them. Reads `ordenes` with its own aggregate statements; writes nothing.
// Creating it queues a first load on the event loop; the dashboard page reloads it as it needs.
class DashboardMetricsProvider : public QObject {
    Q_OBJECT
public:

    explicit DashboardMetricsProvider(QObject *parent = nullptr);
    // With its own clock ("now" for today's window, overdue dates and alert ages).
    explicit DashboardMetricsProvider(Reloj reloj, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    // "Error al cargar métricas" after a failed load; none after a successful one.
    const std::optional<QString> &error() const { return m_error; }
    // Orders in recepcion, en_proceso, listo or suspendido.
    int ordenesActivas() const { return m_ordenesActivas; }
    // Orders entregado with fecha_entrega today, and the sum of their costo_total.
    int ordenesCompletadasHoy() const { return m_ordenesCompletadasHoy; }
    double ingresosHoy() const { return m_ingresosHoy; }
    // Orders in recepcion, en_proceso or listo whose fecha_estimada has passed.
    int ordenesAtrasadas() const { return m_ordenesAtrasadas; }
    // The alerts of the last successful load, most severe first.
    const QList<Alerta> &alertas() const { return m_alertas; }
    // Per tecnico_asignado text, its orders in recepcion, en_proceso or listo.
    const QMap<QString, int> &cargaPorTecnico() const { return m_cargaPorTecnico; }

    // The sum of `cantidad` over the alerts.
    int totalAlertas() const;
    // The amount as the workshop writes money ($1,234.50).
    static QString formatearIngresos(double monto);
    // "0 días" for exactly 0, otherwise one decimal and " días" (2.5 días).
    QString formatearTiempoPromedio() const;

    // One load: notifies at its start and at its end. A failure sets error(), writes one log
    // line and keeps the previous alerts; it never throws.
    void cargarMetricas();
    // The page's periodic refresh: a load that logs anything unexpected instead of throwing.
    void refrescarMetricas();

signals:
    void changed();

private:
    void _cargarOrdenesActivas();
    // Today's deliveries, their income and the mean repair time: one pass over the delivered orders.
    void _cargarEntregadas(const QDateTime &ahora);
    void _cargarOrdenesAtrasadas(const QDateTime &ahora);
    void _cargarCargaPorTecnico();
    void _generarAlertas(const QDateTime &ahora);
    int _contarEquiposListosSinEntregar(const QDateTime &ahora);
    int _contarOrdenesSinActualizar(const QDateTime &ahora);

    Reloj m_reloj;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    int m_ordenesActivas = 0;
    int m_ordenesCompletadasHoy = 0;
    double m_ingresosHoy = 0.0;
    int m_ordenesAtrasadas = 0;
    double m_tiempoPromedioReparacion = 0.0;
    QList<Alerta> m_alertas;
    QMap<QString, int> m_cargaPorTecnico;
};

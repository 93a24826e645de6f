#include "modules/dashboard/providers/dashboard_metrics_provider.h"

#include "core/regional/formato_moneda.h"

#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/first_failure.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"

#include <QTimer>

// Whole-day windows are bare "yyyy-MM-dd" bounds, moments within a day the stored ISO form (see
// the order figures of SQLiteService).
namespace {

QString diaTexto(const QDate &dia)
{
    return dia.toString(QStringLiteral("yyyy-MM-dd"));
}

// The singular text for 1, else the count and the plural text.
QString mensaje(qint64 n, const QString &uno, const QString &varios)
{
    return n == 1 ? uno : QString::number(n) + varios;
}

} // namespace

DashboardMetricsProvider::DashboardMetricsProvider(QObject *parent)
    : DashboardMetricsProvider(&QDateTime::currentDateTime, parent)
{
}

DashboardMetricsProvider::DashboardMetricsProvider(Reloj reloj, QObject *parent)
    : QObject(parent), m_reloj(std::move(reloj))
{
    // The first load starts at once but without holding up whoever created the holder.
    QTimer::singleShot(0, this, &DashboardMetricsProvider::cargarMetricas);
}

int DashboardMetricsProvider::totalAlertas() const
{
    qint64 total = 0;
    for (const Alerta &a : m_alertas)
        total += a.cantidad;
    return int(total);
}

QString DashboardMetricsProvider::formatearIngresos(double monto)
{
    return textoMoneda(monto);
}

QString DashboardMetricsProvider::formatearTiempoPromedio() const
{
    if (m_tiempoPromedioReparacion == 0.0)
        return QStringLiteral("0 días");
    return QString::number(m_tiempoPromedioReparacion, 'f', 1) + QStringLiteral(" días");
}

void DashboardMetricsProvider::cargarMetricas()
{
    m_isLoading = true;
    m_error.reset();
    emit changed();

    const QDateTime ahora = m_reloj().toLocalTime();
    FirstFailure primerFallo;
    // Each loader replaces its own fields only when its statement succeeds.
    primerFallo.run([this] { _cargarOrdenesActivas(); });
    primerFallo.run([this, &ahora] { _cargarEntregadas(ahora); });
    primerFallo.run([this, &ahora] { _cargarOrdenesAtrasadas(ahora); });
    primerFallo.run([this] { _cargarCargaPorTecnico(); });
    if (!primerFallo)
        primerFallo.run([this, &ahora] { _generarAlertas(ahora); });

    if (primerFallo) {
        Log::line(QStringLiteral("Error al cargar métricas del dashboard: ") + primerFallo.text());
        m_error = QStringLiteral("Error al cargar métricas");
    } else {
        m_error.reset();
    }
    m_isLoading = false;
    emit changed();
}

void DashboardMetricsProvider::refrescarMetricas()
{
    try {
        cargarMetricas();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al refrescar métricas: ") + errorText(e));
    }
}

void DashboardMetricsProvider::_cargarOrdenesActivas()
{
    m_ordenesActivas = int(SQLiteService::contarOrdenesActivas());
}

void DashboardMetricsProvider::_cargarEntregadas(const QDateTime &ahora)
{
    // Today is the local calendar day of "now": from its midnight up to the next day's.
    const QDate hoy = ahora.date();
    const SQLiteService::Entregadas e = SQLiteService::entregadasDelDia(diaTexto(hoy), diaTexto(hoy.addDays(1)));
    m_ordenesCompletadasHoy = e.completadas;
    m_ingresosHoy = e.ingresos;
    m_tiempoPromedioReparacion = e.promedioDias.value_or(0.0);
}

void DashboardMetricsProvider::_cargarOrdenesAtrasadas(const QDateTime &ahora)
{
    // Late once the estimated day has passed, as the board and the order page mark it: the stored
    // local date (its first ten characters) against today's. Unlike the board's mark, a suspended
    // order is never counted: it waits on purpose.
    m_ordenesAtrasadas = int(SQLiteService::contarOrdenesAtrasadas(diaTexto(ahora.date())));
}

void DashboardMetricsProvider::_cargarCargaPorTecnico()
{
    m_cargaPorTecnico = SQLiteService::cargaPorTecnico();
}

int DashboardMetricsProvider::_contarEquiposListosSinEntregar(const QDateTime &ahora)
{
    return int(SQLiteService::contarListasSinCambiosDesde(IsoDate::format(ahora.addSecs(-86400))));
}

int DashboardMetricsProvider::_contarOrdenesSinActualizar(const QDateTime &ahora)
{
    return int(SQLiteService::contarAbiertasSinCambiosDesde(IsoDate::format(ahora.addSecs(-72 * 3600))));
}

void DashboardMetricsProvider::_generarAlertas(const QDateTime &ahora)
{
    QList<Alerta> alertas;
    const auto agregar = [&](TipoAlerta tipo, const QString &titulo, qint64 n, const QString &uno,
                             const QString &varios) {
        if (n > 0)
            alertas.append({tipo, titulo, mensaje(n, uno, varios), n, ahora});
    };
    agregar(TipoAlerta::critica, QStringLiteral("Órdenes atrasadas"), m_ordenesAtrasadas,
            QStringLiteral("1 orden excede su fecha estimada"), QStringLiteral(" órdenes exceden su fecha estimada"));
    agregar(TipoAlerta::urgente, QStringLiteral("Equipos listos para entregar"), _contarEquiposListosSinEntregar(ahora),
            QStringLiteral("1 equipo listo hace más de 24 horas"),
            QStringLiteral(" equipos listos hace más de 24 horas"));
    agregar(TipoAlerta::importante, QStringLiteral("Órdenes sin actualizar"), _contarOrdenesSinActualizar(ahora),
            QStringLiteral("1 orden sin cambios en 3+ días"), QStringLiteral(" órdenes sin cambios en 3+ días"));
    int sobrecargados = 0;
    for (const int n : m_cargaPorTecnico)
        if (n >= 10)
            ++sobrecargados;
    agregar(TipoAlerta::importante, QStringLiteral("Técnicos sobrecargados"), sobrecargados,
            QStringLiteral("1 técnico con 10+ órdenes activas"), QStringLiteral(" técnicos con 10+ órdenes activas"));
    m_alertas = alertas;
}

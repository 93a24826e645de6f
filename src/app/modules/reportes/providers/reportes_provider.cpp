/*
 * Loads the report figures from the database and holds them, with the chosen date range, for
 * whoever listens to changed. cargarDatos runs three loaders in turn on the calling thread and
 * signals at the start and at the end. The range affects only the figures by state; the daily and
 * monthly series are windows that end today. Each loader builds its results in locals and stores
 * them last, so a failure leaves the earlier ones in place.
 */
#include "modules/reportes/providers/reportes_provider.h"

#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/first_failure.h"
#include "core/utils/log.h"
#include "core/records/orden.h"

#include <QHash>

#include <algorithm>

// Every window here is made of whole days, so the bounds are bare "yyyy-MM-dd" texts (see the
// order figures of SQLiteService).
namespace {

const QStringList kAbiertas{QStringLiteral("recepcion"), QStringLiteral("en_proceso"), QStringLiteral("suspendido")};
const QStringList kCerradas{QStringLiteral("listo"), QStringLiteral("entregado")};

QString diaTexto(const QDate &dia)
{
    return dia.toString(QStringLiteral("yyyy-MM-dd"));
}

// Position of a state in the fixed order of the five states; other texts come after them.
int rangoEstado(const QString &estado)
{
    const QList<EstadoOrden> &todos = EstadoOrden::todos();
    for (int i = 0; i < todos.size(); ++i)
        if (todos.at(i).clave == estado)
            return i;
    return int(todos.size());
}

// March 2024 gives "2024-03". The padding matters: the text is looked up among the month keys from
// the database, and a different form would read as a month without orders.
QString mesClave(const QDate &dia)
{
    return QStringLiteral("%1-%2").arg(dia.year(), 4, 10, QLatin1Char('0')).arg(dia.month(), 2, 10, QLatin1Char('0'));
}

QString etiquetaDia(const QDate &dia)
{
    static const QStringList dias{QStringLiteral("Dom"), QStringLiteral("Lun"), QStringLiteral("Mar"),
                                  QStringLiteral("Mié"), QStringLiteral("Jue"), QStringLiteral("Vie"),
                                  QStringLiteral("Sáb")};
    return dias.at(dia.dayOfWeek() % 7); // Monday is 1, Sunday 7
}

// Needs a valid date: month() of an invalid QDate is 0, which would index -1.
QString etiquetaMes(const QDate &dia)
{
    static const QStringList meses{QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                   QStringLiteral("Abr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                   QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Sep"),
                                   QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dic")};
    return meses.at(dia.month() - 1);
}

} // namespace

ReportesProvider::ReportesProvider(QObject *parent) : ReportesProvider(&QDateTime::currentDateTime, parent) {}

ReportesProvider::ReportesProvider(Reloj reloj, QObject *parent) : QObject(parent), m_reloj(std::move(reloj)) {}

std::optional<QString> ReportesProvider::errorRango(const std::optional<QDateTime> &inicio,
                                                   const std::optional<QDateTime> &fin)
{
    // Only calendar days are compared, so 18:00 to 09:00 of the same day is accepted, as is a
    // range with either end missing.
    if (inicio && fin && fin->date() < inicio->date())
        return kHastaAntesDeDesde;
    return std::nullopt;
}

bool ReportesProvider::setRangoDeFechas(const std::optional<QDateTime> &inicio, const std::optional<QDateTime> &fin)
{
    if (errorRango(inicio, fin))
        return false;
    m_fechaInicio = inicio;
    m_fechaFin = fin;
    // Listeners see the new range here with the old figures still in place; the load then signals
    // twice more.
    emit changed();
    cargarDatos();
    return true;
}

// Starts no load: the figures keep to the old range until cargarDatos runs.
void ReportesProvider::limpiarFiltros()
{
    m_fechaInicio.reset();
    m_fechaFin.reset();
    emit changed();
}

void ReportesProvider::cargarDatos()
{
    m_isLoading = true;
    m_hasError = false;
    emit changed();

    // Read once, so the three loaders agree on the day even if midnight passes between them.
    const QDate hoy = m_reloj().toLocalTime().date();
    FirstFailure primerFallo;
    // Each loader replaces its own data sets only when its statement succeeds.
    primerFallo.run([this, &hoy] { _cargarPorEstado(hoy); });
    primerFallo.run([this, &hoy] { _cargarEvolucionOrdenes(hoy); });
    primerFallo.run([this, &hoy] { _cargarEvolucionMensual(hoy); });

    if (primerFallo) {
        Log::line(QStringLiteral("Error al cargar reportes: ") + primerFallo.text());
        m_hasError = true;
        // Only sets that were never loaded are filled; earlier figures stay. After a failed first
        // load the zeros look like a real result, and hasError is what tells them apart.
        if (!m_resumen)
            m_resumen = ResumenGeneral{};
        if (!m_ordenesPorEstado)
            m_ordenesPorEstado = ConteoPorEstado{};
        if (!m_evolucionOrdenes)
            m_evolucionOrdenes = QList<PuntoDia>{};
        if (!m_ingresosPorEstado)
            m_ingresosPorEstado = MontoPorEstado{};
        if (!m_evolucionMensual)
            m_evolucionMensual = QList<PuntoMes>{};
    }
    // Must be lowered before the signal, or the page would stay on its loading view.
    m_isLoading = false;
    emit changed();
}

void ReportesProvider::_cargarPorEstado(const QDate &hoy)
{
    std::optional<QString> desde;
    std::optional<QString> antesDe;
    // Whole days from Desde through Hasta; Desde alone runs through today, Hasta alone from the
    // first order on.
    if (m_fechaInicio) {
        const QDate fin = m_fechaFin ? m_fechaFin->toLocalTime().date() : hoy;
        desde = diaTexto(m_fechaInicio->toLocalTime().date());
        // The upper bound is exclusive, hence the extra day: 1 to 31 March becomes from
        // "2024-03-01" and before "2024-04-01", which takes in all of the 31st whatever the time
        // of day.
        antesDe = diaTexto(fin.addDays(1));
    } else if (m_fechaFin) {
        antesDe = diaTexto(m_fechaFin->toLocalTime().date().addDays(1));
    }
    QList<SQLiteService::OrdenesDeEstado> rows = SQLiteService::contarOrdenesPorEstado(desde, antesDe);
    // The states in their fixed order (recepcion … suspendido), any other text after them by key,
    // never in whatever order the grouping happens to give.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SQLiteService::OrdenesDeEstado &a, const SQLiteService::OrdenesDeEstado &b) {
                         const int ra = rangoEstado(a.estado);
                         const int rb = rangoEstado(b.estado);
                         return ra != rb ? ra < rb : a.estado < b.estado;
                     });

    ResumenGeneral resumen;
    ConteoPorEstado conteo;
    MontoPorEstado montos;
    // With recepcion at 3 orders and 100, and entregado at 2 and 250, the total is 5, open 3,
    // closed 2 and the income 250, while montos keeps both amounts.
    for (const SQLiteService::OrdenesDeEstado &fila : std::as_const(rows)) {
        const QString &estado = fila.estado;
        const int cantidad = fila.cantidad;
        const double monto = fila.totalIngresos;
        conteo.append({estado, cantidad});
        montos.append({estado, monto});
        // A state outside both groups counts in the total only.
        resumen.totalOrdenes += cantidad;
        if (kAbiertas.contains(estado)) {
            resumen.ordenesAbiertas += cantidad;
        } else if (kCerradas.contains(estado)) {
            resumen.ordenesCerradas += cantidad;
            resumen.ingresosEstimados += monto;
        }
    }
    // Stored together from the same rows, so the summary and both sets by state always agree.
    m_resumen = resumen;
    m_ordenesPorEstado = conteo;
    m_ingresosPorEstado = montos;
}

void ReportesProvider::_cargarEvolucionOrdenes(const QDate &hoy)
{
    // Today counts as one of the seven days: on the 10th the window starts on the 4th.
    const QDate primero = hoy.addDays(-6);
    QHash<QString, int> porDia;
    for (const SQLiteService::OrdenesDeDia &fila : SQLiteService::contarOrdenesPorDia(diaTexto(primero)))
        porDia.insert(fila.fecha, fila.cantidad);
    QList<PuntoDia> puntos;
    // Walks the calendar rather than the rows, so a day without a row still gets its point, at
    // zero.
    for (int i = 0; i < 7; ++i) {
        const QDate dia = primero.addDays(i);
        puntos.append({etiquetaDia(dia), porDia.value(diaTexto(dia), 0)});
    }
    m_evolucionOrdenes = puntos;
}

void ReportesProvider::_cargarEvolucionMensual(const QDate &hoy)
{
    // Goes to day 1 before stepping back, so the oldest month is counted whole: any day in May
    // 2024 gives 1 June 2023.
    const QDate primero = QDate(hoy.year(), hoy.month(), 1).addMonths(-11);
    QHash<QString, SQLiteService::OrdenesDeMes> porMes;
    for (const SQLiteService::OrdenesDeMes &fila : SQLiteService::contarOrdenesPorMes(diaTexto(primero)))
        porMes.insert(fila.mes, fila);
    QList<PuntoMes> puntos;
    for (int i = 0; i < 12; ++i) {
        const QDate mes = primero.addMonths(i);
        // A month without a row takes a default-constructed entry, which keeps the series at
        // twelve points. The labels carry no year, but twelve months in a row never repeat one.
        const SQLiteService::OrdenesDeMes fila = porMes.value(mesClave(mes));
        puntos.append({etiquetaMes(mes), fila.cantidad, fila.ingresos});
    }
    m_evolucionMensual = puntos;
}

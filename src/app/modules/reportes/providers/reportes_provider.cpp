#include "modules/reportes/providers/reportes_provider.h"

#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/first_failure.h"
#include "core/utils/log.h"
#include "shared/models/orden.h"

#include <QHash>

#include <algorithm>

// fecha_ingreso is local ISO-8601 text ("yyyy-MM-ddTHH:mm:ss.zzz"; rows of older versions hold
// "yyyy-MM-dd HH:mm:ss"). Every window here is made of whole days, so the bounds are bare
// "yyyy-MM-dd" texts: they order correctly against both forms and let SQLite seek
// idx_ordenes_fecha_ingreso instead of reading every order.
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

void ReportesProvider::setRangoDeFechas(const std::optional<QDateTime> &inicio, const std::optional<QDateTime> &fin)
{
    m_fechaInicio = inicio;
    m_fechaFin = fin;
    emit changed();
    cargarDatos();
}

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

    const QDate hoy = m_reloj().toLocalTime().date();
    FirstFailure primerFallo;
    // Each loader replaces its own data sets only when its statement succeeds.
    primerFallo.run([this, &hoy] { _cargarPorEstado(hoy); });
    primerFallo.run([this, &hoy] { _cargarEvolucionOrdenes(hoy); });
    primerFallo.run([this, &hoy] { _cargarEvolucionMensual(hoy); });

    if (primerFallo) {
        Log::line(QStringLiteral("Error al cargar reportes: ") + primerFallo.text());
        m_hasError = true;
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
    m_isLoading = false;
    emit changed();
}

void ReportesProvider::_cargarPorEstado(const QDate &hoy)
{
    QString sql = QStringLiteral(
        "SELECT estado, COUNT(*) AS cantidad, COALESCE(SUM(costo_total), 0) AS total_ingresos FROM ordenes");
    QVariantList args;
    // Whole days from Desde through Hasta; Desde alone runs through today, Hasta alone from the
    // first order on.
    if (m_fechaInicio) {
        const QDate fin = m_fechaFin ? m_fechaFin->toLocalTime().date() : hoy;
        sql += QStringLiteral(" WHERE fecha_ingreso >= ? AND fecha_ingreso < ?");
        args << diaTexto(m_fechaInicio->toLocalTime().date()) << diaTexto(fin.addDays(1));
    } else if (m_fechaFin) {
        sql += QStringLiteral(" WHERE fecha_ingreso < ?");
        args << diaTexto(m_fechaFin->toLocalTime().date().addDays(1));
    }
    sql += QStringLiteral(" GROUP BY estado");
    RowList rows = SQLiteService::database().rawQuery(sql, args);
    // The states in their fixed order (recepcion … suspendido), any other text after them by key,
    // never in whatever order the grouping happens to give.
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantMap &a, const QVariantMap &b) {
        const QString ea = a.value(QStringLiteral("estado")).toString();
        const QString eb = b.value(QStringLiteral("estado")).toString();
        const int ra = rangoEstado(ea);
        const int rb = rangoEstado(eb);
        return ra != rb ? ra < rb : ea < eb;
    });

    ResumenGeneral resumen;
    ConteoPorEstado conteo;
    MontoPorEstado montos;
    for (const QVariantMap &fila : rows) {
        const QString estado = fila.value(QStringLiteral("estado")).toString();
        const int cantidad = int(fila.value(QStringLiteral("cantidad")).toLongLong());
        const double monto = fila.value(QStringLiteral("total_ingresos")).toDouble();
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
    m_resumen = resumen;
    m_ordenesPorEstado = conteo;
    m_ingresosPorEstado = montos;
}

void ReportesProvider::_cargarEvolucionOrdenes(const QDate &hoy)
{
    const QDate primero = hoy.addDays(-6);
    const RowList rows = SQLiteService::database().rawQuery(
        QStringLiteral("SELECT DATE(fecha_ingreso) AS fecha, COUNT(*) AS cantidad FROM ordenes "
                       "WHERE fecha_ingreso >= ? GROUP BY DATE(fecha_ingreso) ORDER BY fecha"),
        {diaTexto(primero)});
    QHash<QString, int> porDia;
    for (const QVariantMap &fila : rows)
        porDia.insert(fila.value(QStringLiteral("fecha")).toString(),
                      int(fila.value(QStringLiteral("cantidad")).toLongLong()));
    QList<PuntoDia> puntos;
    for (int i = 0; i < 7; ++i) {
        const QDate dia = primero.addDays(i);
        puntos.append({etiquetaDia(dia), porDia.value(diaTexto(dia), 0)});
    }
    m_evolucionOrdenes = puntos;
}

void ReportesProvider::_cargarEvolucionMensual(const QDate &hoy)
{
    const QDate primero = QDate(hoy.year(), hoy.month(), 1).addMonths(-11);
    const RowList rows = SQLiteService::database().rawQuery(
        QStringLiteral("SELECT strftime('%Y-%m', fecha_ingreso) AS mes, COUNT(*) AS cantidad, "
                       "COALESCE(SUM(CASE WHEN estado IN ('listo', 'entregado') THEN costo_total ELSE 0 END), 0) "
                       "AS ingresos "
                       "FROM ordenes WHERE fecha_ingreso >= ? GROUP BY mes ORDER BY mes"),
        {diaTexto(primero)});
    QHash<QString, QVariantMap> porMes;
    for (const QVariantMap &fila : rows)
        porMes.insert(fila.value(QStringLiteral("mes")).toString(), fila);
    QList<PuntoMes> puntos;
    for (int i = 0; i < 12; ++i) {
        const QDate mes = primero.addMonths(i);
        const QVariantMap fila = porMes.value(mesClave(mes));
        puntos.append({etiquetaMes(mes), int(fila.value(QStringLiteral("cantidad")).toLongLong()),
                       fila.value(QStringLiteral("ingresos")).toDouble()});
    }
    m_evolucionMensual = puntos;
}

#pragma once

#include "modules/reportes/models/resumen_general.h"
#include "core/utils/reloj.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// The reports' data: a summary, the order count and income per state over an optional range of
// intake days, the intakes of the last seven days and the intakes and income of the last twelve
// months. Reads `ordenes` with its own aggregate statements; writes nothing. Nothing loads until
// the page asks (cargarDatos); the range outlives the page.
class ReportesProvider : public QObject {
    Q_OBJECT
public:
    // State key → value, the five states in their fixed order (recepcion, en_proceso, listo,
    // entregado, suspendido), any other stored text after them; states without orders have no
    // entry.
    using ConteoPorEstado = QList<std::pair<QString, int>>;
    using MontoPorEstado = QList<std::pair<QString, double>>;

    // One day of the seven-day series: weekday abbreviation ("Dom" … "Sáb") and intakes.
    struct PuntoDia {
        QString label;
        int value = 0;
        bool operator==(const PuntoDia &) const = default;
    };
    // One month of the twelve-month series: month abbreviation ("Ene" … "Dic"), intakes, and the
    // costo_total of that month's intakes that are listo or entregado.
    struct PuntoMes {
        QString label;
        int cantidad = 0;
        double ingresos = 0.0;
        bool operator==(const PuntoMes &) const = default;
    };

    explicit ReportesProvider(QObject *parent = nullptr);
    // With its own clock ("today" for the two series).
    explicit ReportesProvider(Reloj reloj, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
    // "Desde" and "Hasta": only their days count. Desde alone keeps the days from it through
    // today, Hasta alone every day up to it.
    const std::optional<QDateTime> &fechaInicio() const { return m_fechaInicio; }
    const std::optional<QDateTime> &fechaFin() const { return m_fechaFin; }
    // Absent until the first load ends.
    const std::optional<ResumenGeneral> &resumen() const { return m_resumen; }
    const std::optional<ConteoPorEstado> &ordenesPorEstado() const { return m_ordenesPorEstado; }
    // Exactly seven points, oldest day first, the last one today.
    const std::optional<QList<PuntoDia>> &evolucionOrdenes() const { return m_evolucionOrdenes; }
    // The sum of costo_total per state, open states included.
    const std::optional<MontoPorEstado> &ingresosPorEstado() const { return m_ingresosPorEstado; }
    // Exactly twelve points, oldest month first, the last one the current month.
    const std::optional<QList<PuntoMes>> &evolucionMensual() const { return m_evolucionMensual; }

    // One load: notifies at its start and its end. A failure sets hasError(), writes one log line
    // and gives every data set still absent an empty value; it never throws.
    void cargarDatos();
    // Why a range cannot be taken: its "Hasta" day lies before its "Desde" day. None otherwise
    // (either end may be absent; both on one day is that day).
    static std::optional<QString> errorRango(const std::optional<QDateTime> &inicio,
                                             const std::optional<QDateTime> &fin);
    inline static const QString kHastaAntesDeDesde =
        QStringLiteral("La fecha \"Hasta\" no puede ser anterior a la fecha \"Desde\"");
    // Stores the range, notifies, then loads; true. A range errorRango refuses changes nothing
    // (the previous range and figures stay, nothing is loaded): false.
    bool setRangoDeFechas(const std::optional<QDateTime> &inicio, const std::optional<QDateTime> &fin);
    // Clears both dates and notifies; the page reloads right after.
    void limpiarFiltros();

signals:
    void changed();

private:
    // The summary and both per-state sets come from one grouped statement over the range.
    void _cargarPorEstado(const QDate &hoy);
    void _cargarEvolucionOrdenes(const QDate &hoy);
    void _cargarEvolucionMensual(const QDate &hoy);

    Reloj m_reloj;
    bool m_isLoading = false;
    bool m_hasError = false;
    std::optional<QDateTime> m_fechaInicio;
    std::optional<QDateTime> m_fechaFin;
    std::optional<ResumenGeneral> m_resumen;
    std::optional<ConteoPorEstado> m_ordenesPorEstado;
    std::optional<QList<PuntoDia>> m_evolucionOrdenes;
    std::optional<MontoPorEstado> m_ingresosPorEstado;
    std::optional<QList<PuntoMes>> m_evolucionMensual;
};

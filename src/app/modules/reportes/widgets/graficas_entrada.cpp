/*
 * The library's side of the hand-over: the entry point stores the program's table and answers a
 * factory that builds the charts. The charts then reach the program's styles, colours and texts
 * through graficas::anfitrion().
 */
#include "modules/reportes/widgets/graficas_biblioteca.h"

#include "modules/reportes/widgets/ingresos_pie_chart.h"
#include "modules/reportes/widgets/ordenes_estado_bar_chart.h"
#include "modules/reportes/widgets/ordenes_mensuales_chart.h"
#include "modules/reportes/widgets/ordenes_timeline_chart.h"

#include <QtGlobal>

namespace {

// Borrowed from the program, which must keep the table alive as long as charts are in use.
const AnfitrionGraficas *g_anfitrion = nullptr;

// Has no state, so one shared instance is enough. Each call makes a new chart that belongs to the
// caller until it gets a parent.
class Fabrica final : public FabricaGraficas {
public:
    GraficaReporte *evolucion(const QList<ReportesProvider::PuntoDia> &datos) const override
    {
        return new OrdenesTimelineChart(datos);
    }
    GraficaReporte *mensual(const QList<ReportesProvider::PuntoMes> &datos) const override
    {
        return new OrdenesMensualesChart(datos);
    }
    GraficaReporte *estados(const ReportesProvider::ConteoPorEstado &datos) const override
    {
        return new OrdenesEstadoBarChart(datos);
    }
    GraficaReporte *ingresos(const ReportesProvider::MontoPorEstado &datos) const override
    {
        return new IngresosPieChart(datos);
    }
};

} // namespace

const AnfitrionGraficas &graficas::anfitrion()
{
    // Checked in debug builds only; quorvex_graficas must have run first.
    Q_ASSERT(g_anfitrion);
    return *g_anfitrion;
}

extern "C" Q_DECL_EXPORT const FabricaGraficas *quorvex_graficas(const AnfitrionGraficas *anfitrion)
{
    // Stored before the factory is answered, because chart constructors already read it.
    g_anfitrion = anfitrion;
    static const Fabrica fabrica;
    return &fabrica;
}

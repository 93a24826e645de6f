/*
 * Keeps one current holder of the program's providers and hands them out by reference; those built
 * in this code are made on first request and then reused. The constructor makes the new instance
 * current and remembers the one before, and the destructor puts that one back, so instances can
 * nest.
 */
#include "core/navigation/app_providers.h"

#include "core/regional/formato_moneda.h"
#include "core/regional/regional_service.h"
#include "core/theme/theme_provider.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "core/records/taller_config.h"

#include <QCoreApplication>

namespace {
QPointer<AppProviders> g_current;
}

AppProviders::AppProviders(QObject *parent) : QObject(parent), m_previous(g_current)
{
    g_current = this;
    // The amounts on screen take the form of the workshop record of the current settings holder.
    FormatoMoneda::setFuenteTaller([]() -> const std::optional<TallerConfig> & {
        // Captures nothing and looks up the instance at each call, so it follows a change of
        // holder; the call may itself create the holder and its configuration provider.
        return AppProviders::current().configuracion().tallerConfig();
    });
}

AppProviders::~AppProviders()
{
    if (g_current == this)
        g_current = m_previous;
}

AppProviders &AppProviders::current()
{
    // The constructor stores the new object in g_current, so the result of new needn't be kept;
    // the application object is its parent and deletes it.
    if (!g_current)
        new AppProviders(QCoreApplication::instance());
    return *g_current;
}

ThemeProvider &AppProviders::theme()
{
    return lazy(m_theme);
}

InventarioProvider &AppProviders::inventario()
{
    return lazy(m_inventario);
}

EquipoProvider &AppProviders::equipos()
{
    return lazy(m_equipos);
}

ClienteProvider &AppProviders::clientes()
{
    return lazy(m_clientes);
}

ReportesProvider &AppProviders::reportes()
{
    // m_reloj is read only when the provider is built; later calls return the same object.
    if (!m_reportes)
        m_reportes = new ReportesProvider(m_reloj, this);
    return *m_reportes;
}

DashboardProvider &AppProviders::dashboard()
{
    if (!m_dashboard)
        m_dashboard = new DashboardProvider(m_reloj, this);
    return *m_dashboard;
}

DashboardMetricsProvider &AppProviders::dashboardMetrics()
{
    if (!m_dashboardMetrics)
        m_dashboardMetrics = new DashboardMetricsProvider(m_reloj, this);
    return *m_dashboardMetrics;
}

ConfiguracionProvider &AppProviders::configuracion()
{
    if (!m_configuracion)
        m_configuracion = new ConfiguracionProvider(this);
    return *m_configuracion;
}

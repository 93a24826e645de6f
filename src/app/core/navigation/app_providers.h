#pragma once

#include "core/utils/reloj.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class ConfiguracionProvider;
class DashboardMetricsProvider;
class DashboardProvider;
class ReportesProvider;
class ThemeProvider;
class InventarioProvider;
class EquipoProvider;
class ClienteProvider;

// The app root's eight process-wide state holders. Each is created the first time somebody looks
// it up and lives until this object goes away (at the end of the process). The sign-in service
// and the current country are not holders of a root: whoever needs them reaches the one instance,
// AuthService::instance() and RegionalService::instance().
//
// Pages reach them through the installed instance:
//   ConfiguracionProvider &config = AppProviders::current().configuracion();
//   connect(&config, &ConfiguracionProvider::changed, this, &MiPage::actualizar);
//
// Declared here, below the modules, so every floor can look a holder up; defined by the
// composition (composition/app_providers.cpp), the one place that builds each module's holder.
//
// The app root owns one and installs it. A test may create its own, which is current for its
// lifetime (the previous one comes back afterwards), so every test gets fresh holders.
class AppProviders : public QObject {
    Q_OBJECT
public:
    explicit AppProviders(QObject *parent = nullptr);
    ~AppProviders() override;

    // The installed instance; one owned by the process is created when none is installed.
    static AppProviders &current();

    // In the order the app root installs them.
    ThemeProvider &theme();                       // 1
    InventarioProvider &inventario();             // 2
    ReportesProvider &reportes();                 // 3
    DashboardProvider &dashboard();               // 4
    DashboardMetricsProvider &dashboardMetrics(); // 5: its creation starts loading the indicators
    ConfiguracionProvider &configuracion();       // 6
    EquipoProvider &equipos();                    // 7
    ClienteProvider &clientes();                  // 8

    // The clock of the holders that depend on "now" (dashboard, its metrics, reports), handed to
    // each when it is created, and of the pages that show times relative to now. A test fixes it
    // before it asks for those holders.
    void setReloj(Reloj reloj) { m_reloj = std::move(reloj); }
    QDateTime now() const { return m_reloj(); }

    // Which holders exist so far (tests: a holder nobody asked for was never created).
    bool hasTheme() const { return m_theme != nullptr; }
    bool hasReportes() const { return m_reportes != nullptr; }
    bool hasDashboard() const { return m_dashboard != nullptr; }
    bool hasDashboardMetrics() const { return m_dashboardMetrics != nullptr; }
    bool hasConfiguracion() const { return m_configuracion != nullptr; }
    bool hasInventario() const { return m_inventario != nullptr; }
    bool hasEquipos() const { return m_equipos != nullptr; }
    bool hasClientes() const { return m_clientes != nullptr; }

private:
    template <typename T> T &lazy(T *&slot)
    {
        if (!slot)
            slot = new T(this);
        return *slot;
    }

    QPointer<AppProviders> m_previous;
    Reloj m_reloj = &QDateTime::currentDateTime;
    // Children of this object: they live exactly as long as it does.
    ThemeProvider *m_theme = nullptr;
    InventarioProvider *m_inventario = nullptr;
    ReportesProvider *m_reportes = nullptr;
    DashboardProvider *m_dashboard = nullptr;
    DashboardMetricsProvider *m_dashboardMetrics = nullptr;
    ConfiguracionProvider *m_configuracion = nullptr;
    EquipoProvider *m_equipos = nullptr;
    ClienteProvider *m_clientes = nullptr;
};

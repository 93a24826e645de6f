// The app root's state holders: created on first lookup, one per root; the sign-in and the
// current country outlive a root.
#include "core/database/sqlite_service_config.h"
#include "core/navigation/app_providers.h"
#include "core/regional/regional_service.h"
#include "core/theme/theme_provider.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class TstAppProviders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void holdersAreCreatedOnFirstLookupAndKept()
    {
        TestWorkspace ws;
        AppProviders providers;
        QVERIFY(!providers.hasTheme());
        QVERIFY(!providers.hasReportes());
        QVERIFY(!providers.hasDashboard());
        QVERIFY(!providers.hasDashboardMetrics());
        QVERIFY(!providers.hasConfiguracion());
        QVERIFY(!providers.hasInventario());
        QVERIFY(!providers.hasEquipos());
        QVERIFY(!providers.hasClientes());

        ThemeProvider *theme = &providers.theme();
        QCOMPARE(&providers.theme(), theme);
        QVERIFY(providers.hasTheme());
        QVERIFY(!providers.hasDashboardMetrics());
        QCOMPARE(&providers.reportes(), &providers.reportes());
        QCOMPARE(&providers.dashboard(), &providers.dashboard());
        QCOMPARE(&providers.inventario(), &providers.inventario());
        QCOMPARE(&providers.equipos(), &providers.equipos());
        QCOMPARE(&providers.clientes(), &providers.clientes());
        // The holders load nothing when created: their pages ask.
        QVERIFY(providers.inventario().productos().isEmpty());
    }

    // The current country belongs to the process, not to a root: a root made and dropped again
    // (a test's own, the window's) leaves the country in force as it was.
    void countryOutlivesARoot()
    {
        TestWorkspace ws;
        AppProviders outer;
        RegionalService &regional = RegionalService::instance();
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")}});
        regional.refreshFromDatabase();
        QCOMPARE(regional.currentConfig().countryCode, QStringLiteral("UY"));
        {
            AppProviders inner;
            QCOMPARE(&AppProviders::current(), &inner);
            QCOMPARE(&RegionalService::instance(), &regional);
            QCOMPARE(RegionalService::instance().currentConfig().countryCode, QStringLiteral("UY"));
        }
        QCOMPARE(&AppProviders::current(), &outer);
        QCOMPARE(&RegionalService::instance(), &regional);
        QCOMPARE(regional.currentConfig().countryCode, QStringLiteral("UY"));
        // Back to the preset for the tests after this one.
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("PE")}});
        regional.refreshFromDatabase();
        QCOMPARE(regional.currentConfig().countryCode, QStringLiteral("PE"));
    }

    void dashboardIndicatorsLoadOnlyOnceLookedUp()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.theme();
        providers.configuracion();
        QCoreApplication::processEvents();
        QVERIFY(!providers.hasDashboardMetrics());
        DashboardMetricsProvider &metrics = providers.dashboardMetrics();
        QSignalSpy changed(&metrics, &DashboardMetricsProvider::changed);
        QTRY_VERIFY(changed.count() >= 2); // start and end of its first load
        QVERIFY(!metrics.isLoading());
        QVERIFY(!metrics.error());
    }

    // The sign-in belongs to the process, not to a root: a root made and dropped again (a test's
    // own, the window's) leaves the signed-in user and the rights as they were.
    void signInOutlivesARoot()
    {
        TestWorkspace ws;
        AppProviders outer;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const std::optional<qint64> id = AuthService::instance().tecnicoActual()->id;
        {
            AppProviders inner;
            QCOMPARE(&AppProviders::current(), &inner);
            QVERIFY(AuthService::instance().tecnicoActual());
            QCOMPARE(AuthService::instance().tecnicoActual()->id, id);
            QVERIFY(AuthService::instance().puede(QStringLiteral("clientes"), AccionPermiso::Eliminar));
        }
        QCOMPARE(&AppProviders::current(), &outer);
        QVERIFY(AuthService::instance().tecnicoActual());
        QCOMPARE(AuthService::instance().tecnicoActual()->id, id);
        AuthService::instance().logout();
        QVERIFY(!AuthService::instance().tecnicoActual());
    }
};

QTEST_MAIN(TstAppProviders)
#include "tst_app_providers.moc"

/*
 * Fills the page registry module by module; the auth pages also receive a callback that loads all
 * configuration.
 */
#include "core/navigation/app_providers.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "shell/navigation/page_registry.h"

void registerAllPages(PageRegistry &pages)
{
    // The provider is looked up when the callback runs, not when it is registered.
    registerAuthPages(pages, [] { AppProviders::current().configuracion().loadAllConfig(); });
    registerOnboardingPages(pages);
    registerDashboardPages(pages);
    registerOrdenesPages(pages);
    registerClientesPages(pages);
    registerEquiposPages(pages);
    registerInventarioPages(pages);
    registerReportesPages(pages);
    registerConfiguracionPages(pages);
    registerDocumentacionPages(pages);
}

#include "shell/navigation/page_registry.h"

void registerAllPages(PageRegistry &pages)
{
    registerAuthPages(pages);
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

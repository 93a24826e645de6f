// The pages of this module by route name ("configuracion"). The users page and the licence page
// have no path: the settings page pushes them.
#include "shell/navigation/page_registry.h"
#include "modules/configuracion/pages/configuracion_page.h"

void registerConfiguracionPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("configuracion"), [](const RouteMatch &) { return new ConfiguracionPage; });
}

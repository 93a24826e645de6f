// The pages of this module by route name ("equipos"). The device's detail page and its editor
// have no path: the list and the detail page push them (AppRouter::pushPage).
#include "shell/navigation/page_registry.h"
#include "modules/equipos/pages/equipos_page.h"

void registerEquiposPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("equipos"), [](const RouteMatch &) { return new EquiposPage; });
}

// The pages of this module by route name ("equipos"). Until a page is registered here its route shows
// a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("equipos"), [](const RouteMatch &) { return new EquiposPage; });
#include "core/navigation/page_registry.h"

void registerEquiposPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

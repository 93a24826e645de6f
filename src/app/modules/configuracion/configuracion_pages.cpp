// The pages of this module by route name ("configuracion"). Until a page is registered here its route shows
// a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("configuracion"), [](const RouteMatch &) { return new ConfiguracionPage; });
#include "core/navigation/page_registry.h"

void registerConfiguracionPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

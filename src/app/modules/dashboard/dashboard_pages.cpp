// The pages of this module by route name ("dashboard"). Until a page is registered here its route shows
// a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("dashboard"), [](const RouteMatch &) { return new DashboardPage; });
#include "core/navigation/page_registry.h"

void registerDashboardPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

// The pages of this module by route name ("dashboard").
#include "shell/navigation/page_registry.h"
#include "modules/dashboard/pages/dashboard_page.h"

void registerDashboardPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("dashboard"),
              [](const RouteMatch &, QWidget *parent) { return new DashboardPage(parent); });
}

// The pages of this module by route name ("reportes").
#include "shell/navigation/page_registry.h"
#include "modules/reportes/pages/reportes_page.h"

void registerReportesPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("reportes"), [](const RouteMatch &, QWidget *parent) { return new ReportesPage(parent); });
}

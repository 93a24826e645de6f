// The pages of this module by route name ("reportes"). Until a page is registered here its route shows
// a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("reportes"), [](const RouteMatch &) { return new ReportesPage; });
#include "core/navigation/page_registry.h"

void registerReportesPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

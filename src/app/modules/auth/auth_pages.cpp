// The pages of this module by route name ("login"). Until a page is registered here its route shows
// a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("login"), [](const RouteMatch &) { return new LoginPage; });
#include "core/navigation/page_registry.h"

void registerAuthPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

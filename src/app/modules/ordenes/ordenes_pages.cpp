// The pages of this module by route name ("ordenes", "orden-nueva", "orden-editar", "orden-detalle"). Until a page is
// registered here its route shows a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("orden-detalle"), [](const RouteMatch &m) { return new OrdenDetallePage(m.id()); });
#include "core/navigation/page_registry.h"

void registerOrdenesPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

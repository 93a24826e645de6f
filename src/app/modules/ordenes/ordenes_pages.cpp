// The pages of this module by route name ("ordenes", "orden-nueva", "orden-editar", "orden-detalle"). Until a page is
// registered here its route shows a placeholder.
#include "core/navigation/page_registry.h"
#include "modules/ordenes/pages/orden_nueva_page.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"

void registerOrdenesPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("ordenes"), [](const RouteMatch &) { return new OrdenesKanbanPage; });
    pages.add(QStringLiteral("orden-nueva"), [](const RouteMatch &) { return new OrdenNuevaPage; });
}

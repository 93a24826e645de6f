// The pages of this module by route name ("inventario", "producto-nuevo", "producto-editar"). Until a page is
// registered here its route shows a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("producto-editar"), [](const RouteMatch &m) { return new
//   ProductoNuevoPage(m.extra.value<Producto>()); });
#include "core/navigation/page_registry.h"

void registerInventarioPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

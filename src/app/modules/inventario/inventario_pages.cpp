// The pages of this module by route name ("inventario", "producto-nuevo", "producto-editar").
#include "shell/navigation/page_registry.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"

void registerInventarioPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("inventario"), [](const RouteMatch &) { return new InventarioPage; });
    pages.add(QStringLiteral("producto-nuevo"), [](const RouteMatch &) { return new ProductoNuevoPage; });
    // The product to edit is the navigation's extra value; the path's id is not read.
    pages.add(QStringLiteral("producto-editar"), [](const RouteMatch &m) {
        return new ProductoNuevoPage(m.extra.canConvert<Producto>() ? std::optional<Producto>(m.extra.value<Producto>())
                                                                    : std::nullopt);
    });
}

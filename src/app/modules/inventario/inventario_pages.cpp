// The pages of this module by route name ("inventario", "producto-nuevo", "producto-editar").
#include "core/database/sqlite_service_inventario.h"
#include "shell/navigation/not_found_page.h"
#include "shell/navigation/page_registry.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"

void registerInventarioPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("inventario"),
              [](const RouteMatch &, QWidget *parent) { return new InventarioPage(parent); });
    pages.add(QStringLiteral("producto-nuevo"),
              [](const RouteMatch &, QWidget *parent) { return new ProductoNuevoPage(std::nullopt, parent); });
    // The editor opens the product the path names: the one the navigation carries when it is that
    // product (the list has it at hand), otherwise the stored one; an id that names no product
    // leads nowhere.
    pages.add(QStringLiteral("producto-editar"), [](const RouteMatch &m, QWidget *parent) -> QWidget * {
        if (m.extra.canConvert<Producto>() && m.extra.value<Producto>().id == m.id())
            return new ProductoNuevoPage(m.extra.value<Producto>(), parent);
        const std::optional<Producto> producto = m.id() > 0 ? SQLiteService::getProductoById(m.id()) : std::nullopt;
        if (!producto)
            return new NotFoundPage(m.location, parent);
        return new ProductoNuevoPage(producto, parent);
    });
}

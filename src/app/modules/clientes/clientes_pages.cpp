// The pages of this module by route name ("clientes", "cliente-nuevo", "cliente-detalle"). Until a page is registered
// here its route shows a placeholder. One line per page, e.g.:
//   pages.add(QStringLiteral("cliente-detalle"), [](const RouteMatch &m) { return new ClienteDetallePage(m.id()); });
#include "core/navigation/page_registry.h"

void registerClientesPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}

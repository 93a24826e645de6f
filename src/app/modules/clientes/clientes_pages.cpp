// The pages of the customer module, by route name.
#include "shell/navigation/page_registry.h"
#include "modules/clientes/pages/cliente_detalle_page.h"
#include "modules/clientes/pages/cliente_nueva_page.h"
#include "modules/clientes/pages/clientes_page.h"

// Each route name is paired with a factory that builds a new page under the parent it is handed.
// Only the detail route reads the match, taking the customer's id from it; the other two ignore
// it.
void registerClientesPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("clientes"), [](const RouteMatch &, QWidget *parent) { return new ClientesPage(parent); });
    pages.add(QStringLiteral("cliente-nuevo"),
              [](const RouteMatch &, QWidget *parent) { return new ClienteNuevaPage(parent); });
    pages.add(QStringLiteral("cliente-detalle"),
              [](const RouteMatch &m, QWidget *parent) { return new ClienteDetallePage(m.id(), parent); });
}

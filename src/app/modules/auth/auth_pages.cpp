// The pages of this module by route name.
#include "shell/navigation/page_registry.h"
#include "modules/auth/pages/login_page.h"

void registerAuthPages(PageRegistry &pages, std::function<void()> cargarAjustes)
{
    pages.add(QStringLiteral("login"),
              [cargarAjustes](const RouteMatch &, QWidget *parent) { return new LoginPage(cargarAjustes, parent); });
}

// The pages of this module by route name.
#include "shell/navigation/page_registry.h"
#include "modules/auth/pages/login_page.h"

void registerAuthPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("login"), [](const RouteMatch &) { return new LoginPage; });
}

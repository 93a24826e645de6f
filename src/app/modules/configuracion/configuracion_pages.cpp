// The pages of this module by route name ("configuracion", "configuracion-usuarios", "licencia").
#include "shell/navigation/page_registry.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/pages/licencia_page.h"

void registerConfiguracionPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("configuracion"), [](const RouteMatch &) { return new ConfiguracionPage; });
    pages.add(QStringLiteral("configuracion-usuarios"), [](const RouteMatch &) { return new ConfiguracionUsuariosPage; });
    pages.add(QStringLiteral("licencia"), [](const RouteMatch &) { return new LicenciaPage; });
}

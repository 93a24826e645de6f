// The pages of this module by route name ("configuracion", "configuracion-usuarios", "licencia").
#include "shell/navigation/page_registry.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/pages/licencia_page.h"

// Registers one factory per route name. No page is built here: a page comes into being when its
// lambda is called, as a child of the parent passed in. The route match is ignored, so these pages
// receive no route parameters.
void registerConfiguracionPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("configuracion"),
              [](const RouteMatch &, QWidget *parent) { return new ConfiguracionPage(parent); });
    pages.add(QStringLiteral("configuracion-usuarios"),
              [](const RouteMatch &, QWidget *parent) { return new ConfiguracionUsuariosPage(parent); });
    pages.add(QStringLiteral("licencia"), [](const RouteMatch &, QWidget *parent) { return new LicenciaPage(parent); });
}

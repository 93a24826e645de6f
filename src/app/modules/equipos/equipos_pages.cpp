// The pages of this module by route name ("equipos", "equipo-nuevo", "equipo-editar",
// "equipo-detalle").
#include "shell/navigation/not_found_page.h"
#include "shell/navigation/page_registry.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/equipos/pages/equipos_page.h"

void registerEquiposPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("equipos"), [](const RouteMatch &, QWidget *parent) { return new EquiposPage(parent); });
    pages.add(QStringLiteral("equipo-nuevo"),
              [](const RouteMatch &, QWidget *parent) { return new EquipoNuevoPage(std::nullopt, parent); });
    // An id that names no device opens the detail page all the same: it shows its own error view.
    pages.add(QStringLiteral("equipo-detalle"),
              [](const RouteMatch &m, QWidget *parent) { return new EquipoDetallePage(m.id(), parent); });
    // The editor is filled from the device the navigation carries (the list and the detail page
    // have it at hand); it must be the device the path names.
    pages.add(QStringLiteral("equipo-editar"), [](const RouteMatch &m, QWidget *parent) -> QWidget * {
        if (!m.extra.canConvert<Equipo>() || m.extra.value<Equipo>().id != m.id())
            return new NotFoundPage(m.location, parent);
        return new EquipoNuevoPage(m.extra.value<Equipo>(), parent);
    });
}

// The pages of this module by route name ("ordenes", "orden-nueva", "orden-editar", "recibo-preview",
// "orden-detalle"). Until a page is registered here its route shows a placeholder.
#include "core/database/sqlite_service_ordenes.h"
#include "shell/navigation/not_found_page.h"
#include "shell/navigation/page_registry.h"
#include "modules/auth/services/auth_service.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "modules/ordenes/pages/orden_editar_page.h"
#include "modules/ordenes/pages/orden_nueva_page.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/services/recibo_service.h"

namespace {

// An id that names no order shows the not-found page rather than an empty cost editor.
bool existeOrden(qint64 id)
{
    return id > 0 && SQLiteService::getOrdenById(id).has_value();
}

} // namespace

void registerOrdenesPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("ordenes"),
              [](const RouteMatch &, QWidget *parent) { return new OrdenesKanbanPage(parent); });
    // Built ahead: the intake form is long and opened many times a day.
    pages.addBuiltAhead(QStringLiteral("orden-nueva"),
                        [](const RouteMatch &, QWidget *parent) { return new OrdenNuevaPage(parent); });
    // An id that names no order opens the detail page all the same: it shows its own
    // "Orden no encontrada" view.
    pages.add(QStringLiteral("orden-detalle"),
              [](const RouteMatch &m, QWidget *parent) -> QWidget * { return new OrdenDetallePage(m.id(), parent); });
    pages.add(QStringLiteral("orden-editar"), [](const RouteMatch &m, QWidget *parent) -> QWidget * {
        // Editing costs needs the right to edit orders; without it the path leads nowhere.
        if (!AuthService::instance().puede(QStringLiteral("ordenes"), AccionPermiso::Editar) || !existeOrden(m.id()))
            return new NotFoundPage(m.location, parent);
        return new OrdenEditarPage(m.id(), parent);
    });
    // The order and the workshop are those the navigation carries when the caller has read them
    // already (it shows its own message when that fails); otherwise they are read here.
    pages.add(QStringLiteral("recibo-preview"), [](const RouteMatch &m, QWidget *parent) -> QWidget * {
        using Datos = std::pair<Orden, TallerConfig>;
        if (m.extra.canConvert<Datos>() && m.extra.value<Datos>().first.id == m.id()) {
            const Datos datos = m.extra.value<Datos>();
            return new ReciboPreviewPage(datos.first, datos.second, parent);
        }
        const std::optional<QVariantMap> fila = m.id() > 0 ? SQLiteService::getOrdenById(m.id()) : std::nullopt;
        if (!fila)
            return new NotFoundPage(m.location, parent);
        return new ReciboPreviewPage(Orden::fromMap(*fila), ReciboService::leerTallerConfig(), parent);
    });
}

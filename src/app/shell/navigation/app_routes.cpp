/*
 * Keeps the application's routes in one constant table and finds the row that fits a path. The
 * table is built on its first use from small helpers that fill in what a root row or a shell row
 * has in common. Matching normalises the path, splits it into segments and walks the rows from the
 * top; the first row that fits wins, so the order of the rows is part of the behaviour. A match
 * carries its own copy of the row, while a lookup by name points into the table itself.
 */
#include "shell/navigation/app_routes.h"

#include "core/records/accion_permiso.h"

#include <algorithm>

namespace {

// Root rows leave `parent`, `accion` and `soloAdmin` at their defaults. The texts are read as
// UTF-8 because the titles carry accents.
RouteDef root(const char *path, const char *name, RoutePresentation presentation, const char *title)
{
    return RouteDef{.path = QString::fromUtf8(path),
                    .name = QString::fromUtf8(name),
                    .stack = RouteStack::Root,
                    .presentation = presentation,
                    .title = QString::fromUtf8(title)};
}

// With the two defaults, a top-level list page has no parent and needs no right beyond Ver; editor
// rows pass both.
RouteDef shell(const char *path, const char *name, RoutePresentation presentation, const char *title,
               const char *parent = "", AccionPermiso accion = AccionPermiso::Ver)
{
    return RouteDef{.path = QString::fromUtf8(path),
                    .name = QString::fromUtf8(name),
                    .stack = RouteStack::Shell,
                    .presentation = presentation,
                    .parent = QString::fromUtf8(parent),
                    .title = QString::fromUtf8(title),
                    .accion = accion};
}

// Takes and returns the row by value, so it can wrap a shell() call inside the table's
// initialiser.
RouteDef soloAdmin(RouteDef route)
{
    route.soloAdmin = true;
    return route;
}

// Empty parts are dropped: "/" gives an empty list, and "//clientes/" gives the same single
// segment as "/clientes".
QStringList segments(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Eighteen digits stay below the largest qint64, which has nineteen, so RouteMatch::id() cannot
// overflow. Signs are refused ("-5"), while "0" and leading zeros pass; zeros count towards the
// length.
bool isInteger(const QString &segment)
{
    // Decimal digits that a qint64 holds.
    return !segment.isEmpty() && segment.size() <= 18 &&
           std::all_of(segment.cbegin(), segment.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

const QList<RouteDef> &AppRoutes::all()
{
    using P = RoutePresentation;
    static const QList<RouteDef> routes = {
        root("/", "splash", P::NoTransition, "Quorvex Workshop"),
        root("/onboarding/welcome", "onboarding-welcome", P::Page, "Bienvenida"),
        root("/onboarding/setup-intro", "onboarding-setup-intro", P::Page, "Introducción"),
        root("/onboarding/taller-config", "onboarding-taller-config", P::Page, "Configuración del taller"),
        root("/onboarding/taller-created", "onboarding-taller-created", P::Page, "Taller creado"),
        root("/onboarding/admin-creation", "onboarding-admin-creation", P::Page, "Administrador"),
        root("/onboarding/tecnicos-invitation", "onboarding-tecnicos-invitation", P::Page, "Técnicos"),
        root("/login", "login", P::Page, "Iniciar sesión"),

        shell("/dashboard", "dashboard", P::NoTransition, "Dashboard"),
        shell("/clientes", "clientes", P::NoTransition, "Clientes"),
        // Every editor path names the right it needs beyond seeing its module (the redirect sends
        // whoever lacks it back to the parent list).
        shell("/clientes/nuevo", "cliente-nuevo", P::FullscreenDialog, "Nuevo Cliente", "/clientes",
              AccionPermiso::Crear),
        shell("/clientes/:id", "cliente-detalle", P::Page, "Detalle del cliente", "/clientes"),
        shell("/equipos", "equipos", P::NoTransition, "Equipos"),
        shell("/equipos/nuevo", "equipo-nuevo", P::FullscreenDialog, "Nuevo equipo", "/equipos", AccionPermiso::Crear),
        shell("/equipos/editar/:id", "equipo-editar", P::FullscreenDialog, "Editar equipo", "/equipos",
              AccionPermiso::Editar),
        shell("/equipos/:id", "equipo-detalle", P::Page, "Detalle del equipo", "/equipos"),
        shell("/ordenes", "ordenes", P::NoTransition, "Órdenes"),
        shell("/ordenes/nueva", "orden-nueva", P::FullscreenDialog, "Nueva Orden", "/ordenes", AccionPermiso::Crear),
        shell("/ordenes/editar/:id", "orden-editar", P::FullscreenDialog, "Editar orden", "/ordenes",
              AccionPermiso::Editar),
        shell("/ordenes/recibo/:id", "recibo-preview", P::Page, "Vista previa del recibo", "/ordenes"),
        shell("/ordenes/:id", "orden-detalle", P::Page, "Detalle de la orden", "/ordenes"),
        shell("/inventario", "inventario", P::NoTransition, "Inventario"),
        shell("/inventario/nuevo", "producto-nuevo", P::FullscreenDialog, "Nuevo producto", "/inventario",
              AccionPermiso::Crear),
        shell("/inventario/editar/:id", "producto-editar", P::FullscreenDialog, "Editar producto", "/inventario",
              AccionPermiso::Editar),
        shell("/reportes", "reportes", P::NoTransition, "Reportes"),
        shell("/configuracion", "configuracion", P::NoTransition, "Configuración"),
        soloAdmin(shell("/configuracion/usuarios", "configuracion-usuarios", P::Page, "Usuarios", "/configuracion")),
        shell("/configuracion/licencia", "licencia", P::Page, "Licencia", "/configuracion"),
        shell("/documentacion", "documentacion", P::NoTransition, "Manual"),
    };
    return routes;
}

const RouteDef *AppRoutes::byName(const QString &name)
{
    // The names are compared with case. The pointer stays valid while the program runs, because
    // the static table is never changed.
    for (const RouteDef &r : all())
        if (r.name == name)
            return &r;
    return nullptr;
}

QString AppRoutes::normalize(const QString &path)
{
    // Traced: " /clientes/12/?a=1 " is trimmed, cut at "?" to "/clientes/12/" and rejoined as
    // "/clientes/12". With neither mark present, `cut` is the end and truncate changes nothing. An
    // empty path becomes "/".
    QString p = path.trimmed();
    // A query or a fragment is left out.
    const auto cut = std::find_if(p.cbegin(), p.cend(), [](QChar c) { return c == u'?' || c == u'#'; });
    p.truncate(cut - p.cbegin());
    return QLatin1Char('/') + segments(p).join(QLatin1Char('/'));
}

std::optional<RouteMatch> AppRoutes::match(const QString &path)
{
    const QString location = normalize(path);
    const QStringList wanted = segments(location);
    for (const RouteDef &route : all()) {
        const QStringList pattern = segments(route.path);
        // Equal lengths let the loop below index both lists with the same `i`. For "/" both are
        // empty, the loop does not run and the splash row matches.
        if (pattern.size() != wanted.size())
            continue;
        // Made anew for each row, so a row that fails halfway leaves no parameter behind.
        QHash<QString, QString> params;
        bool ok = true;
        for (qsizetype i = 0; i < pattern.size() && ok; ++i) {
            if (pattern[i].startsWith(QLatin1Char(':'))) {
                ok = isInteger(wanted[i]);
                // mid(1) drops the colon: "/ordenes/editar/7" stores "id" → "7", still as text.
                if (ok)
                    params.insert(pattern[i].mid(1), wanted[i]);
            } else {
                ok = pattern[i] == wanted[i];
            }
        }
        // `extra` stays invalid here, since a path alone carries no object.
        if (ok)
            return RouteMatch{.route = route, .location = location, .params = params};
    }
    return std::nullopt;
}

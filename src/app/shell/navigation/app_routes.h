#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The module rights (AuthService): Ver, Crear, Editar, Eliminar.
enum class AccionPermiso;

// Which page stack a route's page lives in: the root stack fills the window (splash, first-run
// pages, login); the shell stack is the content area beside the side bar.
enum class RouteStack { Root, Shell };

// How a route's page is shown. Every page is an entry of its stack; the kind tells the page
// (and the placeholder) whether it offers "back" (ordinary page), "close" (full-screen dialog
// page) or nothing (pages shown without transition, left by going elsewhere).
enum class RoutePresentation { NoTransition, Page, FullscreenDialog };

// One row of the route table.
struct RouteDef {
    QString path; // whole pattern, e.g. "/clientes/:id"
    QString name; // e.g. "cliente-detalle"; pages register under this name
    RouteStack stack = RouteStack::Root;
    RoutePresentation presentation = RoutePresentation::NoTransition;
    QString parent; // whole path of the parent route ("/clientes"), empty at the top level
    QString title;  // what the placeholder page shows until the real page is registered
    // The right of the path's module the page needs beyond seeing the module (an editor that
    // creates needs Crear); value-initialised: Ver.
    AccionPermiso accion{};
    // Only an administrator may open the page (the users page).
    bool soloAdmin = false;
};

// A location matched against the route table, as a page factory receives it.
struct RouteMatch {
    RouteDef route;
    QString location;               // the path that matched, e.g. "/clientes/12"
    QHash<QString, QString> params; // "id" → "12"
    QVariant extra;                 // the object a push carried (e.g. a Producto), else invalid

    // The ":id" segment as an integer (the table only matches decimal digits there); 0 when the
    // route has no id.
    qint64 id() const { return params.value(QStringLiteral("id")).toLongLong(); }
};

// The application's route table (paths, names, stacks, how each page is shown) and the path
// matching: literal segments are tried before ":id" (children are declared in that order), and
// ":id" matches a decimal integer only, so "/clientes/nuevo" is the new-customer page and
// "/clientes/abc" matches nothing.
class AppRoutes {
public:
    AppRoutes() = delete;

    // In declaration order: the root routes, then the shell routes (each parent before its
    // children).
    static const QList<RouteDef> &all();
    static const RouteDef *byName(const QString &name);
    static std::optional<RouteMatch> match(const QString &path);
    // The path without query or fragment, with a leading "/" and without a trailing one.
    static QString normalize(const QString &path);
};

#pragma once

#include "shell/navigation/app_routes.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Builds the page of a route (or of a manual topic) for a match, as a child of `parent` (the stack
// it goes into; none when not known); the router owns what it answers. A page built where it
// goes is styled once: under the application's style sheet, moving a built page into its stack
// styles every widget of it again.
using PageFactory = std::function<QWidget *(const RouteMatch &, QWidget *parent)>;

// Which page each route shows. Every route shows a placeholder until its module registers the
// real page, in the module's own `<module>_pages.cpp`, one line per page:
//
//   void registerClientesPages(PageRegistry &pages)
//   {
//       pages.add("clientes", [](const RouteMatch &, QWidget *parent) { return new ClientesPage(parent); });
//       pages.add("cliente-detalle",
//                 [](const RouteMatch &m, QWidget *parent) { return new ClienteDetallePage(m.id(), parent); });
//   }
//
// Names are the route names of AppRoutes and the manual topic keys of ManualTopics.
class PageRegistry {
public:
    // Replaces the page of `name`; refuses (false, one warning) a name that is neither a route
    // nor a manual topic, so a typo cannot go unnoticed.
    bool add(const QString &name, PageFactory factory);
    // A page that is built without a parent.
    bool add(const QString &name, std::function<QWidget *(const RouteMatch &)> factory)
    {
        return add(name, factory
                             ? PageFactory([f = std::move(factory)](const RouteMatch &m, QWidget *) { return f(m); })
                             : PageFactory());
    }
    // A page of a route without an id that is also built ahead (a long form): while nobody uses
    // the window the router keeps one unused page of it under its stack, and the next opening
    // shows that page instead of building one. Such a page may wait there for hours: it reads
    // again what may have changed since in ModulePage::prepareToOpen, before it is shown.
    // Refuses (false, one warning) a route with an id or outside the shell.
    bool addBuiltAhead(const QString &name, PageFactory factory);
    QStringList builtAhead() const { return m_ahead; }

    bool has(const QString &name) const { return m_factories.contains(name); }
    // Empty when nothing is registered (the router then shows the placeholder).
    PageFactory factory(const QString &name) const { return m_factories.value(name); }

    static bool isKnownName(const QString &name);

private:
    QHash<QString, PageFactory> m_factories;
    QStringList m_ahead;
};

// One function per module folder, each in that folder's `<module>_pages.cpp`; the app root calls
// them all through registerAllPages, which the composition defines (composition/paginas.cpp).
// The login reloads the settings after a sign-in through `cargarAjustes`.
void registerAuthPages(PageRegistry &pages, std::function<void()> cargarAjustes); // modules/auth
void registerOnboardingPages(PageRegistry &pages);    // onboarding
void registerDashboardPages(PageRegistry &pages);     // modules/dashboard
void registerOrdenesPages(PageRegistry &pages);       // modules/ordenes
void registerClientesPages(PageRegistry &pages);      // modules/clientes
void registerEquiposPages(PageRegistry &pages);       // modules/equipos
void registerInventarioPages(PageRegistry &pages);    // modules/inventario
void registerReportesPages(PageRegistry &pages);      // modules/reportes
void registerConfiguracionPages(PageRegistry &pages); // modules/configuracion
void registerDocumentacionPages(PageRegistry &pages); // modules/documentacion (index and manual topics)

void registerAllPages(PageRegistry &pages);

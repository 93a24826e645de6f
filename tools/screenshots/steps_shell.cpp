// Screenshot steps of the shell: every module of the side bar, the manual, a technician, and the
// editor paths a technician who may only see is sent back from.

#include "screenshots.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/navigation/app_providers.h"
#include "core/utils/iso_date.h"
#include "shell/navigation/app_router.h"
#include "shared/widgets/manual_topics.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"

using namespace Shots;

namespace {

// The technician may only see customers and the settings; `path` asked for by path must show
// `lista` with the orange bar that says why.
std::function<QWidget *(QuorvexApp &)> soloVer(const QString &path, const QString &lista)
{
    // The step runs this later, so both paths are captured by value; the references passed in may
    // be gone by then. It judges by the outcome: the rights are set, the list is opened, the
    // refused path is asked for, and then the router's location and the page's last bar are
    // checked.
    return [path, lista](QuorvexApp &app) -> QWidget * {
        // Needs a signed-in technician, as tecnicoActual() is dereferenced here; one without an id
        // would be written as 0.
        const qint64 id = AuthService::instance().tecnicoActual()->id.value_or(0);
        // Both rows are written whichever path is tested, with seeing set to 1 and the other three
        // rights to 0. Replace keeps a conflicting row from stopping the insert.
        for (const char *modulo : {"clientes", "configuracion"})
            SQLiteService::database().insert(QStringLiteral("permisos"),
                                             {{QStringLiteral("tecnico_id"), id},
                                              {QStringLiteral("modulo"), QString::fromLatin1(modulo)},
                                              {QStringLiteral("puede_ver"), 1},
                                              {QStringLiteral("puede_crear"), 0},
                                              {QStringLiteral("puede_editar"), 0},
                                              {QStringLiteral("puede_eliminar"), 0},
                                              {QStringLiteral("created_at"), IsoDate::now()},
                                              {QStringLiteral("updated_at"), IsoDate::now()}},
                                             Database::Conflict::Replace);
        // The rows went straight into the table, past AuthService, so it has to refresh before the
        // navigation below; otherwise the earlier rights could still decide.
        AuthService::instance().refrescarPermisos(id);
        go(lista)(app);
        app.router().go(path);
        // For /clientes/nuevo the location has to read /clientes again; staying on the editor's
        // path fails the step.
        if (app.router().location() != lista)
            fail(path + QStringLiteral(" was not sent back to ") + lista);
        // isEmpty() is tested first because last() needs a non-empty list. Only the kind is
        // compared, so the bar's wording can change without breaking the step.
        const QList<MessageBarItem *> barras = MessageBar::of(app.router().currentPage())->bars();
        if (barras.isEmpty() || barras.last()->kind() != QLatin1String("warning"))
            fail(QStringLiteral("no warning says why"));
        return nullptr;
    };
}

void pasos(QList<Step> &s)
{
    s += QList<Step>{
        {QStringLiteral("shell-dashboard"), kAdmin, go(QStringLiteral("/dashboard"))},
        {QStringLiteral("shell-ordenes"), kAdmin, go(QStringLiteral("/ordenes"))},
        {QStringLiteral("shell-ordenes-nueva"), kAdmin, go(QStringLiteral("/ordenes/nueva"))},
        {QStringLiteral("shell-inventario"), kAdmin, go(QStringLiteral("/inventario"))},
        {QStringLiteral("shell-reportes"), kAdmin, go(QStringLiteral("/reportes"))},
        {QStringLiteral("shell-documentacion"), kAdmin, go(QStringLiteral("/documentacion"))},
        {QStringLiteral("shell-configuracion"), kAdmin, go(QStringLiteral("/configuracion"))},
        {QStringLiteral("shell-manual-clientes"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // The manual's page is created from its topic key and pushed on top of the customers
             // page, so that page has to be open first.
             go(QStringLiteral("/clientes"))(app);
             app.router().pushPage(app.router().createPage(ManualTopics::key(ManualTopic::ImportarClientes)));
             return nullptr;
         }},
        {QStringLiteral("shell-tecnico"), kTecnico, go(QStringLiteral("/ordenes"))},
        {QStringLiteral("shell-solo-ver-clientes-nuevo"), kTecnico,
         soloVer(QStringLiteral("/clientes/nuevo"), QStringLiteral("/clientes"))},
        {QStringLiteral("shell-solo-ver-equipos-nuevo"), kTecnico,
         soloVer(QStringLiteral("/equipos/nuevo"), QStringLiteral("/equipos"))},
        {QStringLiteral("shell-solo-ver-usuarios"), kTecnico,
         soloVer(QStringLiteral("/configuracion/usuarios"), QStringLiteral("/configuracion"))},
        {QStringLiteral("shell-sin-logo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             SQLiteService::setMultipleConfigs({{QStringLiteral("taller.logo_path"), QString()},
                                                {QStringLiteral("taller.nombre_comercial"), QString()}});
             // The two settings were written through SQLiteService, past the provider, so the
             // provider is asked again before the dashboard opens; in the other order the page
             // could show the earlier values.
             app.providers().configuracion().getTallerConfig(true);
             go(QStringLiteral("/dashboard"))(app);
             return nullptr;
         }},
    };
}

} // namespace

// The one use of pasos, which is local to this file: without this line none of the steps above
// would be reached.
SCREENSHOT_STEPS(30, pasos)

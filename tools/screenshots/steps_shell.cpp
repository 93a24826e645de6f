// Screenshot steps of the shell: every module of the side bar, the manual, a technician.

#include "screenshots.h"

#include "core/database/sqlite_service.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/manual_topics.h"
#include "modules/configuracion/providers/configuracion_provider.h"

using namespace Shots;

namespace {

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
             go(QStringLiteral("/clientes"))(app);
             app.router().pushPage(app.router().createPage(ManualTopics::key(ManualTopic::ImportarClientes)));
             return nullptr;
         }},
        {QStringLiteral("shell-tecnico"), kTecnico, go(QStringLiteral("/ordenes"))},
        {QStringLiteral("shell-sin-logo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             SQLiteService::setMultipleConfigs({{QStringLiteral("taller.logo_path"), QString()},
                                                {QStringLiteral("taller.nombre_comercial"), QString()}});
             app.providers().configuracion().getTallerConfig(true);
             go(QStringLiteral("/dashboard"))(app);
             return nullptr;
         }},
    };
}

} // namespace

SCREENSHOT_STEPS(30, pasos)

/*
 * Answers the shell's questions about session, permissions and workshop configuration by
 * forwarding them to AuthService, SQLiteService or the current ConfiguracionProvider. It keeps no
 * state of its own; alCambiar tells a holder that either source changed, so it can ask again.
 */
#include "shell/navigation/sesion_shell.h"

#include "core/database/sqlite_service_tecnicos.h"
#include "core/navigation/app_providers.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"

namespace SesionShell {

bool conSesion()
{
    return AuthService::instance().tecnicoActual().has_value();
}

bool existenTecnicosActivos()
{
    return SQLiteService::existenTecnicos();
}

const std::optional<Tecnico> &tecnicoActual()
{
    return AuthService::instance().tecnicoActual();
}

QString rolActualNombre()
{
    return AuthService::instance().rolActualNombre();
}

bool esAdmin()
{
    return AuthService::instance().esAdmin();
}

bool puede(const QString &modulo, AccionPermiso accion)
{
    return AuthService::instance().puede(modulo, accion);
}

QString textoSoloAdmin()
{
    return AuthService::kSoloAdmin;
}

QString textoSinPermiso(const QString &modulo, AccionPermiso accion)
{
    return AuthService::textoSinPermiso(modulo, accion);
}

void cerrarSesion()
{
    AuthService::instance().logout();
}

const std::optional<TallerConfig> &tallerConfig()
{
    return AppProviders::current().configuracion().tallerConfig();
}

// Both connections end when contexto is destroyed, and cambio runs in its thread's event loop. The
// configuration provider followed is the one current at this call.
void alCambiar(QObject *contexto, std::function<void()> cambio)
{
    // Queued: a holder that notifies while somebody reads it must not re-enter the caller.
    QObject::connect(&AppProviders::current().configuracion(), &ConfiguracionProvider::changed, contexto, cambio,
                     Qt::QueuedConnection);
    // The first connect took a copy of cambio, so this last use can move it.
    QObject::connect(&AuthService::instance(), &AuthService::changed, contexto, std::move(cambio),
                     Qt::QueuedConnection);
}

} // namespace SesionShell

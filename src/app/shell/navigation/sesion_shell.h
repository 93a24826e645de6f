#pragma once

#include "core/records/accion_permiso.h"
#include "core/records/taller_config.h"
#include "core/records/tecnico.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// What the shell framework (router, side bar) asks of the session and of the workshop record.
// The answers live in modules above the shell (the auth service, the settings holder): these are
// declared here and defined by the composition (composition/sesion_shell.cpp), so the shell never
// includes a module. Each answer is the one of the holders installed now (AppProviders::current()).
namespace SesionShell {

bool conSesion();
// Whether an active technician exists; raises what the database raises.
bool existenTecnicosActivos();
const std::optional<Tecnico> &tecnicoActual();
// The signed-in role's own name ("Gerente", "Atención").
QString rolActualNombre();
bool esAdmin();
bool puede(const QString &modulo, AccionPermiso accion);
// The sentences of a refused editor path: only an administrator, or the missing right.
QString textoSoloAdmin();
QString textoSinPermiso(const QString &modulo, AccionPermiso accion);
void cerrarSesion();

const std::optional<TallerConfig> &tallerConfig();

// Calls `cambio` in `contexto`, queued, whenever the workshop record or the session changes.
void alCambiar(QObject *contexto, std::function<void()> cambio);

} // namespace SesionShell

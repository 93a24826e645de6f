/*
 * Relays upgrade progress to one process-wide listener, called synchronously, and keeps a row
 * estimate it can query.
 */
#include "core/database/progreso_actualizacion.h"

namespace {
ProgresoActualizacion::Oyente &oyente()
{
    static ProgresoActualizacion::Oyente o;
    return o;
}

qint64 s_previstas = 0;
} // namespace

void ProgresoActualizacion::escuchar(Oyente o)
{
    oyente() = std::move(o);
    s_previstas = 0;
}

bool ProgresoActualizacion::escuchando()
{
    return bool(oyente());
}

void ProgresoActualizacion::avisar(qint64 hechos, qint64 total)
{
    // Calling an empty std::function would throw.
    if (const Oyente &o = oyente())
        o(hechos, total);
}

void ProgresoActualizacion::comenzar(qint64 filas)
{
    s_previstas = filas;
    // The estimate is stored first, so the listener can already read previstas() during this call.
    avisar(0, 0);
}

qint64 ProgresoActualizacion::previstas()
{
    return s_previstas;
}

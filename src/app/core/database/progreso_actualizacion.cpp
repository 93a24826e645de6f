#include "core/database/progreso_actualizacion.h"

namespace {
ProgresoActualizacion::Oyente &oyente()
{
    static ProgresoActualizacion::Oyente o;
    return o;
}
} // namespace

void ProgresoActualizacion::escuchar(Oyente o)
{
    oyente() = std::move(o);
}

bool ProgresoActualizacion::escuchando()
{
    return bool(oyente());
}

void ProgresoActualizacion::avisar(qint64 hechos, qint64 total)
{
    if (const Oyente &o = oyente())
        o(hechos, total);
}

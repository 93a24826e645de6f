/*
 * Turns an alert level into its fixed text form.
 */
#include "modules/dashboard/models/alerta.h"

QString toString(TipoAlerta tipo)
{
    switch (tipo) {
    case TipoAlerta::critica: return QStringLiteral("TipoAlerta.critica");
    case TipoAlerta::urgente: return QStringLiteral("TipoAlerta.urgente");
    case TipoAlerta::importante: return QStringLiteral("TipoAlerta.importante");
    case TipoAlerta::informativa: return QStringLiteral("TipoAlerta.informativa");
    }
    // Reached only by a value outside the enumerators; gives a null string.
    return {};
}

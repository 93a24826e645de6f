/*
 * Holds the one shared instance, built on the first call.
 */
#include "shared/models/cambios_ordenes.h"

CambiosOrdenes &CambiosOrdenes::instance()
{
    static CambiosOrdenes cambios;
    return cambios;
}

/*
 * Holds the process's one shared CambiosOrdenes, built on first use.
 */
#include "core/database/cambios_ordenes.h"

CambiosOrdenes &CambiosOrdenes::instance()
{
    static CambiosOrdenes cambios;
    return cambios;
}

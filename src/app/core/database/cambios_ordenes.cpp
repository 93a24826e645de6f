<<<<<<<< HEAD:src/app/core/database/cambios_ordenes.cpp
#include "core/database/cambios_ordenes.h"
========
#include "core/database/cambios_ordenes.h"
>>>>>>>> i35c:src/app/shared/models/cambios_ordenes.cpp

CambiosOrdenes &CambiosOrdenes::instance()
{
    static CambiosOrdenes cambios;
    return cambios;
}

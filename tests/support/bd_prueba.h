#pragma once

// Reading the test's database directly, to check what an operation left behind.
#include "core/database/sqlite_service.h"

#include <QString>

// The number of rows in `tabla` (a name the test itself writes, never outside input).
inline int contarFilas(const QString &tabla)
{
    return int(SQLiteService::database()
                   .rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(tabla))
                   .first()
                   .value(QStringLiteral("n"))
                   .toLongLong());
}

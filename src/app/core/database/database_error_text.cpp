#include "core/database/database_error_text.h"

#include "core/database/database.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <sqlite3.h>

QString databaseErrorSentence(int sqliteCode)
{
    switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos.");
    case SQLITE_FULL:
        return QStringLiteral("No hay espacio en el disco para guardar los datos; liberá espacio y probá de nuevo.");
    case SQLITE_READONLY:
        return QStringLiteral("El archivo de la base de datos es de solo lectura; revisá los permisos del archivo.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("El archivo de la base de datos está dañado; restaurá una copia de seguridad.");
    case SQLITE_IOERR:
        return QStringLiteral("No se pudo leer o escribir el archivo de la base de datos; revisá el disco.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se pudo abrir el archivo de la base de datos.");
    default:
        return QString();
    }
}

QString userErrorText(const std::exception &error)
{
    if (auto *db = dynamic_cast<const DatabaseException *>(&error)) {
        const QString sentence = databaseErrorSentence(db->code());
        if (!sentence.isEmpty()) {
            Log::line(QStringLiteral("❌ Error de base de datos: ") + db->text());
            return sentence;
        }
        // The layer's own message (a constraint the page words no better), never the statement.
        if (!db->sql().isEmpty())
            return DatabaseException(db->message(), db->code()).text();
    }
    return errorText(error);
}

bool isStorageError(const std::exception &error)
{
    auto *db = dynamic_cast<const DatabaseException *>(&error);
    return db && !db->isClosedError() && !databaseErrorSentence(db->code()).isEmpty();
}

QString storageSentence(int sqliteCode)
{
    switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return databaseErrorSentence(sqliteCode);
    default:
        return QString();
    }
}

void rethrowIfStorage(const std::exception &error)
{
    if (auto *storage = dynamic_cast<const StorageError *>(&error))
        throw *storage;
    auto *db = dynamic_cast<const DatabaseException *>(&error);
    if (!db || db->isClosedError())
        return;
    const QString sentence = storageSentence(db->code());
    if (sentence.isEmpty())
        return;
    Log::line(QStringLiteral("❌ Error de base de datos: ") + db->text());
    throw StorageError(sentence);
}

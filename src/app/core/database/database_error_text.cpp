#include "core/database/database_error_text.h"

#include "core/database/database.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <sqlite3.h>

QString databaseErrorSentence(int sqliteCode)
{
    // SQLite's own code for a file that can be written in a folder that cannot (no journal).
    if (sqliteCode == SQLITE_READONLY_DIRECTORY)
        return QStringLiteral("La carpeta de la base de datos es de solo lectura; revisá los permisos de la carpeta.");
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
        // Without a code the message is the layer's own Spanish text (or the reason the
        // connection was closed with); with one it is SQLite's, for the log only.
        if (sentence.isEmpty()) {
            const bool own = db->code() == 0 && db->message() != QLatin1String("database_closed");
            return own ? db->message() : kErrorInesperado;
        }
        Log::line(QStringLiteral("❌ Error de base de datos: ") + db->text());
        return sentence;
    }
    // A fault's detail is in the log line of the operation that caught it.
    return dynamic_cast<const AppError *>(&error) ? errorText(error) : kErrorInesperado;
}

QString logErrorText(const std::exception &error)
{
    if (auto *db = dynamic_cast<const DatabaseException *>(&error)) {
        const QString sentence = databaseErrorSentence(db->code());
        return sentence.isEmpty() ? DatabaseException(db->message(), db->code()).text() : sentence;
    }
    return errorText(error);
}

QString falloParaMostrar(const QString &prefijo, const std::exception &error)
{
    // userErrorText first: for a storage failure it logs the detail itself, and logErrorText
    // then answers the sentence alone.
    const QString texto = prefijo + userErrorText(error);
    registrarFallo(prefijo, error);
    return texto;
}

void registrarFallo(const QString &prefijo, const std::exception &error)
{
    if (isInputRefusal(error))
        return;
    const bool marcado = prefijo.startsWith(QStringLiteral("❌"));
    Log::line((marcado ? QString() : QStringLiteral("❌ ")) + prefijo + logErrorText(error));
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

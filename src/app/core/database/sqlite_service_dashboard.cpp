// The dashboard's notes (`notas_dashboard`) and the technical cases (`casos_tecnicos`).
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_dashboard.h"
#include "core/records/caso_tecnico.h"
#include "core/records/nota_dashboard.h"

namespace {

// Keeps and reads dashboard notes and technical cases, one statement a call on the shared
// connection that database() answers. Records go in through toMap() and come back through
// queryList, and the two constants below keep the table names the same in every call. Lists come
// in the descending order of created_at, and each change names its row by id.
const QString kNotas = QStringLiteral("notas_dashboard");
const QString kCasos = QStringLiteral("casos_tecnicos");

} // namespace

QList<NotaDashboard> SQLiteService::getNotasDashboard()
{
    return database().queryList<NotaDashboard>(kNotas, {.orderBy = QStringLiteral("created_at DESC")});
}

qint64 SQLiteService::insertNotaDashboard(const NotaDashboard &nota)
{
    return database().insert(kNotas, nota.toMap(), Database::Conflict::Replace);
}

// Writes the one column, so resuelta and the rest of the note stay as they are; an id without a
// row changes nothing.
void SQLiteService::updateTextoNotaDashboard(qint64 id, const QString &texto)
{
    database().update(kNotas, {{QStringLiteral("texto"), texto}}, QStringLiteral("id = ?"), {id});
}

void SQLiteService::updateNotaDashboardResuelta(qint64 id, bool resuelta)
{
    // The flag is stored as the integer 1 or 0.
    database().update(kNotas, {{QStringLiteral("resuelta"), resuelta ? 1 : 0}}, QStringLiteral("id = ?"), {id});
}

void SQLiteService::deleteNotaDashboard(qint64 id)
{
    database().remove(kNotas, QStringLiteral("id = ?"), {id});
}

// Four placeholders, so `buscado` is bound four times: a field added to the condition needs one
// more. One matching field is enough.
QList<CasoTecnico> SQLiteService::buscarCasosTecnicos(const QString &buscado, int limite)
{
    // instr: the text is found as it is ("%", "_" and NUL included), however long.
    return database().queryList<CasoTecnico>(
        kCasos,
        {.where = QStringLiteral("instr(fold_text(titulo_tecnico), ?) > 0 OR instr(fold_text(tipo_equipo), ?) > 0 "
                                 "OR instr(fold_text(descripcion_falla), ?) > 0 "
                                 "OR instr(fold_text(solucion), ?) > 0"),
         .whereArgs = {buscado, buscado, buscado, buscado},
         .orderBy = QStringLiteral("created_at DESC"),
         .limit = limite});
}

QList<CasoTecnico> SQLiteService::getCasosTecnicosRecientes(int limite)
{
    return database().queryList<CasoTecnico>(kCasos, {.orderBy = QStringLiteral("created_at DESC"), .limit = limite});
}

qint64 SQLiteService::insertCasoTecnico(const CasoTecnico &caso)
{
    return database().insert(kCasos, caso.toMap(), Database::Conflict::Replace);
}

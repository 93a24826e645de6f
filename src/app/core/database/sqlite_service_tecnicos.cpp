// Users (`tecnicos`) and the role catalogue (`roles`).
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/iso_date.h"
#include "core/utils/row_reader.h"
#include "core/records/tecnico.h"

// Deactivated users don't count: a table whose rows all have activo = 0 answers false, as an empty
// one does.
bool SQLiteService::existenTecnicos()
{
    const RowList rows = database().rawQuery(QStringLiteral("SELECT COUNT(*) as count FROM tecnicos WHERE activo = 1"));
    if (rows.isEmpty())
        return false;
    return rows.first().value(QStringLiteral("count")).toLongLong() > 0;
}

// FOLDED is not one of SQLite's built-in collations, so the open connection must have it
// registered or the statement fails.
RowList SQLiteService::getTecnicos()
{
    return database().query(QStringLiteral("tecnicos"),
                            {.where = QStringLiteral("activo = 1"), .orderBy = QStringLiteral("nombre COLLATE FOLDED ASC")});
}

// Takes the first match without an order, so it relies on active names being distinct;
// nombreTecnicoOcupado is the check for that before a name is written.
std::optional<QVariantMap> SQLiteService::getTecnicoByNombre(const QString &nombre)
{
    const RowList rows = database().query(
        QStringLiteral("tecnicos"), {.where = QStringLiteral("nombre = ? AND activo = 1"), .whereArgs = {nombre}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<int> SQLiteService::getPinLengthTecnico(const QString &nombre)
{
    const RowList rows = database().query(QStringLiteral("tecnicos"), {.columns = {QStringLiteral("pin_length")},
                                                                        .where = QStringLiteral("nombre = ? AND activo = 1"),
                                                                        .whereArgs = {nombre}});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariant v = rows.first().value(QStringLiteral("pin_length"));
    // Tested before converting, since toInt() would turn NULL into 0 and an unknown length would
    // look like a real one.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

// Writes the map as it comes: no timestamp is added here, so the caller puts created_at and
// updated_at in the row itself.
qint64 SQLiteService::insertTecnico(const QVariantMap &row)
{
    return database().insert(QStringLiteral("tecnicos"), row);
}

// Takes the digest already computed. Digest and length go in one statement, so a reader never
// finds the new digest beside the old length. Answers 0 when no row has the id.
int SQLiteService::cambiarPinTecnico(qint64 id, const QString &pinHash, int pinLength)
{
    return database().update(QStringLiteral("tecnicos"),
                             {{QStringLiteral("pin_hash"), pinHash},
                              {QStringLiteral("updated_at"), IsoDate::now()},
                              {QStringLiteral("pin_length"), pinLength}},
                             QStringLiteral("id = ?"), {id});
}

// Removes the row itself rather than setting activo = 0, so getTecnicoById no longer finds the
// user afterwards.
int SQLiteService::deleteTecnico(qint64 id)
{
    return database().remove(QStringLiteral("tecnicos"), QStringLiteral("id = ?"), {id});
}

// rolPorTexto takes the first role of a kind from this list, so a change of the order here can
// change which default role a user gets.
RowList SQLiteService::getRoles()
{
    return database().query(QStringLiteral("roles"), {.orderBy = QStringLiteral("es_admin DESC, nombre COLLATE FOLDED ASC")});
}

// Walks getRoles() once, skipping roles of the other kind. With Administrador (es_admin 1),
// Gerente and Técnico, "admin" answers Administrador at once; "tecnico" skips it, keeps Gerente as
// a fallback, then answers Técnico. Without a Técnico role the answer would be Gerente.
std::optional<qint64> SQLiteService::rolPorTexto(const QString &rol)
{
    const bool admin = rol == QLatin1String("admin");
    const RowList roles = getRoles();
    std::optional<qint64> otro;
    for (const QVariantMap &r : roles) {
        // A NULL es_admin converts to 0 and counts as not administrator, which agrees with the
        // IFNULL in kNombreRol.
        const bool esAdmin = r.value(QStringLiteral("es_admin")).toLongLong() == 1;
        if (esAdmin != admin)
            continue;
        const qint64 id = r.value(QStringLiteral("id")).toLongLong();
        if (admin || r.value(QStringLiteral("nombre")).toString() == QStringLiteral("Técnico"))
            return id;
        // Only the first candidate is kept, and the loop goes on because the role "Técnico" may
        // still follow it.
        if (!otro)
            otro = id;
    }
    return otro;
}

namespace {

// The name of the role the user row `t` names in rol_id, when that role is of the kind its rol
// text says (administrator or not); NULL otherwise.
const QString kNombreRol = QStringLiteral(
    "(SELECT r.nombre FROM roles r WHERE r.id = t.rol_id "
    "AND (IFNULL(r.es_admin, 0) = 1) = (IFNULL(t.rol, '') = 'admin'))");

} // namespace

QHash<qint64, QString> SQLiteService::nombresRolTecnicos()
{
    // kNombreRol refers to the outer row as t, so the query that embeds it must give tecnicos that
    // alias. There is no filter on activo: deactivated users get their role name too.
    const RowList filas = database().rawQuery(QStringLiteral("SELECT t.id, ") + kNombreRol +
                                              QStringLiteral(" AS rol_nombre FROM tecnicos t"));
    QHash<qint64, QString> nombres;
    nombres.reserve(filas.size());
    for (const QVariantMap &f : filas) {
        const QVariant nombre = f.value(QStringLiteral("rol_nombre"));
        if (!nombre.isNull())
            nombres.insert(f.value(QStringLiteral("id")).toLongLong(), nombre.toString());
    }
    return nombres;
}

std::optional<QString> SQLiteService::nombreRolTecnico(qint64 tecnicoId)
{
    const RowList filas = database().rawQuery(
        QStringLiteral("SELECT ") + kNombreRol + QStringLiteral(" AS rol_nombre FROM tecnicos t WHERE t.id = ?"),
        {tecnicoId});
    // Two cases end here: no user with the id (no row), and a user whose role is missing or of the
    // other kind (a row with NULL).
    if (filas.isEmpty() || filas.first().value(QStringLiteral("rol_nombre")).isNull())
        return std::nullopt;
    return filas.first().value(QStringLiteral("rol_nombre")).toString();
}

std::optional<qint64> SQLiteService::rolDeTecnico(qint64 tecnicoId)
{
    // The LEFT JOIN keeps the user's row even when rol_id is NULL or names no existing role. An
    // empty result therefore means only that the user doesn't exist, and rol_existente tells
    // whether the role does.
    const RowList rows =
        database().rawQuery(QStringLiteral("SELECT t.rol, r.id AS rol_existente, r.es_admin FROM tecnicos t "
                                           "LEFT JOIN roles r ON r.id = t.rol_id WHERE t.id = ?"),
                            {tecnicoId});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &fila = rows.first();
    const QString rol = fila.value(QStringLiteral("rol")).toString();
    const QVariant existente = fila.value(QStringLiteral("rol_existente"));
    const bool esAdmin = fila.value(QStringLiteral("es_admin")).toLongLong() == 1;
    // The stored role counts only if its kind agrees with the text. With rol "admin" and a role
    // whose es_admin is 0, the comparison is false == true, so the role is passed over and
    // rolPorTexto("admin") chooses one.
    if (!existente.isNull() && esAdmin == (rol == QLatin1String("admin")))
        return existente.toLongLong();
    return rolPorTexto(rol);
}

// The rights are a copy: later changes to permisos_rol don't reach the user until this runs again.
// A role without rows in permisos_rol leaves the user with no permisos rows.
void SQLiteService::copiarPermisosRol(qint64 tecnicoId, qint64 rolId)
{
    Database &db = database();
    db.transaction([&] {
        // The old rows go first, so modules the new role doesn't list don't keep their former
        // rights.
        db.remove(QStringLiteral("permisos"), QStringLiteral("tecnico_id = ?"), {tecnicoId});
        // Read once, so every copied row carries the same created_at and updated_at.
        const QString ahora = IsoDate::now();
        db.execute(QStringLiteral("INSERT INTO permisos (tecnico_id, modulo, puede_ver, puede_crear, puede_editar, "
                                  "puede_eliminar, created_at, updated_at) "
                                  "SELECT ?, modulo, puede_ver, puede_crear, puede_editar, puede_eliminar, ?, ? "
                                  "FROM permisos_rol WHERE rol_id = ? ORDER BY id"),
                   {tecnicoId, ahora, ahora, rolId});
    });
}

// Finds deactivated users as well, unlike getTecnicoByNombre.
std::optional<QVariantMap> SQLiteService::getTecnicoById(qint64 id)
{
    const RowList rows = database().query(QStringLiteral("tecnicos"), {.where = QStringLiteral("id = ?"), .whereArgs = {id}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<Tecnico> SQLiteService::getTodosLosTecnicos()
{
    const RowList filas =
        database().query(QStringLiteral("tecnicos"), {.orderBy = QStringLiteral("activo DESC, nombre COLLATE FOLDED ASC")});
    QList<Tecnico> lista;
    lista.reserve(filas.size());
    for (const QVariantMap &f : filas)
        lista.append(Tecnico::fromMap(f));
    return lista;
}

bool SQLiteService::nombreTecnicoOcupado(const QString &nombre, std::optional<qint64> excepto)
{
    // With no exception, -1 stands in as an id that no ordinary row has; binding NULL instead
    // would make id <> NULL never true, and every name would look free.
    const RowList rows = database().query(
        QStringLiteral("tecnicos"), {.columns = {QStringLiteral("id")},
                                     .where = QStringLiteral("nombre = ? AND activo = 1 AND id <> ?"),
                                     .whereArgs = {nombre, excepto.value_or(-1)},
                                     .limit = 1});
    return !rows.isEmpty();
}

// Counts by the rol text, not by es_admin of the assigned role, because the text decides what a
// user may do.
qint64 SQLiteService::contarAdministradoresActivos()
{
    const RowList n =
        database().rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM tecnicos WHERE rol = 'admin' AND activo = 1"));
    return n.isEmpty() ? 0 : n.first().value(QStringLiteral("n")).toLongLong();
}

// copiarPermisosRol opens its own transaction, which nests in this one as a savepoint, so a failed
// copy undoes the new user too.
qint64 SQLiteService::insertTecnicoConRol(const QVariantMap &row, const std::optional<qint64> &rolId)
{
    return database().transaction([&] {
        const qint64 nuevo = insertTecnico(row);
        if (rolId)
            copiarPermisosRol(nuevo, *rolId);
        return nuevo;
    });
}

// Without a role to copy, the existing permisos rows stay as they are, even if the map changes rol
// or rol_id. updated_at is written only if the map holds it.
void SQLiteService::updateTecnico(qint64 id, const QVariantMap &fila, const std::optional<qint64> &rolACopiar)
{
    Database &db = database();
    db.transaction([&] {
        db.update(QStringLiteral("tecnicos"), fila, QStringLiteral("id = ?"), {id});
        if (rolACopiar)
            copiarPermisosRol(id, *rolACopiar);
    });
}

// The old digest in the WHERE makes this a compare-and-swap: if the PIN changed since the caller
// read it, no row matches and 0 comes back. updated_at is left alone.
int SQLiteService::cambiarPinLegado(qint64 id, const QString &pinHash, int pinLength, const QString &anterior)
{
    return database().update(QStringLiteral("tecnicos"),
                             {{QStringLiteral("pin_hash"), pinHash}, {QStringLiteral("pin_length"), pinLength}},
                             QStringLiteral("id = ? AND pin_hash = ?"), {id, anterior});
}

// Stores the count it is given and adds nothing to it, so the caller does the counting; passing 0
// and no wait clears both.
void SQLiteService::guardarIntentosPin(qint64 id, int fallos, const std::optional<QString> &esperaHasta)
{
    database().update(QStringLiteral("tecnicos"),
                      {{QStringLiteral("pin_fallos"), fallos},
                       {QStringLiteral("pin_espera_hasta"), esperaHasta ? QVariant(*esperaHasta) : QVariant()}},
                      QStringLiteral("id = ?"), {id});
}

// The record must carry an id, as it is dereferenced unchecked. updated_at comes from the record,
// not from the clock, and the role, PIN and activo columns aren't touched.
void SQLiteService::updateTecnicoProfile(const Tecnico &tecnico)
{
    database().update(QStringLiteral("tecnicos"),
                      {{QStringLiteral("nombre"), tecnico.nombre},
                       {QStringLiteral("email"), RowReader::orNull(tecnico.email)},
                       {QStringLiteral("telefono"), RowReader::orNull(tecnico.telefono)},
                       {QStringLiteral("foto_path"), RowReader::orNull(tecnico.fotoPath)},
                       {QStringLiteral("avatar_type"), tecnico.avatarType},
                       {QStringLiteral("avatar_color"), tecnico.avatarColor},
                       {QStringLiteral("updated_at"), IsoDate::format(tecnico.updatedAt)}},
                      QStringLiteral("id = ?"), {*tecnico.id});
}

// Keeps an unknown role apart from a non-administrator one: no row gives nothing, while an
// es_admin of 0 or NULL gives false.
std::optional<bool> SQLiteService::rolEsAdmin(qint64 rolId)
{
    const RowList r = database().query(
        QStringLiteral("roles"),
        {.columns = {QStringLiteral("es_admin")}, .where = QStringLiteral("id = ?"), .whereArgs = {rolId}});
    if (r.isEmpty())
        return std::nullopt;
    return r.first().value(QStringLiteral("es_admin")).toLongLong() == 1;
}

// Users (`tecnicos`) and the role catalogue (`roles`).
#include "core/database/sqlite_service.h"
#include "core/utils/iso_date.h"

bool SQLiteService::existenTecnicos()
{
    const RowList rows = database().rawQuery(QStringLiteral("SELECT COUNT(*) as count FROM tecnicos WHERE activo = 1"));
    if (rows.isEmpty())
        return false;
    return rows.first().value(QStringLiteral("count")).toLongLong() > 0;
}

RowList SQLiteService::getTecnicos()
{
    return database().query(QStringLiteral("tecnicos"),
                            {.where = QStringLiteral("activo = 1"), .orderBy = QStringLiteral("nombre COLLATE FOLDED ASC")});
}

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
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

qint64 SQLiteService::insertTecnico(const QVariantMap &row)
{
    return database().insert(QStringLiteral("tecnicos"), row);
}

int SQLiteService::cambiarPinTecnico(qint64 id, const QString &pinHash, int pinLength)
{
    return database().update(QStringLiteral("tecnicos"),
                             {{QStringLiteral("pin_hash"), pinHash},
                              {QStringLiteral("updated_at"), IsoDate::now()},
                              {QStringLiteral("pin_length"), pinLength}},
                             QStringLiteral("id = ?"), {id});
}

int SQLiteService::deleteTecnico(qint64 id)
{
    return database().remove(QStringLiteral("tecnicos"), QStringLiteral("id = ?"), {id});
}

RowList SQLiteService::getRoles()
{
    return database().query(QStringLiteral("roles"), {.orderBy = QStringLiteral("es_admin DESC, nombre COLLATE FOLDED ASC")});
}

std::optional<qint64> SQLiteService::rolPorTexto(const QString &rol)
{
    const bool admin = rol == QLatin1String("admin");
    const RowList roles = getRoles();
    std::optional<qint64> otro;
    for (const QVariantMap &r : roles) {
        const bool esAdmin = r.value(QStringLiteral("es_admin")).toLongLong() == 1;
        if (esAdmin != admin)
            continue;
        const qint64 id = r.value(QStringLiteral("id")).toLongLong();
        if (admin || r.value(QStringLiteral("nombre")).toString() == QStringLiteral("Técnico"))
            return id;
        if (!otro)
            otro = id;
    }
    return otro;
}

std::optional<qint64> SQLiteService::rolDeTecnico(qint64 tecnicoId)
{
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
    if (!existente.isNull() && esAdmin == (rol == QLatin1String("admin")))
        return existente.toLongLong();
    return rolPorTexto(rol);
}

void SQLiteService::copiarPermisosRol(qint64 tecnicoId, qint64 rolId)
{
    Database &db = database();
    db.transaction([&] {
        db.remove(QStringLiteral("permisos"), QStringLiteral("tecnico_id = ?"), {tecnicoId});
        const QString ahora = IsoDate::now();
        db.execute(QStringLiteral("INSERT INTO permisos (tecnico_id, modulo, puede_ver, puede_crear, puede_editar, "
                                  "puede_eliminar, created_at, updated_at) "
                                  "SELECT ?, modulo, puede_ver, puede_crear, puede_editar, puede_eliminar, ?, ? "
                                  "FROM permisos_rol WHERE rol_id = ? ORDER BY id"),
                   {tecnicoId, ahora, ahora, rolId});
    });
}

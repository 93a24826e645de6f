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
                            {.where = QStringLiteral("activo = 1"), .orderBy = QStringLiteral("nombre ASC")});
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
    return database().query(QStringLiteral("roles"), {.orderBy = QStringLiteral("es_admin DESC, nombre ASC")});
}

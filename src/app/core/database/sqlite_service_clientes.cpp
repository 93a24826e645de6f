// Customers (`clientes`) and the rows a device intake creates (equipment, photo, condition).
#include "core/database/sqlite_service.h"
#include "core/utils/iso_date.h"

RowList SQLiteService::getClientes()
{
    return database().query(QStringLiteral("clientes"), {.orderBy = QStringLiteral("nombre ASC")});
}

std::optional<QVariantMap> SQLiteService::getClienteById(qint64 id)
{
    const RowList rows =
        database().query(QStringLiteral("clientes"), {.where = QStringLiteral("id = ?"), .whereArgs = {id}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 SQLiteService::insertCliente(QVariantMap &row)
{
    Database &db = database();
    const QString now = IsoDate::now();
    row.insert(QStringLiteral("fecha_creacion"), now);
    row.insert(QStringLiteral("ultima_modificacion"), now);
    // apellido is NOT NULL; a customer known by one name only gets the empty text.
    if (row.value(QStringLiteral("apellido")).isNull())
        row.insert(QStringLiteral("apellido"), QString(QLatin1String("")));
    return db.insert(QStringLiteral("clientes"), row);
}

int SQLiteService::updateCliente(qint64 id, QVariantMap &row)
{
    Database &db = database();
    row.insert(QStringLiteral("ultima_modificacion"), IsoDate::now());
    return db.update(QStringLiteral("clientes"), row, QStringLiteral("id = ?"), {id});
}

int SQLiteService::deleteCliente(qint64 id)
{
    return database().remove(QStringLiteral("clientes"), QStringLiteral("id = ?"), {id});
}

qint64 SQLiteService::insertEquipo(const QVariantMap &row)
{
    return database().insert(QStringLiteral("equipos"), row);
}

qint64 SQLiteService::insertFotoEquipo(const QVariantMap &row)
{
    return database().insert(QStringLiteral("fotos_equipos"), row);
}

qint64 SQLiteService::insertEstadoFisico(const QVariantMap &row)
{
    return database().insert(QStringLiteral("estado_fisico"), row);
}

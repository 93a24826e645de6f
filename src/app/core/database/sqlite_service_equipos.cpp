// Equipment list with its customers' names, and the deletion of a device with its photo and
// physical-condition rows.
#include "core/database/sqlite_service.h"
#include "core/utils/log.h"
#include "core/utils/row_reader.h"

void SQLiteService::leerEquiposConCliente(const std::function<void(qsizetype)> &total,
                                          const std::function<void(EquipoConCliente &)> &fn)
{
    Database &db = database();
    total(db.countRows(QStringLiteral("equipos")));
    const QString nombre = QStringLiteral("cliente_nombre"), apellido = QStringLiteral("cliente_apellido");
    db.forEachRow(
        QStringLiteral("SELECT e.*, c.nombre AS cliente_nombre, c.apellido AS cliente_apellido FROM equipos e "
                       "LEFT JOIN clientes c ON c.id = e.cliente_id ORDER BY e.created_at DESC"),
        {}, [&](const ResultRow &row) {
            EquipoConCliente fila{Equipo::fromRow(row), RowReader::optText(row, nombre),
                                  RowReader::optText(row, apellido)};
            fn(fila);
        });
}

QList<SQLiteService::EquipoConCliente> SQLiteService::getEquiposConCliente()
{
    QList<EquipoConCliente> lista;
    leerEquiposConCliente(
        [&lista](qsizetype n) { Database::reserveRows(lista, n); },
        [&lista](EquipoConCliente &fila) { lista.append(std::move(fila)); });
    return lista;
}

int SQLiteService::contarOrdenesEquipo(qint64 equipoId)
{
    const RowList rows =
        database().rawQuery(QStringLiteral("SELECT COUNT(*) as count FROM ordenes WHERE equipo_id = ?"), {equipoId});
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("count")).toInt();
}

QStringList SQLiteService::deleteEquipo(qint64 id)
{
    Database &db = database();
    return db.transaction([&] {
        QStringList rutas;
        const RowList fotos = db.query(
            QStringLiteral("fotos_equipos"),
            {.columns = {QStringLiteral("ruta_foto")}, .where = QStringLiteral("equipo_id = ?"), .whereArgs = {id}});
        for (const QVariantMap &f : fotos) {
            const QString ruta = f.value(QStringLiteral("ruta_foto")).toString();
            if (!ruta.isEmpty() && !rutas.contains(ruta))
                rutas.append(ruta);
        }
        db.remove(QStringLiteral("fotos_equipos"), QStringLiteral("equipo_id = ?"), {id});
        // Databases of the very first versions lack estado_fisico.equipo_id; nothing to delete there.
        try {
            db.transaction([&] { db.remove(QStringLiteral("estado_fisico"), QStringLiteral("equipo_id = ?"), {id}); });
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("⚠️ estado_fisico sin columna equipo_id, se omite: ") + errorText(e));
        }
        db.remove(QStringLiteral("equipos"), QStringLiteral("id = ?"), {id});
        rutas.removeIf([](const QString &r) { return rutaFotoEnUso(r); });
        return rutas;
    });
}

std::optional<QVariantMap> SQLiteService::getFotoEquipoById(qint64 id)
{
    const RowList rows =
        database().query(QStringLiteral("fotos_equipos"), {.where = QStringLiteral("id = ?"), .whereArgs = {id}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

int SQLiteService::deleteFotoEquipo(qint64 id)
{
    return database().remove(QStringLiteral("fotos_equipos"), QStringLiteral("id = ?"), {id});
}

bool SQLiteService::rutaFotoEnUso(const QString &ruta)
{
    return !database()
                .rawQuery(QStringLiteral("SELECT 1 FROM fotos_equipos WHERE ruta_foto = ? LIMIT 1"), {ruta})
                .isEmpty();
}

// Customers (`clientes`) and the rows a device intake creates (equipment, photo, condition).
#include "core/database/sqlite_service.h"
#include "core/utils/row_reader.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/text_fold.h"

QList<Cliente> SQLiteService::getClientes()
{
    // Read in the index's order, then put in the lists' order of names (case and accents aside).
    QList<Cliente> clientes =
        database().rawQueryList<Cliente>(QStringLiteral("SELECT * FROM clientes ORDER BY nombre ASC"));
    TextFold::sortByName(clientes, [](const Cliente &c) -> const QString & { return c.nombre; });
    return clientes;
}

void SQLiteService::leerClientesParaLista(const std::function<void(qsizetype)> &total,
                                         const std::function<void(Cliente &)> &fn)
{
    Database &db = database();
    total(db.countRows(QStringLiteral("clientes")));
    // Only the shown fields are read, with the records' own strict readers: at fifty thousand rows
    // the creation dates and the unshown columns were most of the time of a first open.
    const QString id = QStringLiteral("id"), nombre = QStringLiteral("nombre"), apellido = QStringLiteral("apellido"),
                  telefono = QStringLiteral("telefono"), email = QStringLiteral("email");
    db.forEachRow(QStringLiteral("SELECT id, nombre, apellido, telefono, email FROM clientes ORDER BY nombre ASC"), {},
                  [&](const ResultRow &row) {
                      Cliente c = RowReader::blank<Cliente>();
                      c.id = RowReader::optInt(row, id);
                      c.nombre = RowReader::reqText(row, nombre);
                      c.apellido = RowReader::optText(row, apellido);
                      c.telefono = RowReader::optText(row, telefono);
                      c.email = RowReader::optText(row, email);
                      fn(c);
                  });
}

QList<Cliente> SQLiteService::getClientesParaLista()
{
    QList<Cliente> lista;
    // Sized once by the count, as the order list is.
    leerClientesParaLista(
        [&lista](qsizetype n) { Database::reserveRows(lista, n); },
        [&lista](Cliente &c) { lista.append(std::move(c)); });
    TextFold::sortByName(lista, [](const Cliente &c) -> const QString & { return c.nombre; });
    return lista;
}

QList<Cliente> SQLiteService::buscarClientes(const QString &texto, int limite)
{
    Database &db = database();
    const QString q = TextFold::fold(texto);
    if (q.isEmpty() || limite <= 0)
        return {};
    // One call per row tells whether and how the row matches (1: one of the three starts with
    // the text); only the few rows that match call it again for the order.
    return db.rawQueryList<Cliente>(
        QStringLiteral("SELECT id, nombre, apellido, telefono, email, fecha_creacion FROM clientes "
                       "WHERE fold_match(?1, nombre, apellido, telefono) > 0 "
                       "ORDER BY fold_match(?1, nombre, apellido, telefono), nombre COLLATE NOCASE, "
                       "apellido COLLATE NOCASE, id LIMIT ?2"),
        {q, limite}, 0);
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

SQLiteService::ClienteEliminado SQLiteService::deleteClienteConEquipos(qint64 id)
{
    Database &db = database();
    return db.transaction([&] {
        const QString deSusEquipos = QStringLiteral("equipo_id IN (SELECT id FROM equipos WHERE cliente_id = ?)");
        if (db.rawQuery(QStringLiteral("SELECT 1 FROM clientes WHERE id = ?"), {id}).isEmpty())
            throw AppError(QStringLiteral("Cliente #%1 no encontrado").arg(id));
        // An order of one of its devices counts too: deleting the device would orphan that order.
        const RowList ordenes = db.rawQuery(
            QStringLiteral("SELECT COUNT(*) AS count FROM ordenes WHERE cliente_id = ? OR ") + deSusEquipos, {id, id});
        if (ordenes.first().value(QStringLiteral("count")).toLongLong() > 0)
            throw AppError(QStringLiteral("El cliente tiene órdenes asociadas"));

        ClienteEliminado eliminado;
        const RowList fotos =
            db.rawQuery(QStringLiteral("SELECT ruta_foto FROM fotos_equipos WHERE ") + deSusEquipos, {id});
        for (const QVariantMap &foto : fotos)
            eliminado.rutasFotos.append(foto.value(QStringLiteral("ruta_foto")).toString());
        eliminado.fotos = db.remove(QStringLiteral("fotos_equipos"), deSusEquipos, {id});
        eliminado.estadosFisicos = db.remove(QStringLiteral("estado_fisico"), deSusEquipos, {id});
        eliminado.equipos = db.remove(QStringLiteral("equipos"), QStringLiteral("cliente_id = ?"), {id});
        db.remove(QStringLiteral("clientes"), QStringLiteral("id = ?"), {id});
        return eliminado;
    });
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

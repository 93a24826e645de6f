// Customers (`clientes`) and the rows a device intake creates (equipment, photo, condition).
#include "core/database/sqlite_service.h"
#include "core/utils/row_reader.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/text_fold.h"
#include "shared/models/largo_maximo.h"

#include <sqlite3.h>

#include <memory>

QList<Cliente> SQLiteService::getClientes()
{
    // Read in the index's order, then put in the lists' order of names (case and accents aside).
    QList<Cliente> clientes =
        database().rawQueryList<Cliente>(QStringLiteral("SELECT * FROM clientes ORDER BY nombre ASC"));
    TextFold::sortByName(clientes, [](const Cliente &c) -> const QString & { return c.nombre; });
    return clientes;
}

void SQLiteService::leerClientesParaLista(const std::function<void(qsizetype)> &total,
                                         const std::function<void(const ClienteListaVista &)> &fn)
{
    Database &db = database();
    total(db.countRows(QStringLiteral("clientes")));
    const QString id = QStringLiteral("id"), nombre = QStringLiteral("nombre"), apellido = QStringLiteral("apellido"),
                  telefono = QStringLiteral("telefono"), email = QStringLiteral("email");
    // The bytes as SQLite holds them: at fifty thousand rows, a text object per field was most of
    // the time of a first open.
    // Read in the table's own order: the model sorts by folded name anyway, and walking the name
    // index would look every row up a second time.
    db.forEachRow(QStringLiteral("SELECT id, nombre, apellido, telefono, email FROM clientes"), {},
                  [&](const ResultRow &row) {
                      fn({.id = RowReader::reqInt(row, 0, id),
                          .nombre = RowReader::reqTextUtf8(row, 1, nombre),
                          .apellido = RowReader::optTextUtf8(row, 2, apellido),
                          .telefono = RowReader::optTextUtf8(row, 3, telefono),
                          .email = RowReader::optTextUtf8(row, 4, email)});
                  });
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
    // The bounds the forms and the import have: whatever way a customer comes in, it goes out
    // and back in again.
    LargoMaximo::exigir(QStringLiteral("clientes"), row);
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
    LargoMaximo::exigir(QStringLiteral("clientes"), row);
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
        if (contarOrdenesDeCliente(id) > 0)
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
    LargoMaximo::exigir(QStringLiteral("equipos"), row);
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

void SQLiteService::vincularEstadoFisico(qint64 estadoFisicoId, qint64 ordenId)
{
    database().update(QStringLiteral("estado_fisico"), {{QStringLiteral("orden_id"), ordenId}}, QStringLiteral("id = ?"),
                      {estadoFisicoId});
}

void SQLiteService::leerContactosClientes(
    const std::function<void(qint64, QByteArray &&, QByteArray &&, QString &&, QString &&)> &fn)
{
    // Read straight from the statement: a row map per customer would cost ten times more.
    Database &db = database();
    if (!db.isOpen())
        throw DatabaseException::closed(db.closedReason());
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT id, nombre, apellido, telefono, email FROM clientes";
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(db.handle())), sqlite3_errcode(db.handle()),
                                QString::fromLatin1(sql));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> cierre(stmt, sqlite3_finalize);
    auto bytes = [stmt](int col) {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)), sqlite3_column_bytes(stmt, col));
    };
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        fn(sqlite3_column_int64(stmt, 0), bytes(1), bytes(2), QString::fromUtf8(bytes(3)), QString::fromUtf8(bytes(4)));
    if (rc != SQLITE_DONE)
        throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(db.handle())), rc, QString::fromLatin1(sql));
}

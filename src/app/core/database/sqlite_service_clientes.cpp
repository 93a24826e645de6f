// Customers (`clientes`) and the rows a device intake creates (equipment, photo, condition).
#include "core/database/indice_busqueda.h"
#include "core/database/lista_sin_indice.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/row_reader.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/text_fold.h"
#include "core/records/largo_maximo.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The lists' order of customers: by name, case and accents aside, then by the exact name (as
// QString compares); equal names as the name index orders them: by surname as SQLite compares
// text, then by id.
void ordenarPorNombre(QList<Cliente> &clientes)
{
    // One walk over the records (at half a million, more than the cache holds) for all the order
    // needs of them.
    const qsizetype n = clientes.size();
    std::vector<QStringView> filasNombre(static_cast<size_t>(n)), filasApellido(static_cast<size_t>(n));
    std::vector<qint64> ids(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const Cliente &c = std::as_const(clientes)[i];
        filasNombre[size_t(i)] = c.nombre;
        filasApellido[size_t(i)] = c.apellido ? QStringView(*c.apellido) : QStringView();
        ids[size_t(i)] = c.id.value_or(0);
    }
    TextFold::TextosDistintos nombres(filasNombre);
    nombres.numerarPorNombre();
    TextFold::TextosDistintos apellidos(filasApellido);
    apellidos.numerarEnOrden([&](quint32 a, quint32 b) {
        return TextFold::compareCodePoints(apellidos.textos[a], apellidos.textos[b]) < 0;
    });

    struct Clave {
        quint32 nombre, apellido;
        qint64 id;
        qsizetype fila;
    };
    std::vector<Clave> claves(size_t(n), Clave{});
    for (qsizetype i = 0; i < n; ++i)
        claves[size_t(i)] = {nombres.deFila[size_t(i)], apellidos.deFila[size_t(i)], ids[size_t(i)], i};
    std::sort(claves.begin(), claves.end(), [](const Clave &a, const Clave &b) {
        return std::tie(a.nombre, a.apellido, a.id, a.fila) < std::tie(b.nombre, b.apellido, b.id, b.fila);
    });
    // The records are moved once, to their places, cycle by cycle within the list: a second list
    // of them would be as many fresh pages again.
    for (qsizetype inicio = 0; inicio < n; ++inicio) {
        if (claves[size_t(inicio)].fila == inicio)
            continue;
        Cliente aparte = std::move(clientes[inicio]);
        qsizetype destino = inicio;
        for (;;) {
            const qsizetype origen = claves[size_t(destino)].fila;
            claves[size_t(destino)].fila = destino;
            if (origen == inicio) {
                clientes[destino] = std::move(aparte);
                break;
            }
            clientes[destino] = std::move(clientes[origen]);
            destino = origen;
        }
    }
}

} // namespace

QList<Cliente> SQLiteService::getClientes()
{
    // Read in the table's own order (a walk of the name index would look every row up once more,
    // most of the time among half a million customers), then put in the lists' order.
    Database &db = database();
    QList<Cliente> clientes =
        db.rawQueryList<Cliente>(QStringLiteral("SELECT * FROM clientes"), {}, db.countRows(QStringLiteral("clientes")));
    ordenarPorNombre(clientes);
    return clientes;
}

namespace {

// The names the intake's lookup walks at most before it reads the matches by their ids: a common
// first name holds thousands of customers ordered by surname, and a surname's initial lies that
// far into them.
constexpr int kRecorridoBusqueda = 20000;

} // namespace

QList<Cliente> SQLiteService::buscarClientes(const QString &texto, int limite)
{
    Database &db = database();
    const QString q = TextFold::fold(texto);
    if (q.isEmpty() || limite <= 0)
        return {};
    const QString columnas = QStringLiteral("SELECT id, nombre, apellido, telefono, email, fecha_creacion FROM clientes");
    const QString porNombre =
        QStringLiteral(" ORDER BY fold_match(?, nombre, apellido, telefono), nombre COLLATE NOCASE, apellido COLLATE "
                       "NOCASE, id LIMIT ?");
    using IB = IndiceBusqueda;
    // The first names in order, each looked at, keeping those with a field that starts with the
    // text (rango 1: they come first in the answer, by name) or holds it elsewhere (rango 2). The
    // walk stops at the last row asked for, and at the latest at the key of the row
    // kRecorridoBusqueda names down, found in the index alone (a walk bounded by a LIMIT of its
    // own would be read whole and sorted before the first row came out).
    std::optional<RowList> tope; // read once, by the first walk
    const auto recorrido = [&](int rango, int cuantos) {
        if (!tope)
            tope = db.rawQuery(
                QStringLiteral("SELECT nombre, apellido, id FROM clientes INDEXED BY idx_clientes_sugerencias ORDER BY "
                               "nombre COLLATE NOCASE, apellido COLLATE NOCASE, id LIMIT 1 OFFSET ?"),
                {kRecorridoBusqueda - 1});
        QVariantList args;
        QString hasta = QStringLiteral("1 = 1");
        if (!tope->isEmpty()) {
            hasta = QStringLiteral("(nombre, apellido, id) <= (? COLLATE NOCASE, ? COLLATE NOCASE, ?)");
            const QVariantMap &clave = tope->first();
            args << clave.value(QStringLiteral("nombre")) << clave.value(QStringLiteral("apellido"))
                 << clave.value(QStringLiteral("id"));
        }
        args << q << rango << cuantos;
        return db.rawQueryList<Cliente>(
            QStringLiteral("SELECT id, nombre, apellido, telefono, email, fecha_creacion FROM clientes INDEXED BY "
                           "idx_clientes_sugerencias WHERE ") +
                hasta +
                QStringLiteral(" AND fold_match(?, nombre, apellido, telefono) = ? ORDER BY nombre COLLATE NOCASE, "
                               "apellido COLLATE NOCASE, id LIMIT ?"),
            args, 0);
    };
    if (!IB::alDia(db) || !IB::indexable(q)) {
        // A text too short for the index (the first letter typed) starts many names: the first
        // names walked usually hold enough of them, without a look at every customer.
        QList<Cliente> alInicio = recorrido(1, limite);
        if (alInicio.size() >= limite)
            return alInicio;
        // One call per row tells whether and how the row matches (1: one of the three starts with
        // the text); only the few rows that match call it again for the order.
        return db.rawQueryList<Cliente>(columnas + QStringLiteral(" WHERE fold_match(?, nombre, apellido, telefono) > 0") +
                                            porNombre,
                                        {q, q, limite}, 0);
    }
    // Through the search index, a kind of match at a time: the customers with a field that starts
    // with the text, then those with one that holds it elsewhere. Few of a kind are read by their
    // ids and sorted; many are looked for walking the names in order, and read by their ids too
    // when the first names walked hold too few of them. Only whether a kind has few rows matters:
    // a common text is not counted to its end.
    QList<Cliente> encontrados;
    const IB::Consulta todas{.perfil = IB::Perfil::ClientesBusqueda, .texto = q};
    IB::Consulta alInicio = todas;
    alInicio.alInicio = true;
    IB::Consulta adentro = todas;
    adentro.noAlInicio = true;
    for (const auto &[rango, consulta] : {std::pair{1, alInicio}, std::pair{2, adentro}}) {
        const int faltan = limite - int(encontrados.size());
        if (faltan <= 0)
            continue;
        const qint64 cuantos = IB::contarHasta(db, consulta, IndiceBusqueda::kPocasCoincidencias + 1);
        if (cuantos <= 0)
            continue;
        if (cuantos > IndiceBusqueda::kPocasCoincidencias) {
            // Many: the names walked in order, each looked at, so far at most.
            const QList<Cliente> vistos = recorrido(rango, faltan);
            if (vistos.size() >= faltan) {
                encontrados += vistos;
                continue;
            }
        }
        {
            QVariantList args;
            const std::optional<QString> ids = IB::condicionIds(db, consulta, QStringLiteral("id"), args);
            if (!ids)
                continue;
            args << q << rango << q << faltan;
            encontrados += db.rawQueryList<Cliente>(columnas + QStringLiteral(" NOT INDEXED WHERE ") + *ids +
                                                        QStringLiteral(" AND fold_match(?, nombre, apellido, telefono) = ?") +
                                                        porNombre,
                                                    args, 0);
        }
    }
    return encontrados;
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

QVariantMap SQLiteService::filaCliente(const ClienteNuevo &c)
{
    const auto texto = [](const std::optional<QString> &t) { return t ? QVariant(*t) : QVariant(); };
    return {{QStringLiteral("nombre"), c.nombre},
            {QStringLiteral("apellido"), c.apellido},
            {QStringLiteral("telefono"), texto(c.telefono)},
            {QStringLiteral("email"), texto(c.email)},
            {QStringLiteral("direccion"), texto(c.direccion)},
            {QStringLiteral("notas"), texto(c.notas)}};
}

QList<qint64> SQLiteService::insertClientes(const QList<ClienteNuevo> &clientes)
{
    if (clientes.size() > kClientesPorSentencia)
        throw AppError(QStringLiteral("Demasiados clientes para una sola sentencia"));
    if (clientes.isEmpty())
        return {};
    // The bounds insertCliente checks; a customer that breaks one raises its own sentence.
    const QString tabla = QStringLiteral("clientes");
    static const std::array<std::optional<int>, 6> maximos = [] {
        std::array<std::optional<int>, 6> m;
        int i = 0;
        for (const char *columna : {"nombre", "apellido", "telefono", "email", "direccion", "notas"})
            m[size_t(i++)] = LargoMaximo::de(QStringLiteral("clientes"), QString::fromLatin1(columna));
        return m;
    }();
    const QString ahora = IsoDate::now();
    QVariantList args;
    args.reserve(clientes.size() * 8);
    for (const ClienteNuevo &c : clientes) {
        const std::array<const std::optional<QString>, 6> textos{c.nombre, c.apellido,  c.telefono,
                                                                 c.email,  c.direccion, c.notas};
        const bool cabe = std::equal(textos.cbegin(), textos.cend(), maximos.cbegin(),
                                     [](const auto &t, const auto &m) { return !t || !m || t->size() <= *m; });
        if (!cabe || TextFold::enBlanco(c.nombre))
            LargoMaximo::exigir(tabla, filaCliente(c));
        for (const std::optional<QString> &t : textos)
            args.append(t ? QVariant(*t) : QVariant());
        args.append(ahora);
        args.append(ahora);
    }
    QString sql = QStringLiteral("INSERT INTO clientes (nombre, apellido, telefono, email, direccion, notas, "
                                 "fecha_creacion, ultima_modificacion) VALUES ");
    for (qsizetype i = 0; i < clientes.size(); ++i)
        sql += i ? QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
    sql += QStringLiteral(" RETURNING id");
    QList<qint64> ids;
    ids.reserve(clientes.size());
    database().forEachRow(sql, args, [&ids](const ResultRow &row) { ids.append(row.value(0).toLongLong()); });
    if (ids.size() != clientes.size()) {
        // A trigger skipped rows: which ones cannot be told, so the others go too.
        QStringList lista;
        for (const qint64 id : std::as_const(ids))
            lista << QString::number(id);
        if (!lista.isEmpty())
            database().execute(
                QStringLiteral("DELETE FROM clientes WHERE id IN (%1)").arg(lista.join(QLatin1Char(','))));
        throw AppError(QStringLiteral("Se guardaron %1 de %2 clientes").arg(ids.size()).arg(clientes.size()));
    }
    // RETURNING answers in no set order; the table's ids only grow, so the rows went in in the
    // order of their ids.
    std::sort(ids.begin(), ids.end());
    return ids;
}

int SQLiteService::updateCliente(qint64 id, QVariantMap &row)
{
    LargoMaximo::exigir(QStringLiteral("clientes"), row);
    Database &db = database();
    row.insert(QStringLiteral("ultima_modificacion"), IsoDate::now());
    return db.update(QStringLiteral("clientes"), row, QStringLiteral("id = ?"), {id});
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

// --- The customer list a page at a time, and the intake's lookup ---

namespace {

const QString kLista = QStringLiteral("c.id, c.nombre, c.apellido, c.telefono, c.email");

// A key of the customer list from the columns id, name, surname and the index's order (NULL:
// made from the three).
SQLiteService::ClaveCliente claveDeLista(const ResultRow &r)
{
    const QString apellido = r.isNull(2) ? QString() : r.toText(2);
    return {.orden = r.isNull(3) ? IndiceBusqueda::ordenCliente(r.toInt64(0), r.toText(1), apellido) : r.toBlob(3),
            .nombre = r.toText(1),
            .apellido = apellido,
            .id = r.toInt64(0)};
}

SQLiteService::ClienteDeLista clienteDeLista(const ResultRow &r)
{
    return {.id = r.toInt64(0),
            .nombre = r.toText(1),
            .apellido = r.isNull(2) ? QString() : r.toText(2),
            .telefono = r.isNull(3) ? QString() : r.toText(3),
            .email = r.isNull(4) ? QString() : r.toText(4)};
}

// The statement of a page (or of its keys: `columnas`) of the customer list, with its arguments.
// `recorridoAcotado`: whether it walks at most IndiceBusqueda::kRecorridoMaximo rows of the order (a page it
// leaves short is then read again `porIds`).
QString sqlListaClientes(Database &db, const QString &columnas, const std::optional<QString> &consulta, int mostrados,
                         const std::optional<SQLiteService::ClaveCliente> &despuesDe, int limite, QVariantList &args,
                         bool porIds, bool *recorridoAcotado, bool desdeElFinal)
{
    using IB = IndiceBusqueda;
    *recorridoAcotado = false;
    // From the end: the rows before the key, the nearest first.
    const QString sentido = desdeElFinal ? QStringLiteral(" DESC") : QString();
    if (IB::alDia(db) && (!consulta || IB::indexable(*consulta))) {
        const qint64 desplazamiento = IB::primeraClave(IB::Tabla::Clientes);
        const QByteArray inicio(1, char(IB::Tabla::Clientes)), fin(1, char(int(IB::Tabla::Clientes) + 1));
        const QByteArray desde = despuesDe && !desdeElFinal ? despuesDe->orden : inicio;
        const QByteArray hasta = despuesDe && desdeElFinal ? despuesDe->orden : fin;
        QVariantList idsArgs;
        std::optional<QString> ids;
        if (consulta && (mostrados <= IndiceBusqueda::kPocasCoincidencias || porIds)) {
            ids = IB::condicionIds(db, {.perfil = IB::Perfil::ClientesLista, .texto = *consulta}, QStringLiteral("c.id"),
                                   idsArgs);
            if (!ids)
                ids = QStringLiteral("0");
        }
        if (!ids && consulta) {
            // Many rows: the list's order walked, each row looked at, so far at most. How far is
            // the key of the first row beyond the walk, found in the index alone; the walk itself
            // stops at the page's last match (a walk bounded by a LIMIT of its own would be read
            // whole and sorted before the first row comes out).
            *recorridoAcotado = true;
            const QString limiteDelRecorrido =
                QStringLiteral("COALESCE((SELECT orden FROM busqueda INDEXED BY idx_busqueda_orden WHERE orden > ? AND "
                               "orden < ? ORDER BY orden") +
                sentido + QStringLiteral(" LIMIT 1 OFFSET ?), ?)");
            args << desplazamiento;
            if (desdeElFinal)
                args << desde << hasta << IndiceBusqueda::kRecorridoMaximo << desde << hasta;
            else
                args << desde << desde << hasta << IndiceBusqueda::kRecorridoMaximo << hasta;
            args << *consulta << *consulta << *consulta << limite;
            return QStringLiteral("SELECT ") + columnas +
                   QStringLiteral(", b.orden FROM busqueda b INDEXED BY idx_busqueda_orden JOIN clientes c ON c.id = "
                                  "b.clave - ? WHERE b.orden > ") +
                   (desdeElFinal ? limiteDelRecorrido : QStringLiteral("?")) + QStringLiteral(" AND b.orden < ") +
                   (desdeElFinal ? QStringLiteral("?") : limiteDelRecorrido) +
                   QStringLiteral(" AND (instr(b.c1, ?) > 0 OR instr(b.c3, ?) > 0 OR instr(b.c4, ?) > 0) ORDER BY "
                                  "b.orden") +
                   sentido + QStringLiteral(" LIMIT ?");
        }
        // Few rows: by their ids, then sorted; no search: the list's order walked.
        // Each side of the join finds the other by its key: the expression stands on the side read second.
        QString sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(", b.orden FROM ") +
                      (ids ? QStringLiteral("clientes c NOT INDEXED JOIN busqueda b NOT INDEXED ON b.clave = c.id + ?")
                           : QStringLiteral("busqueda b INDEXED BY idx_busqueda_orden JOIN clientes c ON c.id = b.clave - ?")) +
                      QStringLiteral(" WHERE b.orden > ? AND b.orden < ?");
        args << desplazamiento << desde << hasta;
        if (ids) {
            sql += QStringLiteral(" AND ") + *ids;
            args += idsArgs;
        }
        args << limite;
        return sql + QStringLiteral(" ORDER BY b.orden") + sentido + QStringLiteral(" LIMIT ?");
    }
    // Without the index: the same order and the same search, by the collation and the folding.
    QString sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(", NULL FROM clientes c WHERE 1 = 1");
    if (consulta) {
        sql += QStringLiteral(" AND fold_match(?, c.nombre, c.telefono, c.email) > 0");
        args << *consulta;
    }
    if (despuesDe) {
        sql += QStringLiteral(" AND (c.nombre COLLATE FOLDED, c.apellido, c.id) ") +
               (desdeElFinal ? QLatin1Char('<') : QLatin1Char('>')) + QStringLiteral(" (?, ?, ?)");
        args << despuesDe->nombre << despuesDe->apellido << despuesDe->id;
    }
    args << limite;
    return sql + QStringLiteral(" ORDER BY c.nombre COLLATE FOLDED") + sentido + QStringLiteral(", c.apellido") + sentido +
           QStringLiteral(", c.id") + sentido + QStringLiteral(" LIMIT ?");
}

// Reads a page (or its keys) of the customer list: `fila` takes each row.
template <typename Fila>
void leerListaClientes(Database &db, const QString &columnas, const std::optional<QString> &consulta, int mostrados,
                       const std::optional<SQLiteService::ClaveCliente> &despuesDe, int limite, bool desdeElFinal,
                       QList<Fila> &filas, const std::function<Fila(const ResultRow &)> &fila)
{
    if (!consulta && limite > 0 && !IndiceBusqueda::alDia(db) &&
        ListaSinIndice::hayIndice(db, QStringLiteral("idx_clientes_sugerencias"))) {
        // Rows wait to be folded into the index: the page from the names' own index, not a sort of
        // the whole table.
        ListaSinIndice::Fuente fuente{
            .tabla = QStringLiteral("clientes"),
            .indice = QStringLiteral("idx_clientes_sugerencias"),
            .columnas = QStringLiteral("id, nombre, apellido"),
            .orden = [](const ResultRow &r) {
                return IndiceBusqueda::ordenCliente(r.toInt64(0), r.toText(1), r.isNull(2) ? QString() : r.toText(2));
            }};
        std::optional<ListaSinIndice::Clave> clave;
        if (despuesDe)
            clave = ListaSinIndice::Clave{despuesDe->orden, despuesDe->nombre};
        const QList<qint64> ids = ListaSinIndice(db, std::move(fuente), clave, limite, desdeElFinal).ids();
        filas.clear();
        filas.reserve(ids.size());
        ListaSinIndice::leerEnOrden(db, ids, columnas + QStringLiteral(", NULL"), QStringLiteral("clientes"),
                                    QStringLiteral("c"), [&](const ResultRow &r) { filas.append(fila(r)); });
        return;
    }
    IndiceBusqueda::leerPagina<Fila>(db, limite, filas, [&](bool porIds, QVariantList &args, bool *acotado) {
        return sqlListaClientes(db, columnas, consulta, mostrados, despuesDe, limite, args, porIds, acotado, desdeElFinal);
    }, fila);
}

} // namespace

SQLiteService::ClaveCliente SQLiteService::ClienteDeLista::clave() const
{
    return {.orden = IndiceBusqueda::ordenCliente(id, nombre, apellido), .nombre = nombre, .apellido = apellido, .id = id};
}

int SQLiteService::contarClientesLista(const std::optional<QString> &consulta)
{
    Database &db = database();
    using IB = IndiceBusqueda;
    if (IB::alDia(db) && (!consulta || IB::indexable(*consulta))) {
        if (consulta)
            return int(IB::contar(db, {.perfil = IB::Perfil::ClientesLista, .texto = *consulta}));
        qint64 n = 0;
        for (const qint64 v : IB::contarGrama(db, IB::Perfil::ClientesLista, QString()))
            n += v;
        return int(n);
    }
    if (!consulta)
        return int(db.countRows(QStringLiteral("clientes")));
    qint64 n = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE fold_match(?, nombre, telefono, email) > 0"),
                  {*consulta}, [&n](const ResultRow &r) { n = r.toInt64(0); });
    return int(n);
}

QList<SQLiteService::ClienteDeLista> SQLiteService::leerPaginaClientes(const std::optional<QString> &consulta,
                                                                       int mostrados,
                                                                       const std::optional<ClaveCliente> &despuesDe,
                                                                       int limite, bool desdeElFinal)
{
    QList<ClienteDeLista> filas;
    leerListaClientes<ClienteDeLista>(database(), kLista, consulta, mostrados, despuesDe, limite, desdeElFinal, filas,
                                      clienteDeLista);
    return filas;
}

QList<SQLiteService::ClaveCliente> SQLiteService::leerClavesClientes(const std::optional<QString> &consulta,
                                                                     int mostrados,
                                                                     const std::optional<ClaveCliente> &despuesDe,
                                                                     int limite, bool desdeElFinal)
{
    QList<ClaveCliente> claves;
    leerListaClientes<ClaveCliente>(database(), QStringLiteral("c.id, c.nombre, c.apellido"), consulta, mostrados,
                                    despuesDe, limite, desdeElFinal, claves, claveDeLista);
    return claves;
}

namespace {

// The bytes right after every key that starts with `prefijo` (which starts with the table's byte).
QByteArray despuesDelPrefijo(QByteArray prefijo)
{
    while (!prefijo.isEmpty() && quint8(prefijo.back()) == 0xFF)
        prefijo.chop(1);
    if (!prefijo.isEmpty())
        prefijo.back() = char(quint8(prefijo.back()) + 1);
    return prefijo;
}

// The place of a row of the list of every customer: the keys before its own in the list's index,
// less those of the lists before the customers'.
int filaEnLista(Database &db, const QByteArray &orden)
{
    return int(IndiceBusqueda::clavesAntes(db, orden) -
               IndiceBusqueda::clavesAntes(db, QByteArray(1, char(IndiceBusqueda::Tabla::Clientes))));
}

} // namespace

std::optional<SQLiteService::ClienteDeLista> SQLiteService::leerClienteDeLista(qint64 id)
{
    std::optional<ClienteDeLista> cliente;
    database().forEachRow(QStringLiteral("SELECT ") + kLista + QStringLiteral(" FROM clientes c WHERE c.id = ?"), {id},
                          [&](const ResultRow &r) { cliente = clienteDeLista(r); });
    return cliente;
}

std::optional<SQLiteService::PosicionCliente> SQLiteService::posicionClienteLista(qint64 id)
{
    Database &db = database();
    using IB = IndiceBusqueda;
    std::optional<ClaveCliente> clave;
    if (IB::alDia(db)) {
        db.forEachRow(QStringLiteral("SELECT c.id, c.nombre, c.apellido, b.orden FROM clientes c JOIN busqueda b ON "
                                     "b.clave = c.id + ? WHERE c.id = ?"),
                      {IB::primeraClave(IB::Tabla::Clientes), id}, [&](const ResultRow &r) { clave = claveDeLista(r); });
        if (!clave)
            return std::nullopt;
        return PosicionCliente{.fila = filaEnLista(db, clave->orden), .clave = *clave};
    }
    // Without the index: the list's order is the names' collation.
    db.forEachRow(QStringLiteral("SELECT id, nombre, apellido, NULL FROM clientes WHERE id = ?"), {id},
                  [&](const ResultRow &r) { clave = claveDeLista(r); });
    if (!clave)
        return std::nullopt;
    qint64 n = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE (nombre COLLATE FOLDED, apellido, id) < (?, ?, ?)"),
                  {clave->nombre, clave->apellido, clave->id}, [&n](const ResultRow &r) { n = r.toInt64(0); });
    return PosicionCliente{.fila = int(n), .clave = *clave};
}

bool SQLiteService::primerClienteQueEmpieza(const QString &plegado, const std::optional<ClaveCliente> &desde,
                                            std::optional<PosicionCliente> &encontrado)
{
    Database &db = database();
    using IB = IndiceBusqueda;
    encontrado.reset();
    if (!IB::alDia(db))
        return false;
    if (plegado.isEmpty())
        return true;
    const qint64 desplazamiento = IB::primeraClave(IB::Tabla::Clientes);
    std::optional<ClaveCliente> primera;
    // The keys from `desde` on that start with `prefijo`, the first of them (with `apellido`: the
    // first, among the first walked, whose surname starts with it).
    const auto buscar = [&](const QByteArray &prefijo, const std::optional<QString> &apellido) {
        const QByteArray hasta = despuesDelPrefijo(prefijo);
        const QByteArray inicio = desde && desde->orden > prefijo ? desde->orden : prefijo;
        if (inicio >= hasta || (primera && primera->orden <= inicio))
            return;
        QVariantList args{inicio, hasta};
        QString sql = QStringLiteral("SELECT c.id, c.nombre, c.apellido, b.orden FROM (SELECT clave, orden FROM busqueda "
                                     "INDEXED BY idx_busqueda_orden WHERE orden >= ? AND orden < ? ORDER BY orden LIMIT ?) "
                                     "b JOIN clientes c ON c.id = b.clave - ?");
        args << (apellido ? IndiceBusqueda::kRecorridoMaximo : 1) << desplazamiento;
        if (apellido) {
            sql += QStringLiteral(" WHERE fold_match(?, c.apellido) = 1");
            args << *apellido;
        }
        db.forEachRow(sql + QStringLiteral(" ORDER BY b.orden LIMIT 1"), args, [&](const ResultRow &r) {
            ClaveCliente c = claveDeLista(r);
            if (!primera || c.orden < primera->orden)
                primera = std::move(c);
        });
    };
    // A name that starts with the text; or, for each blank in it, a name that is the text before
    // the blank and a surname that starts with the rest (the list shows "name surname").
    buscar(IB::prefijoOrdenCliente(plegado, false), std::nullopt);
    for (qsizetype i = plegado.indexOf(QLatin1Char(' ')); i > 0; i = plegado.indexOf(QLatin1Char(' '), i + 1)) {
        const QString resto = plegado.mid(i + 1);
        if (!resto.isEmpty())
            buscar(IB::prefijoOrdenCliente(plegado.left(i), true), resto);
    }
    if (primera)
        encontrado = PosicionCliente{.fila = filaEnLista(db, primera->orden), .clave = *primera};
    return true;
}

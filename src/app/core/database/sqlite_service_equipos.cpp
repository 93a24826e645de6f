// Equipment list with its customers' names, and the deletion of a device with its photo and
// physical-condition rows.
#include "core/database/indice_busqueda.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/utils/row_reader.h"
#include "core/utils/log.h"
#include "core/records/foto_equipo.h"
#include "core/records/largo_maximo.h"

#include <QScopeGuard>

// Reads, changes and deletes devices and their photo rows, and gives the device list either whole,
// row by row, or a page at a time. For pages, leerPaginaEquipos and leerClavesEquipos both go
// through leerListaEquipos, which hands IndiceBusqueda::leerPagina a builder of statements,
// sqlListaEquipos. That builder uses the search index when it is up to date and can hold the text,
// and otherwise searches the tables by folding; contarEquiposLista makes the same choice. Rows of
// one page give the key the next one starts from, so order and key condition must change together.
void SQLiteService::leerEquiposParaLista(const std::function<void(qsizetype)> &total,
                                        const std::function<void(const EquipoListaVista &)> &fn)
{
    Database &db = database();
    // Told before the first row, so the receiver knows the size beforehand. The LEFT JOIN below
    // keeps devices whose customer is missing, which lets the rows agree with this count of
    // equipos alone.
    total(db.countRows(QStringLiteral("equipos")));
    const QString cId = QStringLiteral("id"), cCliente = QStringLiteral("cliente_id"), cTipo = QStringLiteral("tipo"),
                  cMarca = QStringLiteral("marca"), cModelo = QStringLiteral("modelo"),
                  cSerie = QStringLiteral("numero_serie"), cObs = QStringLiteral("observaciones"),
                  cCreado = QStringLiteral("created_at"), cActualizado = QStringLiteral("updated_at"),
                  cNombre = QStringLiteral("cliente_nombre"), cApellido = QStringLiteral("cliente_apellido");
    db.forEachRow(
        QStringLiteral("SELECT e.id, e.cliente_id, e.tipo, e.marca, e.modelo, e.numero_serie, e.observaciones, "
                       "e.created_at, e.updated_at, c.nombre AS cliente_nombre, c.apellido AS cliente_apellido "
                       "FROM equipos e LEFT JOIN clientes c ON c.id = e.cliente_id"),
        {}, [&](const ResultRow &row) {
            using namespace RowReader;
            // The numbers 0 to 10 are positions in the SELECT list above: a column added or moved
            // there shifts them here.
            fn({.id = reqInt(row, 0, cId),
                .clienteId = reqInt(row, 1, cCliente),
                .tipo = reqTextUtf8(row, 2, cTipo),
                .marca = optTextUtf8(row, 3, cMarca),
                .modelo = optTextUtf8(row, 4, cModelo),
                .numeroSerie = optTextUtf8(row, 5, cSerie),
                .observaciones = optTextUtf8(row, 6, cObs),
                .createdAt = reqDateUtf8(row, 7, cCreado),
                .updatedAt = reqDateUtf8(row, 8, cActualizado),
                .clienteNombre = optTextUtf8(row, 9, cNombre),
                .clienteApellido = optTextUtf8(row, 10, cApellido)});
        });
}

// The order of steps matters: the paths are read while their rows exist, and checked for other
// uses once those rows are gone. Example: a device has photos a, a and b, and another device also
// names b. The list becomes a, b; after the deletion b is still in use, so the answer is a alone.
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
            // A transaction of its own inside the open one: a failure here is undone up to this
            // point and logged, and the deletion of the device goes on. Without it the error would
            // leave the lambda and undo the photo rows too.
            db.transaction([&] { db.remove(QStringLiteral("estado_fisico"), QStringLiteral("equipo_id = ?"), {id}); });
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("⚠️ estado_fisico sin columna equipo_id, se omite: ") + errorText(e));
        }
        db.remove(QStringLiteral("equipos"), QStringLiteral("id = ?"), {id});
        // Must follow the removal of the photo rows: before it, the device's own rows would make
        // each path look in use and the answer would be empty.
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

// Takes away the row and leaves the picture file alone; the answer is 0 when no row has the id.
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

std::optional<Equipo> SQLiteService::getEquipoById(qint64 id)
{
    const RowList filas = database().query(QStringLiteral("equipos"), {.where = QStringLiteral("id = ?"), .whereArgs = {id}});
    if (filas.isEmpty())
        return std::nullopt;
    return Equipo::fromMap(filas.first());
}

bool SQLiteService::existeEquipo(qint64 id)
{
    return !database().rawQuery(QStringLiteral("SELECT 1 FROM equipos WHERE id = ? LIMIT 1"), {id}).isEmpty();
}

// Devices with the same created_at come in no fixed order here, unlike the paged list, which
// settles ties by id.
QList<Equipo> SQLiteService::getEquiposDeCliente(qint64 clienteId)
{
    QList<Equipo> equipos;
    for (const QVariantMap &f : database().query(QStringLiteral("equipos"), {.where = QStringLiteral("cliente_id = ?"),
                                                                             .whereArgs = {clienteId},
                                                                             .orderBy = "created_at DESC"}))
        equipos.append(Equipo::fromMap(f));
    return equipos;
}

bool SQLiteService::clienteTieneSerie(const QString &serie, const std::optional<qint64> &clienteId)
{
    // With no customer a NULL is bound, and in SQL `cliente_id = NULL` is true for no row, not
    // even one whose cliente_id is NULL. The answer is then false.
    const QVariant cliente = clienteId ? QVariant(*clienteId) : QVariant();
    return !database()
                .query(QStringLiteral("equipos"), {.columns = {QStringLiteral("id")},
                                                   .where = QStringLiteral("numero_serie = ? AND cliente_id = ?"),
                                                   .whereArgs = {serie, cliente},
                                                   .limit = 1})
                .isEmpty();
}

// The id is read without a check, so the device must have one. Lengths are checked on the same map
// that is written, before the table is touched.
int SQLiteService::updateEquipo(const Equipo &equipo)
{
    const QVariantMap fila = equipo.toMap();
    LargoMaximo::exigir(QStringLiteral("equipos"), fila);
    return database().update(QStringLiteral("equipos"), fila, QStringLiteral("id = ?"), {*equipo.id});
}

// Example: with the brands A, A, B the first step gives A, the next B, and the next NULL, as
// nothing follows B. A subquery without a result still yields one row holding NULL, so that row
// ends the recursion and the outer WHERE drops it. A table without brands starts with NULL and
// answers an empty list.
QStringList SQLiteService::getMarcasUsadas()
{
    // A few dozen brands among any number of devices: each is the first one in idx_equipos_marca past
    // the one before it, one seek a brand, so the list costs per brand and not per device. NULL and
    // '' sort before every other text and are skipped by starting past ''.
    const RowList filas = database().rawQuery(QStringLiteral(
        "WITH RECURSIVE marcas(marca) AS ("
        " SELECT (SELECT marca FROM equipos WHERE marca > '' ORDER BY marca LIMIT 1)"
        " UNION ALL"
        " SELECT (SELECT e.marca FROM equipos e WHERE e.marca > m.marca ORDER BY e.marca LIMIT 1)"
        " FROM marcas m WHERE m.marca IS NOT NULL)"
        " SELECT marca FROM marcas WHERE marca IS NOT NULL ORDER BY marca COLLATE FOLDED ASC"));
    QStringList marcas;
    for (const QVariantMap &f : filas) {
        const QString marca = f.value(QStringLiteral("marca")).toString();
        if (!marca.isEmpty())
            marcas.append(marca);
    }
    return marcas;
}

QList<FotoEquipo> SQLiteService::getFotosDeEquipo(qint64 equipoId)
{
    QList<FotoEquipo> fotos;
    for (const QVariantMap &f :
         database().query(QStringLiteral("fotos_equipos"), {.where = QStringLiteral("equipo_id = ?"),
                                                           .whereArgs = {equipoId},
                                                           .orderBy = QStringLiteral("fecha_captura DESC")}))
        fotos.append(FotoEquipo::fromMap(f));
    return fotos;
}

// The statements below are the whole list of places looked at: a new column that holds picture
// paths must be added to them, or its paths never reach `fn`. The same path may be handed over
// several times, once for each row naming it. LIKE ignores ASCII case, so a key with "LOGO" in it
// counts as well.
void SQLiteService::leerRutasDeImagenes(Database &db, const std::function<void(const QString &)> &fn)
{
    static const char *const consultas[] = {
        "SELECT ruta_foto FROM fotos_equipos",
        "SELECT foto_path FROM inventario WHERE foto_path IS NOT NULL",
        "SELECT foto_path FROM productos WHERE foto_path IS NOT NULL",
        "SELECT foto_path FROM tecnicos WHERE foto_path IS NOT NULL",
        "SELECT valor FROM configuracion WHERE clave LIKE '%logo%'",
    };
    for (const char *consulta : consultas)
        db.forEachRow(QString::fromLatin1(consulta), {}, [&fn](const ResultRow &fila) {
            // Skips NULL, which the first statement does not filter out, and values stored as
            // numbers or bytes.
            if (fila.type(0) == ResultRow::Type::Text)
                fn(fila.toText(0));
        });
}

void SQLiteService::leerRutasDeImagenes(const QString &archivo, const std::function<void(const QString &)> &fn)
{
    Database::OpenOptions opciones;
    opciones.readOnly = true;
    opciones.singleInstance = false;
    const std::shared_ptr<Database> db = Database::open(archivo, opciones);
    // Closes the file on the way out even when a read or `fn` throws. It is declared after `db`,
    // so it runs before the pointer it refers to is destroyed.
    const auto cerrar = qScopeGuard([&db] { db->close(); });
    leerRutasDeImagenes(*db, fn);
}

// --- The equipment list a page at a time ---

namespace {

// leerPaginaEquipos finds these two aliases by name, so a change here must be made there too.
const QString kColumnasEquipo = QStringLiteral(
    "e.*, c.nombre AS cliente_nombre, c.apellido AS cliente_apellido");

// The statement of a page (or of its keys: `columnas`) of the device list, newest created_at
// first and devices of the same moment as they were added, with its arguments. `porIds`: a search
// read by the ids of its matches whatever their number; `*acotado`: whether the statement walks at
// most IndiceBusqueda::kRecorridoMaximo devices of the order (a page it leaves short is then read again by ids).
QString sqlListaEquipos(Database &db, const QString &columnas, const std::optional<QString> &consulta, int mostrados,
                        const std::optional<SQLiteService::ClaveEquipo> &despuesDe, int limite, QVariantList &args,
                        bool porIds = false, bool *acotado = nullptr, bool desdeElFinal = false)
{
    using IB = IndiceBusqueda;
    // Set first, so the branches that return early or walk without a bound leave it false.
    if (acotado)
        *acotado = false;
    QString desde;
    QVariantList desdeArgs;
    // From the end: the devices before the key, the nearest first (the order reversed).
    if (despuesDe) {
        // Follows the list's order, created_at descending and then id ascending. Take devices (M2,
        // 5), (M1, 3), (M1, 8), with M2 the later moment. After the key (M1, 3) comes 8, same
        // moment and greater id; from the end, 5 comes before it, being newer.
        desde = desdeElFinal ? QStringLiteral(" AND (e.created_at > ? OR (e.created_at = ? AND e.id < ?))")
                             : QStringLiteral(" AND (e.created_at < ? OR (e.created_at = ? AND e.id > ?))");
        desdeArgs << despuesDe->creado << despuesDe->creado << despuesDe->id;
    }
    // The exact reverse of the list's order, so these rows come nearest to the key first, or from
    // the last device when there is no key. The LIMIT placeholder is part of this text, so its
    // argument always closes the list.
    const QString orden = desdeElFinal ? QStringLiteral(" ORDER BY e.created_at, e.id DESC LIMIT ?")
                                       : QStringLiteral(" ORDER BY e.created_at DESC, e.id LIMIT ?");
    if (IB::alDia(db) && (!consulta || IB::indexable(*consulta))) {
        // Few matches are cheaper to fetch by id than to look for along the order. `mostrados` is
        // the caller's number of matches and serves here just to pick the route.
        if (consulta && (mostrados <= IndiceBusqueda::kPocasCoincidencias || porIds)) {
            QVariantList idsArgs;
            const std::optional<QString> ids =
                IB::condicionIds(db, {.perfil = IB::Perfil::Equipos, .texto = *consulta}, QStringLiteral("e.id"), idsArgs);
            // NOT INDEXED keeps SQLite from walking an index of equipos, while looking a device up
            // by its id stays possible. When condicionIds gives no condition, the literal 0 makes
            // the statement answer no rows.
            QString sql = QStringLiteral("SELECT ") + columnas +
                          QStringLiteral(" FROM equipos e NOT INDEXED LEFT JOIN clientes c ON c.id = e.cliente_id "
                                         "WHERE ") +
                          (ids ? *ids : QStringLiteral("0")) + desde + orden;
            args << idsArgs << desdeArgs << limite;
            return sql;
        }
        QString sql = QStringLiteral("SELECT ") + columnas;
        if (consulta && acotado) {
            // Many matches: the newest devices walked, so far at most, each looked at.
            *acotado = true;
            // The key condition and order go inside, so the bound counts devices from the key
            // onwards, matching or not. The inner query uses the alias e too, which lets the same
            // two texts serve both levels.
            sql += QStringLiteral(" FROM (SELECT e.id FROM equipos e INDEXED BY idx_equipos_creado WHERE 1 = 1") + desde +
                   orden + QStringLiteral(") w JOIN equipos e ON e.id = w.id");
            args << desdeArgs << IndiceBusqueda::kRecorridoMaximo;
            // Already placed inside the subquery: left in, the condition and its arguments would
            // be added again below.
            desde.clear();
            desdeArgs.clear();
        } else {
            // SQLite refuses a statement whose INDEXED BY names an index that does not exist, so
            // idx_equipos_creado must be there whenever this branch runs.
            sql += QStringLiteral(" FROM equipos e INDEXED BY idx_equipos_creado");
        }
        if (consulta) {
            sql += QStringLiteral(" JOIN busqueda b ON b.clave = e.id + ?");
            // The index numbers its rows from a base for each table: were the base 1000, device 7
            // would be row 1007. This argument goes in before those of the key because the JOIN
            // stands before the WHERE.
            args << IB::primeraClave(IB::Tabla::Equipos);
        }
        sql += QStringLiteral(" LEFT JOIN clientes c ON c.id = e.cliente_id WHERE 1 = 1") + desde;
        args << desdeArgs;
        if (consulta) {
            QStringList partes;
            // One condition for each of the five text columns, and one argument for each, in the
            // same order. A device passes when a single column contains the text.
            for (int i = 1; i <= 5; ++i) {
                partes << QStringLiteral("instr(b.c%1, ?) > 0").arg(i);
                args << *consulta;
            }
            sql += QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        args << limite;
        // The order is applied again outside the bounded walk, because a join does not promise to
        // keep the order of its subquery.
        return sql + orden;
    }
    // Without the index: the same search by the folding, over the fields the list searches.
    QString sql = QStringLiteral("SELECT ") + columnas +
                  QStringLiteral(" FROM equipos e LEFT JOIN clientes c ON c.id = e.cliente_id WHERE 1 = 1") + desde;
    args << desdeArgs;
    if (consulta) {
        // The name is put together so that a search can span both parts: "Ana " and "Ruiz" give
        // "Ana Ruiz", while an empty surname gives "Ana" without a trailing space. A missing
        // customer gives NULL, which fold_match skips. The text must arrive folded, as only the
        // fields are folded here.
        sql += QStringLiteral(
            " AND fold_match(?, e.tipo, e.marca, e.modelo, e.numero_serie, CASE WHEN c.id IS NULL THEN NULL "
            "WHEN trim(c.nombre) = '' THEN trim(c.apellido) WHEN trim(c.apellido) = '' THEN trim(c.nombre) "
            "ELSE trim(c.nombre) || ' ' || trim(c.apellido) END) > 0");
        args << *consulta;
    }
    args << limite;
    return sql + orden;
}

// Reads a page (or its keys: `columnas`) of the device list: `fila` takes each row.
template <typename Fila>
void leerListaEquipos(Database &db, const QString &columnas, const std::optional<QString> &consulta, int mostrados,
                      const std::optional<SQLiteService::ClaveEquipo> &despuesDe, int limite, bool desdeElFinal,
                      QList<Fila> &filas, const std::function<Fila(const ResultRow &)> &fila)
{
    // `porIds` and `acotado` belong to leerPagina, which may ask for the statement a second time
    // by ids; the other arguments stay the same for both.
    IndiceBusqueda::leerPagina<Fila>(db, limite, filas, [&](bool porIds, QVariantList &args, bool *acotado) {
        return sqlListaEquipos(db, columnas, consulta, mostrados, despuesDe, limite, args, porIds, acotado, desdeElFinal);
    }, fila);
}

} // namespace

// Takes the index under the same test as sqlListaEquipos, so the count and the pages search by the
// same means while the index state does not change between them.
int SQLiteService::contarEquiposLista(const std::optional<QString> &consulta)
{
    Database &db = database();
    using IB = IndiceBusqueda;
    if (IB::alDia(db) && (!consulta || IB::indexable(*consulta))) {
        if (consulta)
            return int(IB::contar(db, {.perfil = IB::Perfil::Equipos, .texto = *consulta}));
        qint64 n = 0;
        // The count comes in several parts, which are added up.
        for (const qint64 v : IB::contarGrama(db, IB::Perfil::Equipos, QString()))
            n += v;
        return int(n);
    }
    if (!consulta)
        return int(db.countRows(QStringLiteral("equipos")));
    QVariantList args;
    // A negative LIMIT means no limit in SQLite, so every match is counted. This point is reached
    // when the index cannot serve the text, so the builder takes its folding branch, and its
    // arguments fit the wrapped statement unchanged.
    QString sql = sqlListaEquipos(db, QStringLiteral("e.id"), consulta, 0, std::nullopt, -1, args);
    qint64 n = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QLatin1Char(')'), args,
                  [&n](const ResultRow &r) { n = r.toInt64(0); });
    return int(n);
}

QList<SQLiteService::EquipoDeLista> SQLiteService::leerPaginaEquipos(const std::optional<QString> &consulta,
                                                                     int mostrados,
                                                                     const std::optional<ClaveEquipo> &despuesDe,
                                                                     int limite, bool desdeElFinal)
{
    const QString nombre = QStringLiteral("cliente_nombre"), apellido = QStringLiteral("cliente_apellido"),
                  creado = QStringLiteral("created_at");
    QList<EquipoDeLista> filas;
    leerListaEquipos<EquipoDeLista>(database(), kColumnasEquipo, consulta, mostrados, despuesDe, limite, desdeElFinal, filas,
                                    [&](const ResultRow &row) {
                                        EquipoDeLista f;
                                        f.equipo = Equipo::fromRow(row);
                                        f.clienteNombre = RowReader::optText(row, nombre);
                                        f.clienteApellido = RowReader::optText(row, apellido);
                                        // Kept as the stored text, not as a date written out
                                        // again: the key condition compares it with the column,
                                        // and another spelling of the same moment could skip or
                                        // repeat devices.
                                        f.creado = row.toText(row.indexOf(creado));
                                        return f;
                                    });
    return filas;
}

// Same conditions and order as leerPaginaEquipos, reading just the two key columns, so a key found
// here can start a page there. The columns are read by position: created_at is 0 and id is 1.
QList<SQLiteService::ClaveEquipo> SQLiteService::leerClavesEquipos(const std::optional<QString> &consulta,
                                                                   int mostrados,
                                                                   const std::optional<ClaveEquipo> &despuesDe,
                                                                   int limite, bool desdeElFinal)
{
    QList<ClaveEquipo> claves;
    leerListaEquipos<ClaveEquipo>(database(), QStringLiteral("e.created_at, e.id"), consulta, mostrados, despuesDe, limite,
                                  desdeElFinal, claves, [](const ResultRow &r) {
                                      return ClaveEquipo{.creado = r.toText(0), .id = r.toInt64(1)};
                                  });
    return claves;
}

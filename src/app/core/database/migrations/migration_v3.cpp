/*
 * Builds the base schema in a new database and brings an older file up to it, both from the table
 * definitions in Esquema. migrate creates the tables, fills in the default rows and leaves the
 * optional tables for last; upgradeExisting adds what a file lacks and seeds the roles, types,
 * payment methods and permissions only where it has just created their table. Both pass through
 * _applyAlterTables, which replaces an estado_fisico that demands an order. missingFrom only
 * reads, and tells the caller which tables and columns are absent.
 */
#include "core/database/migrations/migration_v3.h"

#include "core/database/database.h"
#include "core/database/esquema.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"

#include <QHash>
#include <QSet>

namespace {

using Esquema::Index;
using Esquema::Table;

bool tableExists(Database &db, const QString &name)
{
    return !db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
                .isEmpty();
}

// Runs a statement whose failure is expected in some files; answers whether it succeeded.
bool tryExecute(Database &db, const QString &sql)
{
    // Only a DatabaseException counts as a refusal; any other exception goes on to the caller. In
    // SQLite a constraint failure under the default handling undoes just its own statement, so
    // this can probe inside an open transaction.
    try {
        db.execute(sql);
        return true;
    } catch (const DatabaseException &) {
        return false;
    }
}

}  // namespace

// The form migrate creates first: orden_id is NOT NULL here, and _fixEstadoFisicoSchema then swaps
// the table for the one in Esquema. The indexes come from the current definition, so the columns
// they name must exist in this form too.
const Table &MigrationV3::estadoFisicoPrimeraForma()
{
    static const Table t{QStringLiteral("estado_fisico"),
                         {{"id", QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")},
                          {"orden_id", "INTEGER NOT NULL"},
                          {"equipo_id", "INTEGER"},
                          {"rayones", "INTEGER DEFAULT 0"},
                          {"golpes", "INTEGER DEFAULT 0"},
                          {"falta_tornillos", "INTEGER DEFAULT 0"},
                          {"vidrio_roto", "INTEGER DEFAULT 0"},
                          {"observaciones", "TEXT"}},
                         {"FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE",
                          "FOREIGN KEY (equipo_id) REFERENCES equipos(id) ON DELETE SET NULL"},
                         Esquema::tabla(QStringLiteral("estado_fisico")).indexes};
    return t;
}

void MigrationV3::_insertDefaultRoles(Database &db)
{
    const QString now = IsoDate::now();
    struct Rol {
        const char *nombre;
        const char *descripcion;
        int esAdmin;
        const char *color;
    };
    // The order matters: _insertDefaultPermisosRol refers to these roles as 1 to 5 by position, so
    // 3 is Encargado and 4 is Administrador. A role put in the middle would shift the permissions
    // of those after it.
    const Rol roles[] = {
        {"Técnico", "Repara equipos", 0, "#3B82F6"},  {"Atención", "Atiende clientes", 0, "#10B981"},
        {"Encargado", "Supervisa", 0, "#F59E0B"},     {"Administrador", "Control total", 1, "#EF4444"},
        {"Gerente", "Reportes", 0, "#8B5CF6"},
    };
    for (const auto &r : roles) {
        db.insert(QStringLiteral("roles"), {{"nombre", QString::fromUtf8(r.nombre)},
                                            {"descripcion", QString::fromUtf8(r.descripcion)},
                                            {"es_admin", r.esAdmin},
                                            {"color", QString::fromUtf8(r.color)},
                                            {"created_at", now},
                                            {"updated_at", now}});
    }
}

void MigrationV3::_insertDefaultTiposEquipo(Database &db)
{
    const QString now = IsoDate::now();
    struct Tipo {
        const char *nombre;
        const char *descripcion;
        const char *icono;
        int orden;
    };
    // The last number is orden: 999 leaves 4 to 998 free for types between Tablet and Otros.
    const Tipo tipos[] = {
        {"Computadora", "Equipos de escritorio, laptops y all-in-one", "laptop", 1},
        {"Celular", "Smartphones y teléfonos móviles", "smartphone", 2},
        {"Tablet", "Tabletas y dispositivos móviles", "tablet", 3},
        {"Otros", "Equipos no categorizados", "wrench", 999},
    };
    for (const auto &t : tipos) {
        db.insert(QStringLiteral("tipos_equipo"), {{"nombre", QString::fromUtf8(t.nombre)},
                                                   {"descripcion", QString::fromUtf8(t.descripcion)},
                                                   {"icono", QString::fromUtf8(t.icono)},
                                                   {"activo", 1},
                                                   {"orden", t.orden},
                                                   {"created_at", now},
                                                   {"updated_at", now}});
    }
}

void MigrationV3::_insertDefaultMetodosPago(Database &db)
{
    const QString now = IsoDate::now();
    struct Metodo {
        const char *nombre;
        const char *descripcion;
        const char *icono;
        int requiereReferencia;
        int orden;
    };
    // The numbers are requiere_referencia, then orden: Tarjeta's 1 and 2 mean that it needs a
    // reference and comes second.
    const Metodo metodos[] = {
        {"Efectivo", "Pago en efectivo al momento de la entrega", "banknote", 0, 1},
        {"Tarjeta", "Tarjeta de débito o crédito", "credit-card", 1, 2},
        {"Transferencia", "Transferencia bancaria o electrónica", "building", 1, 3},
    };
    for (const auto &m : metodos) {
        db.insert(QStringLiteral("metodos_pago"), {{"nombre", QString::fromUtf8(m.nombre)},
                                                   {"descripcion", QString::fromUtf8(m.descripcion)},
                                                   {"icono", QString::fromUtf8(m.icono)},
                                                   {"requiere_referencia", m.requiereReferencia},
                                                   {"activo", 1},
                                                   {"orden", m.orden},
                                                   {"created_at", now},
                                                   {"updated_at", now}});
    }
}

void MigrationV3::_insertDefaultPermisosRol(Database &db)
{
    const char *modulos[] = {"ordenes", "clientes", "inventario", "reportes", "configuracion"};
    struct Fila {
        int rolId;
        int permisos[5][4];
    };
    // Each row holds a role's number and then, for each module in the order of modulos, the flags
    // ver, crear, editar and eliminar. For role 2, Atención, {1, 1, 1, 0} under ordenes allows
    // everything but deleting; its zeros under reportes still write a row, one that grants
    // nothing. Five roles by five modules make 25 rows.
    const Fila filas[] = {
        {4, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
        {1, {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
        {2, {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
        {5, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 0}}},
    };
    for (const auto &f : filas) {
        for (int i = 0; i < 5; ++i) {
            db.insert(QStringLiteral("permisos_rol"), {{"rol_id", f.rolId},
                                                       {"modulo", QString::fromLatin1(modulos[i])},
                                                       {"puede_ver", f.permisos[i][0]},
                                                       {"puede_crear", f.permisos[i][1]},
                                                       {"puede_editar", f.permisos[i][2]},
                                                       {"puede_eliminar", f.permisos[i][3]}});
        }
    }
}

void MigrationV3::_insertDefaultConfiguracion(Database &db)
{
    const QList<QPair<QString, QString>> claves = {
        {"nombre_taller", "Mi Taller"},
        {"moneda", "USD"},
        {"idioma", "es"},
        {"dark_mode", "true"},
        {"version_db", "1"},
        {"taller_nombre", "Mi Taller"},
        {"taller_logo_path", ""},
        {"app_titulo", QStringLiteral("Sistema de Gestión Quorvex Workshop")},
        {"mostrar_nombre_taller", "1"},
        {"requiere_autenticacion", "1"},
        {"taller.impuesto_habilitado", "false"},
        {"taller.impuesto_tasa", "0.00"},
        {"taller.moneda_defecto", "USD"},
    };
    // Ignore leaves a key that collides with a stored one as it is, so upgradeExisting can call
    // this without a condition and the workshop's own values stay.
    for (const auto &[clave, valor] : claves)
        db.insert(QStringLiteral("configuracion"), {{"clave", clave}, {"valor", valor}}, Database::Conflict::Ignore);
}

// Lets a row exist without an order. A trial insert decides whether the table needs the change; if
// so, it is rebuilt by rename, create, copy, drop and index, in that order, since each step relies
// on the one before.
void MigrationV3::_fixEstadoFisicoSchema(Database &db)
{
    // The insert leaves out orden_id, so a table where that column is NOT NULL refuses it. A
    // refusal for any other reason leads to the rebuild too.
    if (tryExecute(db, QStringLiteral("INSERT INTO estado_fisico (equipo_id) VALUES (NULL)"))) {
        db.execute(QStringLiteral("DELETE FROM estado_fisico WHERE equipo_id IS NULL AND descripcion_estado IS NULL "
                                  "AND fecha_registro IS NULL"));
        Log::line(QStringLiteral("ℹ️  estado_fisico: schema ya es correcto"));
        return;
    }
    Log::line(QStringLiteral("🔄 estado_fisico: recreando tabla para corregir NOT NULL en orden_id..."));
    db.execute(QStringLiteral("ALTER TABLE estado_fisico RENAME TO estado_fisico_old"));
    const Table &estadoFisico = Esquema::tabla(QStringLiteral("estado_fisico"));
    db.execute(Esquema::sqlCrearTabla(estadoFisico));
    // Copies the columns of the first form, ids included; columns that only the current form has
    // take their defaults.
    db.execute(QStringLiteral(
        "INSERT INTO estado_fisico (id, orden_id, equipo_id, observaciones, rayones, golpes, falta_tornillos, "
        "vidrio_roto) SELECT id, orden_id, equipo_id, observaciones, rayones, golpes, falta_tornillos, vidrio_roto "
        "FROM estado_fisico_old"));
    db.execute(QStringLiteral("DROP TABLE estado_fisico_old"));
    // A renamed table keeps its indexes, and index names are unique across an SQLite database, so
    // these wait until the drop has freed the names. The schema must list two indexes for this
    // table: at(1) is read as soon as the first statement succeeds. A refused index raises no
    // error.
    if (tryExecute(db, Esquema::sqlCrearIndice(estadoFisico.indexes.at(0))))
        tryExecute(db, Esquema::sqlCrearIndice(estadoFisico.indexes.at(1)));
    Log::line(QStringLiteral("✅ estado_fisico: tabla recreada correctamente"));
}

void MigrationV3::_applyAlterTables(Database &db)
{
    _fixEstadoFisicoSchema(db);
    // Parts tables of the first files lack the two columns of a part typed by hand: they are added
    // as the schema declares them (a table that has them refuses the statement).
    for (const QString &nombre : {QStringLiteral("nombre_manual"), QStringLiteral("es_manual")}) {
        const Esquema::Column &c = Esquema::columna(QStringLiteral("repuestos_orden"), nombre);
        // When upgradeExisting calls this, its own loop has already added missing columns, so both
        // statements are refused and nothing is logged.
        if (tryExecute(db, QStringLiteral("ALTER TABLE repuestos_orden ADD COLUMN %1 %2").arg(c.name, c.declaration)))
            Log::line(QStringLiteral("✅ ALTER: repuestos_orden.%1 agregada").arg(c.name));
    }
}

void MigrationV3::migrate(Database &db)
{
    for (const Table &esquema : Esquema::tablas()) {
        if (esquema.optional)
            continue;
        // estado_fisico starts in its first form, and _applyAlterTables below replaces it while it
        // is still empty.
        const Table &t = esquema.name == QLatin1String("estado_fisico") ? estadoFisicoPrimeraForma() : esquema;
        db.execute(Esquema::sqlCrearTabla(t));
        for (const Index &i : t.indexes)
            db.execute(Esquema::sqlCrearIndice(i));
    }
    // Roles go in before the permissions that refer to them by number.
    _insertDefaultRoles(db);
    _insertDefaultTiposEquipo(db);
    _insertDefaultMetodosPago(db);
    _insertDefaultPermisosRol(db);
    _insertDefaultConfiguracion(db);
    _applyAlterTables(db);
    // The tables files of earlier versions got later, made last in a new file as well.
    for (const Table &t : Esquema::tablas()) {
        if (!t.optional)
            continue;
        db.execute(Esquema::sqlCrearTabla(t));
        for (const Index &i : t.indexes)
            db.execute(Esquema::sqlCrearIndice(i));
    }
}

// Answers "tabla" or "tabla.columna" for each gap, in the schema's order; an empty list means
// complete. Only names are compared: types, NOT NULL and indexes are not looked at, and optional
// tables are passed over.
QStringList MigrationV3::missingFrom(Database &db)
{
    QStringList missing;
    for (const Table &def : Esquema::tablas()) {
        if (def.optional)
            continue;
        QSet<QString> have;
        for (const auto &row : db.rawQuery(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {def.name}))
            have.insert(row.value(QStringLiteral("name")).toString());
        if (have.isEmpty()) {
            missing.append(def.name);
            continue;
        }
        for (const auto &c : def.columns)
            if (!have.contains(c.name))
                missing.append(def.name + QLatin1Char('.') + c.name);
    }
    return missing;
}

// Takes the optional tables in the same pass as the others and creates estado_fisico directly in
// its current form. A column that cannot be added ends the upgrade with an AppError.
void MigrationV3::upgradeExisting(Database &db)
{
    const auto columnsOf = [&db](const QString &table) {
        QHash<QString, bool> notNull;
        for (const auto &row : db.rawQuery(QStringLiteral("SELECT name, \"notnull\" FROM pragma_table_info(?)"), {table}))
            notNull.insert(row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("notnull")).toInt() == 1);
        return notNull;
    };
    QSet<QString> created;
    for (const Table &t : Esquema::tablas()) {
        const bool estadoFisico = t.name == QLatin1String("estado_fisico");
        if (!tableExists(db, t.name)) {
            db.execute(Esquema::sqlCrearTabla(t));
            created.insert(t.name);
        } else {
            const auto have = columnsOf(t.name);
            for (const auto &c : t.columns) {
                if (have.contains(c.name))
                    continue;
                QString decl = c.declaration;
                // SQLite refuses to add a column with this default to a table that holds rows, so
                // "TEXT DEFAULT CURRENT_TIMESTAMP" is added as "TEXT" and existing rows read NULL
                // there.
                decl.replace(QStringLiteral(" DEFAULT CURRENT_TIMESTAMP"), QString());
                if (!tryExecute(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t.name, c.name, decl)))
                    throw AppError(QStringLiteral("No se puede actualizar la base de datos: falta la columna %1 en la "
                                                  "tabla %2 y no se puede agregar.")
                                       .arg(c.name, t.name));
            }
            // The columns were read before any was added, so an orden_id added just now gives
            // false here and causes no rebuild.
            if (estadoFisico && have.value(QStringLiteral("orden_id"))) {
                // The old form refuses a condition without order: rebuild it keeping every column.
                QStringList cols;
                // The loop above has added whatever the old table lacked, so the same list of
                // names fits both sides of the copy.
                for (const auto &c : t.columns)
                    cols.append(c.name);
                const QString list = cols.join(QStringLiteral(", "));
                db.execute(QStringLiteral("ALTER TABLE estado_fisico RENAME TO estado_fisico_old"));
                db.execute(Esquema::sqlCrearTabla(t));
                db.execute(QStringLiteral("INSERT INTO estado_fisico (%1) SELECT %1 FROM estado_fisico_old").arg(list));
                db.execute(QStringLiteral("DROP TABLE estado_fisico_old"));
            }
        }
        // Comes after the rebuild, because dropping estado_fisico_old takes its indexes with it.
        // Tables that were already there pass here too, so an index may exist already.
        for (const auto &i : t.indexes)
            db.execute(Esquema::sqlCrearIndice(i, true));
    }
    // Only tables made in this run are seeded: one that was already there keeps its rows as they
    // are, even if it has none.
    if (created.contains(QStringLiteral("roles")))
        _insertDefaultRoles(db);
    if (created.contains(QStringLiteral("tipos_equipo")))
        _insertDefaultTiposEquipo(db);
    if (created.contains(QStringLiteral("metodos_pago")))
        _insertDefaultMetodosPago(db);
    if (created.contains(QStringLiteral("permisos_rol")))
        _insertDefaultPermisosRol(db);
    _insertDefaultConfiguracion(db);
    _applyAlterTables(db);
}

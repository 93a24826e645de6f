// The schema of a new file, checked against an independent description of every table,
// column (name, declared type, NOT NULL, default, key), index and seed row, and against the
// program's own declaration of it (an older file brought up to it too).
#include "core/database/esquema.h"
#include "core/database/sqlite_service_conexion.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// table|column|type|notnull|default|pk   (one line per column, in column order)
const char *kColumns = R"(
clientes|id|INTEGER|0||1
clientes|nombre|TEXT|1||0
clientes|apellido|TEXT|1||0
clientes|telefono|TEXT|0||0
clientes|email|TEXT|0||0
clientes|direccion|TEXT|0||0
clientes|notas|TEXT|0||0
clientes|fecha_creacion|DATETIME|0|CURRENT_TIMESTAMP|0
clientes|ultima_modificacion|DATETIME|0|CURRENT_TIMESTAMP|0
clientes|rut_ruc|TEXT|0||0
clientes|tipo_contribuyente|TEXT|0||0
clientes|razon_social|TEXT|0||0
clientes|giro_comercial|TEXT|0||0
equipos|id|INTEGER|0||1
equipos|cliente_id|INTEGER|1||0
equipos|tipo|TEXT|1||0
equipos|marca|TEXT|0||0
equipos|modelo|TEXT|0||0
equipos|numero_serie|TEXT|0||0
equipos|observaciones|TEXT|0||0
equipos|created_at|TEXT|1||0
equipos|updated_at|TEXT|1||0
ordenes|id|INTEGER|0||1
ordenes|equipo_id|INTEGER|1||0
ordenes|cliente_id|INTEGER|1||0
ordenes|tecnico_asignado|TEXT|0||0
ordenes|estado|TEXT|0|'recepcion'|0
ordenes|problema_reportado|TEXT|0||0
ordenes|diagnostico|TEXT|0||0
ordenes|solucion|TEXT|0||0
ordenes|costo_mano_obra|REAL|0|0.0|0
ordenes|costo_repuestos|REAL|0|0.0|0
ordenes|costo_total|REAL|0|0.0|0
ordenes|fecha_ingreso|TEXT|1||0
ordenes|fecha_estimada|TEXT|0||0
ordenes|fecha_entrega|TEXT|0||0
ordenes|created_at|TEXT|1||0
ordenes|updated_at|TEXT|1||0
ordenes|pin_equipo|TEXT|0||0
ordenes|requiere_respaldo|INTEGER|0|0|0
ordenes|datos_a_respaldar|TEXT|0||0
ordenes|presupuesto_maximo|REAL|0||0
ordenes|sin_limite_presupuesto|INTEGER|0|0|0
ordenes|tipo_autorizacion|TEXT|0||0
ordenes|subtotal|REAL|0|0.0|0
ordenes|descuento|REAL|0|0.0|0
ordenes|impuesto|REAL|0|0.0|0
ordenes|total|REAL|0|0.0|0
fotos_equipos|id|INTEGER|0||1
fotos_equipos|equipo_id|INTEGER|1||0
fotos_equipos|ruta_foto|TEXT|1||0
fotos_equipos|descripcion|TEXT|0||0
fotos_equipos|fecha_captura|TEXT|1||0
estado_fisico|id|INTEGER|0||1
estado_fisico|orden_id|INTEGER|0||0
estado_fisico|equipo_id|INTEGER|0||0
estado_fisico|descripcion_estado|TEXT|0||0
estado_fisico|accesorios_entregados|TEXT|0||0
estado_fisico|observaciones|TEXT|0||0
estado_fisico|fecha_registro|TEXT|0||0
estado_fisico|registrado_por|TEXT|0||0
estado_fisico|rayones|INTEGER|0|0|0
estado_fisico|golpes|INTEGER|0|0|0
estado_fisico|falta_tornillos|INTEGER|0|0|0
estado_fisico|vidrio_roto|INTEGER|0|0|0
inventario|id|INTEGER|0||1
inventario|nombre|TEXT|1||0
inventario|descripcion|TEXT|0||0
inventario|codigo_interno|TEXT|0||0
inventario|stock_actual|INTEGER|0|0|0
inventario|stock_minimo|INTEGER|0|5|0
inventario|precio_compra|DECIMAL(10,2)|0||0
inventario|precio_venta|DECIMAL(10,2)|0||0
inventario|categoria|TEXT|0||0
inventario|ubicacion|TEXT|0||0
inventario|foto_path|TEXT|0||0
inventario|fecha_creacion|DATETIME|0|CURRENT_TIMESTAMP|0
inventario|created_at|TEXT|0||0
inventario|updated_at|TEXT|0||0
productos|id|INTEGER|0||1
productos|nombre|TEXT|1||0
productos|descripcion|TEXT|0||0
productos|codigo_interno|TEXT|0||0
productos|stock_actual|INTEGER|1|0|0
productos|stock_minimo|INTEGER|1|5|0
productos|precio_compra|REAL|0||0
productos|precio_venta|REAL|1||0
productos|ubicacion|TEXT|0||0
productos|foto_path|TEXT|0||0
productos|created_at|TEXT|1||0
productos|updated_at|TEXT|1||0
repuestos_orden|id|INTEGER|0||1
repuestos_orden|orden_id|INTEGER|1||0
repuestos_orden|inventario_id|INTEGER|0||0
repuestos_orden|nombre_manual|TEXT|0||0
repuestos_orden|es_manual|INTEGER|1|0|0
repuestos_orden|cantidad|INTEGER|1||0
repuestos_orden|precio_unitario|DECIMAL(10,2)|0||0
repuestos_orden|fecha_uso|DATETIME|0|CURRENT_TIMESTAMP|0
orden_repuestos|id|INTEGER|0||1
orden_repuestos|orden_id|INTEGER|1||0
orden_repuestos|producto_id|INTEGER|1||0
orden_repuestos|cantidad|INTEGER|1|1|0
orden_repuestos|precio_unitario|REAL|1|0.0|0
orden_repuestos|created_at|TEXT|1||0
pagos|id|INTEGER|0||1
pagos|orden_id|INTEGER|1||0
pagos|monto|DECIMAL(10,2)|1||0
pagos|metodo|TEXT|1||0
pagos|fecha_pago|DATETIME|0|CURRENT_TIMESTAMP|0
pagos|referencia|TEXT|0||0
pagos|notas|TEXT|0||0
pagos|metodo_pago_id|INTEGER|0||0
pagos|estado|TEXT|0|'completado'|0
configuracion|clave|TEXT|0||1
configuracion|valor|TEXT|1||0
roles|id|INTEGER|0||1
roles|nombre|TEXT|1||0
roles|descripcion|TEXT|0||0
roles|es_admin|INTEGER|1|0|0
roles|color|TEXT|1|'#3B82F6'|0
roles|created_at|TEXT|1||0
roles|updated_at|TEXT|1||0
tecnicos|id|INTEGER|0||1
tecnicos|nombre|TEXT|1||0
tecnicos|pin_hash|TEXT|1||0
tecnicos|rol|TEXT|1|'tecnico'|0
tecnicos|activo|INTEGER|1|1|0
tecnicos|created_at|TEXT|1||0
tecnicos|updated_at|TEXT|1||0
tecnicos|email|TEXT|0||0
tecnicos|telefono|TEXT|0||0
tecnicos|foto_path|TEXT|0||0
tecnicos|avatar_type|TEXT|0|'initials'|0
tecnicos|avatar_color|TEXT|0|'#3B82F6'|0
tecnicos|rol_id|INTEGER|0||0
tecnicos|pin_length|INTEGER|0||0
tecnicos|pin_fallos|INTEGER|1|0|0
tecnicos|pin_espera_hasta|TEXT|0||0
casos_tecnicos|id|INTEGER|0||1
casos_tecnicos|titulo_tecnico|TEXT|1||0
casos_tecnicos|tipo_equipo|TEXT|0||0
casos_tecnicos|descripcion_falla|TEXT|0||0
casos_tecnicos|solucion|TEXT|1||0
casos_tecnicos|orden_id_origen|INTEGER|0||0
casos_tecnicos|created_at|TEXT|1||0
notas_dashboard|id|INTEGER|0||1
notas_dashboard|texto|TEXT|1||0
notas_dashboard|created_at|TEXT|1||0
notas_dashboard|resuelta|INTEGER|0|0|0
tipos_equipo|id|INTEGER|0||1
tipos_equipo|nombre|TEXT|1||0
tipos_equipo|descripcion|TEXT|0||0
tipos_equipo|icono|TEXT|0||0
tipos_equipo|activo|INTEGER|0|1|0
tipos_equipo|orden|INTEGER|0|0|0
tipos_equipo|created_at|TEXT|1||0
tipos_equipo|updated_at|TEXT|1||0
metodos_pago|id|INTEGER|0||1
metodos_pago|nombre|TEXT|1||0
metodos_pago|descripcion|TEXT|0||0
metodos_pago|icono|TEXT|0||0
metodos_pago|requiere_referencia|INTEGER|0|0|0
metodos_pago|activo|INTEGER|0|1|0
metodos_pago|orden|INTEGER|0|0|0
metodos_pago|created_at|TEXT|1||0
metodos_pago|updated_at|TEXT|1||0
estados_orden_custom|id|INTEGER|0||1
estados_orden_custom|clave|TEXT|1||0
estados_orden_custom|nombre|TEXT|1||0
estados_orden_custom|descripcion|TEXT|0||0
estados_orden_custom|color|TEXT|1||0
estados_orden_custom|icono|TEXT|0||0
estados_orden_custom|orden|INTEGER|0|0|0
estados_orden_custom|activo|INTEGER|0|1|0
estados_orden_custom|created_at|TEXT|1||0
estados_orden_custom|updated_at|TEXT|1||0
permisos|id|INTEGER|0||1
permisos|tecnico_id|INTEGER|1||0
permisos|modulo|TEXT|1||0
permisos|puede_ver|INTEGER|0|1|0
permisos|puede_crear|INTEGER|0|0|0
permisos|puede_editar|INTEGER|0|0|0
permisos|puede_eliminar|INTEGER|0|0|0
permisos|created_at|TEXT|1||0
permisos|updated_at|TEXT|1||0
permisos_rol|id|INTEGER|0||1
permisos_rol|rol_id|INTEGER|1||0
permisos_rol|modulo|TEXT|1||0
permisos_rol|puede_ver|INTEGER|1|0|0
permisos_rol|puede_crear|INTEGER|1|0|0
permisos_rol|puede_editar|INTEGER|1|0|0
permisos_rol|puede_eliminar|INTEGER|1|0|0
historial_cambios|id|INTEGER|0||1
historial_cambios|orden_id|INTEGER|1||0
historial_cambios|campo|TEXT|1||0
historial_cambios|valor_anterior|TEXT|0||0
historial_cambios|valor_nuevo|TEXT|0||0
historial_cambios|usuario|TEXT|0||0
historial_cambios|fecha|TEXT|1||0
)";

// index|table|unique|columns (a trailing " DESC" where the index is descending)
const char *kIndexes = R"(
idx_clientes_nombre|clientes|0|nombre,apellido
idx_clientes_telefono|clientes|0|telefono
idx_equipos_cliente|equipos|0|cliente_id
idx_equipos_serie|equipos|0|numero_serie
idx_ordenes_estado|ordenes|0|estado
idx_ordenes_cliente|ordenes|0|cliente_id
idx_ordenes_equipo|ordenes|0|equipo_id
idx_ordenes_tecnico|ordenes|0|tecnico_asignado
idx_ordenes_fecha_ingreso|ordenes|0|fecha_ingreso
idx_ordenes_estado_fecha|ordenes|0|estado,fecha_ingreso
idx_fotos_equipos_equipo|fotos_equipos|0|equipo_id
idx_estado_fisico_orden|estado_fisico|0|orden_id
idx_estado_fisico_equipo|estado_fisico|0|equipo_id
idx_inventario_stock|inventario|0|stock_actual
idx_inventario_categoria|inventario|0|categoria
idx_productos_stock|productos|0|stock_actual
idx_productos_codigo|productos|0|codigo_interno
idx_repuestos_orden|repuestos_orden|0|orden_id
idx_repuestos_inventario|repuestos_orden|0|inventario_id
idx_orden_repuestos_orden|orden_repuestos|0|orden_id
idx_orden_repuestos_producto|orden_repuestos|0|producto_id
idx_pagos_orden|pagos|0|orden_id
idx_pagos_fecha|pagos|0|fecha_pago
idx_pagos_estado|pagos|0|estado
idx_tecnicos_activo|tecnicos|0|activo
idx_tecnicos_rol|tecnicos|0|rol
idx_casos_tecnicos_titulo|casos_tecnicos|0|titulo_tecnico
idx_casos_tecnicos_tipo_equipo|casos_tecnicos|0|tipo_equipo
idx_casos_tecnicos_created_at|casos_tecnicos|0|created_at DESC
idx_notas_dashboard_created_at|notas_dashboard|0|created_at DESC
idx_notas_dashboard_resuelta|notas_dashboard|0|resuelta
idx_tipos_equipo_activo|tipos_equipo|0|activo
idx_tipos_equipo_orden|tipos_equipo|0|orden
idx_metodos_pago_activo|metodos_pago|0|activo
idx_metodos_pago_orden|metodos_pago|0|orden
idx_estados_orden_custom_activo|estados_orden_custom|0|activo
idx_estados_orden_custom_orden|estados_orden_custom|0|orden
idx_estados_orden_custom_clave|estados_orden_custom|1|clave
idx_permisos_tecnico_id|permisos|0|tecnico_id
idx_permisos_modulo|permisos|0|modulo
idx_permisos_rol_rol_id|permisos_rol|0|rol_id
idx_permisos_rol_modulo|permisos_rol|0|modulo
idx_ordenes_estado_entrega|ordenes|0|estado,fecha_entrega
idx_equipos_creado|equipos|0|created_at DESC,id
idx_equipos_marca|equipos|0|marca
idx_clientes_sugerencias|clientes|0|nombre,apellido,id,telefono
idx_inventario_nombre|inventario|0|nombre
idx_ordenes_dia|ordenes_dia|0|dia,estado
idx_busqueda_orden|busqueda|0|orden
idx_busqueda_numero|busqueda|0|grupo,c2
idx_busqueda_numero_en_problema|busqueda|0|grupo
)";

// What the program derives from its own tables, after them: the orders of each day and state, the
// search index (its FTS5 table and the tables SQLite keeps for it) and the triggers that keep both.
const QStringList kDerivadas{"ordenes_dia",        "busqueda_pendientes", "busqueda",          "busqueda_fts",
                             "busqueda_fts_data",  "busqueda_fts_idx",    "busqueda_fts_config", "busqueda_gramas",
                             "busqueda_trigramas", "busqueda_codigos",
                             "busqueda_tramos"};
// The order counts, since derivadas compares this list with the triggers in the order they were
// made. Note that the group of busqueda_tramos has baja before cambio, unlike the others.
const QStringList kDisparadores{
    "ordenes_dia_alta",           "ordenes_dia_cambio",          "ordenes_dia_baja",
    "busqueda_ordenes_alta",      "busqueda_ordenes_cambio",     "busqueda_ordenes_baja",
    "busqueda_clientes_alta",     "busqueda_clientes_cambio",    "busqueda_clientes_baja",
    "busqueda_equipos_alta",      "busqueda_equipos_cambio",     "busqueda_equipos_baja",
    "busqueda_inventario_alta",   "busqueda_inventario_cambio",  "busqueda_inventario_baja",
    "busqueda_tramos_alta",       "busqueda_tramos_baja",        "busqueda_tramos_cambio"};

QStringList lines(const char *text)
{
    // The raw literals begin and end with a line break, so the empty parts are dropped; otherwise
    // they would count as expected lines.
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Joins the named columns of each row with bars, in the order of cols and not in the map's own.
// Columns left out, such as the time stamps, are not compared. NULL, empty text and a misspelt
// column name all give an empty cell, so this text can't tell them apart.
QString rowsText(const RowList &rows, const QStringList &cols)
{
    QStringList out;
    for (const auto &r : rows) {
        QStringList cells;
        for (const auto &c : cols)
            cells.append(r.value(c).toString());
        out.append(cells.join(QLatin1Char('|')));
    }
    return out.join(QLatin1Char('\n'));
}

// Every table (with its columns), index and trigger of a file, SQLite's own left out, one line
// each, sorted: tables by their columns (an older file's statement reads otherwise once columns
// are added to it), indexes and triggers by the statement SQLite keeps.
QStringList estructura(Database &db)
{
    QStringList lineas;
    // The names left out are those SQLite gives its own objects, such as sqlite_sequence, which
    // comes with AUTOINCREMENT, and the automatic indexes behind UNIQUE constraints. A constraint
    // of that kind on an ordinary table therefore doesn't show in the result.
    for (const auto &r :
         db.rawQuery(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"))) {
        const QString tipo = r.value(QStringLiteral("type")).toString();
        const QString nombre = r.value(QStringLiteral("name")).toString();
        // SQLite keeps a statement's text as it was written. Folding the white space keeps a
        // different line break or indent from counting as a difference, while any other change in
        // the text does count.
        const QString sql = r.value(QStringLiteral("sql")).toString().simplified();
        // A virtual table is compared by its statement, like an index or a trigger, because its
        // module and options stand only there and a list of columns would miss a change in them.
        if (tipo != QLatin1String("table") || sql.startsWith(QLatin1String("CREATE VIRTUAL"))) {
            lineas << QStringList{tipo, nombre, sql}.join(QLatin1Char('|'));
            continue;
        }
        QStringList columnas;
        // Reading by cid makes the position of a column part of the comparison: the same columns
        // in another order give another line.
        for (const auto &c : db.rawQuery(QStringLiteral("SELECT * FROM pragma_table_info(?) ORDER BY cid"), {nombre}))
            columnas << QStringList{c.value("name").toString(), c.value("type").toString(),
                                    c.value("notnull").toString(), c.value("dflt_value").toString(),
                                    c.value("pk").toString()}
                            .join(QLatin1Char(' '));
        lineas << QStringList{tipo, nombre, columnas.join(QStringLiteral(", "))}.join(QLatin1Char('|'));
    }
    // Sorting takes the order of creation out of the comparison, as a file brought up to date
    // makes its objects in another order than a new one. That order is checked by tablesAndColumns
    // and derivadas instead.
    lineas.sort();
    return lineas;
}

// The structure the declared schema makes, each statement as declared, in a database of its own.
QStringList estructuraDeclarada()
{
    Database::OpenOptions memoria;
    memoria.singleInstance = false;
    const auto db = Database::open(QLatin1String(Database::kInMemory), memoria);
    // The steps follow what each needs: a table before its indexes, the added columns once all
    // tables exist, and the derived objects last, since their triggers refer to those tables. ADD
    // COLUMN puts a column at the end of its table, so the list of added columns also settles
    // their positions.
    for (const Esquema::Table &t : Esquema::tablas()) {
        db->execute(Esquema::sqlCrearTabla(t));
        for (const Esquema::Index &i : t.indexes)
            db->execute(Esquema::sqlCrearIndice(i));
    }
    for (const Esquema::ColumnaAgregada &c : Esquema::columnasAgregadas())
        db->execute(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(c.tabla, c.columna.name, c.columna.declaration));
    for (const Esquema::Objeto &o : Esquema::derivados())
        db->execute(o.sql);
    // Read while the database is open; an in-memory one is gone once it is closed.
    QStringList lineas = estructura(*db);
    db->close();
    return lineas;
}

}  // namespace

// Each test makes its own TestWorkspace and changes it freely: some drop tables, others insert
// rows. seedRows and derivadas rely on starting from a new file, because they require tables to be
// empty that other tests write to.
class TstSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Compares twice: first the names of the tables in the order they were made, then every
    // column, line by line, in the order of kColumns. A new table or column needs its line in
    // kColumns at the same position the file gives it.
    void tablesAndColumns()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        QStringList expected = lines(kColumns);
        QStringList tables;
        // The table is the first field of each line. Collecting each name once gives the tables in
        // the order of the description, used below both for the expected order and for reading the
        // columns.
        for (const auto &l : expected) {
            const QString t = l.section(QLatin1Char('|'), 0, 0);
            if (!tables.contains(t))
                tables.append(t);
        }
        // Guards the description itself, so that a table lost from kColumns or one more added to
        // it shows here. The number changes with each table the program gains.
        QCOMPARE(tables.size(), 21);

        QStringList actualTables;
        // The rowid of sqlite_master stands for the order of creation. The derived tables are
        // skipped, because derivadas checks them and their order.
        for (const auto &r : db.rawQuery(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
            if (!kDerivadas.contains(r.value(QStringLiteral("name")).toString()))
                actualTables.append(r.value(QStringLiteral("name")).toString());
        // Creation order, except estado_fisico which the rebuild recreates at the end.
        QStringList expectedOrder = tables;
        expectedOrder.removeOne(QStringLiteral("estado_fisico"));
        expectedOrder.append(QStringLiteral("estado_fisico"));
        // The orders' state history comes last, after the rebuild.
        expectedOrder.removeOne(QStringLiteral("historial_cambios"));
        // historial_cambios is already last in kColumns, but appending estado_fisico has just put
        // that table behind it, so it has to be moved again.
        expectedOrder.append(QStringLiteral("historial_cambios"));
        QCOMPARE(actualTables, expectedOrder);

        QStringList actual;
        for (const auto &t : tables) {
            for (const auto &r : db.rawQuery(QStringLiteral("SELECT * FROM pragma_table_info(?) ORDER BY cid"), {t})) {
                actual.append(QStringList{t, r.value("name").toString(), r.value("type").toString(),
                                          r.value("notnull").toString(), r.value("dflt_value").toString(),
                                          r.value("pk").toString()}
                                  .join(QLatin1Char('|')));
            }
        }
        // Goes up to the longer of the two lists. value() gives empty text past the end, so a
        // missing or surplus column fails at its own line, and the message shows the first line
        // that differs instead of two long lists.
        for (int i = 0; i < qMax(actual.size(), expected.size()); ++i)
            QCOMPARE(actual.value(i), expected.value(i));
    }

    // A file made before the schema had the state history gets it at its next start.
    void historyTableAddedAtStart()
    {
        TestWorkspace ws;
        SQLiteService::database().execute(QStringLiteral("DROP TABLE historial_cambios"));
        // The table has to be missing while the database is closed, so that initDB meets the file
        // as it would at a program start. The connection is then asked for again, since the
        // earlier one is closed.
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        // Looks only for the table's name. That its columns come back as declared is checked by
        // olderFileIsBroughtUpToTheDeclaredSchema, which drops the same table.
        const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='historial_cambios'");
        QCOMPARE(SQLiteService::database().rawQuery(sql).size(), 1);
    }

    // Nothing a new file holds comes from anywhere but the declared schema, and the declared schema
    // is all there.
    void newFileHoldsTheDeclaredSchema()
    {
        TestWorkspace ws;
        // Compares in both directions: an object found only in the file fails just as one found
        // only in the declaration does. tablesAndColumns and indexes hold the same file against
        // lists written by hand, so a mistake in the declaration itself doesn't pass unseen.
        QCOMPARE(estructura(SQLiteService::database()), estructuraDeclarada());
    }

    // An older file that lacks a table, a derived table, an index, a trigger, later columns and the
    // final form of estado_fisico ends, after a start, as the declared schema says.
    void olderFileIsBroughtUpToTheDeclaredSchema()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        // The order matters. SQLite reads the whole schema again when a column is dropped and
        // fails on a trigger whose table is missing, so the two ALTER statements run while
        // everything is still in place. The triggers on the day counts are dropped by name, before
        // the table they write to. Dropping estado_fisico takes its indexes along, so the start
        // has to make those again as well.
        for (const char *sql :
             {"ALTER TABLE tecnicos DROP COLUMN pin_espera_hasta", "ALTER TABLE tecnicos DROP COLUMN pin_fallos",
              // The day counts as a file made before them lacks them: the table with its triggers.
              "DROP TRIGGER ordenes_dia_alta", "DROP TRIGGER ordenes_dia_cambio", "DROP TRIGGER ordenes_dia_baja",
              "DROP TABLE historial_cambios", "DROP TABLE ordenes_dia", "DROP INDEX idx_equipos_marca",
              "DROP INDEX idx_tecnicos_rol", "DROP TRIGGER busqueda_clientes_alta", "DROP TABLE estado_fisico",
              // The lookup's index as the build before made it.
              "DROP INDEX idx_clientes_sugerencias",
              "CREATE INDEX idx_clientes_nombre_nocase ON clientes(nombre COLLATE NOCASE, apellido COLLATE NOCASE)",
              "CREATE TABLE estado_fisico (id INTEGER PRIMARY KEY AUTOINCREMENT, orden_id INTEGER NOT "
              "NULL, equipo_id INTEGER, rayones INTEGER DEFAULT 0, golpes INTEGER DEFAULT 0, "
              "falta_tornillos INTEGER DEFAULT 0, vidrio_roto INTEGER DEFAULT 0, observaciones TEXT)"})
            db.execute(QString::fromLatin1(sql));
        // Makes sure the statements above really changed the structure. Without it the last
        // comparison could pass on a file that had needed no repair.
        QVERIFY(estructura(db) != estructuraDeclarada());
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        // Equality also demands that things are gone: idx_clientes_nombre_nocase, made above, is
        // not in the declaration and must have been removed by the start. The database is asked
        // for anew because db refers to the connection that was closed.
        QCOMPARE(estructura(SQLiteService::database()), estructuraDeclarada());
    }

    // With AUTOINCREMENT SQLite never gives the id of a deleted row to a new one, so a number kept
    // elsewhere can't come to mean another record.
    void autoincrementKeys()
    {
        TestWorkspace ws;
        const auto rows = SQLiteService::database().rawQuery(
            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
        for (const auto &r : rows) {
            const QString sql = r.value(QStringLiteral("sql")).toString();
            if (kDerivadas.contains(r.value(QStringLiteral("name")).toString()))
                continue;
            // The key of configuracion is the text in clave, and SQLite allows AUTOINCREMENT only
            // on an INTEGER PRIMARY KEY. For the other tables the phrase is searched for
            // literally, so their declarations must keep this wording and spacing.
            if (r.value(QStringLiteral("name")) == QLatin1String("configuracion"))
                QVERIFY(!sql.contains(QLatin1String("AUTOINCREMENT")));
            else
                QVERIFY2(sql.contains(QLatin1String("id INTEGER PRIMARY KEY AUTOINCREMENT")), qPrintable(sql));
        }
    }

    // Builds a line for each index in the form kIndexes uses and compares the two lists. Only
    // names starting with idx_ are taken, so the unique code of inventario doesn't appear here;
    // uniqueProductCode tests that by inserting rows.
    void indexes()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        QStringList actual;
        for (const auto &r : db.rawQuery(QStringLiteral(
                 "SELECT name, tbl_name FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%'"))) {
            const QString name = r.value(QStringLiteral("name")).toString();
            QStringList cols;
            for (const auto &c :
                 db.rawQuery(QStringLiteral("SELECT name, desc FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                             {name}))
                cols.append(c.value(QStringLiteral("name")).toString() +
                            (c.value(QStringLiteral("desc")).toInt() ? QStringLiteral(" DESC") : QString()));
            // Whether an index is unique is known only from the list of its table's indexes. The
            // word is a keyword in SQL, hence the quotes. The row is sure to exist, because name
            // and table both come from the same line of sqlite_master.
            const auto unique = db.rawQuery(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                                            {r.value(QStringLiteral("tbl_name")), name});
            actual.append(QStringList{name, r.value(QStringLiteral("tbl_name")).toString(),
                                      unique.first().value(QStringLiteral("unique")).toString(),
                                      cols.join(QLatin1Char(','))}
                              .join(QLatin1Char('|')));
        }
        QStringList expected = lines(kIndexes);
        // The query above sets no order and kIndexes follows none that matters, so both are sorted
        // before they are compared.
        actual.sort();
        expected.sort();
        QCOMPARE(actual, expected);
    }

    // Checks what a new file contains before anyone has used it: the exact seed rows with their
    // ids, their time stamps, the tables that must be empty and the version of the schema.
    void seedRows()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        // The ids are compared as well because the rows of permisos_rol further down refer to the
        // roles by these numbers. Seeding the roles in another order would hand their permissions
        // to the wrong ones.
        QCOMPARE(rowsText(db.rawQuery(QStringLiteral("SELECT * FROM roles ORDER BY id")),
                          {"id", "nombre", "descripcion", "es_admin", "color"}),
                 QStringLiteral("1|Técnico|Repara equipos|0|#3B82F6\n"
                                "2|Atención|Atiende clientes|0|#10B981\n"
                                "3|Encargado|Supervisa|0|#F59E0B\n"
                                "4|Administrador|Control total|1|#EF4444\n"
                                "5|Gerente|Reportes|0|#8B5CF6"));
        // The gap between 3 and 999 in the last column keeps "Otros" behind types added later with
        // numbers in between.
        QCOMPARE(rowsText(db.rawQuery(QStringLiteral("SELECT * FROM tipos_equipo ORDER BY id")),
                          {"id", "nombre", "descripcion", "icono", "activo", "orden"}),
                 QStringLiteral("1|Computadora|Equipos de escritorio, laptops y all-in-one|laptop|1|1\n"
                                "2|Celular|Smartphones y teléfonos móviles|smartphone|1|2\n"
                                "3|Tablet|Tabletas y dispositivos móviles|tablet|1|3\n"
                                "4|Otros|Equipos no categorizados|wrench|1|999"));
        QCOMPARE(rowsText(db.rawQuery(QStringLiteral("SELECT * FROM metodos_pago ORDER BY id")),
                          {"id", "nombre", "descripcion", "icono", "requiere_referencia", "activo", "orden"}),
                 QStringLiteral("1|Efectivo|Pago en efectivo al momento de la entrega|banknote|0|1|1\n"
                                "2|Tarjeta|Tarjeta de débito o crédito|credit-card|1|1|2\n"
                                "3|Transferencia|Transferencia bancaria o electrónica|building|1|1|3"));
        // Five modules for each of the five roles, written in the order 4, 1, 2, 3, 5. The last
        // four figures are see, create, edit and delete: 11|2|ordenes|1|1|1|0 lets role 2,
        // Atención, do everything with orders except delete them.
        QCOMPARE(rowsText(db.rawQuery(QStringLiteral("SELECT * FROM permisos_rol ORDER BY id")),
                          {"id", "rol_id", "modulo", "puede_ver", "puede_crear", "puede_editar", "puede_eliminar"}),
                 QStringLiteral("1|4|ordenes|1|1|1|1\n2|4|clientes|1|1|1|1\n3|4|inventario|1|1|1|1\n"
                                "4|4|reportes|1|1|1|1\n5|4|configuracion|1|1|1|1\n"
                                "6|1|ordenes|1|0|0|0\n7|1|clientes|1|0|0|0\n8|1|inventario|1|0|0|0\n"
                                "9|1|reportes|1|0|0|0\n10|1|configuracion|0|0|0|0\n"
                                "11|2|ordenes|1|1|1|0\n12|2|clientes|1|1|1|0\n13|2|inventario|1|0|0|0\n"
                                "14|2|reportes|0|0|0|0\n15|2|configuracion|0|0|0|0\n"
                                "16|3|ordenes|1|1|1|1\n17|3|clientes|1|1|1|1\n18|3|inventario|1|1|1|1\n"
                                "19|3|reportes|1|0|0|0\n20|3|configuracion|0|0|0|0\n"
                                "21|5|ordenes|1|1|1|1\n22|5|clientes|1|1|1|1\n23|5|inventario|1|1|1|1\n"
                                "24|5|reportes|1|1|1|1\n25|5|configuracion|1|0|0|0"));
        // This table has no numeric id, so the rowid gives the order in which the settings were
        // written. Reordering the seeds fails the test even if every value stays the same.
        QCOMPARE(rowsText(db.rawQuery(QStringLiteral("SELECT * FROM configuracion ORDER BY rowid")), {"clave", "valor"}),
                 QStringLiteral("nombre_taller|Mi Taller\nmoneda|USD\nidioma|es\ndark_mode|true\nversion_db|1\n"
                                "taller_nombre|Mi Taller\ntaller_logo_path|\n"
                                "app_titulo|Sistema de Gestión Quorvex Workshop\nmostrar_nombre_taller|1\n"
                                "requiere_autenticacion|1\ntaller.impuesto_habilitado|false\n"
                                "taller.impuesto_tasa|0.00\ntaller.moneda_defecto|USD"));
        // One time stamp per seeded table, ISO-8601 local time.
        for (const char *t : {"roles", "tipos_equipo", "metodos_pago"}) {
            // A single distinct value shows that all rows of a table got one common stamp rather
            // than the time of each insert. With that, comparing the two minimums is enough to see
            // that a new row starts with updated_at equal to created_at.
            const auto r = db.rawQuery(QStringLiteral("SELECT COUNT(DISTINCT created_at) AS n, MIN(created_at) AS c, "
                                                      "MIN(updated_at) AS u FROM %1")
                                           .arg(QLatin1String(t)));
            QCOMPARE(r.first().value("n").toInt(), 1);
            QCOMPARE(r.first().value("c"), r.first().value("u"));
            // Exactly three digits of milliseconds and no zone at the end. The fixed width is what
            // lets these stamps be compared and sorted as plain text.
            QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)"))
                        .match(r.first().value("c").toString())
                        .hasMatch());
        }
        // These tables are filled only by use, so a row in one of them on a new file means that a
        // seed went to the wrong place.
        for (const char *t : {"clientes", "equipos", "ordenes", "tecnicos", "inventario", "estado_fisico",
                               "estados_orden_custom", "permisos", "repuestos_orden"})
            QCOMPARE(db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(t))).first().value("n").toInt(), 0);
        // This is the number SQLite keeps in the file itself, apart from the version_db setting
        // above, which stays at 1. A further migration has to raise the figure here.
        QCOMPARE(db.userVersion(), 4);
    }

    // The derived tables and their triggers, in the order a new file makes them, after the
    // program's own tables; nothing in them on a new file but the empty counts.
    void derivadas()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        QStringList tablas, disparadores;
        for (const auto &r : db.rawQuery(QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY rowid"))) {
            const QString nombre = r.value(QStringLiteral("name")).toString();
            // Triggers are picked out first because their names begin with busqueda or ordenes_dia
            // too. The table ordenes_dia is matched by its full name, and indexes fall through all
            // the branches.
            if (r.value(QStringLiteral("type")) == QLatin1String("trigger"))
                disparadores << nombre;
            else if (r.value(QStringLiteral("type")) == QLatin1String("table") && nombre.startsWith(QLatin1String("busqueda")))
                tablas << nombre;
            else if (nombre == QLatin1String("ordenes_dia"))
                tablas << nombre;
        }
        // Lists in order of creation, not sorted, so moving a derived object in the declaration
        // means moving it in kDerivadas or kDisparadores as well.
        QCOMPARE(tablas, kDerivadas);
        QCOMPARE(disparadores, kDisparadores);
        for (const QString &t : kDerivadas) {
            // FTS5 keeps rows of its own in its data and config tables even when nothing is
            // indexed, so a count of 0 can't be asked of this group.
            if (t.startsWith(QLatin1String("busqueda_fts")))
                continue;
            QCOMPARE(db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(t)).first().value("n").toInt(), 0);
        }
    }

    // The final form allows a record that belongs to a device and to no order. The older form,
    // built in olderFileIsBroughtUpToTheDeclaredSchema, has orden_id NOT NULL and no
    // descripcion_estado, so this insert would fail there.
    void estadoFisicoFinalForm()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const qint64 id = db.insert(QStringLiteral("estado_fisico"),
                                    {{"equipo_id", 3}, {"descripcion_estado", "Pantalla rayada"}});
        QVERIFY(id > 0);
        const auto row = db.rawQuery(QStringLiteral("SELECT * FROM estado_fisico WHERE id = ?"), {id}).first();
        QVERIFY(row.value("orden_id").isNull());
        // Not given in the insert, so the 0 comes from the column's default; without it the mark
        // would be NULL.
        QCOMPARE(row.value("rayones").toInt(), 0);
    }

    void uniqueProductCode()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        // Has no code of its own. Each copy below adds one, so the rows differ in nothing but the
        // value under test.
        const QVariantMap base{{"nombre", "Pantalla"}, {"precio_venta", 10.0}};
        QVariantMap a = base, b = base;
        a.insert("codigo_interno", QVariant());
        b.insert("codigo_interno", QVariant());
        db.insert("inventario", a);
        db.insert("inventario", b);  // two NULL codes never clash
        QVariantMap c = base, d = base;
        c.insert("codigo_interno", "ABC-1");
        d.insert("codigo_interno", "ABC-1");
        db.insert("inventario", c);
        try {
            db.insert("inventario", d);
            // Reached only if the insert went through. The exception jumps past it, and the
            // handler then checks that the code was the cause, not some other error.
            QFAIL("a second equal code was accepted");
        } catch (const DatabaseException &e) {
            QVERIFY(e.isUniqueConstraintError());
        }
        // Empty text is a value like any other to a UNIQUE rule, unlike NULL, so only one product
        // may have it. A product without a code has to be stored with NULL.
        QVariantMap e1 = base, e2 = base;
        e1.insert("codigo_interno", "");
        e2.insert("codigo_interno", "");
        db.insert("inventario", e1);
        QVERIFY_THROWS_EXCEPTION(DatabaseException, db.insert("inventario", e2));
        // Two rows without a code, one ABC-1 and one with empty text make 4; neither refused
        // insert left a row behind.
        QCOMPARE(db.rawQuery("SELECT COUNT(*) AS n FROM inventario").first().value("n").toInt(), 4);
    }

    // Both directions are tried: an order that names a customer and a device which don't exist is
    // accepted, and a customer can be deleted while a device still refers to it. Code that deletes
    // a customer must therefore deal with the dependent rows itself.
    void foreignKeysNotEnforced()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const qint64 cliente = db.insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        db.insert("equipos", {{"cliente_id", cliente}, {"tipo", "Celular"}, {"created_at", "x"}, {"updated_at", "x"}});
        db.insert("ordenes", {{"cliente_id", 999}, {"equipo_id", 999}, {"fecha_ingreso", "2025-01-01"},
                              {"created_at", "x"}, {"updated_at", "x"}});
        db.remove("clientes", "id = ?", {cliente});
        // The device is still there, so the deletion was neither refused nor passed on to it.
        QCOMPARE(db.rawQuery("SELECT COUNT(*) AS n FROM equipos").first().value("n").toInt(), 1);
    }

    // Sorting by name alone would end with Tablet. It is the 999 in orden that puts "Otros" last,
    // with the name deciding only between equal numbers.
    void otrosSortsLast()
    {
        TestWorkspace ws;
        const auto rows = SQLiteService::database().rawQuery(
            QStringLiteral("SELECT nombre FROM tipos_equipo WHERE activo = 1 ORDER BY orden, nombre"));
        QCOMPARE(rows.last().value("nombre").toString(), QStringLiteral("Otros"));
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"

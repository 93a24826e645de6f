/*
 * Keeps in one place the schema of the program's SQLite database, as lists of definitions and the
 * SQL text built from them; nothing here opens a connection. The base tables are built once and
 * looked up by name, and sqlCrearTabla and sqlCrearIndice turn them into statements. A second
 * group is derived from the base rows: the day counts of the orders and the search index. Its
 * triggers recount a day on the spot, while for the search index they note changed rows in
 * busqueda_pendientes. Within derivados() a table comes before the indexes and triggers set on it,
 * so the list can be run from first to last.
 */
#include "core/database/esquema.h"


#include <algorithm>

using Esquema::Column;
using Esquema::Index;
using Esquema::Objeto;
using Esquema::Table;

namespace {

// AUTOINCREMENT makes SQLite keep the highest id handed out per table, so the id of a deleted row
// is not given to a later one. A stale reference to an old id therefore cannot come to mean a new
// row.
const QString kPk = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");

// Builds the base tables as data: name, columns, table constraints, indexes. The order is mostly
// parents first but need not be, since SQLite looks for a REFERENCES parent when rows are written
// and not at CREATE TABLE: pagos names metodos_pago, which comes later. The ON DELETE rules
// described below act only on connections with foreign_keys turned on.
QList<Table> construirTablas()
{
    QList<Table> t;
    // CURRENT_TIMESTAMP gives UTC text such as "2024-03-05 14:00:00", and it is applied on insert
    // alone: an UPDATE that does not set ultima_modificacion leaves the old value there.
    t.append({QStringLiteral("clientes"),
              {{"id", kPk},
               {"nombre", "TEXT NOT NULL"},
               {"apellido", "TEXT NOT NULL"},
               {"telefono", "TEXT"},
               {"email", "TEXT"},
               {"direccion", "TEXT"},
               {"notas", "TEXT"},
               {"fecha_creacion", "DATETIME DEFAULT CURRENT_TIMESTAMP"},
               {"ultima_modificacion", "DATETIME DEFAULT CURRENT_TIMESTAMP"},
               {"rut_ruc", "TEXT"},
               {"tipo_contribuyente", "TEXT"},
               {"razon_social", "TEXT"},
               {"giro_comercial", "TEXT"}},
              {},
              {{"idx_clientes_nombre", "clientes(nombre, apellido)"},
               {"idx_clientes_telefono", "clientes(telefono)"}}});
    // The cascade removes a customer's devices with the customer, but ordenes refers to clientes
    // without an action, so deleting a customer who has orders fails as a whole and the devices
    // stay too.
    t.append({QStringLiteral("equipos"),
              {{"id", kPk},
               {"cliente_id", "INTEGER NOT NULL"},
               {"tipo", "TEXT NOT NULL"},
               {"marca", "TEXT"},
               {"modelo", "TEXT"},
               {"numero_serie", "TEXT"},
               {"observaciones", "TEXT"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"}},
              {"FOREIGN KEY (cliente_id) REFERENCES clientes(id) ON DELETE CASCADE"},
              {{"idx_equipos_cliente", "equipos(cliente_id)"}, {"idx_equipos_serie", "equipos(numero_serie)"}}});
    // Both parents are referenced without an ON DELETE action: a customer or a device with orders
    // cannot be deleted until those orders are gone. The triggers of the day counts read
    // fecha_ingreso, estado, costo_total and fecha_entrega by name, and those of the search index
    // name columns of this table too, so renaming a column here means changing them as well.
    // estado may be NULL, which is why the day counts compare it with IS.
    t.append({QStringLiteral("ordenes"),
              {{"id", kPk},
               {"equipo_id", "INTEGER NOT NULL"},
               {"cliente_id", "INTEGER NOT NULL"},
               {"tecnico_asignado", "TEXT"},
               {"estado", "TEXT DEFAULT 'recepcion'"},
               {"problema_reportado", "TEXT"},
               {"diagnostico", "TEXT"},
               {"solucion", "TEXT"},
               {"costo_mano_obra", "REAL DEFAULT 0.0"},
               {"costo_repuestos", "REAL DEFAULT 0.0"},
               {"costo_total", "REAL DEFAULT 0.0"},
               {"fecha_ingreso", "TEXT NOT NULL"},
               {"fecha_estimada", "TEXT"},
               {"fecha_entrega", "TEXT"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"},
               {"pin_equipo", "TEXT"},
               {"requiere_respaldo", "INTEGER DEFAULT 0"},
               {"datos_a_respaldar", "TEXT"},
               {"presupuesto_maximo", "REAL"},
               {"sin_limite_presupuesto", "INTEGER DEFAULT 0"},
               {"tipo_autorizacion", "TEXT"},
               {"subtotal", "REAL DEFAULT 0.0"},
               {"descuento", "REAL DEFAULT 0.0"},
               {"impuesto", "REAL DEFAULT 0.0"},
               {"total", "REAL DEFAULT 0.0"}},
              {"FOREIGN KEY (cliente_id) REFERENCES clientes(id)", "FOREIGN KEY (equipo_id) REFERENCES equipos(id)"},
              {{"idx_ordenes_estado", "ordenes(estado)"},
               {"idx_ordenes_cliente", "ordenes(cliente_id)"},
               {"idx_ordenes_equipo", "ordenes(equipo_id)"},
               {"idx_ordenes_tecnico", "ordenes(tecnico_asignado)"},
               {"idx_ordenes_fecha_ingreso", "ordenes(fecha_ingreso)"},
               // The order board reads each state's orders newest first, a page at a time.
               {"idx_ordenes_estado_fecha", "ordenes(estado, fecha_ingreso)"}}});
    t.append({QStringLiteral("fotos_equipos"),
              {{"id", kPk},
               {"equipo_id", "INTEGER NOT NULL"},
               {"ruta_foto", "TEXT NOT NULL"},
               {"descripcion", "TEXT"},
               {"fecha_captura", "TEXT NOT NULL"}},
              {"FOREIGN KEY (equipo_id) REFERENCES equipos(id) ON DELETE CASCADE"},
              {{"idx_fotos_equipos_equipo", "fotos_equipos(equipo_id)"}}});
    // The two parents are treated differently: the record goes with its order, but outlives its
    // device with equipo_id set to NULL. SET NULL needs that column to stay nullable.
    t.append({QStringLiteral("estado_fisico"),
              {{"id", kPk},
               {"orden_id", "INTEGER"},
               {"equipo_id", "INTEGER"},
               {"descripcion_estado", "TEXT"},
               {"accesorios_entregados", "TEXT"},
               {"observaciones", "TEXT"},
               {"fecha_registro", "TEXT"},
               {"registrado_por", "TEXT"},
               {"rayones", "INTEGER DEFAULT 0"},
               {"golpes", "INTEGER DEFAULT 0"},
               {"falta_tornillos", "INTEGER DEFAULT 0"},
               {"vidrio_roto", "INTEGER DEFAULT 0"}},
              {"FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE",
               "FOREIGN KEY (equipo_id) REFERENCES equipos(id) ON DELETE SET NULL"},
              {{"idx_estado_fisico_orden", "estado_fisico(orden_id)"},
               {"idx_estado_fisico_equipo", "estado_fisico(equipo_id)"}}});
    // UNIQUE lets any number of rows have a NULL codigo_interno, but an empty text is a value like
    // another, so two rows with '' clash: an item without a code has to be stored with NULL.
    // DECIMAL(10,2) is only a numeric affinity to SQLite, which neither rounds nor limits what is
    // stored: 12.345 stays 12.345.
    t.append({QStringLiteral("inventario"),
              {{"id", kPk},
               {"nombre", "TEXT NOT NULL"},
               {"descripcion", "TEXT"},
               {"codigo_interno", "TEXT UNIQUE"},
               {"stock_actual", "INTEGER DEFAULT 0"},
               {"stock_minimo", "INTEGER DEFAULT 5"},
               {"precio_compra", "DECIMAL(10,2)"},
               {"precio_venta", "DECIMAL(10,2)"},
               {"categoria", "TEXT"},
               {"ubicacion", "TEXT"},
               {"foto_path", "TEXT"},
               {"fecha_creacion", "DATETIME DEFAULT CURRENT_TIMESTAMP"},
               {"created_at", "TEXT"},
               {"updated_at", "TEXT"}},
              {},
              {{"idx_inventario_stock", "inventario(stock_actual)"},
               {"idx_inventario_categoria", "inventario(categoria)"}}});
    // Close to inventario but not interchangeable with it: codigo_interno may repeat here (its
    // index is a plain one), and precio_venta is required and has no default, so an insert that
    // leaves it out fails.
    t.append({QStringLiteral("productos"),
              {{"id", kPk},
               {"nombre", "TEXT NOT NULL"},
               {"descripcion", "TEXT"},
               {"codigo_interno", "TEXT"},
               {"stock_actual", "INTEGER NOT NULL DEFAULT 0"},
               {"stock_minimo", "INTEGER NOT NULL DEFAULT 5"},
               {"precio_compra", "REAL"},
               {"precio_venta", "REAL NOT NULL"},
               {"ubicacion", "TEXT"},
               {"foto_path", "TEXT"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"}},
              {},
              {{"idx_productos_stock", "productos(stock_actual)"},
               {"idx_productos_codigo", "productos(codigo_interno)"}}});
    // Not to be confused with orden_repuestos: this one points to inventario, that one to
    // productos. inventario_id is nullable, so a line can stand without a stock item, with
    // nombre_manual for its name. The reference has no action, so an inventory item used in an
    // order cannot be deleted.
    t.append({QStringLiteral("repuestos_orden"),
              {{"id", kPk},
               {"orden_id", "INTEGER NOT NULL"},
               {"inventario_id", "INTEGER"},
               {"nombre_manual", "TEXT"},
               {"es_manual", "INTEGER NOT NULL DEFAULT 0"},
               {"cantidad", "INTEGER NOT NULL"},
               {"precio_unitario", "DECIMAL(10,2)"},
               {"fecha_uso", "DATETIME DEFAULT CURRENT_TIMESTAMP"}},
              {"FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE",
               "FOREIGN KEY (inventario_id) REFERENCES inventario(id)"},
              {{"idx_repuestos_orden", "repuestos_orden(orden_id)"},
               {"idx_repuestos_inventario", "repuestos_orden(inventario_id)"}}});
    // The parts lines that point to productos. A product in use is protected by RESTRICT, which
    // refuses its deletion at once, even on a deferred constraint; the lines themselves go with
    // their order.
    t.append({QStringLiteral("orden_repuestos"),
              {{"id", kPk},
               {"orden_id", "INTEGER NOT NULL"},
               {"producto_id", "INTEGER NOT NULL"},
               {"cantidad", "INTEGER NOT NULL DEFAULT 1"},
               {"precio_unitario", "REAL NOT NULL DEFAULT 0.0"},
               {"created_at", "TEXT NOT NULL"}},
              {"FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE",
               "FOREIGN KEY (producto_id) REFERENCES productos(id) ON DELETE RESTRICT"},
              {{"idx_orden_repuestos_orden", "orden_repuestos(orden_id)"},
               {"idx_orden_repuestos_producto", "orden_repuestos(producto_id)"}}});
    // The method is kept twice: metodo is required text, metodo_pago_id an optional link. Deleting
    // a payment method sets the link to NULL and leaves the payment readable by its text. Deleting
    // an order deletes its payments.
    t.append({QStringLiteral("pagos"),
              {{"id", kPk},
               {"orden_id", "INTEGER NOT NULL"},
               {"monto", "DECIMAL(10,2) NOT NULL"},
               {"metodo", "TEXT NOT NULL"},
               {"fecha_pago", "DATETIME DEFAULT CURRENT_TIMESTAMP"},
               {"referencia", "TEXT"},
               {"notas", "TEXT"},
               {"metodo_pago_id", "INTEGER"},
               {"estado", "TEXT DEFAULT 'completado'"}},
              {"FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE",
               "FOREIGN KEY (metodo_pago_id) REFERENCES metodos_pago(id) ON DELETE SET NULL"},
              {{"idx_pagos_orden", "pagos(orden_id)"},
               {"idx_pagos_fecha", "pagos(fecha_pago)"},
               {"idx_pagos_estado", "pagos(estado)"}}});
    t.append({QStringLiteral("configuracion"), {{"clave", "TEXT PRIMARY KEY"}, {"valor", "TEXT NOT NULL"}}, {}, {}});
    t.append({QStringLiteral("roles"),
              {{"id", kPk},
               {"nombre", "TEXT NOT NULL UNIQUE"},
               {"descripcion", "TEXT"},
               {"es_admin", "INTEGER NOT NULL DEFAULT 0"},
               {"color", "TEXT NOT NULL DEFAULT '#3B82F6'"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"}},
              {},
              {}});
    // The reference to roles is written in the column's own declaration, with no action, so a role
    // still assigned to a technician cannot be deleted. The list is not the whole table:
    // pin_length, pin_fallos and pin_espera_hasta are in columnasAgregadas(), and a table made
    // from this definition alone lacks them.
    t.append({QStringLiteral("tecnicos"),
              {{"id", kPk},
               {"nombre", "TEXT NOT NULL"},
               {"pin_hash", "TEXT NOT NULL"},
               {"rol", "TEXT NOT NULL DEFAULT 'tecnico'"},
               {"activo", "INTEGER NOT NULL DEFAULT 1"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"},
               {"email", "TEXT"},
               {"telefono", "TEXT"},
               {"foto_path", "TEXT"},
               {"avatar_type", "TEXT DEFAULT 'initials'"},
               {"avatar_color", "TEXT DEFAULT '#3B82F6'"},
               {"rol_id", "INTEGER REFERENCES roles(id)"}},
              {},
              {{"idx_tecnicos_activo", "tecnicos(activo)"}, {"idx_tecnicos_rol", "tecnicos(rol)"}}});
    // A case outlives the order it came from: orden_id_origen turns NULL when that order is
    // deleted, so readers have to accept a case without an order.
    t.append({QStringLiteral("casos_tecnicos"),
              {{"id", kPk},
               {"titulo_tecnico", "TEXT NOT NULL"},
               {"tipo_equipo", "TEXT"},
               {"descripcion_falla", "TEXT"},
               {"solucion", "TEXT NOT NULL"},
               {"orden_id_origen", "INTEGER"},
               {"created_at", "TEXT NOT NULL"}},
              {"FOREIGN KEY (orden_id_origen) REFERENCES ordenes(id) ON DELETE SET NULL"},
              {{"idx_casos_tecnicos_titulo", "casos_tecnicos(titulo_tecnico)"},
               {"idx_casos_tecnicos_tipo_equipo", "casos_tecnicos(tipo_equipo)"},
               {"idx_casos_tecnicos_created_at", "casos_tecnicos(created_at DESC)"}}});
    t.append({QStringLiteral("notas_dashboard"),
              {{"id", kPk},
               {"texto", "TEXT NOT NULL"},
               {"created_at", "TEXT NOT NULL"},
               {"resuelta", "INTEGER DEFAULT 0"}},
              {},
              {{"idx_notas_dashboard_created_at", "notas_dashboard(created_at DESC)"},
               {"idx_notas_dashboard_resuelta", "notas_dashboard(resuelta)"}}});
    t.append({QStringLiteral("tipos_equipo"),
              {{"id", kPk},
               {"nombre", "TEXT NOT NULL"},
               {"descripcion", "TEXT"},
               {"icono", "TEXT"},
               {"activo", "INTEGER DEFAULT 1"},
               {"orden", "INTEGER DEFAULT 0"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"}},
              {},
              {{"idx_tipos_equipo_activo", "tipos_equipo(activo)"}, {"idx_tipos_equipo_orden", "tipos_equipo(orden)"}}});
    t.append({QStringLiteral("metodos_pago"),
              {{"id", kPk},
               {"nombre", "TEXT NOT NULL"},
               {"descripcion", "TEXT"},
               {"icono", "TEXT"},
               {"requiere_referencia", "INTEGER DEFAULT 0"},
               {"activo", "INTEGER DEFAULT 1"},
               {"orden", "INTEGER DEFAULT 0"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"}},
              {},
              {{"idx_metodos_pago_activo", "metodos_pago(activo)"}, {"idx_metodos_pago_orden", "metodos_pago(orden)"}}});
    // The third value of an index entry marks it unique; sqlCrearIndice writes UNIQUE for it.
    t.append({QStringLiteral("estados_orden_custom"),
              {{"id", kPk},
               {"clave", "TEXT NOT NULL UNIQUE"},
               {"nombre", "TEXT NOT NULL"},
               {"descripcion", "TEXT"},
               {"color", "TEXT NOT NULL"},
               {"icono", "TEXT"},
               {"orden", "INTEGER DEFAULT 0"},
               {"activo", "INTEGER DEFAULT 1"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"}},
              {},
              {{"idx_estados_orden_custom_activo", "estados_orden_custom(activo)"},
               {"idx_estados_orden_custom_orden", "estados_orden_custom(orden)"},
               {"idx_estados_orden_custom_clave", "estados_orden_custom(clave)", true}}});
    // One row per technician and module, by the UNIQUE pair. Mind the defaults when inserting only
    // some of the columns: puede_ver starts at 1 here, while in permisos_rol it starts at 0, and
    // here the four flags may also be NULL.
    t.append({QStringLiteral("permisos"),
              {{"id", kPk},
               {"tecnico_id", "INTEGER NOT NULL"},
               {"modulo", "TEXT NOT NULL"},
               {"puede_ver", "INTEGER DEFAULT 1"},
               {"puede_crear", "INTEGER DEFAULT 0"},
               {"puede_editar", "INTEGER DEFAULT 0"},
               {"puede_eliminar", "INTEGER DEFAULT 0"},
               {"created_at", "TEXT NOT NULL"},
               {"updated_at", "TEXT NOT NULL"}},
              {"FOREIGN KEY (tecnico_id) REFERENCES tecnicos(id) ON DELETE CASCADE", "UNIQUE(tecnico_id, modulo)"},
              {{"idx_permisos_tecnico_id", "permisos(tecnico_id)"}, {"idx_permisos_modulo", "permisos(modulo)"}}});
    t.append({QStringLiteral("permisos_rol"),
              {{"id", kPk},
               {"rol_id", "INTEGER NOT NULL"},
               {"modulo", "TEXT NOT NULL"},
               {"puede_ver", "INTEGER NOT NULL DEFAULT 0"},
               {"puede_crear", "INTEGER NOT NULL DEFAULT 0"},
               {"puede_editar", "INTEGER NOT NULL DEFAULT 0"},
               {"puede_eliminar", "INTEGER NOT NULL DEFAULT 0"}},
              {"FOREIGN KEY (rol_id) REFERENCES roles(id) ON DELETE CASCADE", "UNIQUE(rol_id, modulo)"},
              {{"idx_permisos_rol_rol_id", "permisos_rol(rol_id)"}, {"idx_permisos_rol_modulo", "permisos_rol(modulo)"}}});
    // The changes of each order, its history. Files made before it got it on a later start.
    t.append({QStringLiteral("historial_cambios"),
              {{"id", kPk},
               {"orden_id", "INTEGER NOT NULL"},
               {"campo", "TEXT NOT NULL"},
               {"valor_anterior", "TEXT"},
               {"valor_nuevo", "TEXT"},
               {"usuario", "TEXT"},
               {"fecha", "TEXT NOT NULL"}},
              {"FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE"},
              {},
              true});
    return t;
}

// The indexes the board, the dashboard and the device list read by, and the day counts' own.
const QList<Objeto> &indicesDerivados()
{
    // These statements have no IF NOT EXISTS, so running one on a file that already has the index
    // fails: the caller has to know that it is missing. The last one is on ordenes_dia, not on a
    // base table, and needs that table created first.
    static const QList<Objeto> lista = {
        // The dashboard's deliveries of the day.
        {QStringLiteral("index"), QStringLiteral("idx_ordenes_estado_entrega"),
         QStringLiteral("CREATE INDEX idx_ordenes_estado_entrega ON ordenes(estado, fecha_entrega)")},
        // The device list: newest created_at first, devices of the same moment as they were added.
        {QStringLiteral("index"), QStringLiteral("idx_equipos_creado"),
         QStringLiteral("CREATE INDEX idx_equipos_creado ON equipos(created_at DESC, id)")},
        // The device form's brand list: each brand found by one seek, however many devices bear it.
        {QStringLiteral("index"), QStringLiteral("idx_equipos_marca"),
         QStringLiteral("CREATE INDEX idx_equipos_marca ON equipos(marca)")},
        // The intake's customer lookup: its suggestions by name and surname as SQLite's NOCASE orders
        // them. The phone is the third field each one is looked at by: a walk of the names reads no
        // customer's row but those it keeps.
        {QStringLiteral("index"), QStringLiteral("idx_clientes_sugerencias"),
         QStringLiteral("CREATE INDEX idx_clientes_sugerencias ON clientes(nombre COLLATE NOCASE, apellido COLLATE "
                        "NOCASE, id, telefono)")},
        // The inventory's names as NOCASE orders them: the list's pages while products wait to be
        // folded into the search index.
        {QStringLiteral("index"), QStringLiteral("idx_inventario_nombre"),
         QStringLiteral("CREATE INDEX idx_inventario_nombre ON inventario(nombre COLLATE NOCASE)")},
        {QStringLiteral("index"), QStringLiteral("idx_ordenes_dia"),
         QStringLiteral("CREATE INDEX idx_ordenes_dia ON ordenes_dia(dia, estado)")},
    };
    return lista;
}

// No key on purpose of the grouping: one pair of dia and estado can have several rows, one for
// each distinct fecha and mes, so readers must add them up. dias is a sum and con_dias the number
// of orders that entered it, those with two dates SQLite can read; an average is dias / con_dias.
// Orders of 3 and 5 days plus one not delivered give cantidad 3, dias 8, con_dias 2 and an average
// of 4. With no such order dias is NULL and con_dias 0.
const QString kCrearDias = QStringLiteral(
    "CREATE TABLE ordenes_dia (dia TEXT NOT NULL, estado TEXT, fecha TEXT, mes TEXT, cantidad INTEGER NOT NULL, "
    "costo REAL, dias REAL, con_dias INTEGER NOT NULL)");

// The day of an order for the figures: the first ten characters of its intake date, which compare
// with a day's bounds ("yyyy-MM-dd") exactly as the whole text does. `fecha` and `mes` keep what
// DATE() and strftime('%Y-%m') make of the rows, for the reports' daily and monthly series.
QString sqlContarDia(const QString &fila)
{
    // The pair of day and state is counted again from ordenes instead of adding or taking one
    // away, so the sums gather no rounding error and running it twice gives the same result. The
    // price is that each write reads that day's orders in that state. `fila` is new or old, the
    // trigger's row.
    const QString dia = QStringLiteral("substr(%1.fecha_ingreso, 1, 10)").arg(fila);
    // The range on fecha_ingreso lets an index on (estado, fecha_ingreso) find the rows; the
    // substr comparison then decides. Both are needed: for a short text such as "2024" the range
    // would also take in "2024-05-01", whose first ten characters differ. IS makes a NULL state
    // match itself. With GROUP BY, a day left without orders yields no row at all, where a bare
    // COUNT(*) would insert a row with 0. The arguments go in together, and QString::arg leaves
    // '%Y-%m' alone because no digit follows the percent signs.
    return QStringLiteral(
               " DELETE FROM ordenes_dia WHERE dia = %1 AND estado IS %2.estado;"
               " INSERT INTO ordenes_dia (dia, estado, fecha, mes, cantidad, costo, dias, con_dias)"
               " SELECT %1, %2.estado, DATE(fecha_ingreso), strftime('%Y-%m', fecha_ingreso), COUNT(*),"
               " SUM(costo_total), SUM(JULIANDAY(fecha_entrega) - JULIANDAY(fecha_ingreso)),"
               " COUNT(JULIANDAY(fecha_entrega) - JULIANDAY(fecha_ingreso))"
               " FROM ordenes WHERE estado IS %2.estado AND fecha_ingreso >= %1"
               " AND fecha_ingreso < %1 || CAST(x'F4908080' AS TEXT) AND substr(fecha_ingreso, 1, 10) = %1"
               " GROUP BY DATE(fecha_ingreso), strftime('%Y-%m', fecha_ingreso);")
        .arg(dia, fila);
}

const QList<Objeto> &triggersDias()
{
    // They run AFTER the write, so the recount already sees the table as it ends up. An update
    // recounts the old pair and then the new one: an order moved from state A to state B leaves
    // A's row and enters B's, and when the pair did not change the second recount merely repeats
    // the first. The update trigger fires only for the columns it lists, so a column newly read by
    // sqlContarDia has to be added there, or edits to it would leave the counts behind.
    static const QList<Objeto> lista = {
        {QStringLiteral("trigger"), QStringLiteral("ordenes_dia_alta"),
         QStringLiteral("CREATE TRIGGER ordenes_dia_alta AFTER INSERT ON ordenes BEGIN%1 END").arg(sqlContarDia(QStringLiteral("new")))},
        {QStringLiteral("trigger"), QStringLiteral("ordenes_dia_cambio"),
         QStringLiteral("CREATE TRIGGER ordenes_dia_cambio AFTER UPDATE OF fecha_ingreso, estado, costo_total, "
                        "fecha_entrega ON ordenes BEGIN%1%2 END")
             .arg(sqlContarDia(QStringLiteral("old")), sqlContarDia(QStringLiteral("new")))},
        {QStringLiteral("trigger"), QStringLiteral("ordenes_dia_baja"),
         QStringLiteral("CREATE TRIGGER ordenes_dia_baja AFTER DELETE ON ordenes BEGIN%1 END").arg(sqlContarDia(QStringLiteral("old")))},
    };
    return lista;
}

// One indexed table and what its three triggers need. The extra texts are complete SQL statements,
// each with its leading space and final semicolon, put at the end of the insert, update and delete
// trigger; empty ones add nothing.
struct Disparadores {
    QString tabla;
    // Written to busqueda_pendientes.tabla, so it ends up stored in the file: changing a number
    // would give rows already noted there another table.
    int codigo;
    QString columnas; // the columns whose change changes the row in the index
    QString extraAlta, extraCambio, extraBaja;
};

// Describes the triggers that feed the list of pending rows. The literal 3 in the two statements
// about a customer's devices is the code of equipos in the list below, and the two must change
// together.
QList<Disparadores> disparadoresDef()
{
    // A customer's name is part of each of its devices' row.
    const QString susEquiposNuevo =
        QStringLiteral(" INSERT OR IGNORE INTO busqueda_pendientes (tabla, id) SELECT 3, id FROM equipos WHERE "
                       "cliente_id = new.id;");
    // The update trigger uses both the old and the new id, so the devices are found even if the
    // customer's id itself is changed. Normally the two are equal, and OR IGNORE keeps a single
    // note for each device.
    const QString susEquiposViejo =
        QStringLiteral(" INSERT OR IGNORE INTO busqueda_pendientes (tabla, id) SELECT 3, id FROM equipos WHERE "
                       "cliente_id = old.id;");
    // A column that starts to count for a table's search row has to be added to its list here;
    // otherwise an UPDATE of that column alone notes nothing and the search keeps the old text. A
    // customer has extra statements because renaming customer 5, who owns devices 8 and 9, must
    // note (2, 5), (3, 8) and (3, 9).
    return {
        {QStringLiteral("ordenes"), 1, QStringLiteral("id, problema_reportado, fecha_ingreso, estado, tecnico_asignado"),
         {}, {}, {}},
        {QStringLiteral("clientes"), 2, QStringLiteral("id, nombre, apellido, telefono, email"), susEquiposNuevo,
         susEquiposViejo + susEquiposNuevo, susEquiposViejo},
        {QStringLiteral("equipos"), 3, QStringLiteral("id, cliente_id, tipo, marca, modelo, numero_serie"), {}, {}, {}},
        {QStringLiteral("inventario"), 4, QStringLiteral("id, nombre, codigo_interno, stock_actual, stock_minimo"), {},
         {}, {}},
    };
}

// One more or one less in the stretch of a key (`fila`: new or old). A key below every stretch
// has none: the first stretch, from the empty key, is made when missing.
QString sqlMoverTramo(const QString &fila, int delta)
{
    // Only an addition makes the first stretch, since there is nothing to take away from a stretch
    // that does not exist. The empty blob sorts before every other blob, so once it is there each
    // key has a stretch at or below it. When it is already there OR IGNORE leaves its count
    // untouched.
    const QString primero =
        delta > 0 ? QStringLiteral(" INSERT OR IGNORE INTO busqueda_tramos (desde, cantidad) SELECT x'', 0 WHERE "
                                   "%1.orden IS NOT NULL;")
                        .arg(fila)
                  : QString();
    // A key belongs to the stretch with the greatest `desde` not above it. With stretches at x'',
    // x'40' and x'80', key x'55' counts in x'40', and so does x'40' itself. If no stretch lies
    // below, MAX gives NULL and no row is updated. Only the sign of delta matters: the step is one
    // whatever its size. The chained arg calls fill the sign first and then both uses of the row
    // name.
    return primero +
           QStringLiteral(" UPDATE busqueda_tramos SET cantidad = cantidad %1 1 WHERE %2.orden IS NOT NULL AND "
                          "desde = (SELECT MAX(desde) FROM busqueda_tramos WHERE desde <= %2.orden);")
               .arg(delta > 0 ? QLatin1Char('+') : QLatin1Char('-'))
               .arg(fila);
}

// The triggers that keep the counts of the stretches, name and statement. On `busqueda` itself:
// whoever writes the index (an older build too, which knows nothing of the stretches) keeps them.
QList<Objeto> triggersTramos()
{
    // The update trigger has no WHEN clause and relies on the IS NOT NULL tests inside
    // sqlMoverTramo: a key that goes from NULL to a value only adds, one that goes to NULL only
    // takes away, and a move within one stretch takes one and gives it back. These triggers move
    // counts between existing stretches but never split or join them.
    return {
        {QStringLiteral("trigger"), QStringLiteral("busqueda_tramos_alta"),
         QStringLiteral(
             "CREATE TRIGGER busqueda_tramos_alta AFTER INSERT ON busqueda WHEN new.orden IS NOT NULL BEGIN%1 END")
             .arg(sqlMoverTramo(QStringLiteral("new"), 1))},
        {QStringLiteral("trigger"), QStringLiteral("busqueda_tramos_baja"),
         QStringLiteral(
             "CREATE TRIGGER busqueda_tramos_baja AFTER DELETE ON busqueda WHEN old.orden IS NOT NULL BEGIN%1 END")
             .arg(sqlMoverTramo(QStringLiteral("old"), -1))},
        {QStringLiteral("trigger"), QStringLiteral("busqueda_tramos_cambio"),
         QStringLiteral("CREATE TRIGGER busqueda_tramos_cambio AFTER UPDATE OF orden ON busqueda BEGIN%1%2 END")
             .arg(sqlMoverTramo(QStringLiteral("old"), -1), sqlMoverTramo(QStringLiteral("new"), 1))},
    };
}

// Written by hand, apart from the definitions in objetosIndice(): a table added to or dropped from
// the index has to be changed in both, because derivada() and tablasIndice() go by this list.
const QStringList kTablasIndice = {QStringLiteral("busqueda_pendientes"), QStringLiteral("busqueda"),
                                   QStringLiteral("busqueda_fts"),        QStringLiteral("busqueda_gramas"),
                                   QStringLiteral("busqueda_trigramas"),  QStringLiteral("busqueda_codigos"),
                                   QStringLiteral("busqueda_tramos")};

// The search index: its tables, the triggers that note each row written in the indexed tables, and
// the counts of its stretches.
QList<Objeto> objetosIndice()
{
    const QString tabla = QStringLiteral("table");
    const QString disparador = QStringLiteral("trigger");
    // busqueda_pendientes has (tabla, id) as its key, so a row written many times waits only once.
    // The conditional indexes serve only queries whose WHERE implies the same condition, so those
    // queries have to repeat it. The full-text table is contentless (content=''): it keeps no text
    // to give back, and taking an entry out needs the values it was indexed with, which busqueda
    // has in columns of the same names. Its trigram tokenizer matches no term shorter than three
    // characters, and with case_sensitive 1 it tells upper from lower case.
    QList<Objeto> lista{
        {tabla, QStringLiteral("busqueda_pendientes"),
         QStringLiteral("CREATE TABLE busqueda_pendientes (tabla INTEGER NOT NULL, id INTEGER NOT NULL, "
                        "PRIMARY KEY (tabla, id)) WITHOUT ROWID")},
        {tabla, QStringLiteral("busqueda"),
         QStringLiteral("CREATE TABLE busqueda (clave INTEGER PRIMARY KEY, c1 TEXT NOT NULL, c2 TEXT NOT NULL, "
                        "c3 TEXT NOT NULL, c4 TEXT NOT NULL, c5 TEXT NOT NULL, grupo TEXT NOT NULL, orden BLOB)")},
        {QStringLiteral("index"), QStringLiteral("idx_busqueda_orden"),
         QStringLiteral("CREATE INDEX idx_busqueda_orden ON busqueda(orden) WHERE orden IS NOT NULL")},
        // The orders' numbers per group (state and technician): a prefix of a number is a range of it;
        // and the few orders whose reported problem names a number too.
        {QStringLiteral("index"), QStringLiteral("idx_busqueda_numero"),
         QStringLiteral("CREATE INDEX idx_busqueda_numero ON busqueda(grupo, c2) WHERE clave < 2199023255552")},
        {QStringLiteral("index"), QStringLiteral("idx_busqueda_numero_en_problema"),
         QStringLiteral("CREATE INDEX idx_busqueda_numero_en_problema ON busqueda(grupo) WHERE clave < 2199023255552 "
                        "AND instr(c1, 'ord-') > 0")},
        {tabla, QStringLiteral("busqueda_fts"),
         QStringLiteral("CREATE VIRTUAL TABLE busqueda_fts USING fts5(c1, c2, c3, c4, c5, grupo, content='', "
                        "columnsize=0, detail=full, tokenize='trigram case_sensitive 1')")},
        {tabla, QStringLiteral("busqueda_gramas"),
         QStringLiteral("CREATE TABLE busqueda_gramas (perfil INTEGER NOT NULL, grama TEXT NOT NULL, grupo TEXT NOT "
                        "NULL, n INTEGER NOT NULL, PRIMARY KEY (perfil, grama, grupo)) WITHOUT ROWID")},
        {tabla, QStringLiteral("busqueda_trigramas"),
         QStringLiteral("CREATE TABLE busqueda_trigramas (trigrama TEXT PRIMARY KEY) WITHOUT ROWID")},
        {tabla, QStringLiteral("busqueda_codigos"),
         QStringLiteral("CREATE TABLE busqueda_codigos (valor TEXT PRIMARY KEY, codigo INTEGER NOT NULL UNIQUE) "
                        "WITHOUT ROWID")},
    };
    // Three triggers for each indexed table. They only note which row changed; no search text is
    // made inside the user's write. For order 7 each of them leaves the note (1, 7).
    for (const Disparadores &d : disparadoresDef()) {
        const QString nuevo = QStringLiteral(" INSERT OR IGNORE INTO busqueda_pendientes (tabla, id) VALUES (%1, new.id);")
                                  .arg(d.codigo);
        const QString viejo = QStringLiteral(" INSERT OR IGNORE INTO busqueda_pendientes (tabla, id) VALUES (%1, old.id);")
                                  .arg(d.codigo);
        // An update notes the old id as well as the new one, so a row whose id changed has its
        // former entry looked at too. The arguments of each statement are given in one arg call,
        // which replaces them in a single pass and never scans inserted SQL for place markers.
        lista << Objeto{disparador, QStringLiteral("busqueda_%1_alta").arg(d.tabla),
                        QStringLiteral("CREATE TRIGGER busqueda_%1_alta AFTER INSERT ON %1 BEGIN%2%3 END")
                            .arg(d.tabla, nuevo, d.extraAlta)}
              << Objeto{disparador, QStringLiteral("busqueda_%1_cambio").arg(d.tabla),
                        QStringLiteral("CREATE TRIGGER busqueda_%1_cambio AFTER UPDATE OF %2 ON %1 BEGIN%3%4%5 END")
                            .arg(d.tabla, d.columnas, viejo, nuevo, d.extraCambio)}
              << Objeto{disparador, QStringLiteral("busqueda_%1_baja").arg(d.tabla),
                        QStringLiteral("CREATE TRIGGER busqueda_%1_baja AFTER DELETE ON %1 BEGIN%2%3 END")
                            .arg(d.tabla, viejo, d.extraBaja)};
    }
    // Comes before the triggers that write to it. SQLite would accept those triggers without the
    // table, but the next write to busqueda with a key would then fail.
    lista << Objeto{tabla, QStringLiteral("busqueda_tramos"),
                    QStringLiteral("CREATE TABLE busqueda_tramos (desde BLOB PRIMARY KEY, cantidad INTEGER NOT NULL) "
                                   "WITHOUT ROWID")};
    lista << triggersTramos();
    return lista;
}

} // namespace

// Built on the first call and kept until the program ends, so references into the list stay valid.
// C++ makes that first call happen once even with several threads. It uses kPk, so it must not be
// called from the initialization of another file's globals.
const QList<Table> &Esquema::tablas()
{
    static const QList<Table> t = construirTablas();
    return t;
}

// The name has to be one of tablas(), in the same case: this is a lookup for names written in the
// code, not a test of whether a table exists. Q_ASSERT checks it only in builds that keep asserts.
// Derived tables such as ordenes_dia are not found here.
const Table &Esquema::tabla(const QString &nombre)
{
    const QList<Table> &t = tablas();
    const auto it = std::find_if(t.cbegin(), t.cend(), [&nombre](const Table &x) { return x.name == nombre; });
    Q_ASSERT(it != t.cend());
    return *it;
}

// Knows only the columns of the base definition; for one like tecnicos.pin_length use
// columnaAgregada(). The same precondition as tabla() holds for both names.
const Column &Esquema::columna(const QString &tabla, const QString &columna)
{
    const QList<Column> &c = Esquema::tabla(tabla).columns;
    const auto it = std::find_if(c.cbegin(), c.cend(), [&columna](const Column &x) { return x.name == columna; });
    Q_ASSERT(it != c.cend());
    return *it;
}

// For configuracion the body is "clave TEXT PRIMARY KEY" and "valor TEXT NOT NULL", one to a line.
// Names go in unquoted, so a new one must be a plain identifier that is no SQL keyword.
QString Esquema::sqlCrearTabla(const Table &t, bool ifNotExists)
{
    QStringList parts;
    for (const auto &c : t.columns)
        parts.append(QStringLiteral("  ") + c.name + QLatin1Char(' ') + c.declaration);
    // After the columns, because SQLite's grammar does not allow a column once a table constraint
    // has been given.
    for (const auto &c : t.constraints)
        parts.append(QStringLiteral("  ") + c);
    return QStringLiteral("CREATE TABLE ") + (ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString()) + t.name +
           QStringLiteral(" (\n") + parts.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

// `on` already has the table and its column list, as in "equipos(cliente_id)". IF NOT EXISTS looks
// at the name alone: an index of that name with other columns is left as it is, so a changed
// definition needs a new name or a DROP first.
QString Esquema::sqlCrearIndice(const Index &i, bool ifNotExists)
{
    return QStringLiteral("CREATE ") + (i.unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
           (ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString()) + i.name + QStringLiteral(" ON ") + i.on;
}

// Columns kept apart from the base definition of their table. SQLite's ALTER TABLE ADD COLUMN
// takes no PRIMARY KEY or UNIQUE column, and a NOT NULL one only with a default that is not NULL,
// which is why pin_fallos has DEFAULT 0. Rows from before the column read that default, or NULL
// for the other two.
const QList<Esquema::ColumnaAgregada> &Esquema::columnasAgregadas()
{
    static const QList<ColumnaAgregada> lista = {
        // The length of each technician's PIN, for the PIN pad.
        {QStringLiteral("tecnicos"), {QStringLiteral("pin_length"), QStringLiteral("INTEGER")}},
        // The PIN attempt limit of each technician (AuthService).
        {QStringLiteral("tecnicos"), {QStringLiteral("pin_fallos"), QStringLiteral("INTEGER NOT NULL DEFAULT 0")}},
        {QStringLiteral("tecnicos"), {QStringLiteral("pin_espera_hasta"), QStringLiteral("TEXT")}},
    };
    return lista;
}

// Both names must match one entry of columnasAgregadas(); a column of the base definition is not
// found here. The reference stays valid, since the list is static.
const Column &Esquema::columnaAgregada(const QString &tabla, const QString &columna)
{
    const QList<ColumnaAgregada> &l = columnasAgregadas();
    const auto it = std::find_if(l.cbegin(), l.cend(), [&](const ColumnaAgregada &c) {
        return c.tabla == tabla && c.columna.name == columna;
    });
    Q_ASSERT(it != l.cend());
    return it->columna;
}

// ordenes_dia goes first because one of the indexes that follow is on it. Creating these objects
// fills nothing: the triggers see only later writes, so in a file that already has rows the day
// counts and the pending list have to be filled separately. The list is built anew on each call.
QList<Objeto> Esquema::derivados()
{
    QList<Objeto> lista{{QStringLiteral("table"), QStringLiteral("ordenes_dia"), kCrearDias}};
    lista << indicesDerivados() << triggersDias() << objetosIndice();
    return lista;
}

// Its two columns are also the first two of idx_clientes_sugerencias, which can serve the same
// searches. The statement is kept in full because DatabaseFileCheck::checkObjects accepts, in a
// file from an earlier build, an index that was later replaced.
const QList<Objeto> &Esquema::indicesRetirados()
{
    static const QList<Objeto> lista{
        {QStringLiteral("index"), QStringLiteral("idx_clientes_nombre_nocase"),
         QStringLiteral("CREATE INDEX idx_clientes_nombre_nocase ON clientes(nombre COLLATE NOCASE, apellido COLLATE "
                        "NOCASE)")}};
    return lista;
}

QList<Objeto> Esquema::disparadoresDias()
{
    return triggersDias();
}

// Taken from objetosIndice(), so a trigger added there appears here by itself. The names include
// the three of the stretches along with those of the indexed tables.
QStringList Esquema::disparadoresIndice()
{
    QStringList nombres;
    for (const Objeto &o : objetosIndice())
        if (o.tipo == QLatin1String("trigger"))
            nombres << o.nombre;
    return nombres;
}

QList<Objeto> Esquema::disparadoresTramos()
{
    return triggersTramos();
}

QStringList Esquema::tablasIndice()
{
    return kTablasIndice;
}

// The prefix covers the tables FTS5 creates by itself to store busqueda_fts, such as
// busqueda_fts_data, which no list here names. The comparison is exact in case, and names of
// indexes or triggers answer false.
bool Esquema::derivada(const QString &tabla)
{
    return tabla == QLatin1String("ordenes_dia") || kTablasIndice.contains(tabla) ||
           tabla.startsWith(QLatin1String("busqueda_fts_"));
}

#include "core/database/migrations/migration_v3.h"

#include "core/database/database.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"

#include <QHash>
#include <QSet>

namespace {

using Table = MigrationV3::Table;
using Index = MigrationV3::Index;

const QString kPk = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");

QList<Table> buildTables()
{
    QList<Table> t;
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
    // First form; rebuilt into its final form at the end of the migration.
    t.append({QStringLiteral("estado_fisico"),
              {{"id", kPk},
               {"orden_id", "INTEGER NOT NULL"},
               {"equipo_id", "INTEGER"},
               {"rayones", "INTEGER DEFAULT 0"},
               {"golpes", "INTEGER DEFAULT 0"},
               {"falta_tornillos", "INTEGER DEFAULT 0"},
               {"vidrio_roto", "INTEGER DEFAULT 0"},
               {"observaciones", "TEXT"}},
              {"FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE",
               "FOREIGN KEY (equipo_id) REFERENCES equipos(id) ON DELETE SET NULL"},
              {{"idx_estado_fisico_orden", "estado_fisico(orden_id)"},
               {"idx_estado_fisico_equipo", "estado_fisico(equipo_id)"}}});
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
    return t;
}

bool tableExists(Database &db, const QString &name)
{
    return !db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {name})
                .isEmpty();
}

// Runs a statement whose failure is expected in some files; answers whether it succeeded.
bool tryExecute(Database &db, const QString &sql)
{
    try {
        db.execute(sql);
        return true;
    } catch (const DatabaseException &) {
        return false;
    }
}

}  // namespace

const QList<Table> &MigrationV3::tables()
{
    static const QList<Table> t = buildTables();
    return t;
}

const Table &MigrationV3::estadoFisicoFinal()
{
    static const Table t{QStringLiteral("estado_fisico"),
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
                          {"idx_estado_fisico_equipo", "estado_fisico(equipo_id)"}}};
    return t;
}

QString MigrationV3::createTableSql(const Table &t, bool ifNotExists)
{
    QStringList parts;
    for (const auto &c : t.columns)
        parts.append(QStringLiteral("  ") + c.name + QLatin1Char(' ') + c.declaration);
    for (const auto &c : t.constraints)
        parts.append(QStringLiteral("  ") + c);
    return QStringLiteral("CREATE TABLE ") + (ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString()) + t.name +
           QStringLiteral(" (\n") + parts.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

QString MigrationV3::createIndexSql(const Index &i, bool ifNotExists)
{
    return QStringLiteral("CREATE ") + (i.unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
           (ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString()) + i.name + QStringLiteral(" ON ") + i.on;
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
    for (const auto &[clave, valor] : claves)
        db.insert(QStringLiteral("configuracion"), {{"clave", clave}, {"valor", valor}}, Database::Conflict::Ignore);
}

void MigrationV3::_fixEstadoFisicoSchema(Database &db)
{
    if (tryExecute(db, QStringLiteral("INSERT INTO estado_fisico (equipo_id) VALUES (NULL)"))) {
        db.execute(QStringLiteral("DELETE FROM estado_fisico WHERE equipo_id IS NULL AND descripcion_estado IS NULL "
                                  "AND fecha_registro IS NULL"));
        Log::line(QStringLiteral("ℹ️  estado_fisico: schema ya es correcto"));
        return;
    }
    Log::line(QStringLiteral("🔄 estado_fisico: recreando tabla para corregir NOT NULL en orden_id..."));
    db.execute(QStringLiteral("ALTER TABLE estado_fisico RENAME TO estado_fisico_old"));
    db.execute(createTableSql(estadoFisicoFinal()));
    db.execute(QStringLiteral(
        "INSERT INTO estado_fisico (id, orden_id, equipo_id, observaciones, rayones, golpes, falta_tornillos, "
        "vidrio_roto) SELECT id, orden_id, equipo_id, observaciones, rayones, golpes, falta_tornillos, vidrio_roto "
        "FROM estado_fisico_old"));
    db.execute(QStringLiteral("DROP TABLE estado_fisico_old"));
    if (tryExecute(db, createIndexSql(estadoFisicoFinal().indexes.at(0))))
        tryExecute(db, createIndexSql(estadoFisicoFinal().indexes.at(1)));
    Log::line(QStringLiteral("✅ estado_fisico: tabla recreada correctamente"));
}

void MigrationV3::_applyAlterTables(Database &db)
{
    _fixEstadoFisicoSchema(db);
    if (tryExecute(db, QStringLiteral("ALTER TABLE repuestos_orden ADD COLUMN nombre_manual TEXT")))
        Log::line(QStringLiteral("✅ ALTER: repuestos_orden.nombre_manual agregada"));
    if (tryExecute(db, QStringLiteral("ALTER TABLE repuestos_orden ADD COLUMN es_manual INTEGER NOT NULL DEFAULT 0")))
        Log::line(QStringLiteral("✅ ALTER: repuestos_orden.es_manual agregada"));
}

void MigrationV3::migrate(Database &db)
{
    for (const Table &t : tables()) {
        db.execute(createTableSql(t));
        for (const Index &i : t.indexes)
            db.execute(createIndexSql(i));
    }
    _insertDefaultRoles(db);
    _insertDefaultTiposEquipo(db);
    _insertDefaultMetodosPago(db);
    _insertDefaultPermisosRol(db);
    _insertDefaultConfiguracion(db);
    _applyAlterTables(db);
}

QStringList MigrationV3::missingFrom(Database &db)
{
    QStringList missing;
    for (const auto &t : tables()) {
        const Table &def = t.name == QLatin1String("estado_fisico") ? estadoFisicoFinal() : t;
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

void MigrationV3::upgradeExisting(Database &db)
{
    const auto columnsOf = [&db](const QString &table) {
        QHash<QString, bool> notNull;
        for (const auto &row : db.rawQuery(QStringLiteral("SELECT name, \"notnull\" FROM pragma_table_info(?)"), {table}))
            notNull.insert(row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("notnull")).toInt() == 1);
        return notNull;
    };
    QSet<QString> created;
    for (const auto &t : tables()) {
        const bool estadoFisico = t.name == QLatin1String("estado_fisico");
        const Table &def = estadoFisico ? estadoFisicoFinal() : t;
        if (!tableExists(db, t.name)) {
            db.execute(createTableSql(def));
            created.insert(t.name);
        } else {
            const auto have = columnsOf(t.name);
            for (const auto &c : def.columns) {
                if (have.contains(c.name))
                    continue;
                QString decl = c.declaration;
                decl.replace(QStringLiteral(" DEFAULT CURRENT_TIMESTAMP"), QString());
                if (!tryExecute(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t.name, c.name, decl)))
                    throw AppError(QStringLiteral("No se puede actualizar la base de datos: falta la columna %1 en la "
                                                  "tabla %2 y no se puede agregar.")
                                       .arg(c.name, t.name));
            }
            if (estadoFisico && have.value(QStringLiteral("orden_id"))) {
                // The old form refuses a condition without order: rebuild it keeping every column.
                QStringList cols;
                for (const auto &c : def.columns)
                    cols.append(c.name);
                const QString list = cols.join(QStringLiteral(", "));
                db.execute(QStringLiteral("ALTER TABLE estado_fisico RENAME TO estado_fisico_old"));
                db.execute(createTableSql(def));
                db.execute(QStringLiteral("INSERT INTO estado_fisico (%1) SELECT %1 FROM estado_fisico_old").arg(list));
                db.execute(QStringLiteral("DROP TABLE estado_fisico_old"));
            }
        }
        for (const auto &i : def.indexes)
            db.execute(createIndexSql(i, true));
    }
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

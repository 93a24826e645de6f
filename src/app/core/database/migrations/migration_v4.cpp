#include "core/database/migrations/migration_v4.h"

#include "core/database/database.h"
#include "core/database/indice_busqueda.h"
#include "core/database/migrations/migration_v3.h"
#include "core/database/progreso_actualizacion.h"
#include "core/utils/log.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>

namespace {

struct Indice {
    QString nombre;
    QString sql;
};

const QList<Indice> &indices()
{
    static const QList<Indice> lista = {
        // The dashboard's deliveries of the day.
        {QStringLiteral("idx_ordenes_estado_entrega"),
         QStringLiteral("CREATE INDEX idx_ordenes_estado_entrega ON ordenes(estado, fecha_entrega)")},
        // The device list: newest created_at first, devices of the same moment as they were added.
        {QStringLiteral("idx_equipos_creado"), QStringLiteral("CREATE INDEX idx_equipos_creado ON equipos(created_at DESC, id)")},
        // The device form's brand list: each brand found by one seek, however many devices bear it.
        {QStringLiteral("idx_equipos_marca"), QStringLiteral("CREATE INDEX idx_equipos_marca ON equipos(marca)")},
        // The intake's customer lookup: its suggestions by name and surname as SQLite's NOCASE orders them.
        {QStringLiteral("idx_clientes_nombre_nocase"),
         QStringLiteral("CREATE INDEX idx_clientes_nombre_nocase ON clientes(nombre COLLATE NOCASE, apellido COLLATE "
                        "NOCASE)")},
        {QStringLiteral("idx_ordenes_dia"), QStringLiteral("CREATE INDEX idx_ordenes_dia ON ordenes_dia(dia, estado)")},
    };
    return lista;
}

const QString kCrearDias = QStringLiteral(
    "CREATE TABLE ordenes_dia (dia TEXT NOT NULL, estado TEXT, fecha TEXT, mes TEXT, cantidad INTEGER NOT NULL, "
    "costo REAL, dias REAL, con_dias INTEGER NOT NULL)");

// The day of an order for the figures: the first ten characters of its intake date, which compare
// with a day's bounds ("yyyy-MM-dd") exactly as the whole text does. `fecha` and `mes` keep what
// DATE() and strftime('%Y-%m') make of the rows, for the reports' daily and monthly series.
QString sqlContarDia(const QString &fila)
{
    const QString dia = QStringLiteral("substr(%1.fecha_ingreso, 1, 10)").arg(fila);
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

struct Disparador {
    QString nombre;
    QString sql;
};

const QList<Disparador> &disparadoresDias()
{
    static const QList<Disparador> lista = {
        {QStringLiteral("ordenes_dia_alta"),
         QStringLiteral("CREATE TRIGGER ordenes_dia_alta AFTER INSERT ON ordenes BEGIN%1 END").arg(sqlContarDia(QStringLiteral("new")))},
        {QStringLiteral("ordenes_dia_cambio"),
         QStringLiteral("CREATE TRIGGER ordenes_dia_cambio AFTER UPDATE OF fecha_ingreso, estado, costo_total, "
                        "fecha_entrega ON ordenes BEGIN%1%2 END")
             .arg(sqlContarDia(QStringLiteral("old")), sqlContarDia(QStringLiteral("new")))},
        {QStringLiteral("ordenes_dia_baja"),
         QStringLiteral("CREATE TRIGGER ordenes_dia_baja AFTER DELETE ON ordenes BEGIN%1 END").arg(sqlContarDia(QStringLiteral("old")))},
    };
    return lista;
}

struct Objeto {
    QString tipo; // as sqlite_master names it
    QString nombre;
    QString sql;
};

// Everything this version adds, in the order it is made.
QList<Objeto> objetos()
{
    QList<Objeto> lista{{QStringLiteral("table"), QStringLiteral("ordenes_dia"), kCrearDias}};
    for (const Indice &i : indices())
        lista.append({QStringLiteral("index"), i.nombre, i.sql});
    for (const Disparador &d : disparadoresDias())
        lista.append({QStringLiteral("trigger"), d.nombre, d.sql});
    for (const QString &sql : IndiceBusqueda::sqlCrear()) {
        const bool virtual_ = sql.startsWith(QLatin1String("CREATE VIRTUAL"));
        const QString tipo = sql.startsWith(QLatin1String("CREATE TRIGGER")) ? QStringLiteral("trigger")
                             : sql.startsWith(QLatin1String("CREATE INDEX")) ? QStringLiteral("index")
                                                                              : QStringLiteral("table");
        lista.append({tipo, sql.section(QLatin1Char(' '), virtual_ ? 3 : 2, virtual_ ? 3 : 2), sql});
    }
    return lista;
}

QList<Objeto> faltantes(Database &db)
{
    QSet<QString> hechos;
    db.forEachRow(QStringLiteral("SELECT type, name FROM sqlite_master"), {},
                  [&hechos](const ResultRow &r) { hechos.insert(r.toText(0) + QLatin1Char(' ') + r.toText(1)); });
    QList<Objeto> faltan;
    for (const Objeto &o : objetos())
        if (!hechos.contains(o.tipo + QLatin1Char(' ') + o.nombre))
            faltan.append(o);
    return faltan;
}

void crearFaltantes(Database &db)
{
    for (const Objeto &o : faltantes(db)) {
        db.execute(o.sql);
        // An index over a large file's orders takes seconds: its window is drawn between them.
        ProgresoActualizacion::avisar(0, 0);
    }
}

// About as many rows as the search index is built from, without counting them (each table's
// highest row number is one seek).
qint64 filasIndexables(Database &db)
{
    qint64 filas = 0;
    db.forEachRow(QStringLiteral("SELECT (SELECT IFNULL(MAX(rowid), 0) FROM ordenes) + (SELECT IFNULL(MAX(rowid), 0) "
                                 "FROM clientes) + (SELECT IFNULL(MAX(rowid), 0) FROM equipos) + (SELECT "
                                 "IFNULL(MAX(rowid), 0) FROM inventario)"),
                  {}, [&filas](const ResultRow &r) { filas = r.toInt64(0); });
    return filas;
}

} // namespace

void MigrationV4::migrate(Database &db)
{
    crearFaltantes(db);
}

void MigrationV4::upgrade(Database &db)
{
    // Its triggers name the program's tables and columns: those come first, as a file of this
    // version must have them.
    if (!MigrationV3::missingFrom(db).isEmpty())
        MigrationV3::upgradeExisting(db);
    QElapsedTimer reloj;
    reloj.start();
    const QList<Objeto> faltan = faltantes(db);
    // The derived tables are filled again only where a table or a trigger that keeps them was
    // missing. An index is made from the rows by its creation; the counts of the lists' keys (the
    // build before them lacks only those and indexes) are counted from the search index.
    const auto tramos = [](const Objeto &o) { return o.nombre.startsWith(QLatin1String("busqueda_tramos")); };
    const bool rellenar = std::any_of(faltan.cbegin(), faltan.cend(), [&](const Objeto &o) {
        return o.tipo != QLatin1String("index") && !tramos(o);
    });
    ProgresoActualizacion::comenzar(rellenar ? filasIndexables(db) : 0);
    Log::line(QStringLiteral("🔄 Preparando índices y resúmenes de órdenes..."));
    crearFaltantes(db);
    if (rellenar) {
        recontarDias(db);
        IndiceBusqueda::reconstruir(db);
    } else if (std::any_of(faltan.cbegin(), faltan.cend(), tramos)) {
        IndiceBusqueda::contarTramos(db);
    }
    // A file the planner has statistics of gets them for the new indexes as well: the planner
    // takes an index without them for a cheap one and may walk it over every order.
    bool conEstadisticas = false;
    db.forEachRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'"), {},
                  [&conEstadisticas](const ResultRow &) { conEstadisticas = true; });
    if (conEstadisticas)
        for (const Objeto &o : faltan)
            if (o.tipo == QLatin1String("index"))
                db.execute(QStringLiteral("ANALYZE ") + o.nombre);
    Log::line(QStringLiteral("✅ Índices y resúmenes listos (%1 ms)").arg(reloj.elapsed()));
}

QStringList MigrationV4::missingFrom(Database &db)
{
    QStringList faltan;
    for (const Objeto &o : faltantes(db))
        faltan << o.nombre;
    return faltan;
}

void MigrationV4::suspender(Database &db)
{
    for (const Disparador &d : disparadoresDias())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + d.nombre);
    for (const QString &d : IndiceBusqueda::disparadores())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + d);
}

void MigrationV4::reanudar(Database &db)
{
    db.transaction([&] {
        crearFaltantes(db);
        recontarDias(db);
    });
    IndiceBusqueda::reconstruir(db);
}

bool MigrationV4::derivada(const QString &tabla)
{
    return tabla == QLatin1String("ordenes_dia") || IndiceBusqueda::tablas().contains(tabla) ||
           tabla.startsWith(QLatin1String("busqueda_fts_"));
}

void MigrationV4::recontarDias(Database &db)
{
    db.transaction([&] {
        db.execute(QStringLiteral("DELETE FROM ordenes_dia"));
        db.execute(QStringLiteral(
            "INSERT INTO ordenes_dia (dia, estado, fecha, mes, cantidad, costo, dias, con_dias) "
            "SELECT substr(fecha_ingreso, 1, 10), estado, DATE(fecha_ingreso), strftime('%Y-%m', fecha_ingreso), "
            "COUNT(*), SUM(costo_total), SUM(JULIANDAY(fecha_entrega) - JULIANDAY(fecha_ingreso)), "
            "COUNT(JULIANDAY(fecha_entrega) - JULIANDAY(fecha_ingreso)) FROM ordenes "
            "GROUP BY substr(fecha_ingreso, 1, 10), estado, DATE(fecha_ingreso), strftime('%Y-%m', fecha_ingreso)"));
    });
}

#include "core/database/migrations/migration_v4.h"

#include "core/database/database.h"
#include "core/database/esquema.h"
#include "core/database/indice_busqueda.h"
#include "core/database/migrations/migration_v3.h"
#include "core/database/progreso_actualizacion.h"
#include "core/utils/log.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>

namespace {

using Esquema::Objeto;

QList<Objeto> faltantes(Database &db)
{
    QSet<QString> hechos;
    db.forEachRow(QStringLiteral("SELECT type, name FROM sqlite_master"), {},
                  [&hechos](const ResultRow &r) { hechos.insert(r.toText(0) + QLatin1Char(' ') + r.toText(1)); });
    QList<Objeto> faltan;
    for (const Objeto &o : Esquema::derivados())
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

qint64 s_filasIndexadasAlAbrir = MigrationV4::kFilasIndexadasAlAbrir;

} // namespace

void MigrationV4::setFilasIndexadasAlAbrir(qint64 filas)
{
    s_filasIndexadasAlAbrir = filas;
}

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
    const qint64 filas = rellenar ? filasIndexables(db) : 0;
    ProgresoActualizacion::comenzar(filas);
    Log::line(QStringLiteral("🔄 Preparando índices y resúmenes de órdenes..."));
    for (const Objeto &indice : Esquema::indicesRetirados())
        db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + indice.nombre);
    crearFaltantes(db);
    if (rellenar) {
        recontarDias(db);
        if (filas > s_filasIndexadasAlAbrir)
            IndiceBusqueda::anotarTodas(db);
        else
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
    for (const Objeto &d : Esquema::disparadoresDias())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + d.nombre);
    for (const QString &d : Esquema::disparadoresIndice())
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

/*
 * Reads the inventario table back with plain SQL and renders products as text, so that a test can
 * compare two states of the table in a single check. Rows become records through
 * Producto::fromMap, and describirInventario passes each record on to describirProducto. The reads
 * go to the connection that is open at the time, so a test needs its database open before calling
 * them.
 */
#pragma once

#include "core/database/sqlite_service_conexion.h"
#include "core/records/producto.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "support/archivos_prueba.h"

#include <QDir>
#include <QFile>
#include <QtTest>

inline QString fixtureInventario(const QString &name)
{
    return datoPrueba(QStringLiteral("inventario"), name);
}

// Every product row, by id.
inline RowList filasInventario()
{
    return SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM inventario ORDER BY id"));
}

inline std::optional<Producto> productoConCodigo(const QString &codigo)
{
    // The query has no order, so a test that looks up a code or name held by several rows cannot
    // rely on which one it gets.
    const RowList rows = SQLiteService::database().rawQuery(
        QStringLiteral("SELECT * FROM inventario WHERE codigo_interno = ?"), {codigo});
    if (rows.isEmpty())
        return std::nullopt;
    return Producto::fromMap(rows.first());
}

inline std::optional<Producto> productoConNombre(const QString &nombre)
{
    const RowList rows =
        SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM inventario WHERE nombre = ?"), {nombre});
    if (rows.isEmpty())
        return std::nullopt;
    return Producto::fromMap(rows.first());
}

// A mapping with only the given fields set.
inline MapeoProductos mapeo(const QList<std::pair<QString, QString>> &campos)
{
    MapeoProductos m;
    // Every field gets a key first, so one left out of campos is present but unmapped; the second
    // loop then replaces the entries given.
    for (const QString &c : ImportExportProductosService::campos())
        m.insert(c, std::nullopt);
    for (const auto &[campo, header] : campos)
        m.insert(campo, header);
    return m;
}

// The fields of a product a file can carry, for comparing products across exchanges.
inline QString describirProducto(const Producto &p)
{
    // NULL keeps a missing value apart from an empty text, which would otherwise look the same in
    // the joined line.
    auto opt = [](const auto &v) { return v ? QVariant(*v).toString() : QStringLiteral("NULL"); };
    return QStringList{p.nombre,
                       opt(p.descripcion),
                       opt(p.codigoInterno),
                       QString::number(p.stockActual),
                       QString::number(p.stockMinimo),
                       opt(p.precioCompra),
                       QString::number(p.precioVenta),
                       opt(p.ubicacion)}
        .join(QStringLiteral(" | "));
}

inline QStringList describirInventario()
{
    QStringList out;
    // Sorting by name and code instead of id lets a table filled again, with new ids, compare
    // equal.
    for (const QVariantMap &row :
         SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM inventario ORDER BY nombre, codigo_interno")))
        out << describirProducto(Producto::fromMap(row));
    return out;
}

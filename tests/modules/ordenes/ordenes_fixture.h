#pragma once
// Shared set-up of the order tests: customers, devices, products and the intake values the
// new-order form hands to the save.

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/iso_date.h"
#include "modules/equipos/equipos_fixture.h"
#include "modules/ordenes/services/orden_ingreso_service.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace OrdenesFixture {

inline qint64 producto(const QString &nombre, qint64 stock, double precioVenta, const QVariant &codigo = {},
                       qint64 stockMinimo = 5)
{
    return SQLiteService::insertProducto(QVariantMap{{"nombre", nombre},
                                                     {"codigo_interno", codigo},
                                                     {"stock_actual", stock},
                                                     {"stock_minimo", stockMinimo},
                                                     {"precio_venta", precioVenta}});
}

inline qint64 stock(qint64 productoId)
{
    return SQLiteService::database()
        .rawQuery("SELECT stock_actual FROM inventario WHERE id = ?", {productoId})
        .first()
        .value("stock_actual")
        .toLongLong();
}

inline void fijarStock(qint64 productoId, qint64 stock)
{
    SQLiteService::database().rawUpdate("UPDATE inventario SET stock_actual = ? WHERE id = ?", {stock, productoId});
}

inline QByteArray jpeg(QColor color, int ancho = 64, int alto = 48)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "jpeg").write(img);
    return bytes;
}

// An order row as the board reads it: the intake `diasAtras` days before now (or the stored text
// `ingreso`), optional fields NULL unless given, the id the table gives unless `id` is set.
// Answers its id.
struct OrdenPrueba {
    qint64 clienteId = 0;
    qint64 equipoId = 0;
    QVariant estado = QStringLiteral("recepcion");
    QVariant problema;
    QVariant tecnico;
    QVariant fechaEstimada;
    double costoTotal = 0.0;
    int diasAtras = 0;
    QString ingreso;
    qint64 id = 0;
};

inline qint64 orden(const OrdenPrueba &o)
{
    const QString ingreso =
        o.ingreso.isEmpty() ? IsoDate::format(QDateTime::currentDateTime().addDays(-o.diasAtras)) : o.ingreso;
    QVariantMap fila{{"cliente_id", o.clienteId},
                     {"equipo_id", o.equipoId},
                     {"estado", o.estado},
                     {"problema_reportado", o.problema},
                     {"tecnico_asignado", o.tecnico},
                     {"fecha_estimada", o.fechaEstimada},
                     {"costo_total", o.costoTotal},
                     {"fecha_ingreso", ingreso},
                     {"created_at", ingreso},
                     {"updated_at", ingreso}};
    if (o.id > 0)
        fila.insert("id", o.id);
    return SQLiteService::database().insert("ordenes", fila);
}

// The number an order shows ("ORD-yyyyMMdd-007").
inline QString numero(qint64 ordenId)
{
    return Orden::fromMap(*SQLiteService::getOrdenById(ordenId)).numeroOrden();
}

// The rows of every table an intake writes, to compare before and after.
inline QList<int> conteos()
{
    QList<int> n;
    for (const char *t : {"equipos", "estado_fisico", "fotos_equipos", "ordenes", "repuestos_orden"})
        n << SQLiteService::database()
                 .rawQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t))
                 .first()
                 .first()
                 .toInt();
    return n;
}

inline QVariantMap fila(const QString &sql, const QVariantList &args = {})
{
    const RowList r = SQLiteService::database().rawQuery(sql, args);
    return r.isEmpty() ? QVariantMap() : r.first();
}

} // namespace OrdenesFixture

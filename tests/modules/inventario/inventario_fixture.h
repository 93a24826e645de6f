#pragma once
// Shared set-up of the inventory tests: products, part lines that use them, pictures and the
// product photo folder below a documents folder of the test's own.

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/iso_date.h"
#include "core/utils/foto_producto_helper.h"
#include "support/archivos_prueba.h"
#include "support/documentos_prueba.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QStringList>
#include <QtTest>

namespace InventarioFixture {

// Products "Producto 000" … named so that their order by name is their number, with the codes
// C0, C1, …, stock 10 and minimum 5 unless `stock` says otherwise for a number.
inline void guardarProductos(int cantidad, const std::function<qint64(int)> &stock = {})
{
    SQLiteService::database().transaction([&] {
        for (int i = 0; i < cantidad; ++i)
            SQLiteService::insertProducto(QVariantMap{{"nombre", QString("Producto %1").arg(i, 3, 10, QChar('0'))},
                                                      {"codigo_interno", QString("C%1").arg(i)},
                                                      {"stock_actual", stock ? stock(i) : qint64(10)},
                                                      {"stock_minimo", qint64(5)},
                                                      {"precio_venta", 1.5}});
    });
}

inline qint64 idDeCodigo(const QString &codigo)
{
    return SQLiteService::database()
        .rawQuery("SELECT id FROM inventario WHERE codigo_interno = ?", {codigo})
        .value(0)
        .value("id", -1)
        .toLongLong();
}

// One part line of order `ordenId` taking `cantidad` of the product from stock.
inline void usarEnOrden(qint64 ordenId, qint64 productoId, int cantidad = 1)
{
    SQLiteService::database().insert("repuestos_orden", {{"orden_id", ordenId},
                                                         {"inventario_id", productoId},
                                                         {"es_manual", 0},
                                                         {"cantidad", cantidad},
                                                         {"precio_unitario", 10.0},
                                                         {"fecha_uso", IsoDate::now()}});
}

// The bytes of a small picture in `formato` ("png", "jpeg").
inline QByteArray imagen(const char *formato = "png", QColor color = Qt::darkCyan, QSize tam = QSize(40, 30))
{
    QImage img(tam, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, formato).write(img);
    return bytes;
}

inline QStringList archivosEnCarpetaFotos()
{
    return QDir(FotoProductoHelper::carpetaFotos()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

inline void vaciarCarpetaFotos()
{
    QDir(FotoProductoHelper::carpetaFotos()).removeRecursively();
}

// A file named `nombre` inside the photo folder (created when missing).
inline QString fotoEnCarpeta(const QString &nombre, const QByteArray &bytes = imagen())
{
    QDir().mkpath(FotoProductoHelper::carpetaFotos());
    return escribirArchivo(QDir(FotoProductoHelper::carpetaFotos()).filePath(nombre), bytes);
}

} // namespace InventarioFixture

/*
 * Holds the fixed table of product fields that the import wizard's mapping and preview steps draw,
 * and picks the preview's columns from it by the keys of the mapped fields. The table is built on
 * first use and then handed out by reference.
 */
#include "modules/inventario/models/asistente_importacion_productos.h"

const QList<AsistenteImportacionProductos::Campo> &AsistenteImportacionProductos::campos()
{
    static const QList<Campo> c{
        {QStringLiteral("nombre"), QStringLiteral("Nombre"), true, QStringLiteral("Ej: Cable HDMI, RAM DDR4...")},
        {QStringLiteral("descripcion"), QStringLiteral("Descripción"), false, QStringLiteral("Detalle del producto")},
        {QStringLiteral("codigo_interno"), QStringLiteral("Código / SKU"), false,
         QStringLiteral("Código de barras o SKU")},
        {QStringLiteral("stock_actual"), QStringLiteral("Stock actual"), false,
         QStringLiteral("Cantidad en stock (número)")},
        {QStringLiteral("stock_minimo"), QStringLiteral("Stock mínimo"), false,
         QStringLiteral("Alerta por debajo de este valor")},
        {QStringLiteral("precio_compra"), QStringLiteral("Precio de compra"), false,
         QStringLiteral("Costo del producto")},
        {QStringLiteral("precio_venta"), QStringLiteral("Precio de venta *"), true,
         QStringLiteral("Precio al cliente")},
        {QStringLiteral("ubicacion"), QStringLiteral("Ubicación"), false,
         QStringLiteral("Estante, depósito, sector...")},
    };
    return c;
}

QString AsistenteImportacionProductos::etiquetaVisible(const Campo &c)
{
    // remove() edits the string in place, so it works on a copy and the shared table keeps its
    // mark: "Precio de venta *" comes out as "Precio de venta".
    QString e = c.etiqueta;
    return e.remove(QStringLiteral(" *"));
}

QList<AsistenteImportacionProductos::Campo> AsistenteImportacionProductos::columnasVistaPrevia() const
{
    const QStringList claves = camposVistaPrevia();
    QList<Campo> out;
    // Walking the table instead of the keys gives table order whatever order the keys come in.
    for (const Campo &c : campos())
        if (claves.contains(c.clave))
            out << c;
    return out;
}

/*
 * Converts inventory records between stored rows and Producto. Both readers pass through one
 * template, so a map and a statement's current row follow the same column rules, and toMap()
 * writes the same twelve columns back.
 */
#include "core/records/producto.h"

#include "core/utils/row_reader.h"

using namespace RowReader;

namespace {

// Fila may be any row type for which the RowReader functions have an overload; a column added here
// is read by fromMap() and fromRow() alike.
template <class Fila> Producto leer(const Fila &m)
{
    Producto p = blank<Producto>();
    p.id = optInt(m, QStringLiteral("id"));
    p.nombre = reqText(m, QStringLiteral("nombre"));
    p.descripcion = optText(m, QStringLiteral("descripcion"));
    p.codigoInterno = optText(m, QStringLiteral("codigo_interno"));
    p.stockActual = intOr(m, QStringLiteral("stock_actual"), 0);
    // The fallback of 5 matches the member's default in the struct and the minimum a new product's
    // form opens with.
    p.stockMinimo = intOr(m, QStringLiteral("stock_minimo"), 5);
    p.precioCompra = optAmount(m, QStringLiteral("precio_compra"));
    p.precioVenta = reqAmount(m, QStringLiteral("precio_venta"));
    p.ubicacion = optText(m, QStringLiteral("ubicacion"));
    p.fotoPath = optText(m, QStringLiteral("foto_path"));
    p.createdAt = reqText(m, QStringLiteral("created_at"));
    p.updatedAt = reqText(m, QStringLiteral("updated_at"));
    return p;
}

} // namespace

Producto Producto::fromMap(const QVariantMap &m)
{
    return leer(m);
}

Producto Producto::fromRow(const ResultRow &row)
{
    return leer(row);
}

QVariantMap Producto::toMap() const
{
    // The keys must stay equal to the column names: ProductoFormulario::camposCambiados picks its
    // values out of this map by those names.
    return {
        {QStringLiteral("id"), orNull(id)},
        {QStringLiteral("nombre"), nombre},
        {QStringLiteral("descripcion"), orNull(descripcion)},
        {QStringLiteral("codigo_interno"), orNull(codigoInterno)},
        {QStringLiteral("stock_actual"), stockActual},
        {QStringLiteral("stock_minimo"), stockMinimo},
        {QStringLiteral("precio_compra"), orNull(precioCompra)},
        {QStringLiteral("precio_venta"), precioVenta},
        {QStringLiteral("ubicacion"), orNull(ubicacion)},
        {QStringLiteral("foto_path"), orNull(fotoPath)},
        {QStringLiteral("created_at"), orNull(createdAt)},
        {QStringLiteral("updated_at"), orNull(updatedAt)},
    };
}

QString Producto::toString() const
{
    return QStringLiteral("Producto(id: %1, nombre: %2, stock: %3, precio: $%4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), nombre)
        .arg(stockActual)
        .arg(precioVenta);
}

/*
 * Turns product records and counts into the inventory page's Spanish texts, and a window width
 * into a number of grid columns. The functions keep no state, so the page, the list model and the
 * dialogs can call them in any order. Prices go through ProductosListModel::textoPrecio and stock
 * states through estadoStock, as in the model's own roles, so a row's spoken text agrees with the
 * values it shows.
 */
#include "modules/inventario/models/inventario_vista.h"

#include "modules/inventario/models/productos_list_model.h"
#include "core/records/estado_stock.h"

namespace InventarioVista {

namespace {

QString productos(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" producto") : QStringLiteral(" productos"));
}

} // namespace

Contador contador(int total, int cargados, bool filtrando)
{
    // The loaded count plays no part while filtering: contador(3, 1, true) still gives "3
    // productos encontrados" and an empty second text.
    if (filtrando)
        return {productos(total) + (total == 1 ? QStringLiteral(" encontrado") : QStringLiteral(" encontrados")),
                QString()};
    return {productos(total), cargados < total
                                  ? QStringLiteral("(mostrando ") + QString::number(cargados) + QLatin1Char(')')
                                  : QString()};
}

int columnasGrid(int anchoVentana)
{
    // The limits are strict: 1260 pixels leave exactly 1000 and give 4 columns, 1261 give 5.
    const int ancho = anchoVentana - 260;
    if (ancho > 1000)
        return 5;
    if (ancho > 700)
        return 4;
    if (ancho > 450)
        return 3;
    return 2;
}

QStringList lineasDetalle(const Producto &p)
{
    QStringList out;
    if (p.codigoInterno && !p.codigoInterno->isEmpty())
        out << QStringLiteral("Código: ") + *p.codigoInterno;
    // Only 1 takes the singular, so an empty stock reads "Stock: 0 unidades".
    out << QStringLiteral("Stock: ") + QString::number(p.stockActual) +
               (p.stockActual == 1 ? QStringLiteral(" unidad") : QStringLiteral(" unidades"));
    out << QStringLiteral("Precio: ") + ProductosListModel::textoPrecio(p.precioVenta);
    if (p.ubicacion && !p.ubicacion->isEmpty())
        out << QStringLiteral("Ubicación: ") + *p.ubicacion;
    return out;
}

QStringList titulosColumnas()
{
    return {QStringLiteral("Nombre"),    QStringLiteral("Código"),   QStringLiteral("Stock"),    QStringLiteral("Mín."),
            QStringLiteral("P. Compra"), QStringLiteral("P. Venta"), QStringLiteral("Ubicación")};
}

QString textoAccesibleFila(const Producto &p)
{
    const QStringList t = titulosColumnas();
    // The index is a position in titulosColumnas(), so a change in the order of the titles must be
    // carried over to the calls below.
    const auto columna = [&](int i, const QString &valor) { return t.at(i) + QStringLiteral(": ") + valor; };
    QStringList partes{p.nombre};
    if (p.codigoInterno && !p.codigoInterno->isEmpty())
        partes << columna(1, *p.codigoInterno);
    partes << columna(2, QString::number(p.stockActual));
    // The state follows the stock figure as a bare word without a title; a normal stock adds
    // nothing.
    switch (estadoStock(p.stockActual, p.stockMinimo)) {
    case EstadoStock::SinStock:
        partes << QStringLiteral("sin stock");
        break;
    case EstadoStock::StockBajo:
        partes << QStringLiteral("bajo");
        break;
    case EstadoStock::Normal:
        break;
    }
    partes << columna(3, QString::number(p.stockMinimo));
    if (p.precioCompra)
        partes << columna(4, ProductosListModel::textoPrecio(*p.precioCompra));
    partes << columna(5, ProductosListModel::textoPrecio(p.precioVenta));
    if (p.ubicacion && !p.ubicacion->isEmpty())
        partes << columna(6, *p.ubicacion);
    return partes.join(QStringLiteral(", "));
}

QString preguntaEliminar(const QString &nombre)
{
    return QStringLiteral("¿Eliminás \"") + nombre + QStringLiteral("\"? Esta acción no se puede deshacer.");
}

} // namespace InventarioVista

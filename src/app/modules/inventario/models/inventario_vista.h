#pragma once

#include "core/records/producto.h"

#include <QString>
#include <QStringList>

// The inventory list page's texts and layout rules, apart from its widgets.
namespace InventarioVista {

// The counter under the filters. Without a search or filter: "120 productos" and, while fewer are
// loaded, the lighter "(mostrando 50)"; with one: "3 productos encontrados", "1 producto
// encontrado" (every match in the database).
struct Contador {
    QString principal;
    QString mostrando; // empty when nothing is left to say
};
Contador contador(int total, int cargados, bool filtrando);

// The grid's columns for a window `anchoVentana` pixels wide (the side bar's 260 taken off):
// above 1000 → 5, above 700 → 4, above 450 → 3, else 2.
int columnasGrid(int anchoVentana);

// The lines of a product's detail dialog: "Código: …" (when it has one), "Stock: N unidades",
// "Precio: $…", "Ubicación: …" (when it has one).
QStringList lineasDetalle(const Producto &p);

// The list's column titles, for its header and for what a screen reader hears of a row:
// "Nombre", "Código", "Stock", "Mín.", "P. Compra", "P. Venta", "Ubicación".
QStringList titulosColumnas();

// A list row as a screen reader reads it: the name, then each column with its title and the
// stock's state ("Batería iPad 9, Código: BAT-IPAD9, Stock: 2, bajo, Mín.: 5, …"); a column the
// product leaves empty is left out.
QString textoAccesibleFila(const Producto &p);

// The question before deleting from the list: ¿Eliminás "<name>"? Esta acción no se puede
// deshacer.
QString preguntaEliminar(const QString &nombre);

} // namespace InventarioVista

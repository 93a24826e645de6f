#pragma once

#include <QString>
#include <QtGlobal>

// The stock state of a product, shared by the inventory list, its badges and the product search:
// out of stock at 0 or below (a negative stock from older data included), low up to the minimum,
// normal above it.
enum class EstadoStock { SinStock, StockBajo, Normal };

EstadoStock estadoStock(qint64 stockActual, qint64 stockMinimo);

// The inventory list's stock filter; between them the states cover every product. `stockBajo`
// keeps 1 ≤ stock ≤ minimum; `sinStock` keeps stock ≤ 0 (and a missing one, read as 0).
enum class FiltroStock { todos, stockBajo, sinStock };

bool cumpleFiltroStock(qint64 stockActual, qint64 stockMinimo, FiltroStock filtro);
// The same rule as an SQL condition over `inventario` (empty for `todos`); no argument to bind.
QString condicionFiltroStock(FiltroStock filtro);

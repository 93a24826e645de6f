#pragma once

#include "core/database/database.h"
#include "core/records/estado_stock.h"
#include "core/records/producto.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// The data layer's operations on inventory (see sqlite_service_conexion.h for what every operation
// does while no connection is open).
namespace SQLiteService {

// --- Inventory (sqlite_service_inventario.cpp) ---
inline constexpr int kTamanoPaginaProductos = 50;
// The product with this id; none when there is no such row.
std::optional<Producto> getProductoById(qint64 id);
// Where a page of products ends: the next page starts after this key (the last row's).
struct ClaveProducto {
    QString nombre;
    qint64 id = 0;
};
inline ClaveProducto claveProducto(const Producto &p) { return {.nombre = p.nombre, .id = p.id.value_or(0)}; }
// At most 50 products by name (case and accents aside, then the exact text, then the id), the
// first page or the one after `despuesDe`; a non-empty search text keeps the products whose
// name or internal code contains it, case and accents aside for every letter, and the stock
// filter keeps those in its stock state. `mostrados`: how many products the search and the filter
// keep, when the caller has counted them (contarProductos), so the page does not count them again.
QList<Producto> getProductosPaginados(const std::optional<ClaveProducto> &despuesDe = std::nullopt,
                                             const std::optional<QString> &busqueda = std::nullopt,
                                             FiltroStock filtro = FiltroStock::todos,
                                             std::optional<int> mostrados = std::nullopt);
int contarProductos(const std::optional<QString> &busqueda = std::nullopt,
                           FiltroStock filtro = FiltroStock::todos);
// The number of distinct orders whose part lines take this product from stock.
int contarOrdenesConProducto(qint64 productoId);
// Stamps created_at and updated_at. Both refuse (AppError) a price beyond the amount bounds.
qint64 insertProducto(QVariantMap &row);
inline qint64 insertProducto(QVariantMap &&row) { return insertProducto(row); }
// Stamps updated_at.
int updateProducto(qint64 id, QVariantMap &row);
inline int updateProducto(qint64 id, QVariantMap &&row) { return updateProducto(id, row); }
int deleteProducto(qint64 id);
std::optional<Producto> getProductoPorCodigo(const QString &codigo);
bool existeProducto(qint64 id);
// In one transaction: answers how many orders take the product from stock and, when none
// does, deletes it, telling in `foto` the photo path it had when no other product names it.
int deleteProductoSinOrdenes(qint64 id, std::optional<QString> &foto);
// Every product row by name (case and accents aside), handed to `fn` as it is read.
void leerInventarioPorNombre(const std::function<void(const ResultRow &)> &fn);
// The id of every product by its internal code (those without a code left out).
QHash<QString, qint64> getIdsPorCodigoInventario();
// A stored product's new values: column names from the program's own field list.
struct CambioInventario {
    qint64 id = 0;
    QList<std::pair<QString, QVariant>> columnas;
};
// In one transaction: a new product per entry of `altas` (the values of `columnasAlta`, no
// photo, created and updated at `sello`), then the changes, each stamping updated_at with
// `sello`. `avanzar` is called after every row written. A failure writes nothing.
void importarInventario(const QStringList &columnasAlta, const QList<QVariantList> &altas,
                               const QList<CambioInventario> &cambios, const QString &sello,
                               const std::function<void()> &avanzar);

} // namespace SQLiteService

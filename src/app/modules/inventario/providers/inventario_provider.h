#pragma once

#include "core/records/estado_stock.h"
#include "core/records/producto.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// The inventory's state holder: the products loaded so far, page after page (50 each, by name),
// the number of rows they come from, and the product writes, each followed by a reload of the
// first page. An optional search text and a stock filter narrow the pages and the count in the
// database itself, so a search finds products that no page has loaded yet and the count is that
// of every matching product.
//
// Everything runs synchronously on the UI thread. No operation raises: a failure is kept in
// error() and answered with a neutral value; listeners hear changed(). Each write first checks the
// signed-in technician's right on "inventario" (create, edit, delete); a refusal is such a failure.
class InventarioProvider : public QObject {
    Q_OBJECT
public:
    explicit InventarioProvider(QObject *parent = nullptr);

    const QList<Producto> &productos() const { return m_productos; }
    // A reload of the first page is running.
    bool isLoading() const { return m_isLoading; }
    // A further page is being loaded.
    bool isLoadingMore() const { return m_isLoadingMore; }
    // The last page read was full, so another may follow.
    bool hasMore() const { return m_hasMore; }
    // Number of products loaded: the offset of the next page.
    int offset() const { return m_offset; }
    // Rows of `inventario` (matching the search, when there is one) counted at the last reload.
    int total() const { return m_total; }
    // The failure text of the most recent failing operation.
    const std::optional<QString> &error() const { return m_error; }
    // The search text the pages and the count follow; none lists every product.
    const std::optional<QString> &busqueda() const { return m_busqueda; }
    // The stock filter the pages and the count follow.
    FiltroStock filtroStock() const { return m_filtro; }

    // Reloads the first page and the count.
    void cargarProductos();
    // Loads the next page when one may follow and no load is running.
    void cargarMas();
    // Sets the search text (an empty text lists every product) and reloads the first page.
    void buscar(const QString &texto);
    // Sets the stock filter and reloads the first page.
    void filtrar(FiltroStock filtro);
    // Sets both (an empty text lists every product) and reloads the first page once.
    void consultar(const QString &busqueda, FiltroStock filtro);
    // The number of orders whose part lines take the product from stock; none when the count
    // failed (error() then says why).
    std::optional<int> ordenesConProducto(qint64 id);
    // Why a product cannot be deleted: "No se puede eliminar el producto: lo usan 3 órdenes.".
    static QString textoProductoEnUso(int ordenes);
    // The product whose internal code is exactly `codigo` (case and blanks count), looked up in
    // the database rather than among the loaded pages; none when no product has it or the lookup
    // failed (error() then says why).
    std::optional<Producto> buscarPorCodigo(const QString &codigo);

    // True when the row was inserted (and the first page reloaded).
    bool crearProducto(const Producto &producto);
    // Writes only `columnas` of the product's row (and stamps updated_at), leaving every other
    // column as stored: the editor's save, so a stock figure an order changed meanwhile is kept.
    // True when the row exists; also when there is nothing to write.
    bool actualizarCamposProducto(qint64 id, QVariantMap columnas);
    // True when the delete ran, also when no row had that id. Refused (false, error() set to
    // textoProductoEnUso) while order part lines use the product: their history needs it. After
    // the delete the product's photo file is removed, when no other product names it.
    bool eliminarProducto(qint64 id);

Q_SIGNALS:
    void changed();

private:
    QList<Producto> m_productos;
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    bool m_hasMore = true;
    int m_offset = 0;
    int m_total = 0;
    std::optional<QString> m_error;
    std::optional<QString> m_busqueda;
    FiltroStock m_filtro = FiltroStock::todos;
};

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
// Everything runs synchronously on the UI thread. The list's loads do not raise: their failure is
// kept in error(), which the list's error state reads, and listeners hear changed(). The writes
// and the lookups raise what stopped them, as the services do, and the page shows it
// (MessageBar::failure): a missing right on "inventario" (create, edit, delete) and a product that
// orders use as refusals, anything else as it came.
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
    // The failure text of the most recent failing load.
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
    // The number of orders whose part lines take the product from stock.
    int ordenesConProducto(qint64 id);
    // Why a product cannot be deleted: "No se puede eliminar el producto: lo usan 3 órdenes.".
    static QString textoProductoEnUso(int ordenes);
    // The product whose internal code is exactly `codigo` (case and blanks count), looked up in
    // the database rather than among the loaded pages; none when no product has it.
    std::optional<Producto> buscarPorCodigo(const QString &codigo);

    // Inserts the row, then reloads the first page.
    void crearProducto(const Producto &producto);
    // Writes only `columnas` of the product's row (and stamps updated_at), leaving every other
    // column as stored: the editor's save, so a stock figure an order changed meanwhile is kept.
    // Raises "El producto ya no existe" when no row has the id, also when there is nothing to
    // write.
    void actualizarCamposProducto(qint64 id, QVariantMap columnas);
    // Deletes the row (no row with that id is no failure), then reloads the first page. Refused
    // (textoProductoEnUso) while order part lines use the product: their history needs it. After
    // the delete the product's photo file is removed, when no other product names it.
    void eliminarProducto(qint64 id);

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

#pragma once

#include "core/records/producto.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <optional>

class InventarioProvider;
class ThumbnailCache;

// The rows of the inventory list and grid: the products the holder has loaded, page after page,
// in its order (the holder searches and filters in the database), plus one last row while
// another page may follow, which the views show as a small progress indicator. A page loaded
// further is inserted after the rows already shown, so the views keep their scroll position; a
// reload resets the rows.
//
// Product photos come as square thumbnails decoded off the UI thread when a row asks for them.
class ProductosListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        // The whole Producto.
        ProductoRole = Qt::UserRole + 1,
        IdRole,
        NombreRole,
        // The internal code, or "—".
        CodigoRole,
        StockRole,
        StockMinimoRole,
        // EstadoStock as int.
        EstadoStockRole,
        // The purchase price as money (textoMoneda), or "—".
        PrecioCompraRole,
        // The sale price as money.
        PrecioVentaRole,
        // The location, or "—".
        UbicacionRole,
        FotoPathRole,
        // EstadoFoto as int.
        EstadoFotoRole,
        // The photo's square thumbnail (QImage) once decoded; DecorationRole answers the same.
        MiniaturaRole,
        // True for the last row shown while another page may follow.
        FilaCargandoRole,
    };
    enum class EstadoFoto { SinFoto, Cargando, Lista, Error };

    static constexpr int kLadoMiniaturaInicial = 256;

    explicit ProductosListModel(InventarioProvider *provider, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the product's name ("Cargando más productos…" on the progress row);
    // AccessibleTextRole: the row's visible texts, in column order.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Products shown (the progress row not counted).
    int productosMostrados() const { return int(m_productos.size()); }
    bool tieneFilaCargando() const { return m_filaCargando; }
    std::optional<Producto> productoEn(int fila) const;
    // Row of the product with this id, -1 when it is not shown.
    int filaDeProducto(qint64 id) const;

    // Edge of the square thumbnails in pixels (the grid sets it from its cell size).
    int ladoMiniatura() const { return m_lado; }
    void setLadoMiniatura(int lado);

    static QString textoPrecio(double precio);

private:
    void _sincronizar();
    void _miniaturaLista(const QString &ruta);

    QPointer<InventarioProvider> m_provider;
    QList<Producto> m_productos;
    bool m_filaCargando = false;
    ThumbnailCache *m_miniaturas;
    int m_lado = kLadoMiniaturaInicial;
};

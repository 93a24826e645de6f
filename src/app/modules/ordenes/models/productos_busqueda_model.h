#pragma once

#include "features/inventario/models/producto.h"

#include <QAbstractListModel>
#include <QList>

// The rows of the product search dialog: every product as loaded (by name) and those whose
// folded name or internal code contains the folded search text as typed (blanks
// included; a product without a code has the empty code), in loaded order. Rows answer the card's
// text ("<name>\nSKU: <code>\nStock: <n>  $<price>") as Qt::DisplayRole.
class ProductosBusquedaModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Out of stock at 0, low at or below the minimum, normal above it.
    enum class EstadoStock { Agotado, Bajo, Normal };

    enum Role {
        IdRole = Qt::UserRole + 1, // qint64
        NombreRole,
        CodigoRole,      // "" when none
        StockRole,       // qint64
        PrecioRole,      // "$12.50"
        EstadoStockRole, // int(EstadoStock)
        ElegidoRole,     // bool: the chosen product
    };

    explicit ProductosBusquedaModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setProductos(QList<Producto> productos);
    void filtrar(const QString &texto);
    const Producto &productoEn(int fila) const { return m_productos.at(m_filas.at(fila)); }

    // Marks the chosen product (tinted card); none clears it.
    void setElegido(const std::optional<qint64> &id);

    static EstadoStock estadoStock(qint64 stockActual, qint64 stockMinimo);

private:
    QList<Producto> m_productos;
    QList<QString> m_textos;   // per product: folded name and code (case and accents aside)
    QList<qsizetype> m_cortes; // where the code starts in m_textos
    QList<int> m_filas;
    std::optional<qint64> m_elegido;
};

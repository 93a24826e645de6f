#pragma once

#include "core/records/producto.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

// The rows of the product search dialog: the products by name (case and accents aside) whose
// folded name or internal code contains the folded search text as typed (blanks included; a
// product without a code has the empty code; every product while the text is empty). Only the
// first page is read at once; the view asks for the next one (fetchMore) as it shows the last row,
// so opening and each keystroke cost one page whatever the stock. Rows answer the card's text
// ("<name>\nSKU: <code>\nStock: <n>  $<price>") as Qt::DisplayRole.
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

    // The first page of the products that match `texto`. Raises what the database raises, the
    // list left empty.
    void buscar(const QString &texto);
    bool canFetchMore(const QModelIndex &parent) const override;
    // The next page; a failure ends the list where it stands and is told by lecturaFallida.
    void fetchMore(const QModelIndex &parent) override;
    const Producto &productoEn(int fila) const { return m_productos.at(fila); }

    // Marks the chosen product (tinted card); none clears it.
    void setElegido(const std::optional<qint64> &id);

    static EstadoStock estadoStock(qint64 stockActual, qint64 stockMinimo);

Q_SIGNALS:
    // A further page could not be read: what to show ("Error al cargar productos: " and why).
    void lecturaFallida(const QString &mensaje);

private:
    QList<Producto> m_productos;
    std::optional<QString> m_busqueda;
    bool m_hayMas = false;
    std::optional<qint64> m_elegido;
};

/*
 * Feeds a product list page by page from the database. buscar() starts a new search and replaces
 * the rows; fetchMore() appends the page that follows the last loaded product, using the same
 * stored search text. m_hayMas links the two: it is set when a page comes back full and is what
 * canFetchMore() reports to the view. The chosen product is remembered by id, apart from the rows,
 * so it survives a new search.
 */
#include "modules/ordenes/models/productos_busqueda_model.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/regional/formato_moneda.h"

ProductosBusquedaModel::ProductosBusquedaModel(QObject *parent) : QAbstractListModel(parent) {}

ProductosBusquedaModel::EstadoStock ProductosBusquedaModel::estadoStock(qint64 stockActual, qint64 stockMinimo)
{
    // Tested before the minimum so that no stock is always Agotado, even with a minimum of 0. With
    // a minimum of 5, a stock of 5 is Bajo and 6 is Normal.
    if (stockActual <= 0)
        return EstadoStock::Agotado;
    if (stockActual <= stockMinimo)
        return EstadoStock::Bajo;
    return EstadoStock::Normal;
}

int ProductosBusquedaModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_productos.size());
}

QVariant ProductosBusquedaModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Producto &p = productoEn(index.row());
    const QString precio = textoMoneda(p.precioVenta);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QString t = p.nombre;
        if (p.codigoInterno && !p.codigoInterno->isEmpty())
            t += QStringLiteral("\nSKU: ") + *p.codigoInterno;
        return t + QStringLiteral("\nStock: ") + QString::number(p.stockActual) + QStringLiteral("  ") + precio;
    }
    case IdRole:
        return p.id.value_or(0);
    case NombreRole:
        return p.nombre;
    case CodigoRole:
        return p.codigoInterno.value_or(QString());
    case StockRole:
        return p.stockActual;
    case PrecioRole:
        return precio;
    case EstadoStockRole:
        return int(estadoStock(p.stockActual, p.stockMinimo));
    case ElegidoRole:
        // Two empty optionals compare equal, so without has_value() a product lacking an id would
        // show as chosen when nothing is.
        return m_elegido.has_value() && p.id == m_elegido;
    default:
        return {};
    }
}

Qt::ItemFlags ProductosBusquedaModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    // A product out of stock is listed but cannot be chosen.
    if (productoEn(index.row()).stockActual == 0)
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> ProductosBusquedaModel::roleNames() const
{
    QHash<int, QByteArray> r = QAbstractListModel::roleNames();
    r.insert(IdRole, "id");
    r.insert(NombreRole, "nombre");
    r.insert(CodigoRole, "codigo");
    r.insert(StockRole, "stock");
    r.insert(PrecioRole, "precio");
    r.insert(EstadoStockRole, "estadoStock");
    r.insert(ElegidoRole, "elegido");
    return r;
}

void ProductosBusquedaModel::buscar(const QString &texto)
{
    // The text as typed: the search is not trimmed, a trailing blank narrows it.
    m_busqueda = texto.isEmpty() ? std::nullopt : std::optional<QString>(texto);
    beginResetModel();
    // Cleared before the read, so a failed search leaves an empty list with no further pages
    // instead of rows from the previous text.
    m_productos.clear();
    m_hayMas = false;
    try {
        m_productos = SQLiteService::getProductosPaginados(std::nullopt, m_busqueda);
    } catch (...) {
        // Every beginResetModel() needs its end, so the reset is closed before the exception goes
        // on to the caller.
        endResetModel();
        throw;
    }
    // A full page only suggests that more exist. If the total is an exact multiple of the page
    // size, one extra fetch returns nothing and ends the list.
    m_hayMas = m_productos.size() == SQLiteService::kTamanoPaginaProductos;
    endResetModel();
}

bool ProductosBusquedaModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_hayMas;
}

void ProductosBusquedaModel::fetchMore(const QModelIndex &parent)
{
    // The emptiness test also protects last(), which must not be called on an empty list.
    if (parent.isValid() || !m_hayMas || m_productos.isEmpty())
        return;
    QList<Producto> pagina;
    try {
        // Continues from a key of the last loaded product, so the rows must stay in the order the
        // database returned them.
        pagina = SQLiteService::getProductosPaginados(SQLiteService::claveProducto(m_productos.last()), m_busqueda);
    } catch (const std::exception &e) {
        // Stops the view from asking for the same failing page again and again; a new buscar() can
        // set it back.
        m_hayMas = false;
        emit lecturaFallida(falloParaMostrar(QStringLiteral("Error al cargar productos: "), e));
        return;
    }
    m_hayMas = pagina.size() == SQLiteService::kTamanoPaginaProductos;
    // Returns before beginInsertRows(), whose last row would otherwise come before its first.
    if (pagina.isEmpty())
        return;
    beginInsertRows({}, int(m_productos.size()), int(m_productos.size() + pagina.size()) - 1);
    m_productos.append(pagina);
    endInsertRows();
}

void ProductosBusquedaModel::setElegido(const std::optional<qint64> &id)
{
    if (id == m_elegido)
        return;
    m_elegido = id;
    // Covers all rows because both the card that loses the mark and the one that gains it must
    // repaint, and their rows are not tracked.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {ElegidoRole});
}

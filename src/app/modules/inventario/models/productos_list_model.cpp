/*
 * Adapts the products held by InventarioProvider to Qt's item views. Each change of the holder
 * leads to _sincronizar, which compares the new list with the rows shown and either appends or
 * resets, and data() then answers the views from that private copy. Thumbnails come from a cache
 * that reports back through _miniaturaLista, which tells the views to ask again. The progress row
 * exists only as a flag counted by rowCount(), never as an entry in the product list, so code that
 * turns a row into a product has to check the range first.
 */
#include "modules/inventario/models/productos_list_model.h"

#include "core/regional/formato_moneda.h"

#include "core/utils/thumbnail_cache.h"
#include "modules/inventario/models/inventario_vista.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "core/records/estado_stock.h"

namespace {

const QString kGuion = QStringLiteral("—");

// An absent text and an empty one both become the dash.
QString oGuion(const std::optional<QString> &texto)
{
    return texto && !texto->isEmpty() ? *texto : kGuion;
}

} // namespace

ProductosListModel::ProductosListModel(InventarioProvider *provider, QObject *parent)
    : QAbstractListModel(parent), m_provider(provider), m_miniaturas(new ThumbnailCache(48LL * 1024 * 1024, this))
{
    connect(m_miniaturas, &ThumbnailCache::ready, this, &ProductosListModel::_miniaturaLista);
    if (provider)
        connect(provider, &InventarioProvider::changed, this, &ProductosListModel::_sincronizar);
    // The signal only reports later changes, so whatever the holder has already loaded is taken
    // over here; without a holder the list is simply empty.
    _sincronizar();
}

QString ProductosListModel::textoPrecio(double precio)
{
    return textoMoneda(precio);
}

void ProductosListModel::_sincronizar()
{
    const QList<Producto> nuevos = m_provider ? m_provider->productos() : QList<Producto>();
    // An empty list gets no progress row, even if the holder says that more may follow.
    const bool cargando = m_provider && m_provider->hasMore() && !nuevos.isEmpty();

    // A further page appends to what is shown: the rows already there stay (refreshed), the new
    // ones are inserted after them. Anything else is a new list.
    bool prefijo = nuevos.size() >= m_productos.size() && !m_productos.isEmpty();
    // Only ids are compared. With 1, 2, 3 shown, a new list 1, 2, 3, 4, 5 is an extension and
    // inserts rows 3 to 4, while 2, 1, 3 or a shorter list resets the model.
    for (qsizetype i = 0; prefijo && i < m_productos.size(); ++i)
        prefijo = m_productos.at(i).id == nuevos.at(i).id;
    if (!prefijo) {
        beginResetModel();
        m_productos = nuevos;
        m_filaCargando = cargando;
        endResetModel();
        return;
    }

    const int antes = int(m_productos.size());
    const int despues = int(nuevos.size());
    if (m_filaCargando) {
        // The progress row moves behind the new rows: it is removed first, added again below.
        beginRemoveRows({}, antes, antes);
        m_filaCargando = false;
        endRemoveRows();
    }
    if (despues > antes) {
        beginInsertRows({}, antes, despues - 1);
        m_productos = nuevos;
        endInsertRows();
    } else {
        m_productos = nuevos;
    }
    // Equal ids say nothing about the other fields, so the rows already shown are announced as
    // changed without naming roles.
    if (antes > 0)
        Q_EMIT dataChanged(index(0), index(antes - 1));
    if (cargando) {
        // The row number equals the product count, one past the last product.
        beginInsertRows({}, despues, despues);
        m_filaCargando = true;
        endInsertRows();
    }
}

void ProductosListModel::_miniaturaLista(const QString &ruta)
{
    // The search goes on after a match because several products may use the same photo.
    for (int fila = 0; fila < m_productos.size(); ++fila) {
        if (m_productos.at(fila).fotoPath == ruta) {
            const QModelIndex i = index(fila);
            Q_EMIT dataChanged(i, i, {Qt::DecorationRole, MiniaturaRole, EstadoFotoRole});
        }
    }
}

void ProductosListModel::setLadoMiniatura(int lado)
{
    if (lado <= 0 || lado == m_lado)
        return;
    // The new edge has to be stored before dataChanged goes out, since views that react to it read
    // thumbnails through m_lado.
    m_lado = lado;
    m_miniaturas->clear();
    if (!m_productos.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_productos.size()) - 1),
                           {Qt::DecorationRole, MiniaturaRole, EstadoFotoRole});
}

int ProductosListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_productos.size()) + (m_filaCargando ? 1 : 0);
}

QVariant ProductosListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The progress row passes checkIndex because rowCount() includes it, so it has to be answered
    // before m_productos.at() below would run out of range.
    if (index.row() >= m_productos.size()) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QStringLiteral("Cargando más productos…");
        case FilaCargandoRole:
            return true;
        default:
            return {};
        }
    }

    const Producto &p = m_productos.at(index.row());
    // Kept as a lambda so that the cache is consulted only for the role that needs it. Failure is
    // tested first because a null thumbnail alone is read as still loading.
    const auto estadoFoto = [&] {
        if (!p.fotoPath || p.fotoPath->isEmpty())
            return EstadoFoto::SinFoto;
        if (m_miniaturas->failed(*p.fotoPath, m_lado))
            return EstadoFoto::Error;
        return m_miniaturas->thumbnail(*p.fotoPath, m_lado).isNull() ? EstadoFoto::Cargando : EstadoFoto::Lista;
    };
    switch (role) {
    case Qt::DisplayRole:
    case NombreRole:
        return p.nombre;
    case Qt::AccessibleTextRole:
        return InventarioVista::textoAccesibleFila(p);
    case ProductoRole:
        return QVariant::fromValue(p);
    case IdRole:
        return p.id ? QVariant(*p.id) : QVariant();
    case CodigoRole:
        return oGuion(p.codigoInterno);
    case StockRole:
        return p.stockActual;
    case StockMinimoRole:
        return p.stockMinimo;
    case EstadoStockRole:
        return int(estadoStock(p.stockActual, p.stockMinimo));
    case PrecioCompraRole:
        return p.precioCompra ? textoPrecio(*p.precioCompra) : kGuion;
    case PrecioVentaRole:
        return textoPrecio(p.precioVenta);
    case UbicacionRole:
        return oGuion(p.ubicacion);
    case FotoPathRole:
        return p.fotoPath ? QVariant(*p.fotoPath) : QVariant();
    case EstadoFotoRole:
        return int(estadoFoto());
    case Qt::DecorationRole:
    case MiniaturaRole:
        if (!p.fotoPath || p.fotoPath->isEmpty())
            return {};
        return m_miniaturas->thumbnail(*p.fotoPath, m_lado);
    case FilaCargandoRole:
        return false;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductosListModel::roleNames() const
{
    // Starting from the base names keeps Qt's standard roles reachable by name.
    QHash<int, QByteArray> nombres = QAbstractListModel::roleNames();
    nombres.insert(ProductoRole, "producto");
    nombres.insert(IdRole, "id");
    nombres.insert(NombreRole, "nombre");
    nombres.insert(CodigoRole, "codigo");
    nombres.insert(StockRole, "stock");
    nombres.insert(StockMinimoRole, "stockMinimo");
    nombres.insert(EstadoStockRole, "estadoStock");
    nombres.insert(PrecioCompraRole, "precioCompra");
    nombres.insert(PrecioVentaRole, "precioVenta");
    nombres.insert(UbicacionRole, "ubicacion");
    nombres.insert(FotoPathRole, "fotoPath");
    nombres.insert(EstadoFotoRole, "estadoFoto");
    nombres.insert(MiniaturaRole, "miniatura");
    nombres.insert(FilaCargandoRole, "filaCargando");
    return nombres;
}

std::optional<Producto> ProductosListModel::productoEn(int fila) const
{
    // The progress row lies just past the range and yields no product, which lets callers ignore
    // clicks on it.
    if (fila < 0 || fila >= m_productos.size())
        return std::nullopt;
    return m_productos.at(fila);
}

int ProductosListModel::filaDeProducto(qint64 id) const
{
    // A product without an id never equals the number sought.
    for (int i = 0; i < m_productos.size(); ++i)
        if (m_productos.at(i).id == id)
            return i;
    return -1;
}

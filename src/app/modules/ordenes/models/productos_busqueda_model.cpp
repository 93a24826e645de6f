#include "modules/ordenes/models/productos_busqueda_model.h"

#include "core/utils/text_fold.h"

ProductosBusquedaModel::ProductosBusquedaModel(QObject *parent) : QAbstractListModel(parent) {}

ProductosBusquedaModel::EstadoStock ProductosBusquedaModel::estadoStock(qint64 stockActual, qint64 stockMinimo)
{
    if (stockActual <= 0)
        return EstadoStock::Agotado;
    if (stockActual <= stockMinimo)
        return EstadoStock::Bajo;
    return EstadoStock::Normal;
}

int ProductosBusquedaModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

QVariant ProductosBusquedaModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Producto &p = productoEn(index.row());
    const QString precio = QStringLiteral("$") + QString::number(p.precioVenta, 'f', 2);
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

void ProductosBusquedaModel::setProductos(QList<Producto> productos)
{
    beginResetModel();
    m_productos = std::move(productos);
    m_textos.clear();
    m_cortes.clear();
    m_filas.clear();
    for (int i = 0; i < m_productos.size(); ++i) {
        const Producto &p = m_productos.at(i);
        const QString nombre = TextFold::fold(p.nombre);
        m_cortes.append(nombre.size());
        m_textos.append(nombre + TextFold::fold(p.codigoInterno.value_or(QString())));
        m_filas.append(i);
    }
    endResetModel();
}

void ProductosBusquedaModel::filtrar(const QString &texto)
{
    const QString q = TextFold::fold(texto);
    beginResetModel();
    m_filas.clear();
    for (int i = 0; i < m_textos.size(); ++i) {
        const QStringView t(m_textos.at(i));
        const qsizetype corte = m_cortes.at(i);
        if (q.isEmpty() || t.left(corte).contains(q) || t.mid(corte).contains(q))
            m_filas.append(i);
    }
    endResetModel();
}

void ProductosBusquedaModel::setElegido(const std::optional<qint64> &id)
{
    if (id == m_elegido)
        return;
    m_elegido = id;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {ElegidoRole});
}

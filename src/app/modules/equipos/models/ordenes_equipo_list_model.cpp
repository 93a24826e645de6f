/*
 * Feeds a list view with one device's work orders, a row per order. setOrdenes swaps the whole
 * list inside a model reset, and data() then answers each role from the stored order. State label,
 * colour and icon are looked up in EstadoOrden through the static helpers, so the visible card and
 * the text for screen readers use the same wording. ordenEn hands back the full record when a row
 * is acted on.
 */
#include "modules/equipos/models/ordenes_equipo_list_model.h"

OrdenesEquipoListModel::OrdenesEquipoListModel(QObject *parent) : QAbstractListModel(parent) {}

int OrdenesEquipoListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent means a question about a row's children, and rows have
    // none.
    return parent.isValid() ? 0 : int(m_ordenes.size());
}

QString OrdenesEquipoListModel::titulo(const Orden &orden)
{
    // The fallback replaces a missing problem; one stored as an empty text is returned as it is.
    return orden.problemaReportado.value_or(QStringLiteral("Sin problema reportado"));
}

QVariant OrdenesEquipoListModel::data(const QModelIndex &index, int role) const
{
    // An index that is invalid, out of range or from another model gets an empty QVariant here,
    // which keeps at() below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Orden &o = m_ordenes.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case ProblemaRole:
        return titulo(o);
    case Qt::AccessibleTextRole:
        return titulo(o) + QStringLiteral(". Estado: ") + estadoLabel(o.estado) + QStringLiteral(". Creada: ") +
               o.createdAt.toString(QStringLiteral("dd/MM/yyyy"));
    case IdRole:
        return o.id ? QVariant(*o.id) : QVariant();
    case EstadoRole:
        return o.estado;
    case EstadoLabelRole:
        return estadoLabel(o.estado);
    case EstadoColorRole:
        return estadoColor(o.estado);
    case EstadoIconoRole:
        return estadoIcono(o.estado);
    case CreadaRole:
        return o.createdAt.toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return {};
    }
}

QHash<int, QByteArray> OrdenesEquipoListModel::roleNames() const
{
    QHash<int, QByteArray> nombres = QAbstractListModel::roleNames();
    nombres.insert(IdRole, "id");
    nombres.insert(EstadoRole, "estado");
    nombres.insert(EstadoLabelRole, "estadoLabel");
    nombres.insert(EstadoColorRole, "estadoColor");
    nombres.insert(EstadoIconoRole, "estadoIcono");
    nombres.insert(ProblemaRole, "problema");
    nombres.insert(CreadaRole, "creada");
    return nombres;
}

void OrdenesEquipoListModel::setOrdenes(const QList<Orden> &ordenes)
{
    beginResetModel();
    m_ordenes = ordenes;
    endResetModel();
}

std::optional<Orden> OrdenesEquipoListModel::ordenEn(int fila) const
{
    // The row of an invalid QModelIndex is -1, so callers can pass index.row() unchecked and get
    // nullopt.
    if (fila < 0 || fila >= m_ordenes.size())
        return std::nullopt;
    return m_ordenes.at(fila);
}

QString OrdenesEquipoListModel::estadoLabel(const QString &estado)
{
    return EstadoOrden::nombrePara(estado);
}

QColor OrdenesEquipoListModel::estadoColor(const QString &estado)
{
    return EstadoOrden::de(estado).color;
}

QString OrdenesEquipoListModel::estadoIcono(const QString &estado)
{
    return EstadoOrden::de(estado).icono;
}

/*
 * Serves a copied list of quick notes to a view, one row per note. As the relative dates are
 * computed on reading from the moment given to setNotas, they stay fixed until the next call.
 */
#include "modules/dashboard/models/notas_list_model.h"

#include "modules/dashboard/models/fecha_relativa.h"

NotasListModel::NotasListModel(QObject *parent) : QAbstractListModel(parent) {}

void NotasListModel::setNotas(const QList<NotaDashboard> &notas, const QDateTime &ahora)
{
    // The reset makes views drop their old indexes before the rows are replaced.
    beginResetModel();
    m_notas = notas;
    m_ahora = ahora;
    endResetModel();
}

int NotasListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_notas.size());
}

QVariant NotasListModel::data(const QModelIndex &index, int role) const
{
    // Keeps invalid, foreign and out-of-range indexes away from at().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NotaDashboard &n = m_notas.at(index.row());
    switch (role) {
    case IdRole:
        // A note without an id answers an invalid QVariant, which callers can tell from an id of
        // 0.
        return n.id ? QVariant(*n.id) : QVariant();
    case TextoRole:
        return n.texto;
    case ResueltaRole:
        return n.resuelta;
    case FechaRole:
        return FechaRelativa::texto(n.createdAt, m_ahora);
    case Qt::DisplayRole:
        // For example "Llamar. Pendiente. Ayer".
        return n.texto + QStringLiteral(". ") + (n.resuelta ? QStringLiteral("Resuelta") : QStringLiteral("Pendiente")) +
               QStringLiteral(". ") + FechaRelativa::texto(n.createdAt, m_ahora);
    default:
        return {};
    }
}

QHash<int, QByteArray> NotasListModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(IdRole, "id");
    roles.insert(TextoRole, "texto");
    roles.insert(ResueltaRole, "resuelta");
    roles.insert(FechaRole, "fecha");
    return roles;
}

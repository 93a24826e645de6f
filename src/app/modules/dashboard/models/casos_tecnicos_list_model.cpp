/*
 * Serves a copied list of technical cases to a view, one row per case. setCasos replaces the cases
 * together with the reference moment, and data() builds the relative date from both whenever it is
 * asked, so the dates shown move on only with the next setCasos.
 */
#include "modules/dashboard/models/casos_tecnicos_list_model.h"

#include "modules/dashboard/models/fecha_relativa.h"

CasosTecnicosListModel::CasosTecnicosListModel(QObject *parent) : QAbstractListModel(parent) {}

void CasosTecnicosListModel::setCasos(const QList<CasoTecnico> &casos, const QDateTime &ahora)
{
    // Both members change inside the reset, so views never read new cases with the old moment.
    beginResetModel();
    m_casos = casos;
    m_ahora = ahora;
    endResetModel();
}

int CasosTecnicosListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_casos.size());
}

QVariant CasosTecnicosListModel::data(const QModelIndex &index, int role) const
{
    // Also rejects rows out of range and indexes of another model, so at() below gets a valid row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CasoTecnico &c = m_casos.at(index.row());
    switch (role) {
    case TituloRole:
        return c.tituloTecnico;
    case EquipoRole:
        return c.tipoEquipo.value_or(QString());
    case FallaRole:
        return c.descripcionFalla.value_or(QString());
    case SolucionRole:
        return c.solucion;
    case FechaRole:
        return FechaRelativa::texto(c.createdAt, m_ahora);
    case Qt::DisplayRole: {
        // Absent or empty parts are left out: a title "A" with only a solution "B" reads "A.
        // Solución: B. Ayer".
        QStringList partes{c.tituloTecnico};
        if (c.tipoEquipo && !c.tipoEquipo->isEmpty())
            partes << QStringLiteral("Equipo: ") + *c.tipoEquipo;
        if (c.descripcionFalla && !c.descripcionFalla->isEmpty())
            partes << QStringLiteral("Falla: ") + *c.descripcionFalla;
        if (!c.solucion.isEmpty())
            partes << QStringLiteral("Solución: ") + c.solucion;
        partes << FechaRelativa::texto(c.createdAt, m_ahora);
        return partes.join(QStringLiteral(". "));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> CasosTecnicosListModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(TituloRole, "titulo");
    roles.insert(EquipoRole, "equipo");
    roles.insert(FallaRole, "falla");
    roles.insert(SolucionRole, "solucion");
    roles.insert(FechaRole, "fecha");
    return roles;
}

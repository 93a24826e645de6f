/*
 * Offers customers as list rows, narrowed by the typed text. setClientes() takes the customers and
 * folds their names once; filtrar() then searches those folded names and records the matching
 * positions in m_filas, whose size is the row count. Loading clears the matches, so no row appears
 * until filtrar() runs again.
 */
#include "modules/ordenes/models/cliente_sugerencias_model.h"

#include "core/utils/text_fold.h"
#include "modules/clientes/models/cliente_list_model.h"

ClienteSugerenciasModel::ClienteSugerenciasModel(QObject *parent) : QAbstractListModel(parent) {}

int ClienteSugerenciasModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

QVariant ClienteSugerenciasModel::data(const QModelIndex &index, int role) const
{
    // Rejects stale or foreign indexes before the row is used, because QList::at() requires a
    // position inside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Cliente &c = clienteEn(index.row());
    const QString telefono = c.telefono.value_or(QString());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return telefono.isEmpty() ? c.nombre : c.nombre + QLatin1Char('\n') + telefono;
    case IdRole:
        return c.id.value_or(0);
    case NombreRole:
        return c.nombre;
    case TelefonoRole:
        return telefono;
    case InicialRole:
        return ClienteListModel::inicial(c.nombre);
    default:
        return {};
    }
}

QHash<int, QByteArray> ClienteSugerenciasModel::roleNames() const
{
    QHash<int, QByteArray> r = QAbstractListModel::roleNames();
    r.insert(IdRole, "id");
    r.insert(NombreRole, "nombre");
    r.insert(TelefonoRole, "telefono");
    r.insert(InicialRole, "inicial");
    return r;
}

void ClienteSugerenciasModel::setClientes(QList<Cliente> clientes)
{
    beginResetModel();
    m_clientes = std::move(clientes);
    m_nombres.clear();
    m_nombres.reserve(m_clientes.size());
    // m_nombres runs parallel to m_clientes: the same position means the same customer, so both
    // must be rebuilt together.
    for (const Cliente &c : std::as_const(m_clientes))
        m_nombres.append(TextFold::fold(c.nombre));
    m_filas.clear();
    endResetModel();
}

void ClienteSugerenciasModel::filtrar(const QString &texto)
{
    beginResetModel();
    m_filas.clear();
    // The empty text is handled apart because every string contains the empty string, which would
    // match all customers.
    if (!texto.isEmpty()) {
        const QString q = TextFold::fold(texto);
        for (int i = 0; i < m_nombres.size(); ++i) {
            // Matches anywhere in the name and keeps the list's order: with folded names "ana",
            // "luis" and "juan", a folded "an" leaves positions 0 and 2.
            if (m_nombres.at(i).contains(q))
                m_filas.append(i);
        }
    }
    endResetModel();
}

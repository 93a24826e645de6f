#include "modules/ordenes/models/cliente_sugerencias_model.h"

#include "modules/clientes/models/cliente_list_model.h"

ClienteSugerenciasModel::ClienteSugerenciasModel(QObject *parent) : QAbstractListModel(parent) {}

int ClienteSugerenciasModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_clientes.size());
}

QVariant ClienteSugerenciasModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Cliente &c = clienteEn(index.row());
    const QString telefono = c.telefono.value_or(QString());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return telefono.isEmpty() ? c.nombreCompleto() : c.nombreCompleto() + QLatin1Char('\n') + telefono;
    case IdRole:
        return c.id.value_or(0);
    case NombreRole:
        return c.nombreCompleto();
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
    endResetModel();
}

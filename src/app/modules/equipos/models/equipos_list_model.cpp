#include "modules/equipos/models/equipos_list_model.h"

#include "modules/equipos/providers/equipo_provider.h"

EquiposListModel::EquiposListModel(EquipoProvider *provider, QObject *parent)
    : QAbstractListModel(parent), m_provider(provider)
{
    if (provider)
        connect(provider, &EquipoProvider::equiposCambiados, this, &EquiposListModel::_reconstruir);
    _reconstruir();
}

void EquiposListModel::_reconstruir()
{
    beginResetModel();
    m_equipos.clear();
    m_nombres.clear();
    m_indices.clear();
    m_todos = true;
    if (m_provider) {
        m_equipos = m_provider->equipos();
        m_nombres = m_provider->nombresClientes();
        m_todos = m_busqueda.isEmpty();
        if (!m_todos)
            m_indices = m_provider->indicesBusqueda(m_busqueda);
    }
    m_total = int(m_equipos.size());
    endResetModel();
}

void EquiposListModel::setBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    m_busqueda = texto;
    _reconstruir();
    Q_EMIT busquedaChanged(m_busqueda);
}

int EquiposListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_todos ? int(m_equipos.size()) : int(m_indices.size());
}

QVariant EquiposListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Equipo &e = _equipo(index.row());
    const auto opcional = [](const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return e.descripcionCorta();
    case IdRole:
        return e.id ? QVariant(*e.id) : QVariant();
    case ClienteIdRole:
        return e.clienteId;
    case ClienteNombreRole:
        return m_nombres.value(e.clienteId);
    case TipoRole:
        return e.tipo;
    case MarcaModeloRole: {
        QStringList partes;
        if (e.marca)
            partes.append(*e.marca);
        if (e.modelo)
            partes.append(*e.modelo);
        return partes.join(QLatin1Char(' '));
    }
    case MarcaRole:
        return opcional(e.marca);
    case ModeloRole:
        return opcional(e.modelo);
    case NumeroSerieRole:
        return opcional(e.numeroSerie);
    case ObservacionesRole:
        return opcional(e.observaciones);
    case CreatedAtRole:
        return e.createdAt;
    case RegistradoRole:
        return e.createdAt.toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return {};
    }
}

QHash<int, QByteArray> EquiposListModel::roleNames() const
{
    QHash<int, QByteArray> nombres = QAbstractListModel::roleNames();
    nombres.insert(IdRole, "id");
    nombres.insert(ClienteIdRole, "clienteId");
    nombres.insert(ClienteNombreRole, "clienteNombre");
    nombres.insert(TipoRole, "tipo");
    nombres.insert(MarcaModeloRole, "marcaModelo");
    nombres.insert(MarcaRole, "marca");
    nombres.insert(ModeloRole, "modelo");
    nombres.insert(NumeroSerieRole, "numeroSerie");
    nombres.insert(ObservacionesRole, "observaciones");
    nombres.insert(CreatedAtRole, "createdAt");
    nombres.insert(RegistradoRole, "registrado");
    return nombres;
}

std::optional<Equipo> EquiposListModel::equipoEn(int fila) const
{
    if (fila < 0 || fila >= rowCount())
        return std::nullopt;
    return _equipo(fila);
}

int EquiposListModel::filaDeEquipo(qint64 id) const
{
    for (int i = 0, n = rowCount(); i < n; ++i) {
        if (_equipo(i).id == id)
            return i;
    }
    return -1;
}

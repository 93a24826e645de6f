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
    m_lista.reset();
    m_indices.clear();
    m_todos = true;
    if (m_provider) {
        m_lista = m_provider->lista();
        m_todos = m_busqueda.isEmpty();
        if (!m_todos)
            m_indices = m_provider->indicesBusqueda(m_busqueda);
    }
    m_total = m_lista ? int(m_lista->filas.size()) : 0;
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
    if (parent.isValid() || !m_lista)
        return 0;
    return m_todos ? int(m_lista->filas.size()) : int(m_indices.size());
}

QVariant EquiposListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EquiposLista &l = *m_lista;
    const EquiposLista::Fila &f = l.filas.at(_posicion(index.row()));
    const auto opcional = [&l](TextPool::Tramo t) { return t.esNulo() ? QVariant() : QVariant(l.textos.text(t)); };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return l.descripcionCorta(f);
    case IdRole:
        return f.id;
    case ClienteIdRole:
        return f.clienteId;
    case ClienteNombreRole:
        return l.nombreCliente(f);
    case TipoRole:
        return l.textos.text(f.tipo);
    case MarcaModeloRole: {
        QStringList partes;
        for (const TextPool::Tramo t : {f.marca, f.modelo})
            if (!t.esNulo())
                partes.append(l.textos.text(t));
        return partes.join(QLatin1Char(' '));
    }
    case MarcaRole:
        return opcional(f.marca);
    case ModeloRole:
        return opcional(f.modelo);
    case NumeroSerieRole:
        return opcional(f.numeroSerie);
    case ObservacionesRole:
        return opcional(f.observaciones);
    case CreatedAtRole:
        return l.creado(f);
    case RegistradoRole:
        return l.creado(f).toString(QStringLiteral("dd/MM/yyyy"));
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
    return m_lista->equipo(_posicion(fila));
}

int EquiposListModel::filaDeEquipo(qint64 id) const
{
    for (int i = 0, n = rowCount(); i < n; ++i) {
        if (m_lista->filas.at(_posicion(i)).id == id)
            return i;
    }
    return -1;
}

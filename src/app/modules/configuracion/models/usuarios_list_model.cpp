/*
 * Presents the users as a flat list for a view. The full list is kept as given, and a second,
 * filtered list holds the rows shown; it is rebuilt whenever the users or the inactive switch
 * change, inside a model reset. Row numbers refer to the filtered list, while the selection is
 * kept by user id and so survives both kinds of change.
 */
#include "modules/configuracion/models/usuarios_list_model.h"

UsuariosListModel::UsuariosListModel(QObject *parent) : QAbstractListModel(parent) {}

int UsuariosListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_filtrados.size());
}

QVariant UsuariosListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_filtrados.size())
        return {};
    const Tecnico &t = m_filtrados.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return t.activo ? t.nombre : t.nombre + QStringLiteral(" INACTIVO");
    case IdRole:
        return t.id.value_or(-1);
    case NombreRole:
        return t.nombre;
    case InicialesRole:
        return t.iniciales();
    case RolRole:
        return t.rol;
    case RolNombreRole:
        return nombreRol(t);
    case ActivoRole:
        return t.activo;
    case SeleccionadoRole:
        // The first test is needed because two empty optionals compare equal: without it, a user
        // without an id would appear selected while nothing is selected.
        return t.id && m_seleccionado == t.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> UsuariosListModel::roleNames() const
{
    QHash<int, QByteArray> r = QAbstractListModel::roleNames();
    r.insert(IdRole, "id");
    r.insert(NombreRole, "nombre");
    r.insert(InicialesRole, "iniciales");
    r.insert(RolRole, "rol");
    r.insert(RolNombreRole, "rolNombre");
    r.insert(ActivoRole, "activo");
    r.insert(SeleccionadoRole, "seleccionado");
    return r;
}

void UsuariosListModel::setTecnicos(const QList<Tecnico> &tecnicos, const QHash<qint64, QString> &nombresRol)
{
    // The rows are replaced as a whole, so views have to drop their indexes before the filtering
    // starts.
    beginResetModel();
    m_todos = tecnicos;
    m_nombresRol = nombresRol;
    _filtrar();
    endResetModel();
}

void UsuariosListModel::setMostrarInactivos(bool mostrar)
{
    if (mostrar == m_mostrarInactivos)
        return;
    beginResetModel();
    m_mostrarInactivos = mostrar;
    _filtrar();
    endResetModel();
}

void UsuariosListModel::setSeleccionado(std::optional<qint64> id)
{
    m_seleccionado = id;
    // The whole range is announced because the previously selected row changes too. An empty list
    // has no valid last row to name.
    if (!m_filtrados.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_filtrados.size()) - 1), {SeleccionadoRole});
}

QString UsuariosListModel::nombreRol(const Tecnico &tecnico) const
{
    // A user without an id, or with no name in the map, falls through to the text of the rol.
    const QString nombre = tecnico.id ? m_nombresRol.value(*tecnico.id) : QString();
    if (!nombre.isEmpty())
        return nombre;
    return Tecnico::textoRol(tecnico.rol);
}

int UsuariosListModel::filaDe(qint64 id) const
{
    for (int i = 0; i < m_filtrados.size(); ++i)
        if (m_filtrados.at(i).id == id)
            return i;
    return -1;
}

// Keeps the order of the full list. Callers wrap it in beginResetModel and endResetModel, as it
// emits nothing itself.
void UsuariosListModel::_filtrar()
{
    m_filtrados.clear();
    for (const Tecnico &t : m_todos)
        if (m_mostrarInactivos || t.activo)
            m_filtrados.append(t);
}

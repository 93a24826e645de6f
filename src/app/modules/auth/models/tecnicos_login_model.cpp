/*
 * Holds the technicians as a flat list for a view and for callers that ask by row. setRows()
 * replaces the whole content and works out each role line once, so data() and the name lists only
 * read m_filas. Whether a row is an administrator depends on its stored role being exactly
 * "admin", not on the role line shown.
 */
#include "modules/auth/models/tecnicos_login_model.h"

TecnicosLoginModel::TecnicosLoginModel(QObject *parent) : QAbstractListModel(parent) {}

void TecnicosLoginModel::setRows(const QList<QVariantMap> &rows, const QHash<qint64, QString> &nombresRol)
{
    // The rows change inside the reset, so modelReset comes when rowCount() is already the new
    // one; LoginPage sizes its view from it at that moment.
    beginResetModel();
    m_filas.clear();
    m_filas.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        const QString rol = row.value(QStringLiteral("rol")).toString();
        const QString nombreRol = nombresRol.value(row.value(QStringLiteral("id")).toLongLong());
        m_filas.append(Fila{.nombre = row.value(QStringLiteral("nombre")).toString(),
                            .rol = rol,
                            .rolTexto = nombreRol.isEmpty() ? textoRol(rol) : nombreRol});
    }
    endResetModel();
}

int TecnicosLoginModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_filas.size());
}

QVariant TecnicosLoginModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, those of another model and rows out of range, which at() below
    // must not get.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fila &f = m_filas.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return f.nombre;
    case Qt::AccessibleDescriptionRole:
    case RolTextoRole:
        return f.rolTexto;
    case RolRole:
        return f.rol;
    case EsAdminRole:
        return f.rol == QLatin1String("admin");
    default:
        return {};
    }
}

QHash<int, QByteArray> TecnicosLoginModel::roleNames() const
{
    // Starts from the base class's names so that the standard ones, such as "display", stay
    // available.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RolRole, "rol");
    names.insert(RolTextoRole, "rolTexto");
    names.insert(EsAdminRole, "esAdmin");
    return names;
}

QString TecnicosLoginModel::nombre(int row) const
{
    // A row out of range, -1 included, gives an empty name.
    return row >= 0 && row < m_filas.size() ? m_filas.at(row).nombre : QString();
}

QStringList TecnicosLoginModel::nombres() const
{
    QStringList out;
    for (const Fila &f : m_filas)
        out.append(f.nombre);
    return out;
}

QStringList TecnicosLoginModel::administradores() const
{
    QStringList out;
    for (const Fila &f : m_filas)
        if (f.rol == QLatin1String("admin"))
            out.append(f.nombre);
    return out;
}

QString TecnicosLoginModel::textoRol(const QString &rol)
{
    return Tecnico::textoRol(rol);
}

/*
 * Holds one customer's orders as rows ready to be shown. setOrdenes turns each database row into a
 * Fila once, working out number, label, colour and date with the static helpers, and data only
 * hands those values out, so painting parses nothing. Rows are not edited singly: a new list
 * replaces the old one in a model reset.
 */
#include "modules/clientes/models/ordenes_cliente_model.h"

#include "core/utils/iso_date.h"
#include "core/records/orden.h"

OrdenesClienteModel::OrdenesClienteModel(QObject *parent) : QAbstractListModel(parent) {}

int OrdenesClienteModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_filas.size());
}

QVariant OrdenesClienteModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fila &f = m_filas[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NumeroRole:
        return f.numero;
    case Qt::AccessibleTextRole: {
        // Number and state are read out in any case; the other parts are left out when empty, so
        // no stray commas are spoken.
        QStringList partes{f.numero, f.estado};
        if (!f.problema.isEmpty())
            partes << f.problema;
        if (!f.fecha.isEmpty())
            partes << f.fecha;
        return partes.join(QStringLiteral(", "));
    }
    case IdRole:
        return f.id;
    case EstadoRole:
        return f.estado;
    case ColorRole:
        return f.color;
    case ProblemaRole:
        return f.problema;
    case FechaRole:
        return f.fecha;
    default:
        return {};
    }
}

QHash<int, QByteArray> OrdenesClienteModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(IdRole, "id");
    roles.insert(NumeroRole, "numero");
    roles.insert(EstadoRole, "estado");
    roles.insert(ColorRole, "color");
    roles.insert(ProblemaRole, "problema");
    roles.insert(FechaRole, "fecha");
    return roles;
}

void OrdenesClienteModel::setOrdenes(const QList<QVariantMap> &filas)
{
    QList<Fila> nuevas;
    nuevas.reserve(filas.size());
    for (const QVariantMap &m : filas) {
        // A missing value counts as empty text.
        const QString estado = m.value(QStringLiteral("estado")).toString();
        // A missing id becomes 0 in the row, while numeroOrden looks at the raw value and can
        // still tell it from a real 0.
        nuevas.append(Fila{.id = m.value(QStringLiteral("id")).toLongLong(),
                           .numero = numeroOrden(m),
                           .estado = etiquetaEstado(estado),
                           .color = colorEstado(estado),
                           .problema = m.value(QStringLiteral("problema_reportado")).toString(),
                           .fecha = formatFecha(m.value(QStringLiteral("fecha_ingreso")).toString())});
    }
    // The new rows were built aside, so views go from the old list to the complete new one.
    beginResetModel();
    m_filas = std::move(nuevas);
    endResetModel();
}

std::optional<qint64> OrdenesClienteModel::idEnFila(int fila) const
{
    if (fila < 0 || fila >= m_filas.size())
        return std::nullopt;
    return m_filas[fila].id;
}

QString OrdenesClienteModel::formatFecha(const QString &texto)
{
    static const char *const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                         "jul", "ago", "sep", "oct", "nov", "dic"};
    const std::optional<QDateTime> fecha = IsoDate::parse(texto);
    if (!fecha)
        return texto;
    const QDate d = fecha->date();
    // Months count from 1 and the table from 0: an intake on 2025-03-05 takes kMeses[2] and reads
    // "5 mar 2025".
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(QLatin1String(kMeses[d.month() - 1])).arg(d.year());
}

QString OrdenesClienteModel::etiquetaEstado(const QString &estado)
{
    return EstadoOrden::nombrePara(estado); // an unknown key reads as itself
}

QColor OrdenesClienteModel::colorEstado(const QString &estado)
{
    return EstadoOrden::de(estado).color;
}

QString OrdenesClienteModel::numeroOrden(const QVariantMap &fila)
{
    const QVariant id = fila.value(QStringLiteral("id"));
    // Tested before toLongLong, which would turn a missing id into 0 and number the row as order
    // 0.
    if (id.isNull())
        return Orden{.id = std::nullopt}.numeroOrden();
    if (const std::optional<QDateTime> fecha = IsoDate::parse(fila.value(QStringLiteral("fecha_ingreso")).toString()))
        return Orden{.id = id.toLongLong(), .fechaIngreso = *fecha}.numeroOrden();
    // Three is a minimum width, filled with zeros: id 7 gives "ORD-007" and id 1234 keeps its
    // digits as "ORD-1234".
    return QStringLiteral("ORD-%1").arg(id.toLongLong(), 3, 10, QLatin1Char('0'));
}

/*
 * Turns database rows into part lines and serves them to a list view, as text or as whole
 * LineaRepuesto values. setRepuestos replaces the lines, and data, textoLinea and costoTotal then
 * work from that copy.
 */
#include "modules/ordenes/widgets/repuestos_orden_model.h"

#include "core/regional/formato_moneda.h"

// A column missing from the map reads as 0 or as empty text, not as an error. `externo` is set for
// exactly 1 in es_manual. With both names empty the line is called "Sin nombre", a text that the
// parts card compares against later.
LineaRepuesto LineaRepuesto::fromMap(const QVariantMap &fila)
{
    LineaRepuesto l;
    l.id = fila.value(QStringLiteral("id")).toLongLong();
    l.cantidad = fila.value(QStringLiteral("cantidad")).toInt();
    l.precioUnitario = fila.value(QStringLiteral("precio_unitario")).toDouble();
    l.externo = fila.value(QStringLiteral("es_manual")).toInt() == 1;
    const QString producto = fila.value(QStringLiteral("producto_nombre")).toString();
    const QString manual = fila.value(QStringLiteral("nombre_manual")).toString();
    l.nombre = !producto.isEmpty() ? producto : !manual.isEmpty() ? manual : QStringLiteral("Sin nombre");
    return l;
}

RepuestosOrdenModel::RepuestosOrdenModel(QObject *parent) : QAbstractListModel(parent) {}

void RepuestosOrdenModel::setRepuestos(const QList<QVariantMap> &filas)
{
    beginResetModel();
    m_lineas.clear();
    m_lineas.reserve(filas.size());
    for (const QVariantMap &f : filas)
        m_lineas.append(LineaRepuesto::fromMap(f));
    endResetModel();
}

double RepuestosOrdenModel::costoTotal() const
{
    // The sum adds the rounded subtotals, so it agrees with the amounts shown per line; the final
    // rounding removes what binary fractions leave behind.
    double total = 0.0;
    for (const LineaRepuesto &l : m_lineas)
        total += l.subtotal();
    return OrdenMontos::redondear(total);
}

int RepuestosOrdenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lineas.size());
}

QString RepuestosOrdenModel::textoLinea(const LineaRepuesto &l)
{
    return QStringLiteral("%1x %2%3  %4")
        .arg(l.cantidad)
        .arg(l.nombre, l.externo ? QStringLiteral(" (externo)") : QString())
        .arg(textoMoneda(l.subtotal()));
}

QVariant RepuestosOrdenModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lineas.size())
        return {};
    const LineaRepuesto &l = m_lineas.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return textoLinea(l);
    if (role == LineaRole)
        return QVariant::fromValue(l);
    return {};
}

/*
 * Presents one column of the board as list rows without keeping any orders of its own. Rows are
 * looked up in the shared KanbanOrdenes on each request, and the card texts are built at that
 * moment from the order, the clock, the currency symbol and the country. When the board's data
 * changes, the model has to be told, as recargar() does; the symbol and country setters announce
 * their own changes.
 */
#include "modules/ordenes/models/kanban_column_model.h"

#include "core/utils/whatsapp_helper.h"
#include "l10n/app_localizations.h"

// Only a reference to the board is kept, so `datos` must outlive this model.
KanbanColumnModel::KanbanColumnModel(const KanbanOrdenes &datos, int columna, QObject *parent)
    : QAbstractListModel(parent), m_datos(datos), m_columna(columna)
{
}

int KanbanColumnModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_datos.visibles(m_columna).size());
}

const Orden &KanbanColumnModel::ordenEn(int fila) const
{
    // Two lookups: visibles() gives the column's positions and the row selects one of them. With
    // positions {4, 9}, row 1 is the order at position 9. `fila` must be below rowCount().
    return m_datos.ordenes().at(m_datos.visibles(m_columna).at(fila));
}

QVariant KanbanColumnModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Orden &o = ordenEn(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return textoTarjeta(o);
    case IdRole:
        return o.id ? QVariant(*o.id) : QVariant();
    case NumeroRole:
        return o.numeroOrden();
    case AtrasadaRole:
        // Computed on each request from ahora(), never stored, so the answer can change as time
        // passes while the order stays the same.
        return o.estaAtrasada(ahora());
    case ChatRole:
        return WhatsAppHelper::esNumeroValido(o.clienteTelefono, m_pais);
    case DiasRole:
        return textoDias(o.diasDesdeIngreso(ahora()));
    case MontoRole:
        return textoMonto(o.costoTotal, m_simbolo);
    default:
        return {};
    }
}

QHash<int, QByteArray> KanbanColumnModel::roleNames() const
{
    QHash<int, QByteArray> r = QAbstractListModel::roleNames();
    r.insert(IdRole, "id");
    r.insert(NumeroRole, "numero");
    r.insert(AtrasadaRole, "atrasada");
    r.insert(ChatRole, "chat");
    r.insert(DiasRole, "dias");
    r.insert(MontoRole, "monto");
    return r;
}

void KanbanColumnModel::recargar()
{
    // There is nothing to rebuild between the two calls, since rows come straight from m_datos;
    // the reset makes attached views drop their indexes and read again.
    beginResetModel();
    endResetModel();
}

void KanbanColumnModel::setSimboloMoneda(const QString &simbolo)
{
    // Normalised before the comparison, so going from "$" to an empty symbol is no change and
    // emits nothing.
    const QString s = simbolo.isEmpty() ? QStringLiteral("$") : simbolo;
    if (s == m_simbolo)
        return;
    m_simbolo = s;
    // An empty column has no last row: index(-1) would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, MontoRole});
}

void KanbanColumnModel::setPais(const QString &pais)
{
    if (pais == m_pais)
        return;
    m_pais = pais;
    // The country only affects the chat role; the card's text does not depend on it.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {ChatRole});
}

QString KanbanColumnModel::textoDias(qint64 dias)
{
    const AppLocalizations &l = AppLocalizations::of();
    return QString::number(dias) + QLatin1Char(' ') + (dias == 1 ? l.daysSingular() : l.daysPlural());
}

QString KanbanColumnModel::textoMonto(double costoTotal, const QString &simbolo)
{
    // Written as a negated comparison so that NaN also gives an empty text, which a plain `<= 0.0`
    // would let through.
    if (!(costoTotal > 0.0))
        return {};
    return (simbolo.isEmpty() ? QStringLiteral("$") : simbolo) + QLatin1Char(' ') + QString::number(costoTotal, 'f', 2);
}

// Four lines are always present: heading, customer, device and footer. Technician and problem add
// one each when not empty, so a line's position does not identify its content. An order 3 days old
// costing 150 ends in "3 días · $ 150.00" when the symbol is "$".
QString KanbanColumnModel::textoTarjeta(const Orden &o) const
{
    const AppLocalizations &l = AppLocalizations::of();
    QStringList lineas;
    QString cabecera = o.numeroOrden();
    if (o.estaAtrasada(ahora()))
        cabecera += QStringLiteral(" · Atrasada");
    lineas << cabecera;
    lineas << l.clientLabel() + QLatin1Char(' ') + QString::number(o.clienteId);
    lineas << l.equipmentIdLabel() + QLatin1Char(' ') + QString::number(o.equipoId);
    if (o.tecnicoAsignado && !o.tecnicoAsignado->isEmpty())
        lineas << *o.tecnicoAsignado;
    if (o.problemaReportado && !o.problemaReportado->isEmpty())
        lineas << *o.problemaReportado;
    QString pie = textoDias(o.diasDesdeIngreso(ahora()));
    const QString monto = textoMonto(o.costoTotal, m_simbolo);
    if (!monto.isEmpty())
        pie += QStringLiteral(" · ") + monto;
    lineas << pie;
    return lineas.join(QLatin1Char('\n'));
}

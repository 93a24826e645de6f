#pragma once

#include "modules/ordenes/kanban_ordenes.h"

#include <QAbstractListModel>
#include <QDateTime>

#include <functional>

// The cards of one board column: a view of the visible orders that KanbanOrdenes holds for that
// column. It copies nothing, so a search over 100 000 orders only resets the five models; call
// recargar() after every change of the board's data or filters.
//
// Rows answer the card's visible text, line by line, as Qt::DisplayRole; the painted card reads
// the order itself (OrdenRole / ordenEn) and the values the card derives from the clock and the
// workshop's currency symbol held here.
class KanbanColumnModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    enum Role {
        IdRole = Qt::UserRole + 1, // qint64
        NumeroRole,                // "ORD-20250301-007"
        AtrasadaRole,              // bool
        ChatRole,                  // bool: the customer's phone is usable for the chat link
        DiasRole,                  // "0 días", "1 día"
        MontoRole,                 // "$ 150.00", "" when the cost total is not above 0
    };

    KanbanColumnModel(const KanbanOrdenes &datos, int columna, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int columna() const { return m_columna; }
    const Orden &ordenEn(int fila) const;
    // Rebuilds the rows from the board's data.
    void recargar();

    // "Now" for the overdue mark and the days since intake.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime ahora() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    // The workshop's currency symbol; "$" when empty.
    void setSimboloMoneda(const QString &simbolo);
    // The workshop's country, which decides which phones the chat link can use (Peru when empty).
    void setPais(const QString &pais);
    QString pais() const { return m_pais; }
    QString simboloMoneda() const { return m_simbolo; }

    // The parts of a card, as it shows them.
    static QString textoDias(qint64 dias);
    static QString textoMonto(double costoTotal, const QString &simbolo);
    QString textoTarjeta(const Orden &orden) const;

private:
    const KanbanOrdenes &m_datos;
    int m_columna;
    Clock m_clock;
    QString m_simbolo = QStringLiteral("$");
    QString m_pais;
};

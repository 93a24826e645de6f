#pragma once

#include "modules/ordenes/kanban_ordenes.h"
#include "core/utils/reloj.h"

#include <QAbstractListModel>
#include <QDateTime>

#include <functional>

// The cards of one board column: a view of the column's cards that KanbanOrdenes reads in pages
// as the view asks for rows, so a column of 100 000 orders costs what its visible cards cost.
// Call recargar() after a load or a change of the filters, and aplicar() for each step of a
// write's plan (rows inserted, removed or changed in place).
//
// Rows answer the card's visible text, line by line, as Qt::DisplayRole; the painted card reads
// the order itself (OrdenRole / ordenEn) and the values the card derives from the clock and the
// workshop's currency symbol held here.
class KanbanColumnModel : public QAbstractListModel {
    Q_OBJECT
public:

    enum Role {
        IdRole = Qt::UserRole + 1, // qint64
        NumeroRole,                // "ORD-20250301-007"
        AtrasadaRole,              // bool
        ChatRole,                  // bool: the customer's phone is usable for the chat link
        DiasRole,                  // "0 días", "1 día"
        MontoRole,                 // "$ 150.00", "" when the cost total is not above 0
    };

    KanbanColumnModel(KanbanOrdenes &datos, int columna, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int columna() const { return m_columna; }
    Orden ordenEn(int fila) const;
    // Rebuilds the rows from the board's data.
    void recargar();
    // One step of a write's plan, with the view told as rows move.
    void aplicar(const KanbanOrdenes::Paso &paso);

    // "Now" for the overdue mark and the days since intake.
    void setReloj(Reloj reloj) { m_reloj = std::move(reloj); }
    QDateTime ahora() const { return m_reloj ? m_reloj() : QDateTime::currentDateTime(); }
    // The workshop's currency symbol; "$" when empty.
    void setSimboloMoneda(const QString &simbolo);
    // The workshop's country, which decides which phones the chat link can use (Peru when empty).
    void setPais(const QString &pais);
    QString pais() const { return m_pais; }
    QString simboloMoneda() const { return m_simbolo; }

    // The parts of a card, as it shows them.
    static QString textoDias(qint64 dias);
    // The cost total as the workshop writes money, with `simbolo` for its symbol; empty unless
    // above 0.
    static QString textoMonto(double costoTotal, const QString &simbolo);
    QString textoTarjeta(const Orden &orden) const;

private:
    KanbanOrdenes &m_datos;
    int m_columna;
    Reloj m_reloj;
    QString m_simbolo = QStringLiteral("$");
    QString m_pais;
};

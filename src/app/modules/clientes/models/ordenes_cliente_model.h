#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The work orders of one customer as its detail page lists them, in the order given (newest
// intake first): display number, state chip, reported problem and intake date per row.
// Rows answer their display number as Qt::DisplayRole and all their visible parts as
// Qt::AccessibleTextRole.
class OrdenesClienteModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // qint64
        NumeroRole,                // "ORD-20250304-007"
        EstadoRole,                // the chip's label
        ColorRole,                 // the state's colour (QColor)
        ProblemaRole,              // the reported problem, "" when none
        FechaRole,                 // the intake date as the card shows it
    };

    explicit OrdenesClienteModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row (`ordenes` rows with all their columns).
    void setOrdenes(const QList<QVariantMap> &filas);
    std::optional<qint64> idEnFila(int fila) const;

    // The intake date of a card: "5 mar 2025" (day without a leading zero, Spanish month
    // abbreviation, year); a text that does not read as a date is answered unchanged.
    static QString formatFecha(const QString &texto);
    // The chip label of a state key: the display name of the five states, else the key itself.
    static QString etiquetaEstado(const QString &estado);
    // The chip colour of a state key, from the order-state table (any other key: its grey).
    static QColor colorEstado(const QString &estado);
    // The display number of an order row (see Orden::numeroOrden). A row whose intake date does
    // not read as a date still gets a number: "ORD-" and its id padded to three digits.
    static QString numeroOrden(const QVariantMap &fila);

private:
    struct Fila {
        qint64 id = 0;
        QString numero;
        QString estado;
        QColor color;
        QString problema;
        QString fecha;
    };
    QList<Fila> m_filas;
};

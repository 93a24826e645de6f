#pragma once

#include "core/records/orden.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <optional>

// The work orders of one device for the "Órdenes" tab of its detail page, in the order given
// (newest first). Each row carries what its card shows: the reported problem (or "Sin problema
// reportado"), the state's label, colour and icon, and the creation date.
class OrdenesEquipoListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        EstadoRole,
        EstadoLabelRole,
        // QColor of the state's badge.
        EstadoColorRole,
        // Material icon name of the state's badge.
        EstadoIconoRole,
        ProblemaRole,
        // created_at as dd/MM/yyyy.
        CreadaRole,
    };

    explicit OrdenesEquipoListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the card's title (the reported problem or "Sin problema reportado").
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setOrdenes(const QList<Orden> &ordenes);
    const QList<Orden> &ordenes() const { return m_ordenes; }
    std::optional<Orden> ordenEn(int fila) const;

    // The order cards' state name, colour and icon, from the order-state table; a state outside
    // the five shows its own text, in grey, with a tag.
    static QString estadoLabel(const QString &estado);
    static QColor estadoColor(const QString &estado);
    static QString estadoIcono(const QString &estado);
    static QString titulo(const Orden &orden);

private:
    QList<Orden> m_ordenes;
};

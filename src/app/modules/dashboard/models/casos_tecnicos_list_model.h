#pragma once

#include "core/records/caso_tecnico.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>

// The technical cases the dashboard lists (the newest ones or a search's results), for the case
// cards. Each row answers its fields by role and, as its display text, what its card shows: the
// title, the device, fault and solution lines, and how long ago it was written.
class CasosTecnicosListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TituloRole = Qt::UserRole + 1,
        EquipoRole,   // empty when the case has none
        FallaRole,    // empty when the case has none
        SolucionRole,
        FechaRole,    // the relative date ("Hace 2 días")
    };

    explicit CasosTecnicosListModel(QObject *parent = nullptr);

    // Replaces every row; `ahora` is the moment the relative dates count from.
    void setCasos(const QList<CasoTecnico> &casos, const QDateTime &ahora);
    const QList<CasoTecnico> &casos() const { return m_casos; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<CasoTecnico> m_casos;
    QDateTime m_ahora;
};

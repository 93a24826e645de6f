#pragma once

#include "core/records/nota_dashboard.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>

// Quick notes for the note cards (the pending ones, or the solved ones). Each row answers its
// fields by role and, as its display text, its text, its state and how long ago it was written.
class NotasListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TextoRole,
        ResueltaRole,
        FechaRole, // the relative date ("Hoy 09:05")
    };

    explicit NotasListModel(QObject *parent = nullptr);

    // Replaces every row; `ahora` is the moment the relative dates count from.
    void setNotas(const QList<NotaDashboard> &notas, const QDateTime &ahora);
    const QList<NotaDashboard> &notas() const { return m_notas; }
    NotaDashboard notaEn(int fila) const { return m_notas.value(fila); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<NotaDashboard> m_notas;
    QDateTime m_ahora;
};

#pragma once

#include "core/records/cliente.h"

#include <QAbstractListModel>
#include <QList>

// The suggestions of the new-order form's customer lookup: the few customers the database found
// for the text typed (SQLiteService::buscarClientes), in the order found. Rows answer
// "<name>\n<phone>" (the phone only when there is one) as Qt::DisplayRole.
class ClienteSugerenciasModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // qint64
        NombreRole,
        TelefonoRole, // "" when none
        InicialRole,  // first letter of the name in upper case, "?" for an empty name
    };

    explicit ClienteSugerenciasModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The suggestions to show; an empty list shows none.
    void setClientes(QList<Cliente> clientes);
    const Cliente &clienteEn(int fila) const { return m_clientes.at(fila); }

private:
    QList<Cliente> m_clientes;
};

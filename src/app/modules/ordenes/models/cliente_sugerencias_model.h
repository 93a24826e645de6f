#pragma once

#include "shared/models/cliente.h"

#include <QAbstractListModel>
#include <QList>

// The suggestions of the new-order form's customer lookup: every customer as loaded (by name) and
// those whose folded name contains the folded text as typed (not trimmed; surname,
// phone, e-mail and id are not searched), in loaded order and without a limit. Rows answer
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

    void setClientes(QList<Cliente> clientes);
    int totalClientes() const { return int(m_clientes.size()); }
    // An empty text shows no row.
    void filtrar(const QString &texto);
    const Cliente &clienteEn(int fila) const { return m_clientes.at(m_filas.at(fila)); }

private:
    QList<Cliente> m_clientes;
    QList<QString> m_nombres; // folded names (case and accents aside)
    QList<int> m_filas;
};

#pragma once

#include "core/records/tecnico.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

// The active technicians the login page offers, one row per technician in the order given:
// the name (display text), the role and the role line shown under the name.
class TecnicosLoginModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        RolRole = Qt::UserRole + 1, // "admin", "tecnico", ...
        RolTextoRole,               // the role's name: "Administrador", "Gerente", "Técnico", ...
        EsAdminRole,
    };

    explicit TecnicosLoginModel(QObject *parent = nullptr);

    // Rows of `tecnicos`; only `id`, `nombre` and `rol` are read. `nombresRol`: each user's role
    // name by id (SQLiteService::nombresRolTecnicos); a user without one shows textoRol of `rol`.
    void setRows(const QList<QVariantMap> &rows, const QHash<qint64, QString> &nombresRol = {});

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString nombre(int row) const;
    QStringList nombres() const;
    // The names of the rows whose role is "admin", in list order.
    QStringList administradores() const;
    bool hayAdministrador() const { return !administradores().isEmpty(); }

    // "Administrador" for "admin"; any other role with its first character in upper case.
    static QString textoRol(const QString &rol);

private:
    struct Fila {
        QString nombre;
        QString rol;
        QString rolTexto;
    };
    QList<Fila> m_filas;
};

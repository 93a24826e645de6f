#pragma once

#include "core/records/tecnico.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <optional>

// The users of the users page: every row of `tecnicos` as read (active first, then by name),
// showing all of them or only the active ones, and which one the permission matrix shows.
class UsuariosListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        NombreRole,
        InicialesRole,
        RolRole,       // "admin" or "tecnico"
        RolNombreRole, // the role's name in `roles`: "Gerente", "Atención", ...
        ActivoRole,
        SeleccionadoRole,
    };

    explicit UsuariosListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `nombresRol`: each user's role name by id (SQLiteService::nombresRolTecnicos).
    void setTecnicos(const QList<Tecnico> &tecnicos, const QHash<qint64, QString> &nombresRol = {});
    // The role name the list shows for `tecnico`; Tecnico::textoRol of its rol text when the list
    // was given none.
    QString nombreRol(const Tecnico &tecnico) const;
    const QList<Tecnico> &tecnicos() const { return m_todos; }
    // The users the list shows.
    const QList<Tecnico> &filtrados() const { return m_filtrados; }
    void setMostrarInactivos(bool mostrar);
    bool mostrarInactivos() const { return m_mostrarInactivos; }
    void setSeleccionado(std::optional<qint64> id);
    Tecnico tecnicoEn(int fila) const { return m_filtrados.at(fila); }
    // Row of the user in the shown list; -1 when hidden or unknown.
    int filaDe(qint64 id) const;

private:
    void _filtrar();

    QList<Tecnico> m_todos;
    QHash<qint64, QString> m_nombresRol;
    QList<Tecnico> m_filtrados;
    bool m_mostrarInactivos = false;
    std::optional<qint64> m_seleccionado;
};

#pragma once

#include "shared/models/tecnico.h"

#include <QAbstractListModel>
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
        RolRole,      // "admin" or "tecnico"
        ActivoRole,
        SeleccionadoRole,
    };

    explicit UsuariosListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTecnicos(const QList<Tecnico> &tecnicos);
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
    QList<Tecnico> m_filtrados;
    bool m_mostrarInactivos = false;
    std::optional<qint64> m_seleccionado;
};

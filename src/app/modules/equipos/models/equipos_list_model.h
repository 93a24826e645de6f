#pragma once

#include "shared/models/equipo.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class EquipoProvider;

// The equipment list page's rows: the holder's devices (newest first) that match the search
// text, by type, brand, model, serial number or customer name, ignoring letter case. Rebuilds
// whenever the holder's list changes; copies the rows it shows, so it never reads a list that
// is being changed.
class EquiposListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        ClienteIdRole,
        ClienteNombreRole,
        TipoRole,
        // Brand and model, those present, joined by one blank; empty when neither is.
        MarcaModeloRole,
        MarcaRole,
        ModeloRole,
        NumeroSerieRole,
        ObservacionesRole,
        // QDateTime of created_at.
        CreatedAtRole,
        // created_at as dd/MM/yyyy.
        RegistradoRole,
    };

    explicit EquiposListModel(EquipoProvider *provider, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the device's short description (type, brand and model).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QString &busqueda() const { return m_busqueda; }
    // Every change of the text filters the list again at once.
    void setBusqueda(const QString &texto);
    // All devices of the holder, searched or not: tells "none registered" from "none found".
    int totalEquipos() const { return m_total; }

    std::optional<Equipo> equipoEn(int fila) const;
    // Row of the device with this id, -1 when it is not shown.
    int filaDeEquipo(qint64 id) const;

Q_SIGNALS:
    void busquedaChanged(const QString &texto);

private:
    struct Fila {
        Equipo equipo;
        QString cliente;
    };
    void _reconstruir();

    QPointer<EquipoProvider> m_provider;
    QString m_busqueda;
    QList<Fila> m_filas;
    int m_total = 0;
};

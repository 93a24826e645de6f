#pragma once

#include "modules/equipos/models/equipos_lista.h"
#include "shared/models/equipo.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class EquipoProvider;

// The equipment list page's rows: the holder's devices (newest first) that match the search
// text, by type, brand, model, serial number or customer name, ignoring letter case. Rebuilds
// whenever the holder's list changes; keeps the holder's rows it shows (shared: the holder makes
// new rows for a change, so opening the page copies no device and the model never reads rows
// that are being changed). Texts and dates are made only for the rows asked for.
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
    void _reconstruir();
    qsizetype _posicion(int fila) const { return m_todos ? fila : m_indices.at(fila); }

    QPointer<EquipoProvider> m_provider;
    QString m_busqueda;
    std::shared_ptr<const EquiposLista> m_lista;
    // Positions in m_lista of the rows shown, unless every device is shown (no search).
    QList<qsizetype> m_indices;
    bool m_todos = true;
    int m_total = 0;
};

#pragma once

#include "core/utils/paginas_por_clave.h"
#include "modules/equipos/models/equipos_lista.h"
#include "core/records/equipo.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class EquipoProvider;

// The equipment list page's rows: the devices (newest first) that match the search text, by
// type, brand, model, serial number or customer name, ignoring letter case.
//
// Loaded from the database (cargarDeBase, what the page does), the model counts the devices and
// the search's matches in the database and reads the rows a page at a time as the list shows them
// (PaginasPorClave), counting again whenever the holder tells of a change. Otherwise it shows the
// holder's list as the holder last loaded it: it rebuilds whenever that list changes and keeps
// the holder's rows it shows (shared: the holder makes new rows for a change, so the model never
// reads rows that are being changed). Texts and dates are made only for the rows asked for.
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
        // Whether the row is at hand without reading the database (a list of devices of many
        // heights lays its cards out from the rows read, see EquipoCardDelegate).
        LeidaRole,
    };

    explicit EquiposListModel(EquipoProvider *provider, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the device's short description (type, brand and model).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QString &busqueda() const { return m_busqueda; }
    // Every change of the text filters the list again at once.
    void setBusqueda(const QString &texto);
    // All devices, searched or not: tells "none registered" from "none found".
    int totalEquipos() const { return m_total; }
    // Shows the database's devices from now on (see the class): counts them and the search's
    // matches and forgets the pages read before; unless nothing in the database changed since the
    // last count of any device list (Database::changeStamp), whose rows are then shown again
    // without reading. Raises the count's error, leaving the rows shown.
    void cargarDeBase();
    // Rows read from the database and held now (benchmarks and tests): a few pages at most.
    int filasRetenidas() const;
    // Pages read from the database since the last count (benchmarks and tests).
    int paginasLeidas() const;

    std::optional<Equipo> equipoEn(int fila) const;
    // Row of the device with this id, -1 when it is not shown.
    int filaDeEquipo(qint64 id) const;

Q_SIGNALS:
    void busquedaChanged(const QString &texto);

private:
    void _reconstruir();
    qsizetype _posicion(int fila) const { return m_todos ? fila : m_indices.at(fila); }
    // The database's search for the current text (as the holder's search folds it); none for every
    // device, an empty text for one no device can hold.
    std::optional<QString> _consultaBase() const;
    // Counts again (or takes the rows kept when nothing changed) and forgets the pages; raises the
    // count's error, changing nothing.
    void _contarBase();
    // The row of the data layer at `fila` (its type stays in the source); none on a failure.
    auto _filaBase(int fila) const;

    // The database's rows a page at a time (a PaginasPorClave of the data layer's rows, which
    // stay in the source). Shared with the last count (see cargarDeBase).
    struct Paginas;
    std::shared_ptr<Paginas> m_paginas;

    QPointer<EquipoProvider> m_provider;
    QString m_busqueda;
    std::shared_ptr<const EquiposLista> m_lista;
    // Positions in m_lista of the rows shown, unless every device is shown (no search).
    QList<qsizetype> m_indices;
    bool m_todos = true;
    int m_total = 0;
};

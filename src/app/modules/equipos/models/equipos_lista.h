#pragma once

#include "core/utils/search_index.h"
#include "core/utils/text_pool.h"
#include "core/records/equipo.h"

#include <QList>
#include <QString>
#include <optional>

// The devices of the equipment list as loaded: small rows whose texts (dates as stored
// included) lie end to end in one pool, so fifty thousand devices load without a text or date
// object per field. Whole records, dates and names are made only for the rows asked for.
struct EquiposLista {
    struct Fila {
        qint64 id = 0;
        qint64 clienteId = 0;
        TextPool::Tramo tipo, marca, modelo, numeroSerie, observaciones, creado, actualizado;
        // The customer's name and surname; missing when the customer row is.
        TextPool::Tramo clienteNombre = TextPool::kNulo, clienteApellido = TextPool::kNulo;
    };

    QList<Fila> filas;
    TextPool textos;

    // The whole record of a row.
    Equipo equipo(qsizetype i) const;
    // "nombre apellido" of the row's customer, empty when unknown.
    QString nombreCliente(const Fila &f) const;
    // The row's short description (Equipo::descripcionCorta).
    QString descripcionCorta(const Fila &f) const;
    QDateTime creado(const Fila &f) const;

    // Puts the rows newest first (created_at as stored, descending), rows of the same moment in
    // the order they were added.
    void ordenarPorCreacion();

    // A row for a record (its dates written as the program stores them) with its customer's name.
    Fila filaDe(const Equipo &e, const std::optional<QString> &nombre, const std::optional<QString> &apellido);

    // The searchable texts (type, brand, model, serial number, customer name), made by the first
    // search after a change: opening the page does not wait for it.
    const SearchIndex &indiceBusqueda() const;
    void olvidarIndice() { m_indice.reset(); }

private:
    mutable std::optional<SearchIndex> m_indice;
};

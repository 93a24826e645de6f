/*
 * Keeps devices as compact rows: numbers plus spans into one shared text pool, from which strings,
 * dates and whole Equipo records are made on request. filaDe puts a record's texts into the pool
 * and equipo reads them back. The search index is built on the first call of indiceBusqueda and
 * follows the order of filas, so sorting with ordenarPorCreacion belongs before it.
 */
#include "modules/equipos/models/equipos_lista.h"

#include "core/utils/iso_date.h"
#include "core/records/cliente.h"

#include <algorithm>
#include <numeric>
#include <vector>

Equipo EquiposLista::equipo(qsizetype i) const
{
    const Fila &f = filas.at(i);
    Equipo e;
    e.id = f.id;
    e.clienteId = f.clienteId;
    e.tipo = textos.text(f.tipo);
    // optText keeps a null span as an absent value, where text is used for the type, which every
    // device has.
    e.marca = textos.optText(f.marca);
    e.modelo = textos.optText(f.modelo);
    e.numeroSerie = textos.optText(f.numeroSerie);
    e.observaciones = textos.optText(f.observaciones);
    e.createdAt = creado(f);
    e.updatedAt = IsoDate::parse(textos.view(f.actualizado)).value_or(QDateTime());
    return e;
}

QString EquiposLista::nombreCliente(const Fila &f) const
{
    if (f.clienteNombre.esNulo())
        return {};
    return Cliente::nombreCompleto(textos.text(f.clienteNombre), textos.text(f.clienteApellido));
}

QString EquiposLista::descripcionCorta(const Fila &f) const
{
    return Equipo::descripcionCorta(textos.text(f.tipo), textos.optText(f.marca), textos.optText(f.modelo));
}

QDateTime EquiposLista::creado(const Fila &f) const
{
    // Checked to be a date when the row was loaded or made.
    return IsoDate::parse(textos.view(f.creado)).value_or(QDateTime());
}

// Grows the pool but does not append the row to filas; that is left to the caller. The spans mean
// something only together with this list's textos.
EquiposLista::Fila EquiposLista::filaDe(const Equipo &e, const std::optional<QString> &nombre,
                                        const std::optional<QString> &apellido)
{
    Fila f;
    f.id = e.id.value_or(0);
    f.clienteId = e.clienteId;
    f.tipo = textos.add(e.tipo);
    f.marca = textos.add(e.marca);
    f.modelo = textos.add(e.modelo);
    f.numeroSerie = textos.add(e.numeroSerie);
    f.observaciones = textos.add(e.observaciones);
    f.creado = textos.add(IsoDate::format(e.createdAt));
    f.actualizado = textos.add(IsoDate::format(e.updatedAt));
    f.clienteNombre = textos.add(nombre);
    // A surname is stored only along with a name, since nombreCliente gives an empty text whenever
    // the name is null.
    f.clienteApellido = nombre ? textos.add(apellido) : TextPool::kNulo;
    return f;
}

void EquiposLista::ordenarPorCreacion()
{
    // Dates that read as dates are ASCII: comparing the characters compares the stored bytes.
    const auto creadoEn = [this](qsizetype i) { return textos.view(filas[i].creado); };
    const qsizetype n = filas.size();
    // One pass looks for an order that spares the sort. Moments 3, 2, 2 count as decreasing and
    // stay as they are; 1, 2, 3 is strictly increasing and gets reversed; 1, 2, 2 is neither and
    // is sorted to 2, 2, 1. Lists of no or one row return as decreasing.
    bool crecientes = true, decrecientes = true;
    for (qsizetype i = 1; i < n && (crecientes || decrecientes); ++i) {
        const int c = creadoEn(i - 1).compare(creadoEn(i));
        crecientes &= c < 0;
        decrecientes &= c >= 0;
    }
    if (decrecientes)
        return;
    if (crecientes) {
        // Rows are usually added as time goes by: no two share a moment, so turning them round
        // is the whole sort.
        std::reverse(filas.begin(), filas.end());
        return;
    }
    std::vector<qsizetype> orden(static_cast<size_t>(n));
    std::iota(orden.begin(), orden.end(), qsizetype(0));
    // Sorts positions, not rows, and reads the dates through filas, which must stay untouched
    // until the new list is complete. Rows of the same moment keep their relative order.
    std::stable_sort(orden.begin(), orden.end(),
                     [&](qsizetype a, qsizetype b) { return creadoEn(a).compare(creadoEn(b)) > 0; });
    QList<Fila> ordenadas;
    ordenadas.reserve(n);
    for (const qsizetype i : orden)
        ordenadas.append(filas[i]);
    filas = std::move(ordenadas);
}

const SearchIndex &EquiposLista::indiceBusqueda() const
{
    // Built once and then reused; nothing here rebuilds it when filas changes.
    if (!m_indice) {
        SearchIndex::Builder b(filas.size(), 64);
        for (const Fila &f : filas) {
            b.addField(textos.view(f.tipo));
            for (const TextPool::Tramo t : {f.marca, f.modelo, f.numeroSerie})
                if (!t.esNulo())
                    b.addField(textos.view(t));
            if (!f.clienteNombre.esNulo())
                b.addField(nombreCliente(f));
            // Closes one index row per device, so that index rows line up with positions in filas.
            b.endRow();
        }
        m_indice = std::move(b).build();
    }
    return *m_indice;
}

/*
 * Reads solved cases from a column map or a result row and writes them back as a column map. Both
 * readers go through the one template leer, so a column added there is read the same way from
 * either source; toMap has to be extended separately. Equality and hash cover the same fields and
 * must change together.
 */
#include "core/records/caso_tecnico.h"

#include "core/utils/iso_date.h"
#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

namespace {

// Assigns every field of the record, so nothing depends on the values blank leaves; a new field
// needs its line here.
template <class Fila> CasoTecnico leer(const Fila &m)
{
    CasoTecnico c = blank<CasoTecnico>();
    c.id = optInt(m, QStringLiteral("id"));
    c.tituloTecnico = reqText(m, QStringLiteral("titulo_tecnico"));
    c.tipoEquipo = optText(m, QStringLiteral("tipo_equipo"));
    c.descripcionFalla = optText(m, QStringLiteral("descripcion_falla"));
    c.solucion = reqText(m, QStringLiteral("solucion"));
    c.ordenIdOrigen = optInt(m, QStringLiteral("orden_id_origen"));
    c.createdAt = reqDate(m, QStringLiteral("created_at"));
    return c;
}

} // namespace

CasoTecnico CasoTecnico::fromMap(const QVariantMap &m)
{
    return leer(m);
}

CasoTecnico CasoTecnico::fromRow(const ResultRow &row)
{
    return leer(row);
}

QVariantMap CasoTecnico::toMap() const
{
    QVariantMap m{{QStringLiteral("titulo_tecnico"), tituloTecnico},
                  {QStringLiteral("tipo_equipo"), orNull(tipoEquipo)},
                  {QStringLiteral("descripcion_falla"), orNull(descripcionFalla)},
                  {QStringLiteral("solucion"), solucion},
                  {QStringLiteral("orden_id_origen"), orNull(ordenIdOrigen)},
                  {QStringLiteral("created_at"), IsoDate::format(createdAt)}};
    // Without an id the key is left out altogether, not set to NULL.
    if (id)
        m.insert(QStringLiteral("id"), *id);
    return m;
}

bool CasoTecnico::operator==(const CasoTecnico &o) const
{
    return id == o.id && tituloTecnico == o.tituloTecnico && tipoEquipo == o.tipoEquipo &&
           descripcionFalla == o.descripcionFalla && solucion == o.solucion && ordenIdOrigen == o.ordenIdOrigen;
}

size_t qHash(const CasoTecnico &c, size_t seed)
{
    // An absent id hashes like -1 and an absent text like an empty one; operator== still tells
    // them apart, so this costs only a collision.
    return qHashMulti(seed, c.id.value_or(-1), c.tituloTecnico, c.tipoEquipo.value_or(QString()),
                      c.descripcionFalla.value_or(QString()), c.solucion, c.ordenIdOrigen.value_or(-1));
}

QString CasoTecnico::toString() const
{
    return QStringLiteral("CasoTecnico(id: %1, titulo: %2, tipoEquipo: %3)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), tituloTecnico,
             tipoEquipo.value_or(QStringLiteral("null")));
}

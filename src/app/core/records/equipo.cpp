/*
 * Moves devices between database rows and records, and builds the short text that describes them.
 * Map and result row are read by the one template leer, and toMap writes the same nine columns,
 * leaving out the id when there is none. copyWith starts from the current record and overlays the
 * given changes, stamping a new update time even when no change is given.
 */
#include "core/records/equipo.h"

#include "core/utils/iso_date.h"
#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

namespace {

// Sets all nine fields, so a field added to the record must be read here as well, whatever blank
// puts in it.
template <class Fila> Equipo leer(const Fila &m)
{
    Equipo e = blank<Equipo>();
    e.id = optInt(m, QStringLiteral("id"));
    e.clienteId = reqInt(m, QStringLiteral("cliente_id"));
    e.tipo = reqText(m, QStringLiteral("tipo"));
    e.marca = optText(m, QStringLiteral("marca"));
    e.modelo = optText(m, QStringLiteral("modelo"));
    e.numeroSerie = optText(m, QStringLiteral("numero_serie"));
    e.observaciones = optText(m, QStringLiteral("observaciones"));
    e.createdAt = reqDate(m, QStringLiteral("created_at"));
    e.updatedAt = reqDate(m, QStringLiteral("updated_at"));
    return e;
}

} // namespace

Equipo Equipo::fromMap(const QVariantMap &m)
{
    return leer(m);
}

Equipo Equipo::fromRow(const ResultRow &row)
{
    return leer(row);
}

QVariantMap Equipo::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("cliente_id"), clienteId);
    m.insert(QStringLiteral("tipo"), tipo);
    m.insert(QStringLiteral("marca"), orNull(marca));
    m.insert(QStringLiteral("modelo"), orNull(modelo));
    m.insert(QStringLiteral("numero_serie"), orNull(numeroSerie));
    m.insert(QStringLiteral("observaciones"), orNull(observaciones));
    m.insert(QStringLiteral("created_at"), IsoDate::format(createdAt));
    m.insert(QStringLiteral("updated_at"), IsoDate::format(updatedAt));
    return m;
}

Equipo Equipo::copyWith(const Changes &c) const
{
    Equipo e = *this;
    if (c.clienteId)
        e.clienteId = *c.clienteId;
    if (c.id)
        e.id = c.id;
    // The optional is copied whole, but only when it holds a value; a brand can be replaced this
    // way, not removed.
    if (c.marca)
        e.marca = c.marca;
    if (c.modelo)
        e.modelo = c.modelo;
    if (c.numeroSerie)
        e.numeroSerie = c.numeroSerie;
    if (c.observaciones)
        e.observaciones = c.observaciones;
    if (c.tipo)
        e.tipo = *c.tipo;
    // createdAt has no entry in Changes and always carries over; only the update time moves.
    e.updatedAt = c.updatedAt.value_or(QDateTime::currentDateTime());
    return e;
}

QString Equipo::descripcionCorta() const
{
    return descripcionCorta(tipo, marca, modelo);
}

QString Equipo::descripcionCorta(const QString &tipo, const std::optional<QString> &marca,
                                 const std::optional<QString> &modelo)
{
    // With "Laptop", "Acme" and "X1" this gives "Laptop - Acme X1".
    if (marca && modelo)
        return tipo + QStringLiteral(" - ") + *marca + QLatin1Char(' ') + *modelo;
    // A model without a brand is not shown: "Laptop" with only the model "X1" stays "Laptop".
    if (!marca)
        return tipo;
    return tipo + QStringLiteral(" - ") + *marca;
}

bool Equipo::operator==(const Equipo &o) const
{
    // Observations and both dates are ignored, so this cannot tell whether an edit changed only
    // the observations.
    return id == o.id && clienteId == o.clienteId && tipo == o.tipo && marca == o.marca && modelo == o.modelo &&
           numeroSerie == o.numeroSerie;
}

size_t qHash(const Equipo &e, size_t seed)
{
    // Each optional adds its has_value flag, which separates an absent brand from an empty one, as
    // operator== does. Only fields compared there may enter the hash, or equal devices could hash
    // differently.
    return qHashMulti(seed, e.id.value_or(-1), e.id.has_value(), e.clienteId, e.tipo, e.marca.value_or(QString()),
                      e.marca.has_value(), e.modelo.value_or(QString()), e.modelo.has_value(),
                      e.numeroSerie.value_or(QString()), e.numeroSerie.has_value());
}

QString Equipo::toString() const
{
    return QStringLiteral("Equipo(id: %1, tipo: %2, marca: %3, modelo: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), tipo, marca.value_or(QStringLiteral("null")),
             modelo.value_or(QStringLiteral("null")));
}

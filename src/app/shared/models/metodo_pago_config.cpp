/*
 * Turns a settings row into a payment method, and gives it partial copies, equality, a hash and a
 * text form. Equality and hash rest on the same four fields, so they have to change together.
 */
#include "shared/models/metodo_pago_config.h"

#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

MetodoPagoConfig MetodoPagoConfig::fromMap(const QVariantMap &m)
{
    MetodoPagoConfig p;
    p.id = optInt(m, QStringLiteral("id"));
    p.nombre = reqText(m, QStringLiteral("nombre"));
    p.descripcion = optText(m, QStringLiteral("descripcion"));
    p.icono = optText(m, QStringLiteral("icono"));
    p.requiereReferencia = reqFlag(m, QStringLiteral("requiere_referencia"));
    p.activo = reqFlag(m, QStringLiteral("activo"));
    p.orden = intOr(m, QStringLiteral("orden"), 0);
    p.createdAt = reqDate(m, QStringLiteral("created_at"));
    reqDate(m, QStringLiteral("updated_at"));
    return p;
}

MetodoPagoConfig MetodoPagoConfig::copyWith(const Changes &c) const
{
    MetodoPagoConfig n = *this;
    if (c.createdAt)
        n.createdAt = *c.createdAt;
    // An empty optional means keep, so a copy can replace a description or icon but not clear it
    // back to none.
    if (c.descripcion)
        n.descripcion = c.descripcion;
    if (c.icono)
        n.icono = c.icono;
    if (c.id)
        n.id = c.id;
    if (c.nombre)
        n.nombre = *c.nombre;
    if (c.requiereReferencia)
        n.requiereReferencia = *c.requiereReferencia;
    return n;
}

bool MetodoPagoConfig::operator==(const MetodoPagoConfig &o) const
{
    // Two methods that differ only in description, icon, order or creation date compare equal.
    return id == o.id && nombre == o.nombre && requiereReferencia == o.requiereReferencia && activo == o.activo;
}

size_t qHash(const MetodoPagoConfig &m, size_t seed)
{
    // An absent id and an id of -1 both give -1 here; has_value adds the difference to the hash.
    return qHashMulti(seed, m.id.value_or(-1), m.id.has_value(), m.nombre, m.requiereReferencia, m.activo);
}

QString MetodoPagoConfig::toString() const
{
    return QStringLiteral("MetodoPagoConfig(id: %1, nombre: %2, requiereReferencia: %3, activo: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), nombre,
             requiereReferencia ? QStringLiteral("true") : QStringLiteral("false"),
             activo ? QStringLiteral("true") : QStringLiteral("false"));
}

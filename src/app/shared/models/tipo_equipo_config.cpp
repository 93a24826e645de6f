/*
 * Turns a settings row into an equipment type that can be copied with changes, compared, hashed
 * and printed. The row supplies activo and orden, and copyWith carries both over from the source
 * object.
 */
#include "shared/models/tipo_equipo_config.h"

#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

TipoEquipoConfig TipoEquipoConfig::fromMap(const QVariantMap &m)
{
    TipoEquipoConfig t;
    t.id = optInt(m, QStringLiteral("id"));
    t.nombre = reqText(m, QStringLiteral("nombre"));
    t.descripcion = optText(m, QStringLiteral("descripcion"));
    t.icono = optText(m, QStringLiteral("icono"));
    t.activo = reqFlag(m, QStringLiteral("activo"));
    t.orden = intOr(m, QStringLiteral("orden"), 0);
    t.createdAt = reqDate(m, QStringLiteral("created_at"));
    reqDate(m, QStringLiteral("updated_at"));
    return t;
}

TipoEquipoConfig TipoEquipoConfig::copyWith(const Changes &c) const
{
    TipoEquipoConfig n = *this;
    if (c.createdAt)
        n.createdAt = *c.createdAt;
    if (c.descripcion)
        n.descripcion = c.descripcion;
    if (c.icono)
        n.icono = c.icono;
    // A copy given no id keeps the source's id, so it still stands for the same row.
    if (c.id)
        n.id = c.id;
    if (c.nombre)
        n.nombre = *c.nombre;
    return n;
}

bool TipoEquipoConfig::operator==(const TipoEquipoConfig &o) const
{
    // The order counts here, so moving a type in the list makes it unequal to its earlier copy;
    // description and icon do not count.
    return id == o.id && nombre == o.nombre && activo == o.activo && orden == o.orden;
}

size_t qHash(const TipoEquipoConfig &t, size_t seed)
{
    // Hashes just the fields operator== compares, as equal objects must hash alike.
    return qHashMulti(seed, t.id.value_or(-1), t.id.has_value(), t.nombre, t.activo, t.orden);
}

QString TipoEquipoConfig::toString() const
{
    return QStringLiteral("TipoEquipoConfig(id: %1, nombre: %2, activo: %3, orden: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), nombre,
             activo ? QStringLiteral("true") : QStringLiteral("false"), QString::number(orden));
}

/*
 * Reads custom order states from their rows, and copies, compares and prints them. isClaveValida
 * checks a proposed key against the fixed table in EstadoOrden, but fromMap does not call it, so a
 * caller that creates a state has to do so first.
 */
#include "core/records/estado_orden_config.h"

#include "core/utils/row_reader.h"
#include "core/records/orden.h"

#include <QHashFunctions>

using namespace RowReader;

EstadoOrdenConfig EstadoOrdenConfig::fromMap(const QVariantMap &m)
{
    EstadoOrdenConfig e;
    e.id = optInt(m, QStringLiteral("id"));
    e.clave = reqText(m, QStringLiteral("clave"));
    e.nombre = reqText(m, QStringLiteral("nombre"));
    e.descripcion = optText(m, QStringLiteral("descripcion"));
    e.color = reqText(m, QStringLiteral("color"));
    e.icono = optText(m, QStringLiteral("icono"));
    e.orden = intOr(m, QStringLiteral("orden"), 0);
    e.activo = reqFlag(m, QStringLiteral("activo"));
    e.createdAt = reqDate(m, QStringLiteral("created_at"));
    // Read but not kept, as the record has no update time.
    reqDate(m, QStringLiteral("updated_at"));
    return e;
}

EstadoOrdenConfig EstadoOrdenConfig::copyWith(const Changes &c) const
{
    EstadoOrdenConfig n = *this;
    if (c.color)
        n.color = *c.color;
    if (c.createdAt)
        n.createdAt = *c.createdAt;
    if (c.descripcion)
        n.descripcion = c.descripcion;
    if (c.id)
        n.id = c.id;
    if (c.nombre)
        n.nombre = *c.nombre;
    if (c.orden)
        n.orden = *c.orden;
    return n;
}

bool EstadoOrdenConfig::isClaveValida(const QString &clave)
{
    // Fixed keys are lower case and esValido compares exactly, so the key is lowered first:
    // "LISTO" becomes "listo" and is refused. An empty key passes, as does a key already used by
    // another custom state.
    return !EstadoOrden::esValido(clave.toLower());
}

QString EstadoOrdenConfig::displayName() const
{
    // The icon is put in front as text; an absent or empty one adds no leading space.
    if (icono && !icono->isEmpty())
        return *icono + QLatin1Char(' ') + nombre;
    return nombre;
}

bool EstadoOrdenConfig::operator==(const EstadoOrdenConfig &o) const
{
    // Position, active flag, icon, description and date are ignored, so a copy with only a new
    // orden equals its source.
    return id == o.id && clave == o.clave && nombre == o.nombre && color == o.color;
}

size_t qHash(const EstadoOrdenConfig &e, size_t seed)
{
    return qHashMulti(seed, e.id.value_or(-1), e.id.has_value(), e.clave, e.nombre, e.color);
}

QString EstadoOrdenConfig::toString() const
{
    return QStringLiteral("EstadoOrdenConfig(id: %1, clave: %2, nombre: %3, activo: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), clave, nombre,
             activo ? QStringLiteral("true") : QStringLiteral("false"));
}

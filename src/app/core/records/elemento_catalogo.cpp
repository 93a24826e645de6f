/*
 * Reads rows of either catalogue into one record type, and copies, compares and prints them. The
 * catalogue passed to fromMap decides whether the reference flag is read; the record does not keep
 * which catalogue it came from. Callers must therefore track that themselves, since equal fields
 * from the two tables compare equal.
 */
#include "core/records/elemento_catalogo.h"

#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

ElementoCatalogo ElementoCatalogo::fromMap(const QVariantMap &m, Catalogo catalogo)
{
    ElementoCatalogo e;
    e.id = optInt(m, QStringLiteral("id"));
    e.nombre = reqText(m, QStringLiteral("nombre"));
    e.descripcion = optText(m, QStringLiteral("descripcion"));
    e.icono = optText(m, QStringLiteral("icono"));
    // Equipment types have no such column, so it is not asked for and the flag keeps its default
    // of false.
    if (conReferencia(catalogo))
        e.requiereReferencia = reqFlag(m, QStringLiteral("requiere_referencia"));
    e.activo = reqFlag(m, QStringLiteral("activo"));
    e.orden = intOr(m, QStringLiteral("orden"), 0);
    e.createdAt = reqDate(m, QStringLiteral("created_at"));
    // The value is dropped because the record has no field for it.
    reqDate(m, QStringLiteral("updated_at"));
    return e;
}

ElementoCatalogo ElementoCatalogo::copyWith(const Changes &c) const
{
    ElementoCatalogo n = *this;
    if (c.createdAt)
        n.createdAt = *c.createdAt;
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

bool ElementoCatalogo::operator==(const ElementoCatalogo &o) const
{
    // Description, icon and creation date are left out, so a copyWith that changes only the icon
    // compares equal to the original.
    return id == o.id && nombre == o.nombre && requiereReferencia == o.requiereReferencia && activo == o.activo &&
           orden == o.orden;
}

size_t qHash(const ElementoCatalogo &e, size_t seed)
{
    // has_value goes in beside the id so that an absent id and a stored -1 feed different input to
    // the hash.
    return qHashMulti(seed, e.id.value_or(-1), e.id.has_value(), e.nombre, e.requiereReferencia, e.activo, e.orden);
}

QString ElementoCatalogo::toString() const
{
    const auto si = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("ElementoCatalogo(id: %1, nombre: %2, requiereReferencia: %3, activo: %4, orden: %5)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), nombre, si(requiereReferencia), si(activo),
             QString::number(orden));
}

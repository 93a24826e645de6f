/*
 * Builds a customer from a row map through the RowReader helpers and formats it as text.
 */
#include "shared/models/cliente.h"

#include "core/utils/row_reader.h"

using namespace RowReader;

Cliente Cliente::fromMap(const QVariantMap &m)
{
    Cliente c;
    c.id = optInt(m, QStringLiteral("id"));
    c.nombre = reqText(m, QStringLiteral("nombre"));
    c.apellido = optText(m, QStringLiteral("apellido"));
    c.telefono = optText(m, QStringLiteral("telefono"));
    c.email = optText(m, QStringLiteral("email"));
    c.direccion = optText(m, QStringLiteral("direccion"));
    c.notas = optText(m, QStringLiteral("notas"));
    // Without a date the member keeps its default, the time this object was built.
    if (auto f = optDate(m, QStringLiteral("fecha_creacion")))
        c.fechaCreacion = *f;
    return c;
}

QString Cliente::toString() const
{
    // One arg call fills all places together, so a "%1" inside a name is not replaced again.
    return QStringLiteral("Cliente(id: %1, nombre: %2, apellido: %3, telefono: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), nombre, apellido.value_or(QStringLiteral("null")),
             telefono.value_or(QStringLiteral("null")));
}

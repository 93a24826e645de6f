/*
 * Builds customers from a column map or a result row through the shared template leer, and
 * composes the name shown for them. There is no way back to a column map here.
 */
#include "core/records/cliente.h"

#include "core/utils/row_reader.h"

using namespace RowReader;

namespace {

template <class Fila> Cliente leer(const Fila &m)
{
    Cliente c = blank<Cliente>();
    c.id = optInt(m, QStringLiteral("id"));
    c.nombre = reqText(m, QStringLiteral("nombre"));
    c.apellido = optText(m, QStringLiteral("apellido"));
    c.telefono = optText(m, QStringLiteral("telefono"));
    c.email = optText(m, QStringLiteral("email"));
    c.direccion = optText(m, QStringLiteral("direccion"));
    c.notas = optText(m, QStringLiteral("notas"));
    auto f = optDate(m, QStringLiteral("fecha_creacion"));
    // When optDate finds no date the moment of reading stands in, so two reads of such a row can
    // give different values.
    c.fechaCreacion = f ? std::move(*f) : QDateTime::currentDateTime();
    return c;
}

} // namespace

Cliente Cliente::fromMap(const QVariantMap &m)
{
    return leer(m);
}

Cliente Cliente::fromRow(const ResultRow &row)
{
    return leer(row);
}

QString Cliente::toString() const
{
    return QStringLiteral("Cliente(id: %1, nombre: %2, apellido: %3, telefono: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), nombre, apellido.value_or(QStringLiteral("null")),
             telefono.value_or(QStringLiteral("null")));
}

QString Cliente::nombreCompleto(const QString &nombre, const QString &apellido)
{
    const QString n = nombre.trimmed(), a = apellido.trimmed();
    // With one part empty no separator is added: " Ana " and "" give "Ana". Two empty parts give
    // an empty text.
    if (n.isEmpty() || a.isEmpty())
        return n.isEmpty() ? a : n;
    return n + QLatin1Char(' ') + a;
}

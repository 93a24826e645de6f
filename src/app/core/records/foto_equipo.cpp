/*
 * Converts device photos between database rows and records, and gives them equality, hashing and a
 * debug text. Both loaders go through one template, so a photo reads the same from a map or from a
 * statement's row.
 */
#include "core/records/foto_equipo.h"

#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

namespace {

template <class Fila> FotoEquipo leer(const Fila &m)
{
    FotoEquipo f = blank<FotoEquipo>();
    f.id = optInt(m, QStringLiteral("id"));
    f.equipoId = reqInt(m, QStringLiteral("equipo_id"));
    f.rutaFoto = reqText(m, QStringLiteral("ruta_foto"));
    f.descripcion = optText(m, QStringLiteral("descripcion"));
    f.fechaCaptura = optDate(m, QStringLiteral("fecha_captura"));
    return f;
}

} // namespace

FotoEquipo FotoEquipo::fromMap(const QVariantMap &m)
{
    return leer(m);
}

FotoEquipo FotoEquipo::fromRow(const ResultRow &row)
{
    return leer(row);
}

QVariantMap FotoEquipo::toMap() const
{
    return {
        {QStringLiteral("id"), orNull(id)},
        {QStringLiteral("equipo_id"), equipoId},
        {QStringLiteral("ruta_foto"), rutaFoto},
        {QStringLiteral("descripcion"), orNull(descripcion)},
        {QStringLiteral("fecha_captura"), orNull(fechaCaptura)},
    };
}

// An empty newId keeps the current id, so this cannot clear one.
FotoEquipo FotoEquipo::copyWith(std::optional<qint64> newId) const
{
    FotoEquipo f = *this;
    if (newId)
        f.id = newId;
    return f;
}

bool FotoEquipo::operator==(const FotoEquipo &o) const
{
    return id == o.id && equipoId == o.equipoId && rutaFoto == o.rutaFoto;
}

// Uses only fields that operator== compares, as equal photos must hash alike. The has_value flag
// tells a missing id from a stored -1.
size_t qHash(const FotoEquipo &f, size_t seed)
{
    return qHashMulti(seed, f.id.value_or(-1), f.id.has_value(), f.equipoId, f.rutaFoto);
}

QString FotoEquipo::toString() const
{
    // The path goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("FotoEquipo(id: %1, equipoId: %2, ruta: %3)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"))
        .arg(equipoId)
        .arg(rutaFoto);
}

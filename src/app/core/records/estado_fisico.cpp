/*
 * Turns an intake record into a column map for storing, and compares, hashes and prints such
 * records.
 */
#include "core/records/estado_fisico.h"

#include "core/utils/iso_date.h"
#include "core/utils/row_reader.h"

#include <QHashFunctions>

using RowReader::orNull;

QVariantMap EstadoFisico::toMap() const
{
    // The id key is present even when there is no id, then holding the null that orNull supplies.
    return {
        {QStringLiteral("id"), orNull(id)},
        {QStringLiteral("equipo_id"), equipoId},
        {QStringLiteral("descripcion_estado"), descripcionEstado},
        {QStringLiteral("accesorios_entregados"), accesoriosEntregados},
        {QStringLiteral("observaciones"), observaciones},
        {QStringLiteral("fecha_registro"), IsoDate::format(fechaRegistro)},
        {QStringLiteral("registrado_por"), orNull(registradoPor)},
    };
}

bool EstadoFisico::operator==(const EstadoFisico &o) const
{
    // The registration time and who registered it are ignored, and two absent ids count as equal.
    return id == o.id && equipoId == o.equipoId && descripcionEstado == o.descripcionEstado &&
           accesoriosEntregados == o.accesoriosEntregados && observaciones == o.observaciones;
}

size_t qHash(const EstadoFisico &e, size_t seed)
{
    return qHashMulti(seed, e.id.value_or(-1), e.id.has_value(), e.equipoId, e.descripcionEstado,
                      e.accesoriosEntregados, e.observaciones);
}

QString EstadoFisico::toString() const
{
    // The free text goes in last, so a "%1" or "%2" inside it is not taken for a placeholder by a
    // later arg call.
    return QStringLiteral("EstadoFisico(id: %1, equipoId: %2, descripcion: %3)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"))
        .arg(equipoId)
        .arg(descripcionEstado);
}

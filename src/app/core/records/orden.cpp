/*
 * Converts work orders between database rows and records, and derives the order number, lateness
 * and age from the stored dates. Loading passes through one template for maps and statement rows,
 * while toMap() writes back only the order's own columns. A new column therefore has to be added
 * to both the template and toMap(), or its value is lost on one of the two ways.
 */
#include "core/records/orden.h"

#include "core/utils/iso_date.h"
#include "core/utils/row_reader.h"

using namespace RowReader;

namespace {

template <class Fila> Orden leer(const Fila &m)
{
    Orden o = blank<Orden>();
    o.id = optInt(m, QStringLiteral("id"));
    o.equipoId = reqInt(m, QStringLiteral("equipo_id"));
    o.clienteId = reqInt(m, QStringLiteral("cliente_id"));
    o.tecnicoAsignado = optText(m, QStringLiteral("tecnico_asignado"));
    // EstadoOrden::recepcion is the fallback state, the same one a newly built Orden starts with.
    o.estado = textOr(m, QStringLiteral("estado"), EstadoOrden::recepcion);
    o.problemaReportado = optText(m, QStringLiteral("problema_reportado"));
    o.diagnostico = optText(m, QStringLiteral("diagnostico"));
    o.solucion = optText(m, QStringLiteral("solucion"));
    o.costoManoObra = amount(m, QStringLiteral("costo_mano_obra"));
    o.costoRepuestos = amount(m, QStringLiteral("costo_repuestos"));
    o.costoTotal = amount(m, QStringLiteral("costo_total"));
    o.fechaIngreso = reqDate(m, QStringLiteral("fecha_ingreso"));
    o.fechaEstimada = optDate(m, QStringLiteral("fecha_estimada"));
    o.fechaEntrega = optDate(m, QStringLiteral("fecha_entrega"));
    o.createdAt = reqDate(m, QStringLiteral("created_at"));
    o.updatedAt = reqDate(m, QStringLiteral("updated_at"));
    o.pinEquipo = optText(m, QStringLiteral("pin_equipo"));
    o.requiereRespaldo = flag(m, QStringLiteral("requiere_respaldo"));
    o.datosARespaldar = optText(m, QStringLiteral("datos_a_respaldar"));
    // Kept optional, unlike the other amounts, so that no budget given stays distinct from a
    // budget of 0.
    o.presupuestoMaximo = optAmount(m, QStringLiteral("presupuesto_maximo"));
    o.sinLimitePresupuesto = flag(m, QStringLiteral("sin_limite_presupuesto"));
    o.tipoAutorizacion = optText(m, QStringLiteral("tipo_autorizacion"));
    o.subtotal = amount(m, QStringLiteral("subtotal"));
    o.descuento = amount(m, QStringLiteral("descuento"));
    o.impuesto = amount(m, QStringLiteral("impuesto"));
    o.total = amount(m, QStringLiteral("total"));
    // From here on the fields come from joined tables. toMap() leaves them out, so an order
    // rebuilt from its own map does not carry them.
    o.clienteNombre = optText(m, QStringLiteral("cliente_nombre"));
    o.clienteTelefono = optText(m, QStringLiteral("cliente_telefono"));
    o.clienteEmail = optText(m, QStringLiteral("cliente_email"));
    o.equipoMarca = optText(m, QStringLiteral("equipo_marca"));
    o.equipoModelo = optText(m, QStringLiteral("equipo_modelo"));
    o.equipoSerie = optText(m, QStringLiteral("equipo_serie"));
    return o;
}

} // namespace

Orden Orden::fromMap(const QVariantMap &m)
{
    return leer(m);
}

Orden Orden::fromRow(const ResultRow &row)
{
    return leer(row);
}

// The id is left out while unset, but the other optional fields are always present, as null when
// empty, so writing this map also clears columns whose value was removed.
QVariantMap Orden::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("equipo_id"), equipoId);
    m.insert(QStringLiteral("cliente_id"), clienteId);
    m.insert(QStringLiteral("tecnico_asignado"), orNull(tecnicoAsignado));
    m.insert(QStringLiteral("estado"), estado);
    m.insert(QStringLiteral("problema_reportado"), orNull(problemaReportado));
    m.insert(QStringLiteral("diagnostico"), orNull(diagnostico));
    m.insert(QStringLiteral("solucion"), orNull(solucion));
    m.insert(QStringLiteral("costo_mano_obra"), costoManoObra);
    m.insert(QStringLiteral("costo_repuestos"), costoRepuestos);
    m.insert(QStringLiteral("costo_total"), costoTotal);
    m.insert(QStringLiteral("fecha_ingreso"), IsoDate::format(fechaIngreso));
    m.insert(QStringLiteral("fecha_estimada"), orNull(fechaEstimada));
    m.insert(QStringLiteral("fecha_entrega"), orNull(fechaEntrega));
    m.insert(QStringLiteral("created_at"), IsoDate::format(createdAt));
    m.insert(QStringLiteral("updated_at"), IsoDate::format(updatedAt));
    m.insert(QStringLiteral("pin_equipo"), orNull(pinEquipo));
    // Flags are written as the integers 1 and 0, not as booleans.
    m.insert(QStringLiteral("requiere_respaldo"), requiereRespaldo ? 1 : 0);
    m.insert(QStringLiteral("datos_a_respaldar"), orNull(datosARespaldar));
    m.insert(QStringLiteral("presupuesto_maximo"), orNull(presupuestoMaximo));
    m.insert(QStringLiteral("sin_limite_presupuesto"), sinLimitePresupuesto ? 1 : 0);
    m.insert(QStringLiteral("tipo_autorizacion"), orNull(tipoAutorizacion));
    m.insert(QStringLiteral("subtotal"), subtotal);
    m.insert(QStringLiteral("descuento"), descuento);
    m.insert(QStringLiteral("impuesto"), impuesto);
    m.insert(QStringLiteral("total"), total);
    return m;
}

// Built from the entry date and the id, not stored: id 7 entered on 5 March 2024 gives
// "ORD-20240305-007". Changing fechaIngreso therefore changes the number.
QString Orden::numeroOrden() const
{
    if (!id)
        return QStringLiteral("ORD-PENDIENTE");
    // The day is taken in local time, so an entry near midnight can show another day under another
    // time zone.
    const QDate d = IsoDate::toLocal(fechaIngreso).date();
    // Three digits is a minimum width, not a limit: id 1234 is written whole.
    return QStringLiteral("ORD-%1%2%3-%4")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(*id, 3, 10, QLatin1Char('0'));
}

// An order promised for 10 May at 09:00 is not late at 23:00 that day, but is at 00:00 on 11 May.
// The check of fechaEstimada must stay first, because the last comparison dereferences it.
bool Orden::estaAtrasada(const QDateTime &now) const
{
    // The promised day is a calendar day: the order is late from the next day on, whatever time
    // of that day was stored.
    return fechaEstimada && estaActiva() && IsoDate::toLocal(*fechaEstimada).date() < IsoDate::toLocal(now).date();
}

// 47 hours give 1 day, and an entry date 30 hours ahead of now gives -1. Qt's msecsTo returns 0
// when either date is invalid, so the result is then 0.
qint64 Orden::diasDesdeIngreso(const QDateTime &now) const
{
    // Whole 24-hour spans, truncated toward zero; calendar days are not counted.
    return fechaIngreso.msecsTo(now) / 86'400'000;
}

QString Orden::toString() const
{
    return QStringLiteral("Orden(id: %1, numero: %2, estado: %3, cliente: %4, equipo: %5)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), numeroOrden(), estadoNombre())
        .arg(clienteId)
        .arg(equipoId);
}

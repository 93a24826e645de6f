/*
 * Maps an order's state key to what the detail page draws, by chains of key comparisons that touch
 * no stored data. The badge comes from the state table when the key is valid there, and from fixed
 * pairs for the older keys. The button's destino is the state that follows the saved one, so the
 * chain here also fixes the order in which the button moves an order.
 */
#include "core/records/estado_orden_vista.h"

#include "core/records/estado_orden.h"

namespace EstadoOrdenVista {

EstadoVisual estado(const QString &clave)
{
    // Used for comparing only: the last return upper-cases the original clave.
    const QString k = clave.toLower();
    if (EstadoOrden::esValido(k)) {
        const EstadoOrden e = EstadoOrden::de(k);
        return {e.nombre.toUpper(), e.color};
    }
    // Keys of older versions that no order of this one takes.
    const QColor naranja(0xFA5F38), rojo(0xEF4444);
    if (k == QLatin1String("diagnostico"))
        return {QStringLiteral("DIAGNÓSTICO"), QColor(0x4C73E6)};
    if (k == QLatin1String("reparacion"))
        return {QStringLiteral("REPARACIÓN"), naranja};
    if (k == QLatin1String("cancelado"))
        return {QStringLiteral("CANCELADO"), rojo};
    return {clave.toUpper(), EstadoOrden::colorOtro()};
}

// The key is compared exactly as stored, without the lower-casing estado() does. Suspended orders
// go back to enProceso, not to recepcion.
AccionPrimaria accionPrimaria(const QString &estadoGuardado)
{
    if (estadoGuardado == EstadoOrden::recepcion)
        return {QStringLiteral("Iniciar Diagnóstico"), QStringLiteral("play"), QStringLiteral("#4C73E6"),
                EstadoOrden::enProceso};
    if (estadoGuardado == EstadoOrden::enProceso)
        return {QStringLiteral("Marcar como Listo"), QStringLiteral("check-circle-outline"), QStringLiteral("#0BDA57"),
                EstadoOrden::listo};
    if (estadoGuardado == EstadoOrden::listo)
        return {QStringLiteral("Entregar Equipo"), QStringLiteral("check-circle"), QStringLiteral("#0BDA57"),
                EstadoOrden::entregado};
    if (estadoGuardado == EstadoOrden::entregado)
        return {QStringLiteral("Finalizado"), QStringLiteral("done-all"), QStringLiteral("#E0E0E0"), std::nullopt};
    if (estadoGuardado == EstadoOrden::suspendido)
        return {QStringLiteral("Reactivar Orden"), QStringLiteral("restart"), QStringLiteral("#FA5F38"),
                EstadoOrden::enProceso};
    return {QStringLiteral("Siguiente Paso"), QStringLiteral("arrow-forward"), QStringLiteral("#E0E0E0"), std::nullopt};
}

} // namespace EstadoOrdenVista

#pragma once

#include "core/records/impuesto_config.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// What a technician does with a saved order: moving it along the states' table (EstadoOrden), saving the
// work recorded on it, the costs of the edit page and its parts. Every operation checks the signed-in
// technician's right to edit orders itself and writes in one transaction, so a failure leaves the
// order and its history as they were.
namespace OrdenEstadoService {

inline const QString kNoPermitido = QStringLiteral("No se puede cambiar a ese estado");

// What the detail and edit pages start from: the order's row (none when no order has the id) and
// its part lines. The data layer's failures pass through; each page words its own.
std::optional<QVariantMap> filaDeOrden(qint64 ordenId);
QList<QVariantMap> repuestosDe(qint64 ordenId);

// The confirmation question: ¿Cambiar el estado de la orden de "Recepción" a "Suspendido"?
QString textoConfirmacion(const QString &desde, const QString &hacia);

// Moves the order from the state stored now to `destino`, with its history row naming the
// signed-in technician. Writes only estado, updated_at and, on delivery, fecha_entrega = now.
// Fails with kNoPermitido (nothing written) when the table does not allow the move, and with
// "Orden no encontrada" when the order is gone.
void cambiarEstado(qint64 ordenId, const QString &destino);

// The work the detail page's edit mode saves. Only what the user changed is written: each field of
// `edicion` that differs from `cargada` (what the page showed when the edit began), so a change
// another page saved meanwhile to a field left alone stays. The amounts are recomputed (with the
// parts cost as stored and `impuesto`) only when labour or discount changed, the one not changed
// taken as stored, and checked as guardarCostos checks them; `estado`, when the user chose another
// state than the page showed, moves the order from its stored state as cambiarEstado does, in the
// same transaction.
struct Edicion {
    std::optional<QString> diagnostico;
    std::optional<QString> solucion;
    double manoObra = 0.0;
    double descuento = 0.0;
    QString estado;
};
// What the edit fields show for a loaded order row: texts trimmed (none when blank), amounts to
// two decimals.
Edicion edicionCargada(const QVariantMap &orden);
void guardarEdicion(qint64 ordenId, const Edicion &cargada, const Edicion &edicion, const ImpuestoConfig &impuesto);

// The edit page's save: labour and discount with the parts cost as stored, amounts worked out
// with `impuesto`. Refuses labour or a discount outside 0 … 999999999.99 (not finite included)
// with the field's own message (OrdenMontos::errorValorMonto), and a discount above the subtotal
// with kDescuentoInvalido; nothing is written then.
inline const QString kDescuentoInvalido = QStringLiteral("El descuento debe estar entre 0 y el subtotal");
void guardarCostos(qint64 ordenId, double manoObra, double descuento, const ImpuestoConfig &impuesto);

// The parts of a saved order (the detail page's parts section), as the data layer writes them
// (SQLiteService::insertRepuestoOrden, insertRepuestoOrdenManual, deleteRepuestoOrden: stock and
// amounts in the same transaction). A refusal is logged as those writes log their failures.
qint64 agregarRepuesto(qint64 ordenId, qint64 inventarioId, int cantidad, double precioUnitario);
qint64 agregarRepuestoManual(qint64 ordenId, const QString &nombre, int cantidad, double precioUnitario);
// The order's new discount when removing the line had to lower it.
std::optional<double> quitarRepuesto(qint64 repuestoId);

} // namespace OrdenEstadoService

/*
 * Changes a saved order's state, texts, amounts and parts on behalf of the signed-in technician.
 * State and cost changes check the edit right, then read the order's current values, validate and
 * write inside one transaction, so the checks apply to the values being replaced. edicionCargada
 * gives the starting values of an edit, and guardarEdicion needs that same copy back to tell what
 * the user changed. Part changes check the right and pass straight to the data layer.
 */
#include "modules/ordenes/services/orden_estado_service.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/orden_montos.h"
#include "core/records/orden.h"

#include <cmath>

namespace OrdenEstadoService {

std::optional<QVariantMap> filaDeOrden(qint64 ordenId)
{
    return SQLiteService::getOrdenById(ordenId);
}

QList<QVariantMap> repuestosDe(qint64 ordenId)
{
    return SQLiteService::getRepuestosOrden(ordenId);
}

namespace {

const QString kModulo = QStringLiteral("ordenes");

// Each operation below checks the right once, for its whole path; its writes are the data
// layer's own, which check nothing.
void exigirEditar()
{
    AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
}

// Turns a missing order into an exception, which leaves the caller's transaction block before
// anything is written.
SQLiteService::EstadoMontosOrden leerOrden(qint64 ordenId)
{
    const std::optional<SQLiteService::EstadoMontosOrden> orden = SQLiteService::getEstadoMontosOrden(ordenId);
    if (!orden)
        throw AppError(QStringLiteral("Orden no encontrada"));
    return *orden;
}

// The columns a move writes beside the state; the caller holds the transaction.
void moverEstado(const QString &desde, const QString &hacia, QVariantMap &columnas)
{
    if (!EstadoOrden::de(desde).permitePasarA(hacia))
        throw InputRefusal(kNoPermitido);
    // The dashboard's delivered-today figures and the timeline read the delivery date.
    if (hacia == EstadoOrden::entregado)
        columnas.insert(QStringLiteral("fecha_entrega"), IsoDate::now());
}

// Writes the move with `columnas` beside it, and its history row naming the signed-in technician.
void mover(qint64 ordenId, const QString &desde, const QString &hacia, const QVariantMap &columnas)
{
    const auto &tecnico = AuthService::instance().tecnicoActual();
    SQLiteService::cambiarEstadoOrden(ordenId, desde, hacia, columnas,
                                      tecnico ? std::optional<QString>(tecnico->nombre) : std::nullopt);
}

// The refusal of a part change gets the write's own failure line before it is raised; a missing
// connection is reported before a missing right, as the write reports it.
void exigirEditarRepuestos(const QString &prefijo)
{
    SQLiteService::database();
    try {
        exigirEditar();
    } catch (const std::exception &e) {
        Log::line(prefijo + errorText(e));
        throw;
    }
}

// Labour first, with its own message; then the discount's bounds and the subtotal.
void validarMontos(double manoObra, double descuento, double subtotal)
{
    OrdenMontos::exigirMonto(manoObra, OrdenMontos::kCampoManoObra);
    OrdenMontos::exigirMonto(descuento, OrdenMontos::kCampoDescuento);
    // The small margin absorbs floating-point error: with a subtotal of 100 a discount of 100
    // passes and 100.01 is refused.
    if (descuento > subtotal + 1e-9)
        throw InputRefusal(kDescuentoInvalido);
}

void ponerMontos(QVariantMap &columnas, const MontosOrden &m)
{
    columnas.insert(QStringLiteral("costo_mano_obra"), m.manoObra);
    columnas.insert(QStringLiteral("subtotal"), m.subtotal);
    columnas.insert(QStringLiteral("descuento"), m.descuento);
    columnas.insert(QStringLiteral("impuesto"), m.impuesto);
    columnas.insert(QStringLiteral("total"), m.total);
    columnas.insert(QStringLiteral("costo_total"), m.costoTotal);
}

bool igual(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

} // namespace

QString textoConfirmacion(const QString &desde, const QString &hacia)
{
    // Passing both names in one arg call keeps a percent sign in the first from being taken as a
    // place marker.
    return QStringLiteral("¿Cambiar el estado de la orden de \"%1\" a \"%2\"?")
        .arg(EstadoOrden::nombrePara(desde), EstadoOrden::nombrePara(hacia));
}

void cambiarEstado(qint64 ordenId, const QString &destino)
{
    exigirEditar();
    SQLiteService::enTransaccion([&] {
        // The starting state is read from the database and not taken from the caller, whose screen
        // may be out of date.
        const QString desde = leerOrden(ordenId).estado;
        QVariantMap columnas;
        moverEstado(desde, destino, columnas);
        mover(ordenId, desde, destino, columnas);
    });
}

Edicion edicionCargada(const QVariantMap &orden)
{
    const auto texto = [&](const char *columna) -> std::optional<QString> {
        // Null, empty and blank texts become nullopt alike, so guardarEdicion sees no difference
        // between them.
        const QString t = orden.value(QLatin1String(columna)).toString().trimmed();
        return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
    };
    const auto monto = [&](const char *columna) {
        // Goes through text with two decimals, so the value compares with an amount typed in that
        // form: a stored 12.346 is read from "12.35", and null from "0.00".
        return OrdenMontos::leerMonto(QString::number(orden.value(QLatin1String(columna)).toDouble(), 'f', 2));
    };
    return {.diagnostico = texto("diagnostico"),
            .solucion = texto("solucion"),
            .manoObra = monto("costo_mano_obra"),
            .descuento = monto("descuento"),
            .estado = orden.value(QStringLiteral("estado")).toString()};
}

// Three versions meet here: cargada is what the edit started from, edicion what the user sends,
// and actual what the database holds now. Fields the user left alone are not taken from the edit,
// so a change written to them meanwhile is kept.
void guardarEdicion(qint64 ordenId, const Edicion &cargada, const Edicion &edicion, const ImpuestoConfig &impuesto)
{
    exigirEditar();
    SQLiteService::enTransaccion([&] {
        const SQLiteService::EstadoMontosOrden actual = leerOrden(ordenId);
        const QString desde = actual.estado;
        QVariantMap columnas;
        if (edicion.diagnostico != cargada.diagnostico)
            columnas.insert(QStringLiteral("diagnostico"),
                            edicion.diagnostico ? QVariant(*edicion.diagnostico) : QVariant());
        if (edicion.solucion != cargada.solucion)
            columnas.insert(QStringLiteral("solucion"), edicion.solucion ? QVariant(*edicion.solucion) : QVariant());
        const bool manoObra = !igual(edicion.manoObra, cargada.manoObra);
        const bool descuento = !igual(edicion.descuento, cargada.descuento);
        // If neither amount changed, the stored tax and total stay as they are, even under a new
        // tax setting. Otherwise the untouched one comes from the database: labour raised from 100
        // to 120, with a stored discount of 15 and parts of 50, is checked against a subtotal of
        // 170.
        if (manoObra || descuento) {
            const double mo = manoObra ? edicion.manoObra : actual.costoManoObra;
            const double de = descuento ? edicion.descuento : actual.descuento;
            const double repuestos = actual.costoRepuestos;
            validarMontos(mo, de, OrdenMontos::redondear(mo + repuestos));
            ponerMontos(columnas, OrdenMontos::calcular(mo, repuestos, de, impuesto));
        }
        // No move is made when the order has already reached the chosen state since it was loaded.
        // A move that is made starts from the stored state, not the loaded one.
        const bool mueve = !edicion.estado.isEmpty() && edicion.estado != cargada.estado && edicion.estado != desde;
        if (mueve) {
            moverEstado(desde, edicion.estado, columnas);
            // mover writes columnas along with the state, so updateOrden is left for edits without
            // a move.
            mover(ordenId, desde, edicion.estado, columnas);
        } else if (!columnas.isEmpty()) {
            SQLiteService::updateOrden(ordenId, columnas);
        }
    });
}

void guardarCostos(qint64 ordenId, double manoObra, double descuento, const ImpuestoConfig &impuesto)
{
    exigirEditar();
    SQLiteService::enTransaccion([&] {
        // The parts cost comes from the stored order: labour of 80 with parts of 45.50 allows a
        // discount of up to 125.50.
        const double repuestos = leerOrden(ordenId).costoRepuestos;
        validarMontos(manoObra, descuento, OrdenMontos::redondear(manoObra + repuestos));
        QVariantMap columnas;
        ponerMontos(columnas, OrdenMontos::calcular(manoObra, repuestos, descuento, impuesto));
        SQLiteService::updateOrden(ordenId, columnas);
    });
}

qint64 agregarRepuesto(qint64 ordenId, qint64 inventarioId, int cantidad, double precioUnitario)
{
    exigirEditarRepuestos(QStringLiteral("❌ Error al insertar repuesto en orden: "));
    return SQLiteService::insertRepuestoOrden(ordenId, inventarioId, cantidad, precioUnitario);
}

qint64 agregarRepuestoManual(qint64 ordenId, const QString &nombre, int cantidad, double precioUnitario)
{
    exigirEditarRepuestos(QStringLiteral("❌ Error al insertar repuesto manual: "));
    return SQLiteService::insertRepuestoOrdenManual(ordenId, nombre, cantidad, precioUnitario);
}

std::optional<double> quitarRepuesto(qint64 repuestoId)
{
    exigirEditarRepuestos(QStringLiteral("❌ Error al eliminar repuesto: "));
    return SQLiteService::deleteRepuestoOrden(repuestoId);
}

} // namespace OrdenEstadoService

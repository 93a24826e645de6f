/*
 * Saves a new order's intake as one unit and helps the form prepare it. The save checks the
 * permission and the amounts first, then writes device, physical condition, photos, order and part
 * lines inside one transaction, in that order because later rows need the ids of earlier ones.
 * Photo files follow the transaction: they are written under a pending name, made final once it
 * has committed, and deleted when the save fails. The ids and photo paths gathered on the way are
 * both the result and the list the cleanup works from.
 */
#include "modules/ordenes/services/orden_ingreso_service.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/equipo.h"

namespace {

// Blank text goes to the data layer as a null value, not as an empty string, so "not given" has
// one form.
QVariant textoONulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

std::optional<QString> opcional(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

// Every check runs before the list is touched, so a returned message means the lines are as they
// were; nullopt means the product was added.
std::optional<QString> OrdenIngresoService::agregarDesdeStock(QList<LineaRepuestoIngreso> &lineas,
                                                             const Producto &producto, int cantidad)
{
    for (LineaRepuestoIngreso &l : lineas) {
        // External lines carry no product id and are passed over, even when their typed name
        // equals the product's.
        if (l.productoId && l.productoId == producto.id) {
            // Added in 64 bits so that two large quantities cannot overflow int before the checks.
            // With 3 on the line, 2 more and a stock of 4, the sum 5 is refused and the line stays
            // at 3.
            const qint64 suma = qint64(l.cantidad) + cantidad;
            if (suma > producto.stockActual)
                return QStringLiteral("Stock insuficiente. Máximo disponible: %1").arg(producto.stockActual);
            // Checked with the line's own price, which may differ from the product's current one.
            // Only a sum that passes is narrowed back to int.
            if (const auto error = OrdenMontos::errorLinea(suma, l.precioUnitario))
                return error;
            l.cantidad = int(suma);
            return std::nullopt;
        }
    }
    if (const auto error = OrdenMontos::errorLinea(cantidad, producto.precioVenta))
        return error;
    lineas.append({producto.id, producto.nombre, cantidad, producto.precioVenta});
    return std::nullopt;
}

// Both ends are allowed, so a subtotal of 0 accepts only a discount of 0. NaN fails both
// comparisons and is refused.
bool OrdenIngresoService::descuentoValido(double descuento, double subtotal)
{
    return descuento >= 0.0 && descuento <= subtotal;
}

// Stops at the first refusal, so the order of the checks decides which message the user sees. The
// individual bounds come first, so the subtotal is worked out only from amounts already accepted.
void OrdenIngresoService::validarMontos(const IngresoOrden &ingreso)
{
    const Orden &o = ingreso.orden;
    OrdenMontos::exigirMonto(o.costoManoObra, OrdenMontos::kCampoManoObra);
    for (const LineaRepuestoIngreso &l : ingreso.lineas)
        OrdenMontos::exigirLinea(l.cantidad, l.precioUnitario);
    OrdenMontos::exigirMonto(o.descuento, OrdenMontos::kCampoDescuento);
    // A budget left unset is valid and is not checked.
    if (o.presupuestoMaximo)
        OrdenMontos::exigirMonto(*o.presupuestoMaximo, OrdenMontos::kCampoPresupuesto);
    // The subtotal of the lines and labour handed over, not a figure computed elsewhere.
    QList<LineaMonto> lineas;
    for (const LineaRepuestoIngreso &l : ingreso.lineas)
        lineas.append({l.cantidad, l.precioUnitario});
    // Rounded again after the addition because two rounded doubles can sum to a hair off: 0.10 +
    // 0.20 gives 0.30000000000000004. Labour of 50.00 and two parts at 10.00 make 70.00, so a
    // discount of 70.00 passes and 70.01 is refused.
    const double subtotal = OrdenMontos::redondear(OrdenMontos::redondear(o.costoManoObra) +
                                                   OrdenMontos::costoRepuestos(lineas));
    if (!descuentoValido(OrdenMontos::redondear(o.descuento), subtotal))
        throw InputRefusal(kErrorDescuento);
}

IngresoGuardado OrdenIngresoService::guardarIngreso(const IngresoOrden &ingreso)
{
    // Declared outside the try so that the catch can see which photos were already written.
    IngresoGuardado guardado;
    // Names the step in progress for the log. The lambda updates it by reference; a refusal before
    // the transaction is still logged under this first step.
    QString paso = QStringLiteral("Comprobando permisos");
    try {
        // The one check of the save: the order and its own parts are written by the data layer,
        // which checks nothing, inside the transaction below.
        AuthService::instance().exigirPermiso(QStringLiteral("ordenes"), AccionPermiso::Crear);
        validarMontos(ingreso);
        if (!ingreso.equipoExistenteId && TextFold::enBlanco(ingreso.tipo))
            throw InputRefusal(QStringLiteral("Debe seleccionar o ingresar un equipo"));

        // An exception leaving the lambda rolls back everything written in it, so the steps inside
        // report failure by throwing.
        SQLiteService::enTransaccion([&] {
            paso = QStringLiteral("Creando equipo");
            Log::line(QStringLiteral("📦 Creando equipo..."));
            // With a registered device picked, the typed type, brand, model and serial are
            // ignored.
            if (ingreso.equipoExistenteId) {
                guardado.equipoId = *ingreso.equipoExistenteId;
                Log::line(QStringLiteral("✅ Usando equipo existente con ID: %1").arg(guardado.equipoId));
            } else {
                Equipo equipo;
                equipo.clienteId = ingreso.clienteId;
                equipo.tipo = ingreso.tipo.trimmed();
                equipo.marca = opcional(ingreso.marca);
                equipo.modelo = opcional(ingreso.modelo);
                equipo.numeroSerie = opcional(ingreso.serie);
                Log::line(QStringLiteral("🔧 Creando equipo nuevo con:"));
                Log::line(QStringLiteral("   - Cliente ID: %1").arg(ingreso.clienteId));
                Log::line(QStringLiteral("   - Tipo: ") + equipo.tipo);
                Log::line(QStringLiteral("   - Marca: ") + equipo.marca.value_or(QString()));
                Log::line(QStringLiteral("   - Modelo: ") + equipo.modelo.value_or(QString()));
                guardado.equipoId = SQLiteService::insertEquipo(equipo.toMap());
                Log::line(QStringLiteral("✅ Equipo creado con ID: %1").arg(guardado.equipoId));
            }

            const bool hayEstado = !ingreso.condicionFisica.trimmed().isEmpty() ||
                                   !ingreso.accesorios.trimmed().isEmpty() ||
                                   !ingreso.observaciones.trimmed().isEmpty();
            // Kept until the order exists: this row is inserted first and linked to the order
            // further down.
            std::optional<qint64> estadoFisicoId;
            if (hayEstado) {
                paso = QStringLiteral("Guardando estado físico");
                Log::line(QStringLiteral("📝 Guardando estado físico..."));
                estadoFisicoId = SQLiteService::insertEstadoFisico({
                    {QStringLiteral("equipo_id"), guardado.equipoId},
                    {QStringLiteral("descripcion_estado"), textoONulo(ingreso.condicionFisica)},
                    {QStringLiteral("accesorios_entregados"), textoONulo(ingreso.accesorios)},
                    {QStringLiteral("observaciones"), textoONulo(ingreso.observaciones)},
                    {QStringLiteral("fecha_registro"), IsoDate::now()},
                    {QStringLiteral("registrado_por"),
                     ingreso.orden.tecnicoAsignado ? QVariant(*ingreso.orden.tecnicoAsignado) : QVariant()},
                });
                Log::line(QStringLiteral("✅ Estado físico guardado"));
            }

            if (!ingreso.fotosJpeg.isEmpty()) {
                paso = QStringLiteral("Guardando fotos");
                Log::line(QStringLiteral("📸 Guardando %1 fotos...").arg(ingreso.fotosJpeg.size()));
                for (const QByteArray &jpeg : ingreso.fotosJpeg) {
                    // Final only after the commit: a kill before it leaves no file a row could miss.
                    const QString ruta = FotoEquipoHelper::escribirFotoPendiente(jpeg, guardado.equipoId);
                    // Noted before the row is inserted, so that the catch also removes this file
                    // when the insert fails.
                    guardado.fotos.append(ruta);
                    SQLiteService::insertFotoEquipo({
                        {QStringLiteral("equipo_id"), guardado.equipoId},
                        {QStringLiteral("ruta_foto"), ruta},
                        {QStringLiteral("descripcion"), QVariant()},
                        {QStringLiteral("fecha_captura"), IsoDate::now()},
                    });
                }
                Log::line(QStringLiteral("✅ Fotos guardadas"));
            }

            paso = QStringLiteral("Creando orden");
            Log::line(QStringLiteral("📋 Creando orden..."));
            // Works on a copy, since the intake is const. Whatever the form left in the id, state,
            // diagnosis, solution or dates of entry and delivery is overwritten, so each order
            // starts in recepcion with no work recorded.
            Orden orden = ingreso.orden;
            orden.id.reset();
            orden.equipoId = guardado.equipoId;
            orden.clienteId = ingreso.clienteId;
            orden.estado = EstadoOrden::recepcion;
            orden.diagnostico.reset();
            orden.solucion.reset();
            orden.fechaEntrega.reset();
            orden.fechaIngreso = QDateTime::currentDateTime();
            Log::line(QStringLiteral("💾 Guardando orden en BD..."));
            guardado.ordenId = SQLiteService::insertOrden(orden.toMap());
            Log::line(QStringLiteral("✅ Orden guardada exitosamente con ID: %1").arg(guardado.ordenId));
            // The physical condition belongs to this intake: it is found from its order.
            if (estadoFisicoId)
                SQLiteService::vincularEstadoFisico(*estadoFisicoId, guardado.ordenId);

            if (!ingreso.lineas.isEmpty()) {
                paso = QStringLiteral("Guardando repuestos");
                Log::line(QStringLiteral("🔧 Guardando %1 repuesto(s)...").arg(ingreso.lineas.size()));
                // These rows need the order's id, so they come last. A refused line throws and
                // takes the order, device and earlier lines back with it.
                for (const LineaRepuestoIngreso &l : ingreso.lineas) {
                    if (l.esManual())
                        SQLiteService::insertRepuestoOrdenManual(guardado.ordenId, l.nombre, l.cantidad,
                                                                 l.precioUnitario);
                    else
                        SQLiteService::insertRepuestoOrden(guardado.ordenId, *l.productoId, l.cantidad,
                                                           l.precioUnitario);
                }
                Log::line(QStringLiteral("✅ Repuestos guardados"));
            }
        });
        // Reached only once the transaction has returned without an error. The rows already hold
        // these final paths.
        for (const QString &ruta : std::as_const(guardado.fotos))
            FotoEquipoHelper::hacerDefinitiva(ruta);
        return guardado;
    } catch (const std::exception &e) {
        // The rows went with the rollback; the files written for them go too.
        QStringList pendientes;
        // The list holds final paths, while the files of a rolled-back save still have their
        // pending names, so each path is translated before deleting.
        for (const QString &ruta : std::as_const(guardado.fotos))
            pendientes.append(FotoEquipoHelper::rutaPendiente(ruta));
        FotoEquipoHelper::eliminarFotosEquipo(pendientes);
        Log::line(QStringLiteral("❌ ERROR al guardar orden: ") + errorText(e));
        // Despite its label, this logs the name of the step that failed.
        Log::line(QStringLiteral("❌ Stack trace: ") + paso);
        // Rethrows the same exception with its type intact, so the caller can still tell an
        // InputRefusal from other errors.
        throw;
    }
}

ImpuestoConfig OrdenIngresoService::impuestoConfigurado()
{
    return SQLiteService::getImpuestoConfig();
}

QString OrdenIngresoService::paisConfigurado()
{
    // A key absent from the answer yields an empty string here, not an error.
    return SQLiteService::getMultipleConfigs({QStringLiteral("taller.pais_codigo")})
        .value(QStringLiteral("taller.pais_codigo"));
}

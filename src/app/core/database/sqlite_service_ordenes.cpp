// Work orders (`ordenes`), their state history and their spare parts (`repuestos_orden`).
#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/models/impuesto_config.h"
#include "modules/ordenes/orden_montos.h"

namespace {

// The order row with the customer and equipment fields the order pages show; the LEFT JOINs keep
// orders whose customer or device row is gone.
const QString kSelectOrden = QStringLiteral(
    "SELECT o.*, c.nombre as cliente_nombre, c.telefono as cliente_telefono, c.email as cliente_email, "
    "e.marca as equipo_marca, e.modelo as equipo_modelo, e.numero_serie as equipo_serie "
    "FROM ordenes o "
    "LEFT JOIN clientes c ON o.cliente_id = c.id "
    "LEFT JOIN equipos e ON o.equipo_id = e.id");
// One order's row also carries the customer's surname: its pages name the customer in full.
const QString kSelectOrdenCompleta =
    QStringLiteral("SELECT c.apellido as cliente_apellido, ") + kSelectOrden.mid(QStringLiteral("SELECT ").size());

// The order pages write through these operations directly, so the rights of "ordenes" are checked
// here: creating an order needs the right to create, every later change the right to edit.
const QString kModulo = QStringLiteral("ordenes");

void exigir(AccionPermiso accion)
{
    AuthService::instance().exigirPermiso(kModulo, accion);
}

// A part line is added by the new-order save (right to create) and on a saved order's detail
// page (right to edit): either will do.
void exigirAgregarRepuesto()
{
    const AuthService &auth = AuthService::instance();
    if (!auth.puede(kModulo, AccionPermiso::Crear))
        auth.exigirPermiso(kModulo, AccionPermiso::Editar);
}

void validarCantidad(int cantidad)
{
    if (cantidad < 1)
        throw AppError(QStringLiteral("La cantidad debe ser mayor a 0"));
}

}  // namespace

QList<Orden> SQLiteService::getOrdenes()
{
    Database &db = database();
    // Sized once by the count (a few ms): a list grown by doubling would hold up to twice the
    // room of 100 000 orders.
    return db.rawQueryList<Orden>(kSelectOrden + QStringLiteral(" ORDER BY o.fecha_ingreso DESC"), {},
                                  db.countRows(QStringLiteral("ordenes")));
}

std::optional<QVariantMap> SQLiteService::getOrdenById(qint64 id)
{
    const RowList rows = database().rawQuery(kSelectOrdenCompleta + QStringLiteral(" WHERE o.id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 SQLiteService::insertOrden(QVariantMap &row)
{
    Database &db = database();
    exigir(AccionPermiso::Crear);
    const QString now = IsoDate::now();
    row.insert(QStringLiteral("created_at"), now);
    row.insert(QStringLiteral("updated_at"), now);
    return db.insert(QStringLiteral("ordenes"), row);
}

int SQLiteService::updateOrden(qint64 id, QVariantMap &row)
{
    Database &db = database();
    exigir(AccionPermiso::Editar);
    row.insert(QStringLiteral("updated_at"), IsoDate::now());
    return db.update(QStringLiteral("ordenes"), row, QStringLiteral("id = ?"), {id});
}

void SQLiteService::registrarCambioEstado(const QString &estadoAnterior, const QString &estadoNuevo, qint64 ordenId,
                                          const std::optional<QString> &usuario)
{
    try {
        Database &db = database();
        exigir(AccionPermiso::Editar);
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS historial_cambios (\n"
                                  "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                                  "  orden_id INTEGER NOT NULL,\n"
                                  "  campo TEXT NOT NULL,\n"
                                  "  valor_anterior TEXT,\n"
                                  "  valor_nuevo TEXT,\n"
                                  "  usuario TEXT,\n"
                                  "  fecha TEXT NOT NULL,\n"
                                  "  FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE\n"
                                  ")"));
        const bool conUsuario = usuario && !usuario->trimmed().isEmpty();
        db.insert(QStringLiteral("historial_cambios"),
                  {{QStringLiteral("orden_id"), ordenId},
                   {QStringLiteral("campo"), QStringLiteral("estado")},
                   {QStringLiteral("valor_anterior"), estadoAnterior},
                   {QStringLiteral("valor_nuevo"), estadoNuevo},
                   {QStringLiteral("usuario"), conUsuario ? *usuario : QStringLiteral("Admin")},
                   {QStringLiteral("fecha"), IsoDate::now()}});
        Log::line(QStringLiteral("✅ Cambio de estado registrado: ") + estadoAnterior + QStringLiteral(" → ") +
                  estadoNuevo);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al registrar cambio de estado: ") + errorText(e));
        throw;
    }
}

qint64 SQLiteService::insertRepuestoOrden(qint64 ordenId, qint64 inventarioId, int cantidad, double precioUnitario)
{
    Database &db = database();
    try {
        exigirAgregarRepuesto();
        validarCantidad(cantidad);
        qint64 nuevoStock = 0;
        const qint64 id = db.transaction([&] {
            const RowList producto = db.query(QStringLiteral("inventario"), {.columns = {QStringLiteral("stock_actual")},
                                                                             .where = QStringLiteral("id = ?"),
                                                                             .whereArgs = {inventarioId}});
            if (producto.isEmpty())
                throw AppError(QStringLiteral("Producto no encontrado en inventario"));
            const qint64 stock = producto.first().value(QStringLiteral("stock_actual")).toLongLong();
            if (stock < cantidad)
                throw AppError(
                    QStringLiteral("Stock insuficiente. Disponible: %1, Solicitado: %2").arg(stock).arg(cantidad));
            const qint64 nuevoId = db.insert(QStringLiteral("repuestos_orden"),
                                             {{QStringLiteral("orden_id"), ordenId},
                                              {QStringLiteral("inventario_id"), inventarioId},
                                              {QStringLiteral("cantidad"), cantidad},
                                              {QStringLiteral("precio_unitario"), precioUnitario},
                                              {QStringLiteral("fecha_uso"), IsoDate::now()}});
            nuevoStock = stock - cantidad;
            db.update(QStringLiteral("inventario"),
                      {{QStringLiteral("stock_actual"), nuevoStock}, {QStringLiteral("updated_at"), IsoDate::now()}},
                      QStringLiteral("id = ?"), {inventarioId});
            _recalcularImportesOrden(db, ordenId);
            return nuevoId;
        });
        Log::line(QStringLiteral("✅ Repuesto agregado a orden #%1. Stock actualizado: %2").arg(ordenId).arg(nuevoStock));
        return id;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al insertar repuesto en orden: ") + errorText(e));
        throw;
    }
}

qint64 SQLiteService::insertRepuestoOrdenManual(qint64 ordenId, const QString &nombre, int cantidad,
                                                double precioUnitario)
{
    Database &db = database();
    try {
        exigirAgregarRepuesto();
        validarCantidad(cantidad);
        const qint64 id = db.transaction([&] {
            const qint64 nuevoId = db.insert(QStringLiteral("repuestos_orden"),
                                             {{QStringLiteral("orden_id"), ordenId},
                                              {QStringLiteral("inventario_id"), QVariant()},
                                              {QStringLiteral("nombre_manual"), nombre},
                                              {QStringLiteral("es_manual"), 1},
                                              {QStringLiteral("cantidad"), cantidad},
                                              {QStringLiteral("precio_unitario"), precioUnitario},
                                              {QStringLiteral("fecha_uso"), IsoDate::now()}});
            _recalcularImportesOrden(db, ordenId);
            return nuevoId;
        });
        Log::line(QStringLiteral("✅ Repuesto externo \"") + nombre +
                  QStringLiteral("\" agregado a orden #%1 (sin descontar stock)").arg(ordenId));
        return id;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al insertar repuesto manual: ") + errorText(e));
        throw;
    }
}

void SQLiteService::deleteRepuestoOrden(qint64 repuestoId)
{
    Database &db = database();
    try {
        exigir(AccionPermiso::Editar);
        qint64 cantidad = 0;
        db.transaction([&] {
            const RowList rows = db.query(QStringLiteral("repuestos_orden"),
                                          {.where = QStringLiteral("id = ?"), .whereArgs = {repuestoId}});
            if (rows.isEmpty())
                throw AppError(QStringLiteral("Repuesto no encontrado"));
            const QVariantMap &r = rows.first();
            cantidad = r.value(QStringLiteral("cantidad")).toLongLong();
            const QVariant inventarioId = r.value(QStringLiteral("inventario_id"));
            const qint64 esManual = r.value(QStringLiteral("es_manual")).toLongLong();
            const qint64 ordenId = r.value(QStringLiteral("orden_id")).toLongLong();
            if (esManual != 1 && !inventarioId.isNull()) {
                // The addition happens in SQL, so the stock comes back even if it changed meanwhile.
                db.rawUpdate(QStringLiteral("UPDATE inventario SET stock_actual = stock_actual + ?, updated_at = ? "
                                            "WHERE id = ?"),
                             {cantidad, IsoDate::now(), inventarioId.toLongLong()});
            }
            db.remove(QStringLiteral("repuestos_orden"), QStringLiteral("id = ?"), {repuestoId});
            _recalcularImportesOrden(db, ordenId);
        });
        Log::line(QStringLiteral("✅ Repuesto eliminado de orden. Stock devuelto: %1 unidades").arg(cantidad));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al eliminar repuesto: ") + errorText(e));
        throw;
    }
}

RowList SQLiteService::getRepuestosOrden(qint64 ordenId)
{
    try {
        return database().rawQuery(
            QStringLiteral("SELECT ro.*, i.nombre as producto_nombre, i.codigo_interno as producto_codigo, "
                           "i.stock_actual as stock_disponible, i.foto_path as producto_foto, "
                           "(ro.cantidad * ro.precio_unitario) as subtotal "
                           "FROM repuestos_orden ro "
                           "LEFT JOIN inventario i ON ro.inventario_id = i.id "
                           "WHERE ro.orden_id = ? "
                           "ORDER BY ro.fecha_uso DESC"),
            {ordenId});
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al obtener repuestos de orden: ") + errorText(e));
        return {};
    }
}

RowList SQLiteService::getRepuestosPorOrden(qint64 ordenId)
{
    return database().rawQuery(QStringLiteral("SELECT r.id, r.producto_id, r.cantidad, r.precio_unitario, "
                                              "i.nombre, i.stock_actual as stock_disponible, i.precio_venta "
                                              "FROM orden_repuestos r "
                                              "INNER JOIN inventario i ON r.producto_id = i.id "
                                              "WHERE r.orden_id = ? "
                                              "ORDER BY r.id DESC"),
                               {ordenId});
}

void SQLiteService::_recalcularImportesOrden(Database &db, qint64 ordenId)
{
    const RowList rows = db.rawQuery(
        QStringLiteral("SELECT o.costo_mano_obra, o.descuento, "
                       "(SELECT SUM(r.cantidad * r.precio_unitario) FROM repuestos_orden r WHERE r.orden_id = o.id) "
                       "as costo_repuestos "
                       "FROM ordenes o WHERE o.id = ?"),
        {ordenId});
    if (rows.isEmpty())
        return;
    const QVariantMap &o = rows.first();
    auto real = [&o](const char *col) {
        const QVariant v = o.value(QLatin1String(col));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    const double costoRepuestos = real("costo_repuestos");
    // The order's amounts as the order form computes them, so that costo_total (the income the
    // dashboard and reports sum) keeps the discount and the tax in force.
    const MontosOrden m =
        OrdenMontos::calcular(real("costo_mano_obra"), costoRepuestos, real("descuento"), getImpuestoConfig());
    db.update(QStringLiteral("ordenes"),
              {{QStringLiteral("costo_repuestos"), costoRepuestos},
               {QStringLiteral("subtotal"), m.subtotal},
               {QStringLiteral("impuesto"), m.impuesto},
               {QStringLiteral("total"), m.total},
               {QStringLiteral("costo_total"), m.costoTotal},
               {QStringLiteral("updated_at"), IsoDate::now()}},
              QStringLiteral("id = ?"), {ordenId});
}

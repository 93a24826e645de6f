// Work orders (`ordenes`), their state history and their spare parts (`repuestos_orden`).
#include "core/database/cambios_ordenes.h"
#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "shared/models/impuesto_config.h"
#include "shared/models/orden_montos.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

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

bool esDigito(char c)
{
    return c >= '0' && c <= '9';
}

// numero_orden(id, fecha_ingreso): "ORD-", the local intake date as yyyyMMdd, "-" and the id padded
// to three digits, as Orden::numeroOrden writes it. A date stored without a zone (what this
// program writes) is taken as it stands, without any conversion; one with a zone is read as the
// record reads it.
void numeroOrden(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const qint64 id = sqlite3_value_int64(args[0]);
    const auto *f = reinterpret_cast<const char *>(sqlite3_value_text(args[1]));
    const int n = sqlite3_value_bytes(args[1]);
    bool directa = n >= 10 && f[4] == '-' && f[7] == '-';
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        directa = directa && esDigito(f[i]);
    for (int i = 10; directa && i < n; ++i)
        directa = f[i] != 'Z' && f[i] != '+' && f[i] != '-';
    char texto[48];
    int largo = 0;
    if (directa && id >= 0) {
        // Written by hand: this runs once per order on every search keystroke.
        std::memcpy(texto, "ORD-", 4);
        std::memcpy(texto + 4, f, 4);
        std::memcpy(texto + 8, f + 5, 2);
        std::memcpy(texto + 10, f + 8, 2);
        texto[12] = '-';
        char cifras[20];
        int n = 0;
        for (qint64 v = id; v > 0 || n < 3; v /= 10)
            cifras[n++] = char('0' + v % 10);
        largo = 13;
        while (n > 0)
            texto[largo++] = cifras[--n];
    } else {
        const std::optional<QDateTime> fecha = IsoDate::parse(QByteArrayView(f, n));
        if (!fecha) {
            sqlite3_result_null(context);
            return;
        }
        const QDate d = IsoDate::toLocal(*fecha).date();
        largo = std::snprintf(texto, sizeof texto, "ORD-%d%02d%02d-%03lld", d.year(), d.month(), d.day(),
                              static_cast<long long>(id));
    }
    sqlite3_result_text(context, texto, largo, SQLITE_TRANSIENT);
}

}  // namespace

void SQLiteService::_registrarFuncionesOrdenes(Database &db)
{
    sqlite3_create_function_v2(db.handle(), "numero_orden", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &numeroOrden, nullptr, nullptr, nullptr);
}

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

qint64 SQLiteService::Escritura::insertOrden(QVariantMap &row)
{
    Database &db = database();
    const QString now = IsoDate::now();
    row.insert(QStringLiteral("created_at"), now);
    row.insert(QStringLiteral("updated_at"), now);
    const qint64 id = db.insert(QStringLiteral("ordenes"), row);
    CambiosOrdenes::instance().avisar(id);
    return id;
}

int SQLiteService::Escritura::updateOrden(qint64 id, QVariantMap &row)
{
    Database &db = database();
    row.insert(QStringLiteral("updated_at"), IsoDate::now());
    const int n = db.update(QStringLiteral("ordenes"), row, QStringLiteral("id = ?"), {id});
    CambiosOrdenes::instance().avisar(id);
    return n;
}

QString SQLiteService::sqlCrearHistorialCambios()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS historial_cambios (\n"
                          "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                          "  orden_id INTEGER NOT NULL,\n"
                          "  campo TEXT NOT NULL,\n"
                          "  valor_anterior TEXT,\n"
                          "  valor_nuevo TEXT,\n"
                          "  usuario TEXT,\n"
                          "  fecha TEXT NOT NULL,\n"
                          "  FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE\n"
                          ")");
}

void SQLiteService::Escritura::registrarCambioEstado(const QString &estadoAnterior, const QString &estadoNuevo,
                                                     qint64 ordenId, const std::optional<QString> &usuario)
{
    try {
        Database &db = database();
        db.execute(sqlCrearHistorialCambios());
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

qint64 SQLiteService::Escritura::insertRepuestoOrden(qint64 ordenId, qint64 inventarioId, int cantidad,
                                                     double precioUnitario)
{
    Database &db = database();
    try {
        OrdenMontos::exigirLinea(cantidad, precioUnitario);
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
            _recalcularImportesOrden(db, ordenId, false);
            return nuevoId;
        });
        Log::line(QStringLiteral("✅ Repuesto agregado a orden #%1. Stock actualizado: %2").arg(ordenId).arg(nuevoStock));
        CambiosOrdenes::instance().avisar(ordenId);
        return id;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al insertar repuesto en orden: ") + errorText(e));
        throw;
    }
}

qint64 SQLiteService::Escritura::insertRepuestoOrdenManual(qint64 ordenId, const QString &nombre, int cantidad,
                                                           double precioUnitario)
{
    Database &db = database();
    try {
        OrdenMontos::exigirLinea(cantidad, precioUnitario);
        const qint64 id = db.transaction([&] {
            const qint64 nuevoId = db.insert(QStringLiteral("repuestos_orden"),
                                             {{QStringLiteral("orden_id"), ordenId},
                                              {QStringLiteral("inventario_id"), QVariant()},
                                              {QStringLiteral("nombre_manual"), nombre},
                                              {QStringLiteral("es_manual"), 1},
                                              {QStringLiteral("cantidad"), cantidad},
                                              {QStringLiteral("precio_unitario"), precioUnitario},
                                              {QStringLiteral("fecha_uso"), IsoDate::now()}});
            _recalcularImportesOrden(db, ordenId, false);
            return nuevoId;
        });
        Log::line(QStringLiteral("✅ Repuesto externo \"") + nombre +
                  QStringLiteral("\" agregado a orden #%1 (sin descontar stock)").arg(ordenId));
        CambiosOrdenes::instance().avisar(ordenId);
        return id;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al insertar repuesto manual: ") + errorText(e));
        throw;
    }
}

std::optional<double> SQLiteService::Escritura::deleteRepuestoOrden(qint64 repuestoId)
{
    Database &db = database();
    try {
        qint64 cantidad = 0;
        qint64 ordenId = 0;
        std::optional<double> descuentoRebajado;
        db.transaction([&] {
            const RowList rows = db.query(QStringLiteral("repuestos_orden"),
                                          {.where = QStringLiteral("id = ?"), .whereArgs = {repuestoId}});
            if (rows.isEmpty())
                throw AppError(QStringLiteral("Repuesto no encontrado"));
            const QVariantMap &r = rows.first();
            cantidad = r.value(QStringLiteral("cantidad")).toLongLong();
            const QVariant inventarioId = r.value(QStringLiteral("inventario_id"));
            const qint64 esManual = r.value(QStringLiteral("es_manual")).toLongLong();
            ordenId = r.value(QStringLiteral("orden_id")).toLongLong();
            if (esManual != 1 && !inventarioId.isNull()) {
                // The addition happens in SQL, so the stock comes back even if it changed meanwhile.
                db.rawUpdate(QStringLiteral("UPDATE inventario SET stock_actual = stock_actual + ?, updated_at = ? "
                                            "WHERE id = ?"),
                             {cantidad, IsoDate::now(), inventarioId.toLongLong()});
            }
            db.remove(QStringLiteral("repuestos_orden"), QStringLiteral("id = ?"), {repuestoId});
            descuentoRebajado = _recalcularImportesOrden(db, ordenId, true);
        });
        Log::line(QStringLiteral("✅ Repuesto eliminado de orden. Stock devuelto: %1 unidades").arg(cantidad));
        CambiosOrdenes::instance().avisar(ordenId);
        return descuentoRebajado;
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

std::optional<double> SQLiteService::_recalcularImportesOrden(Database &db, qint64 ordenId, bool ajustarDescuento)
{
    const RowList rows = db.rawQuery(
        QStringLiteral("SELECT costo_mano_obra, descuento FROM ordenes WHERE id = ?"), {ordenId});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &o = rows.first();
    auto real = [&o](const char *col) {
        const QVariant v = o.value(QLatin1String(col));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    // Each line in cents, as the parts card and the receipt show it, then their sum.
    QList<LineaMonto> lineas;
    for (const QVariantMap &r :
         db.rawQuery(QStringLiteral("SELECT cantidad, precio_unitario FROM repuestos_orden WHERE orden_id = ?"),
                     {ordenId}))
        lineas.append({r.value(QStringLiteral("cantidad")).toInt(), r.value(QStringLiteral("precio_unitario")).toDouble()});
    const double costoRepuestos = OrdenMontos::costoRepuestos(lineas);
    const double manoObra = real("costo_mano_obra");
    // A removal that leaves a discount above what is left to charge would make the total (and
    // the income the dashboard and reports sum) negative: the discount comes down to the new
    // subtotal. Additions only raise the subtotal; the intake adds its lines one by one to an
    // order whose discount already counts them all, so they leave the discount alone.
    const double descuentoGuardado = real("descuento");
    const double subtotal =
        std::max(OrdenMontos::redondear(OrdenMontos::redondear(manoObra) + costoRepuestos), 0.0);
    std::optional<double> rebajado;
    if (ajustarDescuento && descuentoGuardado > subtotal)
        rebajado = subtotal;
    // The order's amounts as the order form computes them, so that costo_total keeps the discount
    // and the tax in force.
    const MontosOrden m =
        OrdenMontos::calcular(manoObra, costoRepuestos, rebajado.value_or(descuentoGuardado), getImpuestoConfig());
    QVariantMap columnas{{QStringLiteral("costo_repuestos"), m.repuestos},
                         {QStringLiteral("subtotal"), m.subtotal},
                         {QStringLiteral("impuesto"), m.impuesto},
                         {QStringLiteral("total"), m.total},
                         {QStringLiteral("costo_total"), m.costoTotal},
                         {QStringLiteral("updated_at"), IsoDate::now()}};
    if (rebajado)
        columnas.insert(QStringLiteral("descuento"), m.descuento);
    db.update(QStringLiteral("ordenes"), columnas, QStringLiteral("id = ?"), {ordenId});
    return rebajado ? std::optional<double>(m.descuento) : std::nullopt;
}

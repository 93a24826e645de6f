// Work orders (`ordenes`), their state history and their spare parts (`repuestos_orden`).
#include "core/database/cambios_ordenes.h"
#include "core/database/indice_busqueda.h"
#include "core/database/numero_orden.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_interno.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"
#include "core/records/impuesto_config.h"
#include "core/records/orden_montos.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// The order row with the customer and equipment fields the order pages show (the customer's
// surname too: they name the customer in full); the LEFT JOINs keep orders whose customer or
// device row is gone.
const QString kSelectOrdenCompleta = QStringLiteral(
    "SELECT c.apellido as cliente_apellido, o.*, c.nombre as cliente_nombre, c.telefono as cliente_telefono, "
    "c.email as cliente_email, e.marca as equipo_marca, e.modelo as equipo_modelo, e.numero_serie as equipo_serie "
    "FROM ordenes o "
    "LEFT JOIN clientes c ON o.cliente_id = c.id "
    "LEFT JOIN equipos e ON o.equipo_id = e.id");

// numero_orden(id, fecha_ingreso): the order's number (numeroOrdenTexto); NULL for a date that does
// not read.
void numeroOrden(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *f = reinterpret_cast<const char *>(sqlite3_value_text(args[1]));
    const std::optional<QByteArray> numero =
        numeroOrdenTexto(sqlite3_value_int64(args[0]), QByteArrayView(f, sqlite3_value_bytes(args[1])));
    if (!numero)
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, numero->constData(), int(numero->size()), SQLITE_TRANSIENT);
}

}  // namespace

void SQLiteService::_registrarFuncionesOrdenes(Database &db)
{
    sqlite3_create_function_v2(db.handle(), "numero_orden", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &numeroOrden, nullptr, nullptr, nullptr);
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
    const QString now = IsoDate::now();
    row.insert(QStringLiteral("created_at"), now);
    row.insert(QStringLiteral("updated_at"), now);
    const qint64 id = db.insert(QStringLiteral("ordenes"), row);
    CambiosOrdenes::instance().avisar(id);
    return id;
}

int SQLiteService::updateOrden(qint64 id, QVariantMap &row)
{
    Database &db = database();
    if (row.contains(QStringLiteral("estado")))
        throw AppError(QStringLiteral("El estado de una orden solo cambia junto con su historial"));
    row.insert(QStringLiteral("updated_at"), IsoDate::now());
    const int n = db.update(QStringLiteral("ordenes"), row, QStringLiteral("id = ?"), {id});
    CambiosOrdenes::instance().avisar(id);
    return n;
}

void SQLiteService::cambiarEstadoOrden(qint64 ordenId, const QString &estadoAnterior, const QString &estadoNuevo,
                                       QVariantMap columnas, const std::optional<QString> &usuario)
{
    try {
        Database &db = database();
        const bool conUsuario = usuario && !usuario->trimmed().isEmpty();
        const QString ahora = IsoDate::now();
        columnas.insert(QStringLiteral("estado"), estadoNuevo);
        columnas.insert(QStringLiteral("updated_at"), ahora);
        db.transaction([&] {
            db.update(QStringLiteral("ordenes"), columnas, QStringLiteral("id = ?"), {ordenId});
            db.insert(QStringLiteral("historial_cambios"),
                      {{QStringLiteral("orden_id"), ordenId},
                       {QStringLiteral("campo"), QStringLiteral("estado")},
                       {QStringLiteral("valor_anterior"), estadoAnterior},
                       {QStringLiteral("valor_nuevo"), estadoNuevo},
                       {QStringLiteral("usuario"), conUsuario ? *usuario : QStringLiteral("Admin")},
                       {QStringLiteral("fecha"), ahora}});
        });
        CambiosOrdenes::instance().avisar(ordenId);
        Log::line(QStringLiteral("✅ Cambio de estado registrado: ") + estadoAnterior + QStringLiteral(" → ") +
                  estadoNuevo);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al registrar cambio de estado: ") + errorText(e));
        throw;
    }
}

qint64 SQLiteService::insertRepuestoOrden(qint64 ordenId, qint64 inventarioId, int cantidad,
                                                     double precio)
{
    Database &db = database();
    try {
        // In cents, so that the line's price, its amount and every printed figure agree.
        const double precioUnitario = OrdenMontos::redondear(precio);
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
                throw InputRefusal(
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

qint64 SQLiteService::insertRepuestoOrdenManual(qint64 ordenId, const QString &nombre, int cantidad,
                                                           double precio)
{
    Database &db = database();
    try {
        const double precioUnitario = OrdenMontos::redondear(precio);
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

std::optional<double> SQLiteService::deleteRepuestoOrden(qint64 repuestoId)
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

// --- Order figures of the reports and the dashboard ---

// fecha_ingreso is local ISO-8601 text ("yyyy-MM-ddTHH:mm:ss.zzz"; rows of older versions hold
// "yyyy-MM-dd HH:mm:ss"). Whole-day windows compare it against bare "yyyy-MM-dd" bounds, which
// order correctly against both forms and let SQLite seek idx_ordenes_fecha_ingreso instead of
// reading every order.

namespace {

// The orders of each intake day and state are kept counted (ordenes_dia, see MigrationV4): the
// figures add up days instead of reading every order. The counts hold only while their triggers
// watch the table named `ordenes`; a file without them (an older one opened read-only, a table
// put aside) is read the plain way.
bool conResumenDias(Database &db)
{
    qint64 n = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND name = 'ordenes_dia') "
                                 "OR (type = 'trigger' AND tbl_name = 'ordenes' AND name IN ('ordenes_dia_alta', "
                                 "'ordenes_dia_cambio', 'ordenes_dia_baja'))"),
                  {}, [&n](const ResultRow &r) { n = r.toInt64(0); });
    return n == 4;
}

} // namespace

QList<SQLiteService::OrdenesDeEstado> SQLiteService::contarOrdenesPorEstado(const std::optional<QString> &desde,
                                                                            const std::optional<QString> &antesDe)
{
    Database &db = database();
    const bool dias = conResumenDias(db);
    // A day's key compares with the bounds as its orders' dates do (both are day texts).
    const QString columna = dias ? QStringLiteral("dia") : QStringLiteral("fecha_ingreso");
    QString sql = dias ? QStringLiteral("SELECT estado, SUM(cantidad) AS cantidad, COALESCE(SUM(costo), 0) AS "
                                        "total_ingresos FROM ordenes_dia")
                       : QStringLiteral("SELECT estado, COUNT(*) AS cantidad, COALESCE(SUM(costo_total), 0) AS "
                                        "total_ingresos FROM ordenes");
    QVariantList args;
    if (desde && antesDe) {
        sql += QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(columna);
        args << *desde << *antesDe;
    } else if (antesDe) {
        sql += QStringLiteral(" WHERE %1 < ?").arg(columna);
        args << *antesDe;
    } else if (desde) {
        sql += QStringLiteral(" WHERE %1 >= ?").arg(columna);
        args << *desde;
    }
    sql += QStringLiteral(" GROUP BY estado");
    QList<OrdenesDeEstado> lista;
    for (const QVariantMap &fila : db.rawQuery(sql, args))
        lista.append({.estado = fila.value(QStringLiteral("estado")).toString(),
                      .cantidad = int(fila.value(QStringLiteral("cantidad")).toLongLong()),
                      .totalIngresos = fila.value(QStringLiteral("total_ingresos")).toDouble()});
    return lista;
}

QList<SQLiteService::OrdenesDeDia> SQLiteService::contarOrdenesPorDia(const QString &desde)
{
    Database &db = database();
    const RowList rows = db.rawQuery(
        conResumenDias(db)
            ? QStringLiteral("SELECT fecha, SUM(cantidad) AS cantidad FROM ordenes_dia WHERE dia >= ? GROUP BY fecha "
                             "ORDER BY fecha")
            : QStringLiteral("SELECT DATE(fecha_ingreso) AS fecha, COUNT(*) AS cantidad FROM ordenes "
                             "WHERE fecha_ingreso >= ? GROUP BY DATE(fecha_ingreso) ORDER BY fecha"),
        {desde});
    QList<OrdenesDeDia> lista;
    for (const QVariantMap &fila : rows)
        lista.append({.fecha = fila.value(QStringLiteral("fecha")).toString(),
                      .cantidad = int(fila.value(QStringLiteral("cantidad")).toLongLong())});
    return lista;
}

QList<SQLiteService::OrdenesDeMes> SQLiteService::contarOrdenesPorMes(const QString &desde)
{
    Database &db = database();
    const RowList rows = db.rawQuery(
        conResumenDias(db)
            ? QStringLiteral("SELECT mes, SUM(cantidad) AS cantidad, "
                             "COALESCE(SUM(CASE WHEN estado IN ('listo', 'entregado') THEN costo ELSE 0 END), 0) "
                             "AS ingresos FROM ordenes_dia WHERE dia >= ? GROUP BY mes ORDER BY mes")
            : QStringLiteral("SELECT strftime('%Y-%m', fecha_ingreso) AS mes, COUNT(*) AS cantidad, "
                             "COALESCE(SUM(CASE WHEN estado IN ('listo', 'entregado') THEN costo_total ELSE 0 END), 0) "
                             "AS ingresos FROM ordenes WHERE fecha_ingreso >= ? GROUP BY mes ORDER BY mes"),
        {desde});
    QList<OrdenesDeMes> lista;
    for (const QVariantMap &fila : rows)
        lista.append({.mes = fila.value(QStringLiteral("mes")).toString(),
                      .cantidad = int(fila.value(QStringLiteral("cantidad")).toLongLong()),
                      .ingresos = fila.value(QStringLiteral("ingresos")).toDouble()});
    return lista;
}

// Moments within a day compare through JULIANDAY, which reads both date forms. The state
// conditions lead every statement so that SQLite walks idx_ordenes_estado: the open states are a
// small share of a busy workshop's orders.
namespace {

qint64 contar(Database &db, const QString &sql, const QVariantList &args = {})
{
    const RowList rows = db.rawQuery(sql, args);
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("cantidad")).toLongLong();
}

} // namespace

qint64 SQLiteService::contarOrdenesActivas()
{
    return contar(database(), QStringLiteral("SELECT COUNT(*) AS cantidad FROM ordenes "
                                             "WHERE estado IN ('recepcion', 'en_proceso', 'listo', 'suspendido')"));
}

SQLiteService::Entregadas SQLiteService::entregadasDelDia(const QString &dia, const QString &diaSiguiente)
{
    Database &db = database();
    // The day's deliveries by the delivery date's index; the mean over every delivered order from
    // the days kept counted.
    const bool dias = conResumenDias(db);
    const RowList rows = db.rawQuery(
        QStringLiteral("SELECT COUNT(*) AS completadas, COALESCE(SUM(costo_total), 0) AS ingresos FROM ordenes ") +
            (dias ? QStringLiteral("INDEXED BY idx_ordenes_estado_entrega ") : QString()) +
            QStringLiteral("WHERE estado = 'entregado' AND fecha_entrega >= ? AND fecha_entrega < ?"),
        {dia, diaSiguiente});
    const QVariantMap fila = rows.value(0);
    const QVariant promedio =
        db.rawQuery(dias ? QStringLiteral("SELECT SUM(dias) / SUM(con_dias) AS promedio FROM ordenes_dia "
                                          "WHERE estado = 'entregado'")
                         : QStringLiteral("SELECT AVG(JULIANDAY(fecha_entrega) - JULIANDAY(fecha_ingreso)) AS promedio "
                                          "FROM ordenes WHERE estado = 'entregado'"))
            .value(0)
            .value(QStringLiteral("promedio"));
    return {.completadas = int(fila.value(QStringLiteral("completadas")).toLongLong()),
            .ingresos = fila.value(QStringLiteral("ingresos")).toDouble(),
            .promedioDias = promedio.isNull() ? std::nullopt : std::optional<double>(promedio.toDouble())};
}

// The open states are a small share of a busy workshop's orders, whatever the planner's statistics
// say of one state: "INDEXED BY" makes the state index the only plan of these counts.
qint64 SQLiteService::contarOrdenesAtrasadas(const QString &hoy)
{
    return contar(database(),
                  QStringLiteral("SELECT COUNT(*) AS cantidad FROM ordenes INDEXED BY idx_ordenes_estado "
                                 "WHERE estado IN ('recepcion', 'en_proceso', 'listo') "
                                 "AND fecha_estimada IS NOT NULL "
                                 "AND substr(fecha_estimada, 1, 10) < ?"),
                  {hoy});
}

QMap<QString, int> SQLiteService::cargaPorTecnico()
{
    // The unary "+" keeps SQLite from walking idx_ordenes_tecnico over every order ever assigned.
    const RowList rows = database().rawQuery(
        QStringLiteral("SELECT tecnico_asignado, COUNT(*) AS cantidad FROM ordenes INDEXED BY idx_ordenes_estado "
                       "WHERE estado IN ('recepcion', 'en_proceso', 'listo') AND +tecnico_asignado IS NOT NULL "
                       "GROUP BY +tecnico_asignado"));
    QMap<QString, int> carga;
    for (const QVariantMap &fila : rows)
        carga.insert(fila.value(QStringLiteral("tecnico_asignado")).toString(),
                     int(fila.value(QStringLiteral("cantidad")).toLongLong()));
    return carga;
}

qint64 SQLiteService::contarListasSinCambiosDesde(const QString &momento)
{
    return contar(database(),
                  QStringLiteral("SELECT COUNT(*) AS cantidad FROM ordenes INDEXED BY idx_ordenes_estado "
                                 "WHERE estado = 'listo' AND JULIANDAY(updated_at) < JULIANDAY(?)"),
                  {momento});
}

qint64 SQLiteService::contarAbiertasSinCambiosDesde(const QString &momento)
{
    return contar(database(),
                  QStringLiteral("SELECT COUNT(*) AS cantidad FROM ordenes INDEXED BY idx_ordenes_estado "
                                 "WHERE estado IN ('recepcion', 'en_proceso') "
                                 "AND JULIANDAY(updated_at) < JULIANDAY(?)"),
                  {momento});
}

// --- Pages that list orders ---

int SQLiteService::contarOrdenesEquipo(qint64 equipoId)
{
    const RowList rows =
        database().rawQuery(QStringLiteral("SELECT COUNT(*) as count FROM ordenes WHERE equipo_id = ?"), {equipoId});
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("count")).toInt();
}

qint64 SQLiteService::contarOrdenesDeCliente(qint64 clienteId)
{
    const RowList ordenes = database().rawQuery(
        QStringLiteral("SELECT COUNT(*) AS count FROM ordenes WHERE cliente_id = ? OR "
                       "equipo_id IN (SELECT id FROM equipos WHERE cliente_id = ?)"),
        {clienteId, clienteId});
    return ordenes.first().value(QStringLiteral("count")).toLongLong();
}

std::optional<SQLiteService::EstadoMontosOrden> SQLiteService::getEstadoMontosOrden(qint64 ordenId)
{
    const RowList filas = database().rawQuery(
        QStringLiteral("SELECT estado, costo_mano_obra, costo_repuestos, descuento FROM ordenes WHERE id = ?"),
        {ordenId});
    if (filas.isEmpty())
        return std::nullopt;
    const QVariantMap &f = filas.first();
    return EstadoMontosOrden{.estado = f.value(QStringLiteral("estado")).toString(),
                             .costoManoObra = f.value(QStringLiteral("costo_mano_obra")).toDouble(),
                             .costoRepuestos = f.value(QStringLiteral("costo_repuestos")).toDouble(),
                             .descuento = f.value(QStringLiteral("descuento")).toDouble()};
}

QList<Orden> SQLiteService::getOrdenesDeEquipo(qint64 equipoId)
{
    QList<Orden> ordenes;
    for (const QVariantMap &f : database().query(QStringLiteral("ordenes"), {.where = QStringLiteral("equipo_id = ?"),
                                                                             .whereArgs = {equipoId},
                                                                             .orderBy = QStringLiteral("created_at DESC")}))
        ordenes.append(Orden::fromMap(f));
    return ordenes;
}

RowList SQLiteService::getOrdenesDeCliente(qint64 clienteId)
{
    return database().query(QStringLiteral("ordenes"), {.where = QStringLiteral("cliente_id = ?"),
                                                        .whereArgs = {clienteId},
                                                        .orderBy = QStringLiteral("fecha_ingreso DESC")});
}

// --- Order board ---

namespace {

// The order row with the fields a card and the chat link read.
const QString kSelectTablero = QStringLiteral(
    "SELECT o.*, c.nombre as cliente_nombre, c.telefono as cliente_telefono, c.email as cliente_email, "
    "e.marca as equipo_marca, e.modelo as equipo_modelo, e.numero_serie as equipo_serie "
    "FROM ordenes o "
    "LEFT JOIN clientes c ON o.cliente_id = c.id "
    "LEFT JOIN equipos e ON o.equipo_id = e.id "
    "WHERE 1 = 1");

// The same, reading the orders by their ids (the few a search leaves, from the search index).
const QString kSelectTableroPorId = QString(kSelectTablero).replace(QStringLiteral("FROM ordenes o "),
                                                                    QStringLiteral("FROM ordenes o NOT INDEXED "));

// Newest intake first; the id orders orders taken in at the same moment, so that every card has
// one place and a page can continue after the last card of the one before.
const QString kOrdenTablero = QStringLiteral(" ORDER BY o.fecha_ingreso DESC, o.id DESC");
const QString kDespuesDe = QStringLiteral(" AND (o.fecha_ingreso < ? OR (o.fecha_ingreso = ? AND o.id < ?))");
// The lower bound repeats what the OR says so that the planner can see a range on the state and
// intake index: without it, a bound state let it walk the whole column (100 000 delivered
// orders) to count the few cards ahead of one near the top.
const QString kAntesDe =
    QStringLiteral(" AND o.fecha_ingreso >= ? AND (o.fecha_ingreso > ? OR (o.fecha_ingreso = ? AND o.id > ?))");

// Whether a folded search text can be part of an order number at all.
bool pareceNumero(const QString &q)
{
    return std::all_of(q.cbegin(), q.cend(), [](QChar ch) {
        return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('o') || ch == QLatin1Char('r') ||
               ch == QLatin1Char('d') || ch == QLatin1Char('-');
    });
}

struct CondicionTablero {
    QString sql; // " AND …" conditions over the alias o
    QVariantList args;
};

CondicionTablero condicion(const SQLiteService::FiltroTablero &filtro)
{
    CondicionTablero f;
    if (filtro.tecnico) {
        f.sql += QStringLiteral(" AND o.tecnico_asignado = ?");
        f.args << *filtro.tecnico;
    }
    if (filtro.busqueda.isEmpty())
        return f;
    const QString q = TextFold::fold(filtro.busqueda);
    // Every number starts with "ORD-": such a text keeps every order.
    if (QStringLiteral("ord-").contains(q))
        return f;
    // The number is worked out per row only when the text could be part of one.
    if (pareceNumero(q))
        f.sql += QStringLiteral(" AND fold_match(?, o.problema_reportado, numero_orden(o.id, o.fecha_ingreso)) > 0");
    else
        f.sql += QStringLiteral(" AND fold_match(?, o.problema_reportado) > 0");
    f.args << q;
    return f;
}

QString condicionColumna(const SQLiteService::ColumnaTablero &columna, QVariantList &args)
{
    args << columna.estado;
    if (columna.conNulos)
        return QStringLiteral(" AND (o.estado = ? OR o.estado IS NULL)");
    return QStringLiteral(" AND o.estado = ?");
}

// The column's cards under the filter (" AND …" over the alias o), with their arguments.
QString condicionesTablero(const SQLiteService::ColumnaTablero &columna, const CondicionTablero &f, QVariantList &args)
{
    const QString sql = condicionColumna(columna, args) + f.sql;
    args += f.args;
    return sql;
}

// A column's cards a search leaves, up to this many, are read through the search index by their ids
// and sorted; more are found walking the column newest first (a page needs about 50 × column
// size / cards of them, a few thousand rows at most at this limit).
constexpr int kPocasTarjetas = 4000;
// The cards the board reads at a time.
constexpr qint64 kPaginaTablero = 50;

// The folded search text as the search index answers it: empty when the filter keeps every order
// by its text; none when the index cannot answer it now (then the statements run without it).
std::optional<QString> busquedaIndexable(Database &db, const SQLiteService::FiltroTablero &filtro)
{
    if (!IndiceBusqueda::alDia(db))
        return std::nullopt;
    if (filtro.busqueda.isEmpty())
        return QString();
    const QString q = TextFold::fold(filtro.busqueda);
    if (QStringLiteral("ord-").contains(q))
        return QString();
    if (!IndiceBusqueda::indexable(q))
        return std::nullopt;
    return q;
}

// The orders per state token of the search index's counts per group (`porGrupo`), of one
// technician (its token) or of all.
QHash<QString, qint64> ordenesPorEstado(const QHash<QString, qint64> &porGrupo, const std::optional<QString> &tecnico)
{
    QHash<QString, qint64> porEstado;
    for (auto it = porGrupo.cbegin(); it != porGrupo.cend(); ++it) {
        const QStringList tokens = IndiceBusqueda::tokensDe(it.key());
        if (tokens.size() == 2 && (!tecnico || tokens.at(1) == *tecnico))
            porEstado[tokens.at(0)] += it.value();
    }
    return porEstado;
}

// " AND o.id IN (…)": the column's cards under the filter, from the search index, when the search
// leaves few of them; empty otherwise.
QString idsDeLaColumna(Database &db, const SQLiteService::ColumnaTablero &columna,
                       const SQLiteService::FiltroTablero &filtro, QVariantList &args)
{
    if (!columna.tarjetas || *columna.tarjetas > kPocasTarjetas)
        return {};
    const std::optional<QString> q = busquedaIndexable(db, filtro);
    if (!q || q->isEmpty())
        return {};
    IndiceBusqueda::Consulta c{.perfil = IndiceBusqueda::Perfil::Ordenes, .texto = *q};
    for (const std::optional<QString> &estado : {std::optional<QString>(columna.estado),
                                                 columna.conNulos ? std::optional<QString>() : std::optional<QString>(columna.estado)}) {
        if (const std::optional<QString> t = IndiceBusqueda::token(db, 'e', estado); t && !c.alguno.contains(*t))
            c.alguno << *t;
    }
    if (filtro.tecnico) {
        const std::optional<QString> t = IndiceBusqueda::token(db, 't', *filtro.tecnico);
        if (!t)
            return QStringLiteral(" AND 0");
        c.tokens << *t;
    }
    if (c.alguno.isEmpty())
        return QStringLiteral(" AND 0");
    // A search that keeps most of the column (a single letter) finds a page walking it newest first
    // in about kPaginaTablero × column / cards rows, far fewer than the ids of all its matches.
    qint64 columnaEntera = 0;
    if (columna.sinBusqueda) {
        columnaEntera = *columna.sinBusqueda;
    } else {
        const QHash<QString, qint64> porEstado = ordenesPorEstado(
            IndiceBusqueda::contarGrama(db, IndiceBusqueda::Perfil::Ordenes, QString()),
            c.tokens.isEmpty() ? std::nullopt : std::optional<QString>(c.tokens.first()));
        for (const QString &t : std::as_const(c.alguno))
            columnaEntera += porEstado.value(t);
    }
    if (qint64(*columna.tarjetas) * *columna.tarjetas > kPaginaTablero * columnaEntera)
        return {};
    if (IndiceBusqueda::prefijoDeNumero(*q)) {
        // A prefix of the number: the column's groups' numbers in its range, from their own index.
        QStringList grupos;
        const QHash<QString, qint64> porGrupo =
            IndiceBusqueda::contarGrama(db, IndiceBusqueda::Perfil::Ordenes, QString());
        for (auto it = porGrupo.cbegin(); it != porGrupo.cend(); ++it) {
            const QStringList tokens = IndiceBusqueda::tokensDe(it.key());
            if (tokens.size() == 2 && c.alguno.contains(tokens.at(0)) &&
                (c.tokens.isEmpty() || tokens.at(1) == c.tokens.first()))
                grupos << it.key();
        }
        if (const std::optional<QString> ids = IndiceBusqueda::condicionIdsPrefijoNumero(
                db, *q, grupos, QStringLiteral("o.id"), args))
            return QStringLiteral(" AND ") + *ids;
    }
    const std::optional<QString> ids = IndiceBusqueda::condicionIds(db, c, QStringLiteral("o.id"), args);
    return ids ? QStringLiteral(" AND ") + *ids : QStringLiteral(" AND 0");
}

// The board's order and one page of at most `limite` cards, the first or those after `despuesDe`.
QString paginaTablero(const std::optional<SQLiteService::ClaveTablero> &despuesDe, int limite, QVariantList &args)
{
    QString sql;
    if (despuesDe) {
        sql += kDespuesDe;
        args << despuesDe->fecha << despuesDe->fecha << despuesDe->id;
    }
    args << limite;
    return sql + kOrdenTablero + QStringLiteral(" LIMIT ?");
}

} // namespace

bool SQLiteService::filtraTablero(const FiltroTablero &filtro)
{
    return !condicion(filtro).sql.isEmpty();
}

bool SQLiteService::contarTablero(const FiltroTablero &filtro,
                                  const std::function<void(const std::optional<QString> &, int)> &fn,
                                  const std::function<void(const std::optional<QString> &, qint64)> &sinBusqueda)
{
    Database &db = database();
    if (const std::optional<QString> q = busquedaIndexable(db, filtro)) {
        // From the search index: the orders of each state (and technician) are counted as they are
        // written, and a search counts only the orders it finds.
        std::optional<QString> tecnico;
        if (filtro.tecnico) {
            tecnico = IndiceBusqueda::token(db, 't', *filtro.tecnico);
            if (!tecnico)
                return true; // no order ever named that technician
        }
        const bool corto = IndiceBusqueda::largo(*q) <= 2;
        QHash<QString, qint64> porEstado = ordenesPorEstado(
            IndiceBusqueda::contarGrama(db, IndiceBusqueda::Perfil::Ordenes, corto ? *q : QString()), tecnico);
        // Without the search: the counts just summed, unless a short text counted its own.
        const QHash<QString, qint64> enteras =
            !sinBusqueda || !corto || q->isEmpty()
                ? porEstado
                : ordenesPorEstado(IndiceBusqueda::contarGrama(db, IndiceBusqueda::Perfil::Ordenes, QString()), tecnico);
        std::optional<QHash<QString, qint64>> numero;
        if (!corto && IndiceBusqueda::prefijoDeNumero(*q)) {
            // A prefix of the number (every number starts "ORD-20…"): counted from the numbers'
            // index, by what its range leaves in or out, not by pieces nearly every order holds.
            QHash<QString, qint64> grupos;
            const QHash<QString, qint64> todos =
                IndiceBusqueda::contarGrama(db, IndiceBusqueda::Perfil::Ordenes, QString());
            for (auto it = todos.cbegin(); it != todos.cend(); ++it) {
                const QStringList tokens = IndiceBusqueda::tokensDe(it.key());
                if (tokens.size() == 2 && (!tecnico || tokens.at(1) == *tecnico))
                    grupos.insert(it.key(), it.value());
            }
            numero = IndiceBusqueda::contarPrefijoNumero(db, *q, grupos);
            if (numero)
                porEstado = ordenesPorEstado(*numero, tecnico);
        }
        if (!corto && !numero) {
            // The search's orders of each state, the largest state (delivered orders, as a rule)
            // by what the others leave of all the search's orders.
            QString mayor;
            for (auto it = porEstado.cbegin(); it != porEstado.cend(); ++it)
                if (mayor.isEmpty() || it.value() > porEstado.value(mayor))
                    mayor = it.key();
            const QStringList delTecnico = tecnico ? QStringList{*tecnico} : QStringList{};
            IndiceBusqueda::Consulta c{.perfil = IndiceBusqueda::Perfil::Ordenes, .texto = *q, .tokens = delTecnico};
            qint64 resto = 0;
            for (auto it = porEstado.begin(); it != porEstado.end(); ++it) {
                if (it.key() == mayor)
                    continue;
                c.tokens = delTecnico + QStringList{it.key()};
                it.value() = IndiceBusqueda::contar(db, c);
                resto += it.value();
            }
            if (!mayor.isEmpty()) {
                c.tokens = delTecnico;
                porEstado[mayor] = IndiceBusqueda::contar(db, c) - resto;
            }
        }
        const QHash<QString, IndiceBusqueda::ValorGrupo> valores = IndiceBusqueda::valores(db);
        for (auto it = porEstado.cbegin(); it != porEstado.cend(); ++it)
            if (it.value() > 0)
                fn(valores.value(it.key()).valor, int(it.value()));
        if (sinBusqueda)
            for (auto it = enteras.cbegin(); it != enteras.cend(); ++it)
                if (it.value() > 0)
                    sinBusqueda(valores.value(it.key()).valor, it.value());
        return true;
    }
    const CondicionTablero f = condicion(filtro);
    // Without a search the state index answers alone; a search reads every row anyway, in the
    // table's own order rather than through the index one row at a time.
    const QString tabla =
        filtro.busqueda.isEmpty() ? QStringLiteral("ordenes o") : QStringLiteral("ordenes o NOT INDEXED");
    db.forEachRow(QStringLiteral("SELECT o.estado, COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE 1 = 1") + f.sql +
                      QStringLiteral(" GROUP BY o.estado"),
                  f.args, [&fn](const ResultRow &row) {
                      fn(row.isNull(0) ? std::nullopt : std::optional<QString>(row.toText(0)), int(row.toInt64(1)));
                  });
    return false;
}

int SQLiteService::contarOrdenes()
{
    Database &db = database();
    if (IndiceBusqueda::alDia(db)) {
        qint64 n = 0;
        for (const qint64 porGrupo : IndiceBusqueda::contarGrama(db, IndiceBusqueda::Perfil::Ordenes, QString()))
            n += porGrupo;
        return int(n);
    }
    return int(db.countRows(QStringLiteral("ordenes")));
}

qint64 SQLiteService::mayorIdOrden()
{
    qint64 mayor = 0;
    database().forEachRow(QStringLiteral("SELECT MAX(id) FROM ordenes"), {},
                          [&mayor](const ResultRow &row) { mayor = row.toInt64(0); });
    return mayor;
}

QList<Orden> SQLiteService::leerPaginaTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                              const std::optional<ClaveTablero> &despuesDe, int limite,
                                              QString &ultimaFecha)
{
    Database &db = database();
    QVariantList args;
    const QString ids = idsDeLaColumna(db, columna, filtro, args);
    QString sql = (ids.isEmpty() ? kSelectTablero : kSelectTableroPorId) + ids +
                  condicionesTablero(columna, condicion(filtro), args);
    sql += paginaTablero(despuesDe, limite, args);

    QList<Orden> filas;
    filas.reserve(limite);
    db.forEachRow(sql, args, [&](const ResultRow &row) {
        filas.append(Orden::fromRow(row));
        ultimaFecha = row.toText(row.indexOf(QStringLiteral("fecha_ingreso")));
    });
    return filas;
}

void SQLiteService::leerClavesTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                      const std::optional<ClaveTablero> &despuesDe, int limite,
                                      const std::function<void(const ClaveTablero &)> &fn)
{
    Database &db = database();
    QVariantList args;
    const QString ids = idsDeLaColumna(db, columna, filtro, args);
    QString sql = QStringLiteral("SELECT o.fecha_ingreso, o.id FROM ordenes o") +
                  (ids.isEmpty() ? QString() : QStringLiteral(" NOT INDEXED")) + QStringLiteral(" WHERE 1 = 1") + ids +
                  condicionesTablero(columna, condicion(filtro), args);
    sql += paginaTablero(despuesDe, limite, args);
    db.forEachRow(sql, args, [&fn](const ResultRow &row) { fn({row.toText(0), row.toInt64(1)}); });
}

int SQLiteService::contarAntesEnTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                        const ClaveTablero &clave, int total)
{
    Database &db = database();
    const CondicionTablero f = condicion(filtro);
    // The cards of the column under the filter, then `extra`.
    const auto donde = [&](const QString &extra, QVariantList &args) {
        const QString ids = idsDeLaColumna(db, columna, filtro, args);
        return QStringLiteral(" FROM ordenes o") + (ids.isEmpty() ? QString() : QStringLiteral(" NOT INDEXED")) +
               QStringLiteral(" WHERE 1 = 1") + ids + condicionesTablero(columna, f, args) + extra;
    };
    // An order near the top (the usual one) has few cards before it: counted, up to a few pages.
    constexpr int kTope = 64;
    QVariantList args;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1");
    sql += donde(kAntesDe, args);
    sql += QStringLiteral(" LIMIT ?)");
    args << clave.fecha << clave.fecha << clave.fecha << clave.id << kTope;
    int antes = 0;
    db.forEachRow(sql, args, [&antes](const ResultRow &row) { antes = int(row.toInt64(0)); });
    if (antes < kTope)
        return antes;
    // Deep in a long column (an old order delivered or taken out of "Entregado"): the cards from
    // the key on are fewer, each part an index range; the rest of the column comes before it.
    // Together the three parts are exactly the cards the condition above leaves out.
    // Each part is appended in turn: its arguments follow the ones before it.
    args.clear();
    sql = QStringLiteral("SELECT (SELECT COUNT(*)");
    sql += donde(QStringLiteral(" AND o.fecha_ingreso IS NULL"), args);
    sql += QStringLiteral(") + (SELECT COUNT(*)");
    sql += donde(QStringLiteral(" AND o.fecha_ingreso < ?"), args);
    args << clave.fecha;
    sql += QStringLiteral(") + (SELECT COUNT(*)");
    sql += donde(QStringLiteral(" AND o.fecha_ingreso = ? AND o.id <= ?"), args);
    args << clave.fecha << clave.id;
    sql += QStringLiteral(")");
    int desde = 0;
    db.forEachRow(sql, args, [&desde](const ResultRow &row) { desde = int(row.toInt64(0)); });
    return std::max(antes, total - desde);
}

QStringList SQLiteService::tecnicosConOrdenes()
{
    QStringList nombres;
    Database &db = database();
    if (IndiceBusqueda::alDia(db)) {
        // The technicians of the orders counted by the search index.
        const QHash<QString, IndiceBusqueda::ValorGrupo> valores = IndiceBusqueda::valores(db);
        QSet<QString> vistos;
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (it.value().tipo == 't' && it.value().valor && !it.value().valor->isEmpty())
                vistos.insert(it.key());
        const QHash<QString, qint64> porGrupo = IndiceBusqueda::contarGrama(db, IndiceBusqueda::Perfil::Ordenes, QString());
        QSet<QString> conOrdenes;
        for (auto it = porGrupo.cbegin(); it != porGrupo.cend(); ++it) {
            const QStringList tokens = IndiceBusqueda::tokensDe(it.key());
            if (tokens.size() == 2 && vistos.contains(tokens.at(1)))
                conOrdenes.insert(*valores.value(tokens.at(1)).valor);
        }
        return QStringList(conOrdenes.cbegin(), conOrdenes.cend());
    }
    db.forEachRow(QStringLiteral("SELECT DISTINCT tecnico_asignado FROM ordenes "
                                         "WHERE tecnico_asignado IS NOT NULL AND tecnico_asignado <> ''"),
                          {}, [&nombres](const ResultRow &row) { nombres.append(row.toText(0)); });
    return nombres;
}

std::optional<SQLiteService::ClaveEstadoOrden> SQLiteService::getClaveEstadoOrden(qint64 id)
{
    std::optional<ClaveEstadoOrden> leida;
    database().forEachRow(QStringLiteral("SELECT fecha_ingreso, estado FROM ordenes WHERE id = ?"), {id},
                          [&](const ResultRow &row) {
                              leida = ClaveEstadoOrden{
                                  .clave = {row.toText(0), id},
                                  .estado = row.isNull(1) ? std::nullopt : std::optional<QString>(row.toText(1))};
                          });
    return leida;
}

bool SQLiteService::ordenEnTablero(qint64 id, const FiltroTablero &filtro)
{
    const CondicionTablero f = condicion(filtro);
    QVariantList args{id};
    args += f.args;
    bool visible = false;
    database().forEachRow(QStringLiteral("SELECT 1 FROM ordenes o WHERE o.id = ?") + f.sql, args,
                          [&visible](const ResultRow &) { visible = true; });
    return visible;
}

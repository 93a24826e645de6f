#pragma once

#include "core/database/database.h"
#include "core/records/orden.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The data layer's operations on orders, their parts, figures and board (see
// sqlite_service_conexion.h for what every operation does while no connection is open).
namespace SQLiteService {

// --- Orders and state history (sqlite_service_ordenes.cpp) ---
// Like every write here, the order writes check no right: the orders module's services
// (OrdenIngresoService, OrdenEstadoService) check it once for their whole path and call these.
// One order with cliente_nombre, cliente_apellido, cliente_telefono, cliente_email,
// equipo_marca, equipo_modelo and equipo_serie joined in (NULL when missing).
std::optional<QVariantMap> getOrdenById(qint64 id);
// Stamps created_at and updated_at (the same text).
qint64 insertOrden(QVariantMap &row);
inline qint64 insertOrden(QVariantMap &&row) { return insertOrden(row); }
// Stamps updated_at. A state is never written here, so that no state changes without its
// history row: a row holding "estado" is refused (AppError) and nothing is written.
int updateOrden(qint64 id, QVariantMap &row);
inline int updateOrden(qint64 id, QVariantMap &&row) { return updateOrden(id, row); }
// Moves the order from `estadoAnterior` to `estadoNuevo`, with `columnas` written beside the
// state (stamping updated_at), and appends its row to historial_cambios, in one transaction.
// `usuario` is the signed-in technician's name; "Admin" is written when none is given. The
// move is not checked against the state table (the caller's business). Logs and rethrows any
// failure, and then nothing is written.
void cambiarEstadoOrden(qint64 ordenId, const QString &estadoAnterior, const QString &estadoNuevo, QVariantMap columnas,
                        const std::optional<QString> &usuario);

// --- Spare parts of an order (sqlite_service_ordenes.cpp) ---
// Each of the three part operations runs in one transaction that also moves the stock and
// recomputes the order's costo_repuestos, subtotal, impuesto, total and costo_total (= total),
// in cents. A removal that leaves the discount above the new subtotal brings it down to it in
// the same transaction, so a stored total is never negative. A failure rolls everything back, is logged and rethrown.
// The insertions store the unit price in cents (99.995 → 100.00) and refuse a quantity outside
// 1 … 9999, a unit price outside 0 … 999999999.99 and a line (quantity × price) above that
// (OrdenMontos::errorLinea), writing nothing.
qint64 insertRepuestoOrden(qint64 ordenId, qint64 inventarioId, int cantidad, double precioUnitario);
qint64 insertRepuestoOrdenManual(qint64 ordenId, const QString &nombre, int cantidad, double precioUnitario);
// Answers the order's new discount when removing the line had to lower it, else none.
std::optional<double> deleteRepuestoOrden(qint64 repuestoId);
// The order's part lines, newest first, with producto_nombre, producto_codigo,
// stock_disponible, producto_foto and subtotal. Never throws: logs and answers [] instead.
RowList getRepuestosOrden(qint64 ordenId);

// --- Orders of one device or customer, and one order's amounts (sqlite_service_ordenes.cpp) ---
// The device's orders, newest created_at first.
QList<Orden> getOrdenesDeEquipo(qint64 equipoId);
int contarOrdenesEquipo(qint64 equipoId);
// The orders that name the customer or one of its devices.
qint64 contarOrdenesDeCliente(qint64 clienteId);
// The customer's order rows, newest fecha_ingreso first.
RowList getOrdenesDeCliente(qint64 clienteId);
// What a change of an order's state or amounts starts from; none when no order has the id.
struct EstadoMontosOrden {
    QString estado;
    double costoManoObra = 0;
    double costoRepuestos = 0;
    double descuento = 0;
};
std::optional<EstadoMontosOrden> getEstadoMontosOrden(qint64 ordenId);

// --- Order figures of the reports and the dashboard (sqlite_service_ordenes.cpp) ---
// Days are "yyyy-MM-dd" texts, moments the stored ISO form; "desde" bounds are inclusive,
// "antesDe" bounds exclusive.
struct OrdenesDeEstado {
    QString estado; // "" for orders without one
    int cantidad = 0;
    double totalIngresos = 0; // the sum of costo_total
};
// Orders per stored state (in no particular order), of the orders taken in within the bounds
// given.
QList<OrdenesDeEstado> contarOrdenesPorEstado(const std::optional<QString> &desde,
                                                     const std::optional<QString> &antesDe);
struct OrdenesDeDia {
    QString fecha;
    int cantidad = 0;
};
// Orders taken in per day from `desde` on, by day.
QList<OrdenesDeDia> contarOrdenesPorDia(const QString &desde);
struct OrdenesDeMes {
    QString mes; // "yyyy-MM"
    int cantidad = 0;
    double ingresos = 0; // costo_total of those ready or delivered
};
// Orders taken in per month from `desde` on, by month.
QList<OrdenesDeMes> contarOrdenesPorMes(const QString &desde);
// Orders in an open state (recepcion, en_proceso, listo, suspendido).
qint64 contarOrdenesActivas();
struct Entregadas {
    int completadas = 0; // delivered within the day
    double ingresos = 0; // their costo_total
    std::optional<double> promedioDias; // intake to delivery, over every delivered order
};
Entregadas entregadasDelDia(const QString &dia, const QString &diaSiguiente);
// Orders in recepcion, en_proceso or listo whose estimated day is before `hoy` (a suspended
// order waits on purpose: it is not late).
qint64 contarOrdenesAtrasadas(const QString &hoy);
// Orders in recepcion, en_proceso or listo per assigned technician.
QMap<QString, int> cargaPorTecnico();
// Ready orders, and orders in recepcion or en_proceso, last changed before the moment.
qint64 contarListasSinCambiosDesde(const QString &momento);
qint64 contarAbiertasSinCambiosDesde(const QString &momento);

// --- Order board (sqlite_service_ordenes.cpp) ---
// The orders the board shows: those of one technician (none: everybody's) whose reported
// problem or number contains the search text, case and accents aside.
struct FiltroTablero {
    std::optional<QString> tecnico;
    QString busqueda;
};
// A column: the orders in this state, with `conNulos` those without a state too.
struct ColumnaTablero {
    QString estado;
    bool conNulos = false;
    // How many cards the column holds under the filter, when the caller knows it (its count):
    // a search that leaves few of a long column reads them through the search index.
    std::optional<int> tarjetas;
    // How many orders the column holds under the technician filter alone, the search aside, when
    // the caller knows it (contarTablero's `sinBusqueda`): spares the page summing the counts again.
    std::optional<qint64> sinBusqueda;
};
// A card's place in its column: intake date as stored, then id, both descending.
struct ClaveTablero {
    QString fecha;
    qint64 id = 0;
};
// Whether the filter leaves out any order at all.
bool filtraTablero(const FiltroTablero &filtro);
// The filter's orders per stored state (none: without one). When the search index answers, the
// orders per stored state under the technician filter alone, the search aside, go to
// `sinBusqueda` (states without orders left out) and the answer is true.
bool contarTablero(const FiltroTablero &filtro,
                          const std::function<void(const std::optional<QString> &estado, int n)> &fn,
                          const std::function<void(const std::optional<QString> &estado, qint64 n)> &sinBusqueda = {});
int contarOrdenes();
qint64 mayorIdOrden();
// At most `limite` cards of the column, the first or those after `despuesDe`; `ultimaFecha`
// gets the stored intake date of the last one.
QList<Orden> leerPaginaTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                      const std::optional<ClaveTablero> &despuesDe, int limite,
                                      QString &ultimaFecha);
// The keys of at most `limite` cards of the column, the first or those after `despuesDe`.
void leerClavesTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                              const std::optional<ClaveTablero> &despuesDe, int limite,
                              const std::function<void(const ClaveTablero &)> &fn);
// How many cards of the column come before the key, given how many cards the column holds
// now (`total`, under the same filter).
int contarAntesEnTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                const ClaveTablero &clave, int total);
// The technicians named by any order (unsorted).
QStringList tecnicosConOrdenes();
struct ClaveEstadoOrden {
    ClaveTablero clave;
    std::optional<QString> estado;
};
std::optional<ClaveEstadoOrden> getClaveEstadoOrden(qint64 id);
// Whether the order passes the filter.
bool ordenEnTablero(qint64 id, const FiltroTablero &filtro);

} // namespace SQLiteService

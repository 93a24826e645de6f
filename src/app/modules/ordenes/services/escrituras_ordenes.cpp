// The order writes pages, tools and tests call by the data layer's names. Each checks the
// signed-in technician's rights on "ordenes" here, then hands over to the data layer's own write
// (SQLiteService::Escritura), which checks nothing. A refusal is logged as the write logs its
// failures and raised before anything is written; a missing connection is reported before a
// missing right, as the writes report it.
#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"

namespace {

const QString kModulo = QStringLiteral("ordenes");

void exigir(AccionPermiso accion)
{
    AuthService::instance().exigirPermiso(kModulo, accion);
}

// The order insertOrden made inside a transaction, and that transaction.
struct OrdenEnAlta {
    qint64 id = 0;
    quint64 transaccion = 0;
};
OrdenEnAlta g_ordenEnAlta;

// Changing the parts of a saved order needs the right to edit it. The new-order save adds its
// parts with the right to create: only to the order it made, in the same transaction.
void exigirCambioRepuestos(Database &db, qint64 ordenId)
{
    const AuthService &auth = AuthService::instance();
    const bool enSuAlta =
        db.inTransaction() && g_ordenEnAlta.id == ordenId && g_ordenEnAlta.transaccion == db.transactionSerial();
    if (!enSuAlta || !auth.puede(kModulo, AccionPermiso::Crear))
        auth.exigirPermiso(kModulo, AccionPermiso::Editar);
}

// Runs the check; a refusal gets the write's own failure line before it is raised.
template <typename F> void exigirConLinea(const QString &prefijo, F &&comprobar)
{
    try {
        comprobar();
    } catch (const std::exception &e) {
        Log::line(prefijo + errorText(e));
        throw;
    }
}

} // namespace

qint64 SQLiteService::insertOrden(QVariantMap &row)
{
    Database &db = database();
    exigir(AccionPermiso::Crear);
    const qint64 id = Escritura::insertOrden(row);
    if (db.inTransaction())
        g_ordenEnAlta = {id, db.transactionSerial()};
    return id;
}

int SQLiteService::updateOrden(qint64 id, QVariantMap &row)
{
    database();
    exigir(AccionPermiso::Editar);
    return Escritura::updateOrden(id, row);
}

void SQLiteService::registrarCambioEstado(const QString &estadoAnterior, const QString &estadoNuevo, qint64 ordenId,
                                          const std::optional<QString> &usuario)
{
    exigirConLinea(QStringLiteral("❌ Error al registrar cambio de estado: "), [] {
        database();
        exigir(AccionPermiso::Editar);
    });
    Escritura::registrarCambioEstado(estadoAnterior, estadoNuevo, ordenId, usuario);
}

qint64 SQLiteService::insertRepuestoOrden(qint64 ordenId, qint64 inventarioId, int cantidad, double precioUnitario)
{
    Database &db = database();
    exigirConLinea(QStringLiteral("❌ Error al insertar repuesto en orden: "),
                   [&] { exigirCambioRepuestos(db, ordenId); });
    return Escritura::insertRepuestoOrden(ordenId, inventarioId, cantidad, precioUnitario);
}

qint64 SQLiteService::insertRepuestoOrdenManual(qint64 ordenId, const QString &nombre, int cantidad,
                                                double precioUnitario)
{
    Database &db = database();
    exigirConLinea(QStringLiteral("❌ Error al insertar repuesto manual: "),
                   [&] { exigirCambioRepuestos(db, ordenId); });
    return Escritura::insertRepuestoOrdenManual(ordenId, nombre, cantidad, precioUnitario);
}

std::optional<double> SQLiteService::deleteRepuestoOrden(qint64 repuestoId)
{
    database();
    exigirConLinea(QStringLiteral("❌ Error al eliminar repuesto: "), [] { exigir(AccionPermiso::Editar); });
    return Escritura::deleteRepuestoOrden(repuestoId);
}

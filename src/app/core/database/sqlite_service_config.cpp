// Configuration keys (`configuracion`) read and written in bulk, and the tax setting.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/utils/iso_date.h"
#include "core/records/impuesto_config.h"
#include "core/records/permiso.h"

// Reads and writes settings as key and value rows, keeps the ordered catalogue tables, and stores
// the rights each technician has per module. All of it goes through the one connection that
// database() hands out, so an open connection is a precondition even for calls that end up writing
// nothing. Operations that touch several rows wrap them in a transaction, so a failure halfway
// leaves the earlier state. Catalogue operations take the table name from the caller and rely on
// shared columns such as `activo`, `orden` and `updated_at`. The tax setting is the bulk read
// passed on to ImpuestoConfig.
ConfigMap SQLiteService::getMultipleConfigs(const QStringList &claves)
{
    Database &db = database();
    QStringList marks;
    QVariantList args;
    marks.reserve(claves.size());
    // One placeholder per key, so three keys give "clave IN (?, ?, ?)" with the keys bound in the
    // same order.
    for (const QString &c : claves) {
        marks.append(QStringLiteral("?"));
        args.append(c);
    }
    const RowList rows = db.query(QStringLiteral("configuracion"),
                                  {.where = QStringLiteral("clave IN (") + marks.join(QStringLiteral(", ")) +
                                            QLatin1Char(')'),
                                   .whereArgs = args});
    ConfigMap out;
    // A key without a row is simply absent from the result, while a NULL value comes out as an
    // empty string.
    for (const QVariantMap &r : rows)
        out.insert(r.value(QStringLiteral("clave")).toString(), r.value(QStringLiteral("valor")).toString());
    return out;
}

void SQLiteService::setMultipleConfigs(const ConfigMap &valores)
{
    // Fetched before the empty check, so a closed connection raises even when there is nothing to
    // write.
    Database &db = database();
    if (valores.isEmpty())
        return;
    db.transaction([&] {
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            // Looks the key up first to choose between insert and update; an existing row has only
            // its `valor` changed.
            const RowList existing = db.query(QStringLiteral("configuracion"),
                                              {.columns = {QStringLiteral("clave")},
                                               .where = QStringLiteral("clave = ?"),
                                               .whereArgs = {it.key()}});
            if (existing.isEmpty())
                db.insert(QStringLiteral("configuracion"),
                          {{QStringLiteral("clave"), it.key()}, {QStringLiteral("valor"), it.value()}});
            else
                db.update(QStringLiteral("configuracion"), {{QStringLiteral("valor"), it.value()}},
                          QStringLiteral("clave = ?"), {it.key()});
        }
    });
}

ImpuestoConfig SQLiteService::getImpuestoConfig()
{
    return ImpuestoConfig::fromConfigMap(getMultipleConfigs(ImpuestoConfig::claves()));
}

// Tells a missing key (nullopt) from a row whose value is NULL (a null QVariant inside the
// optional), which getMultipleConfigs does not keep apart for its callers.
std::optional<QVariant> SQLiteService::getConfigValor(const QString &clave)
{
    const RowList rows =
        database().rawQuery(QStringLiteral("SELECT valor FROM configuracion WHERE clave = ? LIMIT 1"), {clave});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(QStringLiteral("valor"));
}

// Changes an existing row only: with an unknown key the condition matches nothing and no row is
// created.
void SQLiteService::updateConfigValor(const QString &clave, const QString &valor)
{
    database().update(QStringLiteral("configuracion"), {{QStringLiteral("valor"), valor}}, QStringLiteral("clave = ?"),
                      {clave});
}

void SQLiteService::insertConfigValor(const QString &clave, const QString &valor)
{
    database().insert(QStringLiteral("configuracion"), {{QStringLiteral("clave"), clave}, {QStringLiteral("valor"), valor}});
}

void SQLiteService::setMultipleConfigsConSello(const ConfigMap &valores, const QString &claveSello)
{
    Database &db = database();
    db.transaction([&] {
        // Its own transaction nests inside this one, so the values and the stamp are kept or
        // undone together.
        setMultipleConfigs(valores);
        // Written last, so the current time wins if `valores` also holds `claveSello`. The stamp's
        // row must already exist, since this is a plain update; an empty `valores` still renews
        // it.
        db.update(QStringLiteral("configuracion"), {{QStringLiteral("valor"), IsoDate::now()}},
                  QStringLiteral("clave = ?"), {claveSello});
    });
}

// --- Catalogues: equipment types, payment methods, custom order states ---

RowList SQLiteService::getCatalogoActivo(const QString &tabla)
{
    // `orden` decides first and the name only breaks ties: "Zeta" with orden 1 comes before "Alfa"
    // with orden 2.
    return database().query(
        tabla, {.where = QStringLiteral("activo = 1"), .orderBy = QStringLiteral("orden ASC, nombre COLLATE FOLDED ASC")});
}

qint64 SQLiteService::insertCatalogo(const QString &tabla, const QVariantMap &fila)
{
    return database().insert(tabla, fila);
}

// Adds no `updated_at` of its own, unlike reordenarCatalogo and desactivarCatalogo; the caller
// puts it in `fila` when it should change.
void SQLiteService::updateCatalogo(const QString &tabla, const QVariant &id, const QVariantMap &fila)
{
    database().update(tabla, fila, QStringLiteral("id = ?"), {id});
}

void SQLiteService::reordenarCatalogo(const QString &tabla, const QList<std::pair<QVariant, int>> &ordenes)
{
    Database &db = database();
    db.transaction([&] {
        // Taken once before the loop, so all the rows moved together carry the same time.
        const QString ahora = IsoDate::now();
        for (const auto &[id, orden] : ordenes)
            db.update(tabla, {{QStringLiteral("orden"), orden}, {QStringLiteral("updated_at"), ahora}},
                      QStringLiteral("id = ?"), {id});
    });
}

// Keeps the row and only clears its flag, which drops it from getCatalogoActivo while its id stays
// in the table.
void SQLiteService::desactivarCatalogo(const QString &tabla, qint64 id)
{
    database().update(tabla, {{QStringLiteral("activo"), 0}, {QStringLiteral("updated_at"), IsoDate::now()}},
                      QStringLiteral("id = ?"), {id});
}

// --- Rights of each user (`permisos`) ---

RowList SQLiteService::getPermisos()
{
    return database().query(QStringLiteral("permisos"));
}

RowList SQLiteService::getPermisosDe(qint64 tecnicoId)
{
    return database().query(QStringLiteral("permisos"),
                            {.where = QStringLiteral("tecnico_id = ?"), .whereArgs = {tecnicoId}});
}

// Technician and module together identify a row. Modules not in the list keep the rights they had,
// and if a module appears twice the later entry wins, because its lookup finds the row the earlier
// one wrote.
void SQLiteService::guardarPermisos(qint64 tecnicoId, const QList<Permiso> &permisos)
{
    Database &db = database();
    db.transaction([&] {
        for (const Permiso &p : permisos) {
            const QString ahora = IsoDate::now();
            const QVariantMap derechos{{QStringLiteral("puede_ver"), p.puedeVer ? 1 : 0},
                                       {QStringLiteral("puede_crear"), p.puedeCrear ? 1 : 0},
                                       {QStringLiteral("puede_editar"), p.puedeEditar ? 1 : 0},
                                       {QStringLiteral("puede_eliminar"), p.puedeEliminar ? 1 : 0}};
            const RowList existe =
                db.query(QStringLiteral("permisos"), {.columns = {QStringLiteral("id")},
                                                      .where = QStringLiteral("tecnico_id = ? AND modulo = ?"),
                                                      .whereArgs = {tecnicoId, p.modulo}});
            if (!existe.isEmpty()) {
                // `created_at` is left out here, so the row keeps its original creation time.
                QVariantMap fila = derechos;
                fila.insert(QStringLiteral("updated_at"), ahora);
                db.update(QStringLiteral("permisos"), fila, QStringLiteral("tecnico_id = ? AND modulo = ?"),
                          {tecnicoId, p.modulo});
            } else {
                QVariantMap fila = derechos;
                fila.insert(QStringLiteral("tecnico_id"), tecnicoId);
                fila.insert(QStringLiteral("modulo"), p.modulo);
                fila.insert(QStringLiteral("created_at"), ahora);
                fila.insert(QStringLiteral("updated_at"), ahora);
                db.insert(QStringLiteral("permisos"), fila);
            }
        }
    });
}

int SQLiteService::deletePermisosTecnico(qint64 tecnicoId)
{
    return database().remove(QStringLiteral("permisos"), QStringLiteral("tecnico_id = ?"), {tecnicoId});
}

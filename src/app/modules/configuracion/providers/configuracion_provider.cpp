/*
 * Keeps the settings in memory over the SQLite service: two element catalogues, the custom order
 * states, the permission rows by technician and the workshop record. Writes check the user's
 * rights, store in the database and only then touch the cache, so a refused or failed write leaves
 * the cached data as it was. Screens learn of new data through the changed signal. The catalogues
 * share one set of templates, told apart by a Catalogo description. m_loaded says whether the last
 * full load succeeded, and some getters answer from the cache only then.
 */
#include "modules/configuracion/providers/configuracion_provider.h"

#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/regional/regional_service.h"
#include "core/utils/app_error.h"
#include "core/utils/first_failure.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/row_reader.h"
#include "modules/auth/services/auth_service.h"

#include <QStringList>
#include <algorithm>

using RowReader::orNull;

namespace {

// The module whose rights the catalogue and workshop writes ask for.
const QString kModulo = QStringLiteral("configuracion");

// What differs between the three catalogues: table, columns and the words of the log lines.
struct Catalogo {
    QString tabla;
    QString tipo; // "Tipo de equipo" ...
    QString errorCrear;
    QString errorActualizar;
    QString errorEliminar;
    // Which icon catalogue (the order states are none).
    std::optional<ElementoCatalogo::Catalogo> iconos;
};

const Catalogo kTipos{QStringLiteral("tipos_equipo"),
                      QStringLiteral("Tipo de equipo"),
                      QStringLiteral("❌ Error creando tipo de equipo: "),
                      QStringLiteral("❌ Error actualizando tipo de equipo: "),
                      QStringLiteral("❌ Error eliminando tipo de equipo: "),
                      ElementoCatalogo::Catalogo::TiposEquipo};
const Catalogo kMetodos{QStringLiteral("metodos_pago"),
                        QStringLiteral("Método de pago"),
                        QStringLiteral("❌ Error creando método de pago: "),
                        QStringLiteral("❌ Error actualizando método de pago: "),
                        QStringLiteral("❌ Error eliminando método de pago: "),
                        ElementoCatalogo::Catalogo::MetodosPago};
// Leaves iconos unset, so this description may only be used with EstadoOrdenConfig; the
// ElementoCatalogo overloads below dereference iconos.
const Catalogo kEstados{QStringLiteral("estados_orden_custom"), QStringLiteral("Estado custom"),
                        QStringLiteral("❌ Error creando estado custom: "),
                        QStringLiteral("❌ Error actualizando estado custom: "),
                        QStringLiteral("❌ Error eliminando estado custom: ")};

// Columns written by an update; a create adds activo 1 and created_at.
QVariantMap columnas(const Catalogo &c, const ElementoCatalogo &e)
{
    QVariantMap fila{{QStringLiteral("nombre"), e.nombre},
                     {QStringLiteral("descripcion"), orNull(e.descripcion)},
                     {QStringLiteral("icono"), orNull(e.icono)},
                     {QStringLiteral("orden"), e.orden}};
    // Only some catalogues have this column, so it joins the map just for those and the others
    // never name it in their SQL.
    if (ElementoCatalogo::conReferencia(*c.iconos))
        fila.insert(QStringLiteral("requiere_referencia"), e.requiereReferencia ? 1 : 0);
    return fila;
}

QVariantMap columnas(const Catalogo &, const EstadoOrdenConfig &e)
{
    // The unnamed Catalogo parameter keeps the signature equal to the other overload, so the
    // templates can call either one by the record's type.
    return {{QStringLiteral("clave"), e.clave},
            {QStringLiteral("nombre"), e.nombre},
            {QStringLiteral("descripcion"), orNull(e.descripcion)},
            {QStringLiteral("color"), e.color},
            {QStringLiteral("icono"), orNull(e.icono)},
            {QStringLiteral("orden"), e.orden}};
}

// The sort is stable, so records with an equal orden keep their relative places. Appending a
// record with orden 2 to a list with 1, 2, 3 gives 1, 2, 2, 3, with the new one after the older 2.
template <typename T> void ordenarPorOrden(QList<T> &lista)
{
    std::stable_sort(lista.begin(), lista.end(), [](const T &a, const T &b) { return a.orden < b.orden; });
}

// The last parameter is never read. Overloads cannot differ by return type alone, so the pointer's
// type selects which record to build, and callers pass a null pointer.
ElementoCatalogo leerFila(const Catalogo &c, const QVariantMap &fila, const ElementoCatalogo *)
{
    return ElementoCatalogo::fromMap(fila, *c.iconos);
}

EstadoOrdenConfig leerFila(const Catalogo &, const QVariantMap &fila, const EstadoOrdenConfig *)
{
    return EstadoOrdenConfig::fromMap(fila);
}

// Reads just the active rows of a catalogue. The list is built apart and returned, so when the
// read throws, the caller's cached list is still the previous one.
template <typename T> QList<T> leerActivos(const Catalogo &c)
{
    const RowList rows = SQLiteService::getCatalogoActivo(c.tabla);
    QList<T> out;
    out.reserve(rows.size());
    for (const QVariantMap &r : rows)
        out.append(leerFila(c, r, static_cast<const T *>(nullptr)));
    return out;
}

// Inserts a record and returns it with its new id. The cache changes after the insert has
// succeeded, and listeners are told once the list is in order again. A failure is logged and
// passed on to the caller.
template <typename T> T crear(const Catalogo &c, QList<T> &cache, const T &registro, ConfiguracionProvider *holder)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Crear);
        // One instant serves both date columns and the returned copy, so created_at and updated_at
        // are equal on a new row.
        const QDateTime ahora = QDateTime::currentDateTime();
        const QString ahoraTexto = IsoDate::format(ahora);
        QVariantMap fila = columnas(c, registro);
        fila.insert(QStringLiteral("activo"), 1);
        fila.insert(QStringLiteral("created_at"), ahoraTexto);
        fila.insert(QStringLiteral("updated_at"), ahoraTexto);
        const qint64 id = SQLiteService::insertCatalogo(c.tabla, fila);
        // The id comes from the insert; later updates and deletions find the cached record by it.
        T copia = registro.copyWith({.createdAt = ahora, .id = id});
        copia.activo = true;
        cache.append(copia);
        ordenarPorOrden(cache);
        Q_EMIT holder->changed();
        Log::line(QStringLiteral("✅ ") + c.tipo + QStringLiteral(" creado: ") + copia.nombre);
        return copia;
    } catch (const std::exception &e) {
        Log::line(c.errorCrear + errorText(e));
        // A bare throw passes on the original exception with its real type, where throwing e would
        // cut it down to std::exception.
        throw;
    }
}

// Stores the record first and then replaces the cached one with the same id. An id that is not in
// the cache is still written to the database, but the list stays the same and changed is not
// emitted.
template <typename T>
void actualizar(const Catalogo &c, QList<T> &cache, const T &registro, ConfiguracionProvider *holder)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
        QVariantMap fila = columnas(c, registro);
        fila.insert(QStringLiteral("updated_at"), IsoDate::now());
        SQLiteService::updateCatalogo(c.tabla, orNull(registro.id), fila);
        const auto it = std::find_if(cache.begin(), cache.end(), [&](const T &x) { return x.id == registro.id; });
        if (it != cache.end()) {
            *it = registro;
            // The edit may have changed orden, so the list is sorted again before anybody is told.
            ordenarPorOrden(cache);
            Q_EMIT holder->changed();
        }
        Log::line(QStringLiteral("✅ ") + c.tipo + QStringLiteral(" actualizado: ") + registro.nombre);
    } catch (const std::exception &e) {
        Log::line(c.errorActualizar + errorText(e));
        throw;
    }
}

// Stores new positions for several records with a single service call. From each given record only
// id and orden are used for the data; its name serves the log.
template <typename T>
void reordenar(const Catalogo &c, QList<T> &cache, const QList<T> &registros, ConfiguracionProvider *holder)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
        QList<std::pair<QVariant, int>> ordenes;
        ordenes.reserve(registros.size());
        for (const T &r : registros)
            ordenes.append({orNull(r.id), r.orden});
        SQLiteService::reordenarCatalogo(c.tabla, ordenes);
        // Copies only orden, so the other cached fields survive even if the given records are out
        // of date. Sorting waits until all positions are set: A, B, C given as C 1, A 2, B 3 ends
        // as C, A, B.
        for (const T &r : registros) {
            const auto it = std::find_if(cache.begin(), cache.end(), [&](const T &x) { return x.id == r.id; });
            if (it != cache.end())
                it->orden = r.orden;
        }
        ordenarPorOrden(cache);
        Q_EMIT holder->changed();
        for (const T &r : registros)
            Log::line(QStringLiteral("✅ ") + c.tipo + QStringLiteral(" actualizado: ") + r.nombre);
    } catch (const std::exception &e) {
        Log::line(c.errorActualizar + errorText(e));
        throw;
    }
}

// Deactivates the row instead of removing it. The cached list holds active records, so the record
// leaves it.
template <typename T> void eliminar(const Catalogo &c, QList<T> &cache, qint64 id, ConfiguracionProvider *holder)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Eliminar);
        SQLiteService::desactivarCatalogo(c.tabla, id);
        cache.removeIf([id](const T &x) { return x.id == id; });
        Q_EMIT holder->changed();
        Log::line(QStringLiteral("✅ ") + c.tipo + QStringLiteral(" eliminado (soft delete): ID ") +
                  QString::number(id));
    } catch (const std::exception &e) {
        Log::line(c.errorEliminar + errorText(e));
        throw;
    }
}

// Reads one technician's rows straight from the database, without looking at or filling the cache.
QList<Permiso> leerPermisos(qint64 tecnicoId)
{
    const RowList rows = SQLiteService::getPermisosDe(tecnicoId);
    QList<Permiso> out;
    out.reserve(rows.size());
    for (const QVariantMap &r : rows)
        out.append(Permiso::fromMap(r));
    return out;
}

} // namespace

// Whenever the sign-in service announces changed rights for a technician, that technician's rows
// are read again here.
ConfiguracionProvider::ConfiguracionProvider(QObject *parent) : QObject(parent)
{
    connect(&AuthService::instance(), &AuthService::permisosCambiados, this, [this](qint64 tecnicoId) {
        // The read can throw, and an exception must not travel through a Qt signal, so it ends
        // here as a log line. The rows cached before then stay.
        try {
            getPermisosTecnico(tecnicoId, true);
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error cargando permisos: ") + errorText(e));
        }
    });
}

// Looks at the cache and never reads the database. No value means the technician has no entry; an
// empty list means an entry without rows.
std::optional<QList<Permiso>> ConfiguracionProvider::permisosEnCache(qint64 tecnicoId) const
{
    const auto it = m_permisos.constFind(tecnicoId);
    if (it == m_permisos.cend())
        return std::nullopt;
    return *it;
}

// --- Loading ---

void ConfiguracionProvider::_cargarTiposEquipo()
{
    m_tipos = leerActivos<ElementoCatalogo>(kTipos);
}

void ConfiguracionProvider::_cargarMetodosPago()
{
    m_metodosPago = leerActivos<ElementoCatalogo>(kMetodos);
}

void ConfiguracionProvider::_cargarEstadosCustom()
{
    m_estadosCustom = leerActivos<EstadoOrdenConfig>(kEstados);
}

void ConfiguracionProvider::_cargarPermisos()
{
    const RowList rows = SQLiteService::getPermisos();
    // Grouped in a local map first, so a failure while reading leaves m_permisos untouched. A
    // technician without rows gets no entry here, and getPermisosTecnico reads that one when
    // asked.
    QHash<qint64, QList<Permiso>> porTecnico;
    for (const QVariantMap &r : rows) {
        const Permiso p = Permiso::fromMap(r);
        porTecnico[p.tecnicoId].append(p);
    }
    m_permisos = porTecnico;
    // The access check must not keep rows older than the ones read here.
    AuthService::instance().refrescarPermisos();
}

// Runs the loads and throws the first failure after all have had their turn. The changed signal at
// the end is emitted only when none of them failed.
void ConfiguracionProvider::loadAllConfig()
{
    // The five loads are independent: each one that succeeds keeps its result even when another
    // fails, and the first failure is the one reported.
    FirstFailure primerFallo;
    primerFallo.run([this] { _cargarTiposEquipo(); });
    primerFallo.run([this] { _cargarMetodosPago(); });
    primerFallo.run([this] { _cargarEstadosCustom(); });
    primerFallo.run([this] { _cargarPermisos(); });
    primerFallo.run([this] { getTallerConfig(); });

    if (primerFallo) {
        Log::line(QStringLiteral("❌ Error cargando configuración: ") + primerFallo.text());
        // From here on the getters that depend on m_loaded go back to the database instead of
        // trusting lists that may be partly old.
        m_loaded = false;
        primerFallo.rethrow();
    }
    // Set before the signal, because a listener may call getTiposEquipo at once. With the flag
    // still false, that call would read again and emit changed from inside its own signal.
    m_loaded = true;
    Q_EMIT changed();
    Log::line(QStringLiteral("✅ ConfiguracionProvider: Todas las configs cargadas"));
}

// Answers the held record, or reads one when none is held or a fresh one is demanded. A failed
// read does not throw: the caller gets a default record, and m_tallerConfig stays empty as the
// sign that nothing valid is held.
TallerConfig ConfiguracionProvider::getTallerConfig(bool forceRefresh)
{
    if (!forceRefresh && m_tallerConfig)
        return *m_tallerConfig;
    try {
        // Keys without a row read as unset.
        const ConfigMap valores = SQLiteService::getMultipleConfigs(TallerConfig::claves());
        // Every screen shows the currency and tax in force, also where only the country is stored.
        m_tallerConfig = TallerConfig::fromConfigMap(valores).conValoresDelPais();
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ Configuración del taller cargada"));
        return *m_tallerConfig;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error cargando configuración del taller: ") + errorText(e));
        // A record from a failed read is never kept: a later save built on it would store every
        // key the user never saw as empty text. A record held before is dropped too, since it may
        // no longer be what the database holds.
        if (m_tallerConfig) {
            // Cleared before the signal. If a listener asks again and that read fails too, no
            // record is held any more, so no second signal follows and the exchange ends.
            m_tallerConfig.reset();
            Q_EMIT changed();
        }
        return TallerConfig{};
    }
}

QList<ElementoCatalogo> ConfiguracionProvider::getTiposEquipo()
{
    // After a full load the create, update and delete calls maintain this list, so it needs no new
    // read.
    if (m_loaded)
        return m_tipos;
    _cargarTiposEquipo();
    Q_EMIT changed();
    return m_tipos;
}

QList<ElementoCatalogo> ConfiguracionProvider::getMetodosPago()
{
    if (!m_loaded) {
        _cargarMetodosPago();
        Q_EMIT changed();
    }
    return m_metodosPago;
}

// Reads the database on every call, whatever m_loaded says, and emits changed each time. A
// directly connected listener of changed must not call it, or it would call itself without end.
QList<EstadoOrdenConfig> ConfiguracionProvider::getEstadosCustom()
{
    _cargarEstadosCustom();
    Q_EMIT changed();
    return m_estadosCustom;
}

// Answers from the cache only after a full load and when the technician has an entry. Otherwise it
// reads that technician's rows and keeps them, even when there are none, so the next call can find
// the empty list.
QList<Permiso> ConfiguracionProvider::getPermisosTecnico(qint64 tecnicoId, bool forceRefresh)
{
    if (!forceRefresh && m_loaded) {
        const auto it = m_permisos.constFind(tecnicoId);
        if (it != m_permisos.cend())
            return *it;
    }
    const QList<Permiso> permisos = leerPermisos(tecnicoId);
    m_permisos.insert(tecnicoId, permisos);
    Q_EMIT changed();
    return permisos;
}

// --- Catalogues ---

ElementoCatalogo ConfiguracionProvider::createTipoEquipo(const ElementoCatalogo &tipo)
{
    return crear(kTipos, m_tipos, tipo, this);
}

ElementoCatalogo ConfiguracionProvider::createMetodoPago(const ElementoCatalogo &metodo)
{
    return crear(kMetodos, m_metodosPago, metodo, this);
}

EstadoOrdenConfig ConfiguracionProvider::createEstadoCustom(const EstadoOrdenConfig &estado)
{
    // The description, the cached list and the record type must belong together in these calls:
    // the first decides the table written and the second the list that is changed.
    return crear(kEstados, m_estadosCustom, estado, this);
}

void ConfiguracionProvider::updateTipoEquipo(const ElementoCatalogo &tipo)
{
    actualizar(kTipos, m_tipos, tipo, this);
}

void ConfiguracionProvider::updateMetodoPago(const ElementoCatalogo &metodo)
{
    actualizar(kMetodos, m_metodosPago, metodo, this);
}

void ConfiguracionProvider::updateEstadoCustom(const EstadoOrdenConfig &estado)
{
    actualizar(kEstados, m_estadosCustom, estado, this);
}

void ConfiguracionProvider::deleteTipoEquipo(qint64 id)
{
    eliminar(kTipos, m_tipos, id, this);
}

void ConfiguracionProvider::deleteMetodoPago(qint64 id)
{
    eliminar(kMetodos, m_metodosPago, id, this);
}

void ConfiguracionProvider::reordenarEstadosCustom(const QList<EstadoOrdenConfig> &estados)
{
    // Order states have a bulk reorder, so moving one state needs no separate update per record.
    reordenar(kEstados, m_estadosCustom, estados, this);
}

void ConfiguracionProvider::deleteEstadoCustom(qint64 id)
{
    eliminar(kEstados, m_estadosCustom, id, this);
}

// --- Permissions ---

void ConfiguracionProvider::updatePermisosTecnico(qint64 tecnicoId, const QList<Permiso> &permisos)
{
    // The order matters: store the rows, then let the access check read them, then refill the
    // cache, so neither copy is taken from before the save.
    try {
        AuthService::instance().exigirAdmin();
        SQLiteService::guardarPermisos(tecnicoId, permisos);
        AuthService::instance().refrescarPermisos(tecnicoId);
        getPermisosTecnico(tecnicoId, true); // reads them again into the cache
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ Permisos actualizados para técnico ") + QString::number(tecnicoId));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error actualizando permisos del técnico: ") + errorText(e));
        throw;
    }
}

// Puts the technician back on the rights of the role. The cached entry is dropped and not
// refilled.
void ConfiguracionProvider::resetPermisosTecnico(qint64 tecnicoId)
{
    try {
        AuthService::instance().exigirAdmin();
        // With a role, the role's permissions are copied to the technician; without one there is
        // nothing to copy, so the technician's own rows are deleted.
        if (const std::optional<qint64> rol = SQLiteService::rolDeTecnico(tecnicoId))
            SQLiteService::copiarPermisosRol(tecnicoId, *rol);
        else
            SQLiteService::deletePermisosTecnico(tecnicoId);
        AuthService::instance().refrescarPermisos(tecnicoId);
        // The next getPermisosTecnico finds no entry and reads the new rows; until then
        // permisosEnCache answers no value.
        m_permisos.remove(tecnicoId);
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ Permisos reseteados para técnico ") + QString::number(tecnicoId));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error reseteando permisos: ") + errorText(e));
        throw;
    }
}

// --- Workshop record ---

void ConfiguracionProvider::saveTallerConfig(const TallerConfig &config)
{
    // Stores the complete record, so it needs one that was read before: the check on
    // m_tallerConfig refuses to save after a failed read, before anything is written.
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
        if (!m_tallerConfig)
            throw AppError(QStringLiteral("La configuración del taller no se pudo leer. Recargala antes de guardar."));
        // Stamps the save. The first configuredAt is kept for good and only an unset one takes the
        // present moment, while updatedAt moves with each save.
        const QDateTime ahora = QDateTime::currentDateTime();
        const TallerConfig copia =
            config.copyWith({.configuredAt = config.configuredAt.value_or(ahora), .updatedAt = ahora});
        SQLiteService::setMultipleConfigs(copia.toConfigMap());
        // Compared before the next line replaces the held record; afterwards both codes would be
        // the same.
        const bool otroPais = m_tallerConfig->paisCodigo != copia.paisCodigo;
        m_tallerConfig = copia;
        // A new country brings its dates and its texts' regional variant at once ("Registralo"
        // in Uruguay, "Regístralo" elsewhere), not at the next start.
        if (otroPais)
            RegionalService::instance().refreshFromDatabase();
        // Comes after the regional refresh, so screens that redraw on it already use the new
        // country's formats.
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ Configuración del taller guardada"));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error guardando configuración del taller: ") + errorText(e));
        throw;
    }
}

// Writes the given keys without passing through the held record, so it works when none has been
// read. It does not touch m_tallerConfig or emit changed.
void ConfiguracionProvider::guardarTallerInicial(const ConfigMap &valores)
{
    AuthService &auth = AuthService::instance();
    // Before the first technician exists nobody could hold a right, so the check applies only once
    // there is one.
    if (auth.existenTecnicos())
        auth.exigirPermiso(kModulo, AccionPermiso::Editar);
    SQLiteService::setMultipleConfigs(valores);
}

// Writes only the named fields and leaves the other stored keys alone, unlike saveTallerConfig.
// Field names come without their prefix: "nombre" is stored as "taller.nombre".
void ConfiguracionProvider::updateTallerFields(const QList<QPair<QString, QString>> &campos)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
        ConfigMap valores;
        for (const auto &[clave, valor] : campos)
            valores.insert(QStringLiteral("taller.") + clave, valor);
        SQLiteService::setMultipleConfigsConSello(valores, QStringLiteral("taller.updated_at"));
        // The record is read again instead of patched, so the values that depend on the country
        // are worked out anew. If this read fails the fields are already stored and nothing is
        // thrown, but saveTallerConfig refuses until a later read succeeds.
        getTallerConfig(true);
        QStringList claves;
        for (const auto &campo : campos)
            claves.append(campo.first);
        Log::line(QStringLiteral("✅ Campos del taller actualizados: ") + claves.join(QStringLiteral(", ")));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error actualizando campos del taller: ") + errorText(e));
        throw;
    }
}

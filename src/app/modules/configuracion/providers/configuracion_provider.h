#pragma once

#include "core/records/elemento_catalogo.h"
#include "core/records/estado_orden_config.h"
#include "core/records/permiso.h"
#include "core/records/taller_config.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <optional>

// The business settings in memory: the active catalogues of the order module (equipment types,
// payment methods, custom order states), every technician's permissions and the workshop record.
// It is the only writer of those catalogues, of the permissions and, after the first run, of the
// workshop record. Everything runs synchronously on the UI thread over SQLiteService's connection.
//
// Writes are module actions of "configuracion" and refuse, before touching the database, what the
// signed-in technician may not do (AuthService::exigirPermiso); permissions are for administrators.
// The permission cache here is what the users page shows; the access check keeps its own, which a
// permission write or a reload here tells to read again, and a role change there refreshes this one.
class ConfiguracionProvider : public QObject {
    Q_OBJECT
public:
    explicit ConfiguracionProvider(QObject *parent = nullptr);

    // --- Read accessors: never read the database, never notify ---
    QList<ElementoCatalogo> tipos() const { return m_tipos; }
    QList<ElementoCatalogo> metodosPago() const { return m_metodosPago; }
    QList<EstadoOrdenConfig> estadosCustom() const { return m_estadosCustom; }
    const std::optional<TallerConfig> &tallerConfig() const { return m_tallerConfig; }
    // Nothing when no list is cached for the technician (an empty list is a cached "no rows").
    std::optional<QList<Permiso>> permisosEnCache(qint64 tecnicoId) const;
    bool isLoaded() const { return m_loaded; }

    // --- Loading and reading ---
    // Reloads the three catalogues and every permission, reads the workshop record when none is
    // held, sets the loaded flag and notifies. Any failure: logged, the flag cleared, the first
    // error raised again (the loads that succeeded keep their new contents).
    void loadAllConfig();
    // The held record, or a fresh read (with the currency and tax in force filled in from the
    // stored country where their keys hold nothing, TallerConfig::conValoresDelPais). Never
    // raises: a failed read answers an empty record and leaves the holder without one, so nothing
    // can be saved over the unread keys.
    TallerConfig getTallerConfig(bool forceRefresh = false);
    // Read once before the holder is loaded, from memory after.
    QList<ElementoCatalogo> getTiposEquipo();
    QList<ElementoCatalogo> getMetodosPago();
    // Always read again.
    QList<EstadoOrdenConfig> getEstadosCustom();
    // The cached list once loaded, otherwise read, cached (also when empty) and notified.
    QList<Permiso> getPermisosTecnico(qint64 tecnicoId, bool forceRefresh = false);

    // --- Catalogues: log and raise every failure again ---
    // The record as stored (new id, creation time now, active); the record's own id is ignored.
    ElementoCatalogo createTipoEquipo(const ElementoCatalogo &tipo);
    ElementoCatalogo createMetodoPago(const ElementoCatalogo &metodo);
    EstadoOrdenConfig createEstadoCustom(const EstadoOrdenConfig &estado);
    // The record's id selects the row; `activo` and the creation time are never changed.
    void updateTipoEquipo(const ElementoCatalogo &tipo);
    void updateMetodoPago(const ElementoCatalogo &metodo);
    void updateEstadoCustom(const EstadoOrdenConfig &estado);
    // Stores each given state's `orden` in ONE transaction, so a failed write leaves every
    // position as it was; then the cache holds the given records, sorted, and one change is sent.
    void reordenarEstadosCustom(const QList<EstadoOrdenConfig> &estados);
    // Soft delete: the row stays with activo 0.
    void deleteTipoEquipo(qint64 id);
    void deleteMetodoPago(qint64 id);
    void deleteEstadoCustom(qint64 id);

    // --- Permissions (administrators only) ---
    // Inserts or updates one row per given module in one transaction; other modules untouched.
    void updatePermisosTecnico(qint64 tecnicoId, const QList<Permiso> &permisos);
    // Replaces the technician's rows by their role's rows of permisos_rol (no rows when the role
    // is unknown), in one transaction.
    void resetPermisosTecnico(qint64 tecnicoId);

    // --- Workshop record ---
    // Writes all 26 keys in one transaction. Refused while the holder has no record read from the
    // database: a record built without one would blank the keys the caller never saw. A changed
    // country is put in force at once (RegionalService: dates and the texts' regional variant).
    void saveTallerConfig(const TallerConfig &config);
    // Writes "taller." + key for each entry, in the given order, and stamps taller.updated_at when
    // that row exists; then reads the record again.
    void updateTallerFields(const QList<QPair<QString, QString>> &campos);
    // The first-run wizard's write of the workshop's keys (and setup_completed) in one
    // transaction: before anybody exists who could sign in it needs no right, once somebody does
    // the right to edit the settings. The holder's record is left as it is (the first run has none).
    void guardarTallerInicial(const ConfigMap &valores);

Q_SIGNALS:
    void changed();

private:
    void _cargarTiposEquipo();
    void _cargarMetodosPago();
    void _cargarEstadosCustom();
    void _cargarPermisos();

    QList<ElementoCatalogo> m_tipos;
    QList<ElementoCatalogo> m_metodosPago;
    QList<EstadoOrdenConfig> m_estadosCustom;
    QHash<qint64, QList<Permiso>> m_permisos;
    std::optional<TallerConfig> m_tallerConfig;
    bool m_loaded = false;
};

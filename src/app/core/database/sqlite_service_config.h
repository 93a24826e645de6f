#pragma once

#include "core/database/config_map.h"
#include "core/database/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

struct ImpuestoConfig;
struct Permiso;

// The data layer's operations on configuration keys, catalogues and each user's rights (see
// sqlite_service_conexion.h for what every operation does while no connection is open).
namespace SQLiteService {

// --- Configuration keys (sqlite_service_config.cpp) ---
// Only the keys that have a row; an empty list answers an empty map.
ConfigMap getMultipleConfigs(const QStringList &claves);
// Inserts missing keys and updates existing ones, all in one transaction or none.
void setMultipleConfigs(const ConfigMap &valores);
// The tax setting in force for order amounts (see ImpuestoConfig).
ImpuestoConfig getImpuestoConfig();
// The stored value of one key as read (NULL stays null); none when the key has no row.
std::optional<QVariant> getConfigValor(const QString &clave);
// Writes the value of a key that has a row (nothing otherwise), and adds the row of a new key.
void updateConfigValor(const QString &clave, const QString &valor);
void insertConfigValor(const QString &clave, const QString &valor);
// setMultipleConfigs and the current time into the existing key `claveSello`, in one
// transaction.
void setMultipleConfigsConSello(const ConfigMap &valores, const QString &claveSello);

// --- Catalogues: equipment types, payment methods, custom order states (sqlite_service_config.cpp) ---
// `tabla` is one of the catalogue tables, named by the program itself.
// The active rows by orden, then name (case and accents aside).
RowList getCatalogoActivo(const QString &tabla);
qint64 insertCatalogo(const QString &tabla, const QVariantMap &fila);
void updateCatalogo(const QString &tabla, const QVariant &id, const QVariantMap &fila);
// Writes each row's orden (by id) and stamps updated_at, in one transaction.
void reordenarCatalogo(const QString &tabla, const QList<std::pair<QVariant, int>> &ordenes);
// Marks the row inactive (it stays for the records that name it).
void desactivarCatalogo(const QString &tabla, qint64 id);

// --- Rights of each user (sqlite_service_config.cpp) ---
RowList getPermisos();
RowList getPermisosDe(qint64 tecnicoId);
// Writes each module's rights of the user (updating its row or adding one), in one transaction.
void guardarPermisos(qint64 tecnicoId, const QList<Permiso> &permisos);
int deletePermisosTecnico(qint64 tecnicoId);

} // namespace SQLiteService

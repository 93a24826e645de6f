/*
 * Decides which numbered migrations a database goes through and runs them in the list's order. A
 * new file gets the migrate step of each version, an older one the upgrade step of the versions it
 * has not reached, and ensureSchema compares the tables really there with the schema, whatever
 * number the file carries. The list must stay in ascending order, because its last entry is taken
 * as the latest version.
 */
#include "core/database/migrations/migration_manager.h"

#include "core/database/database.h"
#include "core/database/migrations/migration_v3.h"
#include "core/database/migrations/migration_v4.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

const QList<MigrationManager::Migration> &MigrationManager::_migrations()
{
    static const QList<Migration> list = {
        {3, &MigrationV3::migrate, &MigrationV3::upgradeExisting},
        {4, &MigrationV4::migrate, &MigrationV4::upgrade},
    };
    return list;
}

int MigrationManager::latestVersion()
{
    return _migrations().last().version;
}

void MigrationManager::runInitialMigration(Database &db)
{
    Log::line(QStringLiteral("🔄 Creando base de datos (versión %1)...").arg(latestVersion()));
    for (const auto &m : _migrations()) {
        Log::line(QStringLiteral("  🔦 Aplicando migración v%1...").arg(m.version));
        m.migrate(db);
    }
    Log::line(QStringLiteral("✅ Base de datos creada exitosamente"));
}

void MigrationManager::runMigrations(Database &db, int oldVersion, int newVersion)
{
    for (const auto &m : _migrations()) {
        // Leaves out oldVersion and takes in newVersion: from 3 to 4 only v4 runs, from 2 to 4
        // both do, and equal numbers run nothing.
        if (m.version <= oldVersion || m.version > newVersion)
            continue;
        Log::line(QStringLiteral("🔄 Ejecutando migración v%1...").arg(m.version));
        m.upgrade(db);
        Log::line(QStringLiteral("✅ Migración v%1 completada").arg(m.version));
    }
}

void MigrationManager::ensureSchema(Database &db)
{
    if (!MigrationV3::missingFrom(db).isEmpty()) {
        db.transaction([&] { MigrationV3::upgradeExisting(db); });
        // Looked at again after the upgrade, so that a gap it did not close stops here with its
        // name.
        const QStringList missing = MigrationV3::missingFrom(db);
        if (!missing.isEmpty())
            throw AppError(QStringLiteral("La base de datos no tiene la estructura de Quorvex Workshop (falta %1)")
                               .arg(missing.first()));
    }
    // The derived tables and triggers: made again (and filled from the rows) when any is missing. A
    // file that can only be read goes without them; its lists and figures are read the slower way.
    if (!MigrationV4::missingFrom(db).isEmpty() && !db.isReadOnly())
        db.transaction([&] { MigrationV4::upgrade(db); });
}

#pragma once

#include <QList>
#include <functional>

class Database;

// Numbered schema migrations behind `user_version`.
class MigrationManager {
public:
    struct _Migration {
        int version;
        std::function<void(Database &)> migrate;
        // Brings an existing file of an older version to this one; never recreates its tables.
        std::function<void(Database &)> upgrade;
    };

    static void runInitialMigration(Database &db);
    static void runMigrations(Database &db, int oldVersion, int newVersion);
    static int latestVersion();

private:
    static const QList<_Migration> &_migrations();
};

#pragma once

#include <QList>
#include <functional>

class Database;

// Numbered schema migrations behind `user_version`.
class MigrationManager {
public:
    struct Migration {
        int version;
        std::function<void(Database &)> migrate;
        // Brings an existing file of an older version to this one; never recreates its tables.
        std::function<void(Database &)> upgrade;
    };

    static void runInitialMigration(Database &db);
    static void runMigrations(Database &db, int oldVersion, int newVersion);
    static int latestVersion();
    // Makes sure every table and column of the current schema is there, whatever version the
    // file says it has: a file that lacks some (stamped by hand, or by another program) is
    // brought up as an older version would be, and one that cannot be is refused. Throws
    // AppError; a file already complete is only looked at.
    static void ensureSchema(Database &db);

private:
    static const QList<Migration> &_migrations();
};

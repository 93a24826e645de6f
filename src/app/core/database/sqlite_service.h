#pragma once

#include "core/database/database.h"

#include <QString>
#include <memory>

// Owns the program's one SQLite connection. Static members only; never instantiated.
// Entity operations (technicians, configuration, customers, equipment, inventory, orders,
// parts) are grouped by area in the sqlite_service_*.cpp files.
class SQLiteService {
public:
    SQLiteService() = delete;

    static inline const QString kFileName = QStringLiteral("quorvex.db");

    // Opens "quorvex.db" in the layer's databases folder, creating the schema on a new file.
    // Logs and rethrows an open failure.
    static void initDB();
    // The open connection; throws "Database not initialized. Call initDB() first." when none.
    static Database &database();
    static bool isInitialized() { return s_initialized; }
    // Full path of the database file.
    static QString databasePath();
    // Closes the connection and deletes the database file; the caller ends the process.
    static void factoryReset();

private:
    static void _onCreate(Database &db, int version);
    static void _onUpgrade(Database &db, int oldVersion, int newVersion);

    static inline std::shared_ptr<Database> s_db;
    static inline bool s_initialized = false;
    static inline bool s_initializing = false;
};

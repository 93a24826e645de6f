#pragma once

#include "core/database/esquema.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The program's tables (Esquema::tablas) made in a new file, with the seed rows; an older file
// brought up to them without losing rows.
class MigrationV3 {
public:
    // Builds a new, empty database (inside the open's transaction).
    static void migrate(Database &db);
    // Brings a file of an earlier schema version to this schema without losing rows: creates the
    // tables, indexes and columns it lacks and seeds only the tables it had to create.
    static void upgradeExisting(Database &db);

    // What a file lacks of the program's tables: "tabla" or "tabla.columna" for every table and
    // column that is not there (the optional tables aside: a file may go without them).
    static QStringList missingFrom(Database &db);

    // The form `estado_fisico` is first made in on a new file, rebuilt into the schema's form at
    // the end of the migration (as files of every earlier version were): a file an earlier build
    // left between the two may still hold it.
    static const Esquema::Table &estadoFisicoPrimeraForma();

private:
    static void _insertDefaultRoles(Database &db);
    static void _insertDefaultTiposEquipo(Database &db);
    static void _insertDefaultMetodosPago(Database &db);
    static void _insertDefaultPermisosRol(Database &db);
    static void _insertDefaultConfiguracion(Database &db);
    static void _applyAlterTables(Database &db);
    static void _fixEstadoFisicoSchema(Database &db);
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The whole schema of a new file: twenty tables with their indexes, the seed rows, the
// rebuild of `estado_fisico` and two column additions.
class MigrationV3 {
public:
    struct Column {
        QString name;
        QString declaration;  // type and constraints as written in CREATE TABLE
    };
    struct Index {
        QString name;
        QString on;  // "table(columns)"
        bool unique = false;
    };
    struct Table {
        QString name;
        QList<Column> columns;
        QStringList constraints;  // table constraints, after the columns
        QList<Index> indexes;
    };

    // Builds a new, empty database (inside the open's transaction).
    static void migrate(Database &db);
    // Brings a file of an earlier schema version to this schema without losing rows: creates the
    // tables, indexes and columns it lacks and seeds only the tables it had to create.
    static void upgradeExisting(Database &db);

    // What a file lacks of this schema: "tabla" or "tabla.columna" for every table and column of
    // the definitions (estado_fisico in its final form) that is not there.
    static QStringList missingFrom(Database &db);

    // The table definitions in creation order (estado_fisico in its first form).
    static const QList<Table> &tables();
    static const Table &estadoFisicoFinal();
    static QString createTableSql(const Table &t, bool ifNotExists = false);
    static QString createIndexSql(const Index &i, bool ifNotExists = false);

private:
    static void _insertDefaultRoles(Database &db);
    static void _insertDefaultTiposEquipo(Database &db);
    static void _insertDefaultMetodosPago(Database &db);
    static void _insertDefaultPermisosRol(Database &db);
    static void _insertDefaultConfiguracion(Database &db);
    static void _applyAlterTables(Database &db);
    static void _fixEstadoFisicoSchema(Database &db);
};

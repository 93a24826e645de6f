#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The schema of a current file, declared here once: the program's tables in their current form
// with their indexes, the columns added to a table after it was first made, and what is derived
// from the tables (the day counts, the search index) with its tables, indexes and triggers. The
// migrations make a new file from it and bring an older one up to it; the backup check compares a
// file with one made from it.
namespace Esquema {

struct Column {
    QString name;
    QString declaration; // type and constraints as written in CREATE TABLE
};
struct Index {
    QString name;
    QString on; // "table(columns)"
    bool unique = false;
};
struct Table {
    QString name;
    QList<Column> columns;
    QStringList constraints; // table constraints, after the columns
    QList<Index> indexes;
    // Files of earlier versions lack it until a start that can write makes it.
    bool optional = false;
};

// The program's own tables, in creation order.
const QList<Table> &tablas();
// One of them by name (it must be one).
const Table &tabla(const QString &nombre);
// One column of one of them, by name (it must be one).
const Column &columna(const QString &tabla, const QString &columna);
QString sqlCrearTabla(const Table &t, bool ifNotExists = false);
QString sqlCrearIndice(const Index &i, bool ifNotExists = false);

// Columns the program added to a table after the table was made, in the order they were added:
// every start adds those a file lacks, so that new and older files end alike (new files get them
// the same way, after the table).
struct ColumnaAgregada {
    QString tabla;
    Column columna;
};
const QList<ColumnaAgregada> &columnasAgregadas();
const Column &columnaAgregada(const QString &tabla, const QString &columna);

// An object of the derived schema, as sqlite_master names it.
struct Objeto {
    QString tipo; // "table", "index" or "trigger"
    QString nombre;
    QString sql;
};
// The derived tables, their indexes and the triggers that keep them, in the order they are made:
// `ordenes_dia` and the lists' indexes, the day counts' triggers, then the search index.
QList<Objeto> derivados();
// Derived indexes earlier builds made, as they made them, that a file no longer keeps (another one
// took their place): a file or a backup of such a build has them until its next start drops them.
const QList<Objeto> &indicesRetirados();
// The day counts' triggers and the search index's (those the benchmark generator takes away
// around a load of many rows).
QList<Objeto> disparadoresDias();
QStringList disparadoresIndice();
// The triggers on `busqueda` that keep the counts of its stretches (the index's rebuild takes
// them away while it empties the table).
QList<Objeto> disparadoresTramos();
// The search index's own tables.
QStringList tablasIndice();
// Whether a table is a derived one (SQLite's tables of the FTS table included): written only
// through the triggers and the index.
bool derivada(const QString &tabla);

} // namespace Esquema

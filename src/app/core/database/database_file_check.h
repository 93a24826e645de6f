#pragma once

#include <QString>

// Whether a database file that is about to replace the live one (a restored backup, or a copy a
// start puts back) is a sound database of this program that the program can work with. Each
// check opens connections of its own, never the shared one, so it runs on any thread; each
// raises an AppError with a Spanish sentence that says what is wrong.
class DatabaseFileCheck {
public:
    DatabaseFileCheck() = delete;

    // checkKind, checkObjects and checkPages, in that order: a SQLite file of this program whose
    // pages pass the integrity check.
    static void checkFile(const QString &path);
    // A SQLite file with our main tables and a schema version this program can open (older ones
    // are brought up to date afterwards), read from the names of its tables and its header alone.
    static void checkKind(const QString &path);
    // Before anything the file brings is evaluated (the integrity check evaluates index
    // expressions and CHECK constraints on every row) or run (an upgrade, a write): reading its
    // schema alone (read-only), every object's statement is one the program (or an earlier
    // build, for an index it replaced or a column an upgrade added) writes: no view, only the
    // program's own triggers, tables, columns (with their defaults, collations and constraints),
    // indexes (with their expressions and conditions) and virtual tables (with their options).
    // What an upgrade adds (missing tables, columns, indexes and triggers) is left to verify().
    static void checkObjects(const QString &path);
    // Its pages pass SQLite's integrity check.
    static void checkPages(const QString &path);
    // Its header lets SQLite write to it (a file marked read-only would make every save fail).
    static void checkWritable(const QString &path);
    // For a file at the current schema version: checkWritable; exactly the tables, columns
    // (declared types, NOT NULL, defaults, keys), indexes and constraints of a newly created
    // database, with its triggers and no others, no views; a trial write into every table, rolled back; every
    // row of every table the program lists read through the program's own records; no counter
    // of a numbered table past half its range (a table that could take few or no new rows); and
    // at least one active administrator whose PIN can be checked, and no stored PIN that asks
    // for more work to check than the program ever stores (PinHash::demasiadoCostoso).
    static void verify(const QString &path);

    // The scratch folders in which earlier versions made their reference database
    // ("<temporary folder>/<program name>-XXXXXX/referencia.db"), left by a check that a kill or
    // a power cut ended; the reference is made in memory now. Only folders that hold nothing else
    // are removed. Answers how many.
    static int removeLeftovers(const QString &tempFolder = {});
};

#pragma once

#include <QString>

// Whether a database file that is about to replace the live one (a restored backup, or a copy a
// start puts back) is a sound database of this program that the program can work with. Each
// check opens connections of its own, never the shared one, so it runs on any thread; each
// raises an AppError with a Spanish sentence that says what is wrong.
class DatabaseFileCheck {
public:
    DatabaseFileCheck() = delete;

    // A SQLite file whose pages pass the integrity check, with our main tables and a schema
    // version this program can open (older ones are brought up to date afterwards).
    static void checkFile(const QString &path);
    // Before any statement that could run what the file brings runs on it (an upgrade, a
    // write): reading its schema alone (read-only), no view, only the program's own triggers,
    // each as the program writes it, only the program's tables and indexes, without constraints
    // the program never declares. What an upgrade adds (missing tables, columns, indexes and
    // triggers) is left to verify().
    static void checkObjects(const QString &path);
    // Its header lets SQLite write to it (a file marked read-only would make every save fail).
    static void checkWritable(const QString &path);
    // For a file at the current schema version: checkWritable; exactly the tables, columns
    // (declared types, NOT NULL, defaults, keys), indexes and constraints of a newly created
    // database, with its triggers and no others, no views; a trial write into every table, rolled back; every
    // row of every table the program lists read through the program's own records; and at least
    // one active administrator whose PIN can be checked, and no stored PIN that asks for more
    // work to check than the program ever stores (PinHash::demasiadoCostoso).
    static void verify(const QString &path);

    // The scratch folders in which earlier versions made their reference database
    // ("<temporary folder>/<program name>-XXXXXX/referencia.db"), left by a check that a kill or
    // a power cut ended; the reference is made in memory now. Only folders that hold nothing else
    // are removed. Answers how many.
    static int removeLeftovers(const QString &tempFolder = {});
};

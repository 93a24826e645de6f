#pragma once

#include <QString>

#include <exception>
#include <functional>

struct sqlite3;

// Reads a database through SQLite's backup API into a new file, on a worker thread and through
// connections of its own with small page caches, so that a large file is copied without freezing
// the window or leaving its pages in the shared connection's memory.
class DatabaseSnapshot {
public:
    DatabaseSnapshot() = delete;

    // Told once, on the calling thread, when the copy ends: no error, or why it failed (the
    // partial copy is removed then).
    using Done = std::function<void(std::exception_ptr)>;

    // Copies the database file at `dbPath` into the empty file `target`: `pagesPerStep` pages per
    // step (0: a few milliseconds' worth), `intervalMs` milliseconds apart. Only committed data is
    // copied; a save by another connection meanwhile (the shared one included) starts the copy
    // over, so the copy is the database as it was at one moment. While the file is busy (another
    // program's or the shared connection's write lock) it tries again for up to `busyMs`, then
    // fails with the busy sentence. Every failure is one Spanish sentence (databaseErrorSentence:
    // the disk full, the file busy ...). `live` is the shared connection the copy belongs to (or
    // null), for abortAll. `done` is called on the calling thread, whose event loop must run.
    static void start(sqlite3 *live, const QString &dbPath, const QString &target, int pagesPerStep, int intervalMs,
                      int busyMs, Done done);
    // Ends every copy started for `handle` (the connection is about to be closed): each fails with
    // "La base de datos se cerró mientras se creaba el backup".
    static void abortAll(sqlite3 *handle);
};

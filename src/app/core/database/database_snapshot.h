#pragma once

#include <QString>

#include <exception>
#include <functional>

struct sqlite3;

// Reads a database through SQLite's backup API into a new file, a few pages per step on the
// calling thread's event loop, so that a large file is copied without freezing the window.
class DatabaseSnapshot {
public:
    DatabaseSnapshot() = delete;

    // Told once, on the calling thread, when the copy ends: no error, or why it failed (the
    // partial copy is removed then).
    using Done = std::function<void(std::exception_ptr)>;

    // Copies the database behind `live` (or, when the shared connection is closed, the file at
    // `dbPath` through a private read-only connection) into the empty file `target`: `pagesPerStep`
    // pages every `intervalMs` milliseconds (0 pages: as many as fit in a few milliseconds). While
    // the file is busy (another program's lock, or the connection's own transaction left open
    // between events) it tries again for up to `busyMs`, then fails with the busy sentence. Every
    // failure is one Spanish sentence (databaseErrorSentence: the disk full, the file busy ...).
    static void start(sqlite3 *live, const QString &dbPath, const QString &target, int pagesPerStep, int intervalMs,
                      int busyMs, Done done);
    // Ends every copy that reads from `handle` (the connection is about to be closed).
    static void abortAll(sqlite3 *handle);
};

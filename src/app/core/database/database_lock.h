#pragma once

#include <QString>

#include <memory>

struct sqlite3;

// The exclusive lock of a database file, held by a connection of its own: while it is held no
// other connection, of this program or of another one (a maintenance tool, a sqlite3 shell),
// reads or writes the file. Work that replaces the file whole (a restore) takes it first, so it
// never swaps a file under a transaction another program has open. Any thread; one at a time.
class DatabaseLock {
public:
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;
    ~DatabaseLock();

    // Takes the lock, waiting at most `waitMs` for other connections to end what they are doing
    // (a transaction left open for longer is another program's business, not ours to break).
    // Raises an AppError with the busy sentence when they do not end it in time; the file is
    // left as it was then. A hot journal that a crashed writer left is rolled back first, as
    // every connection does.
    static std::unique_ptr<DatabaseLock> take(const QString &path, int waitMs);

    // A consistent copy of the locked database through SQLite's backup API, made durable and put
    // in place of `target` in one step (the folder synced). Raises an AppError with a Spanish
    // sentence (the disk full said so) and leaves `target` as it was on failure.
    void copyTo(const QString &target) const;

    // A rollback journal left beside the database that is not hot (empty, or its header zeroed:
    // what a power cut can leave of one whose transaction had not begun writing) is SQLite's to
    // ignore, but is still a leftover: removed, durably, under the exclusive lock (so it cannot
    // be another program's transaction in progress). A hot one is rolled back by taking the lock.
    // Nothing happens when the lock cannot be had at once. Answers whether a journal was removed.
    static bool removeStaleJournal(const QString &dbPath);

    // Lets go of the lock (the destructor does too).
    void release();
    bool isHeld() const { return m_db != nullptr; }

private:
    DatabaseLock() = default;
    sqlite3 *m_db = nullptr;
};

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DatabaseLock;

// The files a restore keeps beside the database file, how it puts the restored database in
// place, and what a start does with what a kill or a power cut left behind.
//
// The live file is replaced in one step (a rename over it) and only once the safety copy of it
// exists, so at every moment "quorvex.db" holds either the old database or the restored one.
// A marker names the checked copy while it is being put in place: with the marker and without
// the copy, the rename has happened.
class RestoreFiles {
public:
    RestoreFiles() = delete;

    static inline const QString kSafetyCopySuffix = QStringLiteral(".pre_restore_backup");
    static inline const QString kCopyInfix = QStringLiteral(".restore_");
    static inline const QString kMarkerSuffix = QStringLiteral(".restoring");
    // What the marker holds while a start puts the safety copy back (otherwise the copy's name).
    static inline const QString kSafetyMarker = QStringLiteral("pre_restore_backup");

    // Steps of prepare and swap, in order; a hook sees each just before it runs.
    enum class Step { Marker, SafetyCopy, Journals, Replace, Finish };
    using StepHook = std::function<void(Step)>;

    static QString safetyCopy(const QString &dbPath);
    static QString marker(const QString &dbPath);
    // A new name for the checked copy of a backup, beside the database (so that putting it in
    // place is a rename on the same disk).
    static QString newCopy(const QString &dbPath);
    // The restore copies that exist beside the database.
    static QStringList copies(const QString &dbPath);

    // A checked `copy` goes in place of the database in two parts, with the database's exclusive
    // lock held by `lock` throughout (no other program has a transaction open on it). Every step
    // is durable before the next. A failure before the rename removes the copy and the marker
    // (the database is as it was) and raises the error.
    //
    // prepare(), while the program's connection may still be open: marker (naming the copy),
    // safety copy (through SQLite's backup API, from the locked file). `logLines` receives the
    // lines to log.
    static void prepare(const QString &copy, const QString &dbPath, const DatabaseLock &lock, QStringList &logLines,
                        const StepHook &beforeStep = {});
    // swap(), once the program's connection is closed: stale journals removed, the rename over
    // the database, lock let go, marker removed.
    static void swap(const QString &copy, const QString &dbPath, DatabaseLock &lock, const StepHook &beforeStep = {});

    // Before the database is opened at start. With the database there: says whether a restore
    // was interrupted before or after its rename, or that an earlier start put the safety copy
    // back (the marker says which file went in). Without it, but with what a restore left (a
    // marker or a copy): puts back the finished restore copy or else the safety copy, each only
    // after it passed every check of a restore, and says so. Raises when such leftovers exist
    // and none of them can be used (an empty database would hide them). Answers the sentence for
    // the user, which always names what the database holds; none when there is nothing to tell.
    static std::optional<QString> recover(const QString &dbPath);
    // After the database opened soundly: removes the marker, the restore copies and partial
    // copies; the safety copy stays. Answers how many restore copies were removed.
    static int removeLeftovers(const QString &dbPath);

    static QString notFinishedNotice();
    static QString finishedNotice();
    static QString recoveredCopyNotice();
    static QString recoveredSafetyNotice();
};

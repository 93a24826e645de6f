#include "core/database/database_snapshot.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <sqlite3.h>

namespace {

// The user's sentence for an SQLite failure of the copy (a full disk, a busy file ...), else
// `what`; the technical text goes to the log only.
AppError failure(const QString &what, int rc)
{
    Log::line(QStringLiteral("❌ ") + what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(rc)));
    const QString sentence = databaseErrorSentence(rc);
    return AppError(sentence.isEmpty() ? what + QLatin1Char('.') : sentence);
}

// Pages copied per step when the caller leaves it to the copy: a step holds the file's read lock,
// so it is kept to a few milliseconds, short enough for a save made meanwhile not to notice.
constexpr int kDefaultPagesPerStep = 512;
// Each connection's page cache during the copy (KiB): the pages pass through it once.
constexpr int kCacheKiB = 512;
// A save by another connection starts the copy over; after this many the copy takes the rest in
// one step (saves then wait for it, up to their own busy budget), so it always ends.
constexpr int kMaxRestarts = 4;
constexpr int kBusyRetryMs = 20;

// What the UI thread and the copying thread share.
struct Control {
    std::mutex mutex;
    std::condition_variable wake;
    bool aborted = false;

    // Waits `ms` milliseconds or until the copy is ended; answers false when it was.
    bool pause(int ms)
    {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return aborted; });
    }

    bool isAborted()
    {
        std::lock_guard lock(mutex);
        return aborted;
    }

    void abort()
    {
        {
            std::lock_guard lock(mutex);
            aborted = true;
        }
        wake.notify_all();
    }
};

AppError closedError()
{
    return AppError(QStringLiteral("La base de datos se cerró mientras se creaba el backup"));
}

// The copy itself, on a worker thread, through connections of its own: nothing it reads goes
// through (or stays in) the shared connection's page cache or memory map, and the UI thread
// never waits for it. Answers the failure, if any; the partial copy is removed then.
std::exception_ptr copyDatabase(const QString &dbPath, const QString &target, int pagesPerStep, int intervalMs,
                                int busyMs, const std::shared_ptr<Control> &control)
{
    sqlite3 *src = nullptr;
    sqlite3 *dst = nullptr;
    sqlite3_backup *backup = nullptr;
    std::exception_ptr error;
    try {
        int rc = sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK)
            throw failure(QStringLiteral("No se pudo abrir la base de datos para el backup"), rc);
        const QByteArray cache = "PRAGMA cache_size = -" + QByteArray::number(kCacheKiB);
        sqlite3_exec(src, (cache + "; PRAGMA mmap_size = 0").constData(), nullptr, nullptr, nullptr);
        rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
        if (rc != SQLITE_OK)
            throw failure(QStringLiteral("No se pudo crear la copia temporal de la base de datos"), rc);
        // A throwaway copy: no journal, no waiting for the disk (the backup file made from it is
        // what gets synced).
        sqlite3_exec(dst,
                     (cache + "; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE")
                         .constData(),
                     nullptr, nullptr, nullptr);
        backup = sqlite3_backup_init(dst, "main", src, "main");
        if (!backup)
            throw failure(QStringLiteral("No se pudo leer la base de datos para el backup"), sqlite3_errcode(dst));
        const int step = pagesPerStep > 0 ? pagesPerStep : kDefaultPagesPerStep;
        int restarts = 0;
        int copied = 0;
        std::chrono::steady_clock::time_point busySince{};
        bool busy = false;
        for (;;) {
            if (control->isAborted())
                throw closedError();
            rc = sqlite3_backup_step(backup, restarts >= kMaxRestarts ? -1 : step);
            if (rc == SQLITE_DONE)
                break;
            if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
                // Another program (or this one) is saving; try again shortly, for as long as the
                // caller waits.
                const auto now = std::chrono::steady_clock::now();
                if (!busy) {
                    busy = true;
                    busySince = now;
                }
                if (now - busySince > std::chrono::milliseconds(busyMs))
                    throw failure(QStringLiteral("La base de datos está ocupada"), SQLITE_BUSY);
                if (!control->pause(kBusyRetryMs))
                    throw closedError();
                continue;
            }
            if (rc != SQLITE_OK)
                throw failure(QStringLiteral("No se pudo leer la base de datos para el backup"), rc);
            busy = false;
            const int now = sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup);
            if (now < copied)
                ++restarts;
            copied = now;
            if (intervalMs > 0 && !control->pause(intervalMs))
                throw closedError();
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (backup) {
        const int rc = sqlite3_backup_finish(backup);
        if (rc != SQLITE_OK && !error)
            error = std::make_exception_ptr(failure(QStringLiteral("No se pudo leer la base de datos para el backup"), rc));
    }
    // Closing gives back both page caches.
    sqlite3_close_v2(dst);
    sqlite3_close_v2(src);
    if (error)
        QFile::remove(target);
    return error;
}

// The copy as seen from the UI thread: the list restore uses to end the copies of a connection it
// closes, and the answer delivered there.
class SnapshotJob : public QObject {
public:
    using Done = DatabaseSnapshot::Done;

    static void start(sqlite3 *live, const QString &dbPath, const QString &target, int pagesPerStep, int intervalMs,
                      int busyMs, Done done)
    {
        auto *job = new SnapshotJob;
        job->m_live = live;
        job->m_target = target;
        job->m_done = std::move(done);
        active().append(job);
        const std::shared_ptr<Control> control = job->m_control;
        QtConcurrent::run(copyDatabase, dbPath, target, pagesPerStep, intervalMs, busyMs, control)
            .then(job, [job](std::exception_ptr error) { job->finish(error); });
    }

    static void abortAll(sqlite3 *handle)
    {
        for (SnapshotJob *job : active())
            if (job->m_live == handle) {
                job->m_closed = true;
                job->m_control->abort();
            }
    }

private:
    static QList<SnapshotJob *> &active()
    {
        static QList<SnapshotJob *> jobs;
        return jobs;
    }

    void finish(std::exception_ptr error)
    {
        active().removeOne(this);
        // Ended by a restore: whatever the copy reached, it is not a backup of the database the
        // program now has.
        if (m_closed && !error) {
            error = std::make_exception_ptr(closedError());
            QFile::remove(m_target);
        }
        Done done = std::move(m_done);
        deleteLater();
        done(error);
    }

    sqlite3 *m_live = nullptr;
    QString m_target;
    bool m_closed = false;
    std::shared_ptr<Control> m_control = std::make_shared<Control>();
    Done m_done;
};

} // namespace

void DatabaseSnapshot::start(sqlite3 *live, const QString &dbPath, const QString &target, int pagesPerStep,
                             int intervalMs, int busyMs, Done done)
{
    SnapshotJob::start(live, dbPath, target, pagesPerStep, intervalMs, busyMs, std::move(done));
}

void DatabaseSnapshot::abortAll(sqlite3 *handle)
{
    SnapshotJob::abortAll(handle);
}

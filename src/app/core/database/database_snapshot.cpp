#include "core/database/database_snapshot.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>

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

class SnapshotJob : public QObject {
public:
    using Done = DatabaseSnapshot::Done;

    // Copies the database behind `live` (or, when the shared connection is closed, the file at
    // `dbPath` through a private read-only connection) into the empty file `target`.
    static void start(sqlite3 *live, const QString &dbPath, const QString &target, int pagesPerStep, int intervalMs,
                      int busyMs, Done done)
    {
        auto *job = new SnapshotJob;
        job->m_target = target;
        job->m_busyMs = busyMs;
        job->m_pagesPerStep = pagesPerStep;
        job->m_intervalMs = intervalMs;
        job->m_done = std::move(done);
        try {
            if (live) {
                job->m_src = live;
                // Pages the copy reads through the file mapping would stay resident, as much memory
                // as the database is large: the copy reads through the small page cache instead,
                // and the mapping comes back when it ends.
                sqlite3_stmt *stmt = nullptr;
                if (sqlite3_prepare_v2(live, "PRAGMA mmap_size", -1, &stmt, nullptr) == SQLITE_OK &&
                    sqlite3_step(stmt) == SQLITE_ROW)
                    job->m_liveMmap = sqlite3_column_int64(stmt, 0);
                sqlite3_finalize(stmt);
                if (job->m_liveMmap > 0)
                    sqlite3_exec(live, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
            } else {
                const int rc =
                    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &job->m_src, SQLITE_OPEN_READONLY, nullptr);
                job->m_ownsSrc = true;
                if (rc != SQLITE_OK)
                    throw failure(QStringLiteral("No se pudo abrir la base de datos para el backup"), rc);
            }
            const int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &job->m_dst,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            if (rc != SQLITE_OK)
                throw failure(QStringLiteral("No se pudo crear la copia temporal de la base de datos"), rc);
            // A throwaway copy: no journal, no waiting for the disk.
            sqlite3_exec(job->m_dst, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
            job->m_backup = sqlite3_backup_init(job->m_dst, "main", job->m_src, "main");
            if (!job->m_backup)
                throw failure(QStringLiteral("No se pudo leer la base de datos para el backup"),
                              sqlite3_errcode(job->m_dst));
        } catch (...) {
            job->finish(std::current_exception());
            return;
        }
        active().append(job);
        job->m_timer.setSingleShot(false);
        QObject::connect(&job->m_timer, &QTimer::timeout, job, [job] { job->step(); });
        job->m_timer.start(intervalMs);
    }

    // Ends every copy that reads from `handle` (the connection is about to be closed).
    static void abortAll(sqlite3 *handle)
    {
        const auto jobs = active();
        for (SnapshotJob *job : jobs)
            if (job->m_src == handle)
                job->finish(std::make_exception_ptr(
                    AppError(QStringLiteral("La base de datos se cerró mientras se creaba el backup"))));
    }

private:
    static QList<SnapshotJob *> &active()
    {
        static QList<SnapshotJob *> jobs;
        return jobs;
    }

    void step()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        do {
            // The shared connection inside a transaction kept open between events (an import in
            // progress) would hand over rows that are not committed yet: wait for its end.
            const int rc = !m_ownsSrc && !sqlite3_get_autocommit(m_src)
                               ? SQLITE_BUSY
                               : sqlite3_backup_step(m_backup, m_pagesPerStep > 0 ? m_pagesPerStep : 256);
            if (rc == SQLITE_DONE) {
                finish(nullptr);
                return;
            }
            if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
                // Another program holds the file, or this one's own transaction is still open;
                // try again shortly, for as long as the caller waits.
                if (!m_busy.isValid())
                    m_busy.start();
                if (m_busy.elapsed() > m_busyMs) {
                    finish(
                        std::make_exception_ptr(failure(QStringLiteral("La base de datos está ocupada"), SQLITE_BUSY)));
                    return;
                }
                m_timer.setInterval(50);
                return;
            }
            if (rc != SQLITE_OK) {
                finish(std::make_exception_ptr(
                    failure(QStringLiteral("No se pudo leer la base de datos para el backup"), rc)));
                return;
            }
            m_busy.invalidate();
            m_timer.setInterval(m_intervalMs);
        } while (m_pagesPerStep == 0 && elapsed.elapsed() < 8);
    }

    void finish(std::exception_ptr error)
    {
        active().removeOne(this);
        m_timer.stop();
        if (m_backup) {
            const int rc = sqlite3_backup_finish(m_backup);
            m_backup = nullptr;
            if (rc != SQLITE_OK && !error)
                error = std::make_exception_ptr(
                    failure(QStringLiteral("No se pudo leer la base de datos para el backup"), rc));
        }
        if (m_dst)
            sqlite3_close_v2(m_dst);
        m_dst = nullptr;
        if (m_ownsSrc && m_src)
            sqlite3_close_v2(m_src);
        else if (m_src && m_liveMmap > 0)
            sqlite3_exec(m_src, QByteArray("PRAGMA mmap_size = " + QByteArray::number(m_liveMmap)).constData(),
                         nullptr, nullptr, nullptr);
        m_src = nullptr;
        if (error)
            QFile::remove(m_target);
        Done done = std::move(m_done);
        deleteLater();
        done(error);
    }

    sqlite3 *m_src = nullptr;
    bool m_ownsSrc = false;
    qint64 m_liveMmap = 0; // the live connection's mapping size, given back at the end
    sqlite3 *m_dst = nullptr;
    sqlite3_backup *m_backup = nullptr;
    QString m_target;
    int m_pagesPerStep = 0;
    int m_intervalMs = 0;
    int m_busyMs = 0;
    Done m_done;
    QTimer m_timer;
    QElapsedTimer m_busy;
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

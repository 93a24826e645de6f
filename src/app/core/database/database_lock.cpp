#include "core/database/database_lock.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/log.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

namespace {

// The user's sentence for an SQLite failure of the lock or the copy; the technical text goes to
// the log only.
[[noreturn]] void fail(const QString &what, int rc, sqlite3 *db)
{
    Log::line(QStringLiteral("❌ ") + what + QStringLiteral(": ") +
              QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    const QString sentence = databaseErrorSentence(rc);
    throw AppError(sentence.isEmpty() ? what + QLatin1Char('.') : sentence);
}

} // namespace

DatabaseLock::~DatabaseLock()
{
    release();
}

std::unique_ptr<DatabaseLock> DatabaseLock::take(const QString &path, int waitMs)
{
    std::unique_ptr<DatabaseLock> lock(new DatabaseLock);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &lock->m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("No se pudo abrir la base de datos para bloquearla"), rc, lock->m_db);
    sqlite3_extended_result_codes(lock->m_db, 1);
    sqlite3_busy_timeout(lock->m_db, waitMs);
    // In this mode the connection keeps the exclusive lock of its first write transaction until
    // it is closed; an empty one takes it, and the connection is then free to be the source of a
    // backup (which a connection inside a write transaction may not be).
    for (const char *sql : {"PRAGMA locking_mode = EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"}) {
        const int step = sqlite3_exec(lock->m_db, sql, nullptr, nullptr, nullptr);
        if (step != SQLITE_OK)
            fail(QStringLiteral("No se pudo bloquear la base de datos"), step, lock->m_db);
    }
    return lock;
}

void DatabaseLock::copyTo(const QString &target) const
{
    const QString temp = target + QStringLiteral(".tmp");
    QFile::remove(temp);
    QString why;
    if (!PrivateFiles::createNew(temp, &why))
        throw AppError(why);
    sqlite3 *dest = nullptr;
    bool copied = false;
    const auto cleanUp = qScopeGuard([&] {
        if (dest)
            sqlite3_close_v2(dest);
        if (!copied)
            QFile::remove(temp);
    });
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("No se pudo crear la copia de la base de datos"), rc, dest);
    // A scratch file until it is synced and renamed: no journal of its own.
    sqlite3_exec(dest, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(dest, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", m_db, "main");
    if (!backup)
        fail(QStringLiteral("No se pudo copiar la base de datos"), sqlite3_errcode(dest), dest);
    rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("No se pudo copiar la base de datos"), rc, nullptr);
    if (finish != SQLITE_OK)
        fail(QStringLiteral("No se pudo copiar la base de datos"), finish, dest);
    rc = sqlite3_close_v2(dest);
    dest = nullptr;
    if (rc != SQLITE_OK)
        fail(QStringLiteral("No se pudo copiar la base de datos"), rc, nullptr);
    DurableFile::sync(temp);
    DurableFile::replace(temp, target);
    copied = true;
}

void DatabaseLock::release()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool DatabaseLock::removeStaleJournal(const QString &dbPath)
{
    const QString journal = dbPath + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal))
        return false;
    try {
        const std::unique_ptr<DatabaseLock> lock = take(dbPath, 0);
        QFile file(journal);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray first = file.read(1);
        file.close();
        if (!first.isEmpty() && first.at(0) != 0)
            return false; // still hot: not ours to remove
        DurableFile::remove(journal);
        Log::line(QStringLiteral("🧹 Diario vacío de la base de datos eliminado: ") + journal);
        return true;
    } catch (const std::exception &) {
        return false; // somebody else holds the file: it is theirs for now
    }
}

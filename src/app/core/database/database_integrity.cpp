#include "core/database/database_integrity.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QStringList>

#include <atomic>

#include <sqlite3.h>

namespace {

std::atomic_bool s_stop{false};

QMutex s_sinVerificarMutex;
std::optional<QString> s_sinVerificar;

// Lines of the check kept for the log: the first few tell where the damage is.
constexpr int kMaxLines = 10;
// Small page cache and no memory map: the file's pages pass through once, and a check of a large
// file must not grow the process.
constexpr const char *kSetup = "PRAGMA cache_size = -2048; PRAGMA mmap_size = 0";

int onProgress(void *)
{
    return s_stop.load(std::memory_order_relaxed) ? 1 : 0;
}

} // namespace

void DatabaseIntegrity::stopAll()
{
    s_stop = true;
}

std::optional<QString> DatabaseIntegrity::sinVerificar()
{
    QMutexLocker lock(&s_sinVerificarMutex);
    return s_sinVerificar;
}

void DatabaseIntegrity::anotarSinVerificar(const std::optional<QString> &motivo)
{
    QMutexLocker lock(&s_sinVerificarMutex);
    s_sinVerificar = motivo;
}

std::optional<QString> DatabaseIntegrity::problems(const QString &path)
{
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const auto close = qScopeGuard([&h] { sqlite3_close_v2(h); });
    if (rc != SQLITE_OK) {
        const QString sentence = storageSentence(rc);
        throw StorageError(sentence.isEmpty() ? databaseErrorSentence(SQLITE_CANTOPEN) : sentence);
    }
    sqlite3_exec(h, kSetup, nullptr, nullptr, nullptr);
    sqlite3_progress_handler(h, 10000, onProgress, nullptr);

    QStringList lines;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "PRAGMA integrity_check(" + QByteArray::number(kMaxLines) + ")";
    rc = sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            lines.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    switch (rc & 0xFF) {
    case SQLITE_DONE:
        if (lines == QStringList{QStringLiteral("ok")})
            return std::nullopt;
        return lines.join(QStringLiteral("; "));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        // So damaged that the check itself cannot walk the file.
        return message;
    case SQLITE_INTERRUPT:
        throw AppError(QStringLiteral("La verificación de la base de datos se interrumpió"));
    default:
        if (const QString sentence = storageSentence(rc); !sentence.isEmpty())
            throw StorageError(sentence);
        // Any other refusal of the check (out of memory...) is no finding about the file.
        Log::line(QStringLiteral("❌ No se pudo verificar la base de datos: ") + message);
        throw AppError(QStringLiteral("No se pudo verificar la base de datos"));
    }
}

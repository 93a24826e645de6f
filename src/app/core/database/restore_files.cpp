#include "core/database/restore_files.h"

#include "core/database/database_file_check.h"
#include "core/database/database_lock.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/file_names.h"
#include "core/utils/file_write_error.h"
#include "core/utils/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace {

QString folderOf(const QString &dbPath)
{
    return QFileInfo(dbPath).absolutePath();
}

// A journal beside the database file would be applied to the file put in its place.
void removeJournals(const QString &dbPath)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString stale = dbPath + QLatin1String(suffix);
        if (QFileInfo::exists(stale) && !QFile::remove(stale))
            throw AppError(QStringLiteral("No se pudo eliminar el archivo auxiliar de la base de datos: ") + stale);
    }
}

QString markerText(const QString &dbPath)
{
    QFile file(RestoreFiles::marker(dbPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(512)).trimmed();
}

// The marker, durable (its folder synced with it: what it names in that folder is then too).
void writeMarker(const QString &dbPath, const QString &text)
{
    QSaveFile m(RestoreFiles::marker(dbPath));
    const QByteArray bytes = text.toUtf8();
    if (!m.open(QIODevice::WriteOnly) || !m.setPermissions(PrivateFiles::kFile) || m.write(bytes) != bytes.size() ||
        !DurableFile::commit(m)) {
        if (const std::optional<QString> almacenamiento = FileWriteError::deAlmacenamiento(m, bytes.size()))
            throw AppError(*almacenamiento);
        throw AppError(QStringLiteral("No se pudo preparar la restauración: ") +
                       FileWriteError::motivo(m, bytes.size()));
    }
}

// The copy the marker names, when it is one of ours beside the database.
std::optional<QString> markedCopy(const QString &dbPath)
{
    const QString name = markerText(dbPath);
    const QString prefix = QFileInfo(dbPath).fileName() + RestoreFiles::kCopyInfix;
    if (!name.startsWith(prefix) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return std::nullopt;
    return QDir(folderOf(dbPath)).filePath(name);
}

bool usable(const QString &path)
{
    try {
        DatabaseFileCheck::checkFile(path);
        DatabaseFileCheck::verify(path);
        return true;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ Copia descartada: ") + path + QStringLiteral(": ") + errorText(e));
        return false;
    }
}

} // namespace

QString RestoreFiles::safetyCopy(const QString &dbPath)
{
    return dbPath + kSafetyCopySuffix;
}

QString RestoreFiles::marker(const QString &dbPath)
{
    return dbPath + kMarkerSuffix;
}

QString RestoreFiles::newCopy(const QString &dbPath)
{
    return dbPath + kCopyInfix + QUuid::createUuid().toString(QUuid::Id128);
}

QStringList RestoreFiles::copies(const QString &dbPath)
{
    const QDir dir(folderOf(dbPath));
    QStringList paths;
    for (const QString &name : FileNames::entries(dir, QString(QFileInfo(dbPath).fileName() + kCopyInfix), {},
                                                  QDir::Files | QDir::Hidden | QDir::System))
        paths.append(dir.filePath(name));
    return paths;
}

namespace {

void runStep(const RestoreFiles::StepHook &beforeStep, RestoreFiles::Step s)
{
    if (beforeStep)
        beforeStep(s);
}

// What a restore cut short before its rename removes: the database is as it was.
void abandon(const QString &copy, const QString &dbPath)
{
    // The marker first: a marker without its copy would say the rename had happened.
    QFile::remove(RestoreFiles::marker(dbPath));
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    try {
        DurableFile::syncFolderOf(dbPath);
    } catch (const std::exception &) {
        // Whatever comes back after a power cut, the next start reads the marker with its copy.
    }
}

} // namespace

void RestoreFiles::prepare(const QString &copy, const QString &dbPath, const DatabaseLock &lock, QStringList &logLines,
                           const StepHook &beforeStep)
{
    try {
        runStep(beforeStep, Step::Marker);
        DurableFile::sync(copy);
        writeMarker(dbPath, QFileInfo(copy).fileName());

        runStep(beforeStep, Step::SafetyCopy);
        if (QFileInfo::exists(dbPath)) {
            const QString safety = safetyCopy(dbPath);
            lock.copyTo(safety);
            logLines << QStringLiteral("💾 Backup de seguridad creado: ") + safety;
        }
    } catch (...) {
        abandon(copy, dbPath);
        throw;
    }
}

void RestoreFiles::swap(const QString &copy, const QString &dbPath, DatabaseLock &lock, const StepHook &beforeStep)
{
    bool replaced = false;
    try {
        // Held by this program, the file has no journal of another program's transaction beside
        // it any more (a crashed one's was rolled back when the lock was taken).
        runStep(beforeStep, Step::Journals);
        removeJournals(dbPath);

        runStep(beforeStep, Step::Replace);
#ifdef Q_OS_WIN
        // Windows renames nothing over a file that a connection holds open.
        lock.release();
#endif
        DurableFile::replace(copy, dbPath);
        replaced = true;
        lock.release();

        runStep(beforeStep, Step::Finish);
        DurableFile::remove(marker(dbPath));
    } catch (...) {
        if (!replaced)
            abandon(copy, dbPath);
        throw;
    }
}

std::optional<QString> RestoreFiles::recover(const QString &dbPath)
{
    const bool hasMarker = QFileInfo::exists(marker(dbPath));
    const std::optional<QString> marked = hasMarker ? markedCopy(dbPath) : std::nullopt;
    QStringList leftovers = copies(dbPath);

    if (QFileInfo::exists(dbPath)) {
        std::optional<QString> notice;
        if (hasMarker && markerText(dbPath) == kSafetyMarker)
            notice = recoveredSafetyNotice(); // an earlier start put the safety copy back
        else if (marked && !QFileInfo::exists(*marked))
            notice = finishedNotice();
        else if (hasMarker || !leftovers.isEmpty())
            notice = notFinishedNotice();
        if (notice)
            Log::line(QStringLiteral("⚠️ ") + *notice);
        return notice;
    }

    // No database. Without a restore's leftovers this is a first start or a factory reset.
    if (!hasMarker && leftovers.isEmpty())
        return std::nullopt;

    removeJournals(dbPath);
    // The copy the marker names passed every check of its restore; other copies (left by an
    // older program, which renamed the database away first) are tried newest first.
    std::sort(leftovers.begin(), leftovers.end(), [](const QString &a, const QString &b) {
        return QFileInfo(a).lastModified() > QFileInfo(b).lastModified();
    });
    if (marked && leftovers.contains(*marked)) {
        leftovers.removeAll(*marked);
        leftovers.prepend(*marked);
    }
    for (const QString &copy : std::as_const(leftovers)) {
        if (!usable(copy))
            continue;
        // Named first, so that a start cut short after the rename still says what went in.
        if (marked != copy)
            writeMarker(dbPath, QFileInfo(copy).fileName());
        DurableFile::replace(copy, dbPath);
        DurableFile::remove(marker(dbPath));
        Log::line(QStringLiteral("⚠️ ") + recoveredCopyNotice());
        return recoveredCopyNotice();
    }
    const QString safety = safetyCopy(dbPath);
    if (QFileInfo::exists(safety) && usable(safety)) {
        writeMarker(dbPath, kSafetyMarker);
        DurableFile::copy(safety, dbPath);
        Log::line(QStringLiteral("⚠️ ") + recoveredSafetyNotice());
        return recoveredSafetyNotice();
    }
    throw AppError(QStringLiteral("No se encontró la base de datos (") + QDir::toNativeSeparators(dbPath) +
                   QStringLiteral(") y las copias que dejó una restauración interrumpida no se pueden usar. No se crea "
                                  "una base de datos vacía para no ocultarlas."));
}

int RestoreFiles::removeLeftovers(const QString &dbPath)
{
    // The marker first: a marker left without its copy would say a restore had finished.
    try {
        DurableFile::remove(marker(dbPath));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ ") + errorText(e));
    }
    int removed = 0;
    for (const QString &copy : copies(dbPath)) {
        if (QFile::remove(copy)) {
            ++removed;
            Log::line(QStringLiteral("🧹 Copia de una restauración interrumpida eliminada: ") + copy);
        } else {
            Log::line(QStringLiteral("⚠️ No se pudo eliminar la copia de una restauración interrumpida: ") + copy);
        }
    }
    // Partial copies of a kill in the middle of a durable copy.
    QFile::remove(safetyCopy(dbPath) + QStringLiteral(".tmp"));
    QFile::remove(dbPath + QStringLiteral(".tmp"));
    return removed;
}

QString RestoreFiles::notFinishedNotice()
{
    return QStringLiteral("La última restauración de un backup no llegó a terminar: la base de datos quedó como estaba "
                          "antes de restaurar.");
}

QString RestoreFiles::finishedNotice()
{
    return QStringLiteral("La última restauración de un backup terminó justo antes de que el programa se cerrara: la "
                          "base de datos tiene los datos del backup.");
}

QString RestoreFiles::recoveredCopyNotice()
{
    return QStringLiteral("No se encontró la base de datos, pero la restauración de un backup había quedado lista: se "
                          "puso en su lugar la base de datos del backup.");
}

QString RestoreFiles::recoveredSafetyNotice()
{
    return QStringLiteral("No se encontró la base de datos: se recuperó la copia de seguridad hecha antes de la última "
                          "restauración (los datos de antes de restaurar).");
}

/*
 * Makes file changes last through a crash and keeps created files private to their owner. In the
 * first namespace contents are flushed, renamed into place, and then the holding folder is
 * flushed: copy runs that chain through sync and replace, while replace, remove and commit finish
 * in syncFolderOf. Failures there surface as AppError, except a failed QSaveFile commit, which
 * returns false. The second namespace creates with narrow permissions or strips existing ones, and
 * reports through return values or stays silent; its makeFolder relies on syncFolderOf for the
 * folders it creates.
 */
#include "core/utils/durable_file.h"

#include "core/utils/app_error.h"
#include "core/utils/file_write_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <system_error>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

#ifdef Q_OS_WIN
QString systemError()
{
    const DWORD code = GetLastError();
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL)
        return FileWriteError::kDiscoLleno;
    return QString::fromStdString(std::system_category().message(int(code)));
}
#else
// The default argument reads errno at the moment of the call, so a caller that runs something else
// first, as syncFolder does with close, must save errno and pass it in.
QString systemError(int error = errno)
{
    if (error == ENOSPC || error == EDQUOT)
        return FileWriteError::kDiscoLleno;
    return QString::fromLocal8Bit(std::strerror(error));
}
#endif

[[noreturn]] void failSync(const QString &path, const QString &reason)
{
    if (reason == FileWriteError::kDiscoLleno)
        throw AppError(reason);
    throw AppError(QStringLiteral("No se pudo escribir en el disco el archivo ") + shown(path) + QStringLiteral(": ") +
                   reason);
}

} // namespace

namespace DurableFile {

void sync(const QString &path)
{
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    HANDLE h = CreateFileW(native.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    const QString reason = ok ? QString() : systemError();
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    // Taken before close, which may overwrite errno; it covers a failed open as well as a failed
    // fsync.
    const QString reason = ok ? QString() : systemError();
    if (fd >= 0)
        ::close(fd);
#endif
    if (!ok)
        failSync(path, reason);
}

void syncFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failSync(folder, systemError());
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // A file system that cannot sync a folder (some network shares) keeps its names its own way;
    // nothing more can be done there.
    if (rc != 0 && error != EINVAL && error != ENOTSUP && error != EROFS)
        failSync(folder, systemError(error));
#endif
}

void syncFolderOf(const QString &path)
{
    syncFolder(QFileInfo(path).absolutePath());
}

// Both paths must be on the same volume, since neither system call copies across; copy meets this
// by putting its temporary file beside the target. An exception does not prove the target is
// untouched: the folder sync comes after the rename, so the new file may already be in place.
void replace(const QString &source, const QString &target)
{
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(source).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    const bool ok = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    const bool ok = std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
#endif
    if (!ok)
        throw AppError(QStringLiteral("No se pudo reemplazar ") + shown(target) + QStringLiteral(": ") +
                       systemError());
    syncFolderOf(target);
}

void copy(const QString &source, const QString &target)
{
    const QString temp = target + QStringLiteral(".tmp");
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo leer ") + shown(source) + QStringLiteral(": ") + in.errorString());
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, PrivateFiles::kFile))
        throw AppError(QStringLiteral("No se pudo crear ") + shown(temp) + QStringLiteral(": ") +
                       FileWriteError::motivo(out));
    try {
        QByteArray chunk;
        while (!in.atEnd()) {
            chunk = in.read(1 << 20);
            // An empty chunk alone is not a failure; the device's error state tells a broken read
            // from one that merely returned nothing.
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                throw AppError(QStringLiteral("No se pudo leer ") + shown(source) + QStringLiteral(": ") +
                               in.errorString());
            if (out.write(chunk) != chunk.size())
                throw AppError(QStringLiteral("No se pudo escribir ") + shown(temp) + QStringLiteral(": ") +
                               FileWriteError::motivo(out, chunk.size()));
        }
        // Qt's own buffer must reach the system first: sync opens the file again by path, and
        // fsync covers only what the system already holds.
        if (!out.flush())
            throw AppError(QStringLiteral("No se pudo escribir ") + shown(temp) + QStringLiteral(": ") +
                           FileWriteError::motivo(out));
        out.close();
        sync(temp);
        replace(temp, target);
    } catch (...) {
        // Failures of sync and replace land here too; once the rename has happened the temporary
        // name is gone and the removal finds nothing.
        out.close();
        QFile::remove(temp);
        throw;
    }
}

void remove(const QString &path)
{
    // QFileInfo::exists follows links, so a dangling link counts as missing; the second test lets
    // such a link still be removed.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return;
    QFile file(path);
    if (!file.remove())
        throw AppError(QStringLiteral("No se pudo eliminar ") + shown(path) + QStringLiteral(": ") +
                       file.errorString());
    syncFolderOf(path);
}

bool commit(QSaveFile &file)
{
    if (!file.commit())
        return false;
    syncFolderOf(file.fileName());
    return true;
}

} // namespace DurableFile

namespace PrivateFiles {

void restrictProcess()
{
#ifdef Q_OS_UNIX
    ::umask(077);
#endif
}

bool makeFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    // The missing folders, from the outermost in, each made owner-only as it is created.
    QStringList missing;
    QString at = clean;
    // Climbs until something exists. With only /a present, /a/b/c gives the list /a/b, /a/b/c, so
    // each mkdir below finds its parent ready. The parent == at test ends the climb at a root that
    // does not exist.
    while (!at.isEmpty() && !QFileInfo::exists(at)) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        if (!QDir().mkdir(folder, kFolder)) {
            if (!QFileInfo(folder).isDir())
                return false;
            continue; // made by somebody else meanwhile
        }
        // A new folder is on the disk only once its parent is: the files about to be saved in it
        // would be lost with it.
        try {
            DurableFile::syncFolderOf(folder);
        } catch (const std::exception &) {
            return false;
        }
    }
    return QFileInfo(clean).isDir();
}

bool createNew(const QString &path, QString *error)
{
    QFile file(path);
    // NewOnly makes the existence check and the creation one step, so two callers cannot both
    // claim the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile)) {
        if (error)
            *error = FileWriteError::motivo(file);
        return false;
    }
    return true;
}

void tighten(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    // Only the bits of others go: a file the owner made read-only stays read-only.
    const mode_t wanted = info.st_mode & 0700;
    // For example 0644 becomes 0600, 0755 becomes 0700 and 0444 becomes 0400. Comparing against
    // 07777 means set-id and sticky bits also count as a difference and are dropped.
    if ((info.st_mode & 07777) != wanted && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
        ::chmod(native.constData(), wanted);
#else
    Q_UNUSED(path);
#endif
}

void tightenFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isSymLink() || !info.isDir())
        return;
    tighten(path);
    const QDir folder(path);
    // Hidden brings in dotfiles. Links to files can be listed too, but the lstat in tighten passes
    // over them; subfolders are not entered.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        tighten(folder.filePath(name));
}

int mode(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info = {};
    // stat follows links, unlike the lstat in tighten, so a link reports its target's bits.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

} // namespace PrivateFiles

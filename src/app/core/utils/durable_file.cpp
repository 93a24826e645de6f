#include "core/utils/durable_file.h"

#include "core/utils/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <system_error>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    return QString::fromStdString(std::system_category().message(int(GetLastError())));
}
#else
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename is durable only once the folder that holds the name is on the disk too.
void syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const QString reason = ok ? QString() : systemError();
    if (fd >= 0)
        ::close(fd);
#endif
    if (!ok)
        throw AppError(QStringLiteral("No se pudo escribir en el disco el archivo ") + shown(path) +
                       QStringLiteral(": ") + reason);
}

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
#ifndef Q_OS_WIN
    syncFolder(target);
#endif
}

void copy(const QString &source, const QString &target)
{
    const QString temp = target + QStringLiteral(".tmp");
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo leer ") + shown(source) + QStringLiteral(": ") + in.errorString());
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("No se pudo crear ") + shown(temp) + QStringLiteral(": ") + out.errorString());
    try {
        QByteArray chunk;
        while (!in.atEnd()) {
            chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                throw AppError(QStringLiteral("No se pudo leer ") + shown(source) + QStringLiteral(": ") +
                               in.errorString());
            if (out.write(chunk) != chunk.size())
                throw AppError(QStringLiteral("No se pudo escribir ") + shown(temp) + QStringLiteral(": ") +
                               out.errorString());
        }
        if (!out.flush())
            throw AppError(QStringLiteral("No se pudo escribir ") + shown(temp) + QStringLiteral(": ") +
                           out.errorString());
        out.close();
        sync(temp);
        replace(temp, target);
    } catch (...) {
        out.close();
        QFile::remove(temp);
        throw;
    }
}

} // namespace DurableFile

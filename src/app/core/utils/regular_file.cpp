/*
 * Opens a path for reading only when it is a regular file within a size limit, and reads an open
 * file whole under a limit. On Unix, open checks the path first and then the descriptor it got,
 * which the QFile takes over, so the file checked is the file read. readAll needs a file already
 * open and counts the bytes itself, since the size may have changed since open measured it.
 */
#include "core/utils/regular_file.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

RegularFile::Status RegularFile::open(QFile &file, qint64 maxBytes, qint64 *size, QString *errorText)
{
    const QString path = file.fileName();
    const QFileInfo info(path);
    if (!info.exists())
        return Status::Missing;
    if (info.isDir())
        return Status::Folder;
    if (!info.isFile())
        return Status::NotRegular;
#ifdef Q_OS_UNIX
    // The path may have been swapped for a pipe since the look above: open without waiting for
    // a writer, then look again at what was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(errno));
        return errno == ENOENT ? Status::Missing : Status::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? Status::Folder : Status::NotRegular;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        if (size)
            *size = st.st_size;
        return Status::TooLarge;
    }
    // O_NONBLOCK was wanted only for the open itself; the reads that follow go without it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // From here the QFile closes fd; only when this call fails is it still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (errorText)
            *errorText = file.errorString();
        return Status::Unreadable;
    }
    if (size)
        *size = st.st_size;
    return Status::Ok;
#else
    if (info.size() > maxBytes) {
        if (size)
            *size = info.size();
        return Status::TooLarge;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return Status::Unreadable;
    }
    // A pipe or similar device has no real size, so the size check above cannot hold it back.
    if (file.isSequential()) {
        file.close();
        return Status::NotRegular;
    }
    if (size)
        *size = file.size();
    return Status::Ok;
#endif
}

QByteArray RegularFile::readAll(QFile &file, qint64 maxBytes, bool *ok)
{
    constexpr qint64 kPiece = 1024 * 1024;
    QByteArray bytes;
    // The size seen at open time, so a normal file is read into one buffer of the right size.
    bytes.reserve(qsizetype(std::min(std::max<qint64>(file.size(), 0), maxBytes) + 1));
    *ok = true;
    while (bytes.size() <= maxBytes) {
        const qsizetype at = bytes.size();
        // With a limit of 10 and 10 bytes read, one more is asked for; 11 bytes in the result tell
        // the caller that the file is too long.
        const qint64 want = std::min(kPiece, maxBytes + 1 - at);
        bytes.resize(at + qsizetype(want));
        const qint64 got = file.read(bytes.data() + at, want);
        if (got < 0) {
            *ok = false;
            return {};
        }
        // Cut back to what arrived: a short read goes on from here, and zero bytes mean the end.
        bytes.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    return bytes;
}

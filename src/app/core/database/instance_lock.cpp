#include "core/database/instance_lock.h"

#include "core/utils/durable_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

InstanceLock *s_delPrograma = nullptr;

enum class Try { Taken, Held, Failed };

} // namespace

InstanceLock::InstanceLock(const QString &databasePath) : m_lockPath(lockPathFor(databasePath)) {}

InstanceLock::~InstanceLock()
{
    release();
    if (s_delPrograma == this)
        s_delPrograma = nullptr;
}

QString InstanceLock::lockPathFor(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

bool InstanceLock::isHeld() const
{
#ifdef Q_OS_WIN
    return m_handle != nullptr;
#else
    return m_fd >= 0;
#endif
}

#ifdef Q_OS_WIN

InstanceLock::Result InstanceLock::acquire(int waitMs)
{
    if (isHeld())
        return Result::Acquired;
    PrivateFiles::makeFolder(QFileInfo(m_lockPath).absolutePath());
    const std::wstring native = QDir::toNativeSeparators(m_lockPath).toStdWString();
    QDeadlineTimer limite(waitMs);
    for (;;) {
        HANDLE h = CreateFileW(native.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return Result::Unavailable;
        OVERLAPPED o = {};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
            m_handle = h;
            const QByteArray pid = QByteArray::number(qint64(GetCurrentProcessId())) + '\n';
            DWORD escritos = 0;
            SetEndOfFile(h);
            WriteFile(h, pid.constData(), DWORD(pid.size()), &escritos, nullptr);
            return Result::Acquired;
        }
        const DWORD error = GetLastError();
        CloseHandle(h);
        if (error != ERROR_LOCK_VIOLATION)
            return Result::Unavailable;
        if (limite.hasExpired())
            return Result::HeldByAnother;
        QThread::msleep(50);
    }
}

void InstanceLock::release()
{
    if (!m_handle)
        return;
    // Removed while still held, so nobody takes a lock on a file that is about to go.
    DeleteFileW(QDir::toNativeSeparators(m_lockPath).toStdWString().c_str());
    OVERLAPPED o = {};
    UnlockFileEx(m_handle, 0, 1, 0, &o);
    CloseHandle(m_handle);
    m_handle = nullptr;
}

#else

namespace {

// One attempt: open (creating it owner-only) and lock without waiting. A lock taken on a file
// that another process removed meanwhile (it let go of the lock and removed the name) is worth
// nothing: the name is checked to still be the file locked.
Try tryOnce(const QByteArray &path, int &fdOut)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Try::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK || error == EINTR ? Try::Held : Try::Failed;
    }
    struct stat abierto = {};
    struct stat nombrado = {};
    if (::fstat(fd, &abierto) != 0 || ::stat(path.constData(), &nombrado) != 0 || abierto.st_ino != nombrado.st_ino ||
        abierto.st_dev != nombrado.st_dev) {
        ::close(fd);
        return Try::Held; // the name now belongs to another file: try again
    }
    fdOut = fd;
    return Try::Taken;
}

} // namespace

InstanceLock::Result InstanceLock::acquire(int waitMs)
{
    if (isHeld())
        return Result::Acquired;
    PrivateFiles::makeFolder(QFileInfo(m_lockPath).absolutePath());
    const QByteArray path = QFile::encodeName(m_lockPath);
    QDeadlineTimer limite(waitMs);
    for (;;) {
        int fd = -1;
        switch (tryOnce(path, fd)) {
        case Try::Taken: {
            m_fd = fd;
            // An older lock file may have been readable by everybody.
            ::fchmod(fd, 0600);
            // For a person looking at the folder only: the lock is the system's, not the text.
            const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) < 0) {
                // Nothing depends on the text.
            }
            return Result::Acquired;
        }
        case Try::Failed:
            return Result::Unavailable;
        case Try::Held:
            break;
        }
        if (limite.hasExpired())
            return Result::HeldByAnother;
        QThread::msleep(50);
    }
}

void InstanceLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so nobody takes a lock on a file that is about to go.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

#endif

void InstanceLock::registrarComoDelPrograma()
{
    s_delPrograma = this;
}

void InstanceLock::soltarDelPrograma()
{
    if (s_delPrograma)
        s_delPrograma->release();
}

InstanceLock::Result InstanceLock::retomarDelPrograma()
{
    return s_delPrograma ? s_delPrograma->acquire() : Result::Acquired;
}

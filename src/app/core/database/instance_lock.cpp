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

// What is wrong with a lock file that cannot be used, for kInutilizable.
enum class Motivo { Carpeta, DeOtraCuenta, NoSeCrea, DiscoLleno, SoloLecturaDisco, Otro };

QString textoDe(Motivo motivo)
{
    switch (motivo) {
    case Motivo::Carpeta:
        return QStringLiteral("es una carpeta");
    case Motivo::DeOtraCuenta:
        return QStringLiteral("no se puede abrir con tu usuario (puede ser de otra cuenta)");
    case Motivo::NoSeCrea:
        return QStringLiteral("no se puede crear con tu usuario");
    case Motivo::DiscoLleno:
        return QStringLiteral("no se puede crear porque el disco está lleno");
    case Motivo::SoloLecturaDisco:
        return QStringLiteral("no se puede crear porque el disco es de solo lectura");
    case Motivo::Otro:
        break;
    }
    return QStringLiteral("no se puede usar");
}

} // namespace

InstanceLock::InstanceLock(const QString &databasePath)
    : m_lockPath(lockPathFor(databasePath)), m_databasePath(databasePath)
{
}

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

QString InstanceLock::mensaje() const
{
    return kInutilizable.arg(QDir::toNativeSeparators(m_lockPath),
                             m_motivo.isEmpty() ? textoDe(Motivo::Otro) : m_motivo);
}

#ifdef Q_OS_WIN

namespace {

// Far beyond any database's end, and beyond the bytes SQLite locks in the file (at 1 GiB): a lock
// there keeps neither this program's connections nor another's from reading or writing the file.
constexpr DWORD kByteDeLaBaseAlto = 0x7FFFFFFF;

HANDLE abrir(const QString &path, bool lockFile)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    return CreateFileW(native.c_str(), lockFile ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       lockFile ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

Motivo motivoDe(DWORD error, const QString &lockPath)
{
    const QFileInfo info(lockPath);
    if (info.isDir())
        return Motivo::Carpeta;
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return Motivo::DiscoLleno;
    if (error == ERROR_WRITE_PROTECT)
        return Motivo::SoloLecturaDisco;
    if (error == ERROR_ACCESS_DENIED)
        return info.exists() ? Motivo::DeOtraCuenta : Motivo::NoSeCrea;
    return Motivo::Otro;
}

} // namespace

InstanceLock::Result InstanceLock::acquire(int waitMs)
{
    if (isHeld())
        return m_sobreLaBase ? Result::ReadOnly : Result::Acquired;
    m_motivo.clear();
    PrivateFiles::makeFolder(QFileInfo(m_lockPath).absolutePath());
    QDeadlineTimer limite(waitMs);
    for (;;) {
        bool sobreLaBase = false;
        HANDLE h = abrir(m_lockPath, true);
        DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        // A lock file this account may not create (a folder it cannot write): the database
        // itself is locked, and opened read-only.
        if (h == INVALID_HANDLE_VALUE && (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) &&
            !QFileInfo::exists(m_lockPath)) {
            h = abrir(m_databasePath, false);
            sobreLaBase = h != INVALID_HANDLE_VALUE;
        }
        if (h == INVALID_HANDLE_VALUE) {
            m_motivo = textoDe(motivoDe(error, m_lockPath));
            return Result::Unusable;
        }
        OVERLAPPED o = {};
        if (sobreLaBase)
            o.OffsetHigh = kByteDeLaBaseAlto;
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
            m_handle = h;
            m_sobreLaBase = sobreLaBase;
            if (sobreLaBase)
                return Result::ReadOnly;
            const QByteArray pid = QByteArray::number(qint64(GetCurrentProcessId())) + '\n';
            DWORD escritos = 0;
            SetEndOfFile(h);
            WriteFile(h, pid.constData(), DWORD(pid.size()), &escritos, nullptr);
            return Result::Acquired;
        }
        error = GetLastError();
        CloseHandle(h);
        if (error != ERROR_LOCK_VIOLATION) {
            m_motivo = textoDe(Motivo::Otro);
            return Result::Unusable;
        }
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
    if (!m_sobreLaBase)
        DeleteFileW(QDir::toNativeSeparators(m_lockPath).toStdWString().c_str());
    OVERLAPPED o = {};
    if (m_sobreLaBase)
        o.OffsetHigh = kByteDeLaBaseAlto;
    UnlockFileEx(m_handle, 0, 1, 0, &o);
    CloseHandle(m_handle);
    m_handle = nullptr;
    m_sobreLaBase = false;
}

#else

namespace {

// One attempt: open (the lock file created owner-only when missing) and lock without waiting.
// A lock taken on a file that another process removed meanwhile (it let go of the lock and
// removed the name) is worth nothing: the name is checked to still be the file locked.
Try tryOnce(const QByteArray &path, int flags, int &fdOut, int &errorOut)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC, 0600);
    if (fd < 0) {
        errorOut = errno;
        return Try::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errorOut = error;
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

// A refusal to make a file in a folder this account cannot write: nothing of the database can be
// written by it either (SQLite makes its journal there).
bool carpetaSinEscritura(int error, const QByteArray &carpeta)
{
    return (error == EACCES || error == EPERM || error == EROFS) && ::access(carpeta.constData(), W_OK) != 0;
}

Motivo motivoDe(int error, const QString &lockPath)
{
    const QFileInfo info(lockPath);
    if (error == EISDIR || info.isDir())
        return Motivo::Carpeta;
    switch (error) {
    case EACCES:
    case EPERM:
        return info.exists() ? Motivo::DeOtraCuenta : Motivo::NoSeCrea;
    case ENOSPC:
    case EDQUOT:
        return Motivo::DiscoLleno;
    case EROFS:
        return Motivo::SoloLecturaDisco;
    default:
        return Motivo::Otro;
    }
}

} // namespace

InstanceLock::Result InstanceLock::acquire(int waitMs)
{
    if (isHeld())
        return m_sobreLaBase ? Result::ReadOnly : Result::Acquired;
    m_motivo.clear();
    const QString carpeta = QFileInfo(m_lockPath).absolutePath();
    PrivateFiles::makeFolder(carpeta);
    const QByteArray lock = QFile::encodeName(m_lockPath);
    QDeadlineTimer limite(waitMs);
    for (;;) {
        int fd = -1;
        int error = 0;
        bool sobreLaBase = false;
        Try intento = tryOnce(lock, O_RDWR | O_CREAT, fd, error);
        // A database this account can only read: its file is locked instead, so that such starts
        // still exclude each other, and it is opened read-only. Anything else wrong with the lock
        // file (a folder in its place, another account's file in a folder this account writes)
        // would let a second program write beside this one: the start ends instead.
        if (intento == Try::Failed && carpetaSinEscritura(error, QFile::encodeName(carpeta))) {
            int errorBase = 0;
            intento = tryOnce(QFile::encodeName(m_databasePath), O_RDONLY, fd, errorBase);
            sobreLaBase = true;
        }
        switch (intento) {
        case Try::Taken:
            m_fd = fd;
            m_sobreLaBase = sobreLaBase;
            if (sobreLaBase)
                return Result::ReadOnly;
            {
                // An older lock file may have been readable by everybody.
                ::fchmod(fd, 0600);
                // For a person looking at the folder only: the lock is the system's, not the text.
                const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
                if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) < 0) {
                    // Nothing depends on the text.
                }
            }
            return Result::Acquired;
        case Try::Failed:
            m_motivo = textoDe(motivoDe(error, m_lockPath));
            return Result::Unusable;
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
    if (!m_sobreLaBase)
        ::unlink(QFile::encodeName(m_lockPath).constData());
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_sobreLaBase = false;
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

bool InstanceLock::programaSoloLectura()
{
    return s_delPrograma && s_delPrograma->isHeld() && s_delPrograma->m_sobreLaBase;
}

#pragma once

#include <QString>

// One running program per database file: a lock file beside the database ("quorvex.db.lock")
// with an operating-system lock on it (flock on Unix, LockFileEx on Windows), taken at start and
// held until the process ends. Two programs writing the same file would each save over what the
// other changed. The system lets go of the lock when its process ends however it ends, so a lock
// file that no running program holds (left by a kill or a power cut, empty, or with anything in
// it) is taken over at once; what the file holds is never looked at.
//
// The same lock guards other files a running operation owns (a backup's temporary database copy
// is "<copy>.lock"), so that a start can tell an operation in progress from one a kill ended.
class InstanceLock {
public:
    enum class Result {
        Acquired,      // this program is the only one
        HeldByAnother, // another running program has the database open
        Unavailable,   // the lock file cannot be made (a read-only folder): nothing could write anyway
    };

    explicit InstanceLock(const QString &databasePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock, trying again for up to `waitMs` while another process holds it.
    Result acquire(int waitMs = kEsperaMs);
    // Lets go of the lock and removes its file (nothing when it is not held).
    void release();
    bool isHeld() const;
    const QString &lockPath() const { return m_lockPath; }
    static QString lockPathFor(const QString &databasePath);

    // The lock the program took at start for its database (main registers it), so that a restart
    // can hand it over to the new process: soltarDelPrograma() lets go of it before the new
    // process starts, retomarDelPrograma() takes it again when the new process could not start.
    void registrarComoDelPrograma();
    static void soltarDelPrograma();
    static Result retomarDelPrograma();

    // What a second start tells the user before it ends.
    static inline const QString kYaAbierto =
        QStringLiteral("Quorvex Workshop ya está abierto con esta base de datos. Usá la ventana que ya está "
                       "abierta; si no la ves, cerrá el programa desde el administrador de tareas y abrilo de nuevo.");

    // A second start answers within a second: a held lock is tried again only for this long.
    static constexpr int kEsperaMs = 400;

private:
    QString m_lockPath;
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

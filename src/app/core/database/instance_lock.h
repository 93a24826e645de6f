#pragma once

#include <QLockFile>
#include <QString>

// One running program per database file: a lock file beside the database ("quorvex.db.lock"),
// taken at start and held until the process ends. Two programs writing the same file would each
// save over what the other changed. The lock file names the holder's process, so a lock left by a
// program that crashed or was killed is taken over; one held on another computer (a shared folder)
// is respected.
class InstanceLock {
public:
    enum class Result {
        Acquired,      // this program is the only one
        HeldByAnother, // another running program has the database open
        Unavailable,   // the lock file cannot be made (a read-only folder): nothing could write anyway
    };

    explicit InstanceLock(const QString &databasePath);
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    Result acquire();
    static QString lockPathFor(const QString &databasePath);

    // What a second start tells the user before it ends.
    static inline const QString kYaAbierto =
        QStringLiteral("Quorvex Workshop ya está abierto con esta base de datos. Usá la ventana que ya está "
                       "abierta; si no la ves, cerrá el programa desde el administrador de tareas y abrilo de nuevo.");

private:
    static constexpr int kEsperaMs = 5000;
    QLockFile m_lock;
};

#pragma once

#include <QString>

// One running program per database file: a lock file beside the database ("quorvex.db.lock")
// with an operating-system lock on it (flock on Unix, LockFileEx on Windows), taken at start and
// held until the process ends. Two programs writing the same file would each save over what the
// other changed. The system lets go of the lock when its process ends however it ends, so a lock
// file that no running program holds (left by a kill or a power cut, empty, or with anything in
// it) is taken over at once; what the file holds is never looked at. A lock file that cannot be
// used is never worked around by running without it; only an account that cannot write the folder
// at all (a database it can only read) locks the database file itself and reads.
//
// The same lock guards other files a running operation owns (a backup's temporary database copy
// is "<copy>.lock"), so that a start can tell an operation in progress from one a kill ended.
class InstanceLock {
public:
    enum class Result {
        Acquired,      // this program is the only one
        HeldByAnother, // another running program has the database open
        // This account cannot write the lock's folder (so not the database's journal either): the
        // database file itself is locked instead, and the database must be opened read-only.
        // Programs that take the lock file write; one that holds this one never does.
        ReadOnly,
        // The lock file cannot be used (a folder in its place, another account's file, a full
        // disk): nothing would keep a second program off the database. mensaje() says so.
        Unusable,
    };

    explicit InstanceLock(const QString &databasePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock, trying again for up to `waitMs` while another process holds it.
    Result acquire(int waitMs = kEsperaMs);
    // After Unusable: the user's sentence, naming the lock file and what is wrong with it.
    QString mensaje() const;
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
    // The program's lock is the one on the database file itself (Result::ReadOnly): its database
    // is opened read-only, whatever the file's permissions say.
    static bool programaSoloLectura();

    // What a second start tells the user before it ends.
    static inline const QString kYaAbierto =
        QStringLiteral("Quorvex Workshop ya está abierto con esta base de datos. Usá la ventana que ya está "
                       "abierta; si no la ves, cerrá el programa desde el administrador de tareas y abrilo de nuevo.");

    // What a start that cannot use the lock file tells the user before it ends: %1 the file,
    // %2 what is wrong with it.
    static inline const QString kInutilizable = QStringLiteral(
        "No se pudo tomar el bloqueo de la base de datos: el archivo %1 %2. Para que dos programas no guarden "
        "sobre los mismos datos, Quorvex Workshop se cierra. Revisá ese archivo (si no hay otro Quorvex Workshop "
        "abierto, podés borrarlo) y abrí el programa de nuevo.");

    // A second start answers within a second: a held lock is tried again only for this long.
    static constexpr int kEsperaMs = 400;

private:
    QString m_lockPath;
    QString m_databasePath;
    // Why the lock file could not be used (the end of the sentence kInutilizable).
    QString m_motivo;
    // The lock held is the one on the database file (ReadOnly): its file is not ours to remove.
    bool m_sobreLaBase = false;
#ifdef Q_OS_WIN
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

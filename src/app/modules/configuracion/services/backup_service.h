#pragma once

#include "core/database/restore_files.h"
#include "core/utils/reloj.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class Database;
class InstanceLock;

// Turns the whole database into one backup file and back, and tells facts about the database
// file and about a backup file. It keeps no state: the system section and the scheduler each
// make their own.
//
// The long work never blocks the UI thread. A backup copies the database through SQLite's
// online backup API on a worker, through connections of its own with small page caches (the
// shared connection's cache and memory map are left as they were), into a temporary file: only
// committed data, and a save made meanwhile starts the copy over, so nothing reads a
// half-written file. A worker then encodes that file into the backup in one streamed pass. A restore decodes and checks the backup on a
// worker and only then, back on the UI thread, closes the connection and swaps the files.
// Every operation answers a QFuture that finishes on the UI thread (the event loop must run)
// with the operation's value, or with the error it raises (QFuture::result() rethrows it).
// The `db` given must stay alive until that future has finished; the shared connection does.
class BackupService {
public:
    // Shows the save dialog with the suggested file name; answers the chosen path, or nothing
    // when the user cancelled.
    using SaveTargetPicker = std::function<std::optional<QString>(const QString &suggestedName)>;
    // Shows the open dialog; answers the chosen backup file, or nothing when cancelled.
    using BackupFilePicker = std::function<std::optional<QString>()>;
    // Set (from the UI thread) to give up a restore whose backup is still being checked.
    using Cancelacion = std::shared_ptr<std::atomic<bool>>;
    // Told on the UI thread as each step of a restore begins (1 .. kPasosRestauracion.size()).
    using AlPaso = std::function<void(int paso)>;

    struct Options {
        Reloj reloj;                    // local time; the system clock when empty
        QString tempFolder;             // where the database copy of a backup is made; the system's when empty
        int snapshotPagesPerStep = 0;   // pages copied per step of the copy; 0 = a few milliseconds' worth
        int snapshotStepIntervalMs = 0; // pause between two steps
        // Called just before each step that puts a restored database in place (tests make a
        // step fail, or end the process there, to see what a kill at that moment leaves).
        RestoreFiles::StepHook beforeRestoreStep;
        // The time the checks of a backup's database may take; 0 = a few seconds plus one per
        // megabyte of the database (tests make it short).
        qint64 plazoVerificacionMs = 0;
        // Called on the worker as each step of a restore's check begins, once the step has been
        // told (tests hold a step there to act meanwhile).
        std::function<void(int paso)> enPasoDeVerificacion;
    };

    static inline const QString kExtension = QStringLiteral("quorvbackup");
    static inline const QString kSafetyCopySuffix = RestoreFiles::kSafetyCopySuffix;
    // Beside each database copy "quorvex_snapshot_<id>.db" while its backup runs.
    static inline const QString kSnapshotLockSuffix = QStringLiteral(".lock");
    // A restore whose checks of the backup's database ran out of time (or the program quit).
    static inline const QString kVerificacionCancelada =
        QStringLiteral("La verificación del backup tardó demasiado y se canceló: su base de datos no parece ser de "
                       "Quorvex Workshop. No se cambió nada; elegí otro backup.");
    // A restore given up (Cancelacion) while its backup was being checked.
    static inline const QString kRestauracionCancelada =
        QStringLiteral("Se canceló la restauración del backup. No se cambió nada.");
    // A restore's steps, as the screen tells them. The first kPasosCancelables can be given up;
    // the others put the checked database in place.
    static inline const QStringList kPasosRestauracion = {
        QStringLiteral("Leyendo el backup"), QStringLiteral("Revisando la estructura de su base de datos"),
        QStringLiteral("Revisando la integridad de sus datos"), QStringLiteral("Preparando su base de datos"),
        QStringLiteral("Guardando una copia de seguridad de los datos actuales"),
        QStringLiteral("Reemplazando la base de datos")};
    static constexpr int kPasosCancelables = 4;
    // The same when its checks needed more memory than their bound (PlazoConsultas).
    static inline const QString kVerificacionSinMemoria =
        QStringLiteral("La verificación del backup necesitaba demasiada memoria y se canceló: su base de datos no "
                       "parece ser de Quorvex Workshop. No se cambió nada; elegí otro backup.");

    BackupService();
    explicit BackupService(Options options);

    // "quorvex_backup_yyyyMMdd_HHmmss.quorvbackup", the name the save dialog suggests.
    static QString manualFileName(const QDateTime &localTime);
    // "quorvex_auto_yyyyMMdd_HHmm.quorvbackup", the scheduler's file name.
    static QString automaticFileName(const QDateTime &localTime);
    // USERPROFILE when set, else the home folder, then Documents/Quorvex/Backups.
    static QString defaultBackupFolder();
    static QString defaultBackupFolder(const QString &userProfile, const QString &homeFolder);

    QDateTime now() const;

    // Manual backup: asks `pickTarget` for the path (with the suggested name) and writes the file
    // there. Answers the path, or nothing when the user cancelled; failures are raised. Needs the
    // signed-in technician's right to see "configuracion" (refused before `pickTarget` is asked).
    QFuture<std::optional<QString>> createBackup(Database &db, const SaveTargetPicker &pickTarget) const;
    // Automatic backup (with "tipo": "automatico") at the given full path, creating its folder
    // when missing. The scheduler's own: it runs whether or not anybody is signed in. Answers true when the file was
    // written, false on any failure (never raises).
    QFuture<bool> createBackupDirecto(Database &db, const QString &targetPath) const;
    // The same, answering nothing when the file was written, else the user's sentence of why not.
    QFuture<std::optional<QString>> createBackupDirectoConMotivo(Database &db, const QString &targetPath) const;
    // Only a signed-in administrator may restore (refused before `pickFile` is asked).
    // Asks `pickFile` for a backup, checks it fully (JSON, Base64, checksum, that it holds a sound
    // database of this program: DatabaseFileCheck, every object's statement before anything of it
    // is evaluated or run, every statement within a bound of time and memory (PlazoConsultas;
    // kVerificacionCancelada or kVerificacionSinMemoria past it)), then takes
    // the database's exclusive lock
    // (DatabaseLock; while another program has a transaction open on the file the restore is
    // refused as busy within a second, with nothing changed), keeps the current database as the
    // safety copy (SQLite's backup API) and only then closes the connection and puts the
    // backup's database in its place in one step (RestoreFiles::prepare and swap; a start after a
    // kill or a power cut in between finds either database whole and says which). Answers true
    // after a restore (`onRestored` has been called), false when the user cancelled; failures are
    // raised, each storage failure with one Spanish sentence (a full disk, a busy file), and a
    // failure leaves the database file as it was, the connection open when it came before the
    // safety copy was made. After a restore the connection stays closed until the program
    // restarts: every database call fails with closedAfterRestoreMessage(), and a second restore
    // is refused. An error raised by `onRestored` is logged and raised to the caller like any
    // other (the database has been put in place by then).
    // Setting `cancelar` while the backup is being decoded or checked ends that within a second
    // and refuses the restore with kRestauracionCancelada, the database untouched and the copy
    // removed; once the checked database is being put in place it changes nothing. `alPaso` hears
    // each step as it begins.
    QFuture<bool> restoreBackup(Database &db, const BackupFilePicker &pickFile, std::function<void()> onRestored,
                                Cancelacion cancelar = {}, AlPaso alPaso = {}) const;

    // Whether the database passes SQLite's integrity check, read from a copy made as a backup
    // makes it (the live file is read in short steps, so saves go on meanwhile). Answers false
    // when it has damage (logged with what the check found); raises when it could not be
    // checked (the file busy for long, the temporary folder full ...). No copy is begun when the
    // temporary folder's disk lacks room for it and kMargenVerificacion besides: it raises
    // kSinLugarParaVerificar at once.
    QFuture<bool> verificarIntegridad(Database &db) const;
    // Room left beside the check's copy: the temporary folder is often on the database's disk,
    // and a save needs room for its journal and the pages it adds.
    static constexpr qint64 kMargenVerificacion = 64LL * 1024 * 1024;
    // %1: the temporary folder.
    static inline const QString kSinLugarParaVerificar =
        QStringLiteral("La carpeta temporal (%1) no tiene lugar para la copia que se revisa; liberá espacio en ese "
                       "disco y la base de datos se verifica en el próximo inicio.");

    // "path", "size", "sizeFormatted", "version" (the schema version, PRAGMA user_version),
    // "lastModified", "lastModifiedFormatted".
    QVariantMap getDatabaseInfo(Database &db) const;
    qint64 getDatabaseSize(Database &db) const;
    // "path", "timestamp", "size", "sizeFormatted", "dateFormatted"; nothing when there is no
    // readable backup at `path`.
    std::optional<QVariantMap> getLastBackupInfo(const std::optional<QString> &path) const;

    static QString _calculateChecksum(const QByteArray &bytes);

    // Removes from `tempFolder` (the system's when empty) the database copies that backups
    // interrupted by a crash or a kill left behind, with their lock files; program start calls
    // it. A copy whose backup is still running, in this process or another, is kept: its lock
    // is held by a live process. Answers the number of copies removed.
    static int removeOrphanSnapshots(const QString &tempFolder = {});

    static QString closedAfterRestoreMessage();

private:
    // Copies the database into a new temporary file (see removeOrphanSnapshots); calls exactly one
    // of the two on the UI thread. The copy is the callee's to remove.
    // `lock` guards the copy: held while the callee keeps a reference.
    using CopyDone = std::function<void(const QString &snapshot, const std::shared_ptr<InstanceLock> &lock)>;
    QString tempFolder() const;
    void copyDatabase(Database &db, int busyMs, CopyDone onCopied, std::function<void(std::exception_ptr)> onFailed) const;
    // Copies the database, checks the copy's integrity and encodes it to `target`; calls exactly
    // one of the two on the UI thread.
    void writeBackup(Database &db, const QString &target, bool automatico, std::function<void(qint64 dbSize)> onWritten,
                     std::function<void(std::exception_ptr)> onFailed) const;

    Options m_options;
};

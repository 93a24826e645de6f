#pragma once

#include "modules/configuracion/services/backup_service.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <functional>

class BackupSchedulerService;

// The system section's operations on the whole database: a manual backup, a restore, the
// factory reset, and ending or restarting the program after them.
//
// Restore and factory reset are for administrators only: the operations check the signed-in
// technician themselves, whatever the page offers. Both stop the automatic-backup scheduler
// first and wait for a backup it is writing, so nothing reads the file while it is swapped or
// deleted; when they fail or are cancelled the scheduler is started again (if it was running).
class SistemaService {
public:
    // Starts `programa` with `argumentos` in `carpeta` as a new process; answers whether it started.
    using Lanzador = std::function<bool(const QString &programa, const QStringList &argumentos, const QString &carpeta)>;
    // Ends the program with the given exit status.
    using Salida = std::function<void(int estado)>;

    struct Options {
        BackupService::Options backup;
        BackupSchedulerService *scheduler = nullptr; // the process-wide one when null
        Lanzador lanzador;                           // QProcess::startDetached when empty
        Salida salir;                                // QCoreApplication::exit when empty
        std::function<void()> borrarBaseDeDatos;     // SQLiteService::factoryReset when empty
    };

    SistemaService();
    explicit SistemaService(Options options);

    const BackupService &backupService() const { return m_backup; }
    // The open database's facts the section shows (BackupService::getDatabaseInfo); raises when
    // they cannot be read.
    QVariantMap datosDeLaBase() const;

    // The system section's platform line: "Desktop (" + the operating system's name and version
    // as Qt reports them + ")", for instance "Desktop (Windows 10 Version 22H2)".
    static QString plataforma();

    // A manual backup of the open database (BackupService::createBackup).
    QFuture<std::optional<QString>> crearBackup(const BackupService::SaveTargetPicker &elegirDestino) const;

    // Restores a backup chosen by `elegirArchivo` (BackupService::restoreBackup): true after a
    // restore (`alRestaurar` has been called), false when the user cancelled; failures, a refusal
    // included, finish the future with their error. The connection stays closed afterwards: the
    // caller restarts the program (reiniciarPrograma).
    // `cancelar` and `alPaso` as BackupService::restoreBackup takes them. Automatic backups are
    // stopped meanwhile and start again once the restore has failed or been given up.
    QFuture<bool> restaurarBackup(const BackupService::BackupFilePicker &elegirArchivo,
                                  std::function<void()> alRestaurar, BackupService::Cancelacion cancelar = {},
                                  BackupService::AlPaso alPaso = {}) const;

    // Closes the connection, deletes the database file and ends the program with status 0, so
    // the next start runs the first-run wizard. A failure finishes the future with its error
    // after the database has been opened again: nothing is left running on a closed connection.
    QFuture<void> resetearFabrica() const;

    // Starts this program again (same executable, arguments and working folder) and ends this
    // process, handing over the database's lock (InstanceLock) first. False when the new process
    // could not be started (this one keeps running and takes its lock back).
    bool reiniciarPrograma() const;

private:
    BackupSchedulerService &scheduler() const;

    Options m_options;
    BackupService m_backup;
};

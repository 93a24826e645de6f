#pragma once

#include "core/records/backup_automatico_config.h"
#include "modules/configuracion/services/backup_service.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

// The process-wide automatic-backup scheduler, started by main once the database is open.
// It checks at once and then once a minute whether the stored setting "backup.automatico"
// makes a backup due; when it does, it writes an automatic backup file, records the run in the
// setting and deletes the oldest automatic files beyond the number to keep, only once the new
// one is checked, on the disk and recorded. It shows nothing itself: the log, and problema() for
// the settings card. Everything runs on the UI thread; at most one check is at work at a
// time, and a tick that falls while one is at work is skipped.
//
// A restore or a factory reset must call detener() first (the overload with a callback waits for
// a backup that is already being written), so no backup reads the database while it is swapped
// or deleted.
class BackupSchedulerService : public QObject {
    Q_OBJECT
public:
    struct Options {
        Reloj reloj; // local time; the system clock when empty
        int intervalMs = 60000;     // time between two checks
        QString defaultFolder;      // empty: BackupService::defaultBackupFolder()
        QString tempFolder;         // where the backup service copies the database; the system's when empty
    };

    static BackupSchedulerService &instance();

    // A scheduler of its own (the program uses instance()); tests give it a clock, a short
    // interval and their own folders.
    explicit BackupSchedulerService(Options options, QObject *parent = nullptr);
    ~BackupSchedulerService() override;

    // Starts the checks: one at once (not waited for), then one per interval.
    void iniciar();
    // Stops the checks; a check already at work runs to its end.
    void detener();
    // Stops the checks and calls `alTerminar` once no check is at work any more: at once when
    // idle, else when the running check has ended.
    void detener(std::function<void()> alTerminar);

    bool isRunning() const { return _schedulerActivo; }
    bool isBusy() const { return _backupEnEjecucion; }

    // Why automatic backups are not being made, for the settings card: the database can only be
    // read (a run could not be recorded), or the last due run failed (its sentence). Nothing once
    // a run has been made and recorded.
    std::optional<QString> problema() const;
    static inline const QString kSoloLectura =
        QStringLiteral("No se hacen backups automáticos: la base de datos es de solo lectura y no se podría registrar "
                       "el backup. No se escribió ni se borró ningún backup; revisá los permisos de la carpeta de la "
                       "base de datos.");
    static inline const QString kNoRegistrado =
        QStringLiteral("El último backup automático no se pudo registrar como hecho, así que se quitó y no se borró "
                       "ningún backup anterior; se vuelve a intentar en la próxima revisión.");

Q_SIGNALS:
    // A check has ended, however it ended (a skipped tick is no check).
    void verificacionTerminada();
    // problema() may have changed.
    void problemaCambiado();

private:
    BackupSchedulerService();

    QDateTime ahora() const;
    void _verificarYEjecutarBackup();
    void terminarVerificacion();
    std::optional<BackupAutomaticoConfig> _obtenerConfiguracion() const;
    // The new file's path; raises when there is no open database or no folder.
    QString _rutaNueva(const BackupAutomaticoConfig &config) const;
    // Answers the pending write: nothing when written, else why not.
    QFuture<std::optional<QString>> _ejecutarBackupAutomatico(const QString &ruta);
    void _terminarBackup(const std::optional<QString> &fallo, const QString &ruta, const QDateTime &momento,
                         const BackupAutomaticoConfig &config);
    // False when the run could not be recorded.
    bool _actualizarUltimoBackup(const QDateTime &fecha);
    void ponerProblema(const std::optional<QString> &problema);
    void _limpiarBackupsAntiguos(const BackupAutomaticoConfig &config);
    QString _obtenerCarpetaDestino(const BackupAutomaticoConfig &config) const;
    QString _obtenerCarpetaPorDefecto() const;

    Options m_options;
    QTimer *_timer = nullptr;
    BackupService _backupService;
    bool _schedulerActivo = false;
    bool _backupEnEjecucion = false;
    QList<std::function<void()>> m_alTerminar;
    std::optional<QString> m_problema;
};

/*
 * Runs the automatic backups as a chain that starts on a timer tick and may end much later in a
 * callback. A check reads the stored setting, asks it whether a backup is due, picks a path and
 * hands the write to the backup service, which answers through a future. When that future
 * finishes, the run is recorded in the setting, and only then are old files rotated away.
 * _backupEnEjecucion spans the whole chain, from the tick to terminarVerificacion(): it keeps
 * checks from overlapping and tells detener() whether its callback has to wait. Failures end up in
 * the log, and some also in m_problema.
 */
#include "modules/configuracion/services/backup_scheduler_service.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// The shared connection, refusing one that a restore (or anything else) has closed: the backup
// service would otherwise copy the file behind it through a connection of its own.
Database &conexionAbierta()
{
    Database &db = SQLiteService::database();
    if (!db.isOpen())
        throw DatabaseException::closed(db.closedReason());
    return db;
}

} // namespace

BackupSchedulerService &BackupSchedulerService::instance()
{
    // Lives until the process ends, like the event loop it runs on.
    static BackupSchedulerService *s = new BackupSchedulerService();
    return *s;
}

BackupSchedulerService::BackupSchedulerService() : BackupSchedulerService(Options{}) {}

// The backup service is built from m_options, not from the parameter, which has been moved from by
// then. This relies on m_options being declared before _backupService in the class, since members
// are initialised in declaration order.
BackupSchedulerService::BackupSchedulerService(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)),
      _backupService(BackupService::Options{.reloj = m_options.reloj, .tempFolder = m_options.tempFolder})
{
}

BackupSchedulerService::~BackupSchedulerService() = default;

// Decides both whether a backup is due and the time in the new file's name, so a clock given in
// the options governs the two together.
QDateTime BackupSchedulerService::ahora() const
{
    return m_options.reloj ? m_options.reloj() : QDateTime::currentDateTime();
}

// A second call while running changes nothing. If a write from before a detener() is still going
// on, the immediate check is skipped as busy and the first real one comes with a later tick.
void BackupSchedulerService::iniciar()
{
    if (_schedulerActivo) {
        Log::line(QStringLiteral("⚠️ Scheduler ya está ejecutándose"));
        return;
    }
    Log::line(QStringLiteral("🚀 Iniciando scheduler de backups automáticos"));
    _schedulerActivo = true;
    _timer = new QTimer(this);
    _timer->setInterval(m_options.intervalMs);
    connect(_timer, &QTimer::timeout, this, &BackupSchedulerService::_verificarYEjecutarBackup);
    _timer->start();
    _verificarYEjecutarBackup();
}

// Leaves _backupEnEjecucion alone: stopping the timer does not cancel a write, whose callback
// still records the run and rotates the files. isRunning() can therefore be false while isBusy()
// is true.
void BackupSchedulerService::detener()
{
    if (!_schedulerActivo)
        return;
    Log::line(QStringLiteral("🛑 Deteniendo scheduler de backups automáticos"));
    // Possibly called from inside the timer's own tick.
    _timer->stop();
    _timer->deleteLater();
    _timer = nullptr;
    _schedulerActivo = false;
}

// The wait depends on the busy flag, not on the timer, so it also works when the scheduler was
// stopped earlier and its last write is still going on. Callbacks from several calls are queued
// and run in the order they came.
void BackupSchedulerService::detener(std::function<void()> alTerminar)
{
    detener();
    if (!alTerminar)
        return;
    if (_backupEnEjecucion)
        m_alTerminar.append(std::move(alTerminar));
    else
        alTerminar();
}

void BackupSchedulerService::_verificarYEjecutarBackup()
{
    if (_backupEnEjecucion) {
        Log::line(QStringLiteral("⏳ Ya hay un backup en ejecución, saltando..."));
        return;
    }
    _backupEnEjecucion = true;
    // Tells who closes the check: while false, this method does so at the end; once true, the
    // watcher's callback does. Exactly one of them must call terminarVerificacion(), or the flag
    // would stay set and every later tick would be skipped.
    bool escribiendo = false;
    try {
        const std::optional<BackupAutomaticoConfig> config = _obtenerConfiguracion();
        if (!config) {
            Log::line(QStringLiteral("ℹ️ No hay configuración de backups automáticos"));
        } else if (const QDateTime momento = ahora(); config->debeEjecutarBackup(momento)) {
            Log::line(QStringLiteral("⏰ Es momento de ejecutar backup automático: ") + IsoDate::format(momento));
            // A run that could not be recorded would be made again at every check, each time
            // rotating an older backup away: nothing is written or deleted then.
            if (SQLiteService::soloLectura()) {
                Log::line(QStringLiteral("❌ ") + kSoloLectura);
                ponerProblema(kSoloLectura);
            } else {
                const QString ruta = _rutaNueva(*config);
                const QFuture<std::optional<QString>> escrito = _ejecutarBackupAutomatico(ruta);
                auto *watcher = new QFutureWatcher<std::optional<QString>>(this);
                // Connected before setFuture(), so that the end of a quick write is not missed.
                // The lambda holds copies of the setting, the path and the check's time, because
                // this method has returned long before it runs; the time recorded is thus that of
                // the check, not of the end of the write.
                connect(watcher, &QFutureWatcherBase::finished, this,
                        [this, watcher, escrito, momento, ruta, config = *config] {
                            watcher->deleteLater();
                            _terminarBackup(escrito.result(), ruta, momento, config);
                            terminarVerificacion();
                        });
                watcher->setFuture(escrito);
                escribiendo = true;
            }
        }
    } catch (const std::exception &e) {
        // Reached with escribiendo still false, for instance when no path could be made, so the
        // check is closed below like one with nothing to do.
        Log::line(QStringLiteral("❌ Error en scheduler de backups: ") + errorText(e));
    }
    if (!escribiendo)
        terminarVerificacion();
}

void BackupSchedulerService::_terminarBackup(const std::optional<QString> &fallo, const QString &ruta,
                                             const QDateTime &momento, const BackupAutomaticoConfig &config)
{
    // A file that was not written (or not checked sound) is neither recorded nor counted: the
    // next tick inside the window tries again, and every older backup stays.
    if (fallo) {
        ponerProblema(QStringLiteral("El último backup automático no se pudo hacer: ") + *fallo);
        return;
    }
    // Older backups go only once the new one is recorded as done; a run that could not be
    // recorded takes its file back, so the next check neither doubles it nor rotates for it.
    if (!_actualizarUltimoBackup(momento)) {
        try {
            DurableFile::remove(ruta);
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error eliminando ") + ruta + QStringLiteral(": ") + errorText(e));
        }
        Log::line(QStringLiteral("🗑️ Backup automático quitado porque no se pudo registrar: ") + ruta);
        ponerProblema(kNoRegistrado);
        return;
    }
    // Cleared before the rotation, whose own errors are only logged: the settings card reports on
    // making backups, not on deleting old ones.
    ponerProblema(std::nullopt);
    _limpiarBackupsAntiguos(config);
}

void BackupSchedulerService::ponerProblema(const std::optional<QString> &problema)
{
    // A failure that repeats with the same sentence at each check emits the signal once only.
    if (m_problema == problema)
        return;
    m_problema = problema;
    emit problemaCambiado();
}

std::optional<QString> BackupSchedulerService::problema() const
{
    // Being read-only outranks the stored sentence and is asked afresh at each call, so it shows
    // even before a check has met it; m_problema stays as it was.
    if (SQLiteService::soloLectura())
        return kSoloLectura;
    return m_problema;
}

// The order matters. The flag falls first, so a callback finds isBusy() false and may start a new
// check. The list is emptied before it is walked, so a check started and ended inside a callback
// cannot run the same callbacks twice. The signal comes last, after all the waiting callbacks.
void BackupSchedulerService::terminarVerificacion()
{
    _backupEnEjecucion = false;
    const QList<std::function<void()>> pendientes = std::exchange(m_alTerminar, {});
    for (const auto &alTerminar : pendientes)
        alTerminar();
    emit verificacionTerminada();
}

// A missing setting, one that is not text and a failed read all give nothing. For a check that
// means no backup; for _actualizarUltimoBackup() it means the run cannot be recorded.
std::optional<BackupAutomaticoConfig> BackupSchedulerService::_obtenerConfiguracion() const
{
    try {
        const std::optional<QVariant> valor = SQLiteService::getConfigValor(BackupAutomaticoConfig::kClave);
        if (!valor || valor->typeId() != QMetaType::QString)
            return std::nullopt;
        return BackupAutomaticoConfig::fromConfigText(valor->toString());
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error obteniendo configuración de backups: ") + errorText(e));
        return std::nullopt;
    }
}

QString BackupSchedulerService::_rutaNueva(const BackupAutomaticoConfig &config) const
{
    try {
        // Called only for its exception: with the database closed, it stops here before a default
        // folder could be created for nothing.
        conexionAbierta();
        const QString carpeta = _obtenerCarpetaDestino(config);
        return QDir(carpeta).filePath(BackupService::automaticFileName(ahora()));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error ejecutando backup automático: ") + errorText(e));
        throw;
    }
}

QFuture<std::optional<QString>> BackupSchedulerService::_ejecutarBackupAutomatico(const QString &ruta)
{
    try {
        Database &db = conexionAbierta();
        // The continuation runs in the application object's thread, not in the one that did the
        // writing, and needs its event loop. It passes the result on unchanged, so the caller's
        // future finishes only after the outcome is logged.
        return _backupService.createBackupDirectoConMotivo(db, ruta).then(
            QCoreApplication::instance(), [ruta](const std::optional<QString> &fallo) {
                if (!fallo)
                    Log::line(QStringLiteral("✅ Backup automático creado: ") + ruta);
                else
                    Log::line(QStringLiteral("❌ Error al crear backup automático"));
                return fallo;
            });
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error ejecutando backup automático: ") + errorText(e));
        throw;
    }
}

bool BackupSchedulerService::_actualizarUltimoBackup(const QDateTime &fecha)
{
    try {
        // Read again rather than taken from the check, so that changes saved during the write
        // survive. If the limit went from 10 to 5 meanwhile, the 5 is kept and only the date is
        // replaced; this run's rotation still uses the 10 it started with.
        const std::optional<BackupAutomaticoConfig> config = _obtenerConfiguracion();
        if (!config)
            return false;
        const BackupAutomaticoConfig actualizado = config->copyWith({.ultimoBackupAutomatico = fecha});
        conexionAbierta();
        SQLiteService::updateConfigValor(BackupAutomaticoConfig::kClave, actualizado.toConfigText());
        Log::line(QStringLiteral("📝 Fecha de último backup actualizada: ") + IsoDate::format(fecha));
        return true;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error actualizando fecha de último backup: ") + errorText(e));
        return false;
    }
}

void BackupSchedulerService::_limpiarBackupsAntiguos(const BackupAutomaticoConfig &config)
{
    try {
        const QString carpeta = _obtenerCarpetaDestino(config);
        const QDir dir(carpeta);
        if (!dir.exists()) {
            Log::line(QStringLiteral("⚠️ Carpeta de backups no existe: ") + carpeta);
            return;
        }
        QFileInfoList backups;
        // Only the folder in use now is looked at, so files left in an earlier one are neither
        // counted nor deleted. Links are left out; hidden files count.
        for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
            const QString nombre = fi.fileName();
            // Both ends of the name must match, so other files in the folder are left alone. An
            // automatic backup named without this prefix would never be rotated.
            if (nombre.startsWith(QLatin1String("quorvex_auto_"), Qt::CaseSensitive) &&
                nombre.endsWith(QLatin1Char('.') + BackupService::kExtension, Qt::CaseSensitive))
                backups.append(fi);
        }
        // Oldest first by modification time, with the name deciding between equal times, so that
        // the order does not depend on how the folder is listed.
        std::stable_sort(backups.begin(), backups.end(), [](const QFileInfo &a, const QFileInfo &b) {
            const QDateTime ma = a.lastModified(), mb = b.lastModified();
            return ma != mb ? ma < mb : a.fileName() < b.fileName();
        });
        const qint64 n = backups.size();
        const qint64 k = config.maxBackupsAntiguos;
        if (n <= k) {
            Log::line(QStringLiteral("ℹ️ Total de backups: %1/%2 (sin eliminar)").arg(n).arg(k));
            return;
        }
        Log::line(QStringLiteral("🗑️ Eliminando %1 backup(s) antiguo(s) (límite: %2)").arg(n - k).arg(k));
        // The new backup is already among the n. With 12 files and a limit of 10, positions 0 and
        // 1 go, the two oldest. One that cannot be deleted is logged and the loop goes on; being
        // still there, it is counted again after the next backup.
        for (qint64 i = 0; i < n - k; ++i) {
            const QFileInfo &fi = backups.at(i);
            QFile archivo(fi.absoluteFilePath());
            if (archivo.remove())
                Log::line(QStringLiteral("  ✅ Eliminado: ") + fi.fileName());
            else
                Log::line(QStringLiteral("  ❌ Error eliminando ") + fi.fileName() + QStringLiteral(": ") +
                          archivo.errorString());
        }
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error limpiando backups antiguos: ") + errorText(e));
    }
}

// A configured folder that is missing, such as one on an unplugged drive, is not created: the
// default folder takes its place. The choice is made anew for the write and for the rotation.
QString BackupSchedulerService::_obtenerCarpetaDestino(const BackupAutomaticoConfig &config) const
{
    if (config.carpetaDestino) {
        if (QFileInfo(*config.carpetaDestino).isDir())
            return *config.carpetaDestino;
        Log::line(QStringLiteral("⚠️ Carpeta configurada no existe: ") + *config.carpetaDestino);
    }
    return _obtenerCarpetaPorDefecto();
}

QString BackupSchedulerService::_obtenerCarpetaPorDefecto() const
{
    const QString carpeta =
        m_options.defaultFolder.isEmpty() ? BackupService::defaultBackupFolder() : m_options.defaultFolder;
    if (!QFileInfo(carpeta).isDir()) {
        if (!PrivateFiles::makeFolder(carpeta))
            throw AppError(QStringLiteral("No se pudo crear la carpeta de backups: ") + carpeta);
        Log::line(QStringLiteral("📁 Carpeta de backups creada: ") + carpeta);
    }
    Log::line(QStringLiteral("📁 Usando carpeta por defecto: ") + carpeta);
    return carpeta;
}

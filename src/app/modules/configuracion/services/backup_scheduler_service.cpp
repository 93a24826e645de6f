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

BackupSchedulerService::BackupSchedulerService(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)),
      _backupService(BackupService::Options{.reloj = m_options.reloj, .tempFolder = m_options.tempFolder})
{
}

BackupSchedulerService::~BackupSchedulerService() = default;

QDateTime BackupSchedulerService::ahora() const
{
    return m_options.reloj ? m_options.reloj() : QDateTime::currentDateTime();
}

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
    bool escribiendo = false;
    try {
        const std::optional<BackupAutomaticoConfig> config = _obtenerConfiguracion();
        if (!config) {
            Log::line(QStringLiteral("ℹ️ No hay configuración de backups automáticos"));
        } else if (const QDateTime momento = ahora(); config->debeEjecutarBackup(momento)) {
            Log::line(QStringLiteral("⏰ Es momento de ejecutar backup automático: ") + IsoDate::format(momento));
            const QFuture<bool> escrito = _ejecutarBackupAutomatico(*config);
            auto *watcher = new QFutureWatcher<bool>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, escrito, momento, config = *config] {
                watcher->deleteLater();
                // A file that was not written is neither recorded nor counted: the next tick
                // inside the window tries again.
                if (escrito.result()) {
                    _actualizarUltimoBackup(momento);
                    _limpiarBackupsAntiguos(config);
                }
                terminarVerificacion();
            });
            watcher->setFuture(escrito);
            escribiendo = true;
        }
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error en scheduler de backups: ") + errorText(e));
    }
    if (!escribiendo)
        terminarVerificacion();
}

void BackupSchedulerService::terminarVerificacion()
{
    _backupEnEjecucion = false;
    const QList<std::function<void()>> pendientes = std::exchange(m_alTerminar, {});
    for (const auto &alTerminar : pendientes)
        alTerminar();
    emit verificacionTerminada();
}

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

QFuture<bool> BackupSchedulerService::_ejecutarBackupAutomatico(const BackupAutomaticoConfig &config)
{
    try {
        Database &db = conexionAbierta();
        const QString carpeta = _obtenerCarpetaDestino(config);
        const QString ruta = QDir(carpeta).filePath(BackupService::automaticFileName(ahora()));
        return _backupService.createBackupDirecto(db, ruta).then(QCoreApplication::instance(), [ruta](bool ok) {
            if (ok)
                Log::line(QStringLiteral("✅ Backup automático creado: ") + ruta);
            else
                Log::line(QStringLiteral("❌ Error al crear backup automático"));
            return ok;
        });
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error ejecutando backup automático: ") + errorText(e));
        throw;
    }
}

void BackupSchedulerService::_actualizarUltimoBackup(const QDateTime &fecha)
{
    try {
        const std::optional<BackupAutomaticoConfig> config = _obtenerConfiguracion();
        if (!config)
            return;
        const BackupAutomaticoConfig actualizado = config->copyWith({.ultimoBackupAutomatico = fecha});
        conexionAbierta();
        SQLiteService::updateConfigValor(BackupAutomaticoConfig::kClave, actualizado.toConfigText());
        Log::line(QStringLiteral("📝 Fecha de último backup actualizada: ") + IsoDate::format(fecha));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error actualizando fecha de último backup: ") + errorText(e));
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
        for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
            const QString nombre = fi.fileName();
            if (nombre.startsWith(QLatin1String("quorvex_auto_"), Qt::CaseSensitive) &&
                nombre.endsWith(QLatin1Char('.') + BackupService::kExtension, Qt::CaseSensitive))
                backups.append(fi);
        }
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

#include "modules/configuracion/services/backup_service.h"

#include "core/database/database.h"
#include "core/database/database_error_text.h"
#include "core/database/database_file_check.h"
#include "core/database/database_integrity.h"
#include "core/database/database_lock.h"
#include "core/database/database_snapshot.h"
#include "core/database/instance_lock.h"
#include "core/database/plazo_consultas.h"
#include "core/database/restore_files.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/file_names.h"
#include "core/utils/file_write_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/services/backup_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace {

const QString kBackupCreateTrace = QStringLiteral("Stack trace: BackupService::createBackup");
const QString kBackupAutoTrace = QStringLiteral("Stack trace: BackupService::createBackupDirecto");
const QString kRestoreTrace = QStringLiteral("Stack trace: BackupService::restoreBackup");

// Continuations of the workers run here, on the UI thread.
QObject *uiContext()
{
    auto *app = QCoreApplication::instance();
    Q_ASSERT_X(app, "BackupService", "needs a running QCoreApplication");
    return app;
}

QString textOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("error desconocido");
    }
}

constexpr int kAutomaticBusyMs = 30000;
constexpr qint64 kPlazoVerificacionMs = 8000;
constexpr qint64 kPlazoPorMegabyteMs = 1000;

QString kilobytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
}

// ---- Encoding the copy into the backup file (worker thread) ----

struct Encoded {
    qint64 size = 0;
    std::exception_ptr error;
    QString damage; // what the integrity check found, for the log
};

// The copy is removed in every case. A copy that fails the integrity check is never encoded: a
// backup made of it could not be restored, and the automatic backups' rotation would count it
// as a good one.
Encoded encodeSnapshot(const QString &snapshot, const QString &target, const QString &dbName, const QString &timestamp,
                       bool automatico)
{
    Encoded e;
    try {
        if (const std::optional<QString> damage = DatabaseIntegrity::problems(snapshot)) {
            e.damage = *damage;
            throw AppError(DatabaseIntegrity::kSinBackup);
        }
        if (automatico) {
            const QString folder = QFileInfo(target).absolutePath();
            if (!PrivateFiles::makeFolder(folder))
                throw AppError(QStringLiteral("No se pudo crear la carpeta ") + folder);
        }
        e.size = BackupFile::write(snapshot, target, dbName, timestamp, automatico).dbSize;
    } catch (...) {
        e.error = std::current_exception();
    }
    QFile::remove(snapshot);
    return e;
}

// ---- Checking a backup (worker thread) ----

struct CheckOutcome {
    QStringList logLines; // written on the UI thread, in order
    std::exception_ptr error;
};

QString jsonText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: {
        const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    }
    }
}

// The time the checks of a backup's database may take: a few seconds, and more for a larger file
// (the checks read it whole, and an older one is brought up to date). A file whose statements run
// longer (an endless query, a plan made slow on purpose) is refused instead of hanging the restore.
qint64 plazoVerificacionMs(qint64 bytes)
{
    return kPlazoVerificacionMs + bytes / (1024 * 1024) * kPlazoPorMegabyteMs;
}

void quitarCopia(const QString &payloadPath)
{
    for (const QString &sufijo :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(payloadPath + sufijo);
}

bool cancelada(const BackupService::Cancelacion &cancelar)
{
    return cancelar && cancelar->load();
}

CheckOutcome checkBackup(const QString &backupPath, const QString &payloadPath, qint64 plazoMs,
                         const BackupService::Cancelacion &cancelar, const std::function<void(int)> &paso)
{
    CheckOutcome out;
    std::optional<PlazoConsultas> plazo;
    const auto siCancelada = [&cancelar] {
        if (cancelada(cancelar))
            throw AppError(BackupService::kRestauracionCancelada);
    };
    try {
        siCancelada();
        paso(1);
        const BackupFile::Scan scan = BackupFile::read(backupPath, payloadPath, cancelar.get());
        siCancelada();
        if (!scan.hasMetadata || !scan.hasDatabase || !scan.metadata.isObject())
            throw AppError(QStringLiteral("Archivo de backup inválido o corrupto"));
        const QJsonObject meta = scan.metadata.toObject();
        const QJsonValue version = meta.value(QStringLiteral("version"));
        out.logLines << QStringLiteral("📦 Restaurando backup del: ") + jsonText(meta.value(QStringLiteral("timestamp")))
                     << QStringLiteral("📊 Versión: ") + jsonText(version);
        if (!(version.isString() && version.toString() == BackupFile::kFormatVersion))
            out.logLines << QStringLiteral("⚠️ Versión de backup diferente: ") + jsonText(version) +
                                QStringLiteral(" vs ") + BackupFile::kFormatVersion;
        if (meta.contains(QStringLiteral("checksumMD5"))) {
            const QJsonValue sum = meta.value(QStringLiteral("checksumMD5"));
            if (!sum.isString() || sum.toString() != BackupFile::checksumText(scan.payloadSum))
                throw AppError(QStringLiteral("Checksum inválido. El archivo puede estar corrupto."));
            out.logLines << QStringLiteral("✅ Checksum validado correctamente");
        }
        // Every statement on the file from here on is bounded: the file is not ours yet.
        plazo.emplace(plazoMs > 0 ? plazoMs : plazoVerificacionMs(QFileInfo(payloadPath).size()));
        if (cancelar)
            plazo->cortarCon(cancelar.get());
        // A restore can never put a file in place that the next start could not open, or one
        // the program could open but not work with.
        paso(2);
        DatabaseFileCheck::checkKind(payloadPath);
        auto usable = [](const std::function<void()> &check) {
            try {
                check();
            } catch (const std::exception &e) {
                // The disk or the folder failed, not the backup: its own sentence, as it is.
                rethrowIfStorage(e);
                // What SQLite itself refused in the file (a view where a table belongs ...) is
                // the file's fault; its technical text is for the log only.
                if (dynamic_cast<const DatabaseException *>(&e)) {
                    Log::line(QStringLiteral("⚠️ La base de datos del backup no se pudo preparar: ") +
                              errorText(e));
                    throw AppError(QStringLiteral("El backup no contiene una base de datos de Quorvex Workshop"));
                }
                const auto *app = dynamic_cast<const AppError *>(&e);
                throw AppError(QStringLiteral("La base de datos del backup no se puede usar con este programa: ") +
                               (app ? app->message() : errorText(e)));
            }
        };
        usable([&] { DatabaseFileCheck::checkWritable(payloadPath); });
        // Every object's statement, before anything could evaluate or run what it brings: the
        // integrity check evaluates its index expressions and CHECK constraints, the upgrade
        // below writes, and its writes fire triggers.
        usable([&] { DatabaseFileCheck::checkObjects(payloadPath); });
        siCancelada();
        paso(3);
        DatabaseFileCheck::checkPages(payloadPath);
        siCancelada();
        paso(4);
        // What the next start will do with the file, done now to the copy: the same version
        // check, upgrade and schema check.
        usable([&] { SQLiteService::prepararArchivo(payloadPath); });
        usable([&] { DatabaseFileCheck::verify(payloadPath); });
    } catch (...) {
        out.error = cancelada(cancelar) ? std::make_exception_ptr(AppError(BackupService::kRestauracionCancelada))
                    : plazo && plazo->vencido()
                        ? std::make_exception_ptr(AppError(plazo->sinMemoria() ? BackupService::kVerificacionSinMemoria
                                                                                : BackupService::kVerificacionCancelada))
                        : std::current_exception();
        if (plazo && plazo->vencido() && !cancelada(cancelar))
            out.logLines << QStringLiteral("⚠️ La verificación del backup se cortó: ") +
                                textOf(std::current_exception());
        quitarCopia(payloadPath);
    }
    return out;
}

// ---- Putting the checked database in place (worker thread) ----

struct SwapOutcome {
    QStringList logLines;
    std::exception_ptr error;
};

SwapOutcome prepareSwap(const QString &payloadPath, const QString &dbPath, const std::shared_ptr<DatabaseLock> &lock,
                        const RestoreFiles::StepHook &hook)
{
    SwapOutcome out;
    try {
        RestoreFiles::prepare(payloadPath, dbPath, *lock, out.logLines, hook);
    } catch (...) {
        out.error = std::current_exception();
        lock->release();
    }
    return out;
}

SwapOutcome swapFiles(const QString &payloadPath, const QString &dbPath, const std::shared_ptr<DatabaseLock> &lock,
                      const RestoreFiles::StepHook &hook)
{
    SwapOutcome out;
    try {
        RestoreFiles::swap(payloadPath, dbPath, *lock, hook);
    } catch (...) {
        out.error = std::current_exception();
    }
    lock->release();
    return out;
}

} // namespace

// ---- BackupService ----

BackupService::BackupService() = default;

BackupService::BackupService(Options options) : m_options(std::move(options)) {}

QDateTime BackupService::now() const
{
    return m_options.reloj ? m_options.reloj() : QDateTime::currentDateTime();
}

QString BackupService::manualFileName(const QDateTime &localTime)
{
    return QStringLiteral("quorvex_backup_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".") + kExtension;
}

QString BackupService::automaticFileName(const QDateTime &localTime)
{
    return QStringLiteral("quorvex_auto_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".") +
           kExtension;
}

QString BackupService::defaultBackupFolder()
{
    return defaultBackupFolder(qEnvironmentVariable("USERPROFILE"), QDir::homePath());
}

QString BackupService::defaultBackupFolder(const QString &userProfile, const QString &homeFolder)
{
    const QString base = userProfile.isEmpty() ? homeFolder : userProfile;
    return QDir::toNativeSeparators(QDir::cleanPath(base + QStringLiteral("/Documents/Quorvex/Backups")));
}

QString BackupService::_calculateChecksum(const QByteArray &bytes)
{
    return BackupFile::checksum(bytes);
}

int BackupService::removeOrphanSnapshots(const QString &tempFolder)
{
    const QDir dir(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder);
    // "quorvex_snapshot_*.db", and its lock files.
    const QString start = QStringLiteral("quorvex_snapshot_");
    const QString end = QStringLiteral(".db");
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    int removed = 0;
    for (const QString &name : FileNames::entries(dir, start, end, filters)) {
        const QString path = dir.filePath(name);
        // Taken only when no running backup holds it: no lock file (a copy made before copies had
        // locks), or one whose process has ended (whatever the file holds).
        InstanceLock lock(path);
        if (lock.acquire(0) != InstanceLock::Result::Acquired)
            continue;
        if (QFile::remove(path)) {
            ++removed;
            Log::line(QStringLiteral("🧹 Copia temporal de un backup interrumpido eliminada: ") + path);
        } else {
            Log::line(QStringLiteral("⚠️ No se pudo eliminar la copia temporal de un backup interrumpido: ") +
                      path);
        }
    }
    // Lock files whose copy is already gone (a kill between the two removals, or just after the
    // lock was made); taking one and letting it go removes it.
    for (const QString &name : FileNames::entries(dir, start, QString(end + kSnapshotLockSuffix), filters)) {
        const QString path = dir.filePath(name);
        const QString copy = path.chopped(kSnapshotLockSuffix.size());
        if (QFileInfo::exists(copy))
            continue;
        InstanceLock lock(copy);
        lock.acquire(0);
    }
    return removed;
}

QString BackupService::closedAfterRestoreMessage()
{
    return QStringLiteral("La base de datos se cerró para restaurar un backup. Reinicia la aplicación para continuar.");
}

QString BackupService::tempFolder() const
{
    return m_options.tempFolder.isEmpty() ? QDir::tempPath() : m_options.tempFolder;
}

void BackupService::copyDatabase(Database &db, int busyMs, CopyDone onCopied,
                                 std::function<void(std::exception_ptr)> onFailed) const
{
    QString snapshot;
    try {
        const QString dbPath = db.path();
        if (!QFileInfo::exists(dbPath))
            throw AppError(QStringLiteral("La base de datos no existe en: ") + dbPath);
        const QString tempFolder = this->tempFolder();
        // The copy's lock is taken before the copy exists and held until it is gone, so that
        // removeOrphanSnapshots() tells a running copy from one that a kill interrupted.
        const QString candidate = QDir(tempFolder)
                                      .filePath(QStringLiteral("quorvex_snapshot_") +
                                                QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".db"));
        auto lock = std::make_shared<InstanceLock>(candidate);
        if (lock->acquire(0) != InstanceLock::Result::Acquired)
            throw AppError(QStringLiteral("No se pudo crear un archivo temporal en ") + tempFolder);
        QString why;
        if (!PrivateFiles::createNew(candidate, &why))
            throw AppError(why == FileWriteError::kDiscoLleno
                               ? why
                               : QStringLiteral("No se pudo crear un archivo temporal en ") + tempFolder +
                                     QStringLiteral(": ") + why);
        snapshot = candidate;
        // The lock is let go (and its file removed) when the caller lets go of its last reference.
        DatabaseSnapshot::start(db.isOpen() ? db.handle() : nullptr, dbPath, snapshot, m_options.snapshotPagesPerStep,
                                m_options.snapshotStepIntervalMs, busyMs,
                                [snapshot, lock, onCopied, onFailed](std::exception_ptr error) {
                                    if (error) {
                                        onFailed(error);
                                        return;
                                    }
                                    onCopied(snapshot, lock);
                                });
    } catch (...) {
        if (!snapshot.isEmpty())
            QFile::remove(snapshot);
        onFailed(std::current_exception());
    }
}

void BackupService::writeBackup(Database &db, const QString &target, bool automatico,
                                std::function<void(qint64)> onWritten,
                                std::function<void(std::exception_ptr)> onFailed) const
{
    try {
        // The backup would replace the database it is a copy of.
        if (const QFileInfo t(target);
            t.exists() && t.canonicalFilePath() == QFileInfo(db.path()).canonicalFilePath())
            throw AppError(QStringLiteral("No se puede guardar el backup sobre la propia base de datos: ") + target);
    } catch (...) {
        onFailed(std::current_exception());
        return;
    }
    const QString dbName = QFileInfo(db.path()).fileName();
    const QString timestamp = IsoDate::format(now());
    // Copied on a worker, checked and encoded on another, reported back here.
    auto encode = [=](const QString &snapshot, const std::shared_ptr<InstanceLock> &lock) {
        QtConcurrent::run(encodeSnapshot, snapshot, target, dbName, timestamp, automatico)
            .then(uiContext(), [=](const Encoded &e) {
                // Let go now: a copy of this continuation may outlive the answer on the worker.
                lock->release();
                if (!e.damage.isEmpty())
                    Log::line(QStringLiteral("❌ La base de datos tiene daños: ") + e.damage);
                if (e.error)
                    onFailed(e.error);
                else
                    onWritten(e.size);
            });
    };
    // A person waiting for a manual backup hears within a second that another program holds
    // the database; an automatic one, which nobody waits for, gives it longer.
    copyDatabase(db, automatico ? kAutomaticBusyMs : Database::kBusyBudgetMs, encode, onFailed);
}

QFuture<bool> BackupService::verificarIntegridad(Database &db) const
{
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    auto fail = [promise](std::exception_ptr error) {
        promise->setException(error);
        promise->finish();
    };
    // A copy that would fill the disk makes every save meanwhile fail, and the check fails
    // anyway once it runs out of room.
    if (db.isOpen()) {
        const QStorageInfo disco(tempFolder());
        const qint64 libre = disco.isValid() ? disco.bytesAvailable() : -1;
        if (libre >= 0 && libre < QFileInfo(db.path()).size() + kMargenVerificacion) {
            Log::line(QStringLiteral("⚠️ Sin lugar para la copia de la verificación en ") + tempFolder() +
                      QStringLiteral(": ") + kilobytes(libre) + QStringLiteral(" libres"));
            fail(std::make_exception_ptr(AppError(kSinLugarParaVerificar.arg(QDir::toNativeSeparators(tempFolder())))));
            return future;
        }
    }
    // The live file is read only in short steps (the copy), so saves go on meanwhile; the check
    // itself, which takes seconds at ten times a busy workshop's data, reads the copy alone.
    copyDatabase(
        db, kAutomaticBusyMs,
        [promise, fail](const QString &snapshot, const std::shared_ptr<InstanceLock> &lock) {
            QtConcurrent::run([snapshot, lock] {
                std::pair<std::optional<QString>, std::exception_ptr> out;
                try {
                    out.first = DatabaseIntegrity::problems(snapshot);
                } catch (...) {
                    out.second = std::current_exception();
                }
                QFile::remove(snapshot);
                lock->release();
                return out;
            }).then(uiContext(), [promise, fail](const std::pair<std::optional<QString>, std::exception_ptr> &out) {
                if (out.second) {
                    fail(out.second);
                    return;
                }
                if (out.first)
                    Log::line(QStringLiteral("❌ La base de datos tiene daños: ") + *out.first);
                promise->addResult(!out.first);
                promise->finish();
            });
        },
        fail);
    return future;
}

QFuture<std::optional<QString>> BackupService::createBackup(Database &db, const SaveTargetPicker &pickTarget) const
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> future = promise->future();
    promise->start();
    // A backup file carries every record of the workshop: only those who see the settings may
    // write one. Refused before the dialog opens.
    try {
        AuthService::instance().exigirPermiso(QStringLiteral("configuracion"), AccionPermiso::Ver);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al crear backup: ") + errorText(e));
        promise->setException(std::current_exception());
        promise->finish();
        return future;
    }
    const std::optional<QString> target = pickTarget ? pickTarget(manualFileName(now())) : std::nullopt;
    if (!target || target->isEmpty()) {
        Log::line(QStringLiteral("❌ Backup cancelado por el usuario"));
        promise->addResult(std::nullopt);
        promise->finish();
        return future;
    }
    const QString path = *target;
    writeBackup(
        db, path, false,
        [promise, path](qint64 size) {
            Log::line(QStringLiteral("✅ Backup creado exitosamente: ") + path);
            Log::line(QStringLiteral("📊 Tamaño: ") + kilobytes(size));
            promise->addResult(path);
            promise->finish();
        },
        [promise](std::exception_ptr error) {
            Log::line(QStringLiteral("❌ Error al crear backup: ") + textOf(error));
            Log::line(kBackupCreateTrace);
            promise->setException(error);
            promise->finish();
        });
    return future;
}

QFuture<bool> BackupService::createBackupDirecto(Database &db, const QString &targetPath) const
{
    return createBackupDirectoConMotivo(db, targetPath).then([](const std::optional<QString> &motivo) {
        return !motivo;
    });
}

QFuture<std::optional<QString>> BackupService::createBackupDirectoConMotivo(Database &db,
                                                                           const QString &targetPath) const
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> future = promise->future();
    promise->start();
    Log::line(QStringLiteral("📦 Creando backup automático en: ") + targetPath);
    writeBackup(
        db, targetPath, true,
        [promise, targetPath](qint64 size) {
            Log::line(QStringLiteral("✅ Backup automático creado: ") + targetPath);
            Log::line(QStringLiteral("📊 Tamaño: ") + kilobytes(size));
            promise->addResult(std::nullopt);
            promise->finish();
        },
        [promise](std::exception_ptr error) {
            Log::line(QStringLiteral("❌ Error al crear backup automático: ") + textOf(error));
            Log::line(kBackupAutoTrace);
            QString motivo;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                motivo = userErrorText(e);
            } catch (...) {
                motivo = kErrorInesperado;
            }
            promise->addResult(motivo);
            promise->finish();
        });
    return future;
}

QFuture<bool> BackupService::restoreBackup(Database &db, const BackupFilePicker &pickFile,
                                           std::function<void()> onRestored, Cancelacion cancelar,
                                           AlPaso alPaso) const
{
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    try {
        AuthService::instance().exigirAdmin();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al restaurar backup: ") + errorText(e));
        promise->setException(std::current_exception());
        promise->finish();
        return future;
    }
    const std::optional<QString> chosen = pickFile ? pickFile() : std::nullopt;
    if (!chosen || chosen->isEmpty()) {
        Log::line(QStringLiteral("❌ Restauración cancelada por el usuario"));
        promise->addResult(false);
        promise->finish();
        return future;
    }
    auto fail = [promise](std::exception_ptr error) {
        Log::line(QStringLiteral("❌ Error al restaurar backup: ") + textOf(error));
        Log::line(kRestoreTrace);
        promise->setException(error);
        promise->finish();
    };
    const QString backupPath = *chosen;
    QString payloadPath;
    try {
        // Only a regular file of a sane size goes to the worker (opened there again the same way).
        QFile probe(backupPath);
        BackupFile::openForReading(probe);
        probe.close();
        // A second restore would replace the safety copy with the file the first one wrote.
        if (!db.isOpen())
            throw AppError(
                db.closedReason().isEmpty()
                    ? QStringLiteral("La base de datos está cerrada. Reinicia la aplicación.")
                    : QStringLiteral("Ya se restauró un backup. Reinicia la aplicación antes de restaurar otro."));
        payloadPath = RestoreFiles::newCopy(db.path());
    } catch (...) {
        fail(std::current_exception());
        return future;
    }
    Database *target = &db;
    const RestoreFiles::StepHook hook = m_options.beforeRestoreStep;
    auto finish = [promise, fail, onRestored](const SwapOutcome &swap) {
        for (const QString &line : swap.logLines)
            Log::line(line);
        if (swap.error) {
            fail(swap.error);
            return;
        }
        Log::line(QStringLiteral("✅ Base de datos restaurada exitosamente"));
        // An error here would otherwise end in the continuation's own future, which nobody reads.
        try {
            if (onRestored)
                onRestored();
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        promise->addResult(true);
        promise->finish();
    };
    const qint64 plazoMs = m_options.plazoVerificacionMs;
    // Posted from the worker: they reach the UI thread before the check's own answer does.
    const auto pasoDesdeElWorker = [alPaso, enPaso = m_options.enPasoDeVerificacion](int paso) {
        if (alPaso)
            QMetaObject::invokeMethod(uiContext(), [alPaso, paso] { alPaso(paso); }, Qt::QueuedConnection);
        if (enPaso)
            enPaso(paso);
    };
    QtConcurrent::run([backupPath, payloadPath, plazoMs, cancelar, pasoDesdeElWorker] {
        return checkBackup(backupPath, payloadPath, plazoMs, cancelar, pasoDesdeElWorker);
    }).then(uiContext(), [fail, target, payloadPath, hook, finish, cancelar, alPaso](const CheckOutcome &outcome) {
        for (const QString &line : outcome.logLines)
            Log::line(line);
        if (outcome.error) {
            fail(outcome.error);
            return;
        }
        QString dbPath;
        std::shared_ptr<DatabaseLock> lock;
        try {
            // Given up after the last check: nothing has been touched yet.
            if (cancelada(cancelar))
                throw AppError(BackupService::kRestauracionCancelada);
            if (!target->isOpen())
                throw AppError(
                    QStringLiteral("Ya se restauró un backup. Reinicia la aplicación antes de restaurar otro."));
            dbPath = target->path();
            // Nothing is copied or replaced while another connection (another program, or this
            // one's own transaction still open) may write the file: refused as busy instead,
            // with the connection still open and the file untouched.
            lock = std::shared_ptr<DatabaseLock>(DatabaseLock::take(dbPath, Database::kBusyBudgetMs));
        } catch (...) {
            quitarCopia(payloadPath);
            fail(std::current_exception());
            return;
        }
        // The marker and the safety copy are made off the UI thread while the connection is still
        // open: a failure there (a full disk) leaves the program working on its database as it was.
        if (alPaso)
            alPaso(5);
        QtConcurrent::run(prepareSwap, payloadPath, dbPath, lock, hook)
            .then(uiContext(), [fail, target, payloadPath, dbPath, lock, hook, finish,
                                alPaso](const SwapOutcome &prepared) {
                for (const QString &line : prepared.logLines)
                    Log::line(line);
                if (prepared.error) {
                    fail(prepared.error);
                    return;
                }
                DatabaseSnapshot::abortAll(target->handle());
                target->closeWithReason(BackupService::closedAfterRestoreMessage());
                if (alPaso)
                    alPaso(6);
                // The rename runs off the UI thread too; the connection is closed meanwhile.
                QtConcurrent::run(swapFiles, payloadPath, dbPath, lock, hook).then(uiContext(), finish);
            });
    });
    return future;
}

qint64 BackupService::getDatabaseSize(Database &db) const
{
    try {
        const QFileInfo fi(db.path());
        return fi.exists() ? fi.size() : 0;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ Error al obtener tamaño de BD: ") + errorText(e));
        return 0;
    }
}

QVariantMap BackupService::getDatabaseInfo(Database &db) const
{
    try {
        const qint64 size = getDatabaseSize(db);
        const QString path = db.path();
        const QFileInfo fi(path);
        const QDateTime modified = fi.exists() ? fi.lastModified() : QDateTime();
        // The schema version the file really has; the configuration key app.db_version is never written.
        const QVariant version = qint64(db.userVersion());
        return {{QStringLiteral("path"), path},
                {QStringLiteral("size"), size},
                {QStringLiteral("sizeFormatted"), kilobytes(size)},
                {QStringLiteral("version"), version},
                {QStringLiteral("lastModified"), modified.isValid() ? QVariant(modified) : QVariant()},
                {QStringLiteral("lastModifiedFormatted"), modified.isValid()
                                                              ? modified.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                                              : QStringLiteral("Desconocida")}};
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ Error al obtener info de BD: ") + errorText(e));
        return {{QStringLiteral("path"), db.path()},
                {QStringLiteral("size"), qint64(0)},
                {QStringLiteral("sizeFormatted"), QStringLiteral("0 KB")},
                {QStringLiteral("version"), QStringLiteral("Error")},
                {QStringLiteral("lastModified"), QVariant()},
                {QStringLiteral("lastModifiedFormatted"), QStringLiteral("Error")}};
    }
}

std::optional<QVariantMap> BackupService::getLastBackupInfo(const std::optional<QString> &path) const
{
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return std::nullopt;
    try {
        const std::optional<QJsonValue> meta = BackupFile::readMetadata(*path);
        if (!meta)
            return std::nullopt;
        if (!meta->isObject())
            throw AppError(QStringLiteral("\"metadata\" no es un objeto"));
        const QJsonObject m = meta->toObject();
        const QJsonValue ts = m.value(QStringLiteral("timestamp"));
        const std::optional<QDateTime> when = ts.isString() ? IsoDate::parse(ts.toString()) : std::nullopt;
        if (!when)
            throw AppError(QStringLiteral("\"timestamp\" no es una fecha válida"));
        const QJsonValue sizeValue = m.value(QStringLiteral("dbSize"));
        const double sizeNumber = sizeValue.toDouble(-1);
        if (!sizeValue.isDouble() || sizeNumber < 0 || sizeNumber != double(qint64(sizeNumber)))
            throw AppError(QStringLiteral("\"dbSize\" no es un número entero"));
        const qint64 size = qint64(sizeNumber);
        return QVariantMap{{QStringLiteral("path"), *path},
                           {QStringLiteral("timestamp"), *when},
                           {QStringLiteral("size"), size},
                           {QStringLiteral("sizeFormatted"), kilobytes(size)},
                           {QStringLiteral("dateFormatted"), when->toString(QStringLiteral("dd/MM/yyyy HH:mm"))}};
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ No se pudo leer información del último backup: ") + errorText(e));
        return std::nullopt;
    }
}

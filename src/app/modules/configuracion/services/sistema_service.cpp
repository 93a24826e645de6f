/*
 * Puts the whole-database operations in order around the scheduler and the open connection, and
 * leaves the file work to BackupService and SQLiteService. Restore and factory reset share one
 * shape: check the right, note whether the scheduler runs, stop it, and do the work in the
 * callback given to that stop, which reports through a promise it holds. A refused right comes
 * back as an already failed future, not as an exception. A successful restore or reset leaves the
 * scheduler stopped, because the program is expected to end or restart next.
 */
#include "modules/configuracion/services/sistema_service.h"

#include "core/database/instance_lock.h"
#include "core/database/sqlite_service_conexion.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QPromise>
#include <QSysInfo>
#include <memory>

namespace {

// Returns a future already finished with `error`, so a caller handles an early refusal exactly
// like a failure that arrives later. The future shares its state with the promise, so the error
// outlives this function.
template <typename T> QFuture<T> fallida(std::exception_ptr error)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    promise.setException(error);
    promise.finish();
    return future;
}

} // namespace

QString SistemaService::plataforma()
{
    QString nombre = QSysInfo::prettyProductName();
    // With no pretty name, type and version are joined; trimmed() drops the space left when one is
    // empty, so "debian" and "" give "debian".
    if (nombre.isEmpty())
        nombre = (QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion()).trimmed();
    return QStringLiteral("Desktop (") + nombre + QLatin1Char(')');
}

SistemaService::SistemaService() : SistemaService(Options{}) {}

// m_backup is built from m_options because `options` has been moved from by then. This needs
// m_options declared before m_backup in the class.
SistemaService::SistemaService(Options options) : m_options(std::move(options)), m_backup(m_options.backup) {}

BackupSchedulerService &SistemaService::scheduler() const
{
    return m_options.scheduler ? *m_options.scheduler : BackupSchedulerService::instance();
}

QFuture<std::optional<QString>> SistemaService::crearBackup(const BackupService::SaveTargetPicker &elegirDestino) const
{
    // Whatever is raised before the backup has a future of its own, a refused right or a
    // connection that cannot be had, becomes a failed future here.
    try {
        AuthService::instance().exigirPermiso(QStringLiteral("configuracion"), AccionPermiso::Ver);
        return m_backup.createBackup(SQLiteService::database(), elegirDestino);
    } catch (...) {
        return fallida<std::optional<QString>>(std::current_exception());
    }
}

QFuture<bool> SistemaService::restaurarBackup(const BackupService::BackupFilePicker &elegirArchivo,
                                              std::function<void()> alRestaurar,
                                              BackupService::Cancelacion cancelar,
                                              BackupService::AlPaso alPaso) const
{
    try {
        AuthService::instance().exigirAdmin();
        // The result is unused: if getting the connection raises, the restore is refused here,
        // before the scheduler has been stopped.
        SQLiteService::database();
    } catch (...) {
        return fallida<bool>(std::current_exception());
    }
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    BackupSchedulerService &s = scheduler();
    // Read before detener() changes it, so that a scheduler that was off stays off after a failed
    // or cancelled restore.
    const bool estabaActivo = s.isRunning();
    // The callback takes a copy of the backup service and not `this`, so it does not need this
    // SistemaService to live until the scheduler has stopped. The scheduler is held by reference
    // and must live that long.
    const BackupService backup = m_backup;
    s.detener([promise, &s, estabaActivo, backup, elegirArchivo, alRestaurar, cancelar, alPaso] {
        auto terminar = [promise, &s, estabaActivo](QFuture<bool> resultado) {
            try {
                const bool restaurado = resultado.result();
                // Restored: the connection stays closed until the restart, nothing may run on it.
                if (!restaurado && estabaActivo)
                    s.iniciar();
                promise->addResult(restaurado);
            } catch (...) {
                if (estabaActivo)
                    s.iniciar();
                promise->setException(std::current_exception());
            }
            promise->finish();
        };
        // An error raised by the call itself is turned into a failed future, so `terminar` is the
        // one place that restarts the scheduler and finishes the promise.
        QFuture<bool> restauracion;
        try {
            restauracion = backup.restoreBackup(SQLiteService::database(), elegirArchivo, alRestaurar, cancelar, alPaso);
        } catch (...) {
            restauracion = fallida<bool>(std::current_exception());
        }
        // `terminar` takes the QFuture and not its bool, so it also runs after a failure; a
        // continuation taking the value would be skipped and leave the scheduler stopped. The
        // application object as context makes it run on that object's thread.
        restauracion.then(QCoreApplication::instance(), terminar);
    });
    return future;
}

QFuture<void> SistemaService::resetearFabrica() const
{
    try {
        AuthService::instance().exigirAdmin();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error en factory reset: ") + errorText(e));
        return fallida<void>(std::current_exception());
    }
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    BackupSchedulerService &s = scheduler();
    const bool estabaActivo = s.isRunning();
    // The right was checked above, once for the whole reset.
    const std::function<void()> borrar = m_options.borrarBaseDeDatos
                                             ? m_options.borrarBaseDeDatos
                                             : std::function<void()>(&SQLiteService::factoryReset);
    const Salida salir = m_options.salir ? m_options.salir : Salida([](int estado) { QCoreApplication::exit(estado); });
    s.detener([promise, &s, estabaActivo, borrar, salir] {
        try {
            borrar();
        } catch (...) {
            // Kept before reopening, which may raise an error of its own: that one is logged, and
            // the caller gets the error of the deletion.
            const std::exception_ptr error = std::current_exception();
            // Closed and not deleted (a locked file, say): the program keeps working on its data.
            try {
                SQLiteService::reabrir();
                // Reached only once the database is open again; if reabrir() raises, the scheduler
                // stays stopped.
                if (estabaActivo)
                    s.iniciar();
            } catch (const std::exception &e) {
                Log::line(QStringLiteral("❌ Error al reabrir la base de datos: ") + errorText(e));
            }
            promise->setException(error);
            promise->finish();
            return;
        }
        // Finished before the exit is requested, so the reset is already reported as done when the
        // event loop is told to end.
        promise->finish();
        salir(0);
    });
    return future;
}

bool SistemaService::reiniciarPrograma() const
{
    const QString programa = QCoreApplication::applicationFilePath();
    // The first argument is the program's own name, which startDetached takes separately: {"app",
    // "--x"} passes on {"--x"}.
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    // The database lives below the working folder: the new process must start in the same one.
    const QString carpeta = QDir::currentPath();
    // The new process must find the database free; this one writes nothing more (the restore
    // closed the connection) and is about to end.
    InstanceLock::soltarDelPrograma();
    const bool iniciado = m_options.lanzador ? m_options.lanzador(programa, argumentos, carpeta)
                                             : QProcess::startDetached(programa, argumentos, carpeta);
    if (!iniciado) {
        Log::line(QStringLiteral("❌ No se pudo reiniciar la aplicación: ") + programa);
        InstanceLock::retomarDelPrograma();
        return false;
    }
    // The default exit only tells the event loop to leave, so the call returns and the caller
    // still receives true.
    if (m_options.salir)
        m_options.salir(0);
    else
        QCoreApplication::exit(0);
    return true;
}

QVariantMap SistemaService::datosDeLaBase() const
{
    return m_backup.getDatabaseInfo(SQLiteService::database());
}

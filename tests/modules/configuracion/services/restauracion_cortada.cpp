// Helper of tst_backup_service: restores a backup and ends the process abruptly just before one
// step of putting it in place, as a kill or a power cut would (no clean-up of any kind runs).
//   restauracion_cortada <working folder> <backup file> <step number>
// The database of the working folder must hold the administrator "Jefa" with the PIN 1111.
// Exits with 3 when it ended itself at the step, 0 when the restore finished, 1 on a failure.
#include "core/database/sqlite_service_conexion.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/services/backup_service.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    QDir::setCurrent(args.at(1));
    SQLiteService::initDB();
    if (!AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111")))
        return 2;
    const int corte = args.at(3).toInt();
    const BackupService service({.beforeRestoreStep = [corte](RestoreFiles::Step step) {
        if (int(step) == corte) {
            std::fflush(stdout);
            std::_Exit(3);
        }
    }});
    const QString backup = args.at(2);
    auto restored = service.restoreBackup(SQLiteService::database(),
                                          [backup]() -> std::optional<QString> { return backup; }, {});
    restored.then(&app, [&app](QFuture<bool> f) {
        try {
            app.exit(f.result() ? 0 : 1);
        } catch (...) {
            app.exit(1);
        }
    });
    return app.exec();
}

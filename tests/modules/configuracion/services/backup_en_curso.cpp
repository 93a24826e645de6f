// Helper of tst_backup_service: starts an automatic backup that copies the database one page a
// second and never ends by itself, so that the test can look at it while it runs and then kill
// the process in the middle of it.
//   backup_en_curso <working folder> <temporary folder>
// Prints "copiando" once the database copy exists in the temporary folder.
#include "core/database/sqlite_service_conexion.h"
#include "modules/configuracion/services/backup_service.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QDir::setCurrent(args.at(1));
    SQLiteService::initDB();
    const BackupService lento({.tempFolder = args.at(2), .snapshotPagesPerStep = 1, .snapshotStepIntervalMs = 1000});
    auto escrito = lento.createBackupDirecto(SQLiteService::database(), QDir(args.at(1)).filePath("b.quorvbackup"));
    std::fputs("copiando\n", stdout);
    std::fflush(stdout);
    return app.exec();
}

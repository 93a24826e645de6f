#include "core/database/database_error_text.h"
#include "core/database/instance_lock.h"
#include "core/database/sqlite_service.h"
#include "core/navigation/quorvex_app.h"
#include "core/services/backup_scheduler_service.h"
#include "core/services/build_info.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/window_config.h"
#include "l10n/app_localizations.h"
#include "modules/configuracion/services/backup_service.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    Log::installConsole();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex Workshop"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationVersion(QString::fromUtf8(BuildInfo::kVersion));
    AppFonts::registerFonts();
    AppLocalizations::setCurrentLocale(AppLocalizations::resolveSystem());

    const bool conVentanas = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                             QGuiApplication::platformName() != QLatin1String("minimal");

    // A second program on the same file would save over what the first one changed.
    InstanceLock bloqueo(SQLiteService::databasePath());
    switch (bloqueo.acquire()) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::HeldByAnother:
        Log::line(QStringLiteral("⚠️ ") + InstanceLock::kYaAbierto);
        if (conVentanas)
            QMessageBox::information(nullptr, QStringLiteral("Quorvex Workshop"), InstanceLock::kYaAbierto);
        return 2;
    case InstanceLock::Result::Unavailable:
        // A folder that cannot be written: the database cannot be written either (said below).
        Log::line(QStringLiteral("⚠️ No se pudo crear el bloqueo de la base de datos"));
        break;
    }

    try {
        SQLiteService::initDB();
    } catch (const std::exception &e) {
        // initDB has logged the failure; never leave the program running without a window.
        if (conVentanas)
            QMessageBox::critical(nullptr, QStringLiteral("Quorvex Workshop"),
                                  QStringLiteral("No se pudo abrir la base de datos:\n") + userErrorText(e));
        return 1;
    }
    if (SQLiteService::soloLectura() && conVentanas)
        QMessageBox::warning(nullptr, QStringLiteral("Quorvex Workshop"), SQLiteService::kAvisoSoloLectura);

    // A backup interrupted by a crash or a kill left its database copy in the temporary folder.
    BackupService::removeOrphanSnapshots();
    BackupSchedulerService::instance().iniciar();

    QuorvexApp root;
    WindowConfig::initialize(&root);
    return app.exec();
}

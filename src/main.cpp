#include "core/database/sqlite_service.h"
#include "core/navigation/quorvex_app.h"
#include "core/regional/regional_service.h"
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

    try {
        SQLiteService::initDB();
    } catch (const std::exception &e) {
        // initDB has logged the failure; never leave the program running without a window.
        if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
            QGuiApplication::platformName() != QLatin1String("minimal")) {
            QMessageBox::critical(nullptr, QStringLiteral("Quorvex Workshop"),
                                  QStringLiteral("No se pudo abrir la base de datos:\n") + errorText(e));
        }
        return 1;
    }

    // The stored country decides dates and the texts' regional variant before any page is built.
    RegionalService::instance();

    // A backup interrupted by a crash or a kill left its database copy in the temporary folder.
    BackupService::removeOrphanSnapshots();
    BackupSchedulerService::instance().iniciar();

    QuorvexApp root;
    WindowConfig::initialize(&root);
    return app.exec();
}

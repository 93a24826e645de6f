#include "core/database/database_error_text.h"
#include "core/database/instance_lock.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/regional/regional_service.h"
#include "composition/arranque.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "core/services/build_info.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/log.h"
#include "core/utils/medida_arranque.h"
#include "core/utils/tabular_data.h"
#include "l10n/app_localizations.h"
#include "shell/navigation/quorvex_app.h"
#include "shell/widgets/actualizacion_base_dialog.h"
#include "shell/window/window_config.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

int main(int argc, char *argv[])
{
    // Files are the owner's: set before anything (the toolkit included) creates one.
    PrivateFiles::restrictProcess();
    Log::installConsole();
    QApplication app(argc, argv);
    MedidaArranque::instalar();
    // Quitting waits for the worker threads: a file still being read for an import gives up.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { TabularStop::request(); });
    QApplication::setApplicationName(QStringLiteral("Quorvex Workshop"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationVersion(QString::fromUtf8(BuildInfo::kVersion));
    AppFonts::registerFonts();
    AppLocalizations::setCurrentLocale(AppLocalizations::resolveSystem());
    // The toolkit's own dialogs (files, printing) in Spanish too.
    AppLocalizations::installToolkitTranslations(AppLocalizations::of().locale());

    const bool conVentanas = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                             QGuiApplication::platformName() != QLatin1String("minimal");

    // The lock, the database (with what an interrupted restore left dealt with) and the clean-up
    // of interrupted work; the lock is held until the process ends.
    Arranque arranque;
    Arranque::Resultado abierto = Arranque::Resultado::Listo;
    try {
        // An older file's upgrade that takes a while shows its progress meanwhile.
        ActualizacionBaseDialog::Vigia vigia;
        abierto = arranque.abrir();
    } catch (const std::exception &e) {
        // Never leave the program running without a window.
        const QString motivo = userErrorText(e);
        if (conVentanas)
            QMessageBox::critical(nullptr, QStringLiteral("Quorvex Workshop"),
                                  QStringLiteral("No se pudo abrir la base de datos:\n") + motivo);
        return 1;
    }
    switch (abierto) {
    case Arranque::Resultado::Listo:
        break;
    case Arranque::Resultado::YaAbierto:
        if (conVentanas)
            QMessageBox::information(nullptr, QStringLiteral("Quorvex Workshop"), InstanceLock::kYaAbierto);
        return 2;
    }
    if (SQLiteService::soloLectura() && conVentanas)
        QMessageBox::warning(nullptr, QStringLiteral("Quorvex Workshop"), SQLiteService::kAvisoSoloLectura);

    // The stored country decides dates and the texts' regional variant before any page is built.
    RegionalService::instance();
    BackupSchedulerService::instance().iniciar();

    QuorvexApp root;
    WindowConfig::initialize(&root);
    // A restore that a kill or a power cut interrupted: the start says what it found, over the
    // window (in the program's theme) once it shows.
    if (const std::optional<QString> aviso = SQLiteService::avisoInicio()) {
        QTimer::singleShot(0, &root, [&root, aviso] {
            auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Quorvex Workshop"), *aviso,
                                        QMessageBox::Ok, &root);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
    }
    return app.exec();
}

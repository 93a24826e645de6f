#include "core/database/database_error_text.h"
#include "core/database/database_integrity.h"
#include "core/database/instance_lock.h"
#include "core/database/plazo_consultas.h"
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

#include <optional>

int main(int argc, char *argv[])
{
    // Files are the owner's: set before anything (the toolkit included) creates one.
    PrivateFiles::restrictProcess();
    Log::installConsole();
    QApplication app(argc, argv);
    MedidaArranque::instalar();
    // Quitting waits for the worker threads: a file still being read for an import gives up, and
    // so do the check of a backup being restored and the check of the database.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        TabularStop::request();
        PlazoConsultas::cortarTodos();
        DatabaseIntegrity::stopAll();
    });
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
    switch (arranque.bloquear()) {
    case Arranque::Resultado::Listo:
        break;
    case Arranque::Resultado::YaAbierto:
        if (conVentanas)
            QMessageBox::information(nullptr, QStringLiteral("Quorvex Workshop"), InstanceLock::kYaAbierto);
        return 2;
    case Arranque::Resultado::BloqueoInutilizable:
        // Never written unlocked: a second program could save over the same data.
        if (conVentanas)
            QMessageBox::critical(nullptr, QStringLiteral("Quorvex Workshop"), arranque.mensajeBloqueo());
        return 3;
    }
    // Creating a new database's schema waits for the disk several times: the splash draws its
    // first frame before, the schema is made while its logo starts fading in. Nothing reads the
    // database until the splash decides, seconds later. An existing file opens first as always
    // (an older one's upgrade shows its own progress).
    const bool baseNueva = Arranque::baseNueva();
    // The user's sentence when the database cannot be opened (the failure is logged).
    auto abrirBase = [&arranque]() -> std::optional<QString> {
        try {
            // An older file's upgrade that takes a while shows its progress meanwhile.
            ActualizacionBaseDialog::Vigia vigia;
            arranque.abrirBase();
            return std::nullopt;
        } catch (const std::exception &e) {
            return userErrorText(e);
        }
    };
    auto avisarError = [conVentanas](const QString &motivo) {
        // Never leave the program running without a window.
        if (conVentanas)
            QMessageBox::critical(nullptr, QStringLiteral("Quorvex Workshop"),
                                  QStringLiteral("No se pudo abrir la base de datos:\n") + motivo);
    };
    auto iniciarServicios = [conVentanas] {
        if (SQLiteService::soloLectura() && conVentanas)
            QMessageBox::warning(nullptr, QStringLiteral("Quorvex Workshop"), SQLiteService::avisoSoloLectura());
        // The stored country decides dates and the texts' regional variant before any page but
        // the splash is built.
        RegionalService::instance();
        BackupSchedulerService::instance().iniciar();
    };
    if (!baseNueva) {
        if (const std::optional<QString> fallo = abrirBase()) {
            avisarError(*fallo);
            return 1;
        }
        iniciarServicios();
    }

    QuorvexApp root;
    WindowConfig::initialize(&root);
    // A restore that a kill or a power cut interrupted: the start says what it found, over the
    // window (in the program's theme) once it shows.
    auto avisarInicio = [&root] {
        if (const std::optional<QString> aviso = SQLiteService::avisoInicio()) {
            QTimer::singleShot(0, &root, [&root, aviso] {
                auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Quorvex Workshop"), *aviso,
                                            QMessageBox::Ok, &root);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            });
        }
    };
    // Damage that a failing disk did to a page is told without waiting for a save to hit it.
    auto verificarBase = [&root] {
        QTimer::singleShot(Arranque::kDemoraVerificacionMs, &root, [&root] {
            Arranque::verificarIntegridad([&root](const QString &aviso) {
                auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorvex Workshop"), aviso,
                                            QMessageBox::Ok, &root);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            });
        });
    };
    if (baseNueva) {
        WindowConfig::afterFirstFrame(&root, [&] {
            if (const std::optional<QString> fallo = abrirBase()) {
                root.hide();
                avisarError(*fallo);
                QCoreApplication::exit(1);
                return;
            }
            iniciarServicios();
            avisarInicio();
        });
    } else {
        avisarInicio();
        verificarBase();
    }
    return app.exec();
}

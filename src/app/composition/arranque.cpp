#include "composition/arranque.h"

#include "core/database/database.h"
#include "core/database/database_error_text.h"
#include "core/database/database_file_check.h"
#include "core/database/database_integrity.h"
#include "core/database/restore_files.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/foto_producto_helper.h"
#include "core/utils/log.h"
#include "modules/configuracion/services/backup_service.h"
#include "modules/equipos/services/fotos_huerfanas_helper.h"
#include "core/records/backup_automatico_config.h"

#include <QFileInfo>
#include <QFutureWatcher>

namespace {

// An older install kept its files readable by every account of the computer.
void ajustarPermisos()
{
    const QString base = SQLiteService::databasePath();
    for (const QString &ruta :
         {Database::defaultDatabasesPath(), base, RestoreFiles::safetyCopy(base), base + QStringLiteral("-journal")})
        PrivateFiles::tighten(ruta);
    QStringList carpetas{BackupService::defaultBackupFolder()};
    try {
        const std::optional<QVariant> valor = SQLiteService::getConfigValor(BackupAutomaticoConfig::kClave);
        if (valor && valor->typeId() == QMetaType::QString)
            if (const auto config = BackupAutomaticoConfig::fromConfigText(valor->toString());
                config && config->carpetaDestino)
                carpetas.append(*config->carpetaDestino);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ No se pudo leer la carpeta de los backups automáticos: ") + errorText(e));
    }
    for (const QString &carpeta : std::as_const(carpetas))
        PrivateFiles::tighten(carpeta);
    // The photo folders and each photo in them, like the database in its folder.
    for (const QString &carpeta : {FotoEquipoHelper::carpetaFotos(), FotoProductoHelper::carpetaFotos()})
        PrivateFiles::tightenFolder(carpeta);
}

} // namespace

Arranque::Arranque() : m_bloqueo(SQLiteService::databasePath()) {}

Arranque::Resultado Arranque::abrir()
{
    const Resultado bloqueo = bloquear();
    return bloqueo == Resultado::Listo ? abrirBase() : bloqueo;
}

bool Arranque::baseNueva()
{
    return !QFileInfo::exists(SQLiteService::databasePath());
}

Arranque::Resultado Arranque::bloquear()
{
    PrivateFiles::restrictProcess();

    // A second program on the same file would save over what the first one changed.
    switch (m_bloqueo.acquire()) {
    case InstanceLock::Result::Acquired:
        m_bloqueo.registrarComoDelPrograma();
        break;
    case InstanceLock::Result::ReadOnly:
        // This account cannot write the folder: the database is only read, under its own lock
        // (initDB opens it read-only while this is the program's lock).
        m_bloqueo.registrarComoDelPrograma();
        Log::line(QStringLiteral("ℹ️ La carpeta de la base de datos no se puede escribir con este usuario: la base "
                                 "de datos se abre solo para consultar"));
        break;
    case InstanceLock::Result::HeldByAnother:
        Log::line(QStringLiteral("⚠️ ") + InstanceLock::kYaAbierto);
        return Resultado::YaAbierto;
    case InstanceLock::Result::Unusable:
        Log::line(QStringLiteral("❌ ") + m_bloqueo.mensaje());
        return Resultado::BloqueoInutilizable;
    }
    return Resultado::Listo;
}

Arranque::Resultado Arranque::abrirBase()
{
    // initDB logs its failure.
    SQLiteService::initDB();

    ajustarPermisos();
    // Backups, checks and intakes that a kill or a power cut interrupted left these behind.
    BackupService::removeOrphanSnapshots();
    DatabaseFileCheck::removeLeftovers();
    FotosHuerfanasHelper::limpiar(SQLiteService::database());
    return Resultado::Listo;
}

void Arranque::verificarIntegridad(std::function<void(const QString &aviso)> alDanio)
{
    if (!SQLiteService::isInitialized() || !SQLiteService::database().isOpen())
        return;
    Log::line(QStringLiteral("🩺 Verificando la integridad de la base de datos"));
    const QFuture<bool> sana = BackupService().verificarIntegridad(SQLiteService::database());
    auto *vigia = new QFutureWatcher<bool>;
    QObject::connect(vigia, &QFutureWatcherBase::finished, vigia, [vigia, sana, alDanio = std::move(alDanio)] {
        vigia->deleteLater();
        try {
            const bool sinDanios = sana.result();
            DatabaseIntegrity::anotarSinVerificar(std::nullopt);
            if (sinDanios) {
                Log::line(QStringLiteral("✅ Base de datos verificada: sin daños"));
                return;
            }
        } catch (const std::exception &e) {
            // Said in the system section too: damage on such a computer would otherwise never be told.
            DatabaseIntegrity::anotarSinVerificar(userErrorText(e));
            Log::line(QStringLiteral("⚠️ No se pudo verificar la integridad de la base de datos: ") + errorText(e));
            return;
        }
        Log::line(QStringLiteral("⚠️ ") + DatabaseIntegrity::kAviso);
        if (alDanio)
            alDanio(DatabaseIntegrity::kAviso);
    });
    vigia->setFuture(sana);
}

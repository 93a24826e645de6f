/*
 * Holds the country preset in force and reloads it from the stored configuration. The constructor
 * and refreshFromDatabase run the same load: it reads the country code, looks up its preset,
 * switches the text locale to match and then emits changed().
 */
#include "core/regional/regional_service.h"

#include "core/database/sqlite_service_config.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "l10n/app_localizations.h"

RegionalService &RegionalService::instance()
{
    // Created at first use and never deleted, so it stays usable while other statics are being
    // destroyed at exit.
    static RegionalService *s = new RegionalService();
    return *s;
}

// The optional is dereferenced without a check, so the preset table has to keep its "PE" row.
RegionalService::RegionalService(QObject *parent)
    : QObject(parent), m_currentConfig(*RegionalConfigs::getByCountryCode(QStringLiteral("PE")))
{
    // Database reads are synchronous here, so the stored country is in force before anyone
    // formats a date.
    _initFromDatabase();
}

void RegionalService::refreshFromDatabase()
{
    _initFromDatabase();
}

// Without a code, with an unknown one or after a failed read, the current preset and locale stay
// as they are.
void RegionalService::_initFromDatabase()
{
    Log::line(QStringLiteral("🔍 VERIFICANDO CONFIGURACIÓN EN BD:"));
    try {
        const QString kPais = QStringLiteral("taller.pais_codigo");
        const ConfigMap valores = SQLiteService::getMultipleConfigs(
            {kPais, QStringLiteral("taller.pais_nombre"), QStringLiteral("taller.simbolo_moneda"),
             QStringLiteral("setup_completed")});
        Log::line(QStringLiteral("🔍 Configuraciones encontradas:"));
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            Log::line(QStringLiteral("   ") + it.key() + QStringLiteral(" = \"") + it.value() + QLatin1Char('"'));
        const auto it = valores.constFind(kPais);
        // A missing key and an empty value are told apart only for the log; both count as no
        // country below.
        const std::optional<QString> codigo = it == valores.cend() ? std::nullopt : std::optional<QString>(*it);
        Log::line(QStringLiteral("🔍 País código desde BD: ") +
                  (codigo ? QLatin1Char('"') + *codigo + QLatin1Char('"') : QStringLiteral("null")));
        if (codigo && !codigo->isEmpty()) {
            if (const auto preset = RegionalConfigs::getByCountryCode(*codigo)) {
                m_currentConfig = *preset;
                // The workshop's country picks the texts' regional variant (Uruguay's "vos"),
                // whatever language the computer is set to.
                AppLocalizations::setCurrentLocale({QStringLiteral("es"), preset->countryCode});
                Log::line(QStringLiteral("🌍 País cargado desde BD: ") + preset->countryName + QStringLiteral(" (") +
                          *codigo + QLatin1Char(')'));
            } else {
                Log::line(QStringLiteral("⚠️ No se encontró configuración para código: ") + *codigo);
            }
        } else {
            Log::line(QStringLiteral("⚠️ No hay país configurado en BD, usando Perú (default)"));
        }
    } catch (const std::exception &e) {
        // Caught here so that a failed read does not escape from the constructor and prevent the
        // service from existing.
        Log::line(QStringLiteral("⚠️ Error cargando país desde BD: ") + errorText(e));
    }
    // Emitted after every load, even one that changed nothing, so listeners must not take it as
    // proof of a new country.
    Q_EMIT changed();
}

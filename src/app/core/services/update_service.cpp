/*
 * Fetches the version manifest, compares its build number with the program's own and reports a
 * newer build through a callback. checkForUpdates() first rejects an empty or disallowed address,
 * then starts the GET; finish() receives the reply, parses it and decides. Failures on the way are
 * logged and become an empty answer. Both steps answer through one helper that first checks
 * whether the caller's context object still exists.
 */
#include "core/services/update_service.h"

#include "core/services/build_info.h"
#include "core/services/red_biblioteca.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A null QPointer means either that no context was given or that it has been destroyed; hadContext
// tells the two apart. Without a context the callback still runs, and an empty callback is
// skipped.
void answer(const QPointer<QObject> &context, bool hadContext, const UpdateService::Callback &done,
            const std::optional<UpdateInfo> &info)
{
    if (hadContext && !context)
        return;
    if (done)
        done(info);
}

} // namespace

UpdateService::Config UpdateService::defaultConfig()
{
    return Config{.manifestUrl = QUrl(QString::fromUtf8(BuildInfo::kUpdateUrl)),
                  .version = QString::fromUtf8(BuildInfo::kVersion),
                  .buildNumber = QString::fromUtf8(BuildInfo::kBuildNumber)};
}

UpdateService::UpdateService(QObject *parent) : UpdateService(defaultConfig(), parent) {}

UpdateService::UpdateService(Config config, QObject *parent) : QObject(parent), m_config(std::move(config)) {}

UpdateService::~UpdateService() = default;

qint64 UpdateService::buildNumberOf(const QString &text)
{
    // At most 18 digits, so the value fits a qint64 and the conversion cannot overflow. "+7" gives
    // 7, while "1.2" and a 19-digit number give 0.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!decimal.match(text).hasMatch())
        return 0;
    return text.toLongLong();
}

bool UpdateService::isAllowedManifestUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Compared as text because esLoopback() recognises numeric addresses, not names; this also
    // accepts localhost without opening the network library.
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // An address the network library cannot be opened to check is refused.
    try {
        return Red::get().esLoopback(url.host());
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ ") + errorText(e));
        return false;
    }
}

// The answer may come before this method returns: an empty address, a refused one or a library
// that fails to load calls `done` directly. Otherwise it comes later from finish().
void UpdateService::checkForUpdates(QObject *context, Callback done)
{
    const QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    if (m_config.manifestUrl.isEmpty()) {
        Log::line(QStringLiteral("ℹ️ Búsqueda de actualizaciones desactivada: no hay dirección de manifiesto"));
        answer(guard, hadContext, done, std::nullopt);
        return;
    }

    const qint64 propio = buildNumberOf(m_config.buildNumber);
    Log::line(QStringLiteral("📱 Versión actual: ") + m_config.version + QStringLiteral(" (build ") +
              QString::number(propio) + QStringLiteral(")"));

    if (!isAllowedManifestUrl(m_config.manifestUrl)) {
        Log::line(QStringLiteral("❌ Error al verificar actualizaciones: ") +
                  AppError(QStringLiteral("La dirección del manifiesto debe usar https")).text());
        answer(guard, hadContext, done, std::nullopt);
        return;
    }

    try {
        // The service itself owns the request, so destroying it drops the pending reply and the
        // captured `this` is not used afterwards; `done` is not called in that case. The context
        // is guarded separately, by the QPointer.
        Red::get().obtener(this, m_config.manifestUrl, m_config.timeoutMs,
                           [this, guard, hadContext, done](const RespuestaRed &r) { finish(r, guard, hadContext, done); });
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al verificar actualizaciones: ") + errorText(e));
        answer(guard, hadContext, done, std::nullopt);
    }
}

void UpdateService::finish(const RespuestaRed &reply, const QPointer<QObject> &context, bool hadContext,
                           const Callback &done)
{
    std::optional<UpdateInfo> result;
    try {
        // Tested before the status, so that a timeout is logged with its limit (5000 ms reads as 5
        // s) instead of the network library's general error text.
        if (reply.agotada)
            throw AppError(QStringLiteral("Tiempo de espera agotado (%1 s)").arg(m_config.timeoutMs / 1000.0));
        if (!reply.estado)
            throw AppError(reply.error);
        // Any other status, even another 2xx, ends here with a warning, and its body is not
        // parsed.
        if (*reply.estado != 200) {
            Log::line(QStringLiteral("⚠️ No se pudo obtener info de actualización (") + QString::number(*reply.estado) +
                      QStringLiteral(")"));
            answer(context, hadContext, done, std::nullopt);
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.cuerpo, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw AppError(QStringLiteral("El manifiesto no es JSON válido: ") + parseError.errorString());
        if (!doc.isObject())
            throw AppError(QStringLiteral("El manifiesto no es un objeto JSON"));
        const UpdateInfo info = UpdateInfo::fromJson(doc.object());
        Log::line(QStringLiteral("🌐 Última versión: ") + info.version + QStringLiteral(" (build ") +
                  QString::number(info.build) + QStringLiteral(")"));
        // Strictly greater: with own build 12, a manifest build of 12 gives no answer and 13 is
        // offered. An own number that is not a decimal integer counts as 0, so any positive build
        // is then newer.
        if (info.build > buildNumberOf(m_config.buildNumber)) {
            Log::line(QStringLiteral("✅ Actualización disponible: ") + info.version);
            result = info;
        } else {
            Log::line(QStringLiteral("ℹ️ App actualizada, no hay nuevas versiones"));
        }
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al verificar actualizaciones: ") + errorText(e));
        result.reset();
    }
    answer(context, hadContext, done, result);
}

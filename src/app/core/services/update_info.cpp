/*
 * Turns the manifest's JSON object into an UpdateInfo, checking each key's presence and type as it
 * goes. The first key that fails raises an AppError naming it, so a caller gets a complete record
 * or none.
 */
#include "core/services/update_info.h"

#include "core/utils/app_error.h"

#include <QJsonValue>
#include <cmath>

namespace {

QJsonValue requerida(const QJsonObject &json, const QString &clave)
{
    const QJsonValue v = json.value(clave);
    if (v.isUndefined() || v.isNull())
        throw AppError(QStringLiteral("Falta la clave \"%1\" en el manifiesto").arg(clave));
    return v;
}

QString texto(const QJsonObject &json, const QString &clave)
{
    const QJsonValue v = requerida(json, clave);
    if (!v.isString())
        throw AppError(QStringLiteral("La clave \"%1\" del manifiesto no es un texto").arg(clave));
    return v.toString();
}

} // namespace

UpdateInfo UpdateInfo::fromJson(const QJsonObject &json)
{
    UpdateInfo info;
    info.version = texto(json, QStringLiteral("version"));

    const QJsonValue build = requerida(json, QStringLiteral("build"));
    const double numero = build.toDouble();
    // JSON numbers arrive as doubles: accept only whole values that an integer holds exactly.
    if (!build.isDouble() || std::trunc(numero) != numero || std::fabs(numero) > 9007199254740992.0)
        throw AppError(QStringLiteral("La clave \"build\" del manifiesto no es un número entero"));
    info.build = qint64(numero);

    info.downloadUrl = texto(json, QStringLiteral("download_url"));

    // Read without requerida() because an absent or null changelog is allowed and leaves the field
    // empty.
    const QJsonValue changelog = json.value(QStringLiteral("changelog"));
    if (changelog.isString())
        info.changelog = changelog.toString();
    else if (!changelog.isUndefined() && !changelog.isNull())
        throw AppError(QStringLiteral("La clave \"changelog\" del manifiesto no es un texto"));
    return info;
}

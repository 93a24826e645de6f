/*
 * Holds the fixed avatar presets and palette, and converts colours to and from text. Both lists
 * are local statics, built on the first call and returned by reference, so callers share one copy.
 * getById searches the presets in order and hands out a copy of the match.
 */
#include "modules/configuracion/models/avatar_config.h"

const QList<AvatarConfig> &AvatarConfig::avatares()
{
    // Lucide icons (outlined by nature), drawn through IconRegistry.
    static const QList<AvatarConfig> lista = {
        {kIniciales, QStringLiteral("Iniciales"), QStringLiteral("type")},
        {QStringLiteral("icon_user"), QStringLiteral("Usuario"), QStringLiteral("user")},
        {QStringLiteral("icon_wrench"), QStringLiteral("Llave"), QStringLiteral("wrench")},
        {QStringLiteral("icon_tools"), QStringLiteral("Herramientas"), QStringLiteral("hammer")},
        {QStringLiteral("icon_settings"), QStringLiteral("Configuración"), QStringLiteral("settings")},
        {QStringLiteral("icon_laptop"), QStringLiteral("Laptop"), QStringLiteral("laptop")},
        {QStringLiteral("icon_phone"), QStringLiteral("Teléfono"), QStringLiteral("smartphone")},
        {QStringLiteral("icon_shield"), QStringLiteral("Escudo"), QStringLiteral("shield")},
        {QStringLiteral("icon_star"), QStringLiteral("Estrella"), QStringLiteral("star")},
        {QStringLiteral("icon_zap"), QStringLiteral("Rayo"), QStringLiteral("zap")},
        {QStringLiteral("icon_cpu"), QStringLiteral("Procesador"), QStringLiteral("cpu")},
        {QStringLiteral("icon_briefcase"), QStringLiteral("Maletín"), QStringLiteral("briefcase")},
    };
    return lista;
}

const QList<QColor> &AvatarConfig::colores()
{
    static const QList<QColor> lista = {
        QColor(0xFF3B82F6u), QColor(0xFF10B981u), QColor(0xFFF59E0Bu), QColor(0xFFEF4444u),
        QColor(0xFF8B5CF6u), QColor(0xFFEC4899u), QColor(0xFF14B8A6u), QColor(0xFFF97316u),
        QColor(0xFF06B6D4u), QColor(0xFF6366F1u), QColor(0xFFA855F7u), QColor(0xFF84CC16u),
    };
    return lista;
}

std::optional<AvatarConfig> AvatarConfig::getById(const QString &id)
{
    for (const AvatarConfig &a : avatares())
        if (a.id == id)
            return a;
    return std::nullopt;
}

QColor AvatarConfig::getColorByHex(const QString &texto)
{
    QString hex = texto;
    hex.remove(QLatin1Char('#'));
    bool ok = false;
    // With six digits the prefix becomes the alpha byte: "#3B82F6" is read as FF3B82F6, opaque.
    // Parsing fails on other characters and on numbers beyond 64 bits.
    const quint64 v = (QStringLiteral("FF") + hex).toULongLong(&ok, 16);
    if (!ok)
        return QColor(0xFF3B82F6u);
    // Eight digits bring their own alpha: "#803B82F6" is read as FF803B82F6, and the mask drops
    // the added FF, leaving 80 as alpha.
    const quint32 argb = quint32(v & 0xFFFFFFFFu);
    // fromRgba keeps the alpha byte, which the QColor(QRgb) constructor ignores.
    return QColor::fromRgba(argb);
}

QString AvatarConfig::colorToHex(const QColor &color)
{
    // Each channel is padded to two digits, so red 5 gives "05". Alpha is not written: a
    // translucent colour comes back opaque from getColorByHex.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

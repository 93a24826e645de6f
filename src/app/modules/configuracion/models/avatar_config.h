#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// The avatar presets and the colour palette of the users' avatars. `icono` is the ligature name
// of a glyph of the Material icon font (see MaterialIcons::icon).
struct AvatarConfig {
    QString id;
    QString nombre;
    QString icono;

    static inline const QString kIniciales = QStringLiteral("initials");

    // The twelve presets in the chooser's order ("initials" first).
    static const QList<AvatarConfig> &avatares();
    // The twelve palette colours; the first is a new user's colour.
    static const QList<QColor> &colores();
    // Exact comparison; nothing when no preset has the id.
    static std::optional<AvatarConfig> getById(const QString &id);
    // Every "#" removed, "FF" put in front, read as one hexadecimal number of alpha, red, green
    // and blue; #3B82F6 when the text does not parse.
    static QColor getColorByHex(const QString &texto);
    // "#" and six upper-case hexadecimal digits of red, green and blue.
    static QString colorToHex(const QColor &color);
};

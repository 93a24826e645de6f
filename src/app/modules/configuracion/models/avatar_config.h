#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// The avatar presets and the colour palette of the users' avatars. `icono` is the name of a
// bundled Lucide icon (see IconRegistry).
struct AvatarConfig {
    QString id;
    QString nombre;
    QString icono;

    static inline const QString kIniciales = QStringLiteral("initials");

    // The twelve presets in the chooser's order ("initials" first).
    static const QList<AvatarConfig> &avatares();
    // The twelve palette colours; the first is a new user's colour.
    static const QList<QColor> &colores();
    // The icon of an id that names no preset: an outlined person.
    static inline const QString kIconoPorDefecto = QStringLiteral("user");

    // Exact comparison; nothing when no preset has the id.
    static std::optional<AvatarConfig> getById(const QString &id);
    // Every "#" removed, "FF" put in front, read as one hexadecimal number of alpha, red, green
    // and blue; #3B82F6 when the text does not parse.
    static QColor getColorByHex(const QString &texto);
    // "#" and six upper-case hexadecimal digits of red, green and blue.
    static QString colorToHex(const QColor &color);
};

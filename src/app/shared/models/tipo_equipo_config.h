#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// An equipment type of the settings (`tipos_equipo`); `icono` is a key of TipoEquipoIconos.
// Devices name their type by `nombre`.
struct TipoEquipoConfig {
    std::optional<qint64> id;
    QString nombre;
    std::optional<QString> descripcion;
    std::optional<QString> icono;
    bool activo = true;
    qint64 orden = 0;
    QDateTime createdAt = QDateTime::currentDateTime();

    static TipoEquipoConfig fromMap(const QVariantMap &map);

    // Arguments given as nothing keep the old value; activo and orden are always kept, and an
    // updatedAt is accepted but not kept.
    struct Changes {
        std::optional<QDateTime> createdAt;
        std::optional<QString> descripcion;
        std::optional<QString> icono;
        std::optional<qint64> id;
        std::optional<QString> nombre;
        std::optional<QDateTime> updatedAt;
    };
    TipoEquipoConfig copyWith(const Changes &c) const;

    bool operator==(const TipoEquipoConfig &o) const;
    QString toString() const;
};

size_t qHash(const TipoEquipoConfig &t, size_t seed = 0);

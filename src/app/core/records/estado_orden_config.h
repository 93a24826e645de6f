#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// A custom order state of the settings (`estados_orden_custom`).
struct EstadoOrdenConfig {
    std::optional<qint64> id;
    QString clave;
    QString nombre;
    std::optional<QString> descripcion;
    QString color;  // "#RRGGBB"
    std::optional<QString> icono;
    qint64 orden = 0;
    bool activo = true;
    QDateTime createdAt = QDateTime::currentDateTime();

    static EstadoOrdenConfig fromMap(const QVariantMap &map);

    // Arguments given as nothing keep the old value; clave, icono and activo are always kept, and
    // an updatedAt is accepted but not kept.
    struct Changes {
        std::optional<QString> color;
        std::optional<QDateTime> createdAt;
        std::optional<QString> descripcion;
        std::optional<qint64> id;
        std::optional<QString> nombre;
        std::optional<qint64> orden;
        std::optional<QDateTime> updatedAt;
    };
    EstadoOrdenConfig copyWith(const Changes &c) const;

    // False for the five fixed order-state keys in any letter case.
    static bool isClaveValida(const QString &clave);
    QString displayName() const;
    bool operator==(const EstadoOrdenConfig &o) const;
    QString toString() const;
};

size_t qHash(const EstadoOrdenConfig &e, size_t seed = 0);

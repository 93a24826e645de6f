#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// A payment method of the settings (`metodos_pago`); `icono` is a key of MetodoPagoIconos.
struct MetodoPagoConfig {
    std::optional<qint64> id;
    QString nombre;
    std::optional<QString> descripcion;
    std::optional<QString> icono;
    bool requiereReferencia = false;
    bool activo = true;
    qint64 orden = 0;
    QDateTime createdAt = QDateTime::currentDateTime();

    static MetodoPagoConfig fromMap(const QVariantMap &map);

    // Arguments given as nothing keep the old value; activo and orden are always kept, and an
    // updatedAt is accepted but not kept.
    struct Changes {
        std::optional<QDateTime> createdAt;
        std::optional<QString> descripcion;
        std::optional<QString> icono;
        std::optional<qint64> id;
        std::optional<QString> nombre;
        std::optional<bool> requiereReferencia;
        std::optional<QDateTime> updatedAt;
    };
    MetodoPagoConfig copyWith(const Changes &c) const;

    bool operator==(const MetodoPagoConfig &o) const;
    QString toString() const;
};

size_t qHash(const MetodoPagoConfig &m, size_t seed = 0);

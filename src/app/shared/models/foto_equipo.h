#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// One stored photo of a device, by the full path of its file.
struct FotoEquipo {
    std::optional<qint64> id;
    qint64 equipoId = 0;
    QString rutaFoto;
    std::optional<QString> descripcion;
    std::optional<QDateTime> fechaCaptura;

    static FotoEquipo fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    FotoEquipo copyWith(std::optional<qint64> newId) const;
    bool operator==(const FotoEquipo &o) const;
    QString toString() const;
};

size_t qHash(const FotoEquipo &f, size_t seed = 0);

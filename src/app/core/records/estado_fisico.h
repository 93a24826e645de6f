/*
 * Declares a plain record that callers fill field by field before calling toMap.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// The physical condition and accessories recorded at intake. Written only.
struct EstadoFisico {
    std::optional<qint64> id;
    qint64 equipoId = 0;
    QString descripcionEstado;
    QString accesoriosEntregados;
    QString observaciones;
    // The moment the object is built, unless the caller sets another.
    QDateTime fechaRegistro = QDateTime::currentDateTime();
    std::optional<QString> registradoPor;

    QVariantMap toMap() const;
    // Ignores fechaRegistro and registradoPor.
    bool operator==(const EstadoFisico &o) const;
    QString toString() const;
};

size_t qHash(const EstadoFisico &e, size_t seed = 0);

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// A customer as read from `clientes`. Read only: customers are written from column maps, and the
// fiscal columns are handled on the row map by the customer pages.
struct Cliente {
    std::optional<qint64> id;
    QString nombre;
    std::optional<QString> apellido;
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> direccion;
    std::optional<QString> notas;
    QDateTime fechaCreacion = QDateTime::currentDateTime();

    static Cliente fromMap(const QVariantMap &map);
    QString toString() const;
};

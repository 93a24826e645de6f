#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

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
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static Cliente fromRow(const ResultRow &row);
    QString toString() const;

    // How every screen names a customer: name and surname ("Ana Pérez"), trimmed; either alone
    // when the other is empty.
    static QString nombreCompleto(const QString &nombre, const QString &apellido);
    QString nombreCompleto() const { return nombreCompleto(nombre, apellido.value_or(QString())); }
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(Cliente, Q_RELOCATABLE_TYPE);

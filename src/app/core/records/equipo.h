#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

// A customer's device (`equipos`). `tipo` holds the name of an equipment type, or typed text.
struct Equipo {
    std::optional<qint64> id;
    qint64 clienteId = 0;
    QString tipo;
    std::optional<QString> marca;
    std::optional<QString> modelo;
    std::optional<QString> numeroSerie;
    std::optional<QString> observaciones;
    QDateTime createdAt = QDateTime::currentDateTime();
    QDateTime updatedAt = QDateTime::currentDateTime();

    static Equipo fromMap(const QVariantMap &map);
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static Equipo fromRow(const ResultRow &row);
    QVariantMap toMap() const;

    // Arguments given as nothing keep the old value; updatedAt defaults to now, not the old value.
    struct Changes {
        std::optional<qint64> clienteId;
        std::optional<qint64> id;
        std::optional<QString> marca;
        std::optional<QString> modelo;
        std::optional<QString> numeroSerie;
        std::optional<QString> observaciones;
        std::optional<QString> tipo;
        std::optional<QDateTime> updatedAt;
    };
    Equipo copyWith(const Changes &c) const;

    QString descripcionCorta() const;
    // "tipo - marca modelo", leaving out what is missing (a list builds it from its own texts).
    static QString descripcionCorta(const QString &tipo, const std::optional<QString> &marca,
                                    const std::optional<QString> &modelo);
    bool operator==(const Equipo &o) const;
    QString toString() const;
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(Equipo, Q_RELOCATABLE_TYPE);

size_t qHash(const Equipo &e, size_t seed = 0);

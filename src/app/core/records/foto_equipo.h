#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

// One stored photo of a device, by the full path of its file.
struct FotoEquipo {
    std::optional<qint64> id;
    qint64 equipoId = 0;
    QString rutaFoto;
    std::optional<QString> descripcion;
    std::optional<QDateTime> fechaCaptura;

    static FotoEquipo fromMap(const QVariantMap &map);
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static FotoEquipo fromRow(const ResultRow &row);
    QVariantMap toMap() const;
    FotoEquipo copyWith(std::optional<qint64> newId) const;
    bool operator==(const FotoEquipo &o) const;
    QString toString() const;
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(FotoEquipo, Q_RELOCATABLE_TYPE);

size_t qHash(const FotoEquipo &f, size_t seed = 0);

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

// A solved technical case kept for future reference (`casos_tecnicos`).
struct CasoTecnico {
    std::optional<qint64> id;
    QString tituloTecnico;
    std::optional<QString> tipoEquipo;
    std::optional<QString> descripcionFalla;
    QString solucion;
    std::optional<qint64> ordenIdOrigen;  // none for a case made by hand
    QDateTime createdAt = QDateTime::currentDateTime();

    static CasoTecnico fromMap(const QVariantMap &map);
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static CasoTecnico fromRow(const ResultRow &row);
    // `id` only when present; absent values as NULL; created_at as ISO-8601.
    QVariantMap toMap() const;
    // createdAt is not compared.
    bool operator==(const CasoTecnico &o) const;
    QString toString() const;
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(CasoTecnico, Q_RELOCATABLE_TYPE);

size_t qHash(const CasoTecnico &c, size_t seed = 0);

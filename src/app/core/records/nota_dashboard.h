#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

// A quick note of the dashboard (`notas_dashboard`).
struct NotaDashboard {
    std::optional<qint64> id;
    QString texto;
    QDateTime createdAt = QDateTime::currentDateTime();
    bool resuelta = false;

    static NotaDashboard fromMap(const QVariantMap &map);
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static NotaDashboard fromRow(const ResultRow &row);
    // `id` only when present; resuelta as 1 or 0; created_at as ISO-8601.
    QVariantMap toMap() const;
    // createdAt is not compared.
    bool operator==(const NotaDashboard &o) const;
    QString toString() const;
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(NotaDashboard, Q_RELOCATABLE_TYPE);

size_t qHash(const NotaDashboard &n, size_t seed = 0);

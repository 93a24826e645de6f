#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// A quick note of the dashboard (`notas_dashboard`).
struct NotaDashboard {
    std::optional<qint64> id;
    QString texto;
    QDateTime createdAt = QDateTime::currentDateTime();
    bool resuelta = false;

    static NotaDashboard fromMap(const QVariantMap &map);
    // `id` only when present; resuelta as 1 or 0; created_at as ISO-8601.
    QVariantMap toMap() const;
    // createdAt is not compared.
    bool operator==(const NotaDashboard &o) const;
    QString toString() const;
};

size_t qHash(const NotaDashboard &n, size_t seed = 0);

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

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
    // `id` only when present; absent values as NULL; created_at as ISO-8601.
    QVariantMap toMap() const;
    // createdAt is not compared.
    bool operator==(const CasoTecnico &o) const;
    QString toString() const;
};

size_t qHash(const CasoTecnico &c, size_t seed = 0);

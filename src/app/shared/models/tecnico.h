#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// A user of the program (`tecnicos`): administrator ("admin") or technician ("tecnico").
// `pinHash` holds the stored PIN digest, never the PIN.
struct Tecnico {
    std::optional<qint64> id;
    QString nombre;
    QString pinHash;
    QString rol = QStringLiteral("tecnico");
    bool activo = true;
    QDateTime createdAt = QDateTime::currentDateTime();
    QDateTime updatedAt = QDateTime::currentDateTime();
    std::optional<QString> email;
    std::optional<QString> telefono;
    std::optional<QString> fotoPath;
    QString avatarType = QStringLiteral("initials");
    QString avatarColor = QStringLiteral("#3B82F6");

    static Tecnico fromMap(const QVariantMap &map);
    QVariantMap toMap() const;

    struct Changes {
        std::optional<QString> avatarColor;
        std::optional<QString> avatarType;
        std::optional<QString> email;
        std::optional<QString> fotoPath;
        std::optional<QString> nombre;
        std::optional<QString> pinHash;
        std::optional<QString> telefono;
    };
    // id, rol, activo and createdAt are always kept.
    Tecnico copyWith(const QDateTime &newUpdatedAt, const Changes &c = {}) const;

    bool isAdmin() const { return rol == QLatin1String("admin"); }
    QString iniciales() const;
    bool tieneFoto() const { return fotoPath && !fotoPath->isEmpty(); }
    bool operator==(const Tecnico &o) const;
    QString toString() const;
};

size_t qHash(const Tecnico &t, size_t seed = 0);

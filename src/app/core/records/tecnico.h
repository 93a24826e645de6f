#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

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
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static Tecnico fromRow(const ResultRow &row);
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
    // The rol text as a role label, for a user whose rol_id names no role: "Administrador" for
    // "admin", "Técnico" for "tecnico", any other text with its first character in upper case.
    static QString textoRol(const QString &rol);
    // The first letters of the first two words of the name that hold a letter; "?" when none.
    QString iniciales() const;
    bool tieneFoto() const { return fotoPath && !fotoPath->isEmpty(); }
    bool operator==(const Tecnico &o) const;
    QString toString() const;
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(Tecnico, Q_RELOCATABLE_TYPE);

size_t qHash(const Tecnico &t, size_t seed = 0);

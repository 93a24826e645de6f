#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// A row of one of the settings' two icon catalogues, whose tables have the same columns but one:
// an equipment type (`tipos_equipo`, `icono` a key of TipoEquipoIconos; devices name their type by
// `nombre`) or a payment method (`metodos_pago`, `icono` a key of MetodoPagoIconos), which alone
// stores whether a payment needs a reference number. A type's `requiereReferencia` stays false.
struct ElementoCatalogo {
    enum class Catalogo { TiposEquipo, MetodosPago };
    // Whether the catalogue's table has the `requiere_referencia` column.
    static bool conReferencia(Catalogo catalogo) { return catalogo == Catalogo::MetodosPago; }

    std::optional<qint64> id;
    QString nombre;
    std::optional<QString> descripcion;
    std::optional<QString> icono;
    bool requiereReferencia = false;
    bool activo = true;
    qint64 orden = 0;
    QDateTime createdAt = QDateTime::currentDateTime();

    // A row of the given catalogue's table; the reference flag is required where it is stored.
    static ElementoCatalogo fromMap(const QVariantMap &map, Catalogo catalogo);

    // Arguments given as nothing keep the old value; activo and orden are always kept, and an
    // updatedAt is accepted but not kept.
    struct Changes {
        std::optional<QDateTime> createdAt;
        std::optional<QString> descripcion;
        std::optional<QString> icono;
        std::optional<qint64> id;
        std::optional<QString> nombre;
        std::optional<bool> requiereReferencia;
        std::optional<QDateTime> updatedAt;
    };
    ElementoCatalogo copyWith(const Changes &c) const;

    // Equal by id, name, reference flag, active flag and position.
    bool operator==(const ElementoCatalogo &o) const;
    QString toString() const;
};

size_t qHash(const ElementoCatalogo &e, size_t seed = 0);

#pragma once

#include "core/records/config_map.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The workshop record over the 26 "taller." configuration keys. Every field may be absent;
// absent and empty are kept apart when reading (a stored empty text stays empty).
struct TallerConfig {
    std::optional<QString> nombreComercial;
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> direccion;
    std::optional<QString> logoPath;
    std::optional<QString> paisCodigo;
    std::optional<QString> paisNombre;
    std::optional<QString> moneda;
    std::optional<QString> simboloMoneda;
    std::optional<QString> formatoFecha;
    std::optional<QString> codigoTelefono;
    std::optional<QString> rut;
    std::optional<QString> cuit;
    std::optional<QString> ruc;
    std::optional<QString> nit;
    std::optional<QString> rfc;
    std::optional<QString> tipoImpuesto;
    std::optional<double> tasaImpuesto;  // percent
    std::optional<bool> impuestoHabilitado;
    std::optional<bool> requiereAnticipo;
    std::optional<double> porcentajeAnticipo;
    std::optional<qint64> plazoPagoDias;
    std::optional<double> descuentoPagoAnticipado;
    std::optional<QString> notasPoliticas;
    std::optional<QDateTime> configuredAt;
    std::optional<QDateTime> updatedAt;

    // The 26 keys in field order.
    static const QStringList &claves();

    // Missing keys leave fields absent; numbers, flags and times that do not parse too.
    // `impuestoHabilitado` is false (not absent) when its key is missing.
    static TallerConfig fromConfigMap(const ConfigMap &valores);
    // All 26 keys as text: "" for absent, "true"/"false" for flags (absent tax switch "false"),
    // reals in their shortest form with at least one decimal ("18.0"), times as ISO-8601.
    ConfigMap toConfigMap() const;

    // Arguments given as nothing keep the old value.
    struct Changes {
        std::optional<QDateTime> configuredAt;
        std::optional<QString> rut;
        std::optional<QString> cuit;
        std::optional<QString> ruc;
        std::optional<QString> nit;
        std::optional<QString> rfc;
        std::optional<QDateTime> updatedAt;
    };
    TallerConfig copyWith(const Changes &c) const;

    // The currency and tax in force: each of moneda, simboloMoneda, tipoImpuesto and tasaImpuesto
    // as stored, or, where it is absent or empty, the value of the stored country's preset (what
    // saving the workshop section for that country stores). Without a known country: unchanged.
    TallerConfig conValoresDelPais() const;

    // The fiscal identifier of the workshop's country (UY rut, AR cuit, PE ruc, CO nit, MX rfc).
    std::optional<QString> identificadorFiscal() const;
    QString labelIdentificadorFiscal() const;
    // A non-empty name and a country code (an empty code counts).
    bool isConfigured() const;
    QString toString() const;

    // The text form the configuration table keeps for a real: shortest round-trip digits,
    // ".0" appended to whole numbers.
    static QString realATexto(double v);
};

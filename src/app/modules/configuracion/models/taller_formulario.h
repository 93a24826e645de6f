#pragma once

#include "core/records/pais_config.h"
#include "core/records/taller_config.h"

#include <QString>
#include <optional>

// What the settings' workshop section edits, apart from any widget: the business data, the logo,
// the country (which brings currency, phone code and tax), the tax switch and the fiscal
// identifier; filled from the workshop record and turned back into the record a save writes.
struct TallerFormulario {
    QString nombreComercial;
    QString telefono;
    QString email;
    QString direccion;
    QString identificadorFiscal;
    std::optional<QString> logoPath;
    std::optional<PaisConfig> pais;
    bool impuestoHabilitado = false;

    static inline const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

    // The form as the section shows a stored record; a country code no preset has leaves the
    // country unselected.
    static TallerFormulario desde(const TallerConfig &config);

    // `base` with the section's fields replaced: the four business texts trimmed, the logo path
    // ("" when none), the country's code, name and phone code, the date format and the tax
    // switch; the fiscal identifier only under the selected country's own key (UY rut, AR cuit,
    // PE ruc, CO nit, MX rfc). The country's currency, symbol, tax name and rate replace those of
    // `base` only when the country differs from base's; otherwise base's stay (each one still
    // unset taking the preset's). Every other field keeps its value. Needs a country.
    TallerConfig aplicarA(const TallerConfig &base) const;

    // Whether the record keeps a fiscal identifier for this country (only then the section
    // offers the field).
    static bool guardaIdentificadorFiscal(const QString &codigoPais);

    // The phone after a country was picked: the new phone code alone when the phone is empty;
    // else the phone without the first preset's code it starts with (in list order), behind the
    // new code and a blank.
    static QString telefonoParaPais(const QString &telefono, const PaisConfig &pais);

    // The section's checks: the message under the field, or "" when the value is fine.
    static QString validarNombre(const QString &nombre);
    static QString validarTelefono(const QString &telefono);
    static QString validarEmail(const QString &email);
    static QString validarPais(const std::optional<PaisConfig> &pais);
};

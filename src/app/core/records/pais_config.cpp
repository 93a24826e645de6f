/*
 * Builds the settings' country list once from the regional presets and answers lookups by code.
 * The first call to paises() fills a function-local static that later calls share by reference;
 * buscarPorCodigo() walks that list and returns a copy of its match.
 */
#include "core/records/pais_config.h"

#include "core/regional/regional_config.h"

#include <cmath>

const QList<PaisConfig> &PaisConfig::paises()
{
    // The regional presets, less the North American ones the workshop settings do not offer.
    static const QList<PaisConfig> lista = [] {
        QList<PaisConfig> out;
        for (const RegionalConfig &r : RegionalConfigs::configs()) {
            if (r.countryCode == QLatin1String("US") || r.countryCode == QLatin1String("CA"))
                continue;
            // The preset holds the rate as a fraction and the record as a percentage. Rounding
            // removes binary residue (0.07 × 100 gives 7.000000000000001, stored as 7.0) and
            // leaves a whole percent.
            out.append({.codigo = r.countryCode,
                        .nombre = r.countryName,
                        .bandera = r.flag,
                        .moneda = r.currencyCode,
                        .simboloMoneda = r.currencySymbol,
                        .formatoFecha = r.dateFormat,
                        .codigoTelefono = r.phoneCode,
                        .tipoImpuesto = r.taxName,
                        .tasaImpuesto = std::round(r.taxRate * 100.0),
                        .labelIdentificadorFiscal = r.taxIdName});
        }
        return out;
    }();
    return lista;
}

std::optional<PaisConfig> PaisConfig::buscarPorCodigo(const QString &codigo)
{
    // Both sides are folded, so "pe" finds "PE".
    const QString buscado = codigo.toUpper();
    for (const PaisConfig &p : paises())
        if (p.codigo.toUpper() == buscado)
            return p;
    return std::nullopt;
}

QString PaisConfig::toString() const
{
    return bandera + QLatin1Char(' ') + nombre + QStringLiteral(" (") + codigo + QLatin1Char(')');
}

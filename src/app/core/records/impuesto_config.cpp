/*
 * Builds the tax setting from stored configuration texts, trying the sources of the rate in a
 * fixed order.
 */
#include "core/records/impuesto_config.h"

#include "core/records/pais_config.h"

#include <QtNumeric>

QStringList ImpuestoConfig::claves()
{
    return {kClaveHabilitado, kClaveTasa, kClaveTasaAnterior, kClavePais};
}

namespace {

std::optional<double> tasaDe(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok && qIsFinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

ImpuestoConfig ImpuestoConfig::fromConfigMap(const ConfigMap &valores)
{
    ImpuestoConfig c;
    c.habilitado = valores.value(kClaveHabilitado) == QLatin1String("true");
    // A stored "0" is a number, so it wins over the country's preset.
    if (const std::optional<double> tasa = tasaDe(valores.value(kClaveTasa)))
        c.tasa = *tasa;
    else if (const std::optional<PaisConfig> pais = PaisConfig::buscarPorCodigo(valores.value(kClavePais)))
        c.tasa = pais->tasaImpuesto;
    else
        c.tasa = tasaDe(valores.value(kClaveTasaAnterior)).value_or(0.0);
    return c;
}

/*
 * Builds the tax setting from the stored texts, turning anything but a finite number into a rate
 * of 0 so that impuestoSobre cannot yield NaN from it.
 */
#include "modules/configuracion/models/impuesto_config.h"

#include <QtNumeric>

QStringList ImpuestoConfig::claves()
{
    return {kClaveHabilitado, kClaveTasa, kClaveTasaAnterior};
}

ImpuestoConfig ImpuestoConfig::fromConfigMap(const ConfigMap &valores)
{
    ImpuestoConfig c;
    c.habilitado = valores.value(kClaveHabilitado) == QLatin1String("true");
    QString texto = valores.value(kClaveTasa).trimmed();
    // Only a blank text falls back; an unreadable one gives 0.
    if (texto.isEmpty())
        texto = valores.value(kClaveTasaAnterior).trimmed();
    bool ok = false;
    const double tasa = texto.toDouble(&ok);
    c.tasa = ok && qIsFinite(tasa) ? tasa : 0.0;
    return c;
}

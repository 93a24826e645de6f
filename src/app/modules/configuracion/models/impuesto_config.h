#pragma once

#include "core/database/config_map.h"

#include <QStringList>

// The tax setting that order amounts use. The settings write the rate under
// `taller.tasa_impuesto`; databases that never saved a rate there still carry the seeded
// `taller.impuesto_tasa`, which is read only while the first key is missing or empty.
struct ImpuestoConfig {
    bool habilitado = false;
    double tasa = 0.0;  // percent

    static inline const QString kClaveHabilitado = QStringLiteral("taller.impuesto_habilitado");
    static inline const QString kClaveTasa = QStringLiteral("taller.tasa_impuesto");
    static inline const QString kClaveTasaAnterior = QStringLiteral("taller.impuesto_tasa");

    // The keys to read for fromConfigMap.
    static QStringList claves();
    // Tax on when the switch is exactly "true"; a rate that is missing or not a number is 0.
    static ImpuestoConfig fromConfigMap(const ConfigMap &valores);

    // The tax on a taxable base (subtotal − discount): base × tasa / 100 while enabled, else 0.
    double impuestoSobre(double base) const { return habilitado ? base * (tasa / 100.0) : 0.0; }
};

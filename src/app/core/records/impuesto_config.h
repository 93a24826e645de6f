#pragma once

#include "core/records/config_map.h"

#include <QStringList>

// The tax setting that order amounts use. The settings write the rate under
// `taller.tasa_impuesto`. While that key holds no number, the rate is the stored country's
// preset (the rate the settings then show, see TallerConfig::conValoresDelPais), and without a
// known country the seeded `taller.impuesto_tasa` of older databases.
struct ImpuestoConfig {
    bool habilitado = false;
    double tasa = 0.0;  // percent

    static inline const QString kClaveHabilitado = QStringLiteral("taller.impuesto_habilitado");
    static inline const QString kClaveTasa = QStringLiteral("taller.tasa_impuesto");
    static inline const QString kClaveTasaAnterior = QStringLiteral("taller.impuesto_tasa");
    static inline const QString kClavePais = QStringLiteral("taller.pais_codigo");

    // The keys to read for fromConfigMap.
    static QStringList claves();
    // Tax on when the switch is exactly "true"; the rate as above, 0 when none is found.
    static ImpuestoConfig fromConfigMap(const ConfigMap &valores);

    // The tax on a taxable base (subtotal − discount): base × tasa / 100 while enabled, else 0.
    double impuestoSobre(double base) const { return habilitado ? base * (tasa / 100.0) : 0.0; }
};

#pragma once

#include "core/records/taller_config.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The rules of the currency, tax and payment-policy cards of the settings' "Pagos" section,
// apart from any widget: what each card shows of the workshop record, what it refuses and which
// "taller." keys (without the prefix) it writes.
class ConfiguracionAdicionalReglas {
public:
    using Campos = QList<QPair<QString, QString>>;

    // --- Currency card ---
    // "UYU ($U)"; the code alone without a symbol; "No configurada" when nothing is stored.
    static QString subtituloMoneda(const TallerConfig &c);
    // "Moneda y símbolo son obligatorios" when either is empty; nothing when fine.
    static std::optional<QString> validarMoneda(const QString &codigo, const QString &simbolo);
    // moneda (trimmed, capitals), simbolo_moneda (trimmed).
    static Campos camposMoneda(const QString &codigo, const QString &simbolo);

    // --- Tax card ---
    // "IVA 22.0%"; "IVA 0.0%" when nothing is stored.
    static QString subtituloImpuestos(const TallerConfig &c);
    // The refusals in their order: both texts required, then a rate from 0 to 100.
    static std::optional<QString> validarImpuesto(const QString &tipo, const QString &tasa);
    // tipo_impuesto (trimmed, capitals), tasa_impuesto (the rate as decimal text, "18.0"),
    // impuesto_habilitado ("true"/"false"). Needs a rate that validarImpuesto accepted.
    static Campos camposImpuesto(const QString &tipo, const QString &tasa, bool habilitado);

    // --- Payment-policy card ---
    // requiere_anticipo, porcentaje_anticipo, plazo_pago_dias, descuento_pago_anticipado,
    // notas_politicas; every text trimmed, nothing checked.
    static Campos camposPoliticas(bool anticipo, const QString &porcentaje, const QString &plazo,
                                  const QString &descuento, const QString &notas);
    // "No configuradas", or the parts "Anticipo 30%", "Plazo 15 días", "Desc. 5%" joined by " • ".
    static QString resumenPoliticas(bool anticipo, const QString &porcentaje, const QString &plazo,
                                    const QString &descuento);

    // --- Fields ---
    // What a decimal field keeps of typed text: its leading part that matches ^\d+\.?\d{0,2}
    // ("12.345" → "12.34", "abc" → "").
    static QString filtrarDecimal(const QString &texto);
    // A stored decimal as a field shows it ("50.0"); `siFalta` when it is unset.
    static QString textoDecimal(const std::optional<double> &valor, const QString &siFalta);
};

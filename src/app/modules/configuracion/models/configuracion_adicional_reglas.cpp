/*
 * Turns the workshop record into the texts the cards show, and the texts typed into the cards into
 * key and value pairs to store. The functions keep no state. For currency and tax, the validating
 * function returns the message to show, and the function that builds the pairs does not check
 * again, so the caller has to validate first. Validation and writing of the rate both read it
 * through leerDecimal, so the number that was checked is the number that gets written.
 */
#include "modules/configuracion/models/configuracion_adicional_reglas.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

QString bandera(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<double> leerDecimal(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    // "nan" and "inf" parse, but are no rate: NaN would slip past both bounds.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

QString ConfiguracionAdicionalReglas::subtituloMoneda(const TallerConfig &c)
{
    const QString codigo = c.moneda && !c.moneda->isEmpty() ? *c.moneda : QStringLiteral("No configurada");
    const QString simbolo = c.simboloMoneda.value_or(QString());
    // No empty parentheses before a symbol is stored.
    if (simbolo.isEmpty())
        return codigo;
    return codigo + QStringLiteral(" (") + simbolo + QStringLiteral(")");
}

std::optional<QString> ConfiguracionAdicionalReglas::validarMoneda(const QString &codigo, const QString &simbolo)
{
    if (codigo.trimmed().isEmpty() || simbolo.trimmed().isEmpty())
        return QStringLiteral("Moneda y símbolo son obligatorios");
    return std::nullopt;
}

ConfiguracionAdicionalReglas::Campos ConfiguracionAdicionalReglas::camposMoneda(const QString &codigo,
                                                                               const QString &simbolo)
{
    return {{QStringLiteral("moneda"), codigo.trimmed().toUpper()},
            {QStringLiteral("simbolo_moneda"), simbolo.trimmed()}};
}

QString ConfiguracionAdicionalReglas::subtituloImpuestos(const TallerConfig &c)
{
    // An unset and an empty tax name both show as "IVA". The rate is rounded to one decimal for
    // display only: 18.04 shows as "18.0%".
    const QString tipo = c.tipoImpuesto && !c.tipoImpuesto->isEmpty() ? *c.tipoImpuesto : QStringLiteral("IVA");
    return tipo + QLatin1Char(' ') + QString::number(c.tasaImpuesto.value_or(0.0), 'f', 1) + QLatin1Char('%');
}

std::optional<QString> ConfiguracionAdicionalReglas::validarImpuesto(const QString &tipo, const QString &tasa)
{
    if (tipo.trimmed().isEmpty() || tasa.trimmed().isEmpty())
        return QStringLiteral("Tipo y tasa de impuesto son obligatorios");
    const std::optional<double> v = leerDecimal(tasa);
    // The empty case has to be tested first, because the comparisons dereference the optional.
    // Both limits are accepted: 0 and 100 pass, 100.5 does not.
    if (!v || *v < 0.0 || *v > 100.0)
        return QStringLiteral("La tasa debe ser un número entre 0 y 100");
    return std::nullopt;
}

ConfiguracionAdicionalReglas::Campos ConfiguracionAdicionalReglas::camposImpuesto(const QString &tipo,
                                                                                 const QString &tasa, bool habilitado)
{
    // An unreadable rate would be written as 0 here without any message, which is why
    // validarImpuesto has to accept the texts beforehand.
    return {{QStringLiteral("tipo_impuesto"), tipo.trimmed().toUpper()},
            {QStringLiteral("tasa_impuesto"), TallerConfig::realATexto(leerDecimal(tasa).value_or(0.0))},
            {QStringLiteral("impuesto_habilitado"), bandera(habilitado)}};
}

ConfiguracionAdicionalReglas::Campos ConfiguracionAdicionalReglas::camposPoliticas(bool anticipo,
                                                                                  const QString &porcentaje,
                                                                                  const QString &plazo,
                                                                                  const QString &descuento,
                                                                                  const QString &notas)
{
    return {{QStringLiteral("requiere_anticipo"), bandera(anticipo)},
            {QStringLiteral("porcentaje_anticipo"), porcentaje.trimmed()},
            {QStringLiteral("plazo_pago_dias"), plazo.trimmed()},
            {QStringLiteral("descuento_pago_anticipado"), descuento.trimmed()},
            {QStringLiteral("notas_politicas"), notas.trimmed()}};
}

QString ConfiguracionAdicionalReglas::resumenPoliticas(bool anticipo, const QString &porcentaje, const QString &plazo,
                                                       const QString &descuento)
{
    // Defaults are recognised by their exact text, not by value: "7" or an empty term is left out,
    // while "07" would be shown as "Plazo 07 días".
    const bool plazoPorDefecto = plazo.isEmpty() || plazo == QLatin1String("7");
    const bool sinDescuento = descuento.isEmpty() || descuento == QLatin1String("0");
    if (!anticipo && plazoPorDefecto && sinDescuento)
        return QStringLiteral("No configuradas");
    // Only what differs from the defaults is listed: without an advance, with term "15" and
    // discount "0", the result is "Plazo 15 días". The percentage is ignored while no advance is
    // required.
    QStringList partes;
    if (anticipo)
        partes << QStringLiteral("Anticipo ") + porcentaje + QLatin1Char('%');
    if (!plazoPorDefecto)
        partes << QStringLiteral("Plazo ") + plazo + QStringLiteral(" días");
    if (!sinDescuento)
        partes << QStringLiteral("Desc. ") + descuento + QLatin1Char('%');
    return partes.join(QStringLiteral(" • "));
}

QString ConfiguracionAdicionalReglas::filtrarDecimal(const QString &texto)
{
    // At least one digit must come first, so ".5" and "-5" both give an empty text. A trailing
    // point is kept ("12." stays "12."), otherwise nobody could type the decimals that follow it.
    static const QRegularExpression inicio(QStringLiteral("^[0-9]+\\.?[0-9]{0,2}"));
    const QRegularExpressionMatch m = inicio.match(texto);
    return m.hasMatch() ? m.captured(0) : QString();
}

QString ConfiguracionAdicionalReglas::textoDecimal(const std::optional<double> &valor, const QString &siFalta)
{
    // A stored 0 is a value like any other and does not fall back to `siFalta`.
    return valor ? TallerConfig::realATexto(*valor) : siFalta;
}

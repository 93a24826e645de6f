/*
 * Derives the currency form from a workshop record and writes amounts with it. textoMoneda goes
 * through actual(), which asks the registered source for the record and passes it to deTaller;
 * formatear then puts sign and symbol before the figure from cifra. Nothing is cached, so a
 * changed record shows at the next call.
 */
#include "core/regional/formato_moneda.h"

#include "core/regional/regional_config.h"
#include "core/records/taller_config.h"

#include <cmath>

namespace {

// Beyond this many cents a qint64 cannot hold the rounded amount; such figures are written from
// the double itself.
constexpr double kCentavosMaximos = 9.0e17;

// The static sits inside a function so that it exists at first use, whatever the initialisation
// order of other files.
FormatoMoneda::FuenteTaller &fuenteTaller()
{
    static FormatoMoneda::FuenteTaller fuente;
    return fuente;
}

} // namespace

FormatoMoneda FormatoMoneda::deTaller(const std::optional<TallerConfig> &taller)
{
    FormatoMoneda f;
    if (!taller)
        return f;
    // A symbol of blanks only counts as none and leaves "$".
    if (taller->simboloMoneda && !taller->simboloMoneda->trimmed().isEmpty())
        f.simbolo = taller->simboloMoneda->trimmed();
    if (taller->paisCodigo) {
        if (const auto preset = RegionalConfigs::getByCountryCode(taller->paisCodigo->trimmed())) {
            f.separadorDecimal = preset->decimalSeparator;
            f.separadorMiles = preset->thousandsSeparator;
        }
    }
    return f;
}

void FormatoMoneda::setFuenteTaller(FuenteTaller fuente)
{
    fuenteTaller() = std::move(fuente);
}

FormatoMoneda FormatoMoneda::actual()
{
    const FuenteTaller &fuente = fuenteTaller();
    return fuente ? deTaller(fuente()) : FormatoMoneda();
}

QString FormatoMoneda::cifra(double monto) const
{
    // NaN and infinities are written as zero.
    if (!std::isfinite(monto))
        monto = 0.0;
    const double centavos = std::round(std::fabs(monto) * 100.0);
    QString entero;
    QString decimales;
    // Whole cents keep both parts consistent: 1234.5 gives 123450, then "1234" and "50".
    if (centavos < kCentavosMaximos) {
        const qint64 c = qint64(centavos);
        entero = QString::number(c / 100);
        decimales = QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
    } else {
        // The text ends in a point and two digits, hence the cut of three.
        const QString t = QString::number(std::fabs(monto), 'f', 2);
        entero = t.left(t.size() - 3);
        decimales = t.right(2);
    }
    QString agrupado;
    agrupado.reserve(entero.size() + entero.size() / 3 * separadorMiles.size());
    for (qsizetype i = 0; i < entero.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: "1234567" gets one
        // before indexes 1 and 4.
        if (i > 0 && (entero.size() - i) % 3 == 0)
            agrupado += separadorMiles;
        agrupado += entero.at(i);
    }
    return agrupado + separadorDecimal + decimales;
}

QString FormatoMoneda::formatear(double monto) const
{
    // Uses the same rounding as cifra, so a figure written as zero carries no minus.
    const bool negativo = std::isfinite(monto) && std::round(std::fabs(monto) * 100.0) > 0.0 && monto < 0.0;
    const QString separador = simbolo.size() > 1 ? QStringLiteral(" ") : QString();
    return (negativo ? QStringLiteral("-") : QString()) + simbolo + separador + cifra(monto);
}

QString textoMoneda(double monto)
{
    return FormatoMoneda::actual().formatear(monto);
}

/*
 * Holds the fixed country presets and finds them by code. The list is built once, on first use,
 * and every lookup walks that same list; the flag is not stored with the data but derived from the
 * country code.
 */
#include "modules/configuracion/models/pais_config.h"

namespace {

// The flag emoji of a two-letter code: its two regional-indicator letters.
QString banderaDe(const QString &codigo)
{
    QString out;
    for (const QChar c : codigo) {
        // The letter's distance from A is added to the first regional indicator: for "UY", U is 20
        // and gives 0x1F1FA, Y is 24 and gives 0x1F1FE. This works for the letters A to Z only.
        // The results do not fit in one QChar, hence fromUcs4.
        const char32_t ri = 0x1F1E6 + char32_t(c.toUpper().unicode() - u'A');
        out += QString::fromUcs4(&ri, 1);
    }
    return out;
}

// The texts are decoded as UTF-8 because names and symbols such as "Perú" and "₡" are not plain
// ASCII.
PaisConfig pais(const char *codigo, const char *nombre, const char *moneda, const char *simbolo,
                const char *telefono, const char *impuesto, double tasa, const char *labelFiscal)
{
    const QString c = QString::fromUtf8(codigo);
    return {.codigo = c,
            .nombre = QString::fromUtf8(nombre),
            .bandera = banderaDe(c),
            .moneda = QString::fromUtf8(moneda),
            .simboloMoneda = QString::fromUtf8(simbolo),
            .formatoFecha = QStringLiteral("dd/MM/yyyy"),
            .codigoTelefono = QString::fromUtf8(telefono),
            .tipoImpuesto = QString::fromUtf8(impuesto),
            .tasaImpuesto = tasa,
            .labelIdentificadorFiscal = QString::fromUtf8(labelFiscal)};
}

}  // namespace

const QList<PaisConfig> &PaisConfig::paises()
{
    // No phone code here is the beginning of another one, so TallerFormulario::telefonoParaPais
    // can stop at its first match. A new entry should keep that true.
    static const QList<PaisConfig> lista = {
        pais("PE", "Perú", "PEN", "S/", "+51", "IGV", 18.0, "RUC"),
        pais("UY", "Uruguay", "UYU", "$U", "+598", "IVA", 22.0, "RUT"),
        pais("AR", "Argentina", "ARS", "$", "+54", "IVA", 21.0, "CUIT"),
        pais("CL", "Chile", "CLP", "$", "+56", "IVA", 19.0, "RUT"),
        pais("CO", "Colombia", "COP", "$", "+57", "IVA", 19.0, "NIT"),
        pais("MX", "México", "MXN", "$", "+52", "IVA", 16.0, "RFC"),
        pais("VE", "Venezuela", "VES", "Bs", "+58", "IVA", 16.0, "RIF"),
        pais("EC", "Ecuador", "USD", "$", "+593", "IVA", 12.0, "RUC"),
        pais("BO", "Bolivia", "BOB", "Bs", "+591", "IVA", 13.0, "NIT"),
        pais("PY", "Paraguay", "PYG", "₲", "+595", "IVA", 10.0, "RUC"),
        pais("PA", "Panamá", "USD", "$", "+507", "ITBMS", 7.0, "RUC"),
        pais("CR", "Costa Rica", "CRC", "₡", "+506", "IVA", 13.0, "Cédula Jurídica"),
        pais("ES", "España", "EUR", "€", "+34", "IVA", 21.0, "NIF/CIF"),
    };
    return lista;
}

std::optional<PaisConfig> PaisConfig::buscarPorCodigo(const QString &codigo)
{
    // Letter case does not matter, "uy" finds Uruguay; an empty or unknown code gives nothing.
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

/*
 * Keeps the country presets as a constant table and turns them into RegionalConfig values. The
 * first call to configs() converts every row through desde(), which also derives the flag from the
 * country code; later calls return the same list. getByCountryCode searches that list and hands
 * out a copy, so callers cannot alter the shared presets.
 */
#include "core/regional/regional_config.h"

namespace {

// Builds a flag emoji by moving each letter to its regional indicator symbol, counted from U+1F1E6
// for "A": "PE" becomes U+1F1F5 U+1F1EA, which fonts with flags draw as one sign. The code must
// consist of capitals A to Z, as in the table; other characters would land on unrelated code
// points.
QString banderaDe(const QString &codigo)
{
    QString out;
    for (const QChar c : codigo) {
        const char32_t ri = 0x1F1E6 + char32_t(c.unicode() - u'A');
        // These code points lie beyond 16 bits, so each one adds two QChars to the text.
        out += QString::fromUcs4(&ri, 1);
    }
    return out;
}

// One table row in plain literals. The rows are filled by position, so the member order here is
// the column order of the table: a member added or moved means changing every row, and two swapped
// text columns would still compile.
struct Fila {
    const char *code, *locale, *name, *nameEn, *symbol, *currency, *currencyName, *decimal, *thousands;
    int decimals;
    const char *phoneCode, *phoneFormat;
    int phoneMin, phoneMax;
    const char *phoneExample, *dateFormat, *timeFormat, *timeZone, *utcOffset;
    double taxRate;
    const char *taxName, *taxIdName, *taxIdFormat;
    int taxIdLength;
};

RegionalConfig desde(const Fila &f)
{
    // The literals hold accents and signs such as "₲", so they are decoded as UTF-8 rather than
    // Latin-1.
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    // Designated initialisers have to follow the declaration order of RegionalConfig. The three
    // address values at the end are not in the table because they are the same for every country.
    return {.countryCode = s(f.code),
            .locale = s(f.locale),
            .countryName = s(f.name),
            .countryNameEn = s(f.nameEn),
            .flag = banderaDe(s(f.code)),
            .currencySymbol = s(f.symbol),
            .currencyCode = s(f.currency),
            .currencyName = s(f.currencyName),
            .decimalSeparator = s(f.decimal),
            .thousandsSeparator = s(f.thousands),
            .decimalDigits = f.decimals,
            .phoneCode = s(f.phoneCode),
            .phoneFormat = s(f.phoneFormat),
            .phoneMinDigits = f.phoneMin,
            .phoneMaxDigits = f.phoneMax,
            .phoneExample = s(f.phoneExample),
            .dateFormat = s(f.dateFormat),
            .timeFormat = s(f.timeFormat),
            .timeZone = s(f.timeZone),
            .utcOffset = s(f.utcOffset),
            .taxRate = f.taxRate,
            .taxName = s(f.taxName),
            .taxIdName = s(f.taxIdName),
            .taxIdFormat = s(f.taxIdFormat),
            .taxIdLength = f.taxIdLength,
            .addressFormat = QStringLiteral("Calle Nombre, Número, Ciudad, País"),
            .postalCodeLabel = QStringLiteral("Código Postal"),
            .postalCodeFormat = QStringLiteral("00000")};
}

}  // namespace

// The pattern is compared as a whole, not interpreted: any text other than the month-first one
// gives day first. With the US preset 5 March 2024 reads "03/05/2024". An invalid QDate reports
// zero for its parts and comes out as "00/00/0".
QString RegionalConfig::formatDate(const QDate &date) const
{
    const QString dd = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString yyyy = QString::number(date.year());
    if (dateFormat == QLatin1String("MM/dd/yyyy"))
        return mm + QLatin1Char('/') + dd + QLatin1Char('/') + yyyy;
    return dd + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy;
}

// Gives, for example, "Perú (PE) - S/ - +51".
QString RegionalConfig::toString() const
{
    return countryName + QStringLiteral(" (") + countryCode + QStringLiteral(") - ") + currencySymbol +
           QStringLiteral(" - ") + phoneCode;
}

const QList<RegionalConfig> &RegionalConfigs::configs()
{
    // Built once, at the first call, and kept until the program ends, so references to the list
    // stay valid. Initialisation of a local static is safe between threads, and the list is const
    // afterwards. The tax column is a fraction, 0.18 for 18 %.
    static const QList<RegionalConfig> lista = [] {
        // clang-format off
        const Fila filas[] = {
            {"PE", "es_PE", "Perú", "Peru", "S/", "PEN", "Sol peruano", ".", ",", 2,
             "+51", "999 999 999", 9, 9, "987 654 321", "dd/MM/yyyy", "24h", "America/Lima", "UTC-5",
             0.18, "IGV", "RUC", "99999999999", 11},
            {"UY", "es_UY", "Uruguay", "Uruguay", "$U", "UYU", "Peso uruguayo", ".", ",", 2,
             "+598", "99 999 999", 8, 9, "94 123 456", "dd/MM/yyyy", "24h", "America/Montevideo", "UTC-3",
             0.22, "IVA", "RUT", "999999999999", 12},
            {"AR", "es_AR", "Argentina", "Argentina", "$", "ARS", "Peso argentino", ",", ".", 2,
             "+54", "11 2345-6789", 10, 11, "11 2345-6789", "dd/MM/yyyy", "24h", "America/Argentina/Buenos_Aires", "UTC-3",
             0.21, "IVA", "CUIT", "99-99999999-9", 11},
            {"CL", "es_CL", "Chile", "Chile", "$", "CLP", "Peso chileno", ".", ",", 0,
             "+56", "9 9999 9999", 9, 9, "9 8765 4321", "dd/MM/yyyy", "24h", "America/Santiago", "UTC-3",
             0.19, "IVA", "RUT", "99.999.999-9", 9},
            {"CO", "es_CO", "Colombia", "Colombia", "$", "COP", "Peso colombiano", ".", ",", 0,
             "+57", "999 999 9999", 10, 10, "310 123 4567", "dd/MM/yyyy", "24h", "America/Bogota", "UTC-5",
             0.19, "IVA", "NIT", "999.999.999-9", 10},
            {"MX", "es_MX", "México", "Mexico", "$", "MXN", "Peso mexicano", ".", ",", 2,
             "+52", "55 1234 5678", 10, 10, "55 1234 5678", "dd/MM/yyyy", "24h", "America/Mexico_City", "UTC-6",
             0.16, "IVA", "RFC", "AAAA999999XXX", 13},
            {"VE", "es_VE", "Venezuela", "Venezuela", "Bs", "VES", "Bolívar", ".", ",", 2,
             "+58", "412-1234567", 10, 10, "412-1234567", "dd/MM/yyyy", "24h", "America/Caracas", "UTC-4",
             0.16, "IVA", "RIF", "J-999999999", 10},
            {"EC", "es_EC", "Ecuador", "Ecuador", "$", "USD", "Dólar estadounidense", ".", ",", 2,
             "+593", "99 999 9999", 9, 9, "99 123 4567", "dd/MM/yyyy", "24h", "America/Guayaquil", "UTC-5",
             0.12, "IVA", "RUC", "9999999999001", 13},
            {"BO", "es_BO", "Bolivia", "Bolivia", "Bs", "BOB", "Boliviano", ".", ",", 2,
             "+591", "9 999 9999", 8, 8, "7 123 4567", "dd/MM/yyyy", "24h", "America/La_Paz", "UTC-4",
             0.13, "IVA", "NIT", "9999999999", 10},
            {"PY", "es_PY", "Paraguay", "Paraguay", "₲", "PYG", "Guaraní", ".", ",", 0,
             "+595", "981 123456", 9, 9, "981 123456", "dd/MM/yyyy", "24h", "America/Asuncion", "UTC-4",
             0.10, "IVA", "RUC", "99999999-9", 9},
            {"PA", "es_PA", "Panamá", "Panama", "$", "USD", "Dólar estadounidense", ".", ",", 2,
             "+507", "9999-9999", 8, 8, "6123-4567", "dd/MM/yyyy", "24h", "America/Panama", "UTC-5",
             0.07, "ITBMS", "RUC", "9-999-9999", 9},
            {"CR", "es_CR", "Costa Rica", "Costa Rica", "₡", "CRC", "Colón costarricense", ".", ",", 0,
             "+506", "9999 9999", 8, 8, "8312 3456", "dd/MM/yyyy", "24h", "America/Costa_Rica", "UTC-6",
             0.13, "IVA", "Cédula Jurídica", "9-999-999999", 10},
            {"ES", "es_ES", "España", "Spain", "€", "EUR", "Euro", ",", ".", 2,
             "+34", "999 99 99 99", 9, 9, "612 34 56 78", "dd/MM/yyyy", "24h", "Europe/Madrid", "UTC+1",
             0.21, "IVA", "NIF/CIF", "X9999999X", 9},
            {"US", "en_US", "Estados Unidos", "United States", "$", "USD", "US Dollar", ".", ",", 2,
             "+1", "(999) 999-9999", 10, 10, "(212) 555-0123", "MM/dd/yyyy", "12h", "America/New_York", "UTC-5",
             0.08, "Sales Tax", "EIN", "99-9999999", 9},
            {"CA", "en_CA", "Canadá", "Canada", "$", "CAD", "Canadian Dollar", ".", ",", 2,
             "+1", "(999) 999-9999", 10, 10, "(416) 555-0123", "dd/MM/yyyy", "24h", "America/Toronto", "UTC-5",
             0.13, "GST/HST", "GST/HST Number", "999999999RT9999", 15},
        };
        // clang-format on
        QList<RegionalConfig> out;
        // Rows are appended as they stand, so the table order is the order callers see.
        for (const Fila &f : filas)
            out.append(desde(f));
        return out;
    }();
    return lista;
}

// Only the case of the code is evened out: "pe" finds Peru, but " pe" finds nothing, so a caller
// that may hold blanks has to trim first, as FormatoMoneda::deTaller does. An empty code matches
// no row. The linear scan is enough for a list this short.
std::optional<RegionalConfig> RegionalConfigs::getByCountryCode(const QString &code)
{
    const QString buscado = code.toUpper();
    for (const RegionalConfig &c : configs())
        if (c.countryCode == buscado)
            return c;
    return std::nullopt;
}

// The one way amounts are written on screen: the workshop's symbol, its country's grouping, two
// decimals.
#include "core/database/sqlite_service_config.h"
#include "core/navigation/app_providers.h"
#include "core/regional/formato_moneda.h"
#include "core/regional/regional_config.h"
#include "core/records/taller_config.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// Builds a workshop record from a country code and a symbol, turns it into a FormatoMoneda with
// deTaller, and compares the text formatear gives with the exact string expected. The country
// supplies the separators and the record the symbol, so the rows can vary one without the other,
// down to a record that is missing or half filled. The last test leaves deTaller aside and checks
// textoMoneda, whose form changes when the settings provider loads its record and not when the
// database is written.
TallerConfig taller(const QString &pais, const std::optional<QString> &simbolo)
{
    TallerConfig t;
    t.paisCodigo = pais;
    t.simboloMoneda = simbolo;
    return t;
}

} // namespace

// Lets the optional record travel through QVariant as a column type in sinDatosDelTaller_data. It
// stands outside the unnamed namespace and ahead of the class because the type has to be declared
// before it is used.
Q_DECLARE_METATYPE(std::optional<TallerConfig>)

class TstFormatoMoneda : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatear_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("simbolo");
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("texto");
        // The preset's own symbol with each country's separators.
        QTest::newRow("PE") << "PE"
                            << "S/" << 1456790.11 << "S/ 1,456,790.11";
        QTest::newRow("UY") << "UY"
                            << "$U" << 1234.5 << "$U 1,234.50";
        QTest::newRow("AR") << "AR"
                            << "$" << 1234567.891 << "$1.234.567,89";
        // The CL preset has zero decimal digits of its own, yet amounts are still written with
        // two.
        QTest::newRow("CL sin decimales propios") << "CL"
                                                  << "$" << 12090.2 << "$12,090.20";
        // Rounding comes before grouping: 999.999 becomes 1000.00, which then needs a separator
        // that the unrounded number would not.
        QTest::newRow("CO") << "CO"
                            << "$" << 999.999 << "$1,000.00";
        QTest::newRow("MX") << "MX"
                            << "$" << 150.0 << "$150.00";
        QTest::newRow("VE") << "VE"
                            << "Bs" << 1000.0 << "Bs 1,000.00";
        QTest::newRow("EC") << "EC"
                            << "$" << 0.5 << "$0.50";
        QTest::newRow("BO") << "BO"
                            << "Bs" << 100000.0 << "Bs 100,000.00";
        QTest::newRow("PY") << "PY"
                            << "₲" << 2500000.0 << "₲2,500,000.00";
        QTest::newRow("PA") << "PA"
                            << "$" << 10.0 << "$10.00";
        QTest::newRow("CR") << "CR"
                            << "₡" << 75000.25 << "₡75,000.25";
        QTest::newRow("ES") << "ES"
                            << "€" << 1234.5 << "€1.234,50";
        QTest::newRow("US") << "US"
                            << "$" << 1234.5 << "$1,234.50";
        QTest::newRow("CA") << "CA"
                            << "$" << 999.0 << "$999.00";
        // Signs, zero, rounding and size.
        QTest::newRow("cero") << "US"
                              << "$" << 0.0 << "$0.00";
        // The sign goes ahead of the symbol, not between symbol and digits.
        QTest::newRow("negativo") << "US"
                                  << "$" << -5.0 << "-$5.00";
        QTest::newRow("negativo agrupado") << "PE"
                                           << "S/" << -1234.5 << "-S/ 1,234.50";
        QTest::newRow("negativo con coma") << "AR"
                                           << "$" << -1234567.5 << "-$1.234.567,50";
        // The sign is decided after rounding: -0.001 rounds to zero, and a zero is written without
        // a minus.
        QTest::newRow("casi cero negativo") << "US"
                                            << "$" << -0.001 << "$0.00";
        QTest::newRow("centavo") << "US"
                                 << "$" << 0.004 << "$0.00";
        // The double nearest to 2.675 is slightly below it, so rounding its exact value would give
        // 2.67. The expected 2.68 is the half cent rounded up as a person reads the number.
        QTest::newRow("medio centavo") << "US"
                                       << "$" << 2.675 << "$2.68";
        QTest::newRow("tres cifras") << "US"
                                     << "$" << 999.99 << "$999.99";
        QTest::newRow("cuatro cifras") << "US"
                                       << "$" << 1000.0 << "$1,000.00";
        QTest::newRow("millones") << "US"
                                  << "$" << 131037359.0 << "$131,037,359.00";
        QTest::newRow("billones") << "US"
                                  << "$" << 1234567890123.45 << "$1,234,567,890,123.45";
        // As cents this is 1e21, and even the whole amount exceeds the largest signed 64-bit
        // integer, about 9.2e18, so the digits cannot come from a 64-bit count of cents.
        QTest::newRow("fuera de los centavos") << "US"
                                               << "$" << 1.0e19 << "$10,000,000,000,000,000,000.00";
        QTest::newRow("no finito") << "US"
                                   << "$" << std::numeric_limits<double>::quiet_NaN() << "$0.00";
    }

    void formatear()
    {
        QFETCH(QString, pais);
        QFETCH(QString, simbolo);
        QFETCH(double, monto);
        QFETCH(QString, texto);
        QCOMPARE(FormatoMoneda::deTaller(taller(pais, simbolo)).formatear(monto), texto);
    }

    // Each preset's own symbol and separators, straight from the presets table.
    void simbolosDeLosPresets()
    {
        for (const RegionalConfig &p : RegionalConfigs::configs()) {
            const FormatoMoneda f = FormatoMoneda::deTaller(taller(p.countryCode, p.currencySymbol));
            // A symbol of one character touches the number, as in "$150.00"; a longer one is set
            // off by a space, as in "S/ 1,456,790.11".
            const QString separador = p.currencySymbol.size() > 1 ? QStringLiteral(" ") : QString();
            // 1234567.5 is exact in binary and long enough to show the group separator twice. For
            // PE the expected text is "S/ 1,234,567.50".
            QCOMPARE(f.formatear(1234567.5), p.currencySymbol + separador + QStringLiteral("1") + p.thousandsSeparator +
                                                 QStringLiteral("234") + p.thousandsSeparator + QStringLiteral("567") +
                                                 p.decimalSeparator + QStringLiteral("50"));
        }
    }

    void sinDatosDelTaller_data()
    {
        QTest::addColumn<std::optional<TallerConfig>>("registro");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sin registro") << std::optional<TallerConfig>() << "$1,234.50";
        QTest::newRow("sin símbolo ni país") << std::optional<TallerConfig>(TallerConfig()) << "$1,234.50";
        // A symbol made of blanks counts as none and gives "$", while the AR separators still
        // apply.
        QTest::newRow("símbolo vacío") << std::optional<TallerConfig>(taller("AR", QStringLiteral("  ")))
                                       << "$1.234,50";
        // Without a preset for the country the record's symbol is kept and the separators are
        // those used when there is no record.
        QTest::newRow("país sin preset") << std::optional<TallerConfig>(taller("BR", QStringLiteral("R$")))
                                         << "R$ 1,234.50";
        QTest::newRow("país en minúsculas")
            << std::optional<TallerConfig>(taller("es", QStringLiteral("€"))) << "€1.234,50";
    }

    void sinDatosDelTaller()
    {
        QFETCH(std::optional<TallerConfig>, registro);
        QFETCH(QString, texto);
        QCOMPARE(FormatoMoneda::deTaller(registro).formatear(1234.5), texto);
    }

    // The form in force follows the record the settings holder keeps, without loading it.
    void actualSigueAlRegistroRetenido()
    {
        TestWorkspace ws;
        AppProviders providers;
        QCOMPARE(textoMoneda(150.0), QStringLiteral("$150.00"));
        // Formatting an amount must not have made the provider load its record.
        QVERIFY(!providers.configuracion().tallerConfig());
        // Writes the database behind the provider's back: the next amount still shows "$", and
        // only getTallerConfig() brings in the new symbol.
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("PE")},
                                           {QStringLiteral("taller.simbolo_moneda"), QStringLiteral("S/")}});
        QCOMPARE(textoMoneda(1456790.11), QStringLiteral("$1,456,790.11"));
        providers.configuracion().getTallerConfig();
        QCOMPARE(textoMoneda(1456790.11), QStringLiteral("S/ 1,456,790.11"));
        // cifra gives the digits alone, with neither symbol nor sign: -1234.5 comes out as
        // "1,234.50".
        QCOMPARE(FormatoMoneda::actual().cifra(-1234.5), QStringLiteral("1,234.50"));
    }
};

QTEST_GUILESS_MAIN(TstFormatoMoneda)
#include "tst_formato_moneda.moc"

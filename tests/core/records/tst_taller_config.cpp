// The workshop record over its 26 configuration keys.
#include "core/records/taller_config.h"

#include <QtTest>

namespace {

// Every key with a value in the text form the settings write.
ConfigMap mapaCompleto()
{
    // The values are already in the form that toConfigMap() writes, such as "18.0" and dates with
    // milliseconds. With "18" instead, the round trip would give back "18.0" and the maps would
    // differ.
    return {{"taller.nombre_comercial", "Taller Sur"},
            {"taller.telefono", "+598 99 123 456"},
            {"taller.email", "sur@taller.uy"},
            {"taller.direccion", "Av. Italia 1234"},
            {"taller.logo_path", "/home/taller/logo.png"},
            {"taller.pais_codigo", "UY"},
            {"taller.pais_nombre", "Uruguay"},
            {"taller.moneda", "UYU"},
            {"taller.simbolo_moneda", "$U"},
            {"taller.formato_fecha", "dd/MM/yyyy"},
            {"taller.codigo_telefono", "+598"},
            {"taller.rut", "211234560019"},
            {"taller.cuit", "20-12345678-9"},
            {"taller.ruc", "20123456789"},
            {"taller.nit", "900.123.456-7"},
            {"taller.rfc", "ABCD123456XYZ"},
            {"taller.tipo_impuesto", "IVA"},
            {"taller.tasa_impuesto", "18.0"},
            {"taller.impuesto_habilitado", "true"},
            {"taller.requiere_anticipo", "false"},
            {"taller.porcentaje_anticipo", "30.5"},
            {"taller.plazo_pago_dias", "7"},
            {"taller.descuento_pago_anticipado", "5.0"},
            {"taller.notas_politicas", "Garantía de 90 días"},
            {"taller.configured_at", "2025-01-02T03:04:05.006"},
            {"taller.updated_at", "2025-02-03T04:05:06.007"}};
}

}  // namespace

// Checks the conversion between the text settings and the typed record in both directions:
// fromConfigMap() parses what is stored and toConfigMap() writes it again in one fixed form. The
// full map above feeds the round trip and the copy test, while the other slots use small maps or
// records with only the fields they need. The last slots cover what is derived from the record:
// the tax identifier of the country and whether the workshop counts as configured.
class TstTallerConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void allKeysRoundTrip()
    {
        const ConfigMap m = mapaCompleto();
        QCOMPARE(m.size(), 26);
        // Compared as sets, since only the membership matters here. A key added to one side and
        // not to the other fails at this point; the order is checked below by the first and last
        // key only.
        QCOMPARE(QSet<QString>(TallerConfig::claves().cbegin(), TallerConfig::claves().cend()),
                 QSet<QString>(m.keyBegin(), m.keyEnd()));
        const TallerConfig t = TallerConfig::fromConfigMap(m);
        QCOMPARE(t.toConfigMap(), m);
        QCOMPARE(t.tasaImpuesto, std::optional<double>(18.0));
        QCOMPARE(t.plazoPagoDias, std::optional<qint64>(7));
        QCOMPARE(t.requiereAnticipo, std::optional<bool>(false));
        // The fraction ".006" is six milliseconds, the last argument of QTime.
        QCOMPARE(t.configuredAt, std::optional<QDateTime>(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6))));
        QVERIFY(t.isConfigured());
        QCOMPARE(TallerConfig::claves().first(), QStringLiteral("taller.nombre_comercial"));
        QCOMPARE(TallerConfig::claves().last(), QStringLiteral("taller.updated_at"));
    }

    void emptyRecord()
    {
        const TallerConfig t = TallerConfig::fromConfigMap({});
        QVERIFY(!t.nombreComercial && !t.paisCodigo && !t.tasaImpuesto && !t.requiereAnticipo && !t.configuredAt);
        // The one exception among the fields checked here: with its key absent, the tax switch
        // reads as false and not as unset.
        QCOMPARE(t.impuestoHabilitado, std::optional<bool>(false));
        QVERIFY(!t.isConfigured());
        const ConfigMap m = TallerConfig{}.toConfigMap();
        QCOMPARE(m.size(), 26);
        // An empty record still writes every key, with an empty text for what is unset. Saving it
        // therefore overwrites old values instead of leaving them in place.
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            QCOMPARE(it.value(), it.key() == "taller.impuesto_habilitado" ? QStringLiteral("false") : QString());
    }

    void valueForms_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("reescrito");
        // A rate is written with at least one decimal, so a whole number changes its text but not
        // its value.
        QTest::newRow("tasa entera") << "taller.tasa_impuesto" << "18" << "18.0";
        QTest::newRow("tasa decimal") << "taller.tasa_impuesto" << "7.5" << "7.5";
        QTest::newRow("tasa con blancos") << "taller.tasa_impuesto" << " 21 " << "21.0";
        // Text that cannot be read as a number leaves the field unset, so it is written back
        // empty; no error is raised.
        QTest::newRow("tasa ilegible") << "taller.tasa_impuesto" << "abc" << "";
        QTest::newRow("tasa vacía") << "taller.tasa_impuesto" << "" << "";
        QTest::newRow("descuento pequeño") << "taller.descuento_pago_anticipado" << "0.1" << "0.1";
        // An empty text is present and is not "true", so it reads as false. An unset deposit
        // switch, which is written as empty, therefore comes back as false after a save and a
        // load.
        QTest::newRow("anticipo vacío es falso") << "taller.requiere_anticipo" << "" << "false";
        QTest::newRow("anticipo sí") << "taller.requiere_anticipo" << "true" << "true";
        // Only the lower-case form is taken as true here; capitals read as false without any
        // warning.
        QTest::newRow("impuesto en mayúsculas") << "taller.impuesto_habilitado" << "TRUE" << "false";
        QTest::newRow("plazo entero") << "taller.plazo_pago_dias" << "7" << "7";
        // The term is a whole number of days. A fraction is dropped as unreadable, not cut to 7.
        QTest::newRow("plazo con decimales") << "taller.plazo_pago_dias" << "7.5" << "";
        // A blank is accepted in place of the T, and the missing seconds and milliseconds are
        // written as zeros.
        QTest::newRow("fecha con blanco") << "taller.configured_at" << "2025-01-02 03:04" << "2025-01-02T03:04:00.000";
        QTest::newRow("fecha ilegible") << "taller.updated_at" << "ayer" << "";
        QTest::newRow("texto vacío queda") << "taller.email" << "" << "";
        // Texts are kept as they are, blanks included, while the rate above is read with its
        // blanks ignored.
        QTest::newRow("texto sin recortar") << "taller.nombre_comercial" << " Sur " << " Sur ";
    }

    void valueForms()
    {
        QFETCH(QString, clave);
        QFETCH(QString, guardado);
        QFETCH(QString, reescrito);
        // The map holds just the key under test, so the other fields cannot affect the row.
        const TallerConfig t = TallerConfig::fromConfigMap({{clave, guardado}});
        QCOMPARE(t.toConfigMap().value(clave), reescrito);
    }

    void presentEmptyIsNotAbsent()
    {
        // For a text and for a switch, a key with an empty value gives a field that is set, while
        // the phone, whose key is absent, stays unset.
        const TallerConfig t = TallerConfig::fromConfigMap({{"taller.email", ""}, {"taller.requiere_anticipo", ""}});
        QCOMPARE(t.email, std::optional<QString>(QString()));
        QCOMPARE(t.requiereAnticipo, std::optional<bool>(false));
        QVERIFY(!t.telefono);
    }

    void fiscalIdentifier_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("UY") << "UY" << "rut" << "RUT";
        QTest::newRow("AR") << "AR" << "cuit" << "CUIT";
        QTest::newRow("PE") << "PE" << "ruc" << "RUC";
        QTest::newRow("CO") << "CO" << "nit" << "NIT";
        QTest::newRow("MX") << "MX" << "rfc" << "RFC";
        // The null QString marks that no identifier is expected; fiscalIdentifier() turns it into
        // an empty optional.
        QTest::newRow("CL sin clave") << "CL" << QString() << "Identificación Fiscal";
        // The country code is matched with its case, so "uy" gets the general label and no
        // identifier.
        QTest::newRow("minúsculas") << "uy" << QString() << "Identificación Fiscal";
    }

    void fiscalIdentifier()
    {
        QFETCH(QString, pais);
        QFETCH(QString, identificador);
        QFETCH(QString, etiqueta);
        // All five identifiers are filled at once, each with its own text, so the result shows
        // that the country alone chooses among them.
        const TallerConfig t{.paisCodigo = pais,
                             .rut = QStringLiteral("rut"),
                             .cuit = QStringLiteral("cuit"),
                             .ruc = QStringLiteral("ruc"),
                             .nit = QStringLiteral("nit"),
                             .rfc = QStringLiteral("rfc")};
        QCOMPARE(t.identificadorFiscal(),
                 identificador.isNull() ? std::optional<QString>() : std::optional<QString>(identificador));
        QCOMPARE(t.labelIdentificadorFiscal(), etiqueta);
        QVERIFY(!TallerConfig{}.identificadorFiscal());
    }

    void configuredNeedsNameAndCountry()
    {
        // The two fields are not held to the same rule: an empty country code is enough, but an
        // empty name is not. The outer parentheses keep the commas inside the braces from
        // splitting the macro's argument.
        QVERIFY((TallerConfig{.nombreComercial = QStringLiteral("Sur"), .paisCodigo = QString()}.isConfigured()));
        QVERIFY(!(TallerConfig{.nombreComercial = QString(), .paisCodigo = QStringLiteral("PE")}.isConfigured()));
        QVERIFY(!TallerConfig{.nombreComercial = QStringLiteral("Sur")}.isConfigured());
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        const TallerConfig t = TallerConfig::fromConfigMap(mapaCompleto());
        const QDateTime ahora(QDate(2025, 6, 1), QTime(9, 0));
        // The new update time has to be given by the caller. With no changes at all, as in the
        // last check, copyWith() leaves even updatedAt as it was.
        const TallerConfig c = t.copyWith({.rut = QStringLiteral("999"), .updatedAt = ahora});
        QCOMPARE(c.rut, std::optional<QString>("999"));
        QCOMPARE(c.updatedAt, std::optional<QDateTime>(ahora));
        QCOMPARE(c.cuit, t.cuit);
        QCOMPARE(c.configuredAt, t.configuredAt);
        QCOMPARE(c.nombreComercial, t.nombreComercial);
        QCOMPARE(t.copyWith({}).toConfigMap(), t.toConfigMap());
    }
};

QTEST_GUILESS_MAIN(TstTallerConfig)
#include "tst_taller_config.moc"

// The rules of the workshop section and of the currency, tax and policy cards, apart from their
// widgets: the record a save writes, the phone prefix a country brings, the refusals, the keys.
#include "modules/configuracion/models/configuracion_adicional_reglas.h"
#include "core/records/impuesto_config.h"
#include "modules/configuracion/models/taller_formulario.h"

#include <QtTest>

using Reglas = ConfiguracionAdicionalReglas;

namespace {

// A record with every key stored, as a workshop that has used the settings for a while.
TallerConfig registroCompleto()
{
    // Filling every key with "x" first means that a key added to claves() is covered without
    // touching this function, and that a value lost in a save is noticed. The keys that need a
    // readable value are then overwritten.
    ConfigMap m;
    for (const QString &clave : TallerConfig::claves())
        m.insert(clave, QStringLiteral("x"));
    m[QStringLiteral("taller.pais_codigo")] = QStringLiteral("UY");
    // Five different identifiers, one per country key, so a test can tell which key was read or
    // overwritten.
    m[QStringLiteral("taller.rut")] = QStringLiteral("21-1");
    m[QStringLiteral("taller.cuit")] = QStringLiteral("30-2");
    m[QStringLiteral("taller.ruc")] = QStringLiteral("20-3");
    m[QStringLiteral("taller.nit")] = QStringLiteral("90-4");
    m[QStringLiteral("taller.rfc")] = QStringLiteral("55-5");
    // Rates are written as the record itself writes them, with at least one decimal.
    m[QStringLiteral("taller.tasa_impuesto")] = QStringLiteral("22.0");
    m[QStringLiteral("taller.impuesto_habilitado")] = QStringLiteral("true");
    m[QStringLiteral("taller.requiere_anticipo")] = QStringLiteral("true");
    m[QStringLiteral("taller.porcentaje_anticipo")] = QStringLiteral("30.0");
    m[QStringLiteral("taller.plazo_pago_dias")] = QStringLiteral("15");
    m[QStringLiteral("taller.descuento_pago_anticipado")] = QStringLiteral("5.0");
    m[QStringLiteral("taller.notas_politicas")] = QStringLiteral("Solo efectivo");
    m[QStringLiteral("taller.configured_at")] = QStringLiteral("2024-01-02T03:04:05.000");
    m[QStringLiteral("taller.updated_at")] = QStringLiteral("2024-06-07T08:09:10.000");
    return TallerConfig::fromConfigMap(m);
}

} // namespace

// Most slots follow a save without any widget: a stored map becomes a TallerConfig, desde turns it
// into the form, the test edits the form as a user would, and aplicarA lays the form over the base
// record, which toConfigMap turns back into text. The later slots check the card rules, which take
// the typed texts and give back a message, the fields to store or a summary. Nothing is kept
// between slots.
class TstSettingsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Choosing a country swaps the leading phone code and leaves the rest of the number alone.
    // "+598 99 123 456" with AR loses +598 and gains +54, giving "+54 99 123 456".
    void telefonoAlElegirPais_data()
    {
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("empty phone takes the code alone") << "" << "UY" << "+598";
        QTest::newRow("blank phone too") << "   " << "PE" << "+51";
        QTest::newRow("another country's code is replaced") << "+598 99 123 456" << "AR" << "+54 99 123 456";
        // The code is recognised without a space after it, and the result gets one: +598 is cut
        // off, 99123 is left.
        QTest::newRow("code glued to the number") << "+59899123" << "AR" << "+54 99123";
        QTest::newRow("no known code: the new one goes in front") << "099 123" << "CL" << "+56 099 123";
        // With no number behind it the new code stands without a trailing space.
        QTest::newRow("the code alone becomes the new code") << "+598" << "ES" << "+34";
        // Choosing the same country again changes nothing, so the code does not pile up.
        QTest::newRow("same country keeps the number") << "+34 600 1" << "ES" << "+34 600 1";
    }
    void telefonoAlElegirPais()
    {
        QFETCH(QString, telefono);
        QFETCH(QString, pais);
        QFETCH(QString, esperado);
        QCOMPARE(TallerFormulario::telefonoParaPais(telefono, *PaisConfig::buscarPorCodigo(pais)), esperado);
    }

    // Saving with a country writes the section's keys from the preset and keeps every other key.
    void registroGuardadoConPreset()
    {
        const TallerConfig base = registroCompleto();
        TallerFormulario f = TallerFormulario::desde(base);
        // The stored country decides which identifier the form shows: for UY it is the value under
        // taller.rut.
        QCOMPARE(f.pais->codigo, QStringLiteral("UY"));
        QCOMPARE(f.identificadorFiscal, QStringLiteral("21-1"));
        QVERIFY(f.impuestoHabilitado);
        // Spaces are added around several fields on purpose; the saved values below must come out
        // trimmed.
        f.nombreComercial = QStringLiteral("  Taller Sur  ");
        f.telefono = QStringLiteral(" +51 999 ");
        // Clearing an optional field has to overwrite the stored "x" with an empty text. Leaving
        // its key untouched would bring the old value back.
        f.email = QString();
        f.direccion = QStringLiteral("Jr. Lima 1 ");
        f.logoPath.reset();
        // Moving from UY to PE also moves the identifier: it is saved under taller.ruc, and the
        // old taller.rut must stay as it was.
        f.pais = PaisConfig::buscarPorCodigo(QStringLiteral("PE"));
        f.identificadorFiscal = QStringLiteral(" 2045-7 ");
        f.impuestoHabilitado = false;

        // Both maps go through toConfigMap, so a difference between them comes from aplicarA and
        // not from how values are written.
        const ConfigMap antes = base.toConfigMap();
        const ConfigMap despues = f.aplicarA(base).toConfigMap();
        // Every key is written, emptied ones included. Of the 26, the 15 listed below may change
        // and the other 11 must match the earlier map.
        QCOMPARE(despues.size(), 26);
        const ConfigMap esperados{{"taller.nombre_comercial", "Taller Sur"},
                                  {"taller.telefono", "+51 999"},
                                  {"taller.email", ""},
                                  {"taller.direccion", "Jr. Lima 1"},
                                  {"taller.logo_path", ""},
                                  {"taller.pais_codigo", "PE"},
                                  {"taller.pais_nombre", "Perú"},
                                  {"taller.moneda", "PEN"},
                                  {"taller.simbolo_moneda", "S/"},
                                  {"taller.formato_fecha", "dd/MM/yyyy"},
                                  {"taller.codigo_telefono", "+51"},
                                  {"taller.tipo_impuesto", "IGV"},
                                  {"taller.tasa_impuesto", "18.0"},
                                  {"taller.impuesto_habilitado", "false"},
                                  {"taller.ruc", "2045-7"}};
        // Walks the saved map and not the expected one, so a key changed by mistake is found as
        // well.
        for (auto it = despues.cbegin(); it != despues.cend(); ++it) {
            if (esperados.contains(it.key()))
                QCOMPARE(it.value(), esperados.value(it.key()));
            else
                QVERIFY2(it.value() == antes.value(it.key()), qPrintable(it.key()));
        }
    }

    // The preset's currency and tax come with a new country only; for the stored country the
    // stored values stay (those the cards set), each one still missing taking the preset's. The
    // settings, the section's box and the orders all read the same values.
    void presetSoloConOtroPais_data()
    {
        QTest::addColumn<ConfigMap>("guardado");
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QString>("esperado"); // moneda|símbolo|impuesto|tasa after a save
        // A record whose currency and tax were set through the cards; the symbol "US$" must not be
        // replaced by a save that keeps the country.
        const ConfigMap ecuador{{"taller.pais_codigo", "EC"},
                                {"taller.moneda", "USD"},
                                {"taller.simbolo_moneda", "US$"},
                                {"taller.tipo_impuesto", "IVA"},
                                {"taller.tasa_impuesto", "15.0"}};
        QTest::newRow("same country keeps the cards' values") << ecuador << "EC"
                                                              << "USD|US$|IVA|15.0";
        // The stored code is compared without regard to case: "ec" is still the same country and
        // must not bring the preset back over the cards' values.
        ConfigMap minusculas = ecuador;
        minusculas["taller.pais_codigo"] = "ec";
        QTest::newRow("same country stored in lower case") << minusculas << "EC"
                                                           << "USD|US$|IVA|15.0";
        // A real change of country replaces all four values, including those the cards had set.
        QTest::newRow("another country brings its preset") << ecuador << "UY"
                                                           << "UYU|$U|IVA|22.0";
        QTest::newRow("no country stored yet") << ConfigMap{} << "PE"
                                               << "PEN|S/|IGV|18.0";
        // Nothing but the country is stored, so each of the four values is missing and is taken
        // from the preset.
        QTest::newRow("only the country stored") << ConfigMap{{"taller.pais_codigo", "UY"}} << "UY"
                                                 << "UYU|$U|IVA|22.0";
        // 0.0 is a value and stays, while the empty currency counts as missing and takes UYU from
        // the preset. Testing the rate for "not zero" would turn 0 into 22.
        QTest::newRow("a rate of 0 is a stored rate")
            << ConfigMap{{"taller.pais_codigo", "UY"}, {"taller.tasa_impuesto", "0.0"}, {"taller.moneda", ""}} << "UY"
            << "UYU|$U|IVA|0.0";
    }

    void presetSoloConOtroPais()
    {
        QFETCH(ConfigMap, guardado);
        QFETCH(QString, elegido);
        QFETCH(QString, esperado);
        // The record as the settings holder keeps it.
        const TallerConfig base = TallerConfig::fromConfigMap(guardado).conValoresDelPais();
        // The form starts from the completed record, so values filled in from the preset go
        // through the save like stored ones.
        TallerFormulario f = TallerFormulario::desde(base);
        f.nombreComercial = QStringLiteral("Taller");
        f.telefono = QStringLiteral("099");
        f.pais = PaisConfig::buscarPorCodigo(elegido);
        const TallerConfig c = f.aplicarA(base);
        // Joins the four values into one text to compare them in a single step; "-" marks a value
        // that is unset, so it cannot pass for an empty one.
        const auto texto = [](const TallerConfig &t) {
            return QStringList{t.moneda.value_or("-"), t.simboloMoneda.value_or("-"), t.tipoImpuesto.value_or("-"),
                               t.tasaImpuesto ? TallerConfig::realATexto(*t.tasaImpuesto) : QStringLiteral("-")}
                .join('|');
        };
        QCOMPARE(texto(c), esperado);
        QCOMPARE(c.paisCodigo, std::optional<QString>(elegido));
        // Saved and read back, the same values; the orders tax at the same rate.
        const ConfigMap guardada = c.toConfigMap();
        // Reading back and completing again must change nothing: a second pass over a saved record
        // finds no gaps to fill.
        QCOMPARE(texto(TallerConfig::fromConfigMap(guardada).conValoresDelPais()), esperado);
        // Field 3, counting from 0, is the rate. It is compared as text so that 22.0 is written
        // the same way on both sides.
        QCOMPARE(TallerConfig::realATexto(ImpuestoConfig::fromConfigMap(guardada).tasa), esperado.section('|', 3));
        // Before any save, the stored record already shows what the orders use for its country.
        if (base.paisCodigo && base.paisCodigo->toUpper() == elegido)
            QCOMPARE(texto(base), esperado);
    }

    // The order in which a rate is looked for: the stored rate, then the country's preset, then
    // the older key taller.impuesto_tasa, and at last 0.
    void impuestoDeLasOrdenes_data()
    {
        QTest::addColumn<ConfigMap>("valores");
        QTest::addColumn<double>("tasa");
        QTest::newRow("stored rate") << ConfigMap{{"taller.tasa_impuesto", "15.0"}, {"taller.pais_codigo", "UY"}}
                                     << 15.0;
        // The older key holds a readable 0.00, but the known country's preset comes before it.
        QTest::newRow("country's preset while none is stored")
            << ConfigMap{{"taller.pais_codigo", "UY"}, {"taller.impuesto_tasa", "0.00"}} << 22.0;
        // Text that is no number counts as not stored, so PE's 18 applies instead of 0.
        QTest::newRow("a stored text that is no number")
            << ConfigMap{{"taller.tasa_impuesto", "abc"}, {"taller.pais_codigo", "PE"}} << 18.0;
        // An empty rate and no country leave the older key, 7.5, as the one source.
        QTest::newRow("older databases without a country")
            << ConfigMap{{"taller.tasa_impuesto", ""}, {"taller.impuesto_tasa", "7.5"}} << 7.5;
        // BR is not in the country list, so it has no preset, and nothing else is stored.
        QTest::newRow("an unknown country") << ConfigMap{{"taller.pais_codigo", "BR"}} << 0.0;
    }

    void impuestoDeLasOrdenes()
    {
        QFETCH(ConfigMap, valores);
        QFETCH(double, tasa);
        QCOMPARE(ImpuestoConfig::fromConfigMap(valores).tasa, tasa);
        // With a country, the tax card shows that same rate.
        if (PaisConfig::buscarPorCodigo(valores.value("taller.pais_codigo")))
            QCOMPARE(TallerConfig::fromConfigMap(valores).conValoresDelPais().tasaImpuesto, std::optional(tasa));
    }

    // Five countries have an identifier key of their own in the record. For the others the form
    // accepts the text, but the save writes it nowhere.
    void identificadorFiscalPorPais_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("clave"); // "" when the record keeps none for the country
        QTest::newRow("UY") << "UY" << "taller.rut";
        QTest::newRow("AR") << "AR" << "taller.cuit";
        QTest::newRow("PE") << "PE" << "taller.ruc";
        QTest::newRow("CO") << "CO" << "taller.nit";
        QTest::newRow("MX") << "MX" << "taller.rfc";
        QTest::newRow("CL") << "CL" << "";
        QTest::newRow("ES") << "ES" << "";
        QTest::newRow("CR") << "CR" << "";
    }
    void identificadorFiscalPorPais()
    {
        QFETCH(QString, pais);
        QFETCH(QString, clave);
        // The form's own answer to "is this kept?" must agree with what the save does below.
        QCOMPARE(TallerFormulario::guardaIdentificadorFiscal(pais), !clave.isEmpty());
        const TallerConfig base = registroCompleto();
        TallerFormulario f = TallerFormulario::desde(base);
        f.pais = PaisConfig::buscarPorCodigo(pais);
        f.identificadorFiscal = QStringLiteral("123-4");
        const ConfigMap antes = base.toConfigMap();
        const ConfigMap despues = f.aplicarA(base).toConfigMap();
        // All five keys are checked for each country: the chosen one takes the new value and the
        // other four keep theirs. With CL, ES or CR none may change.
        for (const char *k : {"taller.rut", "taller.cuit", "taller.ruc", "taller.nit", "taller.rfc"}) {
            const QString key = QString::fromLatin1(k);
            QCOMPARE(despues.value(key), key == clave ? QStringLiteral("123-4") : antes.value(key));
        }
        // Emptying the field stores "" under the country's key.
        f.identificadorFiscal.clear();
        if (!clave.isEmpty())
            QCOMPARE(f.aplicarA(base).toConfigMap().value(clave), QString());
    }

    // An unknown stored code leaves the form without a country instead of choosing one, and a
    // lower-case code still finds its country.
    void paisDesconocidoQuedaSinElegir()
    {
        TallerConfig c = registroCompleto();
        c.paisCodigo = QStringLiteral("BR");
        QVERIFY(!TallerFormulario::desde(c).pais);
        c.paisCodigo = QStringLiteral("pe");
        QCOMPARE(TallerFormulario::desde(c).pais->codigo, QStringLiteral("PE"));
        QVERIFY(!TallerFormulario::desde(TallerConfig{}).pais);
    }

    // An empty string means accepted; anything else is the message shown to the user.
    void validacionesDelTaller()
    {
        QCOMPARE(TallerFormulario::validarNombre(QStringLiteral("  ")), QStringLiteral("El nombre es obligatorio"));
        // A zero-width space and a right-to-left mark are not white space to QString::trimmed(),
        // yet a name made of them looks empty and is refused.
        QCOMPARE(TallerFormulario::validarNombre(QStringLiteral("\u200B\u200F")),
                 QStringLiteral("El nombre es obligatorio"));
        QCOMPARE(TallerFormulario::validarNombre(QStringLiteral("Taller")), QString());
        QCOMPARE(TallerFormulario::validarTelefono(QString()), QStringLiteral("El teléfono es obligatorio"));
        QCOMPARE(TallerFormulario::validarEmail(QStringLiteral("taller.com")), QStringLiteral("Email inválido"));
        // The email is optional, so an empty one passes. "a@b" passes as well: this is a light
        // check on the form of the address, not on its domain.
        QCOMPARE(TallerFormulario::validarEmail(QString()), QString());
        QCOMPARE(TallerFormulario::validarEmail(QStringLiteral("a@b")), QString());
        QCOMPARE(TallerFormulario::validarPais(std::nullopt), QStringLiteral("Por favor selecciona un país"));
    }

    // The empty-field refusal comes before the range check, so with both fields missing the user
    // sees that message. The range includes both ends: 0 and 100 pass, 100.5 does not.
    void validarImpuesto_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tasa");
        QTest::addColumn<QString>("mensaje"); // "" when accepted
        const QString obligatorios = QStringLiteral("Tipo y tasa de impuesto son obligatorios");
        const QString rango = QStringLiteral("La tasa debe ser un número entre 0 y 100");
        QTest::newRow("no name") << "" << "22" << obligatorios;
        QTest::newRow("no rate") << "IVA" << " " << obligatorios;
        QTest::newRow("both missing: the first refusal") << "" << "" << obligatorios;
        QTest::newRow("100 accepted") << "IVA" << "100" << "";
        QTest::newRow("0 accepted") << "IVA" << "0" << "";
        QTest::newRow("100.5 refused") << "IVA" << "100.5" << rango;
        QTest::newRow("not a number") << "IVA" << "1.2.3" << rango;
        QTest::newRow("negative") << "IVA" << "-1" << rango;
        QTest::newRow("nan") << "IVA" << "nan" << rango;
        QTest::newRow("inf") << "IVA" << "inf" << rango;
        QTest::newRow("-inf") << "IVA" << "-inf" << rango;
    }
    void validarImpuesto()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, tasa);
        QFETCH(QString, mensaje);
        // No value means accepted; it is turned into an empty text to match the table.
        QCOMPARE(Reglas::validarImpuesto(tipo, tasa).value_or(QString()), mensaje);
    }

    void camposDeLasTarjetas()
    {
        using C = Reglas::Campos;
        QCOMPARE(Reglas::validarMoneda(QStringLiteral("UYU"), QString()), QStringLiteral("Moneda y símbolo son obligatorios"));
        QVERIFY(!Reglas::validarMoneda(QStringLiteral("UYU"), QStringLiteral("$U")));
        // The code is trimmed and put in upper case, the symbol is just trimmed. The keys come
        // without the "taller." prefix that the stored map uses.
        QCOMPARE(Reglas::camposMoneda(QStringLiteral(" uyu "), QStringLiteral(" $U ")),
                 (C{{"moneda", "UYU"}, {"simbolo_moneda", "$U"}}));
        // The rate is parsed and written again, so "18" becomes "18.0"; the policy fields further
        // down are stored as typed, apart from the outer spaces.
        QCOMPARE(Reglas::camposImpuesto(QStringLiteral(" igv "), QStringLiteral("18"), false),
                 (C{{"tipo_impuesto", "IGV"}, {"tasa_impuesto", "18.0"}, {"impuesto_habilitado", "false"}}));
        // Index 1 is the rate: the fields are an ordered list of pairs and keep this order.
        QCOMPARE(Reglas::camposImpuesto(QStringLiteral("IVA"), QStringLiteral("12.25"), true).at(1).second,
                 QStringLiteral("12.25"));
        // The percentage is stored even when no advance is required, so it is still there if the
        // advance is turned on again. An empty discount is stored as "".
        QCOMPARE(Reglas::camposPoliticas(false, QStringLiteral(" 50 "), QStringLiteral("7"), QString(),
                                         QStringLiteral(" Sin cheques \n")),
                 (C{{"requiere_anticipo", "false"},
                    {"porcentaje_anticipo", "50"},
                    {"plazo_pago_dias", "7"},
                    {"descuento_pago_anticipado", ""},
                    {"notas_politicas", "Sin cheques"}}));
    }

    void subtitulos()
    {
        // Before a country is set: no empty parentheses.
        QCOMPARE(Reglas::subtituloMoneda(TallerConfig{}), QStringLiteral("No configurada"));
        // The symbol is set but empty here, while in the record above it is not set at all;
        // neither may leave empty parentheses.
        TallerConfig soloCodigo;
        soloCodigo.moneda = QStringLiteral("UYU");
        soloCodigo.simboloMoneda = QString();
        QCOMPARE(Reglas::subtituloMoneda(soloCodigo), QStringLiteral("UYU"));
        TallerConfig soloSimbolo;
        soloSimbolo.simboloMoneda = QStringLiteral("$");
        QCOMPARE(Reglas::subtituloMoneda(soloSimbolo), QStringLiteral("No configurada ($)"));
        // With neither name nor rate set, the tax subtitle shows IVA and 0.0 instead of a "not
        // set" text.
        QCOMPARE(Reglas::subtituloImpuestos(TallerConfig{}), QStringLiteral("IVA 0.0%"));
        const TallerConfig c = registroCompleto();
        // The "x" is the filler name from registroCompleto: a stored name is shown as it is.
        QCOMPARE(Reglas::subtituloImpuestos(c), QStringLiteral("x 22.0%"));
        TallerConfig pe;
        pe.moneda = QStringLiteral("PEN");
        pe.simboloMoneda = QStringLiteral("S/");
        // A whole rate is still shown with one decimal, 18.0%.
        pe.tasaImpuesto = 18;
        pe.tipoImpuesto = QStringLiteral("IGV");
        QCOMPARE(Reglas::subtituloMoneda(pe), QStringLiteral("PEN (S/)"));
        QCOMPARE(Reglas::subtituloImpuestos(pe), QStringLiteral("IGV 18.0%"));
    }

    // A term of 7 days, a discount of 0 and no advance are the defaults and are left out; when
    // nothing remains, the text says that no policies are set. Empty fields count as defaults too.
    void resumenPoliticas_data()
    {
        QTest::addColumn<bool>("anticipo");
        QTest::addColumn<QString>("porcentaje");
        QTest::addColumn<QString>("plazo");
        QTest::addColumn<QString>("descuento");
        QTest::addColumn<QString>("resumen");
        QTest::newRow("defaults") << false << "50" << "7" << "0" << "No configuradas";
        QTest::newRow("empty term and discount") << false << "50" << "" << "" << "No configuradas";
        QTest::newRow("everything") << true << "30" << "15" << "5" << "Anticipo 30% • Plazo 15 días • Desc. 5%";
        QTest::newRow("advance alone") << true << "30" << "7" << "0" << "Anticipo 30%";
        // The 30% is ignored because no advance is required: the flag, not the percentage, decides
        // whether that part appears.
        QTest::newRow("term alone") << false << "30" << "10" << "0" << "Plazo 10 días";
        QTest::newRow("discount alone") << false << "30" << "7" << "2.5" << "Desc. 2.5%";
    }
    void resumenPoliticas()
    {
        QFETCH(bool, anticipo);
        QFETCH(QString, porcentaje);
        QFETCH(QString, plazo);
        QFETCH(QString, descuento);
        QFETCH(QString, resumen);
        QCOMPARE(Reglas::resumenPoliticas(anticipo, porcentaje, plazo, descuento), resumen);
    }

    // Keeps the longest start of the typed text that is digits, then optionally a point with up to
    // two decimals; the rest is dropped.
    void filtroDecimal_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("queda");
        QTest::newRow("two decimals kept") << "12.34" << "12.34";
        // The extra digit is cut, not rounded: 12.345 gives 12.34.
        QTest::newRow("third decimal dropped") << "12.345" << "12.34";
        // The bare point must stay, or nobody could type the decimals that follow it.
        QTest::newRow("trailing point") << "12." << "12.";
        QTest::newRow("letters after digits") << "18abc" << "18";
        QTest::newRow("comma ends it") << "18,5" << "18";
        QTest::newRow("leading point refused") << ".5" << "";
        QTest::newRow("letters only") << "abc" << "";
        // These are Arabic-Indic digits. They count as digits in Unicode, so a test based on
        // QChar::isDigit() would accept them.
        QTest::newRow("other digits refused") << "١٢" << "";
    }
    void filtroDecimal()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, queda);
        QCOMPARE(Reglas::filtrarDecimal(tecleado), queda);
    }

    // The second argument is a fallback for a missing value alone. A value present is written with
    // at least one decimal, 50.0, even where the fallback reads "50"; the fallback itself is
    // returned unchanged.
    void textoDecimal()
    {
        QCOMPARE(Reglas::textoDecimal(50.0, QStringLiteral("50")), QStringLiteral("50.0"));
        QCOMPARE(Reglas::textoDecimal(12.5, QString()), QStringLiteral("12.5"));
        QCOMPARE(Reglas::textoDecimal(std::nullopt, QStringLiteral("0")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TstSettingsRules)
#include "tst_settings_rules.moc"

// The workshop section and the currency, tax and policy cards on a real database, typed into like
// a user: the keys a save writes, the refusals, the country preset, and the cards refilling from
// the stored record.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/navigation/app_providers.h"
#include "core/regional/regional_service.h"
#include "l10n/app_localizations.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "core/records/impuesto_config.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "modules/configuracion/widgets/configuracion_adicional_widget.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/configuracion/widgets/seccion_taller_widget.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/text_field.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Reads the configuration table through the open database instead of a widget or provider, so a
// test sees what was really stored. A NULL value comes back as an empty string. Callers take one
// map before an action and one after it; comparing the two shows whether anything under the
// pattern was added, removed or changed.
ConfigMap claves(const QString &patron = QStringLiteral("taller.%"))
{
    ConfigMap out;
    for (const QVariantMap &r : SQLiteService::database().rawQuery(
             QStringLiteral("SELECT clave, valor FROM configuracion WHERE clave LIKE ?"), {patron}))
        out.insert(r.value("clave").toString(), r.value("valor").toString());
    return out;
}

// The texts of the section's "Auto-configuración aplicada" box.
QStringList filasAuto(SeccionTallerWidget *taller)
{
    QStringList filas;
    // findChildren searches the whole subtree and also returns hidden labels, captions included.
    // That is why callers ask whether the list contains a text and do not compare the full list.
    for (QLabel *l : taller->autoConfiguracion()->findChildren<QLabel *>())
        filas << l->text();
    return filas;
}

// Looks the country up by the code stored as item data, so the test does not depend on the
// displayed names or their order. Setting the index that is already current emits no change signal
// in Qt, so picking the same country twice in a row would not exercise the section again.
void elegirPais(QComboBox *combo, const QString &codigo)
{
    combo->setFocus();
    const int i = combo->findData(codigo);
    QVERIFY(i >= 0);
    combo->setCurrentIndex(i);
}

struct Fixture {
    // Members are destroyed in reverse order of declaration: the window and its child widgets go
    // first, then the providers, then the workspace. Keep this order, so that widgets do not
    // outlive what was set up before them.
    TestWorkspace ws;
    AppProviders providers;
    QWidget ventana;
    // Both pointers stay null until mostrar() runs. The widgets are children of ventana, which
    // deletes them, so the fixture must not.
    SeccionTallerWidget *taller = nullptr;
    ConfiguracionAdicionalWidget *tarjetas = nullptr;

    // Without an argument the test runs as administrator; with a set of rights it runs as a
    // technician holding just those rights on the configuracion module. The configuration provider
    // is requested before the sign-in and its return value is dropped, so the call is there for
    // its effect alone.
    explicit Fixture(const std::optional<SesionPrueba::Derechos> &tecnico = std::nullopt)
    {
        providers.configuracion();
        if (tecnico)
            QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Tito"), QStringLiteral("configuracion"), *tecnico));
        else
            QVERIFY(SesionPrueba::entrarComoAdmin());
    }
    // The body runs while the members still exist, so the bars can be dismissed before their
    // window is destroyed. MessageBar::of may return null, hence the check. AuthService is a
    // singleton that outlives the fixture; without the logout the next test would start with this
    // one's session.
    ~Fixture()
    {
        if (MessageBar *bars = MessageBar::of(&ventana))
            bars->dismissAll();
        AuthService::instance().logout();
    }
    // Kept apart from the constructor so that a test can first write keys to the database and have
    // the widgets load them when they are built. Call it before touching taller or tarjetas.
    void mostrar()
    {
        auto *col = new QVBoxLayout(&ventana);
        taller = new SeccionTallerWidget(&ventana);
        tarjetas = new ConfiguracionAdicionalWidget(&ventana);
        col->addWidget(taller);
        col->addWidget(tarjetas);
        // The cards are opened up front because the tests type and click inside them, and because
        // isVisible() is false for a widget with a hidden ancestor.
        for (SeccionColapsable *t :
             {tarjetas->tarjetaMoneda(), tarjetas->tarjetaImpuestos(), tarjetas->tarjetaPoliticas()})
            t->setExpandida(true, false);
        ventana.resize(900, 2000);
        ventana.show();
        // Waits until the window is really on screen. The later isVisible() checks need a shown
        // window, since a child of a hidden one counts as not visible whatever its own state.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    }
    // Bars from earlier saves can still be present, so a test that saves more than once checks
    // last(), while a test with one save can compare the whole list.
    QStringList barras() { return textosBarras(&ventana); }
};

} // namespace

class TstSeccionTaller : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Only the exact value "dark" selects the dark theme; an unset variable or any other text
        // gives the light one. This runs once, before the first test builds a widget, so the
        // screenshots share one theme.
        const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    }

    void guardarEscribeLas26ClavesConElPreset()
    {
        Fixture f;
        f.mostrar();
        // Taken after the widgets are shown and before anything is typed, so the later difference
        // holds only what this test's edits and save wrote.
        const ConfigMap antes = claves();
        QVERIFY(!f.taller->autoConfiguracion()->isVisible());
        teclear(f.taller->campoNombre()->lineEdit(), QStringLiteral("Taller Sur"));
        elegirPais(f.taller->selectorPais(), QStringLiteral("PE"));
        // Choosing the country puts its dialling code in the phone field. The typing below goes
        // after it, so "+51" and " 999 111" are stored as "+51 999 111".
        QCOMPARE(f.taller->campoTelefono()->text(), QStringLiteral("+51"));
        teclear(f.taller->campoTelefono()->lineEdit(), QStringLiteral(" 999 111"));
        QVERIFY(f.taller->autoConfiguracion()->isVisible());
        QStringList filas;
        for (QLabel *l : f.taller->autoConfiguracion()->findChildren<QLabel *>())
            filas << l->text();
        // Each text must match a whole label, so this also fixes the formats: currency code with
        // the symbol in parentheses, and tax name with the rate to one decimal.
        for (const char *t : {"PEN (S/)", "IGV 18.0%", "dd/MM/yyyy", "+51"})
            QVERIFY2(filas.contains(QString::fromUtf8(t)), t);
        QVERIFY(f.taller->bloqueFiscal()->isVisible());
        QCOMPARE(f.taller->campoFiscal()->label(), QStringLiteral("RUC"));
        teclear(f.taller->campoFiscal()->lineEdit(), QStringLiteral("20a45-7")); // letters are not taken
        QCOMPARE(f.taller->campoFiscal()->text(), QStringLiteral("2045-7"));
        // The preset brings the tax name and rate but leaves this switch alone. The click is what
        // makes the expected taller.impuesto_habilitado "true".
        QTest::mouseClick(f.taller->interruptorImpuestos(), Qt::LeftButton);
        guardarCaptura(f.taller, QStringLiteral("taller_peru"));
        QTest::mouseClick(f.taller->botonGuardar(), Qt::LeftButton);
        QCOMPARE(f.barras(), QStringList{QStringLiteral("Configuración guardada exitosamente")});

        const ConfigMap despues = claves();
        QStringList escritas;
        // The contains() test is needed because value() gives an empty string for an absent key. A
        // key newly stored as empty, as taller.rut may be, would otherwise look unchanged.
        for (auto it = despues.cbegin(); it != despues.cend(); ++it)
            if (antes.value(it.key()) != it.value() || !antes.contains(it.key()))
                escritas << it.key();
        // Every workshop key is stored; the seeded keys of other names are untouched.
        for (const QString &k : TallerConfig::claves())
            QVERIFY2(despues.contains(k), qPrintable(k));
        for (const QString &k : escritas)
            QVERIFY2(TallerConfig::claves().contains(k), qPrintable(k));
        // Two keys with nearly the same name: the section writes taller.tasa_impuesto, while
        // taller.impuesto_tasa has to keep its earlier value.
        QCOMPARE(despues.value("taller.impuesto_tasa"), antes.value("taller.impuesto_tasa"));
        // For Peru the typed identifier lands in taller.ruc and taller.rut is stored empty. Fields
        // left blank, such as the e-mail and the logo, are expected as empty strings.
        const ConfigMap esperados{{"taller.nombre_comercial", "Taller Sur"},
                                  {"taller.telefono", "+51 999 111"},
                                  {"taller.email", ""},
                                  {"taller.pais_codigo", "PE"},
                                  {"taller.pais_nombre", "Perú"},
                                  {"taller.moneda", "PEN"},
                                  {"taller.simbolo_moneda", "S/"},
                                  {"taller.formato_fecha", "dd/MM/yyyy"},
                                  {"taller.codigo_telefono", "+51"},
                                  {"taller.tipo_impuesto", "IGV"},
                                  {"taller.tasa_impuesto", "18.0"},
                                  {"taller.impuesto_habilitado", "true"},
                                  {"taller.ruc", "2045-7"},
                                  {"taller.rut", ""},
                                  {"taller.logo_path", ""}};
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
            QCOMPARE(despues.value(it.key()), it.value());
        // Checked apart from the map because only its presence matters here, not its content.
        QVERIFY(!despues.value("taller.configured_at").isEmpty());

        // The cards refilled from the saved record.
        QCOMPARE(f.tarjetas->campoMoneda()->text(), QStringLiteral("PEN"));
        QCOMPARE(f.tarjetas->campoTasa()->text(), QStringLiteral("18.0"));
        QCOMPARE(f.tarjetas->tarjetaImpuestos()->subtitulo(), QStringLiteral("IGV 18.0%"));
    }

    // A new country is in force as soon as the section saves it: the texts' regional variant
    // (Uruguay's "Registralo", the others' "Regístralo") and the dates, without a restart.
    void cambioDePaisRigeAlGuardar()
    {
        Fixture f;
        // Written before mostrar(), so the section opens with Uruguay already stored and the later
        // choice of Peru is a real change of country.
        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Taller Sur"}, {"taller.pais_codigo", "UY"}});
        RegionalService::instance().refreshFromDatabase(); // as the program starts
        // Establishes the starting variant. Without it the final checks could pass even if Peru's
        // texts had been in force from the beginning.
        QCOMPARE(AppLocalizations::of().registerClientFirst(), QStringLiteral("Registralo primero en el módulo Clientes"));
        f.mostrar();
        elegirPais(f.taller->selectorPais(), QStringLiteral("PE"));
        QTest::mouseClick(f.taller->botonGuardar(), Qt::LeftButton);
        QCOMPARE(f.barras(), QStringList{QStringLiteral("Configuración guardada exitosamente")});

        // The test does not call refreshFromDatabase() again, so the new country can only have
        // reached the regional service through the save.
        QCOMPARE(RegionalService::instance().currentConfig().countryCode, QStringLiteral("PE"));
        QCOMPARE(AppLocalizations::of().locale().countryCode, QStringLiteral("PE"));
        // The intake form's customer field, built now, reads the new variant.
        ClienteIdField campo;
        QCOMPARE(campo.avisoNuevo()->findChild<IconHeading *>()->subtitleLabel()->text(),
                 QStringLiteral("Regístralo primero en el módulo Clientes"));
    }

    // Saving the workshop with its country unchanged keeps the tax and currency the cards set;
    // only a new country brings its preset. The box shows what a save stores.
    void guardarElTallerConservaImpuestoYMoneda()
    {
        Fixture f;
        f.mostrar();
        teclear(f.taller->campoNombre()->lineEdit(), QStringLiteral("Taller Quito"));
        elegirPais(f.taller->selectorPais(), QStringLiteral("EC"));
        teclear(f.taller->campoTelefono()->lineEdit(), QStringLiteral(" 22 333"));
        QTest::mouseClick(f.taller->botonGuardar(), Qt::LeftButton);
        // Ecuador's preset gives a rate of 12.0, and the tax switch, not touched yet, is stored as
        // "false". The rest of the test moves away from both values, so a preset applied again by
        // mistake would show.
        QCOMPARE(claves().value("taller.tasa_impuesto"), QStringLiteral("12.0"));
        QCOMPARE(claves().value("taller.impuesto_habilitado"), QStringLiteral("false"));

        // The tax card: 15 %, switched on; the currency card: its own symbol.
        f.tarjetas->campoTasa()->lineEdit()->clear();
        // The field was refilled with 12.0 by the first save, so it is cleared first; otherwise
        // the typed digits would be added to the old rate.
        teclear(f.tarjetas->campoTasa()->lineEdit(), QStringLiteral("15"));
        QTest::mouseClick(f.tarjetas->interruptorImpuestos(), Qt::LeftButton);
        // The button index selects the card: 0 is currency, 1 is taxes and 2 is payment policies.
        QTest::mouseClick(f.tarjetas->botonGuardar(1), Qt::LeftButton);
        QCOMPARE(f.barras().last(), QStringLiteral("Impuestos actualizados"));
        f.tarjetas->campoSimbolo()->lineEdit()->clear();
        teclear(f.tarjetas->campoSimbolo()->lineEdit(), QStringLiteral("US$"));
        QTest::mouseClick(f.tarjetas->botonGuardar(0), Qt::LeftButton);
        // The workshop section was neither rebuilt nor clicked since the cards saved. Its box and
        // its tax switch must follow what the cards stored, or its next save would put back older
        // values.
        QVERIFY(filasAuto(f.taller).contains(QStringLiteral("IVA 15.0%")));
        QVERIFY(filasAuto(f.taller).contains(QStringLiteral("USD (US$)")));
        QVERIFY(f.taller->interruptorImpuestos()->isChecked());

        // Only the phone changes.
        teclear(f.taller->campoTelefono()->lineEdit(), QStringLiteral("4"));
        const ConfigMap antes = claves();
        QTest::mouseClick(f.taller->botonGuardar(), Qt::LeftButton);
        QCOMPARE(f.barras().last(), QStringLiteral("Configuración guardada exitosamente"));
        ConfigMap c = claves();
        QCOMPARE(c.value("taller.telefono"), QStringLiteral("+593 22 3334"));
        for (const char *k : {"taller.tasa_impuesto", "taller.impuesto_habilitado", "taller.tipo_impuesto",
                              "taller.moneda", "taller.simbolo_moneda"})
            QCOMPARE(c.value(QString::fromLatin1(k)), antes.value(QString::fromLatin1(k)));
        // Reads the rate back as a number through the service call, which shows that the stored
        // text "15.0" also parses to the right value outside the widgets.
        QCOMPARE(SQLiteService::getImpuestoConfig().tasa, 15.0);
        QVERIFY(SQLiteService::getImpuestoConfig().habilitado);
        QCOMPARE(f.tarjetas->tarjetaImpuestos()->subtitulo(), QStringLiteral("IVA 15.0%"));

        // Another country shows and stores its preset; the stored country again, the stored values.
        elegirPais(f.taller->selectorPais(), QStringLiteral("UY"));
        // Nothing has been saved for Uruguay yet, so the box is previewing its preset. Going back
        // to Ecuador must show the stored 15.0 and not the preset 12.0, because Ecuador is still
        // the country on record.
        QVERIFY(filasAuto(f.taller).contains(QStringLiteral("IVA 22.0%")));
        QVERIFY(filasAuto(f.taller).contains(QStringLiteral("UYU ($U)")));
        elegirPais(f.taller->selectorPais(), QStringLiteral("EC"));
        QVERIFY(filasAuto(f.taller).contains(QStringLiteral("IVA 15.0%")));
        elegirPais(f.taller->selectorPais(), QStringLiteral("UY"));
        // Now the country differs from the stored one, so the save replaces 15.0, USD and US$ with
        // Uruguay's 22.0, UYU and $U.
        QTest::mouseClick(f.taller->botonGuardar(), Qt::LeftButton);
        c = claves();
        QCOMPARE(c.value("taller.tasa_impuesto"), QStringLiteral("22.0"));
        QCOMPARE(c.value("taller.moneda"), QStringLiteral("UYU"));
        QCOMPARE(c.value("taller.simbolo_moneda"), QStringLiteral("$U"));
        // The switch is the workshop's choice, not the country's.
        QCOMPARE(c.value("taller.impuesto_habilitado"), QStringLiteral("true"));
    }

    // A database that holds the country but not its currency and tax keys: every screen and the
    // orders show the country's values, one and the same.
    void soloElPaisGuardado()
    {
        Fixture f;
        // Currency and tax keys are left out on purpose, and the record is written before the
        // widgets exist so that they load it in this partial state.
        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Taller Demo"},
                                           {"taller.telefono", "099 123 456"},
                                           {"taller.pais_codigo", "UY"}});
        f.mostrar();
        QCOMPARE(f.tarjetas->tarjetaMoneda()->subtitulo(), QStringLiteral("UYU ($U)"));
        QCOMPARE(f.tarjetas->tarjetaImpuestos()->subtitulo(), QStringLiteral("IVA 22.0%"));
        QCOMPARE(f.tarjetas->campoMoneda()->text(), QStringLiteral("UYU"));
        QCOMPARE(f.tarjetas->campoTasa()->text(), QStringLiteral("22.0"));
        QVERIFY(filasAuto(f.taller).contains(QStringLiteral("UYU ($U)")));
        QVERIFY(filasAuto(f.taller).contains(QStringLiteral("IVA 22.0%")));
        // The same fallback has to hold in the service and not just on screen: with no rate
        // written by the test, the country's 22.0 is returned.
        QCOMPARE(SQLiteService::getImpuestoConfig().tasa, 22.0);
        guardarCaptura(&f.ventana, QStringLiteral("taller_solo_pais"));
    }

    // Qt Test pairs this with validaciones() by name and runs that once per row. Each row breaks a
    // single rule and keeps the other inputs acceptable, so the message can only come from that
    // rule. An empty country means none is chosen.
    void validaciones_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("campo"); // which message shows
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no name") << "" << "" << "UY" << "nombre" << "El nombre es obligatorio";
        QTest::newRow("e-mail without @") << "Taller" << "taller.com" << "UY" << "email" << "Email inválido";
        QTest::newRow("no country") << "Taller" << "" << "" << "pais" << "Por favor selecciona un país";
    }
    void validaciones()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, email);
        QFETCH(QString, pais);
        QFETCH(QString, campo);
        QFETCH(QString, mensaje);
        Fixture f;
        f.mostrar();
        teclear(f.taller->campoNombre()->lineEdit(), nombre);
        teclear(f.taller->campoEmail()->lineEdit(), email);
        if (!pais.isEmpty())
            elegirPais(f.taller->selectorPais(), pais);
        else
            teclear(f.taller->campoTelefono()->lineEdit(), QStringLiteral("099"));
        // Taken after the typing and just before the click, so the equality below proves that a
        // refused save wrote no workshop key at all, not even the valid fields.
        const ConfigMap antes = claves();
        QTest::mouseClick(f.taller->botonGuardar(), Qt::LeftButton);
        QCOMPARE(claves(), antes);
        // The section reports a refusal next to the field concerned and not in a message bar,
        // unlike the cards, which use the bar for theirs.
        QVERIFY(f.barras().isEmpty());
        if (campo == QLatin1String("nombre"))
            QCOMPARE(f.taller->campoNombre()->errorText(), mensaje);
        else if (campo == QLatin1String("email"))
            QCOMPARE(f.taller->campoEmail()->errorText(), mensaje);
        else
            QCOMPARE(f.taller->errorPais()->text(), mensaje);
    }

    // The tax identifier block depends on the chosen country: shown for Uruguay and Argentina,
    // hidden for Chile. The visible cases come first, so the last check sees the block disappear
    // rather than merely start out hidden.
    void identificadorFiscalSoloDondeSeGuarda()
    {
        Fixture f;
        f.mostrar();
        elegirPais(f.taller->selectorPais(), QStringLiteral("UY"));
        QVERIFY(f.taller->bloqueFiscal()->isVisible());
        elegirPais(f.taller->selectorPais(), QStringLiteral("AR"));
        // Nothing was typed after the first country's dialling code, so the new country replaces
        // it instead of adding to it.
        QCOMPARE(f.taller->campoTelefono()->text(), QStringLiteral("+54"));
        QVERIFY(f.taller->bloqueFiscal()->isVisible());
        elegirPais(f.taller->selectorPais(), QStringLiteral("CL"));
        QVERIFY(!f.taller->bloqueFiscal()->isVisible());
    }

    void sinDerechoDeEditar()
    {
        // Only the right to view is set; the other rights keep their defaults. The screen still
        // opens, but the save buttons of the section and of the three cards must be disabled.
        Fixture f(SesionPrueba::Derechos{.ver = true});
        f.mostrar();
        QVERIFY(!f.taller->botonGuardar()->isEnabled());
        for (int t = 0; t < 3; ++t)
            QVERIFY(!f.tarjetas->botonGuardar(t)->isEnabled());
    }

    void tarjetaMoneda()
    {
        Fixture f;
        f.mostrar();
        QCOMPARE(f.tarjetas->tarjetaMoneda()->subtitulo(), QStringLiteral("No configurada"));
        teclear(f.tarjetas->campoMoneda()->lineEdit(), QStringLiteral("uyu"));
        QCOMPARE(f.tarjetas->campoMoneda()->text(), QString()); // lower case is not taken
        // The field accepts three capitals at most, so the fourth letter is dropped and "UYU"
        // remains.
        teclear(f.tarjetas->campoMoneda()->lineEdit(), QStringLiteral("UYUX"));
        QCOMPARE(f.tarjetas->campoMoneda()->text(), QStringLiteral("UYU"));
        const ConfigMap antes = claves();
        // The code is filled in but the symbol is still empty. The pair is refused as a whole, so
        // the code must not be stored alone.
        QTest::mouseClick(f.tarjetas->botonGuardar(0), Qt::LeftButton);
        QCOMPARE(f.barras().last(), QStringLiteral("Moneda y símbolo son obligatorios"));
        QCOMPARE(claves(), antes);
        teclear(f.tarjetas->campoSimbolo()->lineEdit(), QStringLiteral("$U"));
        QTest::mouseClick(f.tarjetas->botonGuardar(0), Qt::LeftButton);
        QCOMPARE(f.barras().last(), QStringLiteral("Moneda actualizada"));
        QCOMPARE(claves().value("taller.moneda"), QStringLiteral("UYU"));
        QCOMPARE(claves().value("taller.simbolo_moneda"), QStringLiteral("$U"));
        QCOMPARE(f.tarjetas->tarjetaMoneda()->subtitulo(), QStringLiteral("UYU ($U)"));
    }

    void tarjetaImpuestos()
    {
        Fixture f;
        f.mostrar();
        // With no country and no tax stored, the card falls back to this text.
        QCOMPARE(f.tarjetas->tarjetaImpuestos()->subtitulo(), QStringLiteral("IVA 0.0%"));
        teclear(f.tarjetas->campoTipoImpuesto()->lineEdit(), QStringLiteral("IVA"));
        teclear(f.tarjetas->campoTasa()->lineEdit(), QStringLiteral("12.345"));
        // The third decimal is not accepted as it is typed, so the result is cut and not rounded.
        QCOMPARE(f.tarjetas->campoTasa()->text(), QStringLiteral("12.34"));
        f.tarjetas->campoTasa()->lineEdit()->clear();
        // The field lets 100.5 be typed, so the upper limit is enforced when saving. The stored
        // keys must then stay as they were.
        teclear(f.tarjetas->campoTasa()->lineEdit(), QStringLiteral("100.5"));
        const ConfigMap antes = claves();
        QTest::mouseClick(f.tarjetas->botonGuardar(1), Qt::LeftButton);
        QCOMPARE(f.barras().last(), QStringLiteral("La tasa debe ser un número entre 0 y 100"));
        QCOMPARE(claves(), antes);
        f.tarjetas->campoTasa()->lineEdit()->clear();
        teclear(f.tarjetas->campoTasa()->lineEdit(), QStringLiteral("18"));
        // The switch stays off, yet the rate is still saved and shown in the subtitle. Being
        // enabled and having a rate are stored separately: "false" next to "18.0", the latter
        // normalised from the typed "18".
        QVERIFY(!f.tarjetas->interruptorImpuestos()->isChecked());
        QTest::mouseClick(f.tarjetas->botonGuardar(1), Qt::LeftButton);
        QCOMPARE(f.barras().last(), QStringLiteral("Impuestos actualizados"));
        const ConfigMap c = claves();
        QCOMPARE(c.value("taller.tipo_impuesto"), QStringLiteral("IVA"));
        QCOMPARE(c.value("taller.tasa_impuesto"), QStringLiteral("18.0"));
        QCOMPARE(c.value("taller.impuesto_habilitado"), QStringLiteral("false"));
        QCOMPARE(f.tarjetas->tarjetaImpuestos()->subtitulo(), QStringLiteral("IVA 18.0%"));
    }

    void tarjetaPoliticasYRelleno()
    {
        Fixture f;
        f.mostrar();
        QCOMPARE(f.tarjetas->tarjetaPoliticas()->subtitulo(), QStringLiteral("No configuradas"));
        // The percentage only applies when a deposit is required, so its field appears with the
        // switch.
        QVERIFY(!f.tarjetas->campoPorcentaje()->isVisible());
        QTest::mouseClick(f.tarjetas->interruptorAnticipo(), Qt::LeftButton);
        QVERIFY(f.tarjetas->campoPorcentaje()->isVisible());
        f.tarjetas->campoPorcentaje()->lineEdit()->clear();
        teclear(f.tarjetas->campoPorcentaje()->lineEdit(), QStringLiteral("30"));
        // Nothing has been saved at this point: the subtitle follows the fields as they are
        // edited, and gains the term and discount parts once those are filled in below.
        QCOMPARE(f.tarjetas->tarjetaPoliticas()->subtitulo(), QStringLiteral("Anticipo 30%"));
        f.tarjetas->campoPlazo()->lineEdit()->clear();
        // The letter is not taken, which leaves 15 both in the subtitle and in the stored term.
        teclear(f.tarjetas->campoPlazo()->lineEdit(), QStringLiteral("15x"));
        f.tarjetas->campoDescuento()->lineEdit()->clear();
        teclear(f.tarjetas->campoDescuento()->lineEdit(), QStringLiteral("5"));
        QCOMPARE(f.tarjetas->tarjetaPoliticas()->subtitulo(), QStringLiteral("Anticipo 30% • Plazo 15 días • Desc. 5%"));
        // The trailing space is deliberate: the stored note is expected without it.
        teclear(f.tarjetas->campoNotas()->plainTextEdit(), QStringLiteral("Solo efectivo "));
        // An unsaved edit in another card is dropped when this one saves.
        teclear(f.tarjetas->campoSimbolo()->lineEdit(), QStringLiteral("$"));
        QTest::mouseClick(f.tarjetas->botonGuardar(2), Qt::LeftButton);
        QCOMPARE(f.barras().last(), QStringLiteral("Políticas de pago guardadas"));
        const ConfigMap c = claves();
        QCOMPARE(c.value("taller.requiere_anticipo"), QStringLiteral("true"));
        // The value is stored as typed, "30", while the refilled field shows "30.0". The extra
        // decimal comes from reading it back, not from the database.
        QCOMPARE(c.value("taller.porcentaje_anticipo"), QStringLiteral("30"));
        QCOMPARE(c.value("taller.plazo_pago_dias"), QStringLiteral("15"));
        QCOMPARE(c.value("taller.descuento_pago_anticipado"), QStringLiteral("5"));
        QCOMPARE(c.value("taller.notas_politicas"), QStringLiteral("Solo efectivo"));
        QCOMPARE(f.tarjetas->campoSimbolo()->text(), QString());
        // Stored decimals read back with one decimal.
        QCOMPARE(f.tarjetas->campoPorcentaje()->text(), QStringLiteral("30.0"));
        guardarCaptura(f.tarjetas, QStringLiteral("tarjetas_pagos"));

        // "Cancelar" refills the card from the record it holds.
        f.tarjetas->campoPlazo()->lineEdit()->clear();
        teclear(f.tarjetas->campoPlazo()->lineEdit(), QStringLiteral("40"));
        // The record held by now is the one just saved, so the unsaved 40 gives way to 15 and not
        // to the value the card first opened with.
        QTest::mouseClick(f.tarjetas->botonCancelar(2), Qt::LeftButton);
        QCOMPARE(f.tarjetas->campoPlazo()->text(), QStringLiteral("15"));
    }
};

// Generates a main() that creates the application object the widgets need and runs the test slots.
// The class is declared in a source file, so the moc output is included below it.
QTEST_MAIN(TstSeccionTaller)
#include "tst_seccion_taller.moc"

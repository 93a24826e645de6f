// Country presets and the current-country holder.
#include "core/database/sqlite_service_config.h"
#include "core/regional/regional_service.h"
#include "l10n/app_localizations.h"
#include "support/log_capture.h"
#include "support/test_workspace.h"

#include <QtTest>

// Checks the table of country presets by itself and then RegionalService, which picks one of them
// from the country code stored in the database. The service reads that code when it is created and
// again on refreshFromDatabase(), falling back to PE if there is none or the database is not open.
// Its choice also reaches the application's texts through the locale in force. Several tests read
// the captured log, so the capture has to exist before the service does.
class TstRegional : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatDate_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("PE") << "PE" << QDate(2024, 3, 5) << "05/03/2024";
        // 5 March shows the order of the parts, since 05/03 and 03/05 are both possible dates;
        // with a day above 12 a swap would be obvious.
        QTest::newRow("US mes primero") << "US" << QDate(2024, 3, 5) << "03/05/2024";
        QTest::newRow("CA día primero") << "CA" << QDate(2024, 12, 31) << "31/12/2024";
        QTest::newRow("ES") << "ES" << QDate(2025, 11, 9) << "09/11/2025";
        // Day and month are padded to two digits but the year is not: 999 stays "999".
        QTest::newRow("año sin ceros") << "UY" << QDate(999, 1, 2) << "02/01/999";
    }

    void formatDate()
    {
        QFETCH(QString, pais);
        QFETCH(QDate, fecha);
        QFETCH(QString, texto);
        // The result is dereferenced without a check, so a country added to the rows must exist in
        // the presets.
        const RegionalConfig c = *RegionalConfigs::getByCountryCode(pais);
        QCOMPARE(c.formatDate(fecha), texto);
        // One minute before midnight, a conversion to another time zone could move the date to a
        // neighbouring day; the text must stay that of the given day.
        QCOMPARE(c.formatDate(QDateTime(fecha, QTime(23, 59))), texto);
    }

    void presets()
    {
        QStringList codigos;
        for (const auto &c : RegionalConfigs::configs())
            codigos << c.countryCode;
        // The comparison covers order as well as content, so adding or moving a preset means
        // changing this list.
        QCOMPARE(codigos, (QStringList{"PE", "UY", "AR", "CL", "CO", "MX", "VE", "EC", "BO", "PY", "PA", "CR", "ES",
                                       "US", "CA"}));
        const RegionalConfig pe = *RegionalConfigs::getByCountryCode("pe");
        QCOMPARE(pe.taxRate, 0.18);  // a fraction here, not a percentage
        QCOMPARE(pe.flag, QStringLiteral("🇵🇪"));
        QCOMPARE(pe.toString(), QStringLiteral("Perú (PE) - S/ - +51"));
        QCOMPARE(RegionalConfigs::getByCountryCode("AR")->decimalSeparator, QStringLiteral(","));
        QCOMPARE(RegionalConfigs::getByCountryCode("CL")->decimalDigits, 0);
        QCOMPARE(RegionalConfigs::getByCountryCode("US")->timeFormat, QStringLiteral("12h"));
        QCOMPARE(RegionalConfigs::getByCountryCode("CR")->taxIdName, QStringLiteral("Cédula Jurídica"));
        QCOMPARE(RegionalConfigs::getByCountryCode("CA")->taxIdLength, 15);
        QVERIFY(!RegionalConfigs::getByCountryCode("BR"));
        for (const auto &c : RegionalConfigs::configs()) {
            QVERIFY(!c.phoneExample.isEmpty());
            QCOMPARE(c.postalCodeFormat, QStringLiteral("00000"));
        }
    }

    void currentCountryFollowsTheDatabase()
    {
        TestWorkspace ws;
        LogCapture log;
        RegionalService sinPais;
        QCOMPARE(sinPais.currentConfig().countryCode, QStringLiteral("PE"));
        QVERIFY(log.contains(QStringLiteral("⚠️ No hay país configurado en BD, usando Perú (default)")));
        QCOMPARE(sinPais.formatDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));

        SQLiteService::setMultipleConfigs({{"taller.pais_codigo", "us"}, {"setup_completed", "true"}});
        // The spy is attached after construction, so it counts the signal of the refresh alone.
        QSignalSpy cambios(&sinPais, &RegionalService::changed);
        log.clear();
        sinPais.refreshFromDatabase();
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(sinPais.currentConfig().countryCode, QStringLiteral("US"));
        QCOMPARE(sinPais.formatDate(QDate(2024, 3, 5)), QStringLiteral("03/05/2024"));
        // The whole log is compared, which is why it was cleared just before the refresh. The code
        // appears as stored, "us", although the preset chosen calls itself "US".
        QCOMPARE(log.lines(), (QStringList{"🔍 VERIFICANDO CONFIGURACIÓN EN BD:", "🔍 Configuraciones encontradas:",
                                           "   setup_completed = \"true\"", "   taller.pais_codigo = \"us\"",
                                           "🔍 País código desde BD: \"us\"", "🌍 País cargado desde BD: Estados Unidos (us)"}));

        // A code the table lacks keeps the preset in force.
        SQLiteService::setMultipleConfigs({{"taller.pais_codigo", "BR"}});
        log.clear();
        sinPais.refreshFromDatabase();
        QCOMPARE(sinPais.currentConfig().countryCode, QStringLiteral("US"));
        QVERIFY(log.contains(QStringLiteral("⚠️ No se encontró configuración para código: BR")));

        // A new holder reads the stored country when created.
        SQLiteService::setMultipleConfigs({{"taller.pais_codigo", "AR"}});
        RegionalService otro;
        QCOMPARE(otro.currentConfig().countryName, QStringLiteral("Argentina"));
    }

    // The workshop's country picks the texts' regional variant, whatever the computer's language.
    void countryPicksTheTextVariant_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Uruguay: vos") << "UY" << "Registralo primero en el módulo Clientes";
        QTest::newRow("Perú: base") << "PE" << "Regístralo primero en el módulo Clientes";
        QTest::newRow("Bolivia, sin variante: base") << "BO" << "Regístralo primero en el módulo Clientes";
    }
    void countryPicksTheTextVariant()
    {
        QFETCH(QString, pais);
        QFETCH(QString, texto);
        TestWorkspace ws;
        // Starts from a variant that none of the rows expects to keep, so the text shows what the
        // country did.
        AppLocalizations::setCurrentLocale(AppLocale::fromTag(QStringLiteral("es-MX")));
        SQLiteService::setMultipleConfigs({{"taller.pais_codigo", pais}});
        // Creating the service is the step under test: it reads the stored country and sets the
        // text variant, though the object is not used again.
        RegionalService r;
        QCOMPARE(AppLocalizations::of().registerClientFirst(), texto);
        // The locale is shared by the whole process, so it is set back to plain Spanish for the
        // tests that follow.
        AppLocalizations::setCurrentLocale(AppLocale::fromTag(QStringLiteral("es")));
    }

    void withoutDatabase()
    {
        // With false the workspace leaves the database unopened. The constructor must log the
        // error and settle on PE instead of throwing.
        TestWorkspace ws(false);
        LogCapture log;
        RegionalService r;
        QCOMPARE(r.currentConfig().countryCode, QStringLiteral("PE"));
        QVERIFY(log.contains(QStringLiteral(
            "⚠️ Error cargando país desde BD: Database not initialized. Call initDB() first.")));
    }
};

QTEST_GUILESS_MAIN(TstRegional)
#include "tst_regional.moc"

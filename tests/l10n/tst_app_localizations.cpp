/*
 * Tests the Spanish text tables along the path a caller takes: preferred locale tags are resolved
 * to a supported locale, the locale is looked up to get a table, and texts are read by key string
 * or by typed accessor. A method ending in _data fills the rows that Qt Test hands, one at a time,
 * to the method of the same name. The current locale and the installed toolkit translator belong
 * to the process and not to a table object, so the tests on them set their own value first. The
 * counts of keys and of regional differences are pinned, so adding or changing a text can mean
 * changing a number here.
 */
#include "l10n/app_localizations.h"

#include <QtTest>

class TstAppLocalizations : public QObject {
    Q_OBJECT
private slots:
    void tableHasEveryKeyOnce();
    void resolvesPreferredLocales_data();
    void resolvesPreferredLocales();
    void regionalTablesOverrideOnlyTheirKeys();
    void variantTextsByLocale_data();
    void variantTextsByLocale();
    void argumentsAreSubstituted_data();
    void argumentsAreSubstituted();
    void argumentIsInsertedVerbatim();
    void lookupByName();
    void currentTableFollowsSetLocale();
    void toolkitSpeaksSpanish_data();
    void toolkitSpeaksSpanish();
};

void TstAppLocalizations::tableHasEveryKeyOnce()
{
    const QStringList keys = AppLocalizations::keys();
    // The set drops repeats, so the list and the set can both hold 273 only when no key occurs
    // twice. A new key has to raise both numbers.
    QCOMPARE(keys.size(), 273);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 273);
    int withArgument = 0;
    const AppLocalizations es = AppLocalizations::lookup({QStringLiteral("es"), {}});
    for (const QString &k : keys) {
        if (AppLocalizations::takesArgument(k))
            ++withArgument;
        // An argument is passed for every key, whether it takes one or not, so one loop covers
        // both kinds. The key is the failure message, which names the entry without a text.
        QVERIFY2(!es.text(k, QStringLiteral("1")).isEmpty(), qPrintable(k));
    }
    QCOMPARE(withArgument, 7);
}

void TstAppLocalizations::resolvesPreferredLocales_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("uruguay") << QStringList{"es-UY"} << "es_UY";
    // The POSIX form is accepted too: the underscore separates as the hyphen does and the encoding
    // after the dot is dropped.
    QTest::newRow("underscore form") << QStringList{"es_MX.UTF-8"} << "es_MX";
    QTest::newRow("argentina") << QStringList{"es-AR"} << "es_AR";
    QTest::newRow("spain") << QStringList{"es-ES"} << "es_ES";
    QTest::newRow("plain spanish") << QStringList{"es"} << "es";
    // A country without a table of its own falls back to the plain language.
    QTest::newRow("other spanish country") << QStringList{"es-BO"} << "es";
    QTest::newRow("with script") << QStringList{"es-Latn-UY"} << "es_UY";
    QTest::newRow("english") << QStringList{"en-US"} << "es";
    QTest::newRow("nothing") << QStringList{} << "es";
    // Tags with no language in them count as no preference, so the result is the same as for an
    // empty list.
    QTest::newRow("garbage") << QStringList{"", "-"} << "es";
    QTest::newRow("second preference matches exactly") << QStringList{"en-US", "es-PE"} << "es_PE";
    // The es-BO entry alone would give es, but the entry right after it has the same language and
    // matches a table exactly, so es_CL wins.
    QTest::newRow("same language next may match better") << QStringList{"es-BO", "es-CL"} << "es_CL";
    // Here en-US stands between the two Spanish entries, so es-UY is not reached and the language
    // match of es-BO decides.
    QTest::newRow("language match beats later country") << QStringList{"es-BO", "en-US", "es-UY"} << "es";
    // With no language match in the list, a country match is still preferred to the default: UY
    // selects es_UY although the language asked for is English.
    QTest::newRow("country of another language") << QStringList{"en-UY"} << "es_UY";
}

void TstAppLocalizations::resolvesPreferredLocales()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, resolved);
    const AppLocale locale = AppLocalizations::resolve(preferred);
    QCOMPARE(locale.name(), resolved);
    // Whatever the input, the result has to be one of the supported locales, including the
    // fallback for empty or unusable tags.
    QVERIFY(AppLocalizations::supportedLocales().contains(locale));
}

void TstAppLocalizations::regionalTablesOverrideOnlyTheirKeys()
{
    const AppLocalizations base = AppLocalizations::lookup({QStringLiteral("es"), {}});
    QHash<QString, int> differing;
    for (const AppLocale &locale : AppLocalizations::supportedLocales()) {
        const AppLocalizations table = AppLocalizations::lookup(locale);
        for (const QString &k : AppLocalizations::keys())
            if (table.text(k, QStringLiteral("x")) != base.text(k, QStringLiteral("x")))
                ++differing[locale.name()];
    }
    QCOMPARE(differing.value(QStringLiteral("es_UY")), 17);
    QCOMPARE(differing.value(QStringLiteral("es_MX")), 1);
    // An entry appears in the hash on the first difference, so a size of 2 says that the other
    // regional tables read the same as the base for every key.
    QCOMPARE(differing.size(), 2);
}

void TstAppLocalizations::variantTextsByLocale_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString quieres = QStringLiteral("¿Quieres agregar técnicos ahora?");
    QTest::newRow("UY voseo") << "es-UY"
                              << "tecnicosInvitationTitle" << QStringLiteral("¿Querés agregar técnicos ahora?");
    QTest::newRow("AR base") << "es-AR"
                             << "tecnicosInvitationTitle" << quieres;
    QTest::newRow("ES base") << "es-ES"
                             << "tecnicosInvitationTitle" << quieres;
    QTest::newRow("es base") << "es"
                             << "tecnicosInvitationTitle" << quieres;
    QTest::newRow("BO base") << "es-BO"
                             << "tecnicosInvitationTitle" << quieres;
    QTest::newRow("en base") << "en-US"
                             << "tecnicosInvitationTitle" << quieres;
    // This is the one key in which es_MX differs from the base: two blanks after "puedes" where
    // the base has one. Tidying the string breaks this row and the count of 1 in
    // regionalTablesOverrideOnlyTheirKeys.
    QTest::newRow("MX two blanks")
        << "es-MX"
        << "tecnicosInvitationReassurance"
        << QStringLiteral("No te preocupes, puedes  agregar técnicos en cualquier momento desde el sistema.");
    QTest::newRow("MX base elsewhere") << "es-MX"
                                       << "tecnicosInvitationTitle" << quieres;
    QTest::newRow("UY reassurance")
        << "es-UY"
        << "tecnicosInvitationReassurance"
        << QStringLiteral("No te preocupes, podés agregar técnicos en cualquier momento desde el sistema.");
    QTest::newRow("base reassurance")
        << "es-CO"
        << "tecnicosInvitationReassurance"
        << QStringLiteral("No te preocupes, puedes agregar técnicos en cualquier momento desde el sistema.");
    QTest::newRow("UY check mark") << "es-UY"
                                   << "orderCreatedSuccessfully" << QStringLiteral("✓ Orden creada exitosamente");
    QTest::newRow("base order created") << "es-PE"
                                        << "orderCreatedSuccessfully" << QStringLiteral("Orden creada exitosamente");
    QTest::newRow("UY error saving") << "es-UY"
                                     << "errorSavingOrder" << QStringLiteral("Error al guardar orden");
    QTest::newRow("two lines") << "es"
                               << "welcomeSubtitle"
                               << QStringLiteral("Antes de empezar, vamos a configurar tu taller.\n"
                                                 "Te va a llevar solo unos minutos.");
    QTest::newRow("emoji kept") << "es-UY"
                                << "dashboard_casos_recientes" << QStringLiteral("📚 Últimos casos resueltos");
}

void TstAppLocalizations::variantTextsByLocale()
{
    QFETCH(QString, system);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The system tag goes through resolve first, so a row such as es-BO tests the fallback and the
    // table together.
    const AppLocalizations table = AppLocalizations::lookup(AppLocalizations::resolve({system}));
    QCOMPARE(table.text(key), expected);
}

void TstAppLocalizations::argumentsAreSubstituted_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("expected");
    // The rows use seven different keys, as many as tableHasEveryKeyOnce counts as taking an
    // argument. A new key with an argument needs a row here and a higher count there.
    QTest::newRow("client id") << "clientNotFound"
                               << "12" << QStringLiteral("Cliente #12 no encontrado");
    QTest::newRow("days elapsed") << "daysElapsedCount"
                                  << "3" << QStringLiteral("3 días transcurridos");
    QTest::newRow("days ago") << "fecha_hace_dias"
                              << "5" << QStringLiteral("Hace 5 días");
    QTest::newRow("weeks ago") << "fecha_hace_semanas"
                               << "2" << QStringLiteral("Hace 2 semanas");
    QTest::newRow("months ago") << "fecha_hace_meses"
                                << "11" << QStringLiteral("Hace 11 meses");
    QTest::newRow("notes") << "notas_cantidad_varias"
                           << "1500" << QStringLiteral("1500 notas");
    QTest::newRow("technician name") << "loginAddTecnicoSuccessMessage" << QStringLiteral("Ana Núñez")
                                     << QStringLiteral("Técnico \"Ana Núñez\" creado exitosamente");
}

void TstAppLocalizations::argumentsAreSubstituted()
{
    QFETCH(QString, key);
    QFETCH(QString, arg);
    QFETCH(QString, expected);
    // No regional table rewords these texts, so one expected value holds for every locale. A
    // regional override of one of them would need the locale as a further column.
    for (const AppLocale &locale : AppLocalizations::supportedLocales())
        QCOMPARE(AppLocalizations::lookup(locale).text(key, arg), expected);
}

void TstAppLocalizations::argumentIsInsertedVerbatim()
{
    const AppLocalizations es = AppLocalizations::lookup({QStringLiteral("es"), {}});
    // Typed accessors: numbers without grouping, text as given (even placeholder-like text).
    QCOMPARE(es.clientNotFound(QStringLiteral("12")), QStringLiteral("Cliente #12 no encontrado"));
    // Grouping digits the Spanish way would give "12.345 notas".
    QCOMPARE(es.notas_cantidad_varias(12345), QStringLiteral("12345 notas"));
    // The number is formatted as it comes, with no range check and no change of wording for
    // negative values.
    QCOMPARE(es.fecha_hace_dias(-1), QStringLiteral("Hace -1 días"));
    // The argument itself contains placeholders of two styles. A second substitution pass over the
    // finished text would replace them and fail here.
    QCOMPARE(es.loginAddTecnicoSuccessMessage(QStringLiteral("{0} %1")),
             QStringLiteral("Técnico \"{0} %1\" creado exitosamente"));
    // Singular and zero are accessors of their own without an argument; the plural accessors do
    // not switch to them by number.
    QCOMPARE(es.oneDayElapsed(), QStringLiteral("1 día transcurrido"));
    QCOMPARE(es.fecha_hace_semana(), QStringLiteral("Hace 1 semana"));
    QCOMPARE(es.notas_cantidad_cero(), QStringLiteral("Sin notas"));
}

void TstAppLocalizations::lookupByName()
{
    const AppLocalizations uy = AppLocalizations::lookup({QStringLiteral("es"), QStringLiteral("UY")});
    QCOMPARE(uy.locale().name(), QStringLiteral("es_UY"));
    QCOMPARE(uy.text(QStringLiteral("clientsTitle")), uy.clientsTitle());
    // An unknown key gives an empty string, not the key and not an error.
    QCOMPARE(uy.text(QStringLiteral("noSuchKey")), QString());
    // Key names are case-sensitive: clientsTitle exists, ClientsTitle does not.
    QVERIFY(!AppLocalizations::keyFromName(QStringLiteral("ClientsTitle")));
    QCOMPARE(uy.tapAddToCapture(), QStringLiteral("Tocá 'Agregar' para capturar fotos"));
    QCOMPARE(uy.accept(), QStringLiteral("ACEPTAR"));
    // A country outside the list falls back to the base table.
    QCOMPARE(AppLocalizations::lookup({QStringLiteral("es"), QStringLiteral("BO")}).locale().name(),
             QStringLiteral("es"));
}

void TstAppLocalizations::currentTableFollowsSetLocale()
{
    AppLocalizations::setCurrentLocale({QStringLiteral("es"), QStringLiteral("UY")});
    // The table is fetched again through of() after each change, which is how the new locale is
    // seen.
    QCOMPARE(AppLocalizations::of().mustSelectClient(), QStringLiteral("Debés seleccionar un cliente"));
    AppLocalizations::setCurrentLocale({QStringLiteral("es"), QStringLiteral("CL")});
    QCOMPARE(AppLocalizations::of().mustSelectClient(), QStringLiteral("Debe seleccionar un cliente"));
}

void TstAppLocalizations::toolkitSpeaksSpanish_data()
{
    QTest::addColumn<QString>("locale");
    // One row per supported locale, so a locale added to the list is tested without a change here.
    // The name with its underscore is turned back into a locale by fromTag.
    for (const AppLocale &l : AppLocalizations::supportedLocales())
        QTest::newRow(qPrintable(l.name())) << l.name();
}

void TstAppLocalizations::toolkitSpeaksSpanish()
{
    // Qt's own dialogs and buttons (a file dialog's "Look in:", a standard "Cancel") in Spanish,
    // whichever regional table is in force; installing again replaces the earlier translator.
    QFETCH(QString, locale);
    QVERIFY(AppLocalizations::installToolkitTranslations(AppLocale::fromTag(locale)));
    // The three texts come from different translation contexts. For an unknown context or source
    // text translate returns the English source, so a catalogue that was not loaded shows up as a
    // failed comparison.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
}

// A QCoreApplication is enough, since nothing here creates a widget, and the translator needs an
// application object to be installed on.
QTEST_GUILESS_MAIN(TstAppLocalizations)
#include "tst_app_localizations.moc"

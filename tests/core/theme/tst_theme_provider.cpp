/*
 * Checks how the theme choice is read, changed and saved, using real QSettings files in a
 * temporary folder. The store is redirected once and emptied before each test, which then writes a
 * text if it needs one and creates a provider. The provider starts dark and reads the store later
 * from the event loop, so tests either process events, wait for the changed signal, or act before
 * that read on purpose. Results are observed through the mode, the signal, the stored text and the
 * log.
 */
#include "core/theme/theme_provider.h"
#include "support/log_capture.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The theme preference lives in the platform's preference store; here that store is redirected
// into a temporary folder so the tests never touch the user's real settings.
class TstThemeProvider : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs this before each test function and each data row, so no row sees what the
    // previous one stored.
    void init();
    void noStoredPreferenceStaysDarkAndWritesNothing();
    void storedTextIsTakenAfterStart_data();
    void storedTextIsTakenAfterStart();
    void setterNotifiesThenStoresName_data();
    void setterNotifiesThenStoresName();
    void choosingTheCurrentModeDoesNothing();
    void choiceSurvivesRestart();
    void choiceBeforeTheStoreIsReadWins();
    void storeFailureKeepsTheNewMode();

private:
    // Returns an invalid QVariant when the key is absent, which tells "nothing stored" apart from
    // a stored empty text.
    static QVariant stored();
    static void store(const QString &text);
    // Owns the redirected settings folder and deletes it together with the test object, after the
    // last test.
    QTemporaryDir m_dir;
};

void TstThemeProvider::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    // A QSettings made without arguments takes its file from these two names, so they must be set
    // before the first one is created.
    QCoreApplication::setOrganizationName(QStringLiteral("QuorvexTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_theme_provider"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

void TstThemeProvider::init()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

QVariant TstThemeProvider::stored()
{
    QSettings settings;
    return settings.value(ThemeProvider::settingsKey());
}

void TstThemeProvider::store(const QString &text)
{
    QSettings settings;
    settings.setValue(ThemeProvider::settingsKey(), text);
    settings.sync();
}

void TstThemeProvider::noStoredPreferenceStaysDarkAndWritesNothing()
{
    ThemeProvider provider;
    QSignalSpy spy(&provider, &ThemeProvider::changed);
    QCoreApplication::processEvents();
    QCOMPARE(provider.themeMode(), ThemeMode::Dark);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!stored().isValid());
}

// Only the exact lower-case names are recognised. Other stored text, even an empty one, gives
// System, whereas a missing entry leaves the mode at Dark.
void TstThemeProvider::storedTextIsTakenAfterStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ThemeMode>("mode");
    QTest::newRow("light") << "light" << ThemeMode::Light;
    QTest::newRow("dark") << "dark" << ThemeMode::Dark;
    QTest::newRow("system") << "system" << ThemeMode::System;
    QTest::newRow("wrong case") << "Light" << ThemeMode::System;
    QTest::newRow("other text") << "oscuro" << ThemeMode::System;
    QTest::newRow("empty text") << "" << ThemeMode::System;
}

void TstThemeProvider::storedTextIsTakenAfterStart()
{
    QFETCH(QString, text);
    QFETCH(ThemeMode, mode);
    store(text);
    ThemeProvider provider;
    QSignalSpy spy(&provider, &ThemeProvider::changed);
    // The first frames are drawn dark; the stored choice arrives a moment later.
    QCOMPARE(provider.themeMode(), ThemeMode::Dark);
    // The "dark" row needs this signal too, although the mode then equals the starting one.
    QVERIFY(spy.wait(1000));
    QCOMPARE(provider.themeMode(), mode);
    QCOMPARE(spy.count(), 1);
    // Reading never rewrites the store.
    QCOMPARE(stored().toString(), text);
}

// Dark has no row because it is the starting mode, and choosing the current mode neither notifies
// nor stores.
void TstThemeProvider::setterNotifiesThenStoresName_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<ThemeMode>("mode");
    QTest::addColumn<QString>("name");
    QTest::newRow("light") << 0 << ThemeMode::Light << "light";
    QTest::newRow("system") << 1 << ThemeMode::System << "system";
}

void TstThemeProvider::setterNotifiesThenStoresName()
{
    QFETCH(int, setter);
    QFETCH(ThemeMode, mode);
    QFETCH(QString, name);
    ThemeProvider provider;
    // Lets the initial read finish, so the signal observed below comes from the setter.
    QCoreApplication::processEvents();

    // The placeholder is a valid value. If the signal never came it would remain, and the check
    // for an invalid value would fail.
    QVariant storedWhenNotified = QStringLiteral("<not notified>");
    connect(&provider, &ThemeProvider::changed, this, [&] { storedWhenNotified = stored(); });
    LogCapture log;
    if (setter == 0)
        provider.setLightTheme();
    else
        provider.setSystemTheme();

    QCOMPARE(provider.themeMode(), mode);
    // Listeners hear of the change before anything is stored.
    QVERIFY(!storedWhenNotified.isValid());
    QCOMPARE(stored().toString(), name);
    QVERIFY(log.contains(QStringLiteral("✅ Tema guardado: ") + name));
}

void TstThemeProvider::choosingTheCurrentModeDoesNothing()
{
    ThemeProvider provider;
    QCoreApplication::processEvents();
    QSignalSpy spy(&provider, &ThemeProvider::changed);
    LogCapture log;
    provider.setDarkTheme();
    QCOMPARE(spy.count(), 0);
    QVERIFY(!stored().isValid());
    QVERIFY(log.lines().isEmpty());

    // The second call repeats the current mode, so two calls give one signal and one log line.
    provider.setLightTheme();
    provider.setLightTheme();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(log.count(QStringLiteral("✅ Tema guardado: light")), 1);
}

void TstThemeProvider::choiceSurvivesRestart()
{
    {
        ThemeProvider first;
        QCoreApplication::processEvents();
        // Several quick changes end on Light, and the last one must be what the next provider
        // reads.
        first.setLightTheme();
        first.setSystemTheme();
        first.setLightTheme();
    }
    ThemeProvider second;
    QSignalSpy spy(&second, &ThemeProvider::changed);
    QVERIFY(spy.wait(1000));
    QCOMPARE(second.themeMode(), ThemeMode::Light);
}

void TstThemeProvider::choiceBeforeTheStoreIsReadWins()
{
    store(QStringLiteral("light"));
    ThemeProvider provider;
    // Chosen before events are processed, so the pending read still finds "light" in the store and
    // must not replace the newer choice.
    provider.setSystemTheme();
    QCoreApplication::processEvents();
    QCOMPARE(provider.themeMode(), ThemeMode::System);
    QCOMPARE(stored().toString(), QStringLiteral("system"));
}

void TstThemeProvider::storeFailureKeepsTheNewMode()
{
    // A folder where the preference file should be makes every write fail.
    const QString file = QSettings().fileName();
    // A file left by an earlier write would make mkpath() fail, so it has to go first.
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    ThemeProvider provider;
    QCoreApplication::processEvents();
    QSignalSpy spy(&provider, &ThemeProvider::changed);
    LogCapture log;
    provider.setLightTheme();
    QCOMPARE(provider.themeMode(), ThemeMode::Light);
    // Saving fails, yet listeners are still told and the mode stays Light for this run. The
    // failure shows up only as one log line.
    QCOMPARE(spy.count(), 1);
    QVERIFY(!log.contains(QStringLiteral("✅ Tema guardado: light")));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().constFirst().startsWith(QStringLiteral("❌ Error guardando tema: ")),
             qPrintable(log.lines().constFirst()));
    // Frees the path again, since settings cannot be written while a folder occupies it.
    QVERIFY(QDir(file).removeRecursively());
}

QTEST_GUILESS_MAIN(TstThemeProvider)
#include "tst_theme_provider.moc"

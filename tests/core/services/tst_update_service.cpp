// The update check against a local HTTP server: which manifests offer an update, and that every
// failure is one log line and no answer.
#include "core/services/update_service.h"
#include "core/utils/app_error.h"
#include "support/local_http_server.h"
#include "support/log_capture.h"

#include <QJsonDocument>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Common start of the error lines the tests expect. Both the expected log texts and errorLines()
// use it, so a change of wording in the service is followed here alone.
const QString kError = QStringLiteral("❌ Error al verificar actualizaciones: ");

// Keeps "no answer arrived" apart from "answered without an update": in both cases info is empty,
// so tests that expect no update can check answered as well.
struct Outcome {
    bool answered = false;
    std::optional<UpdateInfo> info;
};

// Runs one check and waits for its answer.
Outcome check(const UpdateService::Config &config)
{
    // The request runs on the event loop, so service, context and outcome must all stay alive
    // until the wait below ends. The callback writes into outcome by reference.
    UpdateService service(config);
    QObject context;
    Outcome outcome;
    service.checkForUpdates(&context, [&outcome](const std::optional<UpdateInfo> &info) {
        outcome.answered = true;
        outcome.info = info;
    });
    // The 20 s limit is far above the 5 s request timeout set in config(), so the service's own
    // timeout is reached first. If this wait still runs out, answered stays false and the caller's
    // checks fail.
    if (!QTest::qWaitFor([&] { return outcome.answered; }, 20000))
        qWarning("the update check never answered");
    return outcome;
}

// The own build is 10 unless a test passes another text. The manifest rows are chosen around that
// number.
UpdateService::Config config(const QUrl &url, const QString &build = QStringLiteral("10"))
{
    return {.manifestUrl = url, .version = QStringLiteral("1.0.0"), .buildNumber = build, .timeoutMs = 5000};
}

// Picks the failure lines out of the log in their order: those that start with kError and the HTTP
// status warning. Progress lines are left out, so comparing the result with a one-element list
// proves a failure was reported exactly once.
QStringList errorLines(const LogCapture &log)
{
    QStringList out;
    for (const QString &l : log.lines())
        if (l.startsWith(kError) || l.startsWith(QStringLiteral("⚠️ No se pudo obtener")))
            out.append(l);
    return out;
}

} // namespace

class TstUpdateService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Loopback traffic must not go through a proxy of the environment.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Each row gives a manifest body, whether it is offered to build 10, and the last log line. An
    // empty last line stands for a JSON parse error, where manifest() checks just the start of the
    // text.
    void manifest_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("lastLine");

        // The build decides: 11 is above 10 and is offered, while 10 and 9 in the next two rows
        // are not.
        QTest::newRow("build mayor") << QByteArray("{\"version\":\"1.1.0\",\"build\":11,\"download_url\":\"https://x/"
                                                   "q.exe\",\"changelog\":\"Cambios\"}")
                                     << true << "✅ Actualización disponible: 1.1.0";
        QTest::newRow("build igual") << QByteArray(
                                            "{\"version\":\"1.0.0\",\"build\":10,\"download_url\":\"https://x/q.exe\"}")
                                     << false << "ℹ️ App actualizada, no hay nuevas versiones";
        QTest::newRow("build menor") << QByteArray(
                                            "{\"version\":\"0.9.0\",\"build\":9,\"download_url\":\"https://x/q.exe\"}")
                                     << false << "ℹ️ App actualizada, no hay nuevas versiones";
        // Read leniently, "12" would be above 10 and would be offered. The row fixes that a number
        // in quotes is an error and not converted.
        QTest::newRow("build como texto")
            << QByteArray("{\"version\":\"1.2.0\",\"build\":\"12\",\"download_url\":\"https://x\"}") << false
            << kError + "La clave \"build\" del manifiesto no es un número entero";
        // 12.5 must not be cut to 12, which would count as an update.
        QTest::newRow("build con decimales")
            << QByteArray("{\"version\":\"1.2.0\",\"build\":12.5,\"download_url\":\"https://x\"}") << false
            << kError + "La clave \"build\" del manifiesto no es un número entero";
        QTest::newRow("sin build") << QByteArray("{\"version\":\"1.2.0\",\"download_url\":\"https://x\"}") << false
                                   << kError + "Falta la clave \"build\" en el manifiesto";
        QTest::newRow("sin download_url") << QByteArray("{\"version\":\"1.2.0\",\"build\":12}") << false
                                          << kError + "Falta la clave \"download_url\" en el manifiesto";
        QTest::newRow("version numérica")
            << QByteArray("{\"version\":2,\"build\":12,\"download_url\":\"https://x\"}") << false
            << kError + "La clave \"version\" del manifiesto no es un texto";
        // The changelog may be missing, but when present with a wrong type it rejects the whole
        // manifest, even though version, build and address are valid.
        QTest::newRow("changelog numérico")
            << QByteArray("{\"version\":\"1.2.0\",\"build\":12,\"download_url\":\"https://x\",\"changelog\":5}")
            << false << kError + "La clave \"changelog\" del manifiesto no es un texto";
        // A null changelog is treated like a missing one, so the update is still offered.
        QTest::newRow("changelog nulo")
            << QByteArray("{\"version\":\"1.2.0\",\"build\":12,\"download_url\":\"https://x\",\"changelog\":null}")
            << true << "✅ Actualización disponible: 1.2.0";
        QTest::newRow("lista en vez de objeto") << QByteArray("[{\"version\":\"1.2.0\",\"build\":12}]") << false
                                                << kError + "El manifiesto no es un objeto JSON";
        QTest::newRow("no es JSON") << QByteArray("<html>hola</html>") << false << QString();
    }

    void manifest()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, offered);
        QFETCH(QString, lastLine);
        LocalHttpServer server;
        QVERIFY(server.isListening());
        server.respond(200, body);
        // Capturing must begin before check(), because the line with the current version is the
        // first one the service writes and is compared below.
        LogCapture log;
        const Outcome out = check(config(server.url()));
        QVERIFY(out.answered);
        QCOMPARE(out.info.has_value(), offered);
        // One check makes exactly one request, so a bad manifest is not fetched again.
        QCOMPARE(server.requests(), 1);
        QCOMPARE(log.lines().first(), QStringLiteral("📱 Versión actual: 1.0.0 (build 10)"));
        if (lastLine.isEmpty())
            QVERIFY(log.lines().last().startsWith(kError + "El manifiesto no es JSON válido"));
        else
            QCOMPARE(log.lines().last(), lastLine);
        // A manifest that is merely not newer leaves no error line and a faulty one leaves one,
        // hence "at most one" for both kinds of row.
        if (!offered)
            QVERIFY(errorLines(log).size() <= 1);
    }

    void offeredInfoCarriesTheManifest()
    {
        LocalHttpServer server;
        server.respond(
            200, "{\"version\":\"2.0.0\",\"build\":20,\"download_url\":\"https://example.com/q.exe\",\"extra\":1}");
        LogCapture log;
        const Outcome out = check(config(server.url()));
        QVERIFY(out.info);
        // The unknown key "extra" is ignored, and members not named in this expected value must
        // still have their defaults.
        QCOMPARE(*out.info, (UpdateInfo{.version = "2.0.0", .build = 20, .downloadUrl = "https://example.com/q.exe"}));
        QVERIFY(log.contains("🌐 Última versión: 2.0.0 (build 20)"));
    }

    // The text "abc" becomes build 0, so the manifest's build 1 is higher and is offered. Its
    // version 0.0.1 is below the own 1.0.0, which shows that the version text takes no part in the
    // decision.
    void ownBuildThatIsNotANumberCountsAsZero()
    {
        LocalHttpServer server;
        server.respond(200, "{\"version\":\"0.0.1\",\"build\":1,\"download_url\":\"https://x\"}");
        LogCapture log;
        const Outcome out = check(config(server.url(), QStringLiteral("abc")));
        QVERIFY(out.info);
        QCOMPARE(log.lines().first(), QStringLiteral("📱 Versión actual: 1.0.0 (build 0)"));
    }

    // The whole text has to be a number: "12a" gives 0 and not 12, "1.5" gives 0 and not 1, and a
    // leading space also gives 0.
    void buildNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("entero") << "42" << qint64(42);
        QTest::newRow("vacío") << "" << qint64(0);
        QTest::newRow("letras") << "12a" << qint64(0);
        QTest::newRow("decimal") << "1.5" << qint64(0);
        QTest::newRow("espacios") << " 7" << qint64(0);
    }

    void buildNumberText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(UpdateService::buildNumberOf(text), number);
    }

    void httpErrorStatusIsOneWarning()
    {
        LocalHttpServer server;
        // The body is valid JSON without any keys. If it were read despite the 404, a missing-key
        // error would appear among the error lines and the comparison would fail.
        server.respond(404, "{}");
        LogCapture log;
        const Outcome out = check(config(server.url()));
        QVERIFY(!out.info);
        QCOMPARE(errorLines(log),
                 QStringList{QStringLiteral("⚠️ No se pudo obtener info de actualización (404)")});
    }

    void slowServerTimesOut()
    {
        LocalHttpServer server;
        server.setSilent(true);
        LogCapture log;
        UpdateService::Config c = config(server.url());
        // 300 ms keeps the test short and appears in the message as seconds: 300 / 1000 = 0.3.
        c.timeoutMs = 300;
        const Outcome out = check(c);
        QVERIFY(out.answered);
        QVERIFY(!out.info);
        QCOMPARE(errorLines(log), QStringList{kError + QStringLiteral("Tiempo de espera agotado (0.3 s)")});
    }

    void absentServerIsOneErrorLine()
    {
        QUrl url;
        {
            // The server lives just long enough to supply an address that was really in use. Once
            // the block ends nobody listens there and the connection fails.
            LocalHttpServer gone;
            url = gone.url();
        } // the port is closed again
        LogCapture log;
        const Outcome out = check(config(url));
        QVERIFY(out.answered);
        QVERIFY(!out.info);
        const QStringList errors = errorLines(log);
        QCOMPARE(errors.size(), 1);
        // Only the prefix is compared, because the rest of the text describes the network failure
        // and is not fixed by this test.
        QVERIFY(errors.first().startsWith(kError));
    }

    void emptyAddressLogsOneLineAndAsksNothing()
    {
        LogCapture log;
        const Outcome out = check(config(QUrl()));
        QVERIFY(out.answered);
        QVERIFY(!out.info);
        // The full log is compared, not just its error lines: with an empty address even the line
        // with the current version must be absent.
        QCOMPARE(log.lines(), QStringList{QStringLiteral(
                                  "ℹ️ Búsqueda de actualizaciones desactivada: no hay dirección de manifiesto")});
    }

    void plainHttpOutsideThisMachineIsRefused()
    {
        LogCapture log;
        const Outcome out = check(config(QUrl(QStringLiteral("http://example.com/version.json"))));
        QVERIFY(!out.info);
        QCOMPARE(errorLines(log),
                 QStringList{kError + QStringLiteral("La dirección del manifiesto debe usar https")});
    }

    void allowedManifestAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://updates.example.com/v.json" << true;
        QTest::newRow("http remoto") << "http://updates.example.com/v.json" << false;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080/v.json" << true;
        QTest::newRow("http localhost") << "http://localhost/v.json" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080/v.json" << true;
        QTest::newRow("http red privada") << "http://192.168.1.10/v.json" << false;
        QTest::newRow("ftp") << "ftp://example.com/v.json" << false;
        QTest::newRow("archivo") << "file:///tmp/v.json" << false;
    }

    void allowedManifestAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(UpdateService::isAllowedManifestUrl(QUrl(url)), allowed);
    }

    void answerIsDroppedWhenTheContextIsGone()
    {
        LocalHttpServer server;
        server.respond(200, "{\"version\":\"9\",\"build\":99,\"download_url\":\"https://x\"}");
        // The service is declared outside the inner block so that it outlives the context. Only
        // the context disappears while the request is under way.
        UpdateService service(config(server.url()));
        bool called = false;
        {
            QObject context;
            service.checkForUpdates(&context, [&called](const std::optional<UpdateInfo> &) { called = true; });
        }
        // Waiting for the request proves that the check really ran, and the further 50 ms give the
        // reply time to come back. Without both waits, called would be false simply because
        // nothing had happened yet.
        QTRY_COMPARE(server.requests(), 1);
        QTest::qWait(50);
        QVERIFY(!called);
    }
};

QTEST_MAIN(TstUpdateService)
#include "tst_update_service.moc"

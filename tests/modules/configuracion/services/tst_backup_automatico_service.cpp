// The automatic-backup card's reads and saves on a real database: the stored text after each
// kind of change, a run recorded by the scheduler meanwhile kept, the refusals, the scheduler
// restarted or stopped, and the "next backup" line.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/services/backup_automatico_service.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// Writes the setting's text as it is, past the service's validation and right check, so a test can
// store malformed texts or write while a user without the edit right is signed in.
void guardarTexto(const QString &texto)
{
    SQLiteService::setMultipleConfigs({{BackupAutomaticoConfig::kClave, texto}});
}

// Reads the row with plain SQL instead of the service, so a mistake in how the service reads
// cannot hide one in how it writes. An absent row gives nullopt, which stays distinct from a
// stored empty text.
std::optional<QString> textoGuardado()
{
    const RowList rows = SQLiteService::database().rawQuery(
        QStringLiteral("SELECT valor FROM configuracion WHERE clave = ?"), {BackupAutomaticoConfig::kClave});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(QStringLiteral("valor")).toString();
}

// Builds a local time; the seconds default to zero, so en(2025, 3, 5, 12, 0) is noon of that day.
QDateTime en(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// A real database, a scheduler of the test's own on a fixed clock (nothing is ever due at noon),
// and an administrator signed in.
struct Fixture {
    // The member order matters: the scheduler's initialiser takes its folders from ws and the
    // service keeps a pointer to the scheduler, so each must be declared after what it uses.
    // Destruction runs the other way round, with ws last.
    TestWorkspace ws;
    ConfiguracionProvider config;
    // The one-hour interval keeps the periodic check from firing within a short test, and both
    // folders lie inside the workspace, so a backup would not write outside it.
    BackupSchedulerService scheduler{{.reloj = [] { return en(2025, 3, 5, 12, 0); },
                                      .intervalMs = 3600000,
                                      .defaultFolder = ws.filePath(QStringLiteral("Backups")),
                                      .tempFolder = ws.path()}};
    BackupAutomaticoService service{&scheduler};

    // A failed QVERIFY in a constructor records the failure and returns from the constructor
    // alone; the body of the test that made the fixture still runs.
    Fixture() { QVERIFY(SesionPrueba::entrarComoAdmin()); }
    // The destructor's body runs before the members are destroyed, so the sign-out happens while
    // the workspace still exists. It signs out whoever is signed in by then, not just the
    // administrator.
    ~Fixture() { AuthService::instance().logout(); }
};

} // namespace

// Each test that touches the database makes its own Fixture, so no stored text, session or
// scheduler passes from one test or data row to the next.
class TstBackupAutomaticoService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sinNadaGuardadoMuestraLosValoresPorDefecto()
    {
        Fixture f;
        const BackupAutomaticoConfig c = f.service.cargar();
        QVERIFY(!c.habilitado);
        QCOMPARE(c.toConfigText(), QStringLiteral("0|diario|03:00|1|1||7|"));
        // The full text has eight fields: enabled, frequency, time, weekday, day of month, folder,
        // backups kept and last run. A text with another count is dropped whole: neither "semanal"
        // nor "04:00" survives here, whereas one bad field among eight falls back alone.
        guardarTexto(QStringLiteral("1|semanal|04:00|3|2|")); // six fields: no setting
        QCOMPARE(f.service.cargar().toConfigText(), QStringLiteral("0|diario|03:00|1|1||7|"));
    }

    void cadaCambioGuarda_data()
    {
        QTest::addColumn<QString>("antes"); // "" when nothing is stored
        // An index into the array of changes in cadaCambioGuarda: 0 switches on, 7 sets the
        // backups kept. Reordering that array without these rows would pair changes with the wrong
        // expected texts.
        QTest::addColumn<int>("cambio");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<bool>("corriendo"); // the scheduler afterwards

        const QString base = QStringLiteral("1|diario|03:00|1|1||7|2025-03-04T03:00:17.000");
        QTest::newRow("switch on with nothing stored") << "" << 0 << "1|diario|03:00|1|1||7|" << true;
        QTest::newRow("switch off") << base << 1 << "0|diario|03:00|1|1||7|2025-03-04T03:00:17.000" << false;
        QTest::newRow("weekly") << base << 2 << "1|semanal|03:00|1|1||7|2025-03-04T03:00:17.000" << true;
        QTest::newRow("time") << base << 3 << "1|diario|22:45|1|1||7|2025-03-04T03:00:17.000" << true;
        QTest::newRow("weekday") << base << 4 << "1|diario|03:00|5|1||7|2025-03-04T03:00:17.000" << true;
        QTest::newRow("day of month") << base << 5 << "1|diario|03:00|1|28||7|2025-03-04T03:00:17.000" << true;
        QTest::newRow("folder") << base << 6 << "1|diario|03:00|1|1|/srv/copias|7|2025-03-04T03:00:17.000" << true;
        QTest::newRow("kept backups") << base << 7 << "1|diario|03:00|1|1||12|2025-03-04T03:00:17.000" << true;
        // The weekday "x" becomes the default 1 although the change touches just the frequency,
        // because the save writes all eight fields again from the parsed setting.
        QTest::newRow("a malformed stored field is written back normalised")
            << "1|diario|03:00|x|1||7|" << 2 << "1|semanal|03:00|1|1||7|" << true;
    }
    void cadaCambioGuarda()
    {
        QFETCH(QString, antes);
        QFETCH(int, cambio);
        QFETCH(QString, despues);
        QFETCH(bool, corriendo);
        Fixture f;
        if (!antes.isEmpty())
            guardarTexto(antes);
        // Started from the text stored before the change, so that the "switch off" row has a
        // running scheduler for the save to stop.
        f.scheduler.iniciar();
        const std::array<BackupAutomaticoConfig::Changes, 8> cambios{{
            {.habilitado = true},
            {.habilitado = false},
            {.frecuencia = QStringLiteral("semanal")},
            {.hora = QStringLiteral("22:45")},
            {.diaSemana = 5},
            {.diaMes = 28},
            {.carpetaDestino = QStringLiteral("/srv/copias")},
            {.maxBackupsAntiguos = 12},
        }};
        // Each entry sets one optional member; the members left unset must keep their stored
        // values, which the comparison of the whole text checks.
        const BackupAutomaticoConfig guardado = f.service.guardar(cambios.at(size_t(cambio)));
        QCOMPARE(textoGuardado(), std::optional<QString>(despues));
        QCOMPARE(guardado.toConfigText(), despues);
        QCOMPARE(f.scheduler.isRunning(), corriendo);
        // textoGuardado looks at the first row alone, so this count is what would reveal a save
        // that added a second row instead of replacing the first.
        QCOMPARE(contarClaves(), 1);
    }

    // The card loaded its copy; the scheduler then recorded a run; the card's next save keeps it.
    void unaEjecucionRegistradaEntreCargaYGuardadoSeConserva()
    {
        Fixture f;
        guardarTexto(QStringLiteral("1|diario|03:00|1|1||7|2025-03-03T03:00:05.000"));
        const BackupAutomaticoConfig copiaDeLaTarjeta = f.service.cargar();
        QCOMPARE(copiaDeLaTarjeta.ultimoBackupAutomatico->date(), QDate(2025, 3, 3));
        // What the scheduler writes when it records a run.
        guardarTexto(QStringLiteral("1|diario|03:00|1|1||7|2025-03-04T03:01:17.000"));
        // The card's copy still says 3 March, while the stored text now says 4 March 03:01:17. The
        // save must therefore read the stored text again and put just the new time on it; writing
        // back the loaded copy would lose the recorded run.
        const BackupAutomaticoConfig guardado = f.service.guardar({.hora = QStringLiteral("05:30")});
        QCOMPARE(textoGuardado(), QStringLiteral("1|diario|05:30|1|1||7|2025-03-04T03:01:17.000"));
        QCOMPARE(*guardado.ultimoBackupAutomatico, en(2025, 3, 4, 3, 1, 17));
        // A last run in the changes is never the card's to write.
        f.service.guardar({.ultimoBackupAutomatico = en(2020, 1, 1, 0, 0)});
        QCOMPARE(textoGuardado(), QStringLiteral("1|diario|05:30|1|1||7|2025-03-04T03:01:17.000"));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("cambio");
        QTest::addColumn<QString>("mensaje");
        // The bar separates the stored fields, so "/srv/a|b" would turn eight fields into nine and
        // make the whole setting unreadable.
        QTest::newRow("folder with |") << 0 << BackupAutomaticoService::kCarpetaConSeparador;
        QTest::newRow("unknown frequency") << 1 << "Frecuencia de backup inválida: anual";
        QTest::newRow("malformed time") << 2 << "Hora de backup inválida: 3:00";
        QTest::newRow("time out of range") << 3 << "Hora de backup inválida: 24:00";
        // 28, accepted in cadaCambioGuarda, is the last day that every month has; 29 is the first
        // value refused.
        QTest::newRow("day 29") << 4 << "Día del mes inválido";
        QTest::newRow("weekday 8") << 5 << "Día de la semana inválido";
        QTest::newRow("keep 2") << 6 << "La cantidad de backups a mantener debe estar entre 3 y 30";
    }
    void refusals()
    {
        QFETCH(int, cambio);
        QFETCH(QString, mensaje);
        Fixture f;
        const QString antes = QStringLiteral("1|diario|03:00|1|1||7|");
        guardarTexto(antes);
        f.scheduler.iniciar();
        const std::array<BackupAutomaticoConfig::Changes, 7> cambios{{
            {.carpetaDestino = QStringLiteral("/srv/a|b")},
            {.frecuencia = QStringLiteral("anual")},
            {.hora = QStringLiteral("3:00")},
            {.hora = QStringLiteral("24:00")},
            {.diaMes = 29},
            {.diaSemana = 8},
            {.maxBackupsAntiguos = 2},
        }};
        // Handlers are tried in order, so the refusal is looked for before the general one, which
        // turns another standard exception into a failure showing its text.
        try {
            f.service.guardar(cambios.at(size_t(cambio)));
            QFAIL("accepted");
        } catch (const InputRefusal &e) {
            // A value to change, said as a refusal (orange), not as a failure.
            QCOMPARE(e.message(), mensaje);
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("not a refusal: ") + errorText(e)));
        }
        // A refusal must come before any effect: the stored text is unchanged and the scheduler
        // started above still runs.
        QCOMPARE(textoGuardado(), antes);
        QVERIFY(f.scheduler.isRunning());
    }

    void sinDerechoDeEditarNoGuarda()
    {
        Fixture f;
        // The fixture signed in an administrator, who has to leave before a technician with
        // limited rights can be tried.
        AuthService::instance().logout();
        QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Solo Ver"), QStringLiteral("configuracion"),
                                                SesionPrueba::Derechos{.ver = true}));
        guardarTexto(QStringLiteral("0|diario|03:00|1|1||7|"));
        QVERIFY_THROWS_EXCEPTION(AppError, f.service.guardar({.habilitado = true}));
        QCOMPARE(textoGuardado(), QStringLiteral("0|diario|03:00|1|1||7|"));
        QVERIFY(!f.scheduler.isRunning());

        // The same change now goes through with the edit right added, which shows that the refusal
        // above came from the missing right and not from the value.
        AuthService::instance().logout();
        QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Editor"), QStringLiteral("configuracion"),
                                                SesionPrueba::Derechos{.ver = true, .editar = true}));
        f.service.guardar({.habilitado = true});
        QCOMPARE(textoGuardado(), QStringLiteral("1|diario|03:00|1|1||7|"));
    }

    void proximoBackup_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QString>("texto");
        // 2025-03-05 is a Wednesday.
        QTest::newRow("weekly Monday from Wednesday 01:00")
            << "1|semanal|03:00|1|1||7|" << en(2025, 3, 5, 1, 0) << "10/03/2025 03:00 (en 5 días)";
        // From Wednesday 5 March 04:00 to the 12th at 03:00 there are 6 days and 23 hours; the
        // text counts whole days, rounded down, hence 6 and not 7.
        QTest::newRow("weekly today, time passed: next week")
            << "1|semanal|03:00|3|1||7|" << en(2025, 3, 5, 4, 0) << "12/03/2025 03:00 (en 6 días)";
        QTest::newRow("monthly day 10 at 04:10 on the 10th")
            << "1|mensual|03:00|1|10||7|" << en(2025, 3, 10, 4, 10) << "10/04/2025 03:00 (en 30 días)";
        // The 10th of December has passed, so the month rolls over into January of the next year:
        // 20 days, 22 hours and 50 minutes away.
        QTest::newRow("monthly from December") << "1|mensual|03:00|1|10||7|" << en(2025, 12, 20, 4, 10)
                                               << "10/01/2026 03:00 (en 20 días)";
        QTest::newRow("monthly later this month")
            << "1|mensual|03:00|1|20||7|" << en(2025, 3, 10, 4, 10) << "20/03/2025 03:00 (en 9 días)";
        // Less than a whole minute left reads "ahora" instead of "0 minutos".
        QTest::newRow("daily, 30 seconds before") << "1|diario|03:00|1|1||7|" << en(2025, 3, 5, 2, 59, 30)
                                                  << "05/03/2025 03:00 (ahora)";
        QTest::newRow("daily, one second after") << "1|diario|03:00|1|1||7|" << en(2025, 3, 5, 3, 0, 1)
                                                 << "06/03/2025 03:00 (en 23 horas)";
        // Now is 02:59:59 on Wednesday, so Thursday's backup is 24 hours and one second away: one
        // whole day, written "mañana" rather than "en 1 día".
        QTest::newRow("exactly one day") << "1|semanal|03:00|4|1||7|" << en(2025, 3, 5, 3, 0, 0).addSecs(-1)
                                         << "06/03/2025 03:00 (mañana)";
        QTest::newRow("one hour and a bit") << "1|diario|03:00|1|1||7|" << en(2025, 3, 5, 1, 30)
                                            << "05/03/2025 03:00 (en 1 hora)";
        QTest::newRow("minutes") << "1|diario|03:00|1|1||7|" << en(2025, 3, 5, 2, 48)
                                 << "05/03/2025 03:00 (en 12 minutos)";
        // 90 seconds round down to one minute, which also checks the singular form.
        QTest::newRow("one minute") << "1|diario|03:00|1|1||7|" << en(2025, 3, 5, 2, 58, 30)
                                    << "05/03/2025 03:00 (en 1 minuto)";
        QTest::newRow("malformed time") << "1|diario|tres|1|1||7|" << en(2025, 3, 5, 2, 48)
                                        << BackupAutomaticoService::kHoraInvalida;
    }
    void proximoBackup()
    {
        QFETCH(QString, ajuste);
        QFETCH(QDateTime, ahora);
        QFETCH(QString, texto);
        // The function gets the current time as an argument and needs neither database nor
        // session. The parsed setting is dereferenced unchecked, so each row's text must have all
        // eight fields; a malformed time such as "tres" still parses and is reported here.
        QCOMPARE(BackupAutomaticoService::textoProximoBackup(*BackupAutomaticoConfig::fromConfigText(ajuste), ahora),
                 texto);
    }

private:
    // COUNT(*) gives one row even when nothing matches, so first() is valid and an absent key
    // counts as 0.
    static int contarClaves()
    {
        return int(SQLiteService::database()
                       .rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM configuracion WHERE clave = ?"),
                                 {BackupAutomaticoConfig::kClave})
                       .first()
                       .value(QStringLiteral("n"))
                       .toLongLong());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstBackupAutomaticoService)
#include "tst_backup_automatico_service.moc"

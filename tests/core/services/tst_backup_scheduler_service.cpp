// The automatic-backup scheduler run on a simulated clock: the real timer ticks whenever the
// event loop is idle and the clock moves on one minute after each check, so a day of schedule
// takes milliseconds (ticks that fall while a backup is being written are skipped). Real database, real backup files in
// a temporary folder.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "modules/configuracion/services/backup_file.h"
#include "core/database/database_integrity.h"
#include "support/bd_danada.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <sqlite3.h>
#include <QtTest>

namespace {

// Fields split by bars: enabled, frequency, time, day of the week, day of the month, folder,
// number of backups to keep, last run. The folder is empty here, so the default one is used. The
// text ends in a bar with the last run empty, so kDaily plus a timestamp is exactly the setting
// expected after a run.
const QString kDaily = QStringLiteral("1|diario|03:00|1|1||7|");

// The 17 seconds show what keeps them and what drops them: a run at 03:00:17 is recorded as
// 2025-03-05T03:00:17.000, while its file is named 20250305_0300.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 17)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

void storeSetting(const QString &text)
{
    SQLiteService::setMultipleConfigs({{BackupAutomaticoConfig::kClave, text}});
}

QString storedSetting()
{
    return SQLiteService::getMultipleConfigs({BackupAutomaticoConfig::kClave}).value(BackupAutomaticoConfig::kClave);
}

QStringList filesIn(const QString &folder)
{
    // A folder that does not exist lists as empty, so an expected empty list also holds when the
    // default folder was never made. Subfolders are left out.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QStringList autoFilesIn(const QString &folder)
{
    // Name filters in QDir ignore case unless told otherwise; CaseSensitive keeps QUORVEX_AUTO_
    // files out of the list.
    return QDir(folder).entryList({QStringLiteral("quorvex_auto_*.quorvbackup")}, QDir::Files | QDir::CaseSensitive,
                                  QDir::Name);
}

// Makes a one-byte file whose age is what matters, not its content. A failed QVERIFY in here
// returns from this helper only; the calling test is marked failed but runs on.
void touch(const QString &path, const QDateTime &modified)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush(); // a later flush would stamp the time again
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A scheduler on a clock the test moves, its default folder and database copies inside the
// test's working folder.
struct Fixture {
    // Member order matters: the initializer of the scheduler calls ws.filePath and ws.path, so the
    // workspace must be built first. Destruction goes the other way, so the scheduler is gone
    // before the clock its lambda reads.
    TestWorkspace ws;
    LogCapture log;
    // Not set by the constructor. A test that depends on the time sets it through run or by hand
    // before iniciar, because iniciar makes a check at once.
    QDateTime clock;
    BackupSchedulerService scheduler;

    // With an interval of 0 the timer fires each time the event loop has nothing else to do. The
    // clock lambda holds this, so the fixture has to stay where it was built.
    explicit Fixture(int intervalMs = 0)
        : scheduler({.reloj = [this] { return clock; },
                     .intervalMs = intervalMs,
                     .defaultFolder = ws.filePath(QStringLiteral("Documents/Quorvex/Backups")),
                     .tempFolder = ws.path()})
    {
    }

    QString defaultFolder() const { return ws.filePath(QStringLiteral("Documents/Quorvex/Backups")); }

    // Starts the scheduler at `from`; after each check the clock moves to next(clock); the
    // scheduler is stopped once the clock passes `until`. False when the run did not get there.
    bool run(
        const QDateTime &from, const QDateTime &until,
        const std::function<QDateTime(const QDateTime &)> &next = [](const QDateTime &t) { return t.addSecs(60); })
    {
        // Both bounds are checked: from 02:58:17 to 03:10:17 in steps of a minute gives 13 checks,
        // and only the move to 03:11:17 ends the run.
        clock = from;
        bool done = false;
        QEventLoop loop;
        // Connected before iniciar, since a check with nothing to write finishes and signals
        // inside that call. A tick skipped because a backup is being written sends no signal, so
        // the simulated clock stands still until the backup ends, however long the disk takes.
        const auto c = QObject::connect(&scheduler, &BackupSchedulerService::verificacionTerminada, &loop, [&] {
            clock = next(clock);
            if (clock > until) {
                // Stopped from inside the signal, before control returns to the event loop, so
                // that no further tick can check at a time beyond the range.
                scheduler.detener();
                done = true;
                loop.quit();
            }
        });
        scheduler.iniciar();
        // A quit sent before exec has no effect. When the first check already passed the end of
        // the range, entering the loop would wait out the whole time limit.
        if (!done) {
            QTimer::singleShot(120000, &loop, &QEventLoop::quit); // only against a hang
            loop.exec();
        }
        QObject::disconnect(c);
        // After the time limit done is still false, so callers wrap the call in QVERIFY. The busy
        // test also demands that no backup is left in progress when the results are read.
        return done && !scheduler.isBusy();
    }
};

} // namespace

class TstBackupSchedulerService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    void dailySchedule_data()
    {
        // Each row gives the setting, the first and last simulated minute, and what must be left
        // behind: the files, the timestamp of the run and the stored setting. Rows without a run
        // expect the setting back unchanged.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("lastRun"); // of the run made, if any
        QTest::addColumn<QString>("stored");  // the setting afterwards

        // This moment is both the last run expected in the setting and the timestamp inside the
        // backup. In the last row the days x and y are read as 1 and 1 and the missing eighth
        // field is added on recording, which is why the result equals kDaily plus this text.
        const QString at0300 = "2025-03-05T03:00:17.000";
        const QStringList file0300 = {"quorvex_auto_20250305_0300.quorvbackup"};
        QTest::newRow("running 02:58 to 03:10")
            << kDaily << at(2025, 3, 5, 2, 58) << at(2025, 3, 5, 3, 10) << file0300 << at0300 << kDaily + at0300;
        // A late start still makes the backup, named and recorded by the moment it was made,
        // 03:03, and not by the scheduled 03:00.
        QTest::newRow("started at 03:03, inside the window")
            << kDaily << at(2025, 3, 5, 3, 3) << at(2025, 3, 5, 3, 10)
            << QStringList{"quorvex_auto_20250305_0303.quorvbackup"} << "2025-03-05T03:03:17.000"
            << kDaily + "2025-03-05T03:03:17.000";
        QTest::newRow("started at 03:06, after the window")
            << kDaily << at(2025, 3, 5, 3, 6) << at(2025, 3, 5, 3, 10) << QStringList{} << QString() << kDaily;
        // Checks at 1440 different minutes, one file: once 03:00 is recorded, the checks at 03:01
        // to 03:04 are still inside the window but find the day done.
        QTest::newRow("a whole day") << kDaily << at(2025, 3, 5, 0, 0) << at(2025, 3, 5, 23, 59) << file0300 << at0300
                                     << kDaily + at0300;
        // For a daily schedule any run on the same date counts, even one at 01:00, before the
        // scheduled time.
        QTest::newRow("already made that day")
            << kDaily + "2025-03-05T01:00:00.000" << at(2025, 3, 5, 2, 58) << at(2025, 3, 5, 3, 10) << QStringList{}
            << QString() << kDaily + "2025-03-05T01:00:00.000";
        QTest::newRow("made the day before") << kDaily + "2025-03-04T03:00:00.000" << at(2025, 3, 5, 2, 58)
                                             << at(2025, 3, 5, 3, 10) << file0300 << at0300 << kDaily + at0300;
        // The window ends with the hour: 23:59 is the last chance.
        QTest::newRow("set at 23:58, started at 23:59")
            << "1|diario|23:58|1|1||7|" << at(2025, 3, 5, 23, 59) << at(2025, 3, 6, 0, 10)
            << QStringList{"quorvex_auto_20250305_2359.quorvbackup"} << "2025-03-05T23:59:17.000"
            << "1|diario|23:58|1|1||7|2025-03-05T23:59:17.000";
        // Recording the run writes the other fields back as they were read.
        QTest::newRow("seven fields, days that do not parse")
            << "1|diario|03:00|x|y||7" << at(2025, 3, 5, 3, 0) << at(2025, 3, 5, 3, 0) << file0300 << at0300
            << kDaily + at0300;
    }

    void dailySchedule()
    {
        QFETCH(QString, setting);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(QStringList, files);
        QFETCH(QString, lastRun);
        QFETCH(QString, stored);

        Fixture f;
        storeSetting(setting);
        QVERIFY(f.run(from, until));

        QCOMPARE(filesIn(f.defaultFolder()), files);
        QCOMPARE(storedSetting(), stored);
        // One due line for each file made: this catches a check that decides to run and then
        // writes nothing, which the file list alone would miss.
        QCOMPARE(f.log.lines().filter("⏰ Es momento de ejecutar backup automático: ").size(), files.size());
        if (files.isEmpty())
            return;

        const QString path = QDir(f.defaultFolder()).filePath(files.first());
        const QJsonObject meta = BackupFile::readMetadata(path)->toObject();
        QCOMPARE(meta.value("tipo").toString(), "automatico");
        // The file and the setting must carry the same moment, down to the seconds, so the time is
        // that of the simulated clock and not of the machine.
        QCOMPARE(meta.value("timestamp").toString(), lastRun);
        QVERIFY(f.log.contains("⏰ Es momento de ejecutar backup automático: " + lastRun));
        // Once from the backup service, once from the scheduler.
        QCOMPARE(f.log.count("✅ Backup automático creado: " + path), 2);
        QVERIFY(f.log.contains("📝 Fecha de último backup actualizada: " + lastRun));
        QVERIFY(f.log.contains("ℹ️ Total de backups: 1/7 (sin eliminar)"));
        QCOMPARE(f.log.count("📁 Carpeta de backups creada: " + f.defaultFolder()), 1);
    }

    // Several days, the clock running from 02:58 to 03:10 on each.
    void weeklyAndMonthly_data()
    {
        // Each row lists the backups expected over a range of days, with the time of day fixed at
        // 03:00.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<QStringList>("files");

        // Monday counts as 1, so 3 is Wednesday. 3 March 2025 is a Monday, and the two weeks from
        // it hold the Wednesdays 5 and 12 March.
        QTest::newRow("weekly on Wednesday, two weeks")
            << "1|semanal|03:00|3|1||7|" << QDate(2025, 3, 3) << QDate(2025, 3, 16)
            << QStringList{"quorvex_auto_20250305_0300.quorvbackup", "quorvex_auto_20250312_0300.quorvbackup"};
        QTest::newRow("monthly on the 15th") << "1|mensual|03:00|1|15||7|" << QDate(2025, 3, 13) << QDate(2025, 3, 17)
                                             << QStringList{"quorvex_auto_20250315_0300.quorvbackup"};
        // A frequency that is not known is never due; the run goes through the window of three
        // days and writes nothing.
        QTest::newRow("unknown frequency")
            << "1|anual|03:00|1|1||7|" << QDate(2025, 3, 13) << QDate(2025, 3, 15) << QStringList{};
    }

    void weeklyAndMonthly()
    {
        QFETCH(QString, setting);
        QFETCH(QDate, firstDay);
        QFETCH(QDate, lastDay);
        QFETCH(QStringList, files);

        Fixture f;
        storeSetting(setting);
        // Jumps over the hours in which nothing is due. After 03:10:17 the next minute would be
        // 03:11:17, past the limit of 03:10:59, so the clock goes to 02:58:17 on the following
        // day: 13 checks a day instead of 1440.
        const auto next = [](const QDateTime &t) {
            const QDateTime n = t.addSecs(60);
            return n.time() > QTime(3, 10, 59) ? QDateTime(t.date().addDays(1), QTime(2, 58, 17)) : n;
        };
        // On the last day the check at 03:10:17 is still made; the jump to the next morning then
        // passes the end and stops the run.
        QVERIFY(f.run(QDateTime(firstDay, QTime(2, 58, 17)), QDateTime(lastDay, QTime(3, 10, 59)), next));
        QCOMPARE(filesIn(f.defaultFolder()), files);
    }

    void oldAutomaticBackupsArePruned()
    {
        Fixture f;
        const QString folder = f.ws.filePath("backups");
        QVERIFY(QDir().mkpath(folder));
        // Name order and modification order differ: the age is the file's, not its name's.
        const QDateTime now = QDateTime::currentDateTime();
        // Ages for the names 20250201 to 20250209 in turn. The second is 9 days old, the sixth 8
        // and the fourth 7, so deleting by name would remove 01, 02 and 03 instead. The ages count
        // from the real time, because the new backup gets its file time from the system and not
        // from the simulated clock.
        const QList<int> ageInDays = {4, 9, 2, 7, 1, 8, 3, 6, 5};
        for (int i = 0; i < ageInDays.size(); ++i)
            touch(QDir(folder).filePath(QStringLiteral("quorvex_auto_2025020%1_0300.quorvbackup").arg(i + 1)),
                  now.addDays(-ageInDays.at(i)));
        // Older than all of them, but not automatic backups by their exact names.
        const QStringList others = {"quorvex_backup_20250101_090000.quorvbackup",
                                    "QUORVEX_AUTO_20250101_0300.quorvbackup", "quorvex_auto_20250101_0300.txt",
                                    "notas.txt"};
        for (const QString &name : others)
            touch(QDir(folder).filePath(name), now.addDays(-30));
        // A folder whose name fits the pattern must be neither counted nor removed. If it counted,
        // there would be eleven entries and four to delete.
        QVERIFY(QDir(folder).mkdir("quorvex_auto_carpeta.quorvbackup"));

        storeSetting("1|diario|03:00|1|1|" + folder + "|7|");
        // Start and end are the same minute, so the run is a single check, which is due at once.
        QVERIFY(f.run(at(2025, 3, 5, 3, 0), at(2025, 3, 5, 3, 0)));

        // Ten automatic files; the three oldest (9, 8 and 7 days) are gone.
        QCOMPARE(autoFilesIn(folder),
                 (QStringList{"quorvex_auto_20250201_0300.quorvbackup", "quorvex_auto_20250203_0300.quorvbackup",
                              "quorvex_auto_20250205_0300.quorvbackup", "quorvex_auto_20250207_0300.quorvbackup",
                              "quorvex_auto_20250208_0300.quorvbackup", "quorvex_auto_20250209_0300.quorvbackup",
                              "quorvex_auto_20250305_0300.quorvbackup"}));
        for (const QString &name : others)
            QVERIFY2(QFileInfo::exists(QDir(folder).filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo(QDir(folder).filePath("quorvex_auto_carpeta.quorvbackup")).isDir());

        const QStringList &lines = f.log.lines();
        const qsizetype header = lines.indexOf("🗑️ Eliminando 3 backup(s) antiguo(s) (límite: 7)");
        QVERIFY(header >= 0);
        // The deletions follow their header directly, oldest first: 9, 8 and then 7 days.
        QCOMPARE(lines.mid(header + 1, 3), (QStringList{"  ✅ Eliminado: quorvex_auto_20250202_0300.quorvbackup",
                                                        "  ✅ Eliminado: quorvex_auto_20250206_0300.quorvbackup",
                                                        "  ✅ Eliminado: quorvex_auto_20250204_0300.quorvbackup"}));
        QVERIFY(lines.indexOf("✅ Backup automático creado: " +
                              QDir(folder).filePath("quorvex_auto_20250305_0300.quorvbackup")) < header);
    }

    // The backup is not written: nothing is recorded or pruned, and the next tick tries again.
    void failedWriteIsRetried()
    {
        Fixture f;
        const QString folder = f.ws.filePath("backups");
        QVERIFY(QDir().mkpath(folder));
        // A folder where the 03:00 file should go makes that write fail.
        QVERIFY(QDir(folder).mkdir("quorvex_auto_20250305_0300.quorvbackup"));
        touch(QDir(folder).filePath("quorvex_auto_20250304_0300.quorvbackup"),
              QDateTime::currentDateTime().addDays(-1));
        // Keeps a single backup, so pruning after the failed write would have deleted the only
        // good one before a new one existed.
        storeSetting("1|diario|03:00|1|1|" + folder + "|1|");

        QVERIFY(f.run(at(2025, 3, 5, 2, 58), at(2025, 3, 5, 3, 10)));

        QCOMPARE(f.log.count("❌ Error al crear backup automático"), 1);
        // Due at 03:00, where the write fails, and again at 03:01, where it succeeds. From 03:02
        // on the recorded date holds further runs back.
        QCOMPARE(f.log.lines().filter("⏰ Es momento de ejecutar backup automático: ").size(), 2);
        QVERIFY(!f.log.contains("📝 Fecha de último backup actualizada: 2025-03-05T03:00:17.000"));
        QVERIFY(f.log.contains("📝 Fecha de último backup actualizada: 2025-03-05T03:01:17.000"));
        // Only the successful run pruned, and the old file went then.
        QCOMPARE(f.log.count("🗑️ Eliminando 1 backup(s) antiguo(s) (límite: 1)"), 1);
        // The folder named for 03:00 is still there but is not listed, since only files are.
        QCOMPARE(autoFilesIn(folder), QStringList{"quorvex_auto_20250305_0301.quorvbackup"});
        QCOMPARE(storedSetting(), "1|diario|03:00|1|1|" + folder + "|1|2025-03-05T03:01:17.000");
    }

    // Three good backups kept, the database damaged by the disk: a day in the window writes no
    // copy of the damage and deletes none of the good ones.
    void damagedDatabaseKeepsEveryGoodBackup()
    {
        Fixture f;
        const QString folder = f.ws.filePath("backups");
        QVERIFY(QDir().mkpath(folder));
        // As many good backups as the limit of 3, so a fourth would push the oldest out. They are
        // given ages of 3, 2 and 1 days.
        const QStringList buenos = {"quorvex_auto_20250302_0300.quorvbackup", "quorvex_auto_20250303_0300.quorvbackup",
                                    "quorvex_auto_20250304_0300.quorvbackup"};
        for (int i = 0; i < buenos.size(); ++i)
            touch(QDir(folder).filePath(buenos.at(i)), QDateTime::currentDateTime().addDays(i - 3));
        const QString setting = "1|diario|03:00|1|1|" + folder + "|3|";
        storeSetting(setting);
        // Done after the setting is stored, while the database can still be written normally. The
        // scheduler goes on to read the setting and finds the backup due.
        QVERIFY(danarPaginaDeIndice(f.ws.databaseFile()));
        QSignalSpy avisos(&f.scheduler, &BackupSchedulerService::problemaCambiado);

        QVERIFY(f.run(at(2025, 3, 5, 2, 58), at(2025, 3, 5, 3, 10)));

        QCOMPARE(autoFilesIn(folder), buenos);
        // The full listing as well as the automatic one: no partly written file under another name
        // may stay in the folder.
        QCOMPARE(filesIn(folder), buenos);
        QCOMPARE(storedSetting(), setting);
        QVERIFY(f.log.lines().filter("🗑️").isEmpty());
        // One refusal for each check inside the window, 03:00 to 03:04. The run is not recorded,
        // so each of them tries again.
        QCOMPARE(f.log.lines().filter("❌ La base de datos tiene daños: ").size(), 5);
        QCOMPARE(f.scheduler.problema(),
                 std::optional<QString>("El último backup automático no se pudo hacer: " + DatabaseIntegrity::kSinBackup));
        // Five failures but one signal: it is sent when the message changes, and the same message
        // again is no change.
        QCOMPARE(avisos.size(), 1);
    }

    // A run that cannot be recorded as done would be made again at every check, each time
    // rotating an older backup away: nothing is written or deleted, and the card hears why.
    void unrecordableRunWritesAndDeletesNothing_data()
    {
        // Three ways in which the setting can be read but not written. The first two expect the
        // read-only message, the third the one for a run that could not be recorded.
        QTest::addColumn<QString>("why");
        QTest::newRow("database opened read-only") << "solo lectura";
        QTest::newRow("read-only database folder") << "carpeta";
        QTest::newRow("another program holds the write lock") << "bloqueo";
    }

    void unrecordableRunWritesAndDeletesNothing()
    {
        QFETCH(QString, why);

        Fixture f;
        const QString folder = f.ws.filePath("backups");
        QVERIFY(QDir().mkpath(folder));
        const QStringList buenos = {"quorvex_auto_20250303_0300.quorvbackup", "quorvex_auto_20250304_0300.quorvbackup"};
        for (int i = 0; i < buenos.size(); ++i)
            touch(QDir(folder).filePath(buenos.at(i)), QDateTime::currentDateTime().addDays(i - 2));
        // Keeps 2, the number already there, so any new backup would cost an old one.
        const QString setting = "1|diario|03:00|1|1|" + folder + "|2|";
        storeSetting(setting);
        const QString dbFile = f.ws.databaseFile();
        const QString dbFolder = QFileInfo(dbFile).absolutePath();

        sqlite3 *otro = nullptr;
        bool inmutable = false;
        QString expected;
        if (why == "solo lectura") {
            // The workspace holds the database open for writing, so it is closed before the same
            // file is opened read-only.
            TestWorkspace::closeDatabase();
            SQLiteService::openReadOnly(dbFile);
            expected = BackupSchedulerService::kSoloLectura;
        } else if (why == "carpeta") {
            // SQLite creates its journal beside the database, so a folder that refuses new files
            // stops writes even though the database file itself may be written.
            QFile::setPermissions(dbFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            const QString chattr = QStandardPaths::findExecutable("chattr");
            if (!QFileInfo(dbFolder).isWritable()) {
                // not root: the permissions do it
            } else if (!chattr.isEmpty() && QProcess::execute(chattr, {"+i", dbFolder}) == 0) {
                // The superuser is not bound by permission bits, so the folder is made immutable
                // instead. The flag tells the cleanup to lift that, and is set only when chattr
                // succeeded.
                inmutable = true;
            }
            // Asked anew, because neither method may have worked. QSKIP leaves the function before
            // the cleanup guard exists, so the permissions are put back by hand first.
            if (QFileInfo(dbFolder).isWritable()) {
                QFile::setPermissions(dbFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("this file system lets the superuser write into any folder");
            }
            expected = BackupSchedulerService::kSoloLectura;
        } else {
            QCOMPARE(sqlite3_open(QFile::encodeName(dbFile).constData(), &otro), SQLITE_OK);
            // BEGIN IMMEDIATE takes the write lock at once, without changing anything. Other
            // connections can still read, so the scheduler sees that a backup is due but cannot
            // record it.
            QCOMPARE(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            expected = BackupSchedulerService::kNoRegistrado;
        }
        // Runs on every way out from here, including a failed check. It is declared after the
        // fixture and so runs before it is destroyed, when the working folder must be writable
        // again. The immutable flag has to go before the permissions, since an immutable folder
        // refuses a change of them.
        const auto restore = qScopeGuard([&] {
            if (otro) {
                sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(otro);
            }
            if (inmutable)
                QProcess::execute(QStandardPaths::findExecutable("chattr"), {"-i", dbFolder});
            QFile::setPermissions(dbFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });

        QVERIFY(f.run(at(2025, 3, 5, 2, 58), at(2025, 3, 5, 3, 10)));

        QCOMPARE(filesIn(folder), buenos);
        QVERIFY(f.log.lines().filter("🗑️ Eliminando").isEmpty());
        // The refusal must not send the backup to the default folder instead.
        QVERIFY(!QFileInfo::exists(f.defaultFolder()));
        QCOMPARE(f.scheduler.problema(), std::optional<QString>(expected));
        // Gives up the lock before the setting is read back. The rollback in the cleanup then
        // finds no transaction, and its result is ignored.
        if (otro)
            sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        QCOMPARE(storedSetting(), setting);
    }

    // The default folder cannot be made: every check in the window fails and nothing is recorded.
    void missingFolderIsRetriedEachTick()
    {
        Fixture f;
        touch(f.ws.filePath("Documents"), QDateTime::currentDateTime()); // a file where a folder should be
        storeSetting(kDaily);

        QVERIFY(f.run(at(2025, 3, 5, 2, 58), at(2025, 3, 5, 3, 10)));

        // The same text is logged twice by each failing check, once for the backup and once for
        // the scheduler, so each line appears five times, for 03:00 to 03:04.
        const QString error = "No se pudo crear la carpeta de backups: " + f.defaultFolder();
        QCOMPARE(f.log.lines().filter("⏰ Es momento de ejecutar backup automático: ").size(), 5);
        QCOMPARE(f.log.count("❌ Error ejecutando backup automático: " + error), 5);
        QCOMPARE(f.log.count("❌ Error en scheduler de backups: " + error), 5);
        QCOMPARE(storedSetting(), kDaily);
    }

    void removedConfiguredFolderFallsBackToDefault()
    {
        Fixture f;
        // Only the path is built; the folder is never made.
        const QString gone = f.ws.filePath("gone");
        storeSetting("1|diario|03:00|1|1|" + gone + "|7|");

        QVERIFY(f.run(at(2025, 3, 5, 3, 0), at(2025, 3, 5, 3, 0)));

        QCOMPARE(filesIn(f.defaultFolder()), QStringList{"quorvex_auto_20250305_0300.quorvbackup"});
        // The configured folder is not created anew: only the default one is made when missing.
        QVERIFY(!QFileInfo::exists(gone));
        // Looked up for the write and again for the pruning.
        QCOMPARE(f.log.count("⚠️ Carpeta configurada no existe: " + gone), 2);
        QCOMPARE(f.log.count("📁 Carpeta de backups creada: " + f.defaultFolder()), 1);
        QCOMPARE(f.log.count("📁 Usando carpeta por defecto: " + f.defaultFolder()), 2);
        // Falling back changes where this backup goes, not the setting: the missing path stays
        // stored and only the last run is added.
        QCOMPARE(storedSetting(), "1|diario|03:00|1|1|" + gone + "|7|2025-03-05T03:00:17.000");
    }

    void nothingDue_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: no row
        QTest::addColumn<QString>("line");    // empty: the check ends quietly

        const QString noSetting = "ℹ️ No hay configuración de backups automáticos";
        QTest::newRow("no row") << QVariant() << noSetting;
        // One field too few: seven are accepted, as the daily rows show, but six count as no
        // setting at all.
        QTest::newRow("six fields") << QVariant("1|diario|03:00|1|1|") << noSetting;
        // The same characters as a valid setting, but stored as a blob; the type alone makes it
        // unusable.
        QTest::newRow("value not a text") << QVariant(QByteArray(kDaily.toUtf8())) << noSetting;
        QTest::newRow("disabled") << QVariant("0|diario|03:00|1|1||7|") << QString();
        QTest::newRow("time not two numbers")
            << QVariant("1|diario|0300|1|1||7|")
            << "❌ Error en scheduler de backups: Hora de backup inválida: 0300";
    }

    void nothingDue()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, line);

        Fixture f;
        // Inserted straight into the table, because storeSetting takes only text and could not
        // store the blob. An invalid variant leaves the table without the row.
        if (stored.isValid())
            SQLiteService::database().insert("configuracion",
                                             {{"clave", BackupAutomaticoConfig::kClave}, {"valor", stored}});
        // Five checks, 03:00 to 03:04, each of which would be due with a valid setting, so the
        // time is not what holds the backup back.
        QVERIFY(f.run(at(2025, 3, 5, 3, 0), at(2025, 3, 5, 3, 4)));

        QVERIFY(!QFileInfo::exists(f.defaultFolder()));
        QVERIFY(f.log.lines().filter("⏰").isEmpty());
        if (!line.isEmpty())
            QCOMPARE(f.log.count(line), 5);
        // Read as a raw value, so that the comparison also sees its type: a blob must still be a
        // blob, and an absent row still absent.
        const RowList rows = SQLiteService::database().rawQuery("SELECT valor FROM configuracion WHERE clave = ?",
                                                                {BackupAutomaticoConfig::kClave});
        QCOMPARE(rows.isEmpty() ? QVariant() : rows.first().value("valor"), stored);
    }

    // After a restore closed the connection, or after a factory reset, the checks write nothing.
    void noOpenDatabase_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("closed by a restore") << true;
        QTest::newRow("factory reset") << false;
    }

    void noOpenDatabase()
    {
        QFETCH(bool, restore);

        Fixture f;
        // A due backup is stored first, so only the lost connection can explain that none is made.
        storeSetting(kDaily);
        QString error;
        if (restore) {
            SQLiteService::database().closeWithReason(BackupService::closedAfterRestoreMessage());
            // The expected text includes the query, so the failure is tied to the lookup of the
            // setting, the first thing a check needs from the database.
            error = errorText(DatabaseException::closed(BackupService::closedAfterRestoreMessage(),
                                                        "SELECT valor FROM configuracion WHERE clave = ? LIMIT 1"));
        } else {
            SQLiteService::factoryReset();
            error = "Database not initialized. Call initDB() first.";
        }
        QVERIFY(f.run(at(2025, 3, 5, 3, 0), at(2025, 3, 5, 3, 4)));

        QCOMPARE(f.log.count("❌ Error obteniendo configuración de backups: " + error), 5);
        // The failed lookup is logged and then treated as no setting, so the check ends normally
        // and the next one still comes: five of each line.
        QCOMPARE(f.log.count("ℹ️ No hay configuración de backups automáticos"), 5);
        QVERIFY(!QFileInfo::exists(f.defaultFolder()));
    }

    // A check that begins while a backup is being written is skipped; stopping with a callback
    // waits for that backup to end.
    void overlappingCheckIsSkipped()
    {
        Fixture f(60000); // no tick during the test: only the checks iniciar makes
        storeSetting(kDaily);
        // Set by hand because this test does not use run; iniciar checks at once and must find the
        // backup due.
        f.clock = at(2025, 3, 5, 3, 0);
        QSignalSpy ended(&f.scheduler, &BackupSchedulerService::verificacionTerminada);

        f.scheduler.iniciar();
        // iniciar returns while the backup is still being written, which gives the test time to
        // overlap it.
        QVERIFY(f.scheduler.isBusy());
        // Stopping ends the ticks but does not cancel the backup under way, so the check of the
        // next start runs into it.
        f.scheduler.detener();
        f.scheduler.iniciar(); // what saving the settings card does
        QVERIFY(f.log.contains("⏳ Ya hay un backup en ejecución, saltando..."));

        int calls = 0;
        QString seenSetting;
        f.scheduler.detener([&] {
            ++calls;
            // Read inside the callback to prove the order: by then the backup is not only written
            // but its date is recorded.
            seenSetting = storedSetting();
        });
        QCOMPARE(calls, 0);
        QVERIFY(ended.wait(60000));

        QCOMPARE(calls, 1);
        QCOMPARE(seenSetting, kDaily + "2025-03-05T03:00:17.000");
        // The skipped check sent no signal; this one belongs to the backup.
        QCOMPARE(ended.size(), 1);
        QVERIFY(!f.scheduler.isBusy());
        QVERIFY(!f.scheduler.isRunning());
        QCOMPARE(filesIn(f.defaultFolder()), QStringList{"quorvex_auto_20250305_0300.quorvbackup"});
        QCOMPARE(f.log.lines().filter("⏰").size(), 1);
    }

    void startAndStop()
    {
        Fixture f;
        QSignalSpy ended(&f.scheduler, &BackupSchedulerService::verificacionTerminada);
        QVERIFY(!f.scheduler.isRunning());
        f.scheduler.iniciar();
        // A second start only warns. It makes no check of its own, which the single signal counted
        // below confirms.
        f.scheduler.iniciar();
        QVERIFY(f.scheduler.isRunning());
        QCOMPARE(f.log.count("🚀 Iniciando scheduler de backups automáticos"), 1);
        QCOMPARE(f.log.count("⚠️ Scheduler ya está ejecutándose"), 1);
        // No setting is stored, so the first check has nothing to write and ends inside iniciar,
        // before any event is handled.
        QCOMPARE(ended.size(), 1);      // the check at once
        QTRY_VERIFY(ended.size() >= 3); // then the ticks

        int calls = 0;
        f.scheduler.detener([&] { ++calls; });
        QCOMPARE(calls, 1); // nothing at work: at once
        // Stopping again does nothing and logs nothing, hence the single line counted below.
        f.scheduler.detener();
        QVERIFY(!f.scheduler.isRunning());
        QCOMPARE(f.log.count("🛑 Deteniendo scheduler de backups automáticos"), 1);
        const qsizetype checks = ended.size();
        // With an interval of 0, a timer still running would tick many times in 30 ms, so an
        // unchanged count shows that it stopped.
        QTest::qWait(30);
        QCOMPARE(ended.size(), checks);
    }
};

// Runs the tests with a QCoreApplication, which gives the timers and signals their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TstBackupSchedulerService)
#include "tst_backup_scheduler_service.moc"

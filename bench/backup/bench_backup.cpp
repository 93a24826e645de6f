// Backs up and restores a database and reports, for the program's backup beside the same work by
// the shell tools (`sqlite3 .backup`, `PRAGMA integrity_check` of the copy and `base64` of it, in
// the same run, the work the backup does): the wall
// times and their ratio, the peak memory the backup added, what it left resident and in the shared
// connection's page cache afterwards, and the longest stall of the event loop; then the restore.
//   build/bench/backup/bench_backup [MB]                 a database of customers of about MB (100)
//   build/bench/backup/bench_backup --db=FILE [--rounds=N]
// --db copies FILE (a bench/generate_db database) into a temporary folder and uses the copy;
// --rounds alternates the shell and the program N times (3) and reports the medians.
#include "core/database/database_integrity.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/services/backup_service.h"
#include "core/records/tecnico.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <cstdio>

#include <sqlite3.h>

namespace {

// Resident memory in KiB from /proc (Linux); -1 elsewhere.
qint64 procStatus(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak: the kernel resets VmHWM to the current resident size.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The highest RssAnon (the process's own memory, without the mapped database file) seen during
// the last runMeasuringStalls, in KiB; sampled every millisecond by a thread of its own, so that
// reading /proc does not disturb the event loop being measured.
qint64 g_anonPeak = 0;

// Runs the event loop until `start` calls the quit it is given, measuring the longest gap between
// two ticks of a 1 ms timer: how long the window would have been unresponsive.
qint64 runLoopMeasuringStalls(const std::function<void(std::function<void()> quit)> &start)
{
    std::atomic<bool> sampling{true};
    std::atomic<qint64> anonPeak{procStatus("RssAnon:")};
    std::thread sampler([&] {
        while (sampling) {
            anonPeak = qMax(anonPeak.load(), procStatus("RssAnon:"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    QEventLoop loop;
    bool ended = false;
    QElapsedTimer since;
    since.start();
    qint64 worst = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { worst = qMax(worst, since.restart()); });
    tick.start(1);
    start([&] {
        ended = true;
        loop.quit();
    });
    if (!ended)
        loop.exec();
    worst = qMax(worst, since.elapsed());
    sampling = false;
    sampler.join();
    g_anonPeak = anonPeak;
    return worst;
}

template <typename T> qint64 runMeasuringStalls(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    const qint64 worst = runLoopMeasuringStalls([&](std::function<void()> quit) {
        QObject::connect(&watcher, &QFutureWatcherBase::finished, quit);
        watcher.setFuture(future);
        if (future.isFinished())
            quit();
    });
    future.result();
    return worst;
}

qint64 countClientes()
{
    return SQLiteService::database().rawQuery("SELECT COUNT(*) AS n FROM clientes").first().value("n").toLongLong();
}

// Bytes of page cache the connection holds.
qint64 cacheUsed(sqlite3 *db)
{
    int current = 0;
    int highwater = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &current, &highwater, 0);
    return current;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// `sqlite3 .backup` of the database, the copy's integrity check and `base64` of the copy into a
// file, run while the event
// loop turns (its longest stall then is the machine's own, the reference for the backup's);
// -1 ms when a tool is missing.
struct ShellRun {
    qint64 ms = -1;
    qint64 stall = 0;
};

ShellRun shellBackup(const QString &dbPath, const QString &folder)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("shell.db"));
    const QString encoded = QDir(folder).filePath(QStringLiteral("shell.b64"));
    QElapsedTimer t;
    t.start();
    bool ok = false;
    QProcess sqlite;
    QProcess check;
    QProcess base64;
    ShellRun run;
    run.stall = runLoopMeasuringStalls([&](std::function<void()> quit) {
        QObject::connect(&sqlite, &QProcess::finished, [&, quit](int code) {
            if (code != 0) {
                quit();
                return;
            }
            check.start(QStringLiteral("sqlite3"), {copy, QStringLiteral("PRAGMA integrity_check")});
        });
        QObject::connect(&check, &QProcess::errorOccurred, quit);
        QObject::connect(&check, &QProcess::finished, [&, quit](int code) {
            if (code != 0 || check.readAllStandardOutput().trimmed() != "ok") {
                quit();
                return;
            }
            base64.setStandardOutputFile(encoded);
            base64.start(QStringLiteral("base64"), {QStringLiteral("-w0"), copy});
        });
        QObject::connect(&sqlite, &QProcess::errorOccurred, quit);
        QObject::connect(&base64, &QProcess::finished, [&, quit](int code) {
            ok = code == 0;
            quit();
        });
        QObject::connect(&base64, &QProcess::errorOccurred, quit);
        sqlite.start(QStringLiteral("sqlite3"), {dbPath, QStringLiteral(".backup ") + copy});
    });
    if (ok)
        run.ms = t.elapsed();
    QFile::remove(copy);
    QFile::remove(encoded);
    return run;
}

void quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    qint64 targetMb = 100;
    QString source;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--db="))
            source = QFileInfo(QString::fromLocal8Bit(arg.mid(5))).absoluteFilePath();
        else if (arg.startsWith("--rounds="))
            rounds = qMax(1, arg.mid(9).toInt());
        else
            targetMb = arg.toLongLong();
    }
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QElapsedTimer t;
    t.start();
    if (!source.isEmpty()) {
        QDir().mkpath(QStringLiteral("databases"));
        if (!QFile::copy(source, QStringLiteral("databases/quorvex.db")))
            qFatal("no se pudo copiar %s", qPrintable(source));
        QFile(QStringLiteral("databases/quorvex.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    SQLiteService::initDB();
    Database &db = SQLiteService::database();
    // Restoring is an administrator's operation.
    SQLiteService::insertTecnico(Tecnico{.nombre = QStringLiteral("Jefa Bench"),
                                         .pinHash = AuthService::hashPinSalted(QStringLiteral("1111")),
                                         .rol = QStringLiteral("admin")}
                                     .toMap());
    if (!AuthService::instance().login(QStringLiteral("Jefa Bench"), QStringLiteral("1111")))
        qFatal("no se pudo entrar");

    qint64 rows = 0;
    QRandomGenerator rng(42);
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz áéíóúñ0123456789");
    while (source.isEmpty() && QFileInfo(db.path()).size() < targetMb * 1024 * 1024) {
        db.transaction([&] {
            for (int i = 0; i < 5000; ++i, ++rows) {
                QString notas(900, QChar());
                for (QChar &c : notas)
                    c = letters.at(rng.bounded(letters.size()));
                db.insert("clientes", {{"nombre", QStringLiteral("Cliente %1").arg(rows)},
                                       {"apellido", QStringLiteral("Apellido")},
                                       {"notas", notas}});
            }
        });
    }
    const qint64 dbBytes = QFileInfo(db.path()).size();
    std::printf("database: %.1f MB, %lld customers, %s in %.1f s\n", dbBytes / 1048576.0, countClientes(),
                source.isEmpty() ? "generated" : "copied", t.elapsed() / 1000.0);
    // What a working session has read: the customers page's rows are in the page cache.
    countClientes();
    db.rawQuery("SELECT COUNT(*) AS n, MAX(nombre) AS m FROM clientes");

    const BackupService service;
    const QString backupFile = QDir(work.path()).filePath(QStringLiteral("bench.quorvbackup"));
    QList<qint64> shellTimes;
    QList<qint64> backupTimes;
    qint64 firstStall = 0;
    qint64 worstStall = 0;
    qint64 shellStall = 0;
    qint64 residentBefore = 0;
    qint64 peakAdded = 0;
    qint64 residentKept = 0;
    qint64 cacheBefore = 0;
    qint64 anonBefore = 0;
    qint64 anonPeakAdded = 0;
    qint64 anonKept = 0;
    qint64 cacheAfter = 0;
    for (int round = 0; round < rounds; ++round) {
        const ShellRun shell = shellBackup(db.path(), work.path());
        shellTimes << shell.ms;
        shellStall = qMax(shellStall, shell.stall);
        if (round == 0) {
            residentBefore = procStatus("VmRSS:");
            anonBefore = procStatus("RssAnon:");
            cacheBefore = cacheUsed(db.handle());
            resetPeak();
        }
        t.restart();
        const qint64 stall = runMeasuringStalls(service.createBackupDirecto(db, backupFile));
        backupTimes << t.elapsed();
        worstStall = qMax(worstStall, stall);
        if (round == 0) {
            firstStall = stall;
            peakAdded = procStatus("VmHWM:") - residentBefore;
            residentKept = procStatus("VmRSS:") - residentBefore;
            cacheAfter = cacheUsed(db.handle());
            anonPeakAdded = g_anonPeak - anonBefore;
            anonKept = procStatus("RssAnon:") - anonBefore;
        }
    }
    const qint64 shellMs = median(shellTimes);
    const qint64 backupMs = median(backupTimes);
    std::printf("backup file: %.1f MB\n", QFileInfo(backupFile).size() / 1048576.0);
    std::printf("%-40s %10s %10s %8s\n", "", "shell ms", "backup ms", "ratio");
    std::printf("%-40s %10lld %10lld %8.2f\n", qPrintable(QStringLiteral("median of %1 alternated rounds").arg(rounds)),
                shellMs, backupMs, shellMs > 0 ? double(backupMs) / double(shellMs) : 0.0);
    std::printf("first backup: peak resident added %.1f MiB, resident kept %.1f MiB, shared connection's page "
                "cache %.1f -> %.1f MiB\n",
                peakAdded / 1024.0, residentKept / 1024.0, cacheBefore / 1048576.0, cacheAfter / 1048576.0);
    std::printf("first backup, own memory (RssAnon, sampled each ms): peak added %.1f MiB, kept %.1f MiB\n",
                anonPeakAdded / 1024.0, anonKept / 1024.0);
    std::printf("longest event-loop stall: first backup %lld ms, any round %lld ms (while the shell ran: %lld ms)\n",
                firstStall, worstStall, shellStall);
    // The integrity check every backup runs on its copy before encoding it (part of the backup
    // times above), alone, on the same file: the share of the backup it takes.
    QList<qint64> checkTimes;
    for (int round = 0; round < rounds; ++round) {
        t.restart();
        if (DatabaseIntegrity::problems(db.path()))
            std::printf("integrity check: the database has damage\n");
        checkTimes << t.elapsed();
    }
    const qint64 checkMs = median(checkTimes);
    std::printf("integrity check alone (part of each backup): median %lld ms, %.0f%% of the backup\n", checkMs,
                backupMs > 0 ? 100.0 * double(checkMs) / double(backupMs) : 0.0);

    const qint64 before = countClientes();
    db.remove("clientes", "id % 2 = 0");
    std::printf("resident before restore: %lld MB\n", procStatus("VmRSS:") / 1024);
    resetPeak();
    t.restart();
    const qint64 restoreStall =
        runMeasuringStalls(service.restoreBackup(db, [&]() -> std::optional<QString> { return backupFile; }, {}));
    const qint64 restoreMs = t.elapsed();
    const qint64 restorePeak = procStatus("VmHWM:");
    std::printf("restore: %.2f s, peak resident %lld MB, longest event-loop stall %lld ms\n", restoreMs / 1000.0,
                restorePeak / 1024, restoreStall);

    // What the next start will open holds the backup's rows.
    auto reopened = Database::open(db.path(), Database::OpenOptions{});
    const qint64 after = reopened->rawQuery("SELECT COUNT(*) AS n FROM clientes").first().value("n").toLongLong();
    std::printf("restored rows: %lld (backup had %lld)\n", after, before);
    return after == before ? 0 : 1;
}

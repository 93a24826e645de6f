// Backs up and restores a generated database of about 100 MB (or the size in MB given as the
// first argument) and reports wall time, peak memory and the longest stall of the event loop.
//   build/bench/backup/bench_backup [MB]
#include "core/database/sqlite_service.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/services/backup_service.h"
#include "shared/models/tecnico.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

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

// Waits for the future while the event loop runs, measuring the longest gap between two ticks
// of a 1 ms timer: how long the window would have been unresponsive.
template <typename T> qint64 runMeasuringStalls(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QElapsedTimer since;
    since.start();
    qint64 worst = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { worst = qMax(worst, since.restart()); });
    tick.start(1);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    worst = qMax(worst, since.elapsed());
    future.result();
    return worst;
}

qint64 countClientes()
{
    return SQLiteService::database().rawQuery("SELECT COUNT(*) AS n FROM clientes").first().value("n").toLongLong();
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
    const qint64 targetMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    SQLiteService::initDB();
    Database &db = SQLiteService::database();
    // Restoring is an administrator's operation.
    SQLiteService::insertTecnico(Tecnico{.nombre = QStringLiteral("Jefa"),
                                         .pinHash = AuthService::hashPinSalted(QStringLiteral("1111")),
                                         .rol = QStringLiteral("admin")}
                                     .toMap());
    if (!AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111")))
        qFatal("no se pudo entrar");

    QElapsedTimer t;
    t.start();
    QRandomGenerator rng(42);
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz áéíóúñ0123456789");
    qint64 rows = 0;
    while (QFileInfo(db.path()).size() < targetMb * 1024 * 1024) {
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
    std::printf("database: %.1f MB, %lld rows, generated in %.1f s\n", dbBytes / 1048576.0, rows, t.elapsed() / 1000.0);
    std::printf("resident before backup: %lld MB\n", procStatus("VmRSS:") / 1024);

    // The same work by the shell tools, on the same file, for the ratio: a copy through SQLite's
    // backup, then its Base64 (when both tools are installed).
    qint64 shellMs = -1;
    {
        const QString copy = QDir(work.path()).filePath(QStringLiteral("shell.db"));
        const QString encoded = QDir(work.path()).filePath(QStringLiteral("shell.b64"));
        t.restart();
        const int backupRc = QProcess::execute(QStringLiteral("sqlite3"), {db.path(), QStringLiteral(".backup ") + copy});
        QProcess base64;
        base64.setStandardOutputFile(encoded);
        base64.start(QStringLiteral("base64"), {QStringLiteral("-w0"), copy});
        if (backupRc == 0 && base64.waitForFinished(-1) && base64.exitCode() == 0)
            shellMs = t.elapsed();
        QFile::remove(copy);
        QFile::remove(encoded);
    }

    const BackupService service;
    const QString backupFile = QDir(work.path()).filePath(QStringLiteral("bench.quorvbackup"));
    resetPeak();
    t.restart();
    const qint64 backupStall = runMeasuringStalls(service.createBackupDirecto(db, backupFile));
    const qint64 backupMs = t.elapsed();
    const qint64 backupPeak = procStatus("VmHWM:");
    std::printf("backup:  %.2f s, file %.1f MB, peak resident %lld MB, longest event-loop stall %lld ms\n",
                backupMs / 1000.0, QFileInfo(backupFile).size() / 1048576.0, backupPeak / 1024, backupStall);
    if (shellMs > 0)
        std::printf("shell (sqlite3 .backup + base64): %.2f s; backup / shell = %.2f\n", shellMs / 1000.0,
                    double(backupMs) / double(shellMs));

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

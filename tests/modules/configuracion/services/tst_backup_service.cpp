// Backup files: the exact format, the checksum, restoring over the live database and refusing
// every kind of bad file without touching it.
#include "core/database/database_integrity.h"
#include "core/database/esquema.h"
#include "core/database/migrations/migration_manager.h"
#include "core/database/restore_files.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/file_write_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/services/backup_file.h"
#include "modules/configuracion/services/backup_service.h"
#include "support/archivos_prueba.h"
#include "support/bd_danada.h"
#include "support/carpeta_solo_lectura.h"
#include "support/disco_pequeno.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QDateTime kNow(QDate(2025, 3, 4), QTime(9, 5, 7, 123));

template <typename T> T waitFor(QFuture<T> future)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    return future.result();
}

// The message of the error a finished future carries ("" when it has none).
template <typename T> QString errorOf(QFuture<T> future)
{
    try {
        waitFor(future);
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

QByteArray sha(const QString &path)
{
    return QCryptographicHash::hash(leerArchivo(path), QCryptographicHash::Sha256);
}

// The fixed clock, and the database copies made in the test's own folder (the working folder).
BackupService service(int pagesPerStep = 0, int stepIntervalMs = 0)
{
    return BackupService({.reloj = [] { return kNow; },
                          .tempFolder = QDir::currentPath(),
                          .snapshotPagesPerStep = pagesPerStep,
                          .snapshotStepIntervalMs = stepIntervalMs});
}

bool noSnapshotLeft()
{
    const QStringList left = QDir::current().entryList({"quorvex_snapshot_*"});
    if (!left.isEmpty())
        qWarning("quedó %s", qPrintable(left.join(", ")));
    return left.isEmpty();
}

BackupService::SaveTargetPicker saveTo(const QString &path, QString *suggested = nullptr)
{
    return [path, suggested](const QString &name) -> std::optional<QString> {
        if (suggested)
            *suggested = name;
        return path;
    };
}

BackupService::BackupFilePicker pick(const QString &path)
{
    return [path]() -> std::optional<QString> { return path; };
}

void addClientes(int from, int count)
{
    Database &db = SQLiteService::database();
    db.transaction([&] {
        for (int i = from; i < from + count; ++i)
            db.insert("clientes", {{"nombre", QStringLiteral("Cliente %1").arg(i)}, {"apellido", "Pérez"}});
    });
}

// The administrator every restorable database needs ("Jefa", PIN 1111).
void conAdministradora()
{
    SesionPrueba::tecnico(QStringLiteral("Jefa"), QStringLiteral("1111"), QStringLiteral("admin"));
}

QStringList clientesIn(sqlite3 *h)
{
    QStringList names;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "SELECT nombre FROM clientes ORDER BY id", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return names;
}

QStringList clientesInFile(const QString &path)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const QStringList names = clientesIn(h);
    sqlite3_close(h);
    return names;
}

QString integrityOf(const QString &path)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
    QString result;
    if (sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return result;
}

QStringList liveClientes()
{
    QStringList names;
    for (const auto &row : SQLiteService::database().rawQuery("SELECT nombre FROM clientes ORDER BY id"))
        names << row.value("nombre").toString();
    return names;
}

// A database file made by hand: the given statements, then the user_version.
QByteArray makeDatabase(const QStringList &statements, int userVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.db");
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    for (const auto &s : statements)
        if (sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qWarning("%s: %s", qPrintable(s), sqlite3_errmsg(h));
    sqlite3_exec(h, QStringLiteral("PRAGMA user_version = %1").arg(userVersion).toUtf8().constData(), nullptr, nullptr,
                 nullptr);
    sqlite3_close(h);
    return leerArchivo(path);
}

// Our main tables with a few of their columns, as the program declares them: a file of an
// earlier version, which an upgrade completes.
QStringList ourTables()
{
    return {"CREATE TABLE clientes (id INTEGER PRIMARY KEY AUTOINCREMENT, nombre TEXT NOT NULL)",
            "CREATE TABLE equipos (id INTEGER PRIMARY KEY AUTOINCREMENT)",
            "CREATE TABLE ordenes (id INTEGER PRIMARY KEY AUTOINCREMENT)",
            "CREATE TABLE tecnicos (id INTEGER PRIMARY KEY AUTOINCREMENT)",
            "CREATE TABLE configuracion (clave TEXT PRIMARY KEY, valor TEXT NOT NULL)"};
}

// Our tables, with two indexes of the users whose pages are swapped in the schema: a file that
// opens, whose schema is ours, but that fails PRAGMA integrity_check.
QByteArray damagedDatabase()
{
    QStringList s = ourTables();
    s.replace(3, "CREATE TABLE tecnicos (id INTEGER PRIMARY KEY AUTOINCREMENT, rol TEXT NOT NULL DEFAULT 'tecnico', "
                 "activo INTEGER NOT NULL DEFAULT 1)");
    s << "CREATE INDEX idx_tecnicos_activo ON tecnicos(activo)"
      << "CREATE INDEX idx_tecnicos_rol ON tecnicos(rol)"
      << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) INSERT INTO tecnicos (rol, "
         "activo) SELECT 'r' || i, i FROM n"
      << "PRAGMA writable_schema = ON"
      << "UPDATE sqlite_master SET rootpage = CASE name WHEN 'idx_tecnicos_activo' THEN (SELECT rootpage FROM "
         "sqlite_master WHERE name = 'idx_tecnicos_rol') ELSE (SELECT rootpage FROM sqlite_master WHERE name = "
         "'idx_tecnicos_activo') END WHERE name IN ('idx_tecnicos_activo', 'idx_tecnicos_rol')";
    return makeDatabase(s, 3);
}

// A backup file around the given payload; the metadata members are written as given.
QByteArray backupText(const QByteArray &payload, const QByteArray &metadata)
{
    return "{\"metadata\":" + metadata + ",\"database\":\"" + payload.toBase64() + "\"}";
}

QByteArray metadataFor(const QByteArray &payload, const QByteArray &checksum = {})
{
    const QByteArray sum = checksum.isNull() ? BackupFile::checksum(payload).toUtf8() : checksum;
    return "{\"version\":\"1.0\",\"timestamp\":\"2025-01-02T03:04:05.006\",\"dbSize\":" +
           QByteArray::number(payload.size()) + ",\"checksumMD5\":\"" + sum + "\"}";
}

// Runs statements on a database file by hand (as another program would); answers the first
// error, empty when all went through.
QString ejecutarEn(const QString &path, const QStringList &statements)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &h) != SQLITE_OK)
        return QStringLiteral("no se pudo abrir");
    QString error;
    for (const QString &s : statements) {
        char *message = nullptr;
        if (sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = s + QStringLiteral(": ") + QString::fromUtf8(message);
            sqlite3_free(message);
            break;
        }
    }
    sqlite3_close(h);
    return error;
}

// Statements that rewrite the CREATE statement of `table`, replacing `from` by `to` (how a
// constraint the program never declares gets into a file).
QStringList reescribirTabla(const QString &table, const QString &from, const QString &to)
{
    return {QStringLiteral("PRAGMA writable_schema = ON"),
            QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '%2') WHERE name = '%3'")
                .arg(from, to, table),
            QStringLiteral("PRAGMA writable_schema = OFF")};
}

// The entries of the databases folder that a restore may leave for good: the file and its
// safety copy.
bool soloBaseYCopiaDeSeguridad(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name != QLatin1String("quorvex.db") && name != QLatin1String("quorvex.db.pre_restore_backup")) {
            qWarning("quedó %s", qPrintable(name));
            return false;
        }
    return true;
}

// A stored PIN in the program's salted form asking for `rounds` rounds, with a salt and a hash of
// the given sizes (it need not match).
QString pinConRondas(int rounds, int saltBytes = 16, int hashBytes = 32)
{
    return QStringLiteral("pbkdf2_sha256$%1$").arg(rounds) + QString::fromLatin1(QByteArray(saltBytes, 's').toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(QByteArray(hashBytes, 'h').toBase64());
}

// A query that never ends, for a trigger or a view a hostile backup brings.
const QString kSinFin = QStringLiteral(
    "SELECT count(*) FROM (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT i FROM r)");

// A sum of `calls` substring searches over a customer's notes, each slow on a long text of one
// repeated character (the searched text nearly matches at every position).
QString busquedaLenta(int calls)
{
    QStringList terms;
    for (int i = 0; i < calls; ++i)
        terms << QStringLiteral("instr(notas, substr(notas, %1, 60000) || 'x')").arg(i + 1);
    return terms.join(QStringLiteral(" + "));
}

// Statements that give the first customer notes of two million characters: a backup of about 2 MB.
const QStringList kNotasLargas = {QStringLiteral("UPDATE clientes SET notas = hex(zeroblob(1000000)) WHERE id = 1")};

// Statements that replace the statement of the index `name` by `sql` (its pages are left as they
// are, as a file made by hand would have them).
QStringList reescribirIndice(const QString &name, const QString &sql)
{
    return {QStringLiteral("PRAGMA writable_schema = ON"),
            QStringLiteral("UPDATE sqlite_master SET sql = '%1' WHERE name = '%2'").arg(QString(sql).replace("'", "''"), name),
            QStringLiteral("PRAGMA writable_schema = OFF")};
}

// Waits for a restore that must end by itself; a generous bound, not a measure of speed.
template <typename T> QString errorWithin(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 120000))
        return QStringLiteral("(la restauración no terminó)");
    return errorOf(future);
}

// Bytes of page cache the connection holds.
qint64 cacheUsed(sqlite3 *h)
{
    int current = 0;
    int highwater = 0;
    sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &current, &highwater, 0);
    return current;
}

} // namespace

class TstBackupService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    void checksumVectors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << "00000000";
        QTest::newRow("abc") << QByteArray("abc") << "00000126";
        QTest::newRow("sum exactly 2^32-1") << QByteArray(16843009, char(255)) << "ffffffff";
        QTest::newRow("wraps around") << QByteArray(16843010, char(255)) << "000000fe";
    }

    void checksumVectors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(BackupService::_calculateChecksum(bytes), expected);
    }

    void fileNamesAndDefaultFolder()
    {
        QCOMPARE(BackupService::manualFileName(kNow), QStringLiteral("quorvex_backup_20250304_090507.quorvbackup"));
        QCOMPARE(BackupService::automaticFileName(kNow), QStringLiteral("quorvex_auto_20250304_0905.quorvbackup"));
        QCOMPARE(BackupService::defaultBackupFolder("/u/taller", "/home/x"),
                 QDir::toNativeSeparators("/u/taller/Documents/Quorvex/Backups"));
        QCOMPARE(BackupService::defaultBackupFolder("", "/home/x"),
                 QDir::toNativeSeparators("/home/x/Documents/Quorvex/Backups"));
    }

    void manualBackupWritesTheExactFormat()
    {
        TestWorkspace ws;
        addClientes(1, 50);
        LogCapture log;
        const QString target = ws.filePath("elegido.quorvbackup");
        QString suggested;
        const std::optional<QString> answer =
            waitFor(service().createBackup(SQLiteService::database(), saveTo(target, &suggested)));
        QCOMPARE(suggested, QStringLiteral("quorvex_backup_20250304_090507.quorvbackup"));
        QCOMPARE(answer, std::optional<QString>(target));

        const QByteArray text = leerArchivo(target);
        QVERIFY(text.startsWith("{\"metadata\":{\"version\":\"1.0\",\"timestamp\":\""));
        // "platform" names the system the backup was made on ("windows" there, "debian" here).
        QCOMPARE(BackupFile::plataforma(), QSysInfo::productType());
        const QRegularExpression shape(
            "^\\{\"metadata\":\\{\"version\":\"1\\.0\",\"timestamp\":\"2025-03-04T09:05:07\\.123\",\"dbSize\":(\\d+),"
            "\"dbName\":\"quorvex\\.db\",\"appVersion\":\"1\\.0\\.0\",\"platform\":\"" +
            QRegularExpression::escape(QSysInfo::productType()) +
            "\",\"checksumMD5\":\"([0-"
            "9a-f]{8})\"\\},"
            "\"database\":\"([A-Za-z0-9+/]*={0,2})\"\\}$");
        const auto m = shape.match(QString::fromUtf8(text));
        QVERIFY2(m.hasMatch(), text.left(300).constData());
        const QByteArray payload = QByteArray::fromBase64(m.captured(3).toLatin1());
        QCOMPARE(qint64(payload.size()), m.captured(1).toLongLong());
        QCOMPARE(BackupFile::checksum(payload), m.captured(2));

        // The payload is a database with the live contents.
        escribirArchivo(ws.filePath("decoded.db"), payload);
        QCOMPARE(clientesInFile(ws.filePath("decoded.db")), liveClientes());
        QCOMPARE(liveClientes().size(), 50);

        QCOMPARE(log.lines(), (QStringList{QStringLiteral("✅ Backup creado exitosamente: ") + target,
                                           QStringLiteral("📊 Tamaño: %1 KB").arg(payload.size() / 1024.0, 0, 'f', 2)}));
        // No temporary copy is left behind.
        QVERIFY(noSnapshotLeft());
    }

    // The file is written in one pass (the checksum goes in ahead of the data once it is known):
    // whatever the size, around the chunks it is read in, the text is exactly the metadata, the
    // standard Base64 of the file and the plain sum of its bytes, and reading it back gives the
    // same bytes.
    void writeEncodesAnyFileExactly_data()
    {
        QTest::addColumn<int>("size");
        constexpr int chunk = 3 * 256 * 1024;
        for (const int size : {0, 1, 2, 3, 4, 5, chunk - 1, chunk, chunk + 1, chunk + 2, 2 * chunk + 1, 3 * chunk - 2})
            QTest::addRow("%d bytes", size) << size;
    }

    void writeEncodesAnyFileExactly()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator rng(size);
        for (char &c : bytes)
            c = char(rng.bounded(256));
        if (size > 100)
            bytes.replace(0, 100, QByteArray(100, char(255))); // long runs of the largest byte
        const QString source = dir.filePath("fuente.db");
        escribirArchivo(source, bytes);
        const QString target = dir.filePath("b.quorvbackup");
        const BackupFile::Metadata meta =
            BackupFile::write(source, target, "fuente.db", "2025-03-04T09:05:07.123", size % 2 == 1);

        quint32 sum = 0;
        for (const char c : bytes)
            sum += uchar(c);
        const QByteArray checksum = QStringLiteral("%1").arg(sum, 8, 16, QLatin1Char('0')).toLatin1();
        QCOMPARE(meta.checksum, QString::fromLatin1(checksum));
        QCOMPARE(meta.dbSize, qint64(size));
        const QByteArray expected =
            "{\"metadata\":{\"version\":\"1.0\",\"timestamp\":\"2025-03-04T09:05:07.123\",\"dbSize\":" +
            QByteArray::number(size) + ",\"dbName\":\"fuente.db\",\"appVersion\":\"1.0.0\",\"platform\":\"" +
            BackupFile::plataforma().toUtf8() + "\",\"checksumMD5\":\"" + checksum + "\"" +
            (size % 2 == 1 ? ",\"tipo\":\"automatico\"" : "") + "},\"database\":\"" + bytes.toBase64() + "\"}";
        QCOMPARE(leerArchivo(target), expected);

        const BackupFile::Scan scan = BackupFile::read(target, dir.filePath("leido.db"));
        QVERIFY(scan.payloadWritten);
        QCOMPARE(scan.payloadSize, qint64(size));
        QCOMPARE(BackupFile::checksumText(scan.payloadSum), QString::fromLatin1(checksum));
        QCOMPARE(leerArchivo(dir.filePath("leido.db")), bytes);
    }

    // The copy is read through connections of its own on a worker thread: it goes on while the
    // UI thread handles no events at all, and the shared connection's page cache and memory map
    // are as they were before.
    void backupLeavesTheUiThreadAndTheSharedConnectionAlone()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        db.transaction([&] {
            for (int i = 0; i < 3000; ++i)
                db.insert("clientes", {{"nombre", QStringLiteral("Cliente %1").arg(i)},
                                       {"apellido", "Pérez"},
                                       {"notas", QString(1000, QChar(u'a' + i % 26))}});
        });
        const qint64 dbSize = QFileInfo(db.path()).size();
        QVERIFY(dbSize > 3 * 1024 * 1024);
        const qint64 cacheBefore = cacheUsed(db.handle());
        const QVariant mmapBefore = db.rawQuery("PRAGMA mmap_size").first().first();

        const QString target = ws.filePath("b.quorvbackup");
        auto future = service().createBackup(db, saveTo(target));
        // No event is handled here until the copy is whole.
        QElapsedTimer waited;
        waited.start();
        auto copyWhole = [&] {
            const QStringList copies = QDir::current().entryList({"quorvex_snapshot_*.db"}, QDir::Files);
            return copies.size() == 1 && QFileInfo(copies.first()).size() == dbSize;
        };
        while (!copyWhole() && waited.elapsed() < 20000)
            QThread::msleep(5);
        QVERIFY2(copyWhole(), "the copy did not go on while the UI thread was busy");
        QCOMPARE(waitFor(future), std::optional<QString>(target));

        QVERIFY2(cacheUsed(db.handle()) - cacheBefore < 64 * 1024,
                 qPrintable(QStringLiteral("%1 -> %2 bytes").arg(cacheBefore).arg(cacheUsed(db.handle()))));
        QCOMPARE(db.rawQuery("PRAGMA mmap_size").first().first(), mmapBefore);
        const auto meta = QJsonDocument::fromJson(leerArchivo(target)).object();
        escribirArchivo(ws.filePath("decoded.db"),
                        QByteArray::fromBase64(meta.value("database").toString().toLatin1()));
        QCOMPARE(clientesInFile(ws.filePath("decoded.db")), liveClientes());
        QVERIFY(noSnapshotLeft());
    }

    void automaticBackupCarriesTipoAndCreatesItsFolder()
    {
        TestWorkspace ws;
        addClientes(1, 3);
        LogCapture log;
        const QString target =
            QDir(ws.filePath("no/existe/aun")).filePath(BackupService::automaticFileName(service().now()));
        QVERIFY(waitFor(service().createBackupDirecto(SQLiteService::database(), target)));
        const QByteArray text = leerArchivo(target);
        static const QRegularExpression tail(
            ",\"checksumMD5\":\"[0-9a-f]{8}\",\"tipo\":\"automatico\"\\},\"database\":\"");
        QVERIFY(tail.match(QString::fromUtf8(text)).hasMatch());
        QVERIFY(text.startsWith(
            "{\"metadata\":{\"version\":\"1.0\",\"timestamp\":\"2025-03-04T09:05:07.123\",\"dbSize\":"));
        QVERIFY(target.endsWith("quorvex_auto_20250304_0905.quorvbackup"));
        QCOMPARE(log.lines().at(0), QStringLiteral("📦 Creando backup automático en: ") + target);
        QCOMPARE(log.lines().at(1), QStringLiteral("✅ Backup automático creado: ") + target);
        QVERIFY(log.lines().at(2).startsWith(QStringLiteral("📊 Tamaño: ")));
    }

    void automaticBackupFailureAnswersFalse()
    {
        TestWorkspace ws;
        escribirArchivo(ws.filePath("soy_un_archivo"), "x");
        LogCapture log;
        const QString target = ws.filePath("soy_un_archivo/quorvex_auto_20250304_0905.quorvbackup");
        QCOMPARE(waitFor(service().createBackupDirecto(SQLiteService::database(), target)), false);
        QVERIFY(log.lines().at(1).startsWith(QStringLiteral("❌ Error al crear backup automático: ")));
        QCOMPARE(log.lines().at(2), QStringLiteral("Stack trace: BackupService::createBackupDirecto"));
        QVERIFY(noSnapshotLeft());
    }

    // One page spoiled by the disk: neither a manual nor an automatic backup writes a copy of it
    // (the restore would refuse it, and the rotation would count it as a good backup).
    void damagedDatabaseGivesNoBackup()
    {
        TestWorkspace ws;
        addClientes(1, 3);
        QVERIFY(waitFor(service().verificarIntegridad(SQLiteService::database())));
        QVERIFY(danarPaginaDeIndice(ws.databaseFile()));
        LogCapture log;

        QVERIFY(!waitFor(service().verificarIntegridad(SQLiteService::database())));
        QVERIFY(log.lines().filter(QStringLiteral("❌ La base de datos tiene daños: ")).size() == 1);

        const QString manual = ws.filePath("manual.quorvbackup");
        QCOMPARE(errorOf(service().createBackup(SQLiteService::database(), saveTo(manual))),
                 DatabaseIntegrity::kSinBackup);
        QVERIFY(!QFileInfo::exists(manual));
        QVERIFY(log.contains(QStringLiteral("❌ Error al crear backup: ") + DatabaseIntegrity::kSinBackup));

        const QString automatico = ws.filePath("auto/quorvex_auto_20250304_0905.quorvbackup");
        QCOMPARE(waitFor(service().createBackupDirectoConMotivo(SQLiteService::database(), automatico)),
                 std::optional<QString>(DatabaseIntegrity::kSinBackup));
        QCOMPARE(waitFor(service().createBackupDirecto(SQLiteService::database(), automatico)), false);
        QVERIFY(!QFileInfo::exists(automatico));
        QVERIFY(noSnapshotLeft());
    }

    void manualBackupCancelledOrImpossible()
    {
        TestWorkspace ws;
        LogCapture log;
        const auto cancelled = waitFor(service().createBackup(
            SQLiteService::database(), [](const QString &) -> std::optional<QString> { return std::nullopt; }));
        QVERIFY(!cancelled);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Backup cancelado por el usuario")});

        // Chosen in the dialog by mistake: the database itself is never overwritten.
        const QByteArray before = sha(ws.databaseFile());
        QCOMPARE(errorOf(service().createBackup(SQLiteService::database(), saveTo(ws.databaseFile()))),
                 QStringLiteral("No se puede guardar el backup sobre la propia base de datos: ") + ws.databaseFile());
        QCOMPARE(sha(ws.databaseFile()), before);

        log.clear();
        QVERIFY(QFile::remove(ws.databaseFile()));
        const QString target = ws.filePath("x.quorvbackup");
        const QString dbPath = SQLiteService::database().path();
        QCOMPARE(errorOf(service().createBackup(SQLiteService::database(), saveTo(target))),
                 QStringLiteral("La base de datos no existe en: ") + dbPath);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(
            log.lines(),
            (QStringList{QStringLiteral("❌ Error al crear backup: La base de datos no existe en: ") + dbPath,
                         QStringLiteral("Stack trace: BackupService::createBackup")}));
    }

    // Rows written while the copy is under way are part of it, and the copy is sound.
    // Backups killed in the middle of their copy leave the copies behind; the next start removes
    // them, but never the copy of a backup that is still running in another process.
    void killedBackupsLeaveCopiesTheNextStartRemoves()
    {
        QTemporaryDir workA, workB, temp;
        const QDir tempDir(temp.path());
        // Other files of the temporary folder are not ours.
        escribirArchivo(tempDir.filePath("quorvex_snapshot_notas.txt"), "x");
        escribirArchivo(tempDir.filePath("otro.db"), "x");
        const auto copies = [&] { return tempDir.entryList({"quorvex_snapshot_*.db"}, QDir::Files); };

        QProcess a, b;
        for (auto [process, work] : {std::pair{&a, &workA}, std::pair{&b, &workB}}) {
            process->start(BACKUP_EN_CURSO, {work->path(), temp.path()});
            QVERIFY2(process->waitForReadyRead(60000), qPrintable(process->errorString()));
            QCOMPARE(process->readLine().trimmed(), QByteArray("copiando"));
        }
        const QStringList running = copies();
        QCOMPARE(running.size(), 2);

        LogCapture log;
        QCOMPARE(BackupService::removeOrphanSnapshots(temp.path()), 0);
        QCOMPARE(copies(), running);
        QVERIFY(log.lines().isEmpty());

        for (QProcess *process : {&a, &b}) {
            process->kill();
            QVERIFY(process->waitForFinished(60000));
        }
        QCOMPARE(copies(), running);
        for (const QString &name : running)
            QVERIFY(QFile::exists(tempDir.filePath(name + ".lock")));
        // As if one process had been killed after removing its copy but before its lock.
        const QString survivor = tempDir.filePath(running.at(0));
        QVERIFY(QFile::remove(tempDir.filePath(running.at(1))));

        QCOMPARE(BackupService::removeOrphanSnapshots(temp.path()), 1);
        QCOMPARE(log.lines(), QStringList{"🧹 Copia temporal de un backup interrumpido eliminada: " + survivor});
        QCOMPARE(tempDir.entryList(QDir::Files), (QStringList{"otro.db", "quorvex_snapshot_notas.txt"}));
    }

    // A backup killed just after it made the lock of its copy leaves the lock file empty (and
    // maybe the copy): nobody holds it, so the next start removes both at once.
    void emptySnapshotLocksAreTakenOver()
    {
        QTemporaryDir temp;
        const QDir tempDir(temp.path());
        escribirArchivo(tempDir.filePath("quorvex_snapshot_Aa.db.lock"), {});
        escribirArchivo(tempDir.filePath("quorvex_snapshot_Bb.db"), {});
        escribirArchivo(tempDir.filePath("quorvex_snapshot_Bb.db.lock"), {});
        escribirArchivo(tempDir.filePath("quorvex_snapshot_Cc.db"), QByteArray(4096, 'x'));
        escribirArchivo(tempDir.filePath("quorvex_snapshot_Cc.db.lock"), "basura\n\x01\x02");
        QCOMPARE(BackupService::removeOrphanSnapshots(temp.path()), 2);
        QCOMPARE(tempDir.entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // Copies left before copies had locks are removed; this process's own running copy is kept.
    void orphanCopiesGoRunningCopiesStay()
    {
        TestWorkspace ws;
        addClientes(1, 500);
        escribirArchivo(ws.filePath("quorvex_snapshot_Ab12Cd.db"), QByteArray(4096, 'x'));
        const BackupService slow = service(1);
        auto running = slow.createBackupDirecto(SQLiteService::database(), ws.filePath("a.quorvbackup"));
        QCOMPARE(QDir::current().entryList({"quorvex_snapshot_*.db"}).size(), 2);

        LogCapture log;
        QCOMPARE(BackupService::removeOrphanSnapshots(ws.path()), 1);
        QCOMPARE(log.lines(), QStringList{"🧹 Copia temporal de un backup interrumpido eliminada: " +
                                          ws.filePath("quorvex_snapshot_Ab12Cd.db")});
        QCOMPARE(QDir::current().entryList({"quorvex_snapshot_*.db"}).size(), 1);
        QVERIFY(!running.isFinished());
        QVERIFY(waitFor(running));
        QVERIFY(noSnapshotLeft());
    }

    void backupIsAConsistentSnapshotDuringWrites()
    {
        TestWorkspace ws;
        addClientes(1, 2000);
        const BackupService slow = service(1, 20);
        const QString target = ws.filePath("b.quorvbackup");
        auto future = slow.createBackup(SQLiteService::database(), saveTo(target));
        // The writes land between two steps of the copy (a page every 20 ms, seconds in all): one
        // statement each, so they take milliseconds even in a sanitizer build.
        QTest::qWait(100);
        QVERIFY(!future.isFinished());
        SQLiteService::database().execute(
            "INSERT INTO clientes (nombre, apellido) WITH RECURSIVE n(i) AS (SELECT 5000 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 5299) SELECT 'Cliente ' || i, 'Pérez' FROM n");
        SQLiteService::database().remove("clientes", "id <= ?", {100});
        QVERIFY2(!future.isFinished(), "the copy ended before the writes: the test shows nothing");
        QCOMPARE(waitFor(future), std::optional<QString>(target));

        const auto meta = QJsonDocument::fromJson(leerArchivo(target)).object();
        const QByteArray payload = QByteArray::fromBase64(meta.value("database").toString().toLatin1());
        escribirArchivo(ws.filePath("decoded.db"), payload);
        sqlite3 *h = nullptr;
        sqlite3_open(ws.filePath("decoded.db").toUtf8().constData(), &h);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
        sqlite3_step(st);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), QByteArray("ok"));
        sqlite3_finalize(st);
        QCOMPARE(clientesIn(h), liveClientes());
        sqlite3_close(h);
        QCOMPARE(liveClientes().size(), 2200);
    }

    void restoreReplacesTheDatabaseAndKeepsASafetyCopy()
    {
        TestWorkspace ws;
        conAdministradora();
        // The table the program creates on the first change of state is part of a workshop's file.
        SQLiteService::database().execute(
            Esquema::sqlCrearTabla(Esquema::tabla(QStringLiteral("historial_cambios")), true));
        addClientes(1, 10);
        const QString backup = ws.filePath("antes.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(backup))));
        const QStringList saved = liveClientes();
        addClientes(100, 5);
        const QStringList current = liveClientes();

        LogCapture log;
        int callbacks = 0;
        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(backup), [&] { ++callbacks; })));
        QCOMPARE(callbacks, 1);
        const QString dbPath = SQLiteService::database().path();
        const QString safety = dbPath + ".pre_restore_backup";
        QCOMPARE(log.lines(),
                 (QStringList{QStringLiteral("📦 Restaurando backup del: 2025-03-04T09:05:07.123"),
                              QStringLiteral("📊 Versión: 1.0"), QStringLiteral("✅ Checksum validado correctamente"),
                              QStringLiteral("💾 Backup de seguridad creado: ") + safety,
                              QStringLiteral("✅ Base de datos restaurada exitosamente")}));
        // The safety copy is the database as it was (a consistent copy through SQLite's backup
        // API, not the file's bytes); the file now holds the backup's rows.
        QCOMPARE(integrityOf(safety), QStringLiteral("ok"));
        QCOMPARE(clientesInFile(safety), current);
        const QByteArray safetyHash = sha(safety);
        QCOMPARE(clientesInFile(ws.databaseFile()), saved);
        QCOMPARE(QDir(ws.filePath("databases")).entryList(QDir::Files),
                 (QStringList{"quorvex.db", "quorvex.db.pre_restore_backup"}));

        // Until the restart every statement fails with a clear message.
        try {
            SQLiteService::database().rawQuery("SELECT 1");
            QFAIL("no error");
        } catch (const DatabaseException &e) {
            QVERIFY(e.isClosedError());
            QCOMPARE(e.message(), BackupService::closedAfterRestoreMessage());
        }
        QCOMPARE(service().getDatabaseInfo(SQLiteService::database()).value("version").toString(),
                 QStringLiteral("Error"));

        // A second restore is refused and changes nothing.
        log.clear();
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(backup), [&] { ++callbacks; })),
                 QStringLiteral("Ya se restauró un backup. Reinicia la aplicación antes de restaurar otro."));
        QCOMPARE(callbacks, 1);
        QCOMPARE(sha(safety), safetyHash);
        QVERIFY(log.lines().at(0).startsWith(QStringLiteral("❌ Error al restaurar backup: Ya se restauró")));

        // A manual backup still works (it reads the restored file).
        const QString after = ws.filePath("despues.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(after))));
        QCOMPARE(QJsonDocument::fromJson(leerArchivo(after)).object().value("database"),
                 QJsonDocument::fromJson(leerArchivo(backup)).object().value("database"));

        // The next start opens the restored database.
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QCOMPARE(liveClientes(), saved);
    }

    // Another writer's file: other key order, blanks, escaped slashes, no checksum, version 2.0.
    void restoreAcceptsAnyWellFormedJson()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 4);
        const QString ours = ws.filePath("nuestro.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(ours))));
        QJsonObject top = QJsonDocument::fromJson(leerArchivo(ours)).object();
        QJsonObject meta = top.value("metadata").toObject();
        meta.remove("checksumMD5");
        meta.insert("version", "2.0");
        top.insert("metadata", meta);
        QByteArray text = QJsonDocument(top).toJson(QJsonDocument::Indented); // sorted keys: "database" first
        text.replace("/", "\\/");
        const QString other = ws.filePath("otro.quorvbackup");
        escribirArchivo(other, text);
        SQLiteService::database().remove("clientes");

        LogCapture log;
        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(other), {})));
        QVERIFY(log.contains(QStringLiteral("⚠️ Versión de backup diferente: 2.0 vs 1.0")));
        QVERIFY(!log.contains(QStringLiteral("✅ Checksum validado correctamente")));
        QCOMPARE(clientesInFile(ws.databaseFile()).size(), 4);
    }

    // Backups made on any system, and by older versions that always wrote "windows", restore.
    void restoreAcceptsAnyPlatform_data()
    {
        QTest::addColumn<QJsonValue>("plataforma"); // undefined: no key
        QTest::newRow("windows") << QJsonValue("windows");
        QTest::newRow("debian") << QJsonValue("debian");
        QTest::newRow("macos") << QJsonValue("macos");
        QTest::newRow("empty") << QJsonValue("");
        QTest::newRow("a number") << QJsonValue(3);
        QTest::newRow("no key") << QJsonValue(QJsonValue::Undefined);
    }

    void restoreAcceptsAnyPlatform()
    {
        QFETCH(QJsonValue, plataforma);
        TestWorkspace ws;
        conAdministradora(); // a file nobody could sign in to is refused
        addClientes(1, 3);
        const QString ours = ws.filePath("nuestro.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(ours))));
        QJsonObject top = QJsonDocument::fromJson(leerArchivo(ours)).object();
        QJsonObject meta = top.value("metadata").toObject();
        QCOMPARE(meta.value("platform").toString(), BackupFile::plataforma());
        if (plataforma.isUndefined())
            meta.remove("platform");
        else
            meta.insert("platform", plataforma);
        top.insert("metadata", meta);
        const QString other = ws.filePath("otro.quorvbackup");
        escribirArchivo(other, QJsonDocument(top).toJson(QJsonDocument::Compact));
        SQLiteService::database().remove("clientes");

        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(other), {})));
        QCOMPARE(clientesInFile(ws.databaseFile()).size(), 3);
    }

    // A restore that closes the connection while an automatic backup is still copying ends that
    // copy cleanly instead of leaving the old file open under the new one.
    void restoreEndsABackupInProgress()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 200);
        const QString backup = ws.filePath("b.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(backup))));

        const BackupService slow = service(1, 1000);
        const QString autoFile = ws.filePath("auto/quorvex_auto_20250304_0905.quorvbackup");
        auto automatic = slow.createBackupDirecto(SQLiteService::database(), autoFile);
        LogCapture log;
        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(backup), {})));
        QCOMPARE(waitFor(automatic), false);
        QVERIFY(log.contains(QStringLiteral(
            "❌ Error al crear backup automático: La base de datos se cerró mientras se creaba el backup")));
        QVERIFY(!QFile::exists(autoFile));
        QVERIFY(noSnapshotLeft());
        QCOMPARE(clientesInFile(ws.databaseFile()).size(), 200);
    }

    // An error of the step that completes a restore reaches the caller and the log.
    void restoreCompletionErrorIsReported()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 3);
        const QString backup = ws.filePath("b.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(backup))));
        LogCapture log;
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(backup),
                                                 [] { throw AppError("No se pudo pedir el reinicio"); })),
                 QStringLiteral("No se pudo pedir el reinicio"));
        QCOMPARE(log.lines().mid(log.lines().size() - 3),
                 (QStringList{QStringLiteral("✅ Base de datos restaurada exitosamente"),
                              QStringLiteral("❌ Error al restaurar backup: No se pudo pedir el reinicio"),
                              QStringLiteral("Stack trace: BackupService::restoreBackup")}));
    }

    void restoreCancelled()
    {
        TestWorkspace ws;
        LogCapture log;
        QCOMPARE(waitFor(service().restoreBackup(SQLiteService::database(),
                                                 []() -> std::optional<QString> { return std::nullopt; }, {})),
                 false);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Restauración cancelada por el usuario")});
        QVERIFY(SQLiteService::database().isOpen());
    }

    void restoreRefusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<QString>("message");

        const QByteArray good = makeDatabase(ourTables(), 3);
        const QString invalid = QStringLiteral("Archivo de backup inválido o corrupto");
        const QString checksum = QStringLiteral("Checksum inválido. El archivo puede estar corrupto.");
        QTest::newRow("missing file") << QByteArray() << "El archivo de backup no existe";
        QTest::newRow("not JSON") << QByteArray("hola")
                                  << "El archivo de backup no es un JSON válido: carácter "
                                     "inesperado (posición 0)";
        QTest::newRow("truncated JSON") << backupText(good, metadataFor(good)).chopped(2)
                                        << "El archivo de backup no es un JSON válido: texto sin terminar (posición " +
                                               QString::number(backupText(good, metadataFor(good)).size() - 2) + ")";
        QTest::newRow("garbage after the object") << backupText(good, metadataFor(good)) + " x"
                                                  << QString("El archivo de backup no es un JSON válido: contenido "
                                                             "después del final (posición %1)")
                                                         .arg(backupText(good, metadataFor(good)).size() + 1);
        QTest::newRow("JSON but not an object")
            << QByteArray("[1, {\"metadata\": {}}]") << "El archivo de backup no contiene un objeto JSON";
        QTest::newRow("no database key") << QByteArray("{\"metadata\":" + metadataFor(good) + "}") << invalid;
        QTest::newRow("no metadata key") << QByteArray("{\"database\":\"" + good.toBase64() + "\"}") << invalid;
        QTest::newRow("metadata not an object") << QByteArray("{\"metadata\":[],\"database\":\"\"}") << invalid;
        QTest::newRow("two database keys")
            << QByteArray("{\"metadata\":{},\"database\":\"" + good.toBase64() + "\",\"database\":\"\"}") << invalid;
        QTest::newRow("database not a text")
            << QByteArray("{\"metadata\":{},\"database\":12}") << "El campo \"database\" del backup no es un texto";
        const QString base64 = QStringLiteral("El contenido de la base de datos del backup no es Base64 válido");
        QTest::newRow("Base64 bad character") << QByteArray("{\"metadata\":{},\"database\":\"QUJD*EVG\"}") << base64;
        QTest::newRow("Base64 URL alphabet") << QByteArray("{\"metadata\":{},\"database\":\"ab-_\"}") << base64;
        QTest::newRow("Base64 line break") << QByteArray("{\"metadata\":{},\"database\":\"QUJD\\nREVG\"}") << base64;
        QTest::newRow("Base64 unpadded") << QByteArray("{\"metadata\":{},\"database\":\"QUJDRA\"}") << base64;
        QTest::newRow("Base64 after padding") << QByteArray("{\"metadata\":{},\"database\":\"QQ==QUJD\"}") << base64;
        QTest::newRow("checksum in upper case") << backupText("\n", metadataFor("\n", "0000000A")) << checksum;
        QTest::newRow("checksum wrong") << backupText(good, metadataFor(good, "00000000")) << checksum;
        QTest::newRow("checksum not a text")
            << backupText("\n", "{\"version\":\"1.0\",\"checksumMD5\":10}") << checksum;
        const QByteArray notDb = "esto no es una base de datos, solo un texto suficientemente largo para parecer "
                                 "un archivo cualquiera que alguien eligió por error en el diálogo";
        QTest::newRow("payload not SQLite")
            << backupText(notDb, metadataFor(notDb)) << "El backup no contiene una base de datos SQLite válida";
        const QByteArray damaged = damagedDatabase();
        QTest::newRow("payload fails integrity check")
            << backupText(damaged, metadataFor(damaged))
            << "La base de datos del backup está dañada (falló la verificación de integridad)";
        const QByteArray foreign = makeDatabase({"CREATE TABLE fotos (id INTEGER)"}, 1);
        QTest::newRow("another program's database") << backupText(foreign, metadataFor(foreign))
                                                    << "El backup no contiene una base de datos de Quorvex Workshop";
        QTest::newRow("empty payload") << backupText("", metadataFor(""))
                                       << "El backup no contiene una base de datos de Quorvex Workshop";
        // Tables named like ours with other columns: the next start could not use them.
        const QByteArray foreignColumns = makeDatabase(
            {"CREATE TABLE clientes (codigo TEXT, razon TEXT)", "CREATE TABLE equipos (serie TEXT)",
             "CREATE TABLE ordenes (numero TEXT)", "CREATE TABLE tecnicos (legajo TEXT)",
             "CREATE TABLE configuracion (clave TEXT, valor TEXT)", "INSERT INTO clientes VALUES ('C1', 'Otra')"},
            3);
        QTest::newRow("our table names, other columns")
            << backupText(foreignColumns, metadataFor(foreignColumns))
            << "La base de datos del backup no se puede usar con este programa: Su estructura no es la de Quorvex "
               "Workshop: la tabla «clientes» tiene la columna «codigo», que el programa no usa";
        // Our tables with too few columns: a column that must not be empty cannot be added to a
        // table that holds rows.
        QStringList fewColumns = ourTables();
        fewColumns << "INSERT INTO clientes (nombre) VALUES ('Ana')";
        const QByteArray missing = makeDatabase(fewColumns, 3);
        QTest::newRow("a column that cannot be added")
            << backupText(missing, metadataFor(missing))
            << "La base de datos del backup no se puede usar con este programa: No se puede actualizar la base de "
               "datos: falta la columna apellido en la tabla clientes y no se puede agregar.";
        const QByteArray newer = makeDatabase(ourTables(), 9);
        QTest::newRow("newer schema") << backupText(newer, metadataFor(newer))
                                      << "El backup fue creado por una versión más reciente del programa (esquema 9). "
                                         "Actualice Quorvex Workshop para restaurarlo.";
    }

    void restoreRefusesBadFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestWorkspace ws;
        addClientes(1, 3);
        const QString file = ws.filePath("malo.quorvbackup");
        if (!content.isNull())
            escribirArchivo(file, content);
        const QByteArray before = sha(ws.databaseFile());

        LogCapture log;
        bool called = false;
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(file), [&] { called = true; })),
                 message);
        QVERIFY(!called);
        QVERIFY(log.contains(QStringLiteral("❌ Error al restaurar backup: ") + message));
        QCOMPARE(log.lines().last(), QStringLiteral("Stack trace: BackupService::restoreBackup"));
        // Nothing changed: the connection works, the file is the same, nothing is left beside it.
        QCOMPARE(liveClientes().size(), 3);
        QCOMPARE(sha(ws.databaseFile()), before);
        QCOMPARE(QDir(ws.filePath("databases")).entryList(QDir::Files), QStringList{"quorvex.db"});
    }

    // The copy goes through what the next start does to a file (version check, upgrade, schema
    // check) before it replaces anything: an older backup, or one that lacks a column that can
    // be added, is restored brought up to date, and the next start opens it as it is.
    void restoreBringsTheCopyUpToDate_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("an older version") << QStringList{"PRAGMA user_version = 2"};
        QTest::newRow("the planner's statistics") << QStringList{"ANALYZE"};
        // What the previous version wrote: without the derived tables, their triggers and indexes.
        QStringList previa;
        for (const char *tabla : {"ordenes", "clientes", "equipos", "inventario"})
            for (const char *cambio : {"alta", "cambio", "baja"})
                previa << QStringLiteral("DROP TRIGGER busqueda_%1_%2").arg(QLatin1String(tabla), QLatin1String(cambio));
        for (const char *cambio : {"alta", "cambio", "baja"})
            previa << QStringLiteral("DROP TRIGGER ordenes_dia_%1").arg(QLatin1String(cambio));
        for (const char *tabla : {"ordenes_dia", "busqueda_fts", "busqueda", "busqueda_pendientes", "busqueda_gramas",
                                  "busqueda_trigramas", "busqueda_codigos"})
            previa << QStringLiteral("DROP TABLE %1").arg(QLatin1String(tabla));
        for (const char *indice : {"idx_ordenes_estado_entrega", "idx_equipos_creado", "idx_clientes_sugerencias"})
            previa << QStringLiteral("DROP INDEX %1").arg(QLatin1String(indice));
        QTest::newRow("the previous version") << (previa << "PRAGMA user_version = 3");
        QTest::newRow("the build before, with the lookup's earlier index") << QStringList{
            "DROP INDEX idx_clientes_sugerencias",
            "CREATE INDEX idx_clientes_nombre_nocase ON clientes(nombre COLLATE NOCASE, apellido COLLATE "
            "NOCASE)"};
        QTest::newRow("a column missing at this version")
            << QStringList{"ALTER TABLE clientes DROP COLUMN giro_comercial", "DROP INDEX idx_equipos_serie"};
        // A time column an upgrade added: without its default, which SQLite cannot add.
        QTest::newRow("a time column as an upgrade adds it")
            << QStringList{"ALTER TABLE inventario DROP COLUMN fecha_creacion",
                           "ALTER TABLE inventario ADD COLUMN fecha_creacion DATETIME"};
        // The condition records as the first form of the table made them (the start rebuilds it).
        QTest::newRow("condition records in their first form")
            << QStringList{"DROP TABLE estado_fisico",
                           "CREATE TABLE estado_fisico (\n  id INTEGER PRIMARY KEY AUTOINCREMENT,\n  orden_id INTEGER NOT "
                           "NULL,\n  equipo_id INTEGER,\n  rayones INTEGER DEFAULT 0,\n  golpes INTEGER DEFAULT 0,\n  "
                           "falta_tornillos INTEGER DEFAULT 0,\n  vidrio_roto INTEGER DEFAULT 0,\n  observaciones "
                           "TEXT,\n  FOREIGN KEY (orden_id) REFERENCES ordenes(id) ON DELETE CASCADE,\n  FOREIGN KEY "
                           "(equipo_id) REFERENCES equipos(id) ON DELETE SET NULL\n)",
                           "CREATE INDEX idx_estado_fisico_orden ON estado_fisico(orden_id)",
                           "CREATE INDEX idx_estado_fisico_equipo ON estado_fisico(equipo_id)",
                           "PRAGMA user_version = 3"};
        // Far from the end of its range: room for more rows than any workshop makes.
        QTest::newRow("a counter at half its range")
            << QStringList{"UPDATE sqlite_sequence SET seq = 4611686018427387904 WHERE name = 'clientes'"};
    }

    void restoreBringsTheCopyUpToDate()
    {
        QFETCH(QStringList, changes);
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 3);
        const QString copy = ws.filePath("copia.db");
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(copy.toUtf8().constData(), &h), SQLITE_OK);
        for (const QString &c : changes)
            QCOMPARE(sqlite3_exec(h, c.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        const QByteArray payload = leerArchivo(copy);
        const QString file =
            escribirArchivo(ws.filePath("viejo.quorvbackup"), backupText(payload, metadataFor(payload)));

        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(file), {})));
        QCOMPARE(clientesInFile(ws.databaseFile()).size(), 3);
        QCOMPARE(QDir(ws.filePath("databases")).entryList(QDir::Files),
                 (QStringList{"quorvex.db", "quorvex.db.pre_restore_backup"}));

        TestWorkspace::closeDatabase();
        LogCapture log;
        SQLiteService::initDB();
        // Nothing was left for the start to do.
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("🔄 Iniciando base de datos: quorvex.db"),
                                           QStringLiteral("✅ Base de datos inicializada correctamente")}));
        Database &db = SQLiteService::database();
        QCOMPARE(db.userVersion(), 4);
        db.update("clientes", {{"giro_comercial", "Reparaciones"}}, "id = ?", {1});
        QCOMPARE(db.rawQuery("SELECT name FROM sqlite_master WHERE name = 'idx_equipos_serie'").size(), 1);
    }

    // A backup whose PIN waits end far in the future (a clock that ran ahead, a file written by
    // hand) is restored with each such deadline cut to the longest wait from the check; one
    // within it is kept as it is.
    void restoreCutsStoredPinWaitsToTheLongest()
    {
        TestWorkspace ws;
        conAdministradora();
        SesionPrueba::tecnico(QStringLiteral("Beto"), QStringLiteral("2222"));
        const QString copy = ws.filePath("copia.db");
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        const QString cercana = IsoDate::format(QDateTime::currentDateTime().addSecs(60));
        const QString error = ejecutarEn(
            copy, {"UPDATE tecnicos SET pin_fallos = 9, pin_espera_hasta = '9999-12-31T23:59:59.000'",
                   QStringLiteral("UPDATE tecnicos SET pin_espera_hasta = '%1' WHERE nombre = 'Beto'").arg(cercana)});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray payload = leerArchivo(copy);
        const QString file = escribirArchivo(ws.filePath("reloj.quorvbackup"), backupText(payload, metadataFor(payload)));

        const qint64 antes = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(file), {})));
        const qint64 despues = QDateTime::currentMSecsSinceEpoch();
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        const auto hasta = [](const QString &nombre) {
            return SQLiteService::database()
                .rawQuery("SELECT pin_espera_hasta FROM tecnicos WHERE nombre = ?", {nombre})
                .value(0)
                .value("pin_espera_hasta")
                .toString();
        };
        const std::optional<QDateTime> jefa = IsoDate::parse(hasta("Jefa"));
        QVERIFY2(jefa, qPrintable(hasta("Jefa")));
        // Stored to the millisecond, in local time.
        QVERIFY(jefa->toMSecsSinceEpoch() >= antes + AuthService::kEsperaMaximaMs - 1);
        QVERIFY(jefa->toMSecsSinceEpoch() <= despues + AuthService::kEsperaMaximaMs);
        QCOMPARE(hasta("Beto"), cercana);
    }

    // Only a regular file is read: a named pipe would block the restore (and the program's exit)
    // for ever, a folder cannot be read. Both are refused at once, the database untouched.
    void restoreRefusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
#ifdef Q_OS_UNIX
        QTest::newRow("named pipe") << "pipe";
#endif
    }

    void restoreRefusesWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        TestWorkspace ws;
        addClientes(1, 3);
        const QString path = ws.filePath("raro.quorvbackup");
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        const QByteArray before = sha(ws.databaseFile());
        const QString message = QStringLiteral(
            "El archivo de backup no es un archivo común (puede ser una carpeta, una tubería o un dispositivo)");
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(path), {})), message);
        QCOMPARE(sha(ws.databaseFile()), before);
        QCOMPARE(liveClientes().size(), 3);

        LogCapture log;
        QVERIFY(!service().getLastBackupInfo(path));
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("⚠️ No se pudo leer información del último backup: ") +
                             message});
    }

    // Another program (a maintenance tool, a sqlite3 shell) has a write transaction open on the
    // database: the restore is refused as busy before it copies or replaces anything, the live
    // file is as it was, and the other program's transaction goes on and commits.
    void restoreRefusedWhileAnotherProgramWrites()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 5);
        const QString backup = ws.filePath("b.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(backup))));
        const QString dbPath = SQLiteService::database().path();

        sqlite3 *otro = nullptr;
        QCOMPARE(sqlite3_open(dbPath.toUtf8().constData(), &otro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(otro,
                              "BEGIN IMMEDIATE; INSERT INTO clientes (nombre, apellido) VALUES ('Otro', 'Programa')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const QByteArray before = sha(dbPath);
        const QByteArray journal = sha(dbPath + "-journal");

        bool called = false;
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(backup), [&] { called = true; })),
                 QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos."));
        QVERIFY(!called);
        QCOMPARE(sha(dbPath), before);
        QCOMPARE(sha(dbPath + "-journal"), journal);
        QVERIFY(!QFile::exists(RestoreFiles::safetyCopy(dbPath)));
        QVERIFY(!QFile::exists(RestoreFiles::marker(dbPath)));
        QVERIFY(RestoreFiles::copies(dbPath).isEmpty());
        QVERIFY(SQLiteService::database().isOpen());

        // The other program's transaction is whole and commits; this program still works.
        QCOMPARE(sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(otro);
        QVERIFY(liveClientes().contains(QStringLiteral("Otro")));
        QCOMPARE(liveClientes().size(), 6);
        // Once it has ended, the restore goes through.
        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(backup), {})));
        QCOMPARE(clientesInFile(dbPath).size(), 5);
    }

    // A manual backup while another program holds the database says so (the busy sentence, in
    // about a second), and leaves no file behind.
    void manualBackupWhileAnotherProgramHoldsTheDatabase()
    {
        TestWorkspace ws;
        addClientes(1, 20);
        sqlite3 *otro = nullptr;
        QCOMPARE(sqlite3_open(SQLiteService::database().path().toUtf8().constData(), &otro), SQLITE_OK);
        QCOMPARE(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString target = ws.filePath("b.quorvbackup");
        QCOMPARE(errorOf(service().createBackup(SQLiteService::database(), saveTo(target))),
                 QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos."));
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otro);
        QVERIFY(!QFile::exists(target));
        QVERIFY(noSnapshotLeft());
    }

    // A full disk during a backup or a restore says so in one Spanish sentence, never with the
    // system's or SQLite's own text, and never blames the backup; the database stays as it was.
    void fullDiskDuringABackup_data()
    {
        QTest::addColumn<QString>("lleno"); // the folder on a full disk: the backup's or the temporary one
        QTest::newRow("carpeta del backup") << "destino";
        QTest::newRow("carpeta temporal") << "temporal";
    }

    void fullDiskDuringABackup()
    {
        QFETCH(QString, lleno);
        TestWorkspace ws;
        addClientes(1, 2000);
        DiscoPequeno disco(ws.filePath("pequeno"), 64 * 1024);
        if (!disco.montado())
            QSKIP("this machine does not let the test mount a small disk");
        const bool destino = lleno == QLatin1String("destino");
        const QString target = destino ? ws.filePath("pequeno/b.quorvbackup") : ws.filePath("b.quorvbackup");
        const BackupService s(
            {.reloj = [] { return kNow; }, .tempFolder = destino ? ws.path() : ws.filePath("pequeno")});
        const QString error = errorOf(s.createBackup(SQLiteService::database(), saveTo(target)));
        QCOMPARE(error, destino ? FileWriteError::kDiscoLleno
                                : QStringLiteral("No hay espacio en el disco para guardar los datos; liberá espacio y "
                                                 "probá de nuevo."));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(ws.filePath("pequeno")).entryList(QDir::Files | QDir::Hidden), QStringList{});
        QVERIFY(noSnapshotLeft());
    }

    // The database's folder is too full for the restore's copy of the backup, or for the safety
    // copy: the restore is refused with the disk's sentence, the live database is untouched and
    // still open, and nothing of the restore is left.
    void fullDiskDuringARestore_data()
    {
        QTest::addColumn<double>("espacio"); // the disk's size, in database sizes
        QTest::newRow("sin lugar para la copia del backup") << 1.5;
        QTest::newRow("sin lugar para la copia de seguridad") << 2.6;
    }

    void fullDiskDuringARestore()
    {
        QFETCH(double, espacio);
        TestWorkspace ws(false);
        // The database is made elsewhere first, to know its size.
        QTemporaryDir fuera;
        QDir::setCurrent(fuera.path());
        SQLiteService::initDB();
        conAdministradora();
        addClientes(1, 3000);
        const QString backup = ws.filePath("b.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(backup))));
        const QString origen = SQLiteService::database().path();
        TestWorkspace::closeDatabase();
        const qint64 tamano = QFileInfo(origen).size();

        DiscoPequeno disco(ws.filePath("databases"), qint64(espacio * double(tamano)) / 4096 * 4096);
        if (!disco.montado())
            QSKIP("this machine does not let the test mount a small disk");
        QVERIFY(QFile::copy(origen, ws.databaseFile()));
        QDir::setCurrent(ws.path());
        SQLiteService::initDB();
        const QByteArray before = sha(ws.databaseFile());

        const QString error = errorOf(service().restoreBackup(SQLiteService::database(), pick(backup), {}));
        QVERIFY2(error.startsWith(QStringLiteral("No hay espacio en el disco para guardar")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("backup")) && !error.contains(QStringLiteral("disk")),
                 qPrintable(error));
        QCOMPARE(sha(ws.databaseFile()), before);
        QVERIFY(SQLiteService::database().isOpen());
        QCOMPARE(liveClientes().size(), 3000);
        QCOMPARE(QDir(ws.filePath("databases")).entryList(QDir::Files | QDir::Hidden), QStringList{"quorvex.db"});
        TestWorkspace::closeDatabase();
    }

    // A database folder this account may not write: the restore says so in one sentence naming
    // the folder (not the system's text, nor the name of the copy it could not make there), and
    // the database is as it was, still open.
    void restoreIntoAReadOnlyFolderNamesTheFolder()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 5);
        const QString backup = ws.filePath("b.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(backup))));
        addClientes(6, 2);
        const QString dbPath = SQLiteService::database().path();
        const QString carpeta = QFileInfo(dbPath).absolutePath();
        const QByteArray before = sha(dbPath);
        CarpetaSoloLectura soloLectura(carpeta);
        if (!soloLectura.lista())
            QSKIP("this machine cannot make a folder read-only for this user");

        const QString error = errorOf(service().restoreBackup(SQLiteService::database(), pick(backup), {}));
        QCOMPARE(error, QStringLiteral("No se puede escribir en la carpeta «%1»; revisá sus permisos.")
                            .arg(QDir::toNativeSeparators(carpeta)));
        QCOMPARE(sha(dbPath), before);
        QVERIFY(RestoreFiles::copies(dbPath).isEmpty());
        QVERIFY(SQLiteService::database().isOpen());
        QCOMPARE(liveClientes().size(), 7);
    }

    // A start that put the safety copy back and was cut short before it tidied up: the next
    // start says the database holds the data from before the restore (never the backup's).
    void startAfterASafetyRecoveryCutShortSaysWhatTheDatabaseHolds()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 5);
        const QString dbPath = SQLiteService::database().path();
        TestWorkspace::closeDatabase();
        // An older program's restore that was killed: the database renamed away as the safety
        // copy, the marker naming a copy that is not there.
        QVERIFY(QFile::rename(dbPath, RestoreFiles::safetyCopy(dbPath)));
        escribirArchivo(RestoreFiles::marker(dbPath), QFileInfo(RestoreFiles::newCopy(dbPath)).fileName().toUtf8());

        // The first start puts the safety copy back, and is cut short right after that.
        QCOMPARE(RestoreFiles::recover(dbPath), std::optional<QString>(RestoreFiles::recoveredSafetyNotice()));
        QVERIFY(QFile::exists(dbPath));
        // The next start tells what the database holds.
        LogCapture log;
        SQLiteService::initDB();
        QCOMPARE(SQLiteService::avisoInicio(), std::optional<QString>(RestoreFiles::recoveredSafetyNotice()));
        QCOMPARE(liveClientes().size(), 5);
        QVERIFY(soloBaseYCopiaDeSeguridad(ws.filePath("databases")));
    }

    void restoreRefusesOversizedFiles()
    {
        TestWorkspace ws;
        const QString path = ws.filePath("enorme.quorvbackup");
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(BackupFile::kMaxFileBytes + 1)); // sparse: no disk space is used
        big.close();
        const QByteArray before = sha(ws.databaseFile());
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(path), {})),
                 QStringLiteral("El archivo de backup es demasiado grande (8192 MB; el máximo es 8192 MB)"));
        QCOMPARE(sha(ws.databaseFile()), before);
    }

    // A restore cut short at any step of putting the database in place (the process killed there,
    // or the step failing) always leaves a whole database with either the old rows or the
    // backup's; the next start says which, and removes what the restore left but the safety copy.
    void restoreInterruptedAtEachStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<bool>("backupData");
        QTest::addColumn<QString>("notice");
        const QList<QPair<RestoreFiles::Step, const char *>> steps = {
            {RestoreFiles::Step::Marker, "marker"},
            {RestoreFiles::Step::SafetyCopy, "safety copy"},
            {RestoreFiles::Step::Journals, "journals"},
            {RestoreFiles::Step::Replace, "replace"},
            {RestoreFiles::Step::Finish, "finish"}};
        for (const auto &[step, name] : steps) {
            const bool done = step == RestoreFiles::Step::Finish;
            QTest::addRow("killed before %s", name)
                << int(step) << true << done
                << (done ? RestoreFiles::finishedNotice() : RestoreFiles::notFinishedNotice());
            QTest::addRow("failing at %s", name)
                << int(step) << false << done << (done ? RestoreFiles::finishedNotice() : QString());
        }
    }

    void restoreInterruptedAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(bool, kill);
        QFETCH(bool, backupData);
        QFETCH(QString, notice);
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 5);
        const QString backup = ws.filePath("b.quorvbackup");
        QVERIFY(waitFor(service().createBackup(SQLiteService::database(), saveTo(backup))));
        const QStringList fromBackup = liveClientes();
        addClientes(100, 3);
        const QStringList before = liveClientes();

        if (kill) {
            TestWorkspace::closeDatabase();
            QProcess child;
            child.start(RESTAURACION_CORTADA, {ws.path(), backup, QString::number(step)});
            QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 3);
        } else {
            const BackupService failing({.beforeRestoreStep = [step](RestoreFiles::Step s) {
                if (int(s) == step)
                    throw AppError(QStringLiteral("Fallo simulado"));
            }});
            QCOMPARE(errorOf(failing.restoreBackup(SQLiteService::database(), pick(backup), {})),
                     QStringLiteral("Fallo simulado"));
            TestWorkspace::closeDatabase();
        }
        // Whatever the moment, the file under the database's name is a whole database.
        QCOMPARE(clientesInFile(ws.databaseFile()), backupData ? fromBackup : before);

        LogCapture log;
        SQLiteService::initDB();
        QCOMPARE(SQLiteService::avisoInicio().value_or(QString()), notice);
        if (!notice.isEmpty())
            QVERIFY(log.contains(QStringLiteral("⚠️ ") + notice));
        QCOMPARE(liveClientes(), backupData ? fromBackup : before);
        QVERIFY(soloBaseYCopiaDeSeguridad(ws.filePath("databases")));
        // A start after that has nothing more to say.
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QVERIFY(!SQLiteService::avisoInicio());
    }

    // What an older program's restore left when it was killed between its two renames (the
    // database renamed away to the safety copy, the checked copy not yet in its place), and what
    // a factory reset leaves: the start puts the right file back, or creates a new database only
    // when nothing of a restore is there.
    void startRecoversWhatAnInterruptedRestoreLeft_data()
    {
        QTest::addColumn<QString>("copy");   // "buena", "dañada" or "" (none)
        QTest::addColumn<bool>("marker");    // a marker naming the copy
        QTest::addColumn<QString>("safety"); // "buena" or "dañada"
        QTest::addColumn<int>("clientes");   // -1: the start refuses
        QTest::addColumn<QString>("notice");
        QTest::newRow("finished copy") << "buena" << false << "buena" << 5 << RestoreFiles::recoveredCopyNotice();
        QTest::newRow("copy the marker names") << "buena" << true << "buena" << 5 << RestoreFiles::recoveredCopyNotice();
        QTest::newRow("damaged copy") << "dañada" << false << "buena" << 8 << RestoreFiles::recoveredSafetyNotice();
        QTest::newRow("nothing usable") << "dañada" << false << "dañada" << -1 << QString();
        QTest::newRow("safety copy alone: a factory reset") << "" << false << "buena" << 0 << QString();
    }

    void startRecoversWhatAnInterruptedRestoreLeft()
    {
        QFETCH(QString, copy);
        QFETCH(bool, marker);
        QFETCH(QString, safety);
        QFETCH(int, clientes);
        QFETCH(QString, notice);
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 5);
        const QString dbPath = SQLiteService::database().path();
        const QString copyPath = dbPath + QStringLiteral(".restore_0123456789abcdef");
        if (!copy.isEmpty())
            SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copyPath));
        addClientes(100, 3);
        TestWorkspace::closeDatabase();
        const QString safetyPath = dbPath + QStringLiteral(".pre_restore_backup");
        QVERIFY(QFile::rename(dbPath, safetyPath));
        auto damage = [](const QString &path) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(3000));
        };
        if (copy == u"dañada")
            damage(copyPath);
        if (safety == u"dañada")
            damage(safetyPath);
        if (marker)
            escribirArchivo(dbPath + QStringLiteral(".restoring"), QFileInfo(copyPath).fileName().toUtf8());

        if (clientes < 0) {
            QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::initDB());
            // No empty database hides what is there.
            QVERIFY(!QFile::exists(dbPath));
            QVERIFY(QFile::exists(copyPath));
            QVERIFY(QFile::exists(safetyPath));
            return;
        }
        SQLiteService::initDB();
        QCOMPARE(SQLiteService::avisoInicio().value_or(QString()), notice);
        QCOMPARE(liveClientes().size(), clientes);
        QVERIFY(soloBaseYCopiaDeSeguridad(ws.filePath("databases")));
        QVERIFY(QFile::exists(safetyPath));
    }

    // A backup whose database changes what the program's statements do, cannot be written, or
    // cannot be read whole by the program's lists, is refused with a clear message, and the live
    // database stays byte for byte as it was.
    void restoreRefusesWhatIsNotOurDatabase_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("headerByte18"); // 0: untouched
        QTest::addColumn<QString>("message");
        const QString prefix = QStringLiteral("La base de datos del backup no se puede usar con este programa: ");
        const QString structure = prefix + QStringLiteral("Su estructura no es la de Quorvex Workshop: ");
        const QString noAdmin = prefix + QStringLiteral("No tiene ningún administrador activo con un PIN válido: nadie "
                                                        "podría iniciar sesión para administrarla");
        QTest::newRow("trigger that empties the stock on a new customer")
            << QStringList{"CREATE TRIGGER vaciar AFTER INSERT ON clientes BEGIN DELETE FROM inventario; END"} << 0
            << structure + QStringLiteral("tiene el disparador «vaciar», que el programa no usa");
        QTest::newRow("trigger on the users")
            << QStringList{"CREATE TRIGGER espia BEFORE UPDATE ON tecnicos BEGIN SELECT 1; END"} << 0
            << structure + QStringLiteral("tiene el disparador «espia», que el programa no usa");
        QTest::newRow("view") << QStringList{"CREATE VIEW v AS SELECT * FROM clientes"} << 0
                              << structure + QStringLiteral("tiene la vista «v», que el programa no usa");
        QTest::newRow("CHECK constraint on the customers")
            << reescribirTabla("clientes", "nombre TEXT NOT NULL", "nombre TEXT NOT NULL CHECK (length(nombre) < 50)")
            << 0 << structure + QStringLiteral("la tabla «clientes» tiene restricciones que el programa no usa");
        QTest::newRow("STRICT table")
            << reescribirTabla("configuracion", "NOT NULL\n)", "NOT NULL\n) STRICT") << 0
            << structure + QStringLiteral("la tabla «configuracion» tiene restricciones que el programa no usa");
        QTest::newRow("collation on a column")
            << reescribirTabla("clientes", "telefono TEXT", "telefono TEXT COLLATE NOCASE") << 0
            << structure + QStringLiteral("la tabla «clientes» tiene restricciones que el programa no usa");
        QTest::newRow("ON CONFLICT REPLACE")
            << reescribirTabla("inventario", "codigo_interno TEXT UNIQUE", "codigo_interno TEXT UNIQUE ON CONFLICT REPLACE")
            << 0 << structure + QStringLiteral("la tabla «inventario» tiene restricciones que el programa no usa");
        QTest::newRow("column of another type") << reescribirTabla("clientes", "email TEXT", "email BLOB") << 0
                                                << structure + QStringLiteral("la columna «email» de la tabla «clientes» "
                                                                              "está definida de otra forma");
        QTest::newRow("extra column") << QStringList{"ALTER TABLE clientes ADD COLUMN extra TEXT"} << 0
                                      << structure + QStringLiteral("la tabla «clientes» tiene la columna «extra», que "
                                                                    "el programa no usa");
        QTest::newRow("extra table") << QStringList{"CREATE TABLE espia (x TEXT)"} << 0
                                     << structure + QStringLiteral("tiene la tabla «espia», que el programa no usa");
        QTest::newRow("extra unique index") << QStringList{"CREATE UNIQUE INDEX unico ON clientes(apellido, nombre)"} << 0
                                            << structure + QStringLiteral("tiene el índice «unico», que el programa no "
                                                                          "usa");
        QTest::newRow("no technician") << QStringList{"DELETE FROM tecnicos"} << 0 << noAdmin;
        QTest::newRow("no active technician") << QStringList{"UPDATE tecnicos SET activo = 0"} << 0 << noAdmin;
        QTest::newRow("technicians but no administrator") << QStringList{"UPDATE tecnicos SET rol = 'tecnico'"} << 0
                                                          << noAdmin;
        QTest::newRow("administrator PIN damaged")
            << QStringList{"UPDATE tecnicos SET pin_hash = 'pbkdf2_sha256$50000$@@@$@@@'"} << 0 << noAdmin;
        // Each sign-in of such a user would take seconds: refused, whoever holds it.
        const QString costoso = prefix + QStringLiteral("Tiene un PIN guardado que tardaría demasiado en verificarse ");
        QTest::newRow("administrator PIN of a million rounds")
            << QStringList{QStringLiteral("UPDATE tecnicos SET pin_hash = '%1' WHERE nombre = 'Jefa'")
                               .arg(pinConRondas(1000000))}
            << 0 << costoso + QStringLiteral("(usuario «Jefa»)");
        QTest::newRow("technician PIN just above four times the program's rounds")
            << QStringList{QStringLiteral(
                               "INSERT INTO tecnicos (nombre, pin_hash, rol, activo, created_at, updated_at, "
                               "pin_length) SELECT 'Beto', '%1', 'tecnico', 1, created_at, updated_at, 4 "
                               "FROM tecnicos WHERE nombre = 'Jefa'")
                               .arg(pinConRondas(4 * AuthService::kPinIteraciones + 1))}
            << 0 << costoso + QStringLiteral("(usuario «Beto»)");
        // A salt or a hash longer than the program writes asks for work the rounds do not show
        // (the first round hashes the whole salt).
        QTest::newRow("administrator PIN with a salt longer than the program writes")
            << QStringList{QStringLiteral("UPDATE tecnicos SET pin_hash = '%1' WHERE nombre = 'Jefa'")
                               .arg(pinConRondas(AuthService::kPinIteraciones, 17))}
            << 0 << costoso + QStringLiteral("(usuario «Jefa»)");
        QTest::newRow("technician PIN with a hash text longer than the program writes")
            << QStringList{QStringLiteral(
                               "INSERT INTO tecnicos (nombre, pin_hash, rol, activo, created_at, updated_at, "
                               "pin_length) SELECT 'Beto', '%1', 'tecnico', 1, created_at, updated_at, 4 "
                               "FROM tecnicos WHERE nombre = 'Jefa'")
                               .arg(pinConRondas(AuthService::kPinIteraciones, 16, 36))}
            << 0 << costoso + QStringLiteral("(usuario «Beto»)");
        // A counter at its end: the next row of that table would fail as if the disk were full.
        const QString agotada = prefix + QStringLiteral("La numeración de la tabla «%1» llegó a su máximo: no se "
                                                        "podría agregar ningún registro nuevo");
        QTest::newRow("customers' counter at its maximum")
            << QStringList{"UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'clientes'"} << 0
            << agotada.arg("clientes");
        QTest::newRow("orders' counter past half its range")
            << QStringList{"INSERT INTO sqlite_sequence (name, seq) VALUES ('ordenes', 4611686018427387905)"} << 0
            << agotada.arg("ordenes");
        QTest::newRow("header says read-only") << QStringList{} << 146
                                               << prefix + QStringLiteral("El archivo está marcado como de solo lectura "
                                                                          "(encabezado del archivo) y no se podría "
                                                                          "guardar nada en él");
        // A table of ours replaced by a view: refused before anything reads it.
        QTest::newRow("a view where a table belongs")
            << QStringList{"DROP TABLE notas_dashboard", "CREATE VIEW notas_dashboard AS SELECT id FROM clientes"} << 0
            << structure + QStringLiteral("tiene la vista «notas_dashboard», que el programa no usa");
        QTest::newRow("damaged date in a customer")
            << QStringList{"UPDATE clientes SET fecha_creacion = 'Fecha rota' WHERE id = 2"} << 0
            << prefix + QStringLiteral("Tiene datos dañados en la tabla «clientes»: Fecha inválida en el campo "
                                       "fecha_creacion: Fecha rota");
        QTest::newRow("bytes as a product name")
            << QStringList{"INSERT INTO inventario (nombre, precio_venta, created_at, updated_at) VALUES (X'3132', 10.5, "
               "'2025-01-02T03:04:05.000', '2025-01-02T03:04:05.000')"} << 0
            << prefix + QStringLiteral("Tiene datos dañados en la tabla «inventario»: Valor inválido en el campo nombre: "
                                       "se esperaba un texto");
    }

    void restoreRefusesWhatIsNotOurDatabase()
    {
        QFETCH(QStringList, changes);
        QFETCH(int, headerByte18);
        QFETCH(QString, message);
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 3);
        const QString copy = ws.filePath("copia.db");
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        const QString error = ejecutarEn(copy, changes);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QByteArray payload = leerArchivo(copy);
        if (headerByte18)
            payload[18] = char(headerByte18);
        const QString file = escribirArchivo(ws.filePath("ajeno.quorvbackup"), backupText(payload, metadataFor(payload)));
        const QByteArray before = sha(ws.databaseFile());

        bool called = false;
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(file), [&] { called = true; })),
                 message);
        QVERIFY(!called);
        QCOMPARE(sha(ws.databaseFile()), before);
        QCOMPARE(liveClientes().size(), 3);
        QCOMPARE(QDir(ws.filePath("databases")).entryList(QDir::Files), QStringList{"quorvex.db"});
    }

    // A backup whose database brings code of its own (a trigger, a view) that the preparation of
    // the copy would run: an endless query there used to hang the restore for good. Its schema is
    // compared before anything runs on it: refused at once, the live file byte for byte as it
    // was, nothing left in the databases folder.
    void restoreRefusesHostileCodeBeforeRunningIt_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("message");
        const QString structure = QStringLiteral("La base de datos del backup no se puede usar con este programa: Su "
                                                 "estructura no es la de Quorvex Workshop: ");
        // A trigger of the program missing: the upgrade fills the search index again, row by row.
        QTest::newRow("endless trigger on the search index")
            << QStringList{"DROP TRIGGER busqueda_clientes_alta",
                           "CREATE TRIGGER eterno AFTER INSERT ON busqueda BEGIN " + kSinFin + "; END"}
            << structure + QStringLiteral("tiene el disparador «eterno», que el programa no usa");
        // A condition record without its order: the start links it, writing the row.
        QTest::newRow("endless trigger on a row the start links")
            << QStringList{"INSERT INTO equipos (cliente_id, tipo, marca, modelo, created_at, updated_at) VALUES (1, "
                           "'Celular', 'X', 'Y', '2025-01-02T03:04:05.000', '2025-01-02T03:04:05.000')",
                           "INSERT INTO ordenes (equipo_id, cliente_id, problema_reportado, estado, fecha_ingreso, "
                           "created_at, updated_at) VALUES (1, 1, 'No enciende', 'recibido', "
                           "'2025-01-02T03:04:05.000', "
                           "'2025-01-02T03:04:05.000', '2025-01-02T03:04:05.000')",
                           "INSERT INTO estado_fisico (equipo_id) VALUES (1)",
                           "CREATE TRIGGER eterno AFTER UPDATE ON estado_fisico BEGIN " + kSinFin + "; END"}
            << structure + QStringLiteral("tiene el disparador «eterno», que el programa no usa");
        // The program's own trigger, its statement replaced.
        QTest::newRow("a trigger of the program rewritten")
            << (QStringList{"DROP TRIGGER busqueda_clientes_alta"}
                << reescribirTabla("busqueda_tramos_alta", "BEGIN", "BEGIN " + kSinFin + ";"))
            << structure + QStringLiteral("tiene el disparador «busqueda_tramos_alta», que el programa no usa");
        QTest::newRow("endless view where a table the start reads belongs")
            << QStringList{"DROP TABLE estado_fisico", "CREATE VIEW estado_fisico AS SELECT NULL AS id, NULL AS "
                                                       "orden_id, NULL AS equipo_id FROM (" +
                                                           kSinFin + ")"}
            << structure + QStringLiteral("tiene la vista «estado_fisico», que el programa no usa");
    }

    void restoreRefusesHostileCodeBeforeRunningIt()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, message);
        refusedWithinItsBound(changes, message);
    }

    // Nothing a backup brings is evaluated before its schema is known to be the program's own:
    // every object is compared whole with what the program makes (columns with their defaults,
    // collations and constraints, index expressions and conditions, triggers, views, virtual
    // tables' options) before the integrity check, which evaluates index expressions and CHECK
    // constraints on every row (one slow expression used to keep a restore for minutes). One kind
    // of object per row, each refused within the restore's bound, the live file byte for byte as
    // it was, nothing left behind.
    void restoreRefusesEveryObjectNotTheProgramsOwn_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("message");
        const QString structure = QStringLiteral("La base de datos del backup no se puede usar con este programa: Su "
                                                 "estructura no es la de Quorvex Workshop: ");
        const QString escapada = busquedaLenta(10).replace("'", "''");
        QTest::newRow("index on a slow expression")
            << (QStringList(kNotasLargas) << "CREATE INDEX idx_lento ON clientes(length(notas))"
                                          << reescribirIndice("idx_lento", "CREATE INDEX idx_lento ON clientes(" +
                                                                               busquedaLenta(10) + ")"))
            << structure + QStringLiteral("tiene el índice «idx_lento», que el programa no usa");
        QTest::newRow("index of the program on a slow expression")
            << (QStringList(kNotasLargas) << reescribirIndice("idx_clientes_telefono",
                                                              "CREATE INDEX idx_clientes_telefono ON clientes(" +
                                                                  busquedaLenta(10) + ")"))
            << structure + QStringLiteral("el índice «idx_clientes_telefono» está definido de otra forma");
        QTest::newRow("CHECK of a slow expression")
            << (QStringList(kNotasLargas)
                << reescribirTabla("clientes", "notas TEXT", "notas TEXT CHECK (" + escapada + " >= 0)"))
            << structure + QStringLiteral("la tabla «clientes» tiene restricciones que el programa no usa");
        QTest::newRow("the search index's partial index on other rows")
            << QStringList{"DROP INDEX idx_busqueda_orden",
                           "CREATE INDEX idx_busqueda_orden ON busqueda(orden) WHERE orden IS NULL"}
            << structure + QStringLiteral("el índice «idx_busqueda_orden» está definido de otra forma");
        QTest::newRow("the search index's partial index with a condition of its own")
            << QStringList{"DROP INDEX idx_busqueda_orden",
                           "CREATE INDEX idx_busqueda_orden ON busqueda(orden) WHERE orden IS NOT NULL AND "
                           "length(orden) >= 0"}
            << structure + QStringLiteral("el índice «idx_busqueda_orden» está definido de otra forma");
        QTest::newRow("an index of the condition records, partial")
            << QStringList{"DROP INDEX idx_estado_fisico_orden",
                           "CREATE INDEX idx_estado_fisico_orden ON estado_fisico(orden_id) WHERE orden_id > 0"}
            << structure + QStringLiteral("el índice «idx_estado_fisico_orden» está definido de otra forma");
        QTest::newRow("an index of the program with a collation")
            << QStringList{"DROP INDEX idx_equipos_marca", "CREATE INDEX idx_equipos_marca ON equipos(marca COLLATE "
                                                           "NOCASE)"}
            << structure + QStringLiteral("el índice «idx_equipos_marca» está definido de otra forma");
        QTest::newRow("a default changed")
            << reescribirTabla("ordenes", "estado TEXT DEFAULT ''recepcion''", "estado TEXT DEFAULT ''entregado''")
            << structure + QStringLiteral("la columna «estado» de la tabla «ordenes» está definida de otra forma");
        QTest::newRow("a default of an expression")
            << reescribirTabla("ordenes", "costo_total REAL DEFAULT 0.0", "costo_total REAL DEFAULT (0.0 + 0)")
            << structure + QStringLiteral("la columna «costo_total» de la tabla «ordenes» está definida de otra forma");
        QTest::newRow("a column made NOT NULL")
            << reescribirTabla("clientes", "email TEXT", "email TEXT NOT NULL")
            << structure + QStringLiteral("la columna «email» de la tabla «clientes» está definida de otra forma");
        QTest::newRow("a collation on a column")
            << reescribirTabla("equipos", "marca TEXT", "marca TEXT COLLATE RTRIM")
            << structure + QStringLiteral("la tabla «equipos» tiene restricciones que el programa no usa");
        QTest::newRow("a generated column")
            << QStringList{"ALTER TABLE clientes ADD COLUMN completo TEXT GENERATED ALWAYS AS (nombre || ' ' || "
                           "apellido) VIRTUAL"}
            << structure + QStringLiteral("la tabla «clientes» tiene restricciones que el programa no usa");
        QTest::newRow("a foreign key of its own")
            << reescribirTabla("clientes", "giro_comercial TEXT",
                               "giro_comercial TEXT, FOREIGN KEY (telefono) REFERENCES tecnicos(telefono)")
            << structure + QStringLiteral("la tabla «clientes» tiene restricciones que el programa no usa");
        QTest::newRow("an extra column with a default")
            << QStringList{"ALTER TABLE equipos ADD COLUMN extra TEXT DEFAULT 'x'"}
            << structure + QStringLiteral("la tabla «equipos» tiene la columna «extra», que el programa no usa");
        QTest::newRow("a derived table with a column of its own")
            << QStringList{"ALTER TABLE ordenes_dia ADD COLUMN extra TEXT"}
            << structure + QStringLiteral("la tabla «ordenes_dia» tiene la columna «extra», que el programa no usa");
        QTest::newRow("a table of the program without rowid")
            << reescribirTabla("configuracion", "NOT NULL\n)", "NOT NULL\n) WITHOUT ROWID")
            << structure + QStringLiteral("la tabla «configuracion» tiene restricciones que el programa no usa");
        QTest::newRow("a CHECK on SQLite's own counters")
            << reescribirTabla("sqlite_sequence", "seq)", "seq CHECK (seq >= 0))")
            << structure + QStringLiteral("la tabla «sqlite_sequence» tiene restricciones que el programa no usa");
        QTest::newRow("a column of the search index's storage defined otherwise")
            << reescribirTabla("busqueda_fts_data", "block BLOB", "block BLOB DEFAULT (x''00'')")
            << structure +
                   QStringLiteral("la columna «block» de la tabla «busqueda_fts_data» está definida de otra forma");
        QTest::newRow("a trigger of the program on another event")
            << QStringList{"DROP TRIGGER busqueda_clientes_alta",
                           "CREATE TRIGGER busqueda_clientes_alta BEFORE INSERT ON clientes BEGIN INSERT OR IGNORE INTO "
                           "busqueda_pendientes (tabla, id) VALUES (2, new.id); END"}
            << structure + QStringLiteral("tiene el disparador «busqueda_clientes_alta», que el programa no usa");
        QTest::newRow("a trigger of its own")
            << QStringList{"CREATE TRIGGER propio AFTER DELETE ON pagos BEGIN SELECT 1; END"}
            << structure + QStringLiteral("tiene el disparador «propio», que el programa no usa");
        QTest::newRow("a view") << QStringList{"CREATE VIEW resumen AS SELECT count(*) FROM ordenes"}
                                << structure + QStringLiteral("tiene la vista «resumen», que el programa no usa");
        QTest::newRow("the search index with other options")
            << QStringList{"DROP TABLE busqueda_fts",
                           "CREATE VIRTUAL TABLE busqueda_fts USING fts5(c1, c2, c3, c4, c5, grupo, content='', "
                           "columnsize=0, detail=full, tokenize='trigram')"}
            << structure + QStringLiteral("la tabla «busqueda_fts» tiene restricciones que el programa no usa");
        QTest::newRow("a virtual table of its own")
            << QStringList{"CREATE VIRTUAL TABLE extra USING fts5(x)"}
            << structure + QStringLiteral("tiene la tabla «extra», que el programa no usa");
    }

    void restoreRefusesEveryObjectNotTheProgramsOwn()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, message);
        refusedWithinItsBound(changes, message);
    }

    // A backup of this database with `changes` made to it is refused with `message` within the
    // restore's bound, the live file byte for byte as it was and nothing left behind.
    void refusedWithinItsBound(const QStringList &changes, const QString &message)
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 3);
        const QString copy = ws.filePath("copia.db");
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        const QString error = ejecutarEn(copy, changes);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray payload = leerArchivo(copy);
        const QString file =
            escribirArchivo(ws.filePath("ajeno.quorvbackup"), backupText(payload, metadataFor(payload)));
        const QByteArray before = sha(ws.databaseFile());

        bool called = false;
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(errorWithin(service().restoreBackup(SQLiteService::database(), pick(file), [&] { called = true; })),
                 message);
        // The restore's bound: eight seconds and one per megabyte of the database.
        const qint64 plazo = 8000 + payload.size() / (1024 * 1024) * 1000;
        QVERIFY2(reloj.elapsed() < plazo, qPrintable(QStringLiteral("%1 ms").arg(reloj.elapsed())));
        QVERIFY(!called);
        QCOMPARE(sha(ws.databaseFile()), before);
        QCOMPARE(liveClientes().size(), 3);
        QCOMPARE(QDir(ws.filePath("databases")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"quorvex.db"});
        QVERIFY(noSnapshotLeft());
    }

    // A restore given up while its backup is being checked is refused with its own sentence, the
    // live file byte for byte as it was and nothing left behind: given up at once, or while a
    // large backup (200 MB) is decoded or its database checked, where it ends within a second.
    void restoreGivenUpWhileChecked_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("at once") << "at once";
        QTest::newRow("while the file is decoded") << "decoding";
        QTest::newRow("while its database is checked") << "checking";
    }

    void restoreGivenUpWhileChecked()
    {
        QFETCH(QString, when);
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 3);
        const QString copy = ws.filePath("copia.db");
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        if (when != u"at once")
            QVERIFY(ejecutarEn(copy, {"WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1000000) "
                                      "INSERT INTO clientes (nombre, apellido, telefono) SELECT 'Cliente ' || i, 'Pérez', "
                                      "'099' || i FROM r"})
                        .isEmpty());
        const QByteArray payload = leerArchivo(copy);
        const QString file =
            escribirArchivo(ws.filePath("grande.quorvbackup"), backupText(payload, metadataFor(payload)));
        const QByteArray before = sha(ws.databaseFile());
        // Beside the database once the file is decoded whole: the copy its checks read.
        const QDir databases(ws.filePath("databases"));
        auto decoded = [&] {
            return !databases.entryList({QStringLiteral("quorvex.db") + RestoreFiles::kCopyInfix + "*"}, QDir::Files)
                        .isEmpty();
        };

        LogCapture log;
        const BackupService::Cancelacion cancelar = std::make_shared<std::atomic<bool>>(false);
        QFuture<bool> restore = service().restoreBackup(SQLiteService::database(), pick(file), {}, cancelar);
        if (when == u"decoding") {
            QTest::qWait(300);
            QVERIFY2(!decoded(), "the file was decoded before the restore was given up");
        } else if (when == u"checking") {
            QVERIFY(QTest::qWaitFor([&] { return decoded() || restore.isFinished(); }, 60000));
        }
        QVERIFY2(!restore.isFinished(), "the check ended before it was given up");
        cancelar->store(true);
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(errorWithin(restore), BackupService::kRestauracionCancelada);
        QVERIFY2(reloj.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(reloj.elapsed())));
        QVERIFY(log.contains(QStringLiteral("❌ Error al restaurar backup: ") + BackupService::kRestauracionCancelada));
        QCOMPARE(sha(ws.databaseFile()), before);
        QCOMPARE(liveClientes().size(), 3);
        QCOMPARE(databases.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"quorvex.db"});
    }

    // A restore tells each step as it begins, in order and on the UI thread, so that a long one
    // can show how far it is; a file refused while it is read stops at the first step.
    void restoreTellsItsSteps()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 3);
        const QString copy = ws.filePath("copia.db");
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        const QByteArray payload = leerArchivo(copy);
        const QString good = escribirArchivo(ws.filePath("bueno.quorvbackup"), backupText(payload, metadataFor(payload)));
        const QString bad = escribirArchivo(ws.filePath("malo.quorvbackup"),
                                            backupText(payload, metadataFor(payload, "00000001")));
        QList<int> steps;
        bool onUiThread = true;
        const auto onStep = [&](int step) {
            steps << step;
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        };
        QCOMPARE(errorOf(service().restoreBackup(SQLiteService::database(), pick(bad), {}, {}, onStep)),
                 QStringLiteral("Checksum inválido. El archivo puede estar corrupto."));
        QCOMPARE(steps, QList<int>{1});
        steps.clear();
        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(good), {}, {}, onStep)));
        QCOMPARE(steps, QList<int>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(BackupService::kPasosRestauracion.size(), 6);
        QVERIFY(onUiThread);
    }

    // Every statement run on a backup's database while it is checked has a bound of time: past
    // it the restore is refused with its own sentence, and nothing is left behind (here a sound
    // backup, with a bound too short for any check).
    void restoreCheckOutOfTimeIsRefused()
    {
        TestWorkspace ws;
        conAdministradora();
        addClientes(1, 3);
        const QString copy = ws.filePath("copia.db");
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        // An older version: the copy is brought up to date, inside the bound too.
        QVERIFY(ejecutarEn(copy, {"DROP TRIGGER busqueda_clientes_alta", "PRAGMA user_version = 3"}).isEmpty());
        const QByteArray payload = leerArchivo(copy);
        const QString file =
            escribirArchivo(ws.filePath("lento.quorvbackup"), backupText(payload, metadataFor(payload)));
        const QByteArray before = sha(ws.databaseFile());

        const BackupService corto(
            {.reloj = [] { return kNow; }, .tempFolder = QDir::currentPath(), .plazoVerificacionMs = 1});
        LogCapture log;
        QCOMPARE(errorWithin(corto.restoreBackup(SQLiteService::database(), pick(file), {})),
                 QStringLiteral("La verificación del backup tardó demasiado y se canceló: su base de datos no parece "
                                "ser de Quorvex Workshop. No se cambió nada; elegí otro backup."));
        QVERIFY(log.contains(QStringLiteral("❌ Error al restaurar backup: ") + BackupService::kVerificacionCancelada));
        QCOMPARE(sha(ws.databaseFile()), before);
        QCOMPARE(liveClientes().size(), 3);
        QCOMPARE(QDir(ws.filePath("databases")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"quorvex.db"});
        // The same backup with the usual bound is restored.
        QVERIFY(waitFor(service().restoreBackup(SQLiteService::database(), pick(file), {})));
    }

    void databaseInfo()
    {
        TestWorkspace ws;
        const BackupService s = service();
        Database &db = SQLiteService::database();
        QVariantMap info = s.getDatabaseInfo(db);
        const QFileInfo fi(ws.databaseFile());
        QCOMPARE(info.value("path").toString(), db.path());
        QCOMPARE(info.value("size").toLongLong(), fi.size());
        QCOMPARE(info.value("sizeFormatted").toString(), QString::number(fi.size() / 1024.0, 'f', 2) + " KB");
        // The version is the schema version the file carries (its user_version header field).
        QCOMPARE(info.value("version").metaType().id(), QMetaType::LongLong);
        QCOMPARE(info.value("version").toLongLong(), qint64(MigrationManager::latestVersion()));
        QCOMPARE(info.value("lastModifiedFormatted").toString(), fi.lastModified().toString("dd/MM/yyyy HH:mm"));
        QCOMPARE(s.getDatabaseSize(db), fi.size());

        // A configuration key of that name, which nothing writes, does not change it; the header does.
        db.insert("configuracion", {{"clave", "app.db_version"}, {"valor", "7"}}, Database::Conflict::Replace);
        QCOMPARE(s.getDatabaseInfo(db).value("version").toLongLong(), qint64(MigrationManager::latestVersion()));
        db.execute("PRAGMA user_version = 41");
        QCOMPARE(s.getDatabaseInfo(db).value("version").toLongLong(), 41);
        db.execute(QStringLiteral("PRAGMA user_version = %1").arg(MigrationManager::latestVersion()));

        // Without the file: size 0 and no modification time.
        QFile::remove(ws.databaseFile());
        info = s.getDatabaseInfo(db);
        QCOMPARE(info.value("size").toLongLong(), 0);
        QCOMPARE(info.value("sizeFormatted").toString(), QStringLiteral("0.00 KB"));
        QCOMPARE(info.value("lastModifiedFormatted").toString(), QStringLiteral("Desconocida"));
        QVERIFY(info.value("lastModified").isNull());
    }

    void lastBackupInfo()
    {
        TestWorkspace ws;
        const BackupService s = service();
        const QString target = ws.filePath("ultimo.quorvbackup");
        QVERIFY(waitFor(s.createBackup(SQLiteService::database(), saveTo(target))));
        const auto info = s.getLastBackupInfo(target);
        QVERIFY(info);
        const qint64 dbSize =
            QJsonDocument::fromJson(leerArchivo(target)).object().value("metadata").toObject().value("dbSize").toInteger();
        QCOMPARE(info->value("path").toString(), target);
        QCOMPARE(info->value("timestamp").toDateTime(), kNow);
        QCOMPARE(info->value("size").toLongLong(), dbSize);
        QCOMPARE(info->value("sizeFormatted").toString(), QString::number(dbSize / 1024.0, 'f', 2) + " KB");
        QCOMPARE(info->value("dateFormatted").toString(), QStringLiteral("04/03/2025 09:05"));

        LogCapture log;
        QVERIFY(!s.getLastBackupInfo(std::nullopt));
        QVERIFY(!s.getLastBackupInfo(QString()));
        QVERIFY(!s.getLastBackupInfo(ws.filePath("no_existe.quorvbackup")));
        escribirArchivo(ws.filePath("sin_meta.quorvbackup"), "{\"database\":\"\"}");
        QVERIFY(!s.getLastBackupInfo(ws.filePath("sin_meta.quorvbackup")));
        QVERIFY(log.lines().isEmpty());
        escribirArchivo(ws.filePath("roto.quorvbackup"), "{\"metadata\":{\"timestamp\":\"ayer\",\"dbSize\":1}}");
        QVERIFY(!s.getLastBackupInfo(ws.filePath("roto.quorvbackup")));
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("⚠️ No se pudo leer información del último backup: "
                                            "\"timestamp\" no es una fecha válida")});
    }
};

QTEST_GUILESS_MAIN(TstBackupService)
#include "tst_backup_service.moc"

// What users read when the database fails: a Spanish sentence for the failures they can act on,
// the technical text in the log, every other error unchanged.

#include "core/database/database.h"
#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

class TstDatabaseErrorText : public QObject {
    Q_OBJECT
private slots:
    void sentenceForEachCode_data();
    void sentenceForEachCode();
    void damagedFileReadsAsSpanish();
    void readOnlyFileReadsAsSpanish();
    void otherErrorsKeepTheirText();
    void statementNeverShown();
    void busyFileReadsAsSpanish();
    void fullDiskReadsAsSpanish();
    void storageErrorsAreTold_data();
    void storageErrorsAreTold();
};

void TstDatabaseErrorText::sentenceForEachCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sentence");
    const QString busy = QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos.");
    QTest::newRow("busy") << SQLITE_BUSY << busy;
    QTest::newRow("locked") << SQLITE_LOCKED << busy;
    QTest::newRow("busy, extended code") << SQLITE_BUSY_SNAPSHOT << busy;
    QTest::newRow("disk full") << SQLITE_FULL
                               << QStringLiteral("No hay espacio en el disco para guardar los datos; liberá espacio y "
                                                 "probá de nuevo.");
    QTest::newRow("read-only") << SQLITE_READONLY_DBMOVED
                               << QStringLiteral("El archivo de la base de datos es de solo lectura; revisá los permisos del "
                                                 "archivo.");
    const QString damaged = QStringLiteral("El archivo de la base de datos está dañado; restaurá una copia de seguridad.");
    QTest::newRow("corrupt") << SQLITE_CORRUPT << damaged;
    QTest::newRow("not a database") << SQLITE_NOTADB << damaged;
    QTest::newRow("constraint: the page's own message") << SQLITE_CONSTRAINT_UNIQUE << QString();
    QTest::newRow("no code") << 0 << QString();
}

void TstDatabaseErrorText::sentenceForEachCode()
{
    QFETCH(int, code);
    QFETCH(QString, sentence);
    QCOMPARE(databaseErrorSentence(code), sentence);
}

void TstDatabaseErrorText::damagedFileReadsAsSpanish()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvex.db"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    LogCapture log;
    try {
        Database::open(path, {.singleInstance = false});
        QFAIL("a damaged file opened");
    } catch (const std::exception &e) {
        QCOMPARE(userErrorText(e),
                 QStringLiteral("El archivo de la base de datos está dañado; restaurá una copia de seguridad."));
        // The technical text is in the log, not on screen.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error de base de datos: DatabaseException(")));
        QVERIFY(log.lines().first().contains(QStringLiteral("not a database")));
    }
}

void TstDatabaseErrorText::readOnlyFileReadsAsSpanish()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvex.db"));
    {
        auto db = Database::open(path, {.singleInstance = false});
        db->execute(QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nombre TEXT)"));
        db->close();
    }
    auto db = Database::open(path, {.singleInstance = false, .readOnly = true});
    try {
        db->insert(QStringLiteral("clientes"), {{QStringLiteral("nombre"), QStringLiteral("Ana")}});
        QFAIL("a read-only file was written");
    } catch (const std::exception &e) {
        QCOMPARE(userErrorText(e),
                 QStringLiteral("El archivo de la base de datos es de solo lectura; revisá los permisos "
                                "del archivo."));
    }
}

void TstDatabaseErrorText::otherErrorsKeepTheirText()
{
    LogCapture log;
    QCOMPARE(userErrorText(AppError(QStringLiteral("El nombre es obligatorio"))),
             QStringLiteral("El nombre es obligatorio"));
    const DatabaseException unique(QStringLiteral("UNIQUE constraint failed: tecnicos.nombre"), SQLITE_CONSTRAINT_UNIQUE);
    QCOMPARE(userErrorText(unique), errorText(unique));
    QCOMPARE(userErrorText(std::runtime_error("sin memoria")), QStringLiteral("sin memoria"));
    QVERIFY(log.lines().isEmpty());
}

// A failing statement's text is never shown: the page shows the layer's message alone.
void TstDatabaseErrorText::statementNeverShown()
{
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("quorvex.db")), {.singleInstance = false});
    db->execute(QStringLiteral("CREATE TABLE inventario (codigo_interno TEXT UNIQUE)"));
    db->insert(QStringLiteral("inventario"), {{QStringLiteral("codigo_interno"), QStringLiteral("A-1")}});
    LogCapture log;
    try {
        db->insert(QStringLiteral("inventario"), {{QStringLiteral("codigo_interno"), QStringLiteral("A-1")}});
        QFAIL("a duplicate code was stored");
    } catch (const std::exception &e) {
        const QString texto = userErrorText(e);
        QVERIFY2(texto.contains(QStringLiteral("UNIQUE constraint failed: inventario.codigo_interno")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("INSERT")) && !texto.contains(QStringLiteral("sql")), qPrintable(texto));
        QCOMPARE(texto, QStringLiteral("DatabaseException(UNIQUE constraint failed: inventario.codigo_interno "
                                       "(code 2067))"));
        QVERIFY(log.lines().isEmpty());
    }
    db->close();
}

// Another program holding the file: a statement and a whole transaction give up after the layer's
// short wait (Database::kBusyBudgetMs, well under a second, instead of five seconds per statement)
// and read as the busy sentence; once the other program lets go, writing works again.
void TstDatabaseErrorText::busyFileReadsAsSpanish()
{
    QVERIFY(Database::kBusyBudgetMs <= 1000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvex.db"));
    auto db = Database::open(path, {.singleInstance = false});
    db->execute(QStringLiteral("CREATE TABLE clientes (nombre TEXT)"));
    sqlite3 *otro = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString ocupada = QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos.");
    try {
        db->insert(QStringLiteral("clientes"), {{QStringLiteral("nombre"), QStringLiteral("Ana")}});
        QFAIL("a locked file was written");
    } catch (const std::exception &e) {
        QCOMPARE(userErrorText(e), ocupada);
        QVERIFY(isStorageError(e));
    }
    try {
        db->transaction([&] { db->insert(QStringLiteral("clientes"), {{QStringLiteral("nombre"), QStringLiteral("Luis")}}); });
        QFAIL("a locked file was written");
    } catch (const std::exception &e) {
        QCOMPARE(userErrorText(e), ocupada);
    }
    QVERIFY(!db->inTransaction());
    QCOMPARE(sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otro);
    db->insert(QStringLiteral("clientes"), {{QStringLiteral("nombre"), QStringLiteral("Eva")}});
    QCOMPARE(db->countRows(QStringLiteral("clientes")), 1);
    db->close();
}

// The file may not grow (a full disk): the save reads as the disk-full sentence.
void TstDatabaseErrorText::fullDiskReadsAsSpanish()
{
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("quorvex.db")), {.singleInstance = false});
    db->execute(QStringLiteral("CREATE TABLE clientes (notas TEXT)"));
    const qint64 paginas = db->rawQuery(QStringLiteral("PRAGMA page_count")).first().first().toLongLong();
    db->rawQuery(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas + 2));
    try {
        for (int i = 0; i < 100; ++i)
            db->insert(QStringLiteral("clientes"), {{QStringLiteral("notas"), QString(3000, QLatin1Char('x'))}});
        QFAIL("the file grew past its limit");
    } catch (const std::exception &e) {
        QCOMPARE(userErrorText(e), QStringLiteral("No hay espacio en el disco para guardar los datos; "
                                                  "liberá espacio y probá de nuevo."));
        QVERIFY(isStorageError(e));
    }
    db->close();
}

void TstDatabaseErrorText::storageErrorsAreTold_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("storage");
    QTest::newRow("busy") << SQLITE_BUSY << true;
    QTest::newRow("full") << SQLITE_FULL << true;
    QTest::newRow("read-only") << SQLITE_READONLY << true;
    QTest::newRow("I/O") << SQLITE_IOERR_WRITE << true;
    QTest::newRow("constraint: the row's own fault") << SQLITE_CONSTRAINT_NOTNULL << false;
    QTest::newRow("no code") << 0 << false;
}

// What stops an import at once (the storage) and what only fails its row.
void TstDatabaseErrorText::storageErrorsAreTold()
{
    QFETCH(int, code);
    QFETCH(bool, storage);
    QCOMPARE(isStorageError(DatabaseException(QStringLiteral("x"), code)), storage);
    QVERIFY(!isStorageError(AppError(QStringLiteral("x"))));
}

QTEST_MAIN(TstDatabaseErrorText)
#include "tst_database_error_text.moc"

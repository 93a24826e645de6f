// What users read when the database fails: a Spanish sentence for the failures they can act on,
// the technical text in the log, the system's own errors unchanged, any fault as one generic sentence.

#include "core/database/database.h"
#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <new>

#include <sqlite3.h>

// Checks how a database failure becomes the text a user reads. The table-driven tests feed SQLite
// codes and hand-built exceptions to databaseErrorSentence, userErrorText and isStorageError; the
// others provoke real failures on a file in a temporary folder: wrong content, a read-only open, a
// duplicate, a lock held by a second connection and a limit on pages. These catch std::exception,
// so the text has to come from the exception's real type. Where the log matters, a LogCapture is
// created before the step it watches and read after userErrorText has run. Each test makes its own
// files, so nothing passes from one to another.
class TstDatabaseErrorText : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs a _data slot with its test by name alone, so the two must be renamed together or
    // the QFETCH calls find no rows.
    void sentenceForEachCode_data();
    void sentenceForEachCode();
    void damagedFileReadsAsSpanish();
    void readOnlyFileReadsAsSpanish();
    void otherErrorsKeepTheirText();
    void eachKindOfError_data();
    void eachKindOfError();
    void statementNeverShown();
    void busyFileReadsAsSpanish();
    void fullDiskReadsAsSpanish();
    void storageErrorsAreTold_data();
    void storageErrorsAreTold();
};

void TstDatabaseErrorText::sentenceForEachCode_data()
{
    // QTest checks the type and order of the values streamed into a row against these columns, so
    // a code must stay an int and come first.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sentence");
    const QString busy = QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos.");
    QTest::newRow("busy") << SQLITE_BUSY << busy;
    QTest::newRow("locked") << SQLITE_LOCKED << busy;
    // An extended code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, SQLITE_BUSY.
    QTest::newRow("busy, extended code") << SQLITE_BUSY_SNAPSHOT << busy;
    QTest::newRow("disk full") << SQLITE_FULL
                               << QStringLiteral("No hay espacio en el disco para guardar los datos; liberá espacio y "
                                                 "probá de nuevo.");
    QTest::newRow("read-only") << SQLITE_READONLY_DBMOVED
                               << QStringLiteral("El archivo de la base de datos es de solo lectura; revisá los permisos del "
                                                 "archivo.");
    // Shares the low byte 8 with the row above (1544 and 1032) but needs another sentence, so the
    // full code has to be looked at before it is reduced to its primary one.
    QTest::newRow("read-only folder") << SQLITE_READONLY_DIRECTORY
                                      << QStringLiteral("La carpeta de la base de datos es de solo lectura; revisá los "
                                                        "permisos de la carpeta.");
    const QString damaged = QStringLiteral("El archivo de la base de datos está dañado; restaurá una copia de seguridad.");
    QTest::newRow("corrupt") << SQLITE_CORRUPT << damaged;
    QTest::newRow("not a database") << SQLITE_NOTADB << damaged;
    // An empty sentence means that the code has no text of its own here, and the caller must
    // choose one.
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
    // A SQLite file starts with a fixed header, which these bytes lack. An empty file would not
    // do, because SQLite takes it for a new database and opens it.
    f.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk; while they sat in the buffer, SQLite could still find an
    // empty file.
    f.close();
    LogCapture log;
    try {
        Database::open(path, {.singleInstance = false});
        // QFAIL by default returns from the test instead of throwing, so the catch below does not
        // mistake it for the database's error.
        QFAIL("a damaged file opened");
    } catch (const std::exception &e) {
        QCOMPARE(userErrorText(e),
                 QStringLiteral("El archivo de la base de datos está dañado; restaurá una copia de seguridad."));
        // The technical text is in the log, not on screen.
        QCOMPARE(log.lines().size(), 1);
        // The count above covers the open and userErrorText together, so one failure must not be
        // logged twice.
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error de base de datos: DatabaseException(")));
        QVERIFY(log.lines().first().contains(QStringLiteral("not a database")));
    }
}

void TstDatabaseErrorText::readOnlyFileReadsAsSpanish()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvex.db"));
    {
        // The table has to exist beforehand, since a read-only connection could not create it. The
        // block ends this writing connection before the file is opened again.
        auto db = Database::open(path, {.singleInstance = false});
        db->execute(QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nombre TEXT)"));
        db->close();
    }
    auto db = Database::open(path, {.singleInstance = false, .readOnly = true});
    try {
        // The refusal comes from how the connection was opened. The file's permissions are left
        // alone, so the result does not depend on the user who runs the test.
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
    // A fault (SQLite's own text, any exception that is not the system's) reads as the generic
    // sentence; its detail is for the log line of the operation that caught it.
    const DatabaseException unique(QStringLiteral("UNIQUE constraint failed: tecnicos.nombre"), SQLITE_CONSTRAINT_UNIQUE);
    // The constraint code has no sentence in databaseErrorSentence, so the text falls back to the
    // generic one although this is a DatabaseException.
    QCOMPARE(userErrorText(unique), kErrorInesperado);
    QCOMPARE(userErrorText(std::runtime_error("sin memoria")), kErrorInesperado);
    QVERIFY(log.lines().isEmpty());
}

// Which text a page shows for each kind of error, and whether it wrote a log line itself.
void TstDatabaseErrorText::eachKindOfError_data()
{
    // The number picks a case in eachKindOfError, where the exception is built with its own type.
    // It is a label, so rows may stand in any order.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("logged");
    QTest::newRow("the system's error") << 0 << "Equipo no encontrado" << false;
    QTest::newRow("a refusal") << 1 << "El descuento debe estar entre 0 y el subtotal" << false;
    QTest::newRow("storage sentence") << 2 << "No hay espacio en el disco para guardar los datos; liberá espacio y probá de nuevo."
                                      << false;
    // Unlike the row above, which already carries a finished sentence, this one is translated from
    // a code. The log line keeps the technical text that the translation replaces.
    QTest::newRow("storage code") << 8 << "La base de datos está ocupada; probá de nuevo en unos segundos." << true;
    // Without a SQLite code the message is the layer's own and is shown as it is; with a code but
    // no sentence, as in kind 6, the generic text replaces it.
    QTest::newRow("the layer's own message") << 3 << "No se pudo crear la carpeta /x" << false;
    QTest::newRow("closed to restore a backup")
        << 4 << "La base de datos se cerró para restaurar un backup. Reinicia la aplicación para continuar." << false;
    QTest::newRow("closed, no reason") << 5 << kErrorInesperado << false;
    QTest::newRow("SQLite's text") << 6 << kErrorInesperado << false;
    QTest::newRow("a standard exception") << 7 << kErrorInesperado << false;
}

void TstDatabaseErrorText::eachKindOfError()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(bool, logged);
    LogCapture log;
    // Stays empty if a row names a kind that has no case, and the comparison with the expected
    // text then fails.
    QString text;
    switch (kind) {
    case 0: text = userErrorText(AppError(QStringLiteral("Equipo no encontrado"))); break;
    // The expected text is also the input, which shows that a refusal passes through unchanged.
    case 1: text = userErrorText(InputRefusal(shown)); break;
    case 2: text = userErrorText(StorageError(databaseErrorSentence(SQLITE_FULL))); break;
    case 3: text = userErrorText(DatabaseException(QStringLiteral("No se pudo crear la carpeta /x"))); break;
    case 4:
        text = userErrorText(DatabaseException::closed(
            QStringLiteral("La base de datos se cerró para restaurar un backup. Reinicia la aplicación para continuar."),
            QStringLiteral("SELECT 1")));
        break;
    case 5: text = userErrorText(DatabaseException::closed(QString(), QStringLiteral("SELECT 1"))); break;
    case 6:
        text = userErrorText(DatabaseException(QStringLiteral("no such table: x"), SQLITE_ERROR, QStringLiteral("SELECT 1")));
        break;
    case 7: text = userErrorText(std::bad_alloc()); break;
    case 8: text = userErrorText(DatabaseException(QStringLiteral("database is locked"), SQLITE_BUSY)); break;
    }
    QCOMPARE(text, shown);
    QCOMPARE(log.lines().size(), logged ? 1 : 0);
}

// A failing statement's text is never shown.
void TstDatabaseErrorText::statementNeverShown()
{
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("quorvex.db")), {.singleInstance = false});
    db->execute(QStringLiteral("CREATE TABLE inventario (codigo_interno TEXT UNIQUE)"));
    db->insert(QStringLiteral("inventario"), {{QStringLiteral("codigo_interno"), QStringLiteral("A-1")}});
    // Created after the first insert, so it watches just the duplicate and the making of its text.
    LogCapture log;
    try {
        db->insert(QStringLiteral("inventario"), {{QStringLiteral("codigo_interno"), QStringLiteral("A-1")}});
        QFAIL("a duplicate code was stored");
    } catch (const std::exception &e) {
        const QString texto = userErrorText(e);
        QVERIFY2(!texto.contains(QStringLiteral("INSERT")) && !texto.contains(QStringLiteral("sql")), qPrintable(texto));
        // Nor SQLite's text or the layer's type: the page shows the generic sentence, the log the rest.
        QCOMPARE(texto, kErrorInesperado);
        QVERIFY(log.lines().isEmpty());
    }
    db->close();
}

// Another program holding the file: a statement and a whole transaction give up after the layer's
// short wait (Database::kBusyBudgetMs, well under a second, instead of five seconds per statement)
// and read as the busy sentence; once the other program lets go, writing works again.
void TstDatabaseErrorText::busyFileReadsAsSpanish()
{
    // The test waits out this budget twice, for the insert and for the transaction, so at the
    // limit of 1000 it spends about two seconds waiting.
    QVERIFY(Database::kBusyBudgetMs <= 1000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvex.db"));
    auto db = Database::open(path, {.singleInstance = false});
    db->execute(QStringLiteral("CREATE TABLE clientes (nombre TEXT)"));
    sqlite3 *otro = nullptr;
    // A raw SQLite handle stands for the other program, so its lock does not pass through the
    // layer.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would lock nothing until its first
    // statement, and the insert below would succeed.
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
    // A transaction that could not get the lock must leave no open state behind, or the later
    // insert would land inside it.
    QVERIFY(!db->inTransaction());
    QCOMPARE(sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otro);
    db->insert(QStringLiteral("clientes"), {{QStringLiteral("nombre"), QStringLiteral("Eva")}});
    // Just Eva is stored: a count of 2 or 3 would mean that a refused write had reached the file
    // after all.
    QCOMPARE(db->countRows(QStringLiteral("clientes")), 1);
    db->close();
}

// The file may not grow (a full disk): the save reads as the disk-full sentence.
void TstDatabaseErrorText::fullDiskReadsAsSpanish()
{
    // Declared before the connection and so destroyed after it; the folder is removed once the
    // file is no longer open.
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath(QStringLiteral("quorvex.db")), {.singleInstance = false});
    db->execute(QStringLiteral("CREATE TABLE clientes (notas TEXT)"));
    const qint64 paginas = db->rawQuery(QStringLiteral("PRAGMA page_count")).first().first().toLongLong();
    // SQLite keeps this limit per connection and not in the file, so it must be set on the
    // connection that writes. Two more pages are allowed.
    db->rawQuery(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas + 2));
    try {
        // 100 rows of 3000 bytes make 300,000 bytes. Even with SQLite's largest page, 65,536
        // bytes, the table's page and two more hold 196,608, so the limit is met before the loop
        // ends.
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
    // Another extended code: 778 & 0xff is 10, SQLITE_IOERR, so the whole family of I/O errors
    // counts as storage.
    QTest::newRow("I/O") << SQLITE_IOERR_WRITE << true;
    QTest::newRow("constraint: the row's own fault") << SQLITE_CONSTRAINT_NOTNULL << false;
    QTest::newRow("no code") << 0 << false;
}

// What stops an import at once (the storage) and what only fails its row.
void TstDatabaseErrorText::storageErrorsAreTold()
{
    QFETCH(int, code);
    QFETCH(bool, storage);
    // The message is the same in every row, so the code alone decides.
    QCOMPARE(isStorageError(DatabaseException(QStringLiteral("x"), code)), storage);
    QVERIFY(!isStorageError(AppError(QStringLiteral("x"))));
}

// The class is declared in a .cpp, so its moc output must be included below it for the Q_OBJECT
// members to link.
QTEST_MAIN(TstDatabaseErrorText)
#include "tst_database_error_text.moc"

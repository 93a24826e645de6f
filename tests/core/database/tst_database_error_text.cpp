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
                               << QStringLiteral("No queda espacio en el disco para guardar los datos; liberá espacio y "
                                                 "probá de nuevo.");
    QTest::newRow("read-only") << SQLITE_READONLY_DBMOVED
                               << QStringLiteral("La base de datos es de solo lectura; revisá los permisos del archivo.");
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
                 QStringLiteral("Exception: El archivo de la base de datos está dañado; restaurá una copia de seguridad."));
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
                 QStringLiteral("Exception: La base de datos es de solo lectura; revisá los permisos del archivo."));
    }
}

void TstDatabaseErrorText::otherErrorsKeepTheirText()
{
    LogCapture log;
    QCOMPARE(userErrorText(AppError(QStringLiteral("El nombre es obligatorio"))),
             QStringLiteral("Exception: El nombre es obligatorio"));
    const DatabaseException unique(QStringLiteral("UNIQUE constraint failed: tecnicos.nombre"), SQLITE_CONSTRAINT_UNIQUE);
    QCOMPARE(userErrorText(unique), errorText(unique));
    QCOMPARE(userErrorText(std::runtime_error("sin memoria")), QStringLiteral("sin memoria"));
    QVERIFY(log.lines().isEmpty());
}

QTEST_MAIN(TstDatabaseErrorText)
#include "tst_database_error_text.moc"

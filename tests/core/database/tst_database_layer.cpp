// The access layer: type mapping, bound values, transactions and batches.
#include "core/database/database.h"
#include "core/database/plazo_consultas.h"
#include "core/utils/text_fold.h"
#include "support/test_workspace.h"

#include <QtTest>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

// Exercises Database against real SQLite files and in-memory databases, from single values up to
// locks between threads. Most tests open a scratch file through openScratch, write to its table t
// and read back through query, rawQuery or forEachRow, so writing and reading are checked
// together. The later tests use a second SQLite handle or thread to hold locks, with atomics,
// joins and short sleeps fixing the order of events. writerWaiting and windowBusy report state
// shared by the whole process, so their tests first let the traces of earlier statements fade.
class TstDatabaseLayer : public QObject {
    Q_OBJECT

    std::shared_ptr<Database> openScratch(TestWorkspace &ws)
    {
        Database::OpenOptions o;
        // A new file has user version 0, so onCreate runs. A file already at 1 must skip it, or
        // opening it again would fail on the existing table.
        o.version = 1;
        o.onCreate = [](Database &db, int) {
            db.execute("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER, r REAL, s TEXT, b BLOB)");
        };
        return Database::open(ws.filePath("scratch.db"), o);
    }

private Q_SLOTS:
    void typesMapFaithfully()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        // The blob's length is given because its first byte is zero, which would end a C string at
        // once.
        db->insert("t", {{"n", 42}, {"r", 1.5}, {"s", QStringLiteral("ñandú")}, {"b", QByteArray("\x00\x01", 2)}});
        // Column b is left out altogether, while n and s are given as null values and bound as
        // NULL.
        db->insert("t", {{"n", QVariant()}, {"r", 3}, {"s", QVariant()}});
        const auto rows = db->query("t", {.orderBy = "id"});
        QCOMPARE(rows.size(), 2);
        // SQLite integers have 64 bits, so the int 42 comes back as a LongLong.
        QCOMPARE(rows[0].value("n").metaType().id(), int(QMetaType::LongLong));
        QCOMPARE(rows[0].value("r").metaType().id(), int(QMetaType::Double));
        QCOMPARE(rows[0].value("s").toString(), QStringLiteral("ñandú"));
        QCOMPARE(rows[0].value("b").toByteArray(), QByteArray("\x00\x01", 2));
        QVERIFY(rows[1].value("n").isNull());
        QVERIFY(rows[1].value("s").isNull());
        // A map's value() gives a null for a missing key too, so contains is what shows that a
        // NULL column is still present in the row.
        QVERIFY(rows[1].contains("s"));
        // An integer written into a REAL column comes back as a real.
        QCOMPARE(rows[1].value("r").metaType().id(), int(QMetaType::Double));
    }

    void rowsOfManyRepeatedAndDistinctTexts()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->transaction([&] {
            // Every third row, 67 of the 200, holds the same text and the other 133 differ, so
            // both repeated and new texts pass through the reading of rows.
            for (int i = 0; i < 200; ++i)
                db->insert("t", {{"n", i}, {"s", i % 3 == 0 ? QStringLiteral("entregado") : QStringLiteral("texto %1").arg(i)}});
        });
        // Aliases sort before and after the table's columns; a repeated name keeps the last column.
        const auto rows = db->rawQuery("SELECT s AS a, t.*, n AS z, s AS n FROM t ORDER BY id");
        QCOMPARE(rows.size(), 200);
        for (int i = 0; i < 200; ++i) {
            const QString esperado = i % 3 == 0 ? QStringLiteral("entregado") : QStringLiteral("texto %1").arg(i);
            // The query yields eight columns but seven keys, because n appears twice. QVariantMap
            // sorts its keys, whatever the order of the columns.
            QCOMPARE(rows[i].keys(), (QStringList{"a", "b", "id", "n", "r", "s", "z"}));
            QCOMPARE(rows[i].value("a").toString(), esperado);
            // The last column named n is the text, so it hides the table's integer, which can
            // still be read as z.
            QCOMPARE(rows[i].value("n").toString(), esperado);
            QCOMPARE(rows[i].value("z").toLongLong(), i);
        }
        // Rows are independent values even where their texts are equal.
        RowList copia = rows;
        // Rows 0 and 3 hold equal texts. Changing the copy must reach neither the original row 0
        // nor another row that might share its text.
        copia[0]["s"] = QStringLiteral("cambiado");
        QCOMPARE(rows[3].value("s").toString(), QStringLiteral("entregado"));
        QCOMPARE(rows[0].value("s").toString(), QStringLiteral("entregado"));
    }

    void valuesAreBoundNeverSpliced()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
        db->insert("t", {{"s", hostile}});
        QCOMPARE(db->query("t", {.where = "s = ?", .whereArgs = {hostile}}).size(), 1);
        // One row in a table that still exists shows that the quote in the text did not end the
        // literal and start a second statement.
        QCOMPARE(db->rawQuery("SELECT COUNT(*) AS n FROM t").first().value("n").toInt(), 1);
        // SQLite's prepare call compiles the first statement and hands back the rest, so the layer
        // must refuse the tail instead of dropping it silently.
        QVERIFY_THROWS_EXCEPTION(DatabaseException, db->rawQuery("SELECT 1; SELECT 2"));
    }

    void updateDeleteAndPaging()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        for (int i = 0; i < 10; ++i)
            db->insert("t", {{"n", i}});
        // The rows with n at 0, 2, 4, 6 and 8 match. The new value is bound before the condition's
        // argument, in the order of the placeholders.
        QCOMPARE(db->update("t", {{"s", "par"}}, "n % 2 = ?", {0}), 5);
        // Removes 8 and 9, which leaves 0 to 7 for the paging below.
        QCOMPARE(db->remove("t", "n >= ?", {8}), 2);
        // Skipping 0 and 1 gives the page 2, 3, 4.
        const auto page = db->query("t", {.columns = {"n"}, .orderBy = "n", .limit = 3, .offset = 2});
        QCOMPARE(page.size(), 3);
        QCOMPARE(page.first().value("n").toInt(), 2);
        // SQLite's grammar allows OFFSET only after LIMIT, so the layer must supply a limit
        // itself. Of the eight rows left, 6 and 7 remain.
        QCOMPARE(db->query("t", {.orderBy = "n", .offset = 6}).size(), 2);
    }

    void transactionRollsBackOnError()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        try {
            db->transaction([&] {
                db->insert("t", {{"n", 1}});
                // The inner transaction ends well, yet its row must go too when the outer one
                // fails, so its end cannot be a real commit.
                db->transaction([&] { db->insert("t", {{"n", 2}}); });
                throw AppError("fallo");
            });
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("fallo"));
        }
        QCOMPARE(db->rawQuery("SELECT COUNT(*) AS n FROM t").first().value("n").toInt(), 0);
        QVERIFY(!db->inTransaction());

        // An inner failure caught inside keeps the outer work.
        db->transaction([&] {
            db->insert("t", {{"n", 1}});
            try {
                // SQLite refuses a BEGIN inside a transaction, so the inner level has to be undone
                // on its own while the outer one stays open.
                db->transaction([&] {
                    db->insert("t", {{"n", 2}});
                    throw AppError("interno");
                });
            } catch (const AppError &) {
            }
        });
        const auto rows = db->rawQuery("SELECT n FROM t");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("n").toInt(), 1);
    }

    // Statements that journal megabytes inside a transaction (a table made and dropped, an index
    // made, dropped and made again, as an upgrade does on a large file) are saved, not refused as
    // if the disk were full.
    void largeStatementsInsideATransaction()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->transaction([&] {
            // 20,000 rows with 300 hexadecimal characters each come to about 6 MB, and each index
            // on the text stores it again.
            db->execute("CREATE TABLE a AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                        "20000) SELECT i, hex(randomblob(150)) AS texto FROM n");
            db->execute("CREATE INDEX a_texto ON a(texto)");
            db->execute("DROP INDEX a_texto");
            db->execute("CREATE INDEX a_texto_i ON a(texto, i)");
            db->execute("DROP TABLE a");
            db->insert("t", {{"n", 1}});
        });
        QCOMPARE(db->rawQuery("SELECT COUNT(*) AS n FROM t").first().value("n").toInt(), 1);
        // The pattern matches the table and both index names, so nothing of the large work may
        // remain.
        QVERIFY(db->rawQuery("SELECT name FROM sqlite_master WHERE name LIKE 'a%'").isEmpty());
    }

    void batchIsAllOrNothing()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        auto ok = db->batch();
        ok.insert("t", {{"n", 1}});
        ok.insert("t", {{"n", 2}});
        const auto results = ok.commit();
        QCOMPARE(results.size(), 2);
        // Results follow the order in which the inserts were added. For an insert the result is
        // the new row's id, here 2 in a fresh table.
        QCOMPARE(results.at(1).toLongLong(), 2);

        auto bad = db->batch();
        bad.insert("t", {{"n", 3}});
        // Adding to the batch must not fail, even for a table that does not exist; the error
        // belongs to commit.
        bad.insert("no_such_table", {{"n", 4}});
        QVERIFY_THROWS_EXCEPTION(DatabaseException, bad.commit());
        // Still the two rows of the first batch: the valid insert of 3 was undone with the failing
        // one.
        QCOMPARE(db->rawQuery("SELECT COUNT(*) AS n FROM t").first().value("n").toInt(), 2);
    }

    void failingCreateLeavesNoSchema()
    {
        TestWorkspace ws(false);
        Database::OpenOptions o;
        o.version = 3;
        o.onCreate = [](Database &db, int) {
            // The first statement succeeds and the second fails on the same name, so the file
            // stays empty only if the whole creation runs in one transaction.
            db.execute("CREATE TABLE a (id INTEGER)");
            db.execute("CREATE TABLE a (id INTEGER)");
        };
        const QString path = ws.filePath("broken.db");
        QVERIFY_THROWS_EXCEPTION(DatabaseException, Database::open(path, o));
        // These options ask for no version and no creation, so the second open shows the file as
        // the failed one left it.
        Database::OpenOptions plain;
        auto db = Database::open(path, plain);
        // The version must still be 0; with a 3 stored, a later open would take the missing schema
        // for a finished one.
        QCOMPARE(db->userVersion(), 0);
        QVERIFY(db->rawQuery("SELECT name FROM sqlite_master").isEmpty());
    }

    // Work on a file from outside is bounded: under a PlazoConsultas, a statement of a connection opened
    // then stops when the time is up, even one that would never end; a connection opened before
    // it, and every connection once it is gone, run as always.
    void boundedStatementsStopWhenTheTimeIsUp()
    {
        Database::OpenOptions memoria;
        // Both connections use the same in-memory name, so sharing by path could make the second
        // open return the first connection.
        memoria.singleInstance = false;
        const auto fuera = Database::open(QLatin1String(Database::kInMemory), memoria);
        const QString largo = QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < "
                                             "200000) SELECT count(*) AS n FROM r");
        const QString sinFin =
            QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT count(*) FROM r");
        // Declared outside the block so that the connection outlives the bound and can be tried
        // again without it.
        std::shared_ptr<Database> dentro;
        {
            PlazoConsultas plazo(200);
            dentro = Database::open(QLatin1String(Database::kInMemory), memoria);
            try {
                dentro->rawQuery(sinFin);
                QFAIL("an endless statement ended");
            } catch (const DatabaseException &e) {
                // The low byte holds the primary code, so the check also holds if the layer
                // reports extended codes.
                QCOMPARE(e.code() & 0xff, SQLITE_INTERRUPT);
            }
            QVERIFY(plazo.vencido());
            // The time is already up here, so finishing the count shows that the earlier
            // connection is not bound by it.
            QCOMPARE(fuera->rawQuery(largo).first().value("n").toInt(), 200000);
        }
        QCOMPARE(dentro->rawQuery(largo).first().value("n").toInt(), 200000);
    }

    // The bound holds memory as well: under it, no value a statement makes is longer than any the
    // program stores, and a statement stops once SQLite's memory grew by more than the bound
    // allows (a file that makes its statements pile up memory); a connection opened outside it
    // runs as always.
    void boundedStatementsStopPastTheirMemory()
    {
        Database::OpenOptions memoria;
        memoria.singleInstance = false;
        const auto fuera = Database::open(QLatin1String(Database::kInMemory), memoria);
        // One more than the longest value allowed. The widening comes before the addition, so it
        // cannot overflow an int.
        const qint64 largo = qint64(PlazoConsultas::kLongitudMax) + 1;
        // Returns just a number, but SQLite has to build the whole value to measure it.
        const QString valorLargo = QStringLiteral("SELECT length(randomblob(%1)) AS n").arg(largo);
        // 1024 values of 64 KB each, all held in memory.
        const QString acumula = QStringLiteral("CREATE TABLE t AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT "
                                               "i + 1 FROM r WHERE i < 1024) SELECT randomblob(65536) AS b FROM r");
        std::shared_ptr<Database> dentro;
        {
            // 1024 values of 65,536 bytes need 64 MB against the 16 MB allowed here. The time is
            // generous, so memory is what stops the statement.
            PlazoConsultas plazo(600000, 16 * 1024 * 1024);
            dentro = Database::open(QLatin1String(Database::kInMemory), memoria);
            try {
                dentro->rawQuery(valorLargo);
                QFAIL("a value longer than the bound was made");
            } catch (const DatabaseException &e) {
                QCOMPARE(e.code() & 0xff, SQLITE_TOOBIG);
            }
            // Must be asked before the next statement: a value refused for its length does not
            // count as running out of memory.
            QVERIFY(!plazo.sinMemoria());
            try {
                dentro->execute(acumula);
                QFAIL("a statement grew past the bound's memory");
            } catch (const DatabaseException &e) {
                QCOMPARE(e.code() & 0xff, SQLITE_INTERRUPT);
            }
            // The error code is the same as when the time runs out, so this flag is what tells the
            // two causes apart.
            QVERIFY(plazo.sinMemoria());
            QVERIFY(plazo.vencido());
            QCOMPARE(fuera->rawQuery(valorLargo).first().value("n").toLongLong(), largo);
            fuera->execute(acumula);
        }
        QCOMPARE(fuera->rawQuery("SELECT count(*) AS n FROM t").first().value("n").toInt(), 1024);
    }

    void closedConnectionFails()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->close();
        try {
            db->rawQuery("SELECT 1");
            QFAIL("no error");
        } catch (const DatabaseException &e) {
            // Caught by hand and not with QVERIFY_THROWS_EXCEPTION, because the exception itself
            // has to be examined.
            QVERIFY(e.isClosedError());
        }
    }

    void closedWithReasonCarriesIt()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->closeWithReason(QStringLiteral("Cerrada a propósito. Reinicia."));
        QVERIFY(!db->isOpen());
        QCOMPARE(db->closedReason(), QStringLiteral("Cerrada a propósito. Reinicia."));
        try {
            // The table has no column a, yet the error expected is the closed one: the
            // connection's state is checked before the statement's text matters.
            db->insert("t", {{"a", 1}});
            QFAIL("no error");
        } catch (const DatabaseException &e) {
            QVERIFY(e.isClosedError());
            QCOMPARE(e.message(), QStringLiteral("Cerrada a propósito. Reinicia."));
        }
    }

    // The typed path reads each value in place as the map path holds it: same kinds, same values,
    // the last of equal names, NULL for a column the row lacks.
    void rowReadsInPlaceWhatTheMapHolds()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->insert("t", {{"n", 42}, {"r", 1.5}, {"s", QStringLiteral("ñandú 🔧")}, {"b", QByteArray("\x00\x01", 2)}});
        // An empty text is not a NULL. It must come back as a text that is not null, which the
        // last line of the test checks.
        db->insert("t", {{"n", QVariant()}, {"r", 3}, {"s", QString("")}});
        const QString sql = QStringLiteral("SELECT t.*, n AS z, s AS n FROM t ORDER BY id");
        const RowList mapas = db->rawQuery(sql);
        int fila = 0;
        db->forEachRow(sql, {}, [&](const ResultRow &row) {
            const QVariantMap &mapa = mapas.at(fila++);
            QCOMPARE(row.columnCount(), 7);
            for (int c = 0; c < row.columnCount(); ++c) {
                const QString nombre = row.columnName(c);
                // With the columns id, n, r, s, b, z, n, the name n stands at 1 and 6. indexOf
                // gives 6, so column 1 is skipped.
                if (row.indexOf(nombre) != c)
                    continue; // a repeated name: the map keeps the last column
                QCOMPARE(row.value(c), mapa.value(nombre));
                // QVariant can compare equal across numeric types, so the type is compared
                // separately.
                QCOMPARE(row.value(c).metaType().id(), mapa.value(nombre).metaType().id());
                QCOMPARE(row.isNull(c), mapa.value(nombre).isNull());
            }
            QCOMPARE(row.indexOf(QStringLiteral("n")), 6);
            QCOMPARE(row.indexOf(QStringLiteral("no_existe")), -1);
            // Together with the -1 of indexOf, this lets a caller pass on the index of a missing
            // column and read it as NULL.
            QVERIFY(row.isNull(-1));
            QCOMPARE(row.type(row.indexOf(QStringLiteral("r"))), ResultRow::Type::Real);
        });
        // Shows that the callback ran for both rows; without this, the checks inside it could pass
        // by never running.
        QCOMPARE(fila, 2);
        QCOMPARE(mapas.at(0).value("s").toString(), QStringLiteral("ñandú 🔧"));
        QVERIFY(!mapas.at(1).value("s").isNull());
    }

    // A row callback may run other statements, the same one included, and may fail; the
    // statement cache stays sound either way.
    void rowCallbacksRunStatementsAndFail()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        for (int i = 1; i <= 3; ++i)
            db->insert("t", {{"n", i}});
        const QString sql = QStringLiteral("SELECT n FROM t WHERE n >= ? ORDER BY n");
        QList<QList<qint64>> anidadas;
        db->forEachRow(sql, {1}, [&](const ResultRow &row) {
            QList<qint64> deEsta;
            // The same text is already stepping in the outer loop, so the inner run needs its own
            // statement: resetting the outer one would lose its place.
            db->forEachRow(sql, {row.toInt64(0)}, [&](const ResultRow &r) { deEsta << r.toInt64(0); });
            // More statements than the cache keeps, while the outer one still steps.
            for (int i = 0; i < 120; ++i)
                db->rawQuery(QStringLiteral("SELECT %1 AS k").arg(i));
            anidadas << deEsta;
        });
        // Each outer row n starts an inner query from n: 1 gives 1, 2, 3, then 2 gives 2, 3, and 3
        // gives just itself.
        QCOMPARE(anidadas, (QList<QList<qint64>>{{1, 2, 3}, {2, 3}, {3}}));

        int vistas = 0;
        QVERIFY_THROWS_EXCEPTION(AppError, db->forEachRow(sql, {1}, [&](const ResultRow &) {
            if (++vistas == 2)
                throw AppError("corte");
        }));
        QCOMPARE(vistas, 2);
        // After the exception the same text must start from its first row with fresh arguments:
        // from 1 it finds three rows, from 3 one.
        QCOMPARE(db->rawQuery(sql, {1}).size(), 3);
        QCOMPARE(db->rawQuery(sql, {3}).size(), 1);
    }

    void foldedSearchAndSort_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("accented capitals") << "PANTALLA ÁMBAR" << "ámbar" << true;
        QTest::newRow("eñe both ways") << "Batería Ñandú" << "ñandú" << true;
        QTest::newRow("no accent typed") << "Batería Ñandú" << "bateria nandu" << true;
        QTest::newRow("capitals typed") << "Batería" << "BATERÍA" << true;
        QTest::newRow("diaeresis and cedilla") << "Pingüino Façade" << "PINGUINO FACADE" << true;
        // The typed text is the end of the stored code, so folding must change the case of letters
        // and leave digits as they are.
        QTest::newRow("code with capitals") << "SM-S918B" << "s918b" << true;
        QTest::newRow("other letters") << "Batería" << "bateria x" << false;
    }

    // The C++ folding, the SQL function and the collation are one rule: a search run in the
    // database finds exactly what the same search in memory finds.
    void foldedSearchAndSort()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->insert("t", {{"s", stored}});
        // The stored text is folded by the SQL function and the typed one in C++, so a match needs
        // both to follow the same rule.
        const auto rows = db->rawQuery("SELECT fold_text(s) AS f FROM t WHERE fold_text(s) LIKE ?",
                                       {QStringLiteral("%") + TextFold::fold(typed) + QStringLiteral("%")});
        QCOMPARE(rows.size(), matches ? 1 : 0);
        QCOMPARE(TextFold::fold(stored).contains(TextFold::fold(typed)), matches);
        // LIKE ignores the case of ASCII letters and could hide a difference between the two
        // foldings; this comparison is exact.
        if (matches)
            QCOMPARE(rows[0].value("f").toString(), TextFold::fold(stored));
        QVERIFY(db->rawQuery("SELECT fold_text(NULL) AS f").value(0).value("f").isNull());
    }

    void foldedCollationOrdersNamesAsPeopleDo()
    {
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        const QStringList names = {"Batería Samsung", "batería iphone", "Batería iPhone", "Ábaco", "zócalo", "Zapato"};
        for (const QString &n : names)
            db->insert("t", {{"s", n}});
        QStringList sorted;
        for (const auto &r : db->rawQuery("SELECT s FROM t ORDER BY s COLLATE FOLDED"))
            sorted << r.value("s").toString();
        // The two iPhone names fold alike, so a second rule must order them, with the capital
        // first. They were inserted the other way round, so insertion order cannot give this
        // result.
        QCOMPARE(sorted, (QStringList{"Ábaco", "Batería iPhone", "batería iphone", "Batería Samsung", "Zapato", "zócalo"}));
        QStringList inMemory = names;
        // std::sort does not keep the order of equal elements, so compare must never return 0 for
        // two different names here.
        std::sort(inMemory.begin(), inMemory.end(),
                  [](const QString &a, const QString &b) { return TextFold::compare(a, b) < 0; });
        QCOMPARE(inMemory, sorted);
    }

    // Equal stamps promise that no row changed in between; every kind of write moves the stamp.
    void changeStampMovesWithEveryWrite_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("moves");
        QTest::newRow("read") << "read" << false;
        QTest::newRow("update that matches no row") << "update none" << false;
        QTest::newRow("insert") << "insert" << true;
        QTest::newRow("update") << "update" << true;
        QTest::newRow("delete") << "delete" << true;
        QTest::newRow("committed transaction") << "commit" << true;
        // A stamp may move although the rows end as they were; only equality carries a promise.
        QTest::newRow("rolled-back transaction") << "rollback" << true;
        QTest::newRow("another connection's commit") << "other" << true;
        QTest::newRow("connection opened again") << "reopen" << true;
    }

    void changeStampMovesWithEveryWrite()
    {
        QFETCH(QString, action);
        QFETCH(bool, moves);
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->insert("t", {{"n", 1}});
        // The stamp is optional because there are moments when nothing can be promised, such as
        // inside a transaction or after closing.
        const std::optional<Database::ChangeStamp> before = db->changeStamp();
        QVERIFY(before);
        // Asking twice gives the same stamp, so reading it does not count as a write.
        QVERIFY(db->changeStamp() == before);

        if (action == "read") {
            QCOMPARE(db->rawQuery("SELECT * FROM t").size(), 1);
        } else if (action == "update none") {
            QCOMPARE(db->update("t", {{"n", 2}}, "id = ?", {99}), 0);
        } else if (action == "insert") {
            db->insert("t", {{"n", 2}});
        } else if (action == "update") {
            db->update("t", {{"n", 2}}, "id = ?", {1});
        } else if (action == "delete") {
            db->remove("t", "id = ?", {1});
        } else if (action == "commit") {
            db->transaction([&] {
                db->insert("t", {{"n", 2}});
                // Inside a transaction nothing is promised: it may still be rolled back.
                QVERIFY(!db->changeStamp());
            });
        } else if (action == "rollback") {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, db->transaction([&] {
                db->insert("t", {{"n", 2}});
                throw std::runtime_error("stop");
            }));
        } else if (action == "other") {
            // A raw handle changes the file without the layer's knowledge, so a count of its own
            // writes would not be enough.
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(ws.filePath("scratch.db")).constData(), &other), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, "UPDATE t SET n = 5", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        } else if (action == "reopen") {
            db->close();
            QVERIFY(!db->changeStamp());
            // Lets go of the closed connection before the path is opened again, so the last stamp
            // comes from a new one.
            db.reset();
            db = openScratch(ws);
        }
        const std::optional<Database::ChangeStamp> after = db->changeStamp();
        QVERIFY(after);
        QCOMPARE(after != before, moves);
    }

    // A read that finds the file held by another program gives up after the budget; held by
    // work of this program on another thread, it waits for it.
    void busyWaitsLongerForOwnWork_data()
    {
        QTest::addColumn<bool>("propio");
        QTest::newRow("another program") << false;
        QTest::newRow("this program's own work") << true;
    }

    void busyWaitsLongerForOwnWork()
    {
        QFETCH(bool, propio);
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->execute("INSERT INTO t (n) VALUES (1)");
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(ws.filePath("scratch.db").toUtf8().constData(), &h), SQLITE_OK);
        // EXCLUSIVE keeps readers out too under a rollback journal, whereas IMMEDIATE would let
        // the read through at once.
        QCOMPARE(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread soltar([h] {
            // Holds the lock for a second beyond the normal budget, so an ordinary read gives up
            // first and the own work's longer wait succeeds.
            std::this_thread::sleep_for(std::chrono::milliseconds(Database::kBusyBudgetMs + 1000));
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        });
        std::optional<Database::OwnWork> trabajo;
        if (propio)
            trabajo.emplace();
        bool leida = false;
        try {
            leida = db->rawQuery("SELECT n FROM t").size() == 1;
        } catch (const DatabaseException &e) {
            QCOMPARE(e.code() & 0xff, SQLITE_BUSY);
        }
        // The thread still uses the handle until its COMMIT, so it must have ended before the
        // handle is closed.
        soltar.join();
        sqlite3_close(h);
        QCOMPARE(leida, propio);
    }

    // A save that finds the file held by this program's own work on another thread tells that work,
    // which can then end its step for it; the own work's waits, and reads, tell nobody.
    void writerWaitingIsToldToOwnWork_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<bool>("told");
        QTest::newRow("a save") << "save" << true;
        QTest::newRow("a save in a transaction") << "transaction" << true;
        QTest::newRow("a read") << "read" << false;
        QTest::newRow("the own work's save") << "own work" << false;
    }

    void writerWaitingIsToldToOwnWork()
    {
        QFETCH(QString, waiter);
        QFETCH(bool, told);
        // An earlier case's wait has ended by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The flag is shared by the whole process, so a wait left over from an earlier row would
        // spoil this one.
        QVERIFY(!Database::writerWaiting());
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->execute("INSERT INTO t (n) VALUES (1)");
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(ws.filePath("scratch.db").toUtf8().constData(), &h), SQLITE_OK);
        std::atomic<bool> held{false}, seen{false};
        // The holder stands for the folding: it keeps its write transaction until a writer waits,
        // or for a second.
        std::thread holder([&] {
            std::optional<Database::OwnWork> own;
            if (waiter != "own work")
                own.emplace();
            sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            // Set once the lock is taken; the loop below waits for it, so the waiter cannot get to
            // the file first.
            held = true;
            // Up to 1000 turns of a millisecond each. It ends early when a writer is seen, so the
            // rows that tell nobody take the full second.
            for (int i = 0; i < 1000 && !seen; ++i) {
                seen = Database::writerWaiting();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        });
        while (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::optional<Database::OwnWork> own;
        if (waiter == "own work")
            own.emplace();
        // The holder's IMMEDIATE transaction lets readers in, so this read returns without waiting
        // for it.
        if (waiter == "read")
            QCOMPARE(db->rawQuery("SELECT n FROM t").size(), 1);
        else if (waiter == "transaction")
            db->transaction([&] { db->insert("t", {{"n", 2}}); });
        else
            db->insert("t", {{"n", 2}});
        own.reset();
        holder.join();
        sqlite3_close(h);
        // Read after the join, when the holder can no longer change it.
        QCOMPARE(seen.load(), told);
        QCOMPARE(db->rawQuery("SELECT n FROM t").size(), waiter == "read" ? 1 : 2);
    }

    // The window's statements (the main thread's, outside the own work) make the folding commit
    // later; the own work's and another thread's do not.
    void windowBusyIsTheWindowsStatements_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("busy");
        QTest::newRow("the window") << "window" << true;
        QTest::newRow("the own work") << "own work" << false;
        QTest::newRow("another thread") << "thread" << false;
    }

    void windowBusyIsTheWindowsStatements()
    {
        QFETCH(QString, reader);
        QFETCH(bool, busy);
        TestWorkspace ws(false);
        auto db = openScratch(ws);
        db->execute("INSERT INTO t (n) VALUES (1)");
        // Twice the span asked of windowBusy below, so the statements that prepared the table no
        // longer count.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QVERIFY(!Database::windowBusy(10));
        // Starts as the opposite of the expected answer, so the test fails if the callback never
        // runs.
        bool during = !busy;
        const auto read = [&] {
            db->forEachRow("SELECT n FROM t", {}, [&](const ResultRow &) { during = Database::windowBusy(10); });
        };
        if (reader == "thread") {
            // Joined at once, so the plain bool written by the other thread can be read without a
            // race.
            std::thread(read).join();
        } else {
            std::optional<Database::OwnWork> own;
            if (reader == "own work")
                own.emplace();
            read();
        }
        QCOMPARE(during, busy);
        // The statement has ended by now, but the window still counts as busy for a short while
        // after it.
        QCOMPARE(Database::windowBusy(10), busy);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QVERIFY(!Database::windowBusy(10));
    }

    void singleInstancePerPath()
    {
        TestWorkspace ws(false);
        auto a = openScratch(ws);
        auto b = openScratch(ws);
        // Equal pointers mean that both callers share one connection and, with it, its
        // transactions and its closing.
        QCOMPARE(a.get(), b.get());
    }
};

QTEST_GUILESS_MAIN(TstDatabaseLayer)
#include "tst_database_layer.moc"

// Picking a folder's entries by the start and end of their names answers as the wildcard name
// filter it stands for ("start*end", "start??????"): case aside, hidden files and folders as the
// filters say, nothing read across the start and the end.
#include "core/utils/file_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Holds FileNames to Qt's own wildcard handling, which serves as the reference. One test is driven
// by a table: each row gives a start, an end and a middle beside the wildcard they stand for, and
// both matchers must give the row's answer for a name. The other fills a temporary folder with
// names that nearly match and compares two listings of it, order included. The tests share no
// state, but in both of them the parts and the wildcard of a case must be changed together.
class TstFileNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesAsTheWildcard_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // -1 goes with the wildcards that have "*", where any number of characters may stand
        // between start and end, none included. 6 goes with the six "?", where exactly six must.
        QTest::addColumn<int>("middle");
        QTest::addColumn<QString>("wildcard");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        const QString snap = QStringLiteral("quorvex_snapshot_");
        const QString snapWild = QStringLiteral("quorvex_snapshot_*.db");
        QTest::newRow("snapshot") << snap << ".db" << -1 << snapWild << "quorvex_snapshot_4f2a.db" << true;
        QTest::newRow("snapshot, nothing between") << snap << ".db" << -1 << snapWild << "quorvex_snapshot_.db" << true;
        QTest::newRow("snapshot in capitals") << snap << ".db" << -1 << snapWild << "QUORVEX_SNAPSHOT_1.DB" << true;
        // ".db" does occur in this name, but ".lock" follows it: the end counts only at the very
        // end.
        QTest::newRow("snapshot's lock is not a snapshot") << snap << ".db" << -1 << snapWild
                                                           << "quorvex_snapshot_1.db.lock" << false;
        // Start and end need 17 + 3 = 20 characters and this name has 19: its 17th is "." where
        // the start has "_".
        QTest::newRow("start and end overlap") << snap << ".db" << -1 << snapWild << "quorvex_snapshot.db" << false;
        QTest::newRow("something before the start") << snap << ".db" << -1 << snapWild << "xquorvex_snapshot_1.db"
                                                    << false;
        QTest::newRow("lock") << snap << ".db.lock" << -1 << "quorvex_snapshot_*.db.lock"
                              << "quorvex_snapshot_1.db.lock" << true;
        QTest::newRow("lock of nothing") << snap << ".db.lock" << -1 << "quorvex_snapshot_*.db.lock"
                                         << "quorvex_snapshot_1.db" << false;
        QTest::newRow("restore copy") << "quorvex.db.restore_" << "" << -1 << "quorvex.db.restore_*"
                                      << "quorvex.db.restore_0a1b2c" << true;
        QTest::newRow("restore copy, bare") << "quorvex.db.restore_" << "" << -1 << "quorvex.db.restore_*"
                                            << "quorvex.db.restore_" << true;
        QTest::newRow("the database itself") << "quorvex.db.restore_" << "" << -1 << "quorvex.db.restore_*"
                                             << "quorvex.db" << false;
        // "." is a plain character in a wildcard, so the X in its place refuses the name. A start
        // passed on unescaped as a regular expression would accept it.
        QTest::newRow("a dot is a dot") << "quorvex.db.restore_" << "" << -1 << "quorvex.db.restore_*"
                                        << "quorvexXdb.restore_1" << false;
        QTest::newRow("font otf") << "" << ".otf" << -1 << "*.otf" << "Inter-Regular.otf" << true;
        QTest::newRow("font in capitals") << "" << ".otf" << -1 << "*.otf" << "INTER-BOLD.OTF" << true;
        QTest::newRow("font of another kind") << "" << ".otf" << -1 << "*.otf" << "Inter-Regular.otf.txt" << false;
        QTest::newRow("only the extension") << "" << ".otf" << -1 << "*.otf" << ".otf" << true;
        const QString left = QStringLiteral("Quorvex Workshop-");
        const QString leftWild = QStringLiteral("Quorvex Workshop-??????");
        QTest::newRow("leftover folder") << left << "" << 6 << leftWild << "Quorvex Workshop-aB3xZ9" << true;
        // The start has 17 characters, so a match has 17 + 6 = 23. This name has 22 and the next
        // one 24.
        QTest::newRow("leftover, five") << left << "" << 6 << leftWild << "Quorvex Workshop-aB3xZ" << false;
        QTest::newRow("leftover, seven") << left << "" << 6 << leftWild << "Quorvex Workshop-aB3xZ9q" << false;
        QTest::newRow("leftover in small letters") << left << "" << 6 << leftWild << "quorvex workshop-abcdef"
                                                   << true;
        // At 23 characters the length is right; only the 16th, "-" instead of "p", tells it apart.
        QTest::newRow("leftover of another program") << left << "" << 6 << leftWild << "Quorvex Worksho--abcdef"
                                                     << false;
    }

    void matchesAsTheWildcard()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, middle);
        QFETCH(QString, wildcard);
        QFETCH(QString, name);
        QFETCH(bool, expected);
        // Checks the row itself first: an expected value that disagrees with Qt's wildcard fails
        // here, before FileNames is asked.
        QCOMPARE(QDir::match(QStringList{wildcard}, name), expected);
        QCOMPARE(FileNames::matches(name, start, end, middle), expected);
    }

    // The same entries, in the same order, as the folder's listing through the name filter.
    void entriesAsTheNameFilter()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir dir(tmp.path());
        for (const char *file : {"quorvex_snapshot_b.db", "QUORVEX_SNAPSHOT_A.DB", "quorvex_snapshot_a.db.lock",
                                 "quorvex_snapshot_c.db.lock", "quorvex.db", "quorvex.db.restore_2",
                                 "quorvex.db.restore_1", "Quorvex Workshop-fileab", "Inter-Regular.otf",
                                 "Roboto-Bold.TTF", "leeme.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // "Quorvex Workshop-abc12" and "Quorvex Workshop-abc1234" miss the six characters by one
        // each way. "quorvex_snapshot_dir.db" fits a file pattern but is a folder, as "Quorvex
        // Workshop-fileab" above fits the folder pattern but is a file, so the filters must tell
        // them apart.
        for (const char *folder : {"Quorvex Workshop-abc123", "Quorvex Workshop-abc12", "Quorvex Workshop-abc1234",
                                   "quorvex_snapshot_dir.db", ".Quorvex Workshop-hidden"})
            QVERIFY(dir.mkdir(QString::fromLatin1(folder)));
        // The filters with QDir::Hidden let this file through, yet its leading dot keeps it from
        // matching the start.
        QFile hidden(dir.filePath(QStringLiteral(".quorvex_snapshot_h.db")));
        QVERIFY(hidden.open(QIODevice::WriteOnly));

        // The same pattern told twice: the wildcard goes to QDir::entryList, the start, end and
        // middle to FileNames::entries, and the filters to both.
        struct Case {
            QString start, end;
            qsizetype middle;
            QString wildcard;
            QDir::Filters filters;
        };
        const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
        const QList<Case> cases{
            {"quorvex_snapshot_", ".db", -1, "quorvex_snapshot_*.db", files},
            {"quorvex_snapshot_", ".db.lock", -1, "quorvex_snapshot_*.db.lock", files},
            {"quorvex.db.restore_", "", -1, "quorvex.db.restore_*", files},
            {"Quorvex Workshop-", "", 6, "Quorvex Workshop-??????", QDir::Dirs | QDir::Hidden},
            {"", ".otf", -1, "*.otf", QDir::Files},
            {"", ".ttf", -1, "*.ttf", QDir::Files},
        };
        for (const Case &c : cases) {
            // Without QDir::CaseSensitive among the filters, name filters ignore case, so
            // "QUORVEX_SNAPSHOT_A.DB" is expected too.
            const QStringList expected = dir.entryList({c.wildcard}, c.filters, QDir::Name);
            // Two empty lists would be equal and prove nothing, so each case must find at least
            // one entry.
            QVERIFY2(!expected.isEmpty(), qPrintable(c.wildcard));
            QCOMPARE(FileNames::entries(dir, c.start, c.end, c.filters, QDir::Name, c.middle), expected);
        }
    }
};

QTEST_MAIN(TstFileNames)
#include "tst_file_names.moc"

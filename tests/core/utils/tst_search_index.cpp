// The folded search index of the customer and device lists: what a typed text finds, row by row,
// compared with folding each field on its own.
#include "core/utils/search_index.h"
#include "core/utils/text_fold.h"

#include <QtTest>

namespace {

using Filas = QList<QStringList>;

// The row numbers expected in find_data() are positions in this list, so a new row belongs at the
// end, and one holding an "a" also changes the "every row with an a" case. Row 5 is all empty and
// no search may return it.
const Filas kFilas{
    {"Ana María", "099 123 456", "ana@correo.com"},
    {"JOSÉ ÑANDÚ", "+598 2 400", ""},
    {"Zoë", "", "zoe@MAIL.uy"},
    {"Straße", "Köln", "Ça va"},
    {QString("con") + QChar(0x1F) + "marca", "", ""},
    {"", "", ""},
};

// endRow() comes after all the fields of a row, empty ones included, which keeps the row numbers
// of the index equal to the positions in filas.
SearchIndex indice(const Filas &filas)
{
    SearchIndex::Builder b(filas.size());
    for (const QStringList &f : filas) {
        for (const QString &campo : f)
            b.addField(campo);
        b.endRow();
    }
    return std::move(b).build();
}

// The plain way: one field folded at a time.
QList<qsizetype> esperadas(const Filas &filas, const QString &typed)
{
    // A text contains the empty string, so without the isEmpty() test below an empty search would
    // expect every row instead of none.
    const QString aguja = TextFold::fold(typed);
    QList<qsizetype> out;
    for (qsizetype i = 0; i < filas.size(); ++i)
        for (const QString &campo : filas[i])
            if (!aguja.isEmpty() && TextFold::fold(campo).contains(aguja)) {
                out << i;
                // Leaves only the loop over fields, so a row that matches in two fields is listed
                // once.
                break;
            }
    return out;
}

} // namespace

class TstSearchIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void find_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qsizetype>>("rows");
        QTest::newRow("case") << "ANA" << QList<qsizetype>{0};
        QTest::newRow("accents stored") << "jose nandu" << QList<qsizetype>{1};
        QTest::newRow("accents typed") << "MARÍA" << QList<qsizetype>{0};
        QTest::newRow("diaeresis") << "zoe" << QList<qsizetype>{2};
        QTest::newRow("cedilla and umlaut") << "ca va" << QList<qsizetype>{3};
        QTest::newRow("every row with an a") << "a" << QList<qsizetype>{0, 1, 2, 3, 4};
        QTest::newRow("phone digits") << "2 4" << QList<qsizetype>{1};
        // Row 0 has a phone ending in "456" next to a mail starting with "ana"; fields joined with
        // nothing between them would match here.
        QTest::newRow("never across two fields") << "456ana" << QList<qsizetype>{};
        QTest::newRow("a stored mark is a blank") << "con marca" << QList<qsizetype>{4};
        // Row 4 stores this very character, yet typing it must not find that row.
        QTest::newRow("a typed mark finds nothing") << QString(QChar(0x1F)) << QList<qsizetype>{};
        QTest::newRow("a row mark finds nothing") << QString(QChar(0x1E)) << QList<qsizetype>{};
        QTest::newRow("empty finds nothing") << "" << QList<qsizetype>{};
    }

    void find()
    {
        QFETCH(QString, typed);
        QFETCH(QList<qsizetype>, rows);
        const SearchIndex index = indice(kFilas);
        QCOMPARE(index.rowCount(), kFilas.size());
        const QString needle = SearchIndex::foldNeedle(typed);
        QCOMPARE(index.find(needle), rows);
        // Narrowing a list of rows gives the rows of that list that match.
        const QList<qsizetype> pares{0, 2, 4};
        // For "a" the rows 0, 1, 2, 3, 4 narrow to 0, 2, 4; for "jose nandu" row 1 is not in the
        // list and nothing is left.
        QList<qsizetype> paresQueCoinciden;
        for (qsizetype r : rows)
            if (pares.contains(r))
                paresQueCoinciden << r;
        QCOMPARE(index.find(needle, pares), paresQueCoinciden);
        for (qsizetype i = 0; i < kFilas.size(); ++i)
            QCOMPARE(index.rowMatches(i, needle), rows.contains(i));
        // A row number just outside either end is answered with false.
        QVERIFY(!index.rowMatches(-1, needle));
        QVERIFY(!index.rowMatches(kFilas.size(), needle));
    }

    // Many rows with accented and plain fields: every search is the plain search.
    void muchasFilas()
    {
        // The names repeat every seven rows with the row number attached, so "pena49" finds
        // "peña492" (492 leaves 2 when divided by 7), while "4999" stands in both the name and the
        // phone of the last row.
        Filas filas;
        const QStringList nombres{"Ñandú", "Pérez", "peña", "Ómnibus", "Smith", "ÇA", "gómez"};
        for (int i = 0; i < 5000; ++i)
            filas << QStringList{nombres[i % nombres.size()] + QString::number(i), QStringLiteral("09%1").arg(i), ""};
        const SearchIndex index = indice(filas);
        QCOMPARE(index.rowCount(), filas.size());
        for (const char *typed : {"n", "nandu1", "PEREZ", "pena49", "omni", "ca", "099", "4999", "zz"})
            QCOMPARE(index.find(SearchIndex::foldNeedle(QString::fromUtf8(typed))),
                     esperadas(filas, QString::fromUtf8(typed)));
    }
};

QTEST_GUILESS_MAIN(TstSearchIndex)
#include "tst_search_index.moc"

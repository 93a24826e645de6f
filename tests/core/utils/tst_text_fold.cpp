// The search folding: the quick way for Latin-1 texts gives what the general way gives, and
// folding into a buffer gives what folding to a new text gives; sorting by name keeps its ties.
#include "core/utils/text_fold.h"

#include <QtTest>

#include <algorithm>
#include <random>

class TstTextFold : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A letter beyond Latin-1 ("ā", folding to "a") sends a text down the general way; the same
    // text without it takes the table. Both must agree for every Latin-1 character.
    void latin1TableAgreesWithTheGeneralWay()
    {
        const QString general = QStringLiteral("ā");
        for (int i = 0; i < 256; ++i) {
            const QString s = QStringLiteral("x") + QChar(char16_t(i)) + QStringLiteral("Y");
            QCOMPARE(TextFold::fold(s) + QStringLiteral("a"), TextFold::fold(s + general));
        }
        for (const QString &s : {QStringLiteral("Muñoz Pérez"), QStringLiteral("PANTALLA ÁMBAR ¼ µ ß"),
                                 QStringLiteral("Façade «Sur» ¨´¸"), QStringLiteral("ÑANDÚ ÿ ÆØÅ")})
            QCOMPARE(TextFold::fold(s) + QStringLiteral("a"), TextFold::fold(s + general));
    }

    void foldsCaseAndAccents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("ascii") << "Batería Samsung" << "bateria samsung";
        QTest::newRow("ñ") << "ÑANDÚ" << "nandu";
        QTest::newRow("ü ç") << "Pingüino Façade" << "pinguino facade";
        QTest::newRow("beyond Latin-1") << "Łódź" << "łodz";
        QTest::newRow("ascii marks") << "A-Z [az] @`{" << "a-z [az] @`{";
        QTest::newRow("empty") << "" << "";
    }
    void foldsCaseAndAccents()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(TextFold::fold(text), folded);
        // Folding into a buffer that already holds text gives the same, after what was there.
        QString buffer = QStringLiteral("Ya");
        TextFold::appendFolded(text, buffer);
        QCOMPARE(buffer, QStringLiteral("Ya") + folded);
    }

    // Sorting by name: folded name first, then the exact name, then the caller's rule, then the
    // order the items came in; checked on every neighbouring pair of a shuffled list full of ties.
    // A text that shows nothing is blank, whatever invisible characters make it up; one visible
    // character among them is enough for a name.
    void tellsBlankTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("spaces, tab, no-break space") << QStringLiteral(" \t\u00A0\u3000 ") << true;
        QTest::newRow("zero-width space") << QStringLiteral("\u200B") << true;
        QTest::newRow("byte-order mark") << QStringLiteral("\uFEFF") << true;
        QTest::newRow("direction marks") << QStringLiteral("\u200E\u200F") << true;
        QTest::newRow("joiners and isolates") << QStringLiteral("\u200C\u200D\u2060\u2066\u2069") << true;
        QTest::newRow("soft hyphen, Mongolian separator") << QStringLiteral("\u00AD\u180E") << true;
        QTest::newRow("control characters") << QStringLiteral("\u0001\u007F\u0085") << true;
        QTest::newRow("variation selector, Hangul filler, blank Braille")
            << QStringLiteral("\uFE0F\u3164\u2800") << true;
        QTest::newRow("tag characters beyond the first plane")
            << QString::fromUcs4(U"\U000E0020\U000E0041\U000E007F") << true;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << true;
        QTest::newRow("a letter") << QStringLiteral("a") << false;
        QTest::newRow("a name after invisible characters") << QStringLiteral("\uFEFF\u200BAna") << false;
        QTest::newRow("a digit") << QStringLiteral("\u200E7") << false;
        QTest::newRow("an emoji") << QString::fromUcs4(U"\U0001F600") << false;
        QTest::newRow("a mark on a letter") << QStringLiteral("n\u0303") << false;
    }
    void tellsBlankTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(TextFold::enBlanco(text), blank);
    }

    void sortsByNameWithItsTies()
    {
        struct Item {
            QString nombre;
            int prioridad; // the caller's rule: lower first
            int llegada;
        };
        const QStringList nombres{"Batería", "bateria", "BATERÍA", "Batería", "Ñandú", "nandu", "Nandu", "Zócalo",
                                  "",        "  ",      "a",       "Á",       "Łódź",  "lodz", "Batería 2", "Bateri"};
        QList<Item> items;
        std::mt19937 azar(7);
        for (int i = 0; i < 700; ++i)
            items.append({nombres.at(int(azar() % nombres.size())), int(azar() % 3), i});
        std::shuffle(items.begin(), items.end(), azar);
        for (int i = 0; i < items.size(); ++i)
            items[i].llegada = i;
        TextFold::sortByName(
            items, [](const Item &x) -> const QString & { return x.nombre; },
            [](const Item &a, const Item &b) { return a.prioridad < b.prioridad; });
        QCOMPARE(items.size(), 700);
        for (int i = 1; i < items.size(); ++i) {
            const Item &a = items.at(i - 1);
            const Item &b = items.at(i);
            const int plegado = TextFold::fold(a.nombre).compare(TextFold::fold(b.nombre));
            QVERIFY2(plegado <= 0, qPrintable(a.nombre + " / " + b.nombre));
            if (plegado < 0)
                continue;
            const int exacto = a.nombre.compare(b.nombre);
            QVERIFY2(exacto <= 0, qPrintable(a.nombre + " / " + b.nombre));
            if (exacto < 0)
                continue;
            QVERIFY(a.prioridad <= b.prioridad);
            if (a.prioridad == b.prioridad)
                QVERIFY(a.llegada < b.llegada);
        }
    }
};

QTEST_GUILESS_MAIN(TstTextFold)
#include "tst_text_fold.moc"

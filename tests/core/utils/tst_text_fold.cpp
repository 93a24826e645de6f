// The search folding: the quick way for Latin-1 texts gives what the general way gives, and
// folding into a buffer gives what folding to a new text gives.
#include "core/utils/text_fold.h"

#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TstTextFold)
#include "tst_text_fold.moc"

// The pool that keeps a long list's texts end to end: each text reads back exactly as a text of
// its own would, whatever the bytes, and stays so while the pool grows.
#include "core/utils/text_pool.h"

#include <QtTest>

class TstTextPool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesLikeFromUtf8_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ascii") << QByteArray("Juan Pérez");
        QTest::newRow("accents") << QByteArray("Mu\xc3\xb1oz \xc3\x81lvarez");
        QTest::newRow("byte-order mark first") << QByteArray("\xef\xbb\xbfHola");
        QTest::newRow("beyond the basic plane") << QByteArray("tel \xf0\x9f\x93\xb1 ok");
        QTest::newRow("invalid byte") << QByteArray("a\xff" "b");
        QTest::newRow("cut sequence at the end") << QByteArray("ma\xc3");
        QTest::newRow("zero byte inside") << QByteArray("a\0b", 3);
    }
    void decodesLikeFromUtf8()
    {
        QFETCH(QByteArray, utf8);
        TextPool pool;
        const TextPool::Tramo antes = pool.addUtf8("Ana");
        const TextPool::Tramo t = pool.addUtf8(utf8);
        const TextPool::Tramo despues = pool.add(QStringLiteral("Ñu"));
        QCOMPARE(pool.text(t), QString::fromUtf8(utf8));
        QCOMPARE(pool.text(antes), QStringLiteral("Ana"));
        QCOMPARE(pool.text(despues), QStringLiteral("Ñu"));
    }

    // Thousands of texts without a reserve: every one still reads back after the buffer moved.
    void textsSurviveGrowth()
    {
        TextPool pool;
        QList<TextPool::Tramo> tramos;
        for (int i = 0; i < 5000; ++i)
            tramos.append(i % 2 ? pool.addUtf8(QByteArray("cliente ") + QByteArray::number(i) + "\xc3\xa9")
                                : pool.add(QStringLiteral("equipo %1").arg(i)));
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(pool.text(tramos[i]),
                     i % 2 ? QStringLiteral("cliente %1é").arg(i) : QStringLiteral("equipo %1").arg(i));
    }
};

QTEST_GUILESS_MAIN(TstTextPool)
#include "tst_text_pool.moc"

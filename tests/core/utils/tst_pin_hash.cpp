// The PIN key derivation (PBKDF2-HMAC-SHA256) gives byte for byte what Qt's own PBKDF2 gives and
// the published test vector, so every stored PIN still verifies.
#include "core/utils/pin_hash.h"

#include <QPasswordDigestor>
#include <QtTest>

class TstPinHash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void igualQueQt_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iteraciones");
        const QByteArray sal16 = QByteArray::fromHex("8f1e2d3c4b5a69788796a5b4c3d2e1f0");
        QTest::newRow("pin de cuatro, una vuelta") << "1234" << sal16 << 1;
        QTest::newRow("dos vueltas") << "1234" << sal16 << 2;
        QTest::newRow("las vueltas del programa") << "908172" << sal16 << 50000;
        QTest::newRow("pin vacío") << "" << sal16 << 10;
        QTest::newRow("sal vacía") << "4321" << QByteArray() << 10;
        QTest::newRow("sal larga") << "4321" << QByteArray(200, '\xA5') << 3;
        QTest::newRow("texto no ASCII") << "ñandú-€" << sal16 << 7;
        QTest::newRow("clave más larga que el bloque") << QString(100, QLatin1Char('9')) << sal16 << 5;
    }

    void igualQueQt()
    {
        QFETCH(QString, pin);
        QFETCH(QByteArray, salt);
        QFETCH(int, iteraciones);
        const QByteArray esperado = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt,
                                                                      iteraciones, PinHash::kHashBytes);
        QCOMPARE(PinHash::derivar(pin, salt, iteraciones).toHex(), esperado.toHex());
    }

    // RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" with "salt", one round (first 32 bytes).
    void vectorPublicado()
    {
        QCOMPARE(PinHash::derivar(QStringLiteral("passwd"), QByteArrayLiteral("salt"), 1).toHex(),
                 QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
    }
};

QTEST_MAIN(TstPinHash)
#include "tst_pin_hash.moc"

// The texts of the order detail page: elapsed days, short dates.
#include "modules/ordenes/orden_vista.h"

#include <QtTest>

// Checks the elapsed-days text, the short date and the same-day test against fixed dates, so no
// result depends on the day the test runs.
class TestOrdenVista : public QObject {
    Q_OBJECT
private slots:
    void diasTranscurridos_data();
    void diasTranscurridos();
    void fechaCortaConMesesPropios();
};

void TestOrdenVista::diasTranscurridos_data()
{
    QTest::addColumn<int>("horas");
    QTest::addColumn<QString>("texto");
    QTest::newRow("23 h") << 23 << "Ingresó hoy";
    QTest::newRow("25 h") << 25 << "1 día transcurrido";
    QTest::newRow("49 h") << 49 << "2 días transcurridos";
}

void TestOrdenVista::diasTranscurridos()
{
    QFETCH(int, horas);
    QFETCH(QString, texto);
    const QDateTime ahora(QDate(2024, 3, 10), QTime(15, 0));
    // 23 hours before 15:00 on 10 March falls on the day before, yet the text expected is "Ingresó
    // hoy": full 24-hour spans count, not calendar dates.
    QCOMPARE(OrdenVista::diasTranscurridos(ahora.addSecs(-qint64(horas) * 3600), ahora), texto);
}

void TestOrdenVista::fechaCortaConMesesPropios()
{
    const QStringList meses{"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"};
    // Months count from 1 and the list from 0, so m = 9 reads meses[8] and expects "5 sept 2024".
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(OrdenVista::fechaCorta(QDateTime(QDate(2024, m, 5), QTime(9, 0))),
                 QStringLiteral("5 %1 2024").arg(meses[m - 1]));
    QVERIFY(OrdenVista::mismoDia(QDateTime(QDate(2024, 1, 1), QTime(9, 0)), QDateTime(QDate(2024, 1, 1), QTime(15, 0))));
}

QTEST_GUILESS_MAIN(TestOrdenVista)
#include "tst_orden_vista.moc"

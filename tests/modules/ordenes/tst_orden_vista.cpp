// The texts and colours of the order detail page: state badge, elapsed days, short dates.
#include "modules/ordenes/orden_vista.h"

#include <QtTest>

class TestOrdenVista : public QObject {
    Q_OBJECT
private slots:
    void estado_data();
    void estado();
    void diasTranscurridos_data();
    void diasTranscurridos();
    void fechaCortaConMesesPropios();
};

void TestOrdenVista::estado_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QColor>("color");
    // The five states take the board's colours; keys of older versions keep their own.
    QTest::newRow("listo") << "listo"
                           << "LISTO" << QColor(0x10B981);
    QTest::newRow("LISTO") << "LISTO"
                           << "LISTO" << QColor(0x10B981);
    QTest::newRow("recepcion") << "recepcion"
                               << "RECEPCIÓN" << QColor(0x0D9488);
    QTest::newRow("en_proceso") << "en_proceso"
                                << "EN PROCESO" << QColor(0xF59E0B);
    QTest::newRow("entregado") << "entregado"
                               << "ENTREGADO" << QColor(0x6B7280);
    QTest::newRow("suspendido") << "suspendido" << "SUSPENDIDO" << QColor(0xEF4444);
    QTest::newRow("diagnostico") << "diagnostico"
                                 << "DIAGNÓSTICO" << QColor(0x4C73E6);
    QTest::newRow("cancelado") << "cancelado"
                               << "CANCELADO" << QColor(0xEF4444);
    QTest::newRow("ajena") << "en_revision"
                           << "EN_REVISION" << QColor(0x9E9E9E);
}

void TestOrdenVista::estado()
{
    QFETCH(QString, clave);
    QFETCH(QString, texto);
    QFETCH(QColor, color);
    QCOMPARE(OrdenVista::estado(clave).texto, texto);
    QCOMPARE(OrdenVista::estado(clave).color, color);
}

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
    QCOMPARE(OrdenVista::diasTranscurridos(ahora.addSecs(-qint64(horas) * 3600), ahora), texto);
}

void TestOrdenVista::fechaCortaConMesesPropios()
{
    const QStringList meses{"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"};
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(OrdenVista::fechaCorta(QDateTime(QDate(2024, m, 5), QTime(9, 0))),
                 QStringLiteral("5 %1 2024").arg(meses[m - 1]));
    QVERIFY(OrdenVista::mismoDia(QDateTime(QDate(2024, 1, 1), QTime(9, 0)), QDateTime(QDate(2024, 1, 1), QTime(15, 0))));
}

QTEST_GUILESS_MAIN(TestOrdenVista)
#include "tst_orden_vista.moc"

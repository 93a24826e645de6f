// The order detail page's state badge: the table's name in upper case and colour, keys of older
// versions with their own.
#include "core/records/estado_orden_vista.h"

#include <QtTest>

class TestEstadoOrdenVista : public QObject {
    Q_OBJECT
private slots:
    void estado_data();
    void estado();
};

void TestEstadoOrdenVista::estado_data()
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

void TestEstadoOrdenVista::estado()
{
    QFETCH(QString, clave);
    QFETCH(QString, texto);
    QFETCH(QColor, color);
    QCOMPARE(EstadoOrdenVista::estado(clave).texto, texto);
    QCOMPARE(EstadoOrdenVista::estado(clave).color, color);
}

QTEST_GUILESS_MAIN(TestEstadoOrdenVista)
#include "tst_estado_orden_vista.moc"

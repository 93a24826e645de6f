// Finding a folded search text in stored UTF-8 text: the same answer as folding the whole text
// with TextFold and searching it, for plain ASCII, accented Latin letters, letters that fold to
// two, combining marks, other scripts and damaged bytes.
#include "core/utils/text_fold.h"
#include "core/utils/text_fold_find.h"

#include <QtTest>

class TstTextFoldFind : public QObject {
    Q_OBJECT
private slots:
    void comoPlegarTodoYBuscar_data();
    void comoPlegarTodoYBuscar();
    void bytesDanados();
};

void TstTextFoldFind::comoPlegarTodoYBuscar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("busqueda"); // as typed; folded before the search
    QTest::addColumn<qsizetype>("en");     // byte offset in the folded text, -1: not found
    QTest::newRow("ascii al principio") << "Pantalla rota" << "PANT" << qsizetype(0);
    QTest::newRow("ascii dentro") << "Pantalla rota" << "rota" << qsizetype(9);
    QTest::newRow("ascii no esta") << "Pantalla rota" << "rotas" << qsizetype(-1);
    QTest::newRow("busqueda con acento en ascii") << "Bateria" << "batería" << qsizetype(0);
    QTest::newRow("acentos y eñe") << "Núñez Ñandú" << "nandu" << qsizetype(6);
    QTest::newRow("mayusculas acentuadas") << "ÉXITO total" << "exito t" << qsizetype(0);
    QTest::newRow("latin extendido") << "Łódź Čech" << "cech" << qsizetype(6);
    QTest::newRow("marca combinante suelta") << "Jose\u0301 Pe\u0301rez" << "jose perez" << qsizetype(0);
    QTest::newRow("griego") << "ΣΟΦΙΑ" << "σοφια" << qsizetype(0);
    QTest::newRow("emoji antes") << "🔧 Pantalla" << "pantalla" << qsizetype(5);
    QTest::newRow("ligadura de compatibilidad") << "ﬁbra" << "fib" << qsizetype(0);
    // Each of these folds to some 30 bytes from 3: more than the room kept per byte of text.
    QTest::newRow("plegado mas largo que el texto") << QString(40, QChar(0xFDFA)) + QStringLiteral(" Fin") << "fin"
                                                    << qsizetype(TextFold::fold(QString(40, QChar(0xFDFA))).toUtf8().size() + 1);
    QTest::newRow("busqueda vacia") << "algo" << "" << qsizetype(0);
    QTest::newRow("texto vacio") << "" << "a" << qsizetype(-1);
}

void TstTextFoldFind::comoPlegarTodoYBuscar()
{
    QFETCH(QString, texto);
    QFETCH(QString, busqueda);
    QFETCH(qsizetype, en);
    const QByteArray aguja = TextFold::fold(busqueda).toUtf8();
    const QByteArray plegado = TextFold::fold(texto).toUtf8();
    QCOMPARE(plegado.indexOf(aguja), en);
    QCOMPARE(TextFoldFind::find(texto.toUtf8(), aguja), en);
}

void TstTextFoldFind::bytesDanados()
{
    // A text that is not UTF-8 neither crashes nor reads past its end; what is readable is found.
    const QByteArray danado("Pant\xC3" "alla \xF0\x9F" "rota \xE2", 16);
    QVERIFY(TextFoldFind::find(danado, QByteArray("rota")) > 0);
    QVERIFY(TextFoldFind::find(danado, QByteArray("alla")) > 0);
    QCOMPARE(TextFoldFind::find(QByteArrayView(danado).first(5), QByteArray("alla")), qsizetype(-1));
}

QTEST_MAIN(TstTextFoldFind)
#include "tst_text_fold_find.moc"

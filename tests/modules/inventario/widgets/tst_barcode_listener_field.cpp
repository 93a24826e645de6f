/*
 * Checks that a quick run of keystrokes closed by Enter in a line edit is reported as a barcode,
 * while keys typed at a hand's pace stay plain text. Tests describe the typing as small text
 * scripts, which one of two helpers turns into key events: one advances a fake clock owned by the
 * test, the other stamps each event with its own time while real time passes. A test that plays a
 * script builds its own field and connects its receiver first, plays the keys, and then runs the
 * event loop before looking at results, because the code is expected after the Enter has been
 * handled, not during it.
 */
#include "shared/widgets/barcode_listener.h"
#include "modules/inventario/widgets/barcode_listener_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Plays a key script on the field with the field's clock moved by each step's gap. A step is
// "<key>@<ms since the previous key>"; the key is one character, or SP (space), RET (main Enter),
// PAD (keypad Enter), SHIFT, or REP:<c> (an auto-repeated key-down of <c>).
void tocar(QLineEdit *editor, qint64 &reloj, const QString &guion)
{
    const QStringList pasos = guion.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &paso : pasos) {
        // Searching from the right leaves "@" usable as a key: "@@10" splits into the key "@" and
        // a gap of 10.
        const int at = paso.lastIndexOf(QLatin1Char('@'));
        const QString tecla = paso.left(at);
        // The clock moves before the key is sent, so the gap belongs to the key that follows it:
        // with the clock at 100000, "1@10 2@10" delivers the keys at 100010 and 100020. Nothing
        // really waits.
        reloj += paso.mid(at + 1).toLongLong();
        if (tecla == QLatin1String("RET")) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (tecla == QLatin1String("PAD")) {
            QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (tecla == QLatin1String("SHIFT")) {
            QTest::keyClick(editor, Qt::Key_Shift);
        } else if (tecla == QLatin1String("SP")) {
            QTest::keyClick(editor, Qt::Key_Space, Qt::NoModifier);
        } else if (tecla.startsWith(QLatin1String("REP:"))) {
            const QString c = tecla.mid(4);
            // Built by hand because the last argument, the auto-repeat flag, has to be true. The
            // key code takes the upper-case character, as Qt numbers its letter keys, while the
            // text keeps the case of the script. Only the key-down is sent.
            QKeyEvent repetida(QEvent::KeyPress, c.at(0).toUpper().unicode(), Qt::NoModifier, c, true);
            QCoreApplication::sendEvent(editor, &repetida);
        } else {
            QTest::keyClick(editor, tecla.at(0).toLatin1());
        }
    }
}

// Characters typed at one gap each, e.g. rafaga("12345", 10) → "1@10 2@10 3@10 4@10 5@10".
QString rafaga(const QString &chars, int gap)
{
    QStringList out;
    // A blank is written as SP because the script itself is split at spaces; a literal one would
    // vanish as a separator.
    for (const QChar c : chars)
        out << (c == QLatin1Char(' ') ? QStringLiteral("SP") : QString(c)) + QLatin1Char('@') + QString::number(gap);
    return out.join(QLatin1Char(' '));
}

// Plays a key script whose keys carry the window system's own times, on the real clock. A step
// is "<c>@<ms after the previous key>" (RET: main Enter); "HOLD:<ms>" holds the program that long
// between two keys, then lets the event loop run (the clear timer's moment comes first), as a
// repaint or a slow disk does while the scanner keeps typing into the queue.
void tocarConHoraPropia(QLineEdit *editor, const QString &guion)
{
    quint64 hora = 5000000;
    for (const QString &paso : guion.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (paso.startsWith(QLatin1String("HOLD:"))) {
            // The hold passes in real time but leaves hora alone. The next key therefore claims
            // only its own gap: in "1@10 HOLD:400 2@10" the 2 is handled at least 400 ms after the
            // 1, yet its timestamp is just 10 ms later.
            QThread::msleep(paso.mid(5).toULong());
            QCoreApplication::processEvents();
            continue;
        }
        const int at = paso.lastIndexOf(QLatin1Char('@'));
        const QString tecla = paso.left(at);
        hora += paso.mid(at + 1).toULongLong();
        const bool enter = tecla == QLatin1String("RET");
        const QString texto = enter ? QStringLiteral("\r") : tecla;
        const int codigo = enter ? int(Qt::Key_Return) : int(texto.at(0).toUpper().unicode());
        // Press and release share one timestamp, so the gaps in the script are measured from press
        // to press.
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent evento(tipo, codigo, Qt::NoModifier, texto);
            evento.setTimestamp(hora);
            QCoreApplication::sendEvent(editor, &evento);
        }
    }
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls its partner once per row, so the column
// names and types declared there must match the QFETCH lines of the partner.
class TstBarcodeListenerField : public QObject {
    Q_OBJECT
private slots:
    void reconoceSoloRafagasDeEscaner_data();
    void reconoceSoloRafagasDeEscaner();
    void cuentaElHuecoConLaHoraDeCadaTecla_data();
    void cuentaElHuecoConLaHoraDeCadaTecla();
    void elCodigoReemplazaLoQueHabiaEnElCampo();
    void elReceptorPuedeCerrarElCampo();
    void campoBorradoAntesDeEntregarNoLlamaANadie();
    void tomaElFocoAlMostrarseSiSeLePide();
    void escuchaUnaCajaDeTextoCualquiera();
};

void TstBarcodeListenerField::reconoceSoloRafagasDeEscaner_data()
{
    QTest::addColumn<QString>("guion");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("texto"); // the field's text afterwards
    QTest::addColumn<QString>("resto"); // the burst still collected

    QTest::newRow("cinco a 10 ms") << rafaga("12345", 10) + " RET@10" << QStringList{"12345"} << "12345"
                                   << "";
    QTest::newRow("tres caracteres no bastan") << rafaga("123", 10) + " RET@10" << QStringList{} << "123"
                                               << "";
    QTest::newRow("cuatro es el minimo") << rafaga("1234", 10) + " RET@10" << QStringList{"1234"} << "1234"
                                         << "";
    QTest::newRow("blancos en los extremos se recortan")
        << rafaga(" 1234 ", 10) + " RET@10" << QStringList{"1234"} << "1234"
        << "";
    // The slow keys give no code, so the field keeps its text untouched, outer blanks included.
    // The Enter still leaves the collected burst empty.
    QTest::newRow("a mano, 100 ms entre teclas") << rafaga(" 1234 ", 100) + " RET@100" << QStringList{} << " 1234 "
                                                 << "";
    QTest::newRow("enter tardio") << rafaga("1234", 10) + " RET@250" << QStringList{} << "1234"
                                  << "";
    // The 60 ms before the 1 cuts off "AB", so the code is "1234". The field also ends as "1234"
    // and not "AB1234", because a recognised code replaces the whole text.
    QTest::newRow("pausa de 60 ms empieza otra rafaga")
        << "A@10 B@10 1@60 2@10 3@10 4@10 RET@10" << QStringList{"1234"} << "1234"
        << "";
    // Shift adds no character but does count as a key: 1 and 2 are 20 ms apart, with no single gap
    // above 10 ms.
    QTest::newRow("teclas sin caracter cuentan solo para el hueco")
        << "1@10 SHIFT@10 2@10 3@10 4@10 RET@10" << QStringList{"1234"} << "1234"
        << "";
    // Shift keys every 40 ms keep the burst alive by the gap rule, but 200 ms without a
    // character drop what was collected.
    QTest::newRow("200 ms sin caracter vacian el buffer")
        << rafaga("1234", 10) + " SHIFT@40 SHIFT@40 SHIFT@40 SHIFT@40 SHIFT@40 RET@10" << QStringList{} << "1234"
        << "";
    // X11 flags the second of two equal keys of a fast burst as auto-repeat: it is a digit of
    // the code all the same.
    QTest::newRow("repeticiones cuentan") << "1@10 2@10 REP:2@10 3@10 4@10 RET@10" << QStringList{"12234"} << "12234"
                                          << "";
    QTest::newRow("codigo con digitos repetidos")
        << "7@5 REP:7@5 9@5 0@5 REP:0@5 REP:0@5 1@5 REP:1@5 REP:1@5 2@5 REP:2@5 REP:2@5 3@5 RET@5"
        << QStringList{"7790001112223"} << "7790001112223"
        << "";
    // The one row that expects a remainder: the keypad Enter neither reports the burst nor
    // discards it, so the four digits are still collected at the end.
    QTest::newRow("enter del teclado numerico no cierra") << rafaga("1234", 10) + " PAD@10" << QStringList{} << "1234"
                                                          << "1234";
    QTest::newRow("dos rafagas seguidas")
        << rafaga("1111", 10) + " RET@10 2@300 2@10 2@10 2@10 RET@10" << QStringList{"1111", "2222"} << "2222"
        << "";
    QTest::newRow("codigo de orden en minusculas")
        << rafaga("ord-20250301-007", 5) + " RET@5" << QStringList{"ord-20250301-007"} << "ord-20250301-007"
        << "";
}

void TstBarcodeListenerField::reconoceSoloRafagasDeEscaner()
{
    QFETCH(QString, guion);
    QFETCH(QStringList, codigos);
    QFETCH(QString, texto);
    QFETCH(QString, resto);

    // Declared before the field, whose clock function holds a reference to it, so that it is
    // destroyed after the field.
    qint64 reloj = 100000;
    BarcodeListenerField campo;
    campo.setCronometro([&reloj] { return reloj; });
    campo.show();
    QSignalSpy spy(&campo, &BarcodeListenerField::barcodeScanned);

    tocar(campo.lineEdit(), reloj, guion);
    // Delivers the codes that are still pending; without it the spy could be read too early.
    QCoreApplication::processEvents();

    QStringList recibidos;
    for (const QList<QVariant> &llamada : spy)
        recibidos << llamada.at(0).toString();
    QCOMPARE(recibidos, codigos);
    QCOMPARE(campo.text(), texto);
    QCOMPARE(campo.lineEdit()->text(), texto);
    QCOMPARE(campo.buffer(), resto);
}

void TstBarcodeListenerField::cuentaElHuecoConLaHoraDeCadaTecla_data()
{
    QTest::addColumn<QString>("guion");
    QTest::addColumn<QStringList>("codigos");

    // The 13-digit code is cut after its seventh digit so that the hold falls in the middle. By
    // the timestamps the two halves are 10 ms apart, so they must come out as one code.
    const QString primera = rafaga("7790001", 10);
    const QString segunda = rafaga("112223", 10) + " RET@10";
    QTest::newRow("programa retenido a mitad del codigo")
        << primera + " HOLD:400 " + segunda << QStringList{"7790001112223"};
    QTest::newRow("retenido antes del enter")
        << rafaga("7790001112223", 10) + " HOLD:400 RET@10" << QStringList{"7790001112223"};
    QStringList cargada; // a loaded machine: every key handled well after the previous one
    // Each digit is followed by a real hold of 70 ms, longer than the 60 ms pause that separates
    // bursts elsewhere in these tables. Only the timestamps, 10 ms apart, still show a single
    // burst.
    for (const QChar c : QStringLiteral("7790001112223"))
        cargada << QString(c) + QStringLiteral("@10 HOLD:70");
    QTest::newRow("maquina cargada") << cargada.join(QLatin1Char(' ')) + " RET@10" << QStringList{"7790001112223"};
    // Typed by hand while the program was held, all handled at once afterwards: still by hand.
    QTest::newRow("a mano, manejado de una vez") << rafaga("1234", 150) + " RET@150" << QStringList{};
    QTest::newRow("pausa de 60 ms, manejada de una vez")
        << "A@10 B@10 1@60 2@10 3@10 4@10 RET@10" << QStringList{"1234"};
    QTest::newRow("enter 250 ms despues, manejado de una vez") << rafaga("1234", 10) + " RET@250" << QStringList{};
    // The hold runs the event loop between the two codes, so the first can be delivered before the
    // second starts; the 400 ms stamped on the first 2 keeps the bursts apart.
    QTest::newRow("dos codigos con el programa retenido entre ellos")
        << rafaga("1111", 10) + " RET@10 HOLD:300 2@400 2@10 2@10 2@10 RET@10" << QStringList{"1111", "2222"};
}

void TstBarcodeListenerField::cuentaElHuecoConLaHoraDeCadaTecla()
{
    QFETCH(QString, guion);
    QFETCH(QStringList, codigos);

    BarcodeListenerField campo;
    campo.show();
    QSignalSpy spy(&campo, &BarcodeListenerField::barcodeScanned);

    tocarConHoraPropia(campo.lineEdit(), guion);
    QCoreApplication::processEvents();

    QStringList recibidos;
    for (const QList<QVariant> &llamada : spy)
        recibidos << llamada.at(0).toString();
    QCOMPARE(recibidos, codigos);
    // Rows without a code check only that nothing was reported; the guard also keeps last() from
    // being called on an empty list.
    if (!codigos.isEmpty())
        QCOMPARE(campo.text(), codigos.last());
}

void TstBarcodeListenerField::elCodigoReemplazaLoQueHabiaEnElCampo()
{
    qint64 reloj = 0;
    BarcodeListenerField campo;
    campo.setCronometro([&reloj] { return reloj; });
    campo.show();
    QString alRecibir;
    // Copies the field's text at the moment of the signal, which proves that the code has already
    // replaced "hola" when receivers run, and not just once everything has settled.
    connect(&campo, &BarcodeListenerField::barcodeScanned, &campo, [&](const QString &) { alRecibir = campo.text(); });

    tocar(campo.lineEdit(), reloj, rafaga("hola", 150));
    QCOMPARE(campo.text(), QStringLiteral("hola"));
    // The scanner starts after a pause of the hand typing.
    tocar(campo.lineEdit(), reloj, "O@300 " + rafaga("RD-20250301-012", 8) + " RET@8");
    QCoreApplication::processEvents();
    QCOMPARE(alRecibir, QStringLiteral("ORD-20250301-012"));
    QCOMPARE(campo.text(), QStringLiteral("ORD-20250301-012"));
}

void TstBarcodeListenerField::elReceptorPuedeCerrarElCampo()
{
    qint64 reloj = 0;
    // On the heap because the receiver deletes it. The field is its child and goes with it, in the
    // middle of its own signal.
    auto *ventana = new QWidget;
    auto *campo = new BarcodeListenerField(ventana);
    (new QVBoxLayout(ventana))->addWidget(campo);
    campo->setCronometro([&reloj] { return reloj; });
    ventana->show();
    QString recibido;
    connect(campo, &BarcodeListenerField::barcodeScanned, ventana, [&](const QString &c) {
        // The code is copied before the delete, since the argument may not outlive the field that
        // sent it.
        recibido = c;
        delete ventana; // a page that navigates away at once
    });
    QPointer<QWidget> vigilada(ventana);

    // The deletion has to wait for the event loop: the helper is still using the editor while it
    // plays the Enter.
    tocar(campo->lineEdit(), reloj, rafaga("98765", 10) + " RET@10");
    QCoreApplication::processEvents();
    QCOMPARE(recibido, QStringLiteral("98765"));
    QVERIFY(vigilada.isNull());
}

void TstBarcodeListenerField::campoBorradoAntesDeEntregarNoLlamaANadie()
{
    qint64 reloj = 0;
    auto *campo = new BarcodeListenerField;
    campo->setCronometro([&reloj] { return reloj; });
    int llamadas = 0;
    // The receiver outlives the field, so a count of zero can only come from the field's deletion
    // and not from a connection lost at the receiving end.
    QObject receptor;
    connect(campo, &BarcodeListenerField::barcodeScanned, &receptor, [&] { ++llamadas; });
    tocar(campo->lineEdit(), reloj, rafaga("12345", 10) + " RET@10");
    // Deleted after the Enter has been handled but before the event loop runs, which is the
    // interval in which a complete code is waiting to be delivered.
    delete campo;
    QCoreApplication::processEvents();
    QCOMPARE(llamadas, 0);
}

void TstBarcodeListenerField::tomaElFocoAlMostrarseSiSeLePide()
{
    QWidget ventana;
    auto *otro = new QLineEdit(&ventana);
    auto *campo = new BarcodeListenerField(&ventana);
    campo->setHint(QStringLiteral("Esperando escaneo..."));
    campo->setAutofocus(true);
    auto *col = new QVBoxLayout(&ventana);
    col->addWidget(otro);
    col->addWidget(campo);
    // Another widget asks for the focus first, so the check passes only if the field takes it over
    // when shown.
    otro->setFocus();
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    // Retried for a while, as the focus may arrive only after the window has become active.
    QTRY_VERIFY(campo->lineEdit()->hasFocus());
    QCOMPARE(campo->lineEdit()->placeholderText(), QStringLiteral("Esperando escaneo..."));
}

void TstBarcodeListenerField::escuchaUnaCajaDeTextoCualquiera()
{
    qint64 reloj = 0;
    QLineEdit caja;
    auto *escaner = new BarcodeListener(&caja);
    escaner->setCronometro([&reloj] { return reloj; });
    caja.show();
    QSignalSpy spy(escaner, &BarcodeListener::barcodeScanned);
    // The slow "xy" is hand typing; the A, 300 ms later, opens a burst that continues at 12 ms.
    // The result is one code, "A1B2C3", which also replaces "xy" in a plain line edit.
    tocar(&caja, reloj, "x@500 y@200 A@300 " + rafaga("1B2C3", 12) + " RET@12");
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("A1B2C3"));
    QCOMPARE(caja.text(), QStringLiteral("A1B2C3"));
}

// Generates a main() that creates a QApplication, which the widgets need. The .moc include after
// it is required because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstBarcodeListenerField)
#include "tst_barcode_listener_field.moc"

// The one-order export: the exact CSV bytes of both column sets, and the workbook read back by
// openpyxl (the reader spreadsheet users' scripts rely on).
#include "modules/ordenes/services/orden_export.h"
#include "support/lectores_externos.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Common ground for the orders below. The texts are chosen for the CSV rules: a separator inside
// the name, quotes inside the problem, and characters beyond ASCII, one of them an emoji. Total,
// discount, tax and subtotal are left unset for the callers.
Orden ordenBase()
{
    Orden o;
    o.id = 7;
    // With the id 7 this date gives the order number ORD-20240115-007 that the tests expect: the
    // day of entry, then the id padded to three digits.
    o.fechaIngreso = QDateTime(QDate(2024, 1, 15), QTime(10, 30));
    o.clienteNombre = QStringLiteral("Pérez; Hnos €");
    o.clienteTelefono = QStringLiteral("099");
    o.equipoMarca = QStringLiteral("Samsung");
    o.equipoModelo = QStringLiteral("A54 📱");
    o.problemaReportado = QStringLiteral("Pantalla \"rota\"");
    o.estado = QStringLiteral("en_proceso");
    o.costoManoObra = 150.0;
    o.costoRepuestos = 12.5;
    return o;
}

// With a discount: 16 columns.
Orden conDescuento()
{
    // Labour 150 plus parts 12.5 is 162.5, less the discount of 10 is 152.5. The subtotal is not
    // set here, yet the export is expected to show 162.5.
    Orden o = ordenBase();
    o.fechaEstimada = QDateTime(QDate(2024, 1, 18), QTime(9, 0));
    o.descuento = 10.0;
    o.total = 152.5;
    return o;
}

// Neither discount nor tax: 13 columns; a stored total of 0 is exported as it is.
Orden sinDescuento()
{
    // The total of 0 disagrees with the labour and parts, which add up to 162.5, so an export that
    // recalculated it would be noticed.
    Orden o = ordenBase();
    o.clienteEmail = QStringLiteral("marta@example.com");
    o.diagnostico = QStringLiteral("Flex");
    // Without a model the equipment column must read "Samsung", with no space left at its end.
    o.equipoModelo = QString();
    o.total = 0.0;
    return o;
}

} // namespace

class TestOrdenExport : public QObject {
    Q_OBJECT
private slots:
    void csvExacto_data();
    void csvExacto();
    void csvConSaltosDeLineaLeidoPorOtros_data();
    void csvConSaltosDeLineaLeidoPorOtros();
    void xlsxLeidoPorOpenpyxl();
    void escribirReemplaza();
};

void TestOrdenExport::csvExacto_data()
{
    QTest::addColumn<Orden>("orden");
    QTest::addColumn<QString>("esperado");
    // The first line, sep=;, tells Excel which separator to use. Fields holding a semicolon or
    // quotes are quoted, with inner quotes doubled; empty fields stay bare. Amounts use a decimal
    // point and keep at least one decimal, and no line break follows the last row.
    QTest::newRow("16 columnas")
        << conDescuento()
        << QStringLiteral("sep=;\r\n"
                          "Fecha;N° Orden;Cliente;Teléfono;Email;Equipo;Problema;Diagnóstico;Estado;Fecha Estimada;"
                          "Mano de Obra;Repuestos;Subtotal;Descuento;Impuesto;Total\r\n"
                          "15/01/2024;ORD-20240115-007;\"Pérez; Hnos €\";099;;Samsung A54 📱;\"Pantalla \"\"rota\"\"\";;"
                          "en_proceso;18/01/2024;150.0;12.5;162.5;10.0;0.0;152.5");
    QTest::newRow("13 columnas")
        << sinDescuento()
        << QStringLiteral("sep=;\r\n"
                          "Fecha;N° Orden;Cliente;Teléfono;Email;Equipo;Problema;Diagnóstico;Estado;Fecha Estimada;"
                          "Mano de Obra;Repuestos;Total\r\n"
                          "15/01/2024;ORD-20240115-007;\"Pérez; Hnos €\";099;marta@example.com;Samsung;"
                          "\"Pantalla \"\"rota\"\"\";Flex;en_proceso;;150.0;12.5;0.0");
    // Stored before amounts were kept in cents: the file shows the cents the order pages show.
    Orden sinRedondear = conDescuento();
    // The discount is 0 but the tax is not, and that is enough for the 16 columns. The tax
    // 165.1914 must come out as 165.19 and the total 1082.9214 as 1082.92.
    sinRedondear.costoManoObra = 700.0;
    sinRedondear.costoRepuestos = 217.73;
    sinRedondear.subtotal = 917.73;
    sinRedondear.descuento = 0.0;
    sinRedondear.impuesto = 165.1914;
    sinRedondear.total = 1082.9214;
    QTest::newRow("importes en centavos")
        << sinRedondear
        << QStringLiteral("sep=;\r\n"
                          "Fecha;N° Orden;Cliente;Teléfono;Email;Equipo;Problema;Diagnóstico;Estado;Fecha Estimada;"
                          "Mano de Obra;Repuestos;Subtotal;Descuento;Impuesto;Total\r\n"
                          "15/01/2024;ORD-20240115-007;\"Pérez; Hnos €\";099;;Samsung A54 📱;\"Pantalla \"\"rota\"\"\";;"
                          "en_proceso;18/01/2024;700.0;217.73;917.73;0.0;165.19;1082.92");
}

void TestOrdenExport::csvExacto()
{
    QFETCH(Orden, orden);
    QFETCH(QString, esperado);
    const QByteArray bytes = OrdenExport::csv(orden);
    // The UTF-8 byte order mark takes three bytes. It is checked by itself and then cut off, so
    // that the text can be compared as a string.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(bytes.mid(3)), esperado);
    QCOMPARE(OrdenExport::nombreArchivo(orden, "csv"), QString("recibo_ORD-20240115-007.csv"));
}

void TestOrdenExport::csvConSaltosDeLineaLeidoPorOtros_data()
{
    QTest::addColumn<QString>("lector");
    QTest::newRow("python csv") << "python";
    QTest::newRow("LibreOffice") << "libreoffice";
}

// Every text field holds what staff type into the multi-line boxes and the forms: line breaks
// (LF and CR LF), quotes, the separator, a comma and an emoji. Spreadsheet readers see one header
// and one data row, each field whole.
void TestOrdenExport::csvConSaltosDeLineaLeidoPorOtros()
{
    QFETCH(QString, lector);
    // Mixes LF and CR LF in one field, so a writer that treats only one of them as a reason for
    // quoting is caught.
    const QString dificil = QStringLiteral("a;b, \"c\"\nsegunda línea\r\ntercera 📱");
    Orden o = conDescuento();
    o.clienteNombre = QStringLiteral("Ana; \"la\" 😀\nPérez");
    o.clienteTelefono = QStringLiteral("099 123;456\n(casa)");
    o.clienteEmail = QStringLiteral("a\"b\"@x.uy; 📧");
    // The brand ends in a line break, which puts it in the middle of the equipment field once the
    // model is joined to it.
    o.equipoMarca = QStringLiteral("Sam;sung\n");
    o.equipoModelo = QStringLiteral("\"A54\" 📱");
    o.problemaReportado = QStringLiteral("No enciende;\nse calienta \"mucho\"\r\n😩");
    o.diagnostico = dificil;
    QTemporaryDir dir;
    // Goes through escribir() so that the readers open a real file, as a user's program would.
    const QString ruta = OrdenExport::escribir(dir.path(), "recibo.csv", OrdenExport::csv(o));

    const std::optional<QList<QStringList>> filas = lector == "python"
                                                        ? LectoresExternos::pythonCsv(ruta, u';', 1)
                                                        : LectoresExternos::libreOfficeCsv(ruta, u';', 2);
    // No result means that the reader is missing on this machine, which skips the row and does not
    // fail it.
    if (!filas)
        QSKIP("el lector no está instalado");
    // Two rows mean that the breaks inside fields did not split the record and that the sep=; line
    // is not counted as data.
    QCOMPARE(filas->size(), 2);
    QCOMPARE(filas->at(0).size(), 16);
    QCOMPARE(filas->at(1).size(), 16);
    // The first nine columns in order. The optional fields can be dereferenced because they were
    // all set above.
    QStringList esperados{"15/01/2024",       "ORD-20240115-007",
                          *o.clienteNombre,   *o.clienteTelefono,
                          *o.clienteEmail,    *o.equipoMarca + " " + *o.equipoModelo,
                          *o.problemaReportado, dificil,
                          "en_proceso"};
    // For this reader the expected texts are first put through the helper for line breaks in
    // cells; Python's result is compared with the texts as written.
    if (lector == "libreoffice")
        esperados = LectoresExternos::saltosDeCelda(esperados);
    QCOMPARE(filas->at(1).mid(0, 9), esperados);
    // The last column is checked too, because a shift caused by a badly quoted field would show
    // there.
    QCOMPARE(filas->at(1).last(), QStringLiteral("152.5"));
}

void TestOrdenExport::xlsxLeidoPorOpenpyxl()
{
    QTemporaryDir dir;
    const QString ruta = OrdenExport::escribir(dir.path(), "recibo.xlsx", OrdenExport::xlsx(conDescuento()));
    // Prints the sheet names, the cells of the first two rows and the column widths as one JSON
    // object, which is all that the checks below read.
    const char *script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
out = {"hojas": wb.sheetnames, "celdas": [], "anchos": {}}
for fila in ws.iter_rows(min_row=1, max_row=2):
    for c in fila:
        out["celdas"].append({"ref": c.coordinate, "valor": c.value, "tipo": c.data_type,
            "negrita": bool(c.font.b), "color": (str(c.font.color.rgb) if c.font.color is not None else None),
            "relleno": str(c.fill.fgColor.rgb), "centro": c.alignment.horizontal})
for letra, d in ws.column_dimensions.items():
    out["anchos"][letra] = d.width
print(json.dumps(out))
)";
    QProcess py;
    // After -c and the script, the path arrives in the script as sys.argv[1].
    py.start("/usr/bin/python3", {"-c", script, ruta});
    QVERIFY(py.waitForFinished(60000));
    // A Python error, such as openpyxl not being installed, ends with a non-zero code and fails
    // the test with its error output as the message.
    QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
    const QJsonObject r = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QCOMPARE(r["hojas"].toArray().size(), 1);
    QCOMPARE(r["hojas"].toArray().at(0).toString(), QString("Recibo"));
    // Indexed by cell reference, so the checks can name cells such as "K2" without depending on
    // the order in which they were printed.
    QHash<QString, QJsonObject> celda;
    for (const QJsonValue &v : r["celdas"].toArray())
        celda.insert(v["ref"].toString(), v.toObject());
    QCOMPARE(celda["A1"]["valor"].toString(), QString("Fecha"));
    QCOMPARE(celda["B1"]["valor"].toString(), QString("N° Orden"));
    QCOMPARE(celda["P1"]["valor"].toString(), QString("Total"));
    // The first and last of the 16 headers stand for the whole row.
    for (const QString &ref : QStringList{"A1", "P1"}) {
        QVERIFY(celda[ref]["negrita"].toBool());
        // Only the end is compared, because the colour comes with its alpha part in front.
        QVERIFY(celda[ref]["color"].toString().endsWith("FFFFFF"));
        QVERIFY(celda[ref]["relleno"].toString().endsWith("4F46E5"));
        QCOMPARE(celda[ref]["centro"].toString(), QString("center"));
    }
    QCOMPARE(celda["C2"]["valor"].toString(), QString("Pérez; Hnos €"));
    // "s" is openpyxl's type for text and "n" for numbers. The amounts must be real numbers, or
    // formulas in a spreadsheet would not add them up.
    QCOMPARE(celda["C2"]["tipo"].toString(), QString("s"));
    QVERIFY(celda["C2"]["relleno"].toString().endsWith("F9FAFB"));
    QCOMPARE(celda["E2"]["valor"].toString(), QString());  // no e-mail: an empty text cell
    QCOMPARE(celda["K2"]["tipo"].toString(), QString("n"));
    QCOMPARE(celda["K2"]["valor"].toDouble(), 150.0);
    QVERIFY(celda["K2"]["negrita"].toBool());
    QVERIFY(celda["K2"]["relleno"].toString().endsWith("E0E7FF"));
    // Column M is the thirteenth, the subtotal, and has a fill of its own, unlike the labour in K
    // and the total in P.
    QCOMPARE(celda["M2"]["valor"].toDouble(), 162.5);
    QVERIFY(celda["M2"]["relleno"].toString().endsWith("D1FAE5"));
    QCOMPARE(celda["P2"]["valor"].toDouble(), 152.5);
    QVERIFY(celda["P2"]["relleno"].toString().endsWith("E0E7FF"));
    const QJsonObject anchos = r["anchos"].toObject();
    // One width for each of the 16 columns, A to P.
    const QList<double> esperados{12, 20, 22, 13, 22, 18, 20, 20, 12, 14, 13, 11, 11, 11, 11, 10};
    for (int i = 0; i < esperados.size(); ++i) {
        // Counts up from 'A', which works as long as the columns stay within the single letters.
        const QString letra(QChar('A' + i));
        // libxlsxwriter stores the width with the cell padding Excel adds; openpyxl reports it as stored.
        QVERIFY2(qAbs(anchos[letra].toDouble() - esperados[i]) < 0.75,
                 qPrintable(letra + ": " + QString::number(anchos[letra].toDouble())));
    }
}

void TestOrdenExport::escribirReemplaza()
{
    QTemporaryDir dir;
    // The first content is longer than the second on purpose: if the file were overwritten without
    // being cut short, the tail of the old text would remain.
    OrdenExport::escribir(dir.path(), "a.csv", "viejo contenido largo");
    const QString ruta = OrdenExport::escribir(dir.path(), "a.csv", "nuevo");
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nuevo"));
    // Checks only that some folder is named; nothing is written to it.
    QVERIFY(!OrdenExport::carpetaDescargas().isEmpty());
}

QTEST_GUILESS_MAIN(TestOrdenExport)
#include "tst_orden_export.moc"

// The XLSX reader against workbooks written by LibreOffice, openpyxl and by hand, and against
// damaged, truncated, oversized and inconsistent packages.
#include "core/utils/app_error.h"
#include "core/utils/xlsx_reader.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "support/xlsx_prueba.h"
#include "tabular_test_util.h"

using Rows = QList<QStringList>;

namespace {

const QByteArray kStylesRelationship =
    R"(<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";

const Rows kLibreOfficeRows{
    {"s:nombre", "s:telefono", "s:monto", "s:activo", "s:fecha", "s:hora", "s:fecha_hora", "s:total"},
    {"s:Ana", "s:099 123 456", "i:12", "b:true", "D:2024-03-15T00:00:00.000Z", "T:10:30:15",
     "DT:2024-03-15T10:30:00.000Z", "i:24"},
    {"s:José Ñandú", "s:007", "d:12.5", "b:false", "-", "-", "-", "i:25"},
    {"s:solo A", "-", "s:solo C", "-", "-", "-", "-", "-"},
    {"-", "-", "-", "-", "-", "-", "-", "-"},
    {"s:  con blancos  ", "i:-3", "d:0.1", "s:línea 1\nlínea 2", "i:1234567890123", "-", "-", "-"},
};

// Peak resident size in KB since resetPeakKb (Linux; 0 elsewhere).
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

qint64 peakKb()
{
    return statusKb("VmHWM");
}

// Starts the peak over from the present resident size and answers it (0 where unknown).
qint64 resetPeakKb()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (!f.open(QIODevice::WriteOnly) || f.write("5") != 1)
        return 0;
    f.close();
    return statusKb("VmRSS");
}

} // namespace

class TstXlsxReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsLibreOfficeWorkbook()
    {
        // Shared strings, booleans and formulas with their cached results, dates by format,
        // a gap in row 4 and an empty row 5.
        const XlsxReader reader(fixture("libreoffice_tipos.xlsx"));
        QCOMPARE(reader.sheetNames(), (QStringList{"Clientes", "Segunda", "Fórmulas"}));
        QCOMPARE(describeRows(reader.readSheet()), kLibreOfficeRows);
        QCOMPARE(describeRows(reader.readSheet(1)), (Rows{{"s:otra hoja", "-"}, {"-", "i:2"}}));
        QCOMPARE(describeRows(reader.readSheet(u"Segunda"_qs)), describeRows(reader.readSheet(1)));
        // Cached results of text, date, error, boolean, number and empty-text formulas.
        QCOMPARE(describeRows(reader.readSheet(u"Fórmulas"_qs)),
                 (Rows{{"s:texto 1", "D:2024-03-15T00:00:00.000Z", "s:#DIV/0!", "b:true", "i:4", "s:"}}));
    }

    void readsOpenpyxlWorkbook()
    {
        // openpyxl writes inline strings and formulas without a result: those cells are empty.
        Rows expected = kLibreOfficeRows;
        expected[1][7] = "-";
        expected[2][7] = "-";
        const XlsxReader reader(fixture("openpyxl_tipos.xlsx"));
        QCOMPARE(describeRows(reader.readSheet()), expected);
        QCOMPARE(reader.sheetNames(), (QStringList{"Clientes", "Segunda", "Fórmulas"}));
        QCOMPARE(reader.readSheet(2), TabularRows{});
    }

    void readsHandWrittenParts()
    {
        const XlsxReader reader(fixture("a_mano.xlsx"));
        // The first sheet in the workbook's order lives in sheet2.xml behind an absolute target.
        QCOMPARE(reader.sheetNames(), (QStringList{"Primera", "Oculta"}));
        const Rows expected{
            // rich text without its phonetic run; _x000D_ is a CR and _x005F_ an underscore
            {"s:Código", "s:Rojo y negro", "s:antes\rdespués_x", "-", "-", "-"},
            {"-", "-", "-", "-", "-", "-"},
            // cells without references; inline rich text; string, error and ISO-date cells
            {"s:inline", "s:Códigox", "s:#DIV/0!", "DT:2024-02-29T08:15:00.000Z", "-", "-"},
            // custom d/m/yyyy; [h]:mm stays a number; percent; quoted text only; built-in 22; AM/PM time
            {"D:2024-03-15T00:00:00.000Z", "d:1.5", "d:0.25", "i:7", "DT:2024-03-15T18:00:00.000Z", "T:12:00:00"},
            // a styled cell without a value (H5) does not widen the grid
            {"-", "b:true", "d:1000", "d:-0.5", "-", "-"},
        };
        QCOMPARE(describeRows(reader.readSheet()), expected);
        QCOMPARE(describeRows(reader.readSheet(1)), (Rows{{"-", "-"}, {"-", "i:42"}}));
    }

    void dates1904()
    {
        const XlsxReader reader(fixture("fecha_1904.xlsx"));
        QCOMPARE(describeRows(reader.readSheet()),
                 (Rows{{"D:1904-01-01T00:00:00.000Z", "D:2024-03-15T00:00:00.000Z"}}));
    }

    void fromBytesMatchesFile()
    {
        const XlsxReader fromFile(fixture("libreoffice_tipos.xlsx"));
        const XlsxReader fromMemory = XlsxReader::fromBytes(fixtureBytes("libreoffice_tipos.xlsx"));
        QCOMPARE(describeRows(fromMemory.readSheet()), describeRows(fromFile.readSheet()));
    }

    void missingSheetsAreReported()
    {
        const XlsxReader reader(fixture("libreoffice_tipos.xlsx"));
        QCOMPARE(errorOf([&] { reader.readSheet(3); }),
                 u"El libro «libreoffice_tipos.xlsx» no tiene la hoja 4 (tiene 3 hojas)"_qs);
        QCOMPARE(errorOf([&] { reader.readSheet(-1); }),
                 u"El libro «libreoffice_tipos.xlsx» no tiene la hoja 0 (tiene 3 hojas)"_qs);
        QCOMPARE(errorOf([&] { reader.readSheet(u"Tercera"_qs); }),
                 u"El libro «libreoffice_tipos.xlsx» no tiene una hoja llamada «Tercera»"_qs);
    }

    void damagedPackages_data()
    {
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<QString>("message");

        Parts noWorkbook = onePackage("");
        noWorkbook.removeIf([](const auto &p) { return p.first == u"xl/workbook.xml"; });
        QTest::newRow("no workbook") << noWorkbook << u"no es un libro XLSX"_qs;

        Parts noSheets = onePackage("");
        noSheets[1].second = workbookXml({});
        QTest::newRow("no sheets") << noSheets << u"no tiene hojas"_qs;

        Parts missingPart = onePackage("");
        missingPart.removeLast();
        QTest::newRow("sheet part missing") << missingPart << u"está dañado: falta la hoja «Hoja1»"_qs;

        QTest::newRow("invalid XML") << onePackage(R"(<row r="1"><c r="A1"><v>1</v></row>)")
                                     << u"está dañado: XML no válido en «xl/worksheets/sheet1.xml»"_qs;
        QTest::newRow("shared string out of range")
            << onePackage(R"(<row r="1"><c r="B1" t="s"><v>5</v></c></row>)")
            << u"la celda B1 de la hoja «Hoja1» remite a un texto compartido inexistente"_qs;
        QTest::newRow("row zero") << onePackage(R"(<row r="1"><c r="A0"><v>1</v></c></row>)")
                                  << u"referencia de celda no válida «A0»"_qs;
        QTest::newRow("column past XFD") << onePackage(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")
                                         << u"referencia de celda no válida «XFE1»"_qs;
        QTest::newRow("row past the limit")
            << onePackage(R"(<row r="1048577"><c><v>1</v></c></row>)") << u"número de fila no válido «1048577»"_qs;
        QTest::newRow("grid too large")
            << onePackage(
                   R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)")
            << u"La hoja «Hoja1» es demasiado grande para leerla: 1048576 filas × 16384 columnas (el máximo es "
               u"4000000 celdas)"_qs;
    }

    void damagedPackages()
    {
        QFETCH(Parts, parts);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("roto.xlsx");
        writeZip(path, parts);
        const QString error = errorOf([&] { XlsxReader(path).readSheet(); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void backslashFolderSeparators()
    {
        QTemporaryDir dir;
        Parts parts = onePackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>7</v></c></row>)");
        for (auto &part : parts)
            part.first.replace(u'/', u'\\');
        writeZip(dir.filePath("win.xlsx"), parts);
        QCOMPARE(describeRows(XlsxReader(dir.filePath("win.xlsx")).readSheet()), (Rows{{"s:uno", "i:7"}}));
    }

    void refusesOversizedParts_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("message");
        QTest::newRow("sheet") << u"xl/worksheets/sheet1.xml"_qs
                               << u"es demasiado grande para leerlo: la hoja y sus textos ocupan 64 MB sin comprimir "
                                  "(el máximo es 64 MB)"_qs;
        QTest::newRow("styles") << u"xl/styles.xml"_qs
                                << u"contiene una parte demasiado grande («xl/styles.xml» ocupa 64 MB sin comprimir; "
                                   "el máximo es 64 MB)"_qs;
    }

    void refusesOversizedParts()
    {
        // A part that inflates to more than the limit is refused from its declared size, before
        // anything is inflated (zeros compress about a thousandfold).
        QFETCH(QString, part);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("bomba.xlsx");
        Parts parts = onePackage("");
        parts[2].second.replace("</Relationships>", kStylesRelationship + "</Relationships>");
        parts.append({u"xl/styles.xml"_qs, QByteArray("<styleSheet/>")});
        for (auto &p : parts)
            if (p.first == part)
                p.second = QByteArray(TabularLimits::kMaxDecodedBytes + 1, '\0');
        writeZip(path, parts);
        parts.clear();
        QVERIFY(QFileInfo(path).size() < 2 * 1024 * 1024);
        const QString error = errorOf([&] { XlsxReader(path).readSheet(); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // "_xHHHH_" escapes: a pair of surrogates is one character; a surrogate alone makes the cell
    // that shows it an error of the file (it used to become U+FFFD without a word).
    void escapedSurrogates_data()
    {
        QTest::addColumn<QList<QByteArray>>("strings");
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<QString>("expected"); // "s:" and the cell's text, or a part of the error
        QTest::newRow("pair in a shared string")
            << QList<QByteArray>{"cara _xD83D__xDE00_ feliz"}
            << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)") << u"s:cara 😀 feliz"_qs;
        QTest::newRow("escaped underscore keeps the text")
            << QList<QByteArray>{"_x005F_xD800_"} << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")
            << u"s:_xD800_"_qs;
        QTest::newRow("high surrogate alone in a shared string")
            << QList<QByteArray>{"ok", "mal _xD800_ aquí"}
            << QByteArray(
                   R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="3"><c r="B3" t="s"><v>1</v></c></row>)")
            << u"la celda B3 de la hoja «Hoja1» tiene un carácter no válido («_xD800_»)"_qs;
        QTest::newRow("low surrogate first")
            << QList<QByteArray>{"_xDE00__xD83D_"} << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")
            << u"la celda A1 de la hoja «Hoja1» tiene un carácter no válido («_xDE00_»)"_qs;
        QTest::newRow("alone in an inline string")
            << QList<QByteArray>{}
            << QByteArray(R"(<row r="2"><c r="C2" t="inlineStr"><is><t>x_xDBFF_</t></is></c></row>)")
            << u"la celda C2 de la hoja «Hoja1» tiene un carácter no válido («_xDBFF_»)"_qs;
        QTest::newRow("alone in a formula result")
            << QList<QByteArray>{} << QByteArray(R"(<row r="1"><c r="A1" t="str"><f>X()</f><v>_xD800_</v></c></row>)")
            << u"la celda A1 de la hoja «Hoja1» tiene un carácter no válido («_xD800_»)"_qs;
        QTest::newRow("unused shared string does no harm")
            << QList<QByteArray>{"bien", "_xD800_"} << QByteArray(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")
            << u"s:bien"_qs;
    }

    void escapedSurrogates()
    {
        QFETCH(QList<QByteArray>, strings);
        QFETCH(QByteArray, sheetData);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("escapes.xlsx");
        writeZip(path, packageWithStrings(strings, sheetData));
        QString got;
        try {
            const TabularRows rows = XlsxReader(path).readSheet();
            for (const TabularRow &row : rows)
                for (const QVariant &cell : row)
                    if (!cell.isNull())
                        got = describeCell(cell);
        } catch (const AppError &e) {
            got = e.message();
        }
        if (expected.startsWith(u"s:"))
            QCOMPARE(got, expected);
        else
            QVERIFY2(got.contains(expected), qPrintable(got));
    }

    // The analysis reads only the first rows: a sheet damaged further down still gives them,
    // while a full read refuses it.
    void readsOnlyTheRowsAskedFor()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("largo.xlsx");
        writeZip(path, onePackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1</v></c></row>)"
                                  R"(<row r="2"><c r="A2"><v>2</v></c></row>)"
                                  R"(<row r="3"><c r="A3"><v>3</v></c></row>)"
                                  R"(<row r="4"><c r="A4" t="s"><v>99</v></c></row><row r="5"><c>)"));
        const XlsxReader reader(path);
        QCOMPARE(describeRows(reader.readSheet(0, 2)), (Rows{{"s:uno", "i:1"}, {"i:2", "-"}}));
        QCOMPARE(reader.readSheet(0, 0), TabularRows{});
        QVERIFY(errorOf([&] { reader.readSheet(); }).contains(u"está dañado"));
    }

    // Small packages that unpack into more than a workshop's file can hold are refused before
    // their cells are made: millions of tiny shared strings (a 485 KB file once took 1.4 GB),
    // and a grid that only padding makes huge.
    void refusesFilesThatExpand_data()
    {
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<QString>("message");

        // About 70 MB of "<si><t>a</t></si>" inflate from a few hundred kilobytes.
        const QByteArray tiny = "<si><t>a</t></si>";
        QByteArray sst = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
        sst += tiny.repeated(70 * 1024 * 1024 / tiny.size());
        sst += "</sst>";
        Parts strings = onePackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
        strings[3].second = sst;
        QTest::newRow("tiny shared strings")
            << strings << u"es demasiado grande para leerlo: la hoja y sus textos ocupan 70 MB sin comprimir"_qs;

        // One value per row in A and one in XFD: 244 rows make four million cells of padding.
        QByteArray rows;
        for (int r = 1; r <= 244; ++r)
            rows +=
                QStringLiteral(R"(<row r="%1"><c r="A%1"><v>1</v></c><c r="XFD%1"><v>2</v></c></row>)").arg(r).toUtf8();
        QTest::newRow("padding") << onePackage(rows) << u"El libro «x.xlsx» tiene demasiados datos para leerlo"_qs;
    }

    void refusesFilesThatExpand()
    {
        QFETCH(Parts, parts);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.xlsx");
        writeZip(path, parts);
        parts.clear();
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);
        const QString error = errorOf([&] { XlsxReader(path).readSheet(); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Parts far larger than one piece of inflated data (the reader never holds a part whole):
    // every row arrives, stored or deflated, and a byte changed near the end of a stored part
    // is still caught by its checksum.
    void readsPartsLargerThanOnePiece_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("deflated") << int(Z_DEFLATED);
        QTest::newRow("stored") << 0;
    }

    void readsPartsLargerThanOnePiece()
    {
        QFETCH(int, method);
        constexpr int kRows = 40000;
        QList<QByteArray> strings;
        QByteArray rows;
        for (int r = 1; r <= kRows; ++r) {
            strings << "Cliente " + QByteArray::number(r);
            rows += QStringLiteral(R"(<row r="%1"><c r="A%1" t="s"><v>%2</v></c><c r="B%1"><v>%1</v></c></row>)")
                        .arg(r)
                        .arg(r - 1)
                        .toUtf8();
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("grande.xlsx");
        writeZip(path, packageWithStrings(strings, rows), method);
        const TabularRows read = XlsxReader(path).readSheet();
        QCOMPARE(read.size(), kRows);
        QCOMPARE(describeRows({read.first(), read.last()}),
                 (Rows{{"s:Cliente 1", "i:1"}, {"s:Cliente 40000", "i:40000"}}));
        QCOMPARE(XlsxReader(path).readSheet(0, 3).size(), 3);

        if (method == 0) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            const qsizetype at = bytes.lastIndexOf("<v>40000</v>");
            QVERIFY(at > 0);
            bytes[at + 7] = '1';
            f.seek(0);
            f.write(bytes);
            f.close();
            const QString error = errorOf([&] { XlsxReader(path).readSheet(); });
            QVERIFY2(error.contains(u"la parte «xl/worksheets/sheet1.xml» está truncada o corrupta"),
                     qPrintable(error));
        }
    }

    void detectsCorruptedData()
    {
        // Stored (uncompressed) sheet whose bytes were changed after the checksum was taken.
        QTemporaryDir dir;
        const QString path = dir.filePath("crc.xlsx");
        writeZip(path, onePackage(R"(<row r="1"><c r="A1"><v>12345</v></c></row>)"), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const qsizetype at = bytes.indexOf("12345");
        QVERIFY(at > 0);
        bytes[at] = '9';
        f.seek(0);
        f.write(bytes);
        f.close();
        const QString error = errorOf([&] { XlsxReader(path).readSheet(); });
        QVERIFY2(error.contains(u"la parte «xl/worksheets/sheet1.xml» está truncada o corrupta"), qPrintable(error));
    }

    void notAPackage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << u"El archivo «x.xlsx» está vacío"_qs;
        QTest::newRow("text") << QByteArray("nombre,telefono\r\nAna,1")
                              << u"no es un libro XLSX válido o está dañado"_qs;
        QTest::newRow("html") << QByteArray("<html><table><tr><td>1</td></tr></table></html>")
                              << u"no es un libro XLSX válido o está dañado"_qs;
    }

    void notAPackage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        escribirArchivo(dir.filePath("x.xlsx"), bytes);
        const QString error = errorOf([&] { XlsxReader(dir.filePath("x.xlsx")); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Elements nested millions deep (a few kilobytes that deflate into tens of megabytes of
    // "<a><a><a>...") once took gigabytes of open elements: wherever they stand, the part is
    // refused as soon as it nests deeper than any workbook does, and the reading stays within
    // the memory the decoded size allows.
    void refusesDeepNesting_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("part");
        QTest::newRow("sheet data") << u"sheet"_qs << u"xl/worksheets/sheet1.xml"_qs;
        QTest::newRow("inside a cell value") << u"value"_qs << u"xl/worksheets/sheet1.xml"_qs;
        QTest::newRow("inside a shared string") << u"strings"_qs << u"xl/sharedStrings.xml"_qs;
        QTest::newRow("workbook") << u"workbook"_qs << u"xl/workbook.xml"_qs;
    }

    void refusesDeepNesting()
    {
        QFETCH(QString, where);
        QFETCH(QString, part);
        constexpr qint64 kLevels = 20'000'000; // 60 MB of "<a>"
        QTemporaryDir dir;
        const QString path = dir.filePath("hondo.xlsx");
        qint64 decoded = 0;
        {
            const QByteArray deep = QByteArray("<a>").repeated(kLevels);
            Parts parts = onePackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
            if (where == u"sheet")
                parts[4].second = sheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)" + deep);
            else if (where == u"value")
                parts[4].second = sheetXml(R"(<row r="1"><c r="A1"><v>)" + deep);
            else if (where == u"strings")
                parts[3].second = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si>)" + deep;
            else
                parts[1].second = workbookXml({"Hoja1"}).replace("<sheets>", "<sheets>" + deep);
            for (const auto &p : std::as_const(parts))
                decoded += p.second.size();
            writeZip(path, parts);
        }
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);

        const qint64 before = resetPeakKb();
        const QString error = errorOf([&] { XlsxReader(path).readSheet(); });
        const qint64 grown = (peakKb() - before) * 1024;
        QCOMPARE(error, u"El libro «hondo.xlsx» anida su XML a más de 32 niveles en «%1». Puede ser un archivo "
                        u"dañado o malicioso."_qs.arg(part));
        if (before > 0)
            QVERIFY2(grown < TabularBudget::limitFor(decoded), qPrintable(QString::number(grown)));
    }

    // Tags whose attributes or namespace declarations the XML reader would take the square of their
    // number to check (80 000 attributes in one cell: a 178 KB file that took 17 s), and document
    // type declarations, are refused wherever they stand, before the rest of the part is read.
    void refusesTagsThatWouldTakeLong_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        const QString atributos = u"tiene en «%1» una etiqueta con más de 64 atributos"_qs;
        const QString espacios = u"declara en «%1» más de 64 espacios de nombres XML a la vez"_qs;
        const QString doctype =
            u"tiene en «%1» una declaración de tipo de documento (DOCTYPE), que ningún libro lleva"_qs;
        QTest::newRow("80 000 attributes in a cell") << "sheet"
                                                     << "attributes" << atributos;
        QTest::newRow("80 000 attributes in a shared string") << "strings"
                                                              << "attributes" << atributos;
        QTest::newRow("80 000 attributes in the workbook") << "workbook"
                                                           << "attributes" << atributos;
        QTest::newRow("declarations nested in a sheet") << "sheet"
                                                        << "namespaces" << espacios;
        QTest::newRow("document type in the shared strings") << "strings"
                                                             << "doctype" << doctype;
    }

    void refusesTagsThatWouldTakeLong()
    {
        QFETCH(QString, where);
        QFETCH(QString, what);
        QFETCH(QString, message);
        QByteArray hostile;
        if (what == u"attributes") {
            hostile = "<x";
            for (int i = 0; i < 80000; ++i)
                hostile += " a" + QByteArray::number(i) + "=\"1\"";
            hostile += "/>";
        } else if (what == u"namespaces") {
            for (int level = 0; level < 20; ++level) {
                hostile += "<x";
                for (int i = 0; i < 4; ++i)
                    hostile += " xmlns:n" + QByteArray::number(level * 10 + i) + "=\"urn:n\"";
                hostile += ">";
            }
        }
        Parts parts = onePackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
        QString part;
        if (where == u"sheet") {
            parts[4].second = sheetXml(R"(<row r="1"><c r="A1">)" + hostile + R"(<v>1</v></c></row>)");
            part = u"xl/worksheets/sheet1.xml"_qs;
        } else if (where == u"strings") {
            parts[3].second =
                what == u"doctype"
                    ? QByteArray(R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY e "uno">]>)"
                                 R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                 R"(<si><t>&e;</t></si></sst>)")
                    : R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si>)" + hostile +
                          "<t>uno</t></si></sst>";
            part = u"xl/sharedStrings.xml"_qs;
        } else {
            parts[1].second = workbookXml({"Hoja1"}).replace("<sheets>", "<sheets>" + hostile);
            part = u"xl/workbook.xml"_qs;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("x.xlsx");
        writeZip(path, parts);
        const QString error = errorOf([&] { XlsxReader(path).readSheet(); });
        QCOMPARE(error,
                 u"El libro «x.xlsx» "_qs + message.arg(part) + u". Puede ser un archivo dañado o malicioso."_qs);
    }

    // What workbooks write stays well inside the limits: a root declaring a score of namespaces,
    // and a cell with as many attributes as may be.
    void readsTagsWithManyAttributes()
    {
        QByteArray root = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
        for (int i = 0; i < 20; ++i)
            root += " xmlns:x" + QByteArray::number(i) + "=\"urn:x" + QByteArray::number(i) + "\"";
        QByteArray cell = R"(<c r="B1")";
        for (int i = 0; i < 63; ++i)
            cell += " x1:a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        Parts parts = onePackage("");
        parts[4].second = root + R"(><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>)" + cell +
                          R"(><v>5</v></c></row></sheetData></worksheet>)";
        QTemporaryDir dir;
        writeZip(dir.filePath("x.xlsx"), parts);
        QCOMPARE(describeRows(XlsxReader(dir.filePath("x.xlsx")).readSheet()), (Rows{{"s:uno", "i:5"}}));
    }

    // One text of 60 MB in a package of some 60 KB, wherever a sheet keeps texts: read whole and
    // exact, and the reading takes less than three times the decoded size (the text itself,
    // two bytes a character, takes twice; a copy of it once took the peak to 519 MB).
    void readsOneHugeTextWithinItsSize_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("shared string") << u"shared"_qs;
        QTest::newRow("shared string in CDATA") << u"cdata"_qs;
        QTest::newRow("inline string") << u"inline"_qs;
        QTest::newRow("value of a number cell") << u"value"_qs;
        QTest::newRow("shared string with escapes") << u"escapes"_qs;
    }

    void readsOneHugeTextWithinItsSize()
    {
        QFETCH(QString, where);
        constexpr qsizetype kSize = 60 * 1000 * 1000;
        QString expected;
        qint64 decoded = 0;
        QTemporaryDir dir;
        const QString path = dir.filePath("texto.xlsx");
        {
            // Lines of plain letters (a character a byte: the text takes twice its bytes), or with an
            // escaped carriage return.
            const QByteArray line =
                where == u"escapes" ? "Texto con retorno_x000D_ y fin.\n" : "Texto simple y largo.\n";
            const QString lineRead = QString::fromLatin1(line).replace(u"_x000D_"_qs, u"\r"_qs);
            const qsizetype lines = kSize / line.size() + 1;
            QByteArray text = line.repeated(lines);
            if (where == u"cdata")
                text = "<![CDATA[" + text + "]]>";
            expected = lineRead.repeated(lines);
            Parts parts = onePackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
            if (where == u"inline")
                parts[4].second =
                    sheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + text + "</t></is></c></row>");
            else if (where == u"value")
                parts[4].second = sheetXml(R"(<row r="1"><c r="A1"><v>)" + text + "</v></c></row>");
            else
                parts[3].second = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>)" +
                                  text + "</t></si></sst>";
            for (const auto &p : std::as_const(parts))
                if (p.first.contains(u"sharedStrings") || p.first.contains(u"worksheets/"))
                    decoded += p.second.size();
            writeZip(path, parts);
        }
        QVERIFY(QFileInfo(path).size() < 1024 * 1024);

        const qint64 before = resetPeakKb();
        TabularRows rows = XlsxReader(path).readSheet();
        const qint64 grown = (peakKb() - before) * 1024;
        QCOMPARE(rows.size(), 1);
        const QString read = rows[0][0].toString();
        QCOMPARE(read.size(), expected.size());
        QVERIFY(read == expected);
        if (before > 0)
            QVERIFY2(grown < 3 * decoded, qPrintable(u"%1 MB para %2 MB"_qs.arg(grown >> 20).arg(decoded >> 20)));
    }

    // Real workbooks nest a few levels (rich text runs, extensions inside a cell): read as ever.
    void readsModestNesting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.xlsx");
        const QByteArray ext = QByteArray("<x>").repeated(20) + QByteArray("</x>").repeated(20);
        Parts parts = onePackage(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><extLst>)" + ext +
                                 R"(</extLst><v>7</v></c></row>)");
        parts[3].second = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><r><rPr><b/>)"
                          R"(</rPr><t>u</t></r><r><t>no</t></r></si></sst>)";
        writeZip(path, parts);
        QCOMPARE(describeRows(XlsxReader(path).readSheet()), (Rows{{"s:uno", "i:7"}}));
    }

    void truncatedOrScrambledFilesNeverCrash()
    {
        // Every cut and every flipped byte must end in rows or in an AppError, never in a crash
        // or another exception.
        const QByteArray good = fixtureBytes("libreoffice_tipos.xlsx");
        int errors = 0;
        auto tryRead = [&](const QByteArray &bytes) {
            try {
                XlsxReader::fromBytes(bytes).readSheet();
            } catch (const AppError &) {
                ++errors;
            }
        };
        for (qsizetype cut = 0; cut < good.size(); cut += 97)
            tryRead(good.left(cut));
        QVERIFY(errors > 0);
        for (qsizetype at = 0; at < good.size(); at += 13) {
            QByteArray bad = good;
            bad[at] = char(bad[at] ^ 0x5A);
            tryRead(bad);
        }
        // A cut anywhere loses the central directory at the end: always an error.
        QCOMPARE(errorOf([&] { XlsxReader::fromBytes(good.left(good.size() / 2), u"x.xlsx"_qs); }),
                 u"El archivo «x.xlsx» no es un libro XLSX válido o está dañado (no se pudo abrir como ZIP)"_qs);
    }
};

QTEST_GUILESS_MAIN(TstXlsxReader)
#include "tst_xlsx_reader.moc"

// The CSV reader and writer: record and field splitting, quoting, encodings, exact written bytes
// and the round trip through the reader.
#include "core/utils/app_error.h"
#include "core/utils/csv_reader.h"
#include "core/utils/csv_writer.h"
#include "core/utils/tabular_data.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include "tabular_test_util.h"

using Records = QList<QStringList>;

class TstCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("expected");

        QTest::newRow("empty text") << QString() << Records{};
        QTest::newRow("one field") << u"a"_qs << Records{{"a"}};
        QTest::newRow("separators") << u"a,b,c"_qs << Records{{"a", "b", "c"}};
        QTest::newRow("CR LF") << u"a,b\r\nc,d"_qs << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("LF") << u"a,b\nc,d"_qs << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR") << u"a,b\rc,d"_qs << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("mixed line ends") << u"a\r\nb\nc\rd"_qs << Records{{"a"}, {"b"}, {"c"}, {"d"}};
        QTest::newRow("final CR LF adds no record") << u"a,b\r\n"_qs << Records{{"a", "b"}};
        QTest::newRow("final LF adds no record") << u"a\nb\n"_qs << Records{{"a"}, {"b"}};
        QTest::newRow("only a line end") << u"\r\n"_qs << Records{{""}};
        QTest::newRow("blank line is one empty field") << u"a\r\n\r\nb"_qs << Records{{"a"}, {""}, {"b"}};
        QTest::newRow("two final line ends") << u"a\n\n"_qs << Records{{"a"}, {""}};
        QTest::newRow("empty fields") << u",,"_qs << Records{{"", "", ""}};
        QTest::newRow("trailing separator") << u"a,b,\r\nc"_qs << Records{{"a", "b", ""}, {"c"}};
        QTest::newRow("separator inside quotes") << u"\"a,b\",c"_qs << Records{{"a,b", "c"}};
        QTest::newRow("doubled quotes") << u"\"dijo \"\"hola\"\"\",x"_qs << Records{{"dijo \"hola\"", "x"}};
        QTest::newRow("only a doubled quote") << u"\"\"\"\""_qs << Records{{"\""}};
        QTest::newRow("CR LF inside quotes") << u"\"l1\r\nl2\",x\r\ny"_qs << Records{{"l1\r\nl2", "x"}, {"y"}};
        QTest::newRow("LF and CR inside quotes") << u"\"a\nb\rc\""_qs << Records{{"a\nb\rc"}};
        QTest::newRow("empty quoted field") << u"\"\",a,\"\""_qs << Records{{"", "a", ""}};
        QTest::newRow("text stays text") << u"007,+598 99 123,12.50,1e3, 5 "_qs
                                         << Records{{"007", "+598 99 123", "12.50", "1e3", " 5 "}};
        QTest::newRow("quote inside a bare field") << u"ab\"c,d"_qs << Records{{"ab\"c", "d"}};
        QTest::newRow("text after a closing quote") << u"\"ab\"cd,e"_qs << Records{{"abcd", "e"}};
        QTest::newRow("unclosed quote runs to the end") << u"\"abc,d\r\ne"_qs << Records{{"abc,d\r\ne"}};
        QTest::newRow("blanks before a quote keep it") << u" \"a\" ,b"_qs << Records{{" \"a\" ", "b"}};
        QTest::newRow("unicode") << u"ñandú,€ 5,日本"_qs << Records{{"ñandú", "€ 5", "日本"}};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Records, expected);
        QCOMPARE(CsvReader::parse(text), expected);
    }

    void decodeHandlesBomAndRejectsInvalidUtf8()
    {
        QCOMPARE(CsvReader::decode("\xEF\xBB\xBFnombre,tel\r\nAna,007"), (Records{{"nombre", "tel"}, {"Ana", "007"}}));
        QCOMPARE(CsvReader::decode("\xEF\xBB\xBF"), Records{});
        QCOMPARE(CsvReader::decode(QByteArray()), Records{});
        // A byte-order mark is dropped only at the very start.
        QCOMPARE(CsvReader::decode("a,\xEF\xBB\xBF"), (Records{{"a", QString(QChar(0xFEFF))}}));
        // Latin-1 "José" is not UTF-8.
        const QString message = errorOf([] { CsvReader::decode("Jos\xE9,1"); });
        QVERIFY2(message.contains(u"UTF-8"), qPrintable(message));
    }

    void readsFilesFromExcelAndLibreOffice()
    {
        QCOMPARE(CsvReader::readFile(fixture("excel_bom_crlf.csv")),
                 (Records{{"nombre", "notas", "telefono"},
                          {"Ana", "dijo \"hola\", y se fue", "099 123"},
                          {"Luis", "línea 1\r\nlínea 2", "007"},
                          {"", "", ""}}));
        // LibreOffice ends lines with LF alone; quoted text keeps its line break.
        const Records lo = CsvReader::readFile(fixture("libreoffice_tipos.csv"));
        QCOMPARE(lo.size(), 6);
        QCOMPARE(lo[0], (QStringList{"nombre", "telefono", "monto", "activo", "fecha", "hora", "fecha_hora", "total"}));
        QCOMPARE(lo[2], (QStringList{"José Ñandú", "007", "12.5", "FALSE", "", "", "", "25"}));
        QCOMPARE(lo[5][0], u"  con blancos  "_qs);
        QCOMPARE(lo[5][3], u"línea 1\nlínea 2"_qs);
    }

    void readFileErrors()
    {
        QTemporaryDir dir;
        QVERIFY(errorOf([&] {
                    CsvReader::readFile(dir.filePath("nada.csv"));
                }).startsWith(u"No se encontró el archivo «nada.csv»"));
        // Refused by its size before anything is read (a sparse file: no disk space is used).
        QFile big(dir.filePath("grande.csv"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(TabularLimits::kMaxFileBytes + 1));
        big.close();
        const QString message = errorOf([&] { CsvReader::readFile(big.fileName()); });
        QVERIFY2(message.contains(u"demasiado grande"), qPrintable(message));
    }

    // The file is decoded and split a piece at a time: every case of parse() gives the same
    // records with each of its bytes placed at the end of a piece (a quote, a CR LF or a
    // character of several bytes cut in two).
    void readRowsAcrossPieces_data() { parse_data(); }

    void readRowsAcrossPieces()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("trozos.csv");
        const QByteArray utf8 = text.toUtf8();
        for (qsizetype cut = 0; cut <= utf8.size(); ++cut) {
            // A first record of filler puts byte `cut` of the case at the start of the second piece.
            const QByteArray filler(CsvReader::kReadPiece - cut - 1, 'x');
            const QByteArray bytes = filler + '\n' + utf8;
            escribirArchivo(path, bytes);
            TabularRows expected;
            for (const QStringList &record : CsvReader::parse(QString::fromUtf8(bytes))) {
                TabularRow row;
                for (const QString &field : record)
                    row.append(field);
                expected.append(row);
            }
            QCOMPARE(CsvReader::readRows(path), expected);
        }
    }

    // The analysis asks for the first rows only; the pieces after them are not read (here, one
    // with a line that is not UTF-8).
    void readRowsStopsAtTheRowsAskedFor()
    {
        QTemporaryDir dir;
        QByteArray csv = "nombre,tel\r\nAna,1\r\n";
        while (csv.size() <= CsvReader::kReadPiece)
            csv += "Beto,2\r\n";
        const QString path = escribirArchivo(dir.filePath("primeras.csv"), csv + "Jos\xe9,3\r\n");
        QCOMPARE(CsvReader::readRows(path, 2), (TabularRows{{u"nombre"_qs, u"tel"_qs}, {u"Ana"_qs, u"1"_qs}}));
        QCOMPARE(CsvReader::readRows(path, 0), TabularRows{});
        QVERIFY(errorOf([&] { CsvReader::readRows(path); }).contains(u"no está codificado en UTF-8"));
    }

    void readRowsRefuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // One megabyte of separators: a million empty cells, 32 MB as values for a 1 MB file.
        QTest::newRow("cells past the memory budget")
            << QByteArray(1024 * 1024, ',') << u"El archivo «x.csv» tiene demasiados datos para leerlo"_qs;
        QTest::newRow("character cut by the end")
            << QByteArray("nombre\nJos\xC3") << u"El archivo CSV no está codificado en UTF-8"_qs;
        QTest::newRow("lone continuation byte") << QByteArray("nombre\n\x80") << u"no está codificado en UTF-8"_qs;
        // UTF-16 without a byte-order mark is valid UTF-8 (a NUL beside every letter): it read as
        // headers that matched nothing.
        const QString texto = u"Nombre,Teléfono\r\nAna,099\r\n"_qs;
        const QString utf16 =
            u"El archivo CSV está codificado en UTF-16; guardalo como «CSV UTF-8» y volvé a intentarlo"_qs;
        QTest::newRow("UTF-16 LE without byte-order mark")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(texto)) << utf16;
        QTest::newRow("UTF-16 BE without byte-order mark")
            << QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(texto)) << utf16;
        QTest::newRow("UTF-16 LE with byte-order mark")
            << QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(texto)) << utf16;
        QTest::newRow("UTF-16 BE with byte-order mark")
            << QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(texto)) << utf16;
        QTest::newRow("NUL bytes on both sides")
            << QByteArray("nombre\nA\0\0na", 12) << u"El archivo CSV no está codificado en UTF-8"_qs;
    }

    void readRowsRefuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = escribirArchivo(dir.filePath("x.csv"), bytes);
        const QString error = errorOf([&] { CsvReader::readRows(path); });
        QVERIFY2(error.contains(message), qPrintable(error));
        // The whole-text reading tells the other encodings the same way.
        const QByteArray tag(QTest::currentDataTag());
        if (tag.contains("UTF-16") || tag.contains("NUL"))
            QCOMPARE(errorOf([&] { CsvReader::decode(bytes); }), error);
    }

    // The cell limit is told with its number written as every count is (it once read "4000.000").
    void readFileRefusesTooManyCells()
    {
        QTemporaryDir dir;
        const QString path = escribirArchivo(dir.filePath("x.csv"), QByteArray(TabularLimits::kMaxCells, ','));
        QCOMPARE(errorOf([&] { CsvReader::readFile(path); }),
                 u"El archivo CSV es demasiado grande para leerlo (más de 4000000 celdas)"_qs);
    }

    void readRowsRefusesOversizedFiles()
    {
        // Refused by its size before anything is read (a sparse file: no disk space is used).
        QTemporaryDir dir;
        QFile big(dir.filePath("grande.csv"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(TabularLimits::kMaxDecodedBytes + 1));
        big.close();
        QCOMPARE(errorOf([&] { CsvReader::readRows(big.fileName()); }),
                 u"El archivo «grande.csv» es demasiado grande (64 MB; el máximo es 64 MB)"_qs);
    }

    void quoteField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << u"Ana"_qs << u"Ana"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks stay bare") << u" a b "_qs << u" a b "_qs;
        QTest::newRow("leading zero stays bare") << u"007"_qs << u"007"_qs;
        QTest::newRow("semicolon stays bare") << u"a;b"_qs << u"a;b"_qs;
        QTest::newRow("comma") << u"Calle 1, apto 2"_qs << u"\"Calle 1, apto 2\""_qs;
        QTest::newRow("quote doubled") << u"dijo \"hola\""_qs << u"\"dijo \"\"hola\"\"\""_qs;
        QTest::newRow("LF") << u"a\nb"_qs << u"\"a\nb\""_qs;
        QTest::newRow("CR") << u"a\rb"_qs << u"\"a\rb\""_qs;
        QTest::newRow("only a quote") << u"\""_qs << u"\"\"\"\""_qs;
    }

    void quoteField()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(CsvWriter::quoteField(field), written);
    }

    void writesExactBytes()
    {
        const Records records{{"nombre", "apellido", "telefono", "email", "direccion", "notas"},
                              {"José", "Pérez", "099 123 456", "", "Calle 1, apto 2", "dijo \"sí\"\nfin"},
                              {"Ana", "", "", "", "", ""}};
        const QByteArray expected =
            "nombre,apellido,telefono,email,direccion,notas\r\n"
            "Jos\xC3\xA9,P\xC3\xA9rez,099 123 456,,\"Calle 1, apto 2\",\"dijo \"\"s\xC3\xAD\"\"\nfin\"\r\n"
            "Ana,,,,,";
        QCOMPARE(CsvWriter::encode(records), expected);
        QCOMPARE(CsvWriter::encode({}), QByteArray());
        QCOMPARE(CsvWriter::encode({{"a"}}), QByteArray("a"));
    }

    void writeFileReplacesAndReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("clientes.csv");
        escribirArchivo(path, "contenido anterior más largo que el nuevo");
        const Records records{{"a", "b"}, {"1", "x,y"}};
        CsvWriter::writeFile(path, records);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a,b\r\n1,\"x,y\""));
        QCOMPARE(CsvReader::readFile(path), records);

        // A missing folder is made; a file where the folder should be is a failure that says so.
        CsvWriter::writeFile(dir.filePath("nueva/carpeta/x.csv"), records);
        QCOMPARE(CsvReader::readFile(dir.filePath("nueva/carpeta/x.csv")), records);
        escribirArchivo(dir.filePath("ocupado"), "x");
        const QString message = errorOf([&] { CsvWriter::writeFile(dir.filePath("ocupado/x.csv"), records); });
        QVERIFY2(message.startsWith(u"No se pudo guardar el archivo: no se pudo crear la carpeta «ocupado»"),
                 qPrintable(message));
        QCOMPARE(QFileInfo(dir.filePath("ocupado")).size(), 1);
    }

    // Another separator (the order export's ";") quotes the fields that hold it instead of commas.
    void otherSeparator()
    {
        const Records records{{"a;b", "c,d", "e\nf", "g\"h"}, {"", "1.5", "", ""}};
        QCOMPARE(CsvWriter::encode(records, u';'), QByteArray("\"a;b\";c,d;\"e\nf\";\"g\"\"h\"\r\n;1.5;;"));
        QCOMPARE(CsvWriter::quoteField("x;y", u';'), QStringLiteral("\"x;y\""));
        QCOMPARE(CsvWriter::quoteField("x,y", u';'), QStringLiteral("x,y"));
    }

    void roundTripThroughTheReader()
    {
        const Records records{
            {"nombre", "notas", "x"}, {"", "", ""},
            {"\"", "\"\"", "a\"b"},   {"l1\r\nl2", "solo\nLF", "solo\rCR"},
            {",", " , ", ",\","},     {"ñandú €", "  blancos  ", "007"},
            {"un solo campo"},        {""},
            {"fin", "\r\n"},
        };
        QCOMPARE(CsvReader::decode(CsvWriter::encode(records)), records);
    }
};

QTEST_GUILESS_MAIN(TstCsv)
#include "tst_csv.moc"

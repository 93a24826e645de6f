// The façade: format by extension, workbook reader by content, empty and unknown files.
#include "core/utils/app_error.h"
#include "core/utils/tabular_file_reader.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "tabular_test_util.h"

using Format = TabularFileReader::Format;
using Rows = QList<QStringList>;

// The libreoffice_tipos fixtures hold a table of six rows in each format, which is why the tests
// below can ask the same of every reader.
class TstTabularFileReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Format>("format");
        QTest::newRow("csv") << u"/tmp/clientes.csv"_qs << Format::Csv;
        QTest::newRow("upper case") << u"C:/Datos/CLIENTES.CSV"_qs << Format::Csv;
        QTest::newRow("xlsx") << u"lista.Xlsx"_qs << Format::Xlsx;
        // Only what follows the last dot counts.
        QTest::newRow("xls") << u"lista.final.xls"_qs << Format::Xls;
        QTest::newRow("other") << u"lista.ods"_qs << Format::Unknown;
        QTest::newRow("no extension") << u"lista"_qs << Format::Unknown;
        // A dot in a folder name is no extension: the file itself is called "lista".
        QTest::newRow("dot only in the folder") << u"/datos.csv/lista"_qs << Format::Unknown;
        QTest::newRow("trailing dot") << u"lista."_qs << Format::Unknown;
    }

    // These paths are never created by the test, so the answer has to come from the name alone.
    void formatOf()
    {
        QFETCH(QString, path);
        QFETCH(Format, format);
        QCOMPARE(TabularFileReader::formatOf(path), format);
    }

    void readsEachFormat()
    {
        // describeRows() writes a cell as its kind and its value: "s:" for text, "d:" for a
        // decimal number, "i:" for a whole one, "-" for an empty cell. "s:007" shows that a text
        // of digits keeps its zeros.
        const Rows xlsx = describeRows(TabularFileReader::read(fixture("libreoffice_tipos.xlsx")));
        QCOMPARE(xlsx.size(), 6);
        QCOMPARE(xlsx[2].mid(0, 3), (QStringList{"s:José Ñandú", "s:007", "d:12.5"}));
        QCOMPARE(describeRows(TabularFileReader::read(fixture("libreoffice_tipos.xls")))[2].mid(0, 3),
                 (QStringList{"s:José Ñandú", "s:007", "d:12.5"}));
        // CSV cells are always text, whatever they look like.
        QCOMPARE(describeRows(TabularFileReader::read(fixture("libreoffice_tipos.csv")))[2].mid(0, 4),
                 (QStringList{"s:José Ñandú", "s:007", "s:12.5", "s:FALSE"}));
        // The second argument picks the sheet, counted from 0, so 1 reads the second one.
        QCOMPARE(describeRows(TabularFileReader::read(fixture("libreoffice_tipos.xlsx"), 1)),
                 (Rows{{"s:otra hoja", "-"}, {"-", "i:2"}}));
    }

    // The first rows only, from each format (what an analysis asks for).
    void readsTheFirstRowsOfEachFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << u"libreoffice_tipos.xlsx"_qs;
        QTest::newRow("xls") << u"libreoffice_tipos.xls"_qs;
        QTest::newRow("csv") << u"libreoffice_tipos.csv"_qs;
    }

    void readsTheFirstRowsOfEachFormat()
    {
        QFETCH(QString, file);
        const TabularRows all = TabularFileReader::read(fixture(file));
        // Sheet 0, at most two rows. The full read above is the reference, and its rows are cut to
        // the width of the short ones before they are compared.
        const TabularRows first = TabularFileReader::read(fixture(file), 0, 2);
        QCOMPARE(first.size(), 2);
        // A workbook's grid is as wide as the rows read; the cells are the same.
        for (int r = 0; r < 2; ++r)
            QCOMPARE(describeRows({first[r]}), describeRows({all[r].mid(0, first[r].size())}));
    }

#ifdef Q_OS_UNIX
    // A named pipe would block the first read for ever: refused at once, whatever its name says.
    void refusesNamedPipes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << u"tuberia.csv"_qs;
        QTest::newRow("xlsx") << u"tuberia.xlsx"_qs;
        QTest::newRow("xls") << u"tuberia.xls"_qs;
    }

    void refusesNamedPipes()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Nothing ever writes to this pipe, so a reader that opened it in the usual blocking way
        // would hang the test instead of failing it.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        // The message carries the bare file name, without the temporary folder.
        QCOMPARE(errorOf([&] { TabularFileReader::read(path); }),
                 QStringLiteral("«%1» no es un archivo común (puede ser una tubería o un dispositivo) y no se puede "
                                "leer")
                     .arg(name));
    }
#endif

    void workbookReaderFollowsTheContent()
    {
        // A workbook saved under the other extension still reads.
        QTemporaryDir dir;
        // Each file gets the bytes of the other format, so a reader chosen by extension would fail
        // on both.
        escribirArchivo(dir.filePath("nuevo.xls"), fixtureBytes("libreoffice_tipos.xlsx"));
        escribirArchivo(dir.filePath("viejo.xlsx"), fixtureBytes("libreoffice_tipos.xls"));
        QCOMPARE(TabularFileReader::read(dir.filePath("nuevo.xls")).size(), 6);
        QCOMPARE(TabularFileReader::read(dir.filePath("viejo.xlsx")).size(), 6);
    }

    // Once the program quits (which waits for the workers that read files), every reader gives
    // up instead of reading on.
    void readsGiveUpWhenTheProgramQuits_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << u"libreoffice_tipos.xlsx"_qs;
        QTest::newRow("xls") << u"libreoffice_tipos.xls"_qs;
        QTest::newRow("csv") << u"libreoffice_tipos.csv"_qs;
    }

    void readsGiveUpWhenTheProgramQuits()
    {
        QFETCH(QString, file);
        // The stop is shared by the whole process, not tied to one read: every read after this
        // line is refused until clear().
        TabularStop::request();
        // A failing QCOMPARE returns from the function at once; without this guard the stop would
        // stay set and break the reads of the tests that follow.
        const auto reanudar = qScopeGuard([] { TabularStop::clear(); });
        QCOMPARE(errorOf([&] { TabularFileReader::read(fixture(file)); }),
                 u"Lectura del archivo cancelada: el programa se está cerrando"_qs);
        // The guard acts only at the end of the function, too late for the read below, which shows
        // that reading works again once the stop is lifted.
        TabularStop::clear();
        QCOMPARE(TabularFileReader::read(fixture(file)).size(), 6);
    }

    void errorsAndEmptyFiles()
    {
        QTemporaryDir dir;
        escribirArchivo(dir.filePath("vacio.csv"), {});
        escribirArchivo(dir.filePath("vacio.xlsx"), {});
        // A file of zero bytes is an empty table, not an error, even as .xlsx, where no bytes at
        // all cannot be a valid workbook.
        QCOMPARE(TabularFileReader::read(dir.filePath("vacio.csv")), TabularRows{});
        QCOMPARE(TabularFileReader::read(dir.filePath("vacio.xlsx")), TabularRows{});

        // An HTML table saved as .xls passes the check of the extension and is refused for its
        // content.
        escribirArchivo(dir.filePath("tabla.xls"), "<html><table><tr><td>Ana</td></tr></table></html>");
        QCOMPARE(errorOf([&] { TabularFileReader::read(dir.filePath("tabla.xls")); }),
                 u"El archivo «tabla.xls» no es un libro de Excel válido (.xlsx o .xls)"_qs);
        // Here the extension alone decides: the message speaks of the format, not of a damaged
        // workbook.
        escribirArchivo(dir.filePath("datos.ods"), "PK");
        QCOMPARE(
            errorOf([&] { TabularFileReader::read(dir.filePath("datos.ods")); }),
            u"El archivo «datos.ods» no tiene un formato compatible; los formatos admitidos son .xlsx, .xls y .csv"_qs);
        QCOMPARE(errorOf([&] { TabularFileReader::read(dir.filePath("falta.xlsx")); }),
                 u"No se encontró el archivo «falta.xlsx»"_qs);

        // The file starts like a zip, as an .xlsx does, and is one byte over the limit, so its
        // size is the reason for the refusal. That one byte vanishes in the rounding, hence "200
        // MB" twice in the message.
        QFile big(dir.filePath("grande.xlsx"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write("PK\x03\x04");
        QVERIFY(big.resize(TabularLimits::kMaxFileBytes + 1));
        // Closing writes out what is still buffered before the reader opens the file by its name.
        big.close();
        QCOMPARE(errorOf([&] { TabularFileReader::read(big.fileName()); }),
                 u"El archivo «grande.xlsx» es demasiado grande (200 MB; el máximo es 200 MB)"_qs);
    }
};

QTEST_GUILESS_MAIN(TstTabularFileReader)
#include "tst_tabular_file_reader.moc"

// The XLS reader (FreeXL in its helper program) against a LibreOffice BIFF8 workbook, against
// damaged files, and against a helper that crashes, hangs or misbehaves.
#include "core/utils/app_error.h"
#include "core/utils/tabular_file_reader.h"
#include "core/utils/xls_reader.h"
#include "support/xls_prueba.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "tabular_test_util.h"

using Rows = QList<QStringList>;

// Reads .xls files through XlsReader or TabularFileReader and compares either the rows, turned
// into tagged strings by describeRows, or the message that errorOf returns. A slot ending in _data
// fills a table, and QtTest runs the slot of the same name once for each of its rows. Files
// written by a test live in its own QTemporaryDir, so they leave nothing for the next one. The
// helper program and its time limit are set through static calls on XlsReader and outlive a test,
// so the tests that change them put them back with a scope guard.
class TstXlsReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsLibreOfficeWorkbook()
    {
        const XlsReader reader(fixture("libreoffice_tipos.xls"));
        QCOMPARE(reader.sheetNames(), (QStringList{"Clientes", "Segunda", "Fórmulas"}));
        // The tag before the colon makes the cell's type part of the comparison: "s:007" fails if
        // the text turns into the number 7. Short rows are filled with "-" up to the eight columns
        // of the header, and the blank fifth row keeps its place instead of being dropped.
        const Rows expected{
            {"s:nombre", "s:telefono", "s:monto", "s:activo", "s:fecha", "s:hora", "s:fecha_hora", "s:total"},
            {"s:Ana", "s:099 123 456", "i:12", "b:true", "D:2024-03-15T00:00:00.000Z", "T:10:30:15",
             "DT:2024-03-15T10:30:00.000Z", "d:24"},
            {"s:José Ñandú", "s:007", "d:12.5", "b:false", "-", "-", "-", "d:25"},
            {"s:solo A", "-", "s:solo C", "-", "-", "-", "-", "-"},
            {"-", "-", "-", "-", "-", "-", "-", "-"},
            {"s:  con blancos  ", "i:-3", "d:0.1", "s:línea 1\nlínea 2", "d:1234567890123", "-", "-", "-"},
        };
        QCOMPARE(describeRows(reader.readSheet()), expected);
        QCOMPARE(describeRows(reader.readSheet(u"Segunda"_qs)), (Rows{{"s:otra hoja", "-"}, {"-", "i:2"}}));
        // FreeXL skips formulas: their stored results (text, date, error, boolean, number,
        // empty text) come from the reader's own scan of the BIFF records.
        QCOMPARE(describeRows(reader.readSheet(2)),
                 (Rows{{"s:texto 1", "D:2024-03-15T00:00:00.000Z", "s:#DIV/0!", "b:true", "d:4", "s:"}}));
        // Indexes count from zero but the message counts from one, so asking for index 3 reports
        // sheet 4 of 3.
        QCOMPARE(errorOf([&] { reader.readSheet(3); }),
                 u"El libro «libreoffice_tipos.xls» no tiene la hoja 4 (tiene 3 hojas)"_qs);
        QCOMPARE(errorOf([&] { reader.readSheet(u"Otra"_qs); }),
                 u"El libro «libreoffice_tipos.xls» no tiene una hoja llamada «Otra»"_qs);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = fixtureBytes("libreoffice_tipos.xls");
        QTest::newRow("empty") << QByteArray() << u"El archivo «x.xls» está vacío"_qs;
        QTest::newRow("text") << QByteArray("nombre;telefono\r\n") << u"No se pudo leer el libro XLS «x.xls»"_qs;
        // 512 bytes is the size of a compound file's header, so the signature is intact but none
        // of the sectors it points to exist.
        QTest::newRow("header only") << good.left(512) << u"No se pudo leer el libro XLS «x.xls»"_qs;
        QTest::newRow("cut in half") << good.left(good.size() / 2) << u"No se pudo leer el libro XLS «x.xls»"_qs;
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        escribirArchivo(dir.filePath("x.xls"), bytes);
        // The constructor and the read share one lambda because the error may come from either.
        const QString error = errorOf([&] { XlsReader(dir.filePath("x.xls")).readSheet(); });
        // Only the start is compared, which leaves the message free to go on with further detail.
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    void truncatedFilesNeverCrash()
    {
        const QByteArray good = fixtureBytes("libreoffice_tipos.xls");
        QTemporaryDir dir;
        const QString path = dir.filePath("x.xls");
        // The cuts start at 0, the empty file, and stay below the full size. Rows and AppError
        // both pass; an exception of another type would escape the catch and fail the test.
        for (qsizetype cut = 0; cut < good.size(); cut += 211) {
            escribirArchivo(path, good.left(cut));
            try {
                XlsReader(path).readSheet();
            } catch (const AppError &) {
            }
        }
    }

    void scrambledFilesNeverCrash()
    {
        // Flipped bytes end in rows or in an AppError, both in FreeXL and in the formula scan.
        const QByteArray good = fixtureBytes("libreoffice_tipos.xls");
        QTemporaryDir dir;
        const QString path = dir.filePath("x.xls");
        int read = 0;
        for (qsizetype at = 0; at < good.size(); at += 29) {
            // A fresh copy each time keeps the damage to one byte per file. XOR with a nonzero
            // mask changes any value, for example 0xD0 into 0x8A.
            QByteArray bad = good;
            bad[at] = char(bad[at] ^ 0x5A);
            escribirArchivo(path, bad);
            try {
                const XlsReader reader(path);
                // Sheet 0 holds mostly plain cells and sheet 2 only formulas, so both reading
                // paths meet the damage.
                reader.readSheet(0);
                reader.readSheet(2);
                ++read;
            } catch (const AppError &) {
            }
        }
        // Without this the test would also pass if every file were refused, and the damage would
        // never get as far as the cells.
        QVERIFY(read > 0);
    }

    // A file that really makes FreeXL crash: the helper dies, the read fails with the message,
    // and this process (the program) goes on.
    void crashingWorkbookWithTheRealHelper()
    {
        QTemporaryDir dir;
        const QString path = escribirArchivo(dir.filePath("roto.xls"), xlsQueRompeFreeXl());
        // The probe comes first because the checks below only make sense if the installed FreeXL
        // does crash on this file.
        if (!lectorRealSeRompe(path))
            QSKIP("This FreeXL no longer crashes on the file; the helper's other failures are tested below");
        QCOMPARE(errorOf([&] { TabularFileReader::read(path); }), XlsReader::kHelperFailedMessage);
        QCOMPARE(errorOf([&] { XlsReader(path).sheetNames(); }), XlsReader::kHelperFailedMessage);
        // A good file must still give its six rows after two failed reads in the same process.
        QCOMPARE(TabularFileReader::read(fixture("libreoffice_tipos.xls")).size(), 6);
    }

    // The helper that runs FreeXL may crash, hang, flood its output, answer nonsense, eat memory
    // or stop half-way on a crafted file: each read fails with one message, and the program
    // goes on (the next file reads).
    void helperFailuresLeaveTheProgramRunning_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("crash") << QByteArray("crash");
        QTest::newRow("hang") << QByteArray("hang");
        QTest::newRow("endless output") << QByteArray("flood");
        QTest::newRow("outside the protocol") << QByteArray("garbage");
        QTest::newRow("memory") << QByteArray("memory");
        QTest::newRow("incomplete answer") << QByteArray("quiet");
    }

    void helperFailuresLeaveTheProgramRunning()
    {
        QFETCH(QByteArray, word);
        QTemporaryDir dir;
        // The table's word goes into the file, while the helper program and the time limit are the
        // same for every row.
        const QString path = escribirArchivo(dir.filePath("hostil.xls"), archivoXlsDoble(word.constData()));
        XlsReader::setHelperProgram(programaXlsDoble());
        // A short limit keeps the "hang" row from holding up the whole run.
        XlsReader::setHelperTimeout(1500);
        // QCOMPARE returns from the function when it fails, so the settings are restored by a
        // guard rather than by lines at the end, which a failure would skip.
        const auto restore = qScopeGuard([] {
            XlsReader::setHelperProgram(programaXlsReal());
            XlsReader::setHelperTimeout(0);
        });
        QCOMPARE(errorOf([&] { TabularFileReader::read(path); }), XlsReader::kHelperFailedMessage);
        QCOMPARE(errorOf([&] { XlsReader(path).sheetNames(); }), XlsReader::kHelperFailedMessage);

        // The real helper is needed before the guard runs, since the last read is of a genuine
        // workbook. The guard setting it again does no harm.
        XlsReader::setHelperProgram(programaXlsReal());
        QCOMPARE(TabularFileReader::read(fixture("libreoffice_tipos.xls")).size(), 6);
    }

    void missingHelper()
    {
        QTemporaryDir dir;
        // The temporary directory is new and empty, so this path names a program that does not
        // exist. The expected message shows its file name without the folder.
        XlsReader::setHelperProgram(dir.filePath("quorvex_xls_reader"));
        const auto restore = qScopeGuard([] { XlsReader::setHelperProgram(programaXlsReal()); });
        QCOMPARE(errorOf([&] { XlsReader(fixture("libreoffice_tipos.xls")).readSheet(); }),
                 u"No se pudo leer el archivo: falta el lector de archivos .xls del programa («quorvex_xls_reader»). "
                 "Reinstalá Quorvex Workshop."_qs);
    }

    void readsTheFirstRowsOnly()
    {
        const XlsReader reader(fixture("libreoffice_tipos.xls"));
        // The second argument is the largest number of rows to return: 2 gives the header and
        // Ana's row.
        QCOMPARE(
            describeRows(reader.readSheet(0, 2)),
            (Rows{{"s:nombre", "s:telefono", "s:monto", "s:activo", "s:fecha", "s:hora", "s:fecha_hora", "s:total"},
                  {"s:Ana", "s:099 123 456", "i:12", "b:true", "D:2024-03-15T00:00:00.000Z", "T:10:30:15",
                   "DT:2024-03-15T10:30:00.000Z", "d:24"}}));
        // The formula results the reader's own scan finds obey the limit too.
        QCOMPARE(reader.readSheet(2, 0), TabularRows{});
    }

    void missingFile()
    {
        QTemporaryDir dir;
        // Constructing the reader is enough to get this error; no sheet is asked for.
        QCOMPARE(errorOf([&] { XlsReader(dir.filePath("nada.xls")); }), u"No se encontró el archivo «nada.xls»"_qs);
    }
};

QTEST_GUILESS_MAIN(TstXlsReader)
#include "tst_xls_reader.moc"

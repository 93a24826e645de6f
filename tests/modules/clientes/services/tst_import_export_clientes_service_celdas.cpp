// The customer service's file and cell reading: rows of each kind of file, header texts and the
// cell reader shared with the product import.
#include "core/utils/app_error.h"
#include "core/utils/importacion_tabular.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "support/archivos_prueba.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTime>
#include <QTimeZone>
#include <QtTest>

// Checks the two steps between a customer file and its fields: reading a file into rows of
// variants, and turning one cell into optional text. The cell check is table-driven: Qt Test runs
// a slot once for each row that its _data slot adds. The file check writes a small CSV in a
// temporary directory, reads workbooks from the test data through the same reader and hands their
// cells to the cell reader. Header texts follow another rule than cells: they stay untrimmed, and
// an empty cell gives an empty string instead of no value.
class TstImportExportClientesServiceCeldas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getValueAtIndex_data()
    {
        QTest::addColumn<TabularRow>("row");
        QTest::addColumn<std::optional<int>>("index");
        QTest::addColumn<std::optional<QString>>("expected");

        // Four cells make 0 to 3 the valid indexes and 4 the first one past the end. Cell 1 is a
        // null variant and cell 2 holds spaces alone; both must read as no value, not as an empty
        // text.
        const TabularRow row{QVariant(u"  Ana  "_qs), QVariant(), QVariant(u"   "_qs), QVariant(u"007"_qs)};
        const std::optional<QString> none;
        QTest::newRow("no index") << row << std::optional<int>() << none;
        QTest::newRow("negative") << row << std::optional<int>(-1) << none;
        QTest::newRow("past the row") << row << std::optional<int>(4) << none;
        QTest::newRow("trimmed text") << row << std::optional<int>(0) << std::optional<QString>(u"Ana"_qs);
        QTest::newRow("empty cell") << row << std::optional<int>(1) << none;
        QTest::newRow("blank text") << row << std::optional<int>(2) << none;
        QTest::newRow("leading zero kept") << row << std::optional<int>(3) << std::optional<QString>(u"007"_qs);

        // Wraps one variant in a one-cell row read at index 0. A null text pointer means "no value
        // expected", which is different from expecting an empty string.
        auto one = [](const QVariant &v, const char *text) {
            return std::make_tuple(TabularRow{v}, std::optional<int>(0),
                                   text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt);
        };
        // One cell per variant type. 12.0 loses its fraction, while 0.1 + 0.2 must keep all 17
        // significant digits: a shorter fixed precision would print 0.3. A plain date becomes
        // midnight with a Z, and a time alone has neither date nor milliseconds.
        const std::pair<const char *, std::tuple<TabularRow, std::optional<int>, std::optional<QString>>> cells[] = {
            {"whole number", one(QVariant(qint64(-42)), "-42")},
            {"real without fraction", one(QVariant(12.0), "12")},
            {"real", one(QVariant(12.5), "12.5")},
            {"shortest real", one(QVariant(0.1 + 0.2), "0.30000000000000004")},
            {"true", one(QVariant(true), "true")},
            {"false", one(QVariant(false), "false")},
            {"date", one(QVariant(QDate(2024, 3, 15)), "2024-03-15T00:00:00.000Z")},
            {"date and time", one(QVariant(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0, 5), QTimeZone::utc())),
                                  "2024-03-15T10:30:00.005Z")},
            {"time", one(QVariant(QTime(7, 5, 9)), "07:05:09")},
            {"empty text", one(QVariant(QString()), nullptr)},
        };
        // Each tuple is spread over the columns in the order they were added: row, index,
        // expected.
        for (const auto &[name, c] : cells)
            QTest::newRow(name) << std::get<0>(c) << std::get<1>(c) << std::get<2>(c);
    }

    void getValueAtIndex()
    {
        QFETCH(TabularRow, row);
        QFETCH(std::optional<int>, index);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(TabularData::valueAtIndex(row, index), expected);
    }

    // The upper-case extension of the CSV shows that the kind of file is recognised whatever the
    // case of its suffix.
    void leerFilasByKindOfFile()
    {
        QTemporaryDir dir;
        // LF line ends split records; CSV cells stay text.
        QFile csv(dir.filePath("clientes.CSV"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("nombre,telefono\nAna,007\n");
        // Closing flushes the buffered text to disk; the reader opens the file by name and could
        // otherwise find it empty.
        csv.close();
        const TabularRows rows = ImportacionTabular::leer(csv.fileName());
        QCOMPARE(rows, (TabularRows{{u"nombre"_qs, u"telefono"_qs}, {u"Ana"_qs, u"007"_qs}}));
        QCOMPARE(TabularData::valueAtIndex(rows[1], 1), std::optional<QString>(u"007"_qs));

        // Any other kind of file is refused, whatever it holds, with the reason (as the product
        // import always did).
        QVERIFY(QFile::copy(csv.fileName(), dir.filePath("clientes.txt")));
        // A try block instead of the throwing macro, because the message is compared too. QFAIL
        // leaves the slot when nothing is thrown.
        try {
            ImportacionTabular::leer(dir.filePath("clientes.txt"));
            QFAIL("a .txt file was read");
        } catch (const AppError &e) {
            // The message names the file without its directory, so it does not depend on the
            // temporary path.
            QCOMPARE(e.message(), u"El archivo «clientes.txt» no tiene un formato compatible; los formatos admitidos "
                                  "son .xlsx, .xls y .csv"_qs);
        }

        // Legacy workbooks are read too.
        const TabularRows xls = ImportacionTabular::leer(datoPrueba("readers", "libreoffice_tipos.xls"));
        QCOMPARE(ImportacionTabular::textosEncabezado(xls[0]).first(), u"nombre"_qs);
        // Column 2 of the first data row reads as "12", without a decimal part.
        QCOMPARE(TabularData::valueAtIndex(xls[1], 2), std::optional<QString>(u"12"_qs));

        // A missing file with an accepted extension ends in the same exception type as a refused
        // one.
        QVERIFY_THROWS_EXCEPTION(AppError, ImportacionTabular::leer(dir.filePath("falta.xlsx")));
    }

    void headerTextsKeepCellsAsRead()
    {
        // The spaces around the name must survive, and the null cell must still take its place:
        // dropping it would shift the later headers against their columns.
        const TabularRow header{QVariant(u" Nombre "_qs), QVariant(), QVariant(qint64(2024)), QVariant(3.5)};
        QCOMPARE(ImportacionTabular::textosEncabezado(header),
                 (QStringList{u" Nombre "_qs, QString(), u"2024"_qs, u"3.5"_qs}));
        const TabularRows rows = ImportacionTabular::leer(datoPrueba("readers", "libreoffice_tipos.xlsx"));
        QCOMPARE(ImportacionTabular::textosEncabezado(rows[0]),
                 (QStringList{"nombre", "telefono", "monto", "activo", "fecha", "hora", "fecha_hora", "total"}));
    }
};

QTEST_GUILESS_MAIN(TstImportExportClientesServiceCeldas)
#include "tst_import_export_clientes_service_celdas.moc"

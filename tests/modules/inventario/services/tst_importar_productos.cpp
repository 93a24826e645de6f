// The product import: files written by other programs, strict numbers, mapped columns only,
// required fields, codes, one transaction, header detection, suggested mapping, the analysis and
// the asynchronous path with its progress.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/app_error.h"
#include "core/utils/csv_reader.h"
#include "core/utils/csv_writer.h"
#include "core/records/producto.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "support/error_prueba.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/xlsx_prueba.h"

#include <QFutureWatcher>
#include <QSemaphore>
#include <QStringEncoder>
#include <QThreadPool>
#include <QtTest>
#include <sqlite3.h>

#include "productos_test_util.h"

using Svc = ImportExportProductosService;

// QTest::addColumn and QFETCH carry their values in a QVariant, so the mapping type has to be
// known to the meta-type system. The macro specialises a Qt template, so it must stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(MapeoProductos)

namespace {

// A stored product with every field set, to see which ones an import touches.
qint64 guardarCompleto(const QString &codigo, const QString &nombre)
{
    // Returns the new row's id, which the tests pass to fila(). The numbers are chosen to be told
    // apart from what an import would give: the minimum stock is 2 while an imported new product
    // gets 5, and the stock is 9 while the default is 0. A field overwritten by a default
    // therefore shows up as a failure.
    return SQLiteService::insertProducto(QVariantMap{{"nombre", nombre},
                                                     {"descripcion", "descripción guardada"},
                                                     {"codigo_interno", codigo},
                                                     {"stock_actual", 9},
                                                     {"stock_minimo", 2},
                                                     {"precio_compra", 2.5},
                                                     {"precio_venta", 4.75},
                                                     {"ubicacion", "Depósito"},
                                                     {"foto_path", "/fotos/" + codigo + ".jpg"}});
}

// Reads the raw row by id, not by code, so columns that an import cannot map (foto_path,
// created_at, updated_at) can be compared too. An unknown id gives an empty map, because value(0)
// on an empty list returns a default element.
QVariantMap fila(qint64 id)
{
    return SQLiteService::database().rawQuery("SELECT * FROM inventario WHERE id = ?", {id}).value(0);
}

// Counts the commits of the shared connection while it lives.
class ContadorCommits {
public:
    // SQLite keeps one commit hook per connection and hands back the pointer given here on each
    // commit, so the counter's address must stay valid while the hook is set. The database must
    // already be open: declare the counter after the TestWorkspace, so that it is also destroyed
    // before it.
    ContadorCommits() { sqlite3_commit_hook(SQLiteService::database().handle(), &ContadorCommits::hook, &m_commits); }
    // Unhooks before m_commits goes away. Left in place, the next commit on the shared connection
    // would write through a dangling pointer.
    ~ContadorCommits() { sqlite3_commit_hook(SQLiteService::database().handle(), nullptr, nullptr); }
    int commits() const { return m_commits; }

private:
    // Static because SQLite calls it through a plain C function pointer; the counter arrives as
    // the untyped argument.
    static int hook(void *p)
    {
        ++*static_cast<int *>(p);
        // Zero lets the commit go on. Any other value would make SQLite turn the commit into a
        // rollback, and the counter would change what it measures.
        return 0;
    }
    // Written by hook() through the pointer registered in the constructor, not through the object.
    int m_commits = 0;
};

} // namespace

// Each slot is a test on its own, and a slot with the _data suffix feeds the one of the same name.
// Tests that touch files or the database build their own TestWorkspace and check the stored rows
// after the import, while the number, header and mapping tests call ImportacionTabular directly.
// Most imports run in two steps: prepararImportacion reads the file into a plan and
// aplicarImportacion writes it.
class TstImportarProductos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    // The four files should give identical results except for one cell, a date standing in the
    // stock column. The spreadsheets hold it as a real date, which is reported as ISO text in UTC;
    // the CSV holds just the text that was on screen, 15/03/2024. That difference is the second
    // column.
    void archivosDeOtrosProgramas_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("fechaComoTexto");
        QTest::newRow("openpyxl xlsx") << "catalogo_openpyxl.xlsx"
                                       << "2024-03-15T00:00:00.000Z";
        QTest::newRow("LibreOffice xlsx") << "catalogo_libreoffice.xlsx"
                                          << "2024-03-15T00:00:00.000Z";
        QTest::newRow("LibreOffice xls") << "catalogo_libreoffice.xls"
                                         << "2024-03-15T00:00:00.000Z";
        QTest::newRow("LibreOffice csv") << "catalogo_libreoffice.csv"
                                         << "15/03/2024";
    }

    // One price list as four programs wrote it: the same products, the same rows refused.
    void archivosDeOtrosProgramas()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, fechaComoTexto);
        TestWorkspace ws;
        // Stored before the import so that the file's CAB-01 row finds a match. It becomes the
        // single update among the counts below.
        const qint64 cable = guardarCompleto("CAB-01", "Cable viejo");
        const QVariantMap antes = fila(cable);

        LogCapture log;
        const FileAnalysisProductosResult a = Svc::analizarArchivoSync(fixtureInventario(archivo));
        QCOMPARE(a.headers, (QStringList{"Artículo", "Código", "Stock", "Precio compra", "Precio venta", "Ubicación",
                                         "Observaciones"}));
        // The preview stops at five rows although the file has twelve rows of products, 4 imported
        // and 8 refused.
        QCOMPARE(a.previewRows.size(), 5);
        QCOMPARE(TabularData::cellText(a.previewRows[0][0]), QStringLiteral("Cable HDMI 2m"));
        // The file has no column for the minimum stock and the suggestion leaves that field out.
        // The check further down that the stored minimum is still 2 depends on this.
        QCOMPARE(a.suggestedMapping, mapeo({{"nombre", "Artículo"},
                                            {"descripcion", "Observaciones"},
                                            {"codigo_interno", "Código"},
                                            {"stock_actual", "Stock"},
                                            {"precio_compra", "Precio compra"},
                                            {"precio_venta", "Precio venta"},
                                            {"ubicacion", "Ubicación"}}));
        // The row in the log is counted from 1, as a spreadsheet does, and only the first five of
        // the seven headers are listed.
        QVERIFY(
            log.contains("📋 Header row detectada en fila 3: [Artículo, Código, Stock, Precio compra, Precio venta]"));

        // Drops the lines of the analysis, so the ones checked from here on belong to the import.
        log.clear();
        // The path and the mapping come from the analysis itself, so this covers the chain a user
        // follows when accepting the suggestion unchanged.
        const ResultadoImportacionProductos r =
            Svc::aplicarImportacion(Svc::prepararImportacion(a.filePath, a.suggestedMapping));
        QCOMPARE(r.nuevos, 3);
        QCOMPARE(r.actualizados, 1);
        QCOMPARE(r.errores, 8);
        // The total counts the products written, 3 new plus 1 updated. The 8 refused rows are not
        // part of it.
        QCOMPARE(r.total, 4);

        // Rows by the number the spreadsheet shows (the title and the empty row come first).
        const QStringList esperados{
            "Fila 6: Stock actual: «-3» es negativo; el stock es un número entero mayor o igual a 0",
            "Fila 7: Stock actual: «12.5» no es un número entero",
            "Fila 8: Stock actual: «12 uds» no es un número entero",
            "Fila 10: Precio de venta: «12,5» no es un número válido",
            "Fila 11: El nombre está vacío",
            "Fila 12: El nombre está vacío",
            "Fila 13: El código «CAB-01» ya aparece en la fila 4",
            "Fila 14: Stock actual: «" + fechaComoTexto + "» no es un número entero",
        };
        // Comparing the sizes first also guards the loop: QCOMPARE leaves the test on a mismatch,
        // so detalleErrores[i] cannot be read past its end.
        QCOMPARE(r.detalleErrores.size(), esperados.size());
        for (int i = 0; i < esperados.size(); ++i)
            QVERIFY2(r.detalleErrores[i].startsWith(esperados[i]), qPrintable(r.detalleErrores[i]));
        QVERIFY(log.contains("❌ Error en fila 7: Stock actual: «12.5» no es un número entero"));
        // One log line for each refused row, the same eight as in detalleErrores.
        QCOMPARE(log.lines().filter("❌ Error en fila ").size(), 8);

        // The stored product takes what the file gives and keeps the rest.
        const QVariantMap despues = fila(cable);
        // Goes through Producto::fromMap to see the row as the program does, with absent texts and
        // prices as std::nullopt.
        const Producto c = Producto::fromMap(despues);
        QCOMPARE(c.nombre, QStringLiteral("Cable HDMI 2m"));
        QCOMPARE(c.descripcion, std::optional<QString>("Actualiza el guardado"));
        QCOMPARE(c.stockActual, 15);
        QCOMPARE(c.stockMinimo, 2); // no column for it
        QCOMPARE(c.precioCompra, std::optional<double>(3.5));
        QCOMPARE(c.precioVenta, 9.9);
        QCOMPARE(c.ubicacion, std::optional<QString>("Estante A1"));
        // Neither column can be filled from a file. An update that rewrote the whole row would
        // lose the photo or reset the creation stamp.
        QCOMPARE(despues.value("foto_path"), antes.value("foto_path"));
        QCOMPARE(despues.value("created_at"), antes.value("created_at"));

        // A numeric code is stored as its number; the text code with zeros had a negative stock.
        const Producto ram = *productoConCodigo("7");
        QCOMPARE(ram.nombre, QStringLiteral("Memoria RAM 8GB"));
        QCOMPARE(ram.stockActual, 12);
        QCOMPARE(ram.stockMinimo, 5);
        // An absent purchase price stays unknown and does not become 0, which would read as a
        // product that cost nothing.
        QCOMPARE(ram.precioCompra, std::nullopt);
        QCOMPARE(ram.precioVenta, 45.0);
        QCOMPARE(ram.descripcion, std::nullopt);
        QVERIFY(!productoConCodigo("007"));
        const Producto bateria = *productoConNombre("Batería genérica");
        // No code is stored as null, so several products without a code can live side by side.
        QCOMPARE(bateria.codigoInterno, std::nullopt);
        QCOMPARE(bateria.stockActual, 0);
        QCOMPARE(bateria.precioVenta, 15.75);
        QCOMPARE(bateria.fotoPath, std::nullopt);
        // A product just created has one stamp for both columns; they part only at its first
        // update.
        QCOMPARE(bateria.createdAt, bateria.updatedAt);

        // A price's point is its decimal separator: "1.000" is one.
        const Producto teclado = *productoConCodigo("TE-1");
        QCOMPARE(teclado.precioCompra, std::optional<double>(1.0));
        QCOMPARE(teclado.precioVenta, 20.0);

        // The stored cable plus the three new products. The two codes that follow belong to
        // refused rows, which leave no trace in the table.
        QCOMPARE(filasInventario().size(), 4);
        QVERIFY(!productoConCodigo("PT-1"));
        QVERIFY(!productoConCodigo("BL-1"));
    }

    void numerosEstrictos_data()
    {
        // The cell is a QVariant and not a text, because a spreadsheet reader delivers numbers,
        // dates and booleans as well. Both expectations use the type to say the outcome: a QString
        // is the start of an error message, a null is no value, and a number is the value read.
        QTest::addColumn<QVariant>("celda");
        QTest::addColumn<QVariant>("entero");  // qint64, null for none, or the start of the error
        QTest::addColumn<QVariant>("decimal"); // double, null for none, or the start of the error

        const QVariant nada;
        // Wraps the message as a QString, the type by which the test recognises an expected error.
        // The messages contain characters outside ASCII, hence fromUtf8.
        const auto error = [](const char *t) { return QVariant(QString::fromUtf8(t)); };
        QTest::newRow("texto entero") << QVariant("12") << QVariant(qint64(12)) << QVariant(12.0);
        QTest::newRow("texto con blancos") << QVariant(" 7 ") << QVariant(qint64(7)) << QVariant(7.0);
        QTest::newRow("negativo") << QVariant("-3") << QVariant(qint64(-3)) << QVariant(-3.0);
        QTest::newRow("con signo +") << QVariant("+4") << QVariant(qint64(4)) << QVariant(4.0);
        QTest::newRow("ceros delante") << QVariant("007") << QVariant(qint64(7)) << QVariant(7.0);
        // The same cell can fail as an integer and pass as a decimal. A stock of 12.5 is refused,
        // not rounded to 12 or 13, while a price of 12.5 is fine.
        QTest::newRow("decimal") << QVariant("12.5") << error("«12.5» no es un número entero") << QVariant(12.5);
        QTest::newRow("decimal .5") << QVariant(".5") << error("«.5» no es un número entero") << QVariant(0.5);
        QTest::newRow("tres decimales tras 0") << QVariant("0.125") << error("«0.125» no") << QVariant(0.125);
        // The point separates decimals, as the program's own exports write prices.
        QTest::newRow("punto y tres ceros")
            << QVariant("1.000") << error("«1.000» no es un número entero") << QVariant(1.0);
        QTest::newRow("tres decimales") << QVariant("1.125") << error("«1.125» no es un número entero")
                                        << QVariant(1.125);
        QTest::newRow("dos enteros, tres decimales")
            << QVariant("12.375") << error("«12.375» no es un número entero") << QVariant(12.375);
        // With more than one point the text can only be a number with thousands separators. Those
        // are not removed, so both readings refuse it.
        QTest::newRow("dos puntos") << QVariant("1.234.567") << error("«1.234.567» no")
                                    << error("«1.234.567» no es un número válido");
        QTest::newRow("miles con decimales")
            << QVariant("1.234,56") << error("«1.234,56» no") << error("«1.234,56» no es un número válido");
        // The decimal comma is refused and not converted. Dropping the comma would turn 12,5 into
        // 125, and a price ten times too high would go in without notice.
        QTest::newRow("coma decimal") << QVariant("12,5") << error("«12,5» no es un número entero")
                                      << error("«12,5» no es un número válido");
        QTest::newRow("unidad") << QVariant("12 uds") << error("«12 uds» no") << error("«12 uds» no");
        QTest::newRow("moneda") << QVariant("$ 8.99") << error("«$ 8.99» no") << error("«$ 8.99» no");
        // As a text, exponent notation is refused by both readings. A real spreadsheet number is
        // another matter: the price range test further down feeds 1E+308 as a number cell.
        QTest::newRow("exponente") << QVariant("1e3") << error("«1e3» no") << error("«1e3» no");
        QTest::newRow("texto") << QVariant("abc") << error("«abc» no") << error("«abc» no");
        // Twenty digits do not fit in a qint64, whose maximum is 9223372036854775807, so the
        // integer reading must refuse it and not wrap around. A double can hold the size, rounded
        // to 1e20.
        QTest::newRow("fuera de rango") << QVariant("99999999999999999999") << error("«99999999999999999999» no")
                                        << QVariant(1e20);
        QTest::newRow("vacío") << QVariant("") << nada << nada;
        // Blanks mean no value, not zero and not an error. The imports rely on this to leave a
        // stored field alone.
        QTest::newRow("blancos") << QVariant("   ") << nada << nada;
        QTest::newRow("celda vacía") << QVariant() << nada << nada;
        QTest::newRow("celda entera") << QVariant(qint64(-12)) << QVariant(qint64(-12)) << QVariant(-12.0);
        // A spreadsheet may store whole numbers as reals, so 12.0 has to pass as 12. Only a real
        // with a fraction is refused, as the next case shows.
        QTest::newRow("real sin fracción") << QVariant(12.0) << QVariant(qint64(12)) << QVariant(12.0);
        QTest::newRow("real con fracción")
            << QVariant(12.5) << error("«12.5» no es un número entero") << QVariant(12.5);
        // A date is quoted in the message as ISO text and refused; it is not turned into a day
        // number.
        QTest::newRow("fecha") << QVariant(QDate(2024, 3, 15)) << error("«2024-03-15T00:00:00.000Z» no")
                               << error("«2024-03-15T00:00:00.000Z» no");
        // Without its own case a boolean could slip through, since QVariant converts true to 1.
        QTest::newRow("booleano") << QVariant(true) << error("«true» no") << error("«true» no");
    }

    // Numbers are read as written or refused; nothing is stripped or guessed at.
    void numerosEstrictos()
    {
        QFETCH(QVariant, celda);
        QFETCH(QVariant, entero);
        QFETCH(QVariant, decimal);
        // The cell sits in column 1 behind a filler, so a reader that ignored the column index and
        // took the first cell would fail.
        const TabularRow row{QVariant("x"), celda};

        try {
            // entero() has three outcomes: a value, no value for a blank cell, or an AppError. The
            // check right after it catches the missing exception: getting past the call when a
            // QString was expected is itself the failure.
            const std::optional<qint64> v = ImportacionTabular::entero(row, 1);
            QVERIFY2(entero.metaType().id() != QMetaType::QString, "se esperaba un error");
            QCOMPARE(v.has_value(), !entero.isNull());
            if (v)
                QCOMPARE(*v, entero.toLongLong());
        } catch (const AppError &e) {
            // An exception is right only if the expectation is a text. Otherwise the message is
            // printed, so that a value wrongly refused can be diagnosed.
            QVERIFY2(entero.metaType().id() == QMetaType::QString, qPrintable(e.message()));
            // Compares only the beginning, so the table can give just the quoted value where the
            // rest of the wording does not matter.
            QVERIFY2(e.message().startsWith(entero.toString()), qPrintable(e.message()));
        }
        // A separate try block, because the first reading may throw for a cell that the second
        // accepts. With 12.5 the integer part ends in its catch and the decimal part must still
        // return 12.5.
        try {
            const std::optional<double> v = ImportacionTabular::numero(row, 1);
            QVERIFY2(decimal.metaType().id() != QMetaType::QString, "se esperaba un error");
            QCOMPARE(v.has_value(), !decimal.isNull());
            if (v)
                QCOMPARE(*v, decimal.toDouble());
        } catch (const AppError &e) {
            QVERIFY2(decimal.metaType().id() == QMetaType::QString, qPrintable(e.message()));
            QVERIFY2(e.message().startsWith(decimal.toString()), qPrintable(e.message()));
        }

        // No column, or a column past the row's end, reads none.
        QCOMPARE(ImportacionTabular::entero(row, std::nullopt), std::nullopt);
        // The row has two cells, so index 5 lies beyond it. Readers drop trailing cells often
        // enough that a short row must count as blank and not as an access out of range.
        QCOMPARE(ImportacionTabular::numero(row, 5), std::nullopt);
    }

    // A price with more than two decimals in the file is stored in cents, for a new product and
    // for one the import updates: what every order line and receipt will show.
    void preciosEnCentimos()
    {
        TestWorkspace ws;
        // The stored product that the first row updates; the second row creates G-3, so both ways
        // of writing a price are rounded.
        const qint64 a = guardarCompleto("A-1", "Alfa");
        const QString path = escribirArchivo(ws.filePath("precios.csv"), CsvWriter::encode({
                                                                             {"Producto", "SKU", "Compra", "Precio"},
                                                                             {"Alfa", "A-1", "1.125", "99.995"},
                                                                             {"Gama", "G-3", "", "19.990000001"},
                                                                         }));
        const ResultadoImportacionProductos r =
            Svc::aplicarImportacion(Svc::prepararImportacion(path, mapeo({{"nombre", "Producto"},
                                                                          {"codigo_interno", "SKU"},
                                                                          {"precio_compra", "Compra"},
                                                                          {"precio_venta", "Precio"}})));
        QCOMPARE(r.errores, 0);
        // 1.125 is 112.5 cents, a tie, and goes up to 113. Rounding to the even cent would give
        // 1.12.
        QCOMPARE(fila(a).value("precio_compra").toDouble(), 1.13);
        // 99.995 carries over into the units and becomes 100.0. In the next check the stray digits
        // of 19.990000001 fall away and leave 19.99.
        QCOMPARE(fila(a).value("precio_venta").toDouble(), 100.0);
        QCOMPARE(productoConCodigo("G-3")->precioVenta, 19.99);
    }

    // A stored product keeps every field the file has no column for, and every field whose
    // cell is empty; a new product takes the defaults.
    void soloLasColumnasMapeadas()
    {
        TestWorkspace ws;
        const qint64 a = guardarCompleto("A-1", "Alfa");
        const qint64 b = guardarCompleto("B-2", "Beta");
        // Both snapshots are taken before the import, with all their columns, as the baseline for
        // the comparisons below.
        const QVariantMap antesA = fila(a);
        const QVariantMap antesB = fila(b);
        // Three cases in one file: Alfa changes its name, price and stock, Beta matches a stored
        // code but brings no price or stock, and Gama is new and brings no stock.
        const QString path = escribirArchivo(ws.filePath("precios.csv"), CsvWriter::encode({
                                                                             {"Producto", "SKU", "Precio", "Stock"},
                                                                             {"Alfa nuevo", "A-1", "6.5", "3"},
                                                                             {"Beta", "B-2", "", ""},
                                                                             {"Gama", "G-3", "2.5", ""},
                                                                         }));
        const ResultadoImportacionProductos r =
            Svc::aplicarImportacion(Svc::prepararImportacion(path, mapeo({{"nombre", "Producto"},
                                                                          {"codigo_interno", "SKU"},
                                                                          {"precio_venta", "Precio"},
                                                                          {"stock_actual", "Stock"}})));
        // Beta counts as updated although its row changes no data: the count follows the matched
        // rows, not the changed values.
        QCOMPARE(r.actualizados, 2);
        QCOMPARE(r.nuevos, 1);

        const QVariantMap despuesA = fila(a);
        // Walks over the columns the table really has, so a column added later is checked without
        // touching this test. Only the mapped fields that change and the update stamp are skipped;
        // the code is compared as well, since it is the key of the match and must not move.
        for (const QString &col : antesA.keys()) {
            if (col == "nombre" || col == "precio_venta" || col == "stock_actual" || col == "updated_at")
                continue;
            QCOMPARE(despuesA.value(col), antesA.value(col));
        }
        QCOMPARE(despuesA.value("nombre").toString(), QStringLiteral("Alfa nuevo"));
        QCOMPARE(despuesA.value("precio_venta").toDouble(), 6.5);
        QCOMPARE(despuesA.value("stock_actual").toLongLong(), 3);

        // Empty cells in mapped columns change nothing but the stamp.
        const QVariantMap despuesB = fila(b);
        // Beta's price must still be 4.75 and its stock 9. Writing a blank cell as null or 0 would
        // wipe stored data whenever a list is incomplete.
        for (const QString &col : antesB.keys())
            if (col != "updated_at")
                QCOMPARE(despuesB.value(col), antesB.value(col));
        QVERIFY(!despuesB.value("updated_at").toString().isEmpty());

        const Producto g = *productoConCodigo("G-3");
        // For a new product the blank stock falls back to 0 and the unmapped minimum to 5, while
        // the purchase price and the description stay null.
        QCOMPARE(g.stockActual, 0);
        QCOMPARE(g.stockMinimo, 5);
        QCOMPARE(g.precioVenta, 2.5);
        QCOMPARE(g.precioCompra, std::nullopt);
        QCOMPARE(g.descripcion, std::nullopt);
    }

    void camposObligatorios_data()
    {
        QTest::addColumn<MapeoProductos>("mapping");
        QTest::addColumn<QString>("mensaje");
        // The name is the one field the mapping itself must supply. A missing sale price is judged
        // row by row instead, as conteoDeStockSoloActualiza shows.
        QTest::newRow("sin nombre") << mapeo({{"precio_venta", "Precio"}}) << "El campo \"Nombre\" es obligatorio";
        // A mapping to a header that is not in the file counts as no mapping. This can happen when
        // a mapping made for one file is applied to another.
        QTest::newRow("nombre con un encabezado que el archivo no tiene")
            << mapeo({{"nombre", "Artículo"}, {"precio_venta", "Precio"}}) << "El campo \"Nombre\" es obligatorio";
    }

    void camposObligatorios()
    {
        QFETCH(MapeoProductos, mapping);
        QFETCH(QString, mensaje);
        TestWorkspace ws;
        // The data row is valid, so the mapping is the only possible cause of the failure.
        const QString path = escribirArchivo(ws.filePath("p.csv"),
                                             CsvWriter::encode({{"Producto", "Precio", "Stock"}, {"Alfa", "10", "1"}}));
        LogCapture log;
        // Both steps run inside the lambda, so the test holds whichever of the two refuses the
        // mapping.
        const QString fallo = textoError([&] { Svc::aplicarImportacion(Svc::prepararImportacion(path, mapping)); });
        // The message arrives bare, without the «Error al procesar el archivo: » that introduces
        // failures of reading or of the database.
        QCOMPARE(fallo, mensaje);
        QVERIFY(filasInventario().isEmpty());
        // A mapping mistake is answered to the user and leaves no error line in the log.
        QVERIFY(log.lines().filter("❌").isEmpty());
    }

    // A stock count (name, code and stock) updates the stored products and changes nothing else;
    // its rows that would create a product, having no sale price, are error rows, reported in
    // file order among the others.
    void conteoDeStockSoloActualiza()
    {
        TestWorkspace ws;
        const qint64 a = guardarCompleto("A-1", "Alfa");
        const qint64 b = guardarCompleto("B-2", "Beta");
        const QVariantMap antesB = fila(b);
        // Beta appears twice on purpose. Row 4 is refused for its stock of 1.000, and row 6 with
        // the same code must still be applied: a refused row does not claim its code, so row 6 is
        // no duplicate.
        const QString path = escribirArchivo(ws.filePath("conteo.csv"), CsvWriter::encode({
                                                                            {"Producto", "Código", "Stock"},
                                                                            {"Nuevo", "N-9", "4"},
                                                                            {"Alfa", "A-1", "12"},
                                                                            {"Beta", "B-2", "1.000"},
                                                                            {"Sin código", "", "3"},
                                                                            {"Beta", "B-2", "7"},
                                                                        }));
        LogCapture log;
        // The mapping has no sale price and is accepted all the same. Only rows that would create
        // a product need one, so a stock count can run over existing products.
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(Svc::prepararImportacion(
            path, mapeo({{"nombre", "Producto"}, {"codigo_interno", "Código"}, {"stock_actual", "Stock"}})));
        QCOMPARE(r.actualizados, 2);
        QCOMPARE(r.nuevos, 0);
        QCOMPARE(r.errores, 3);
        QCOMPARE(r.total, 2);
        const QString sinPrecio = QStringLiteral("Falta el precio de venta, obligatorio para un producto nuevo");
        // Rows 2, 4 and 5 fail for two different reasons and still come out sorted by row, so the
        // list can be read next to the file. The log below must follow the same order.
        QCOMPARE(r.detalleErrores,
                 (QStringList{"Fila 2: " + sinPrecio, "Fila 4: Stock actual: «1.000» no es un número entero",
                              "Fila 5: " + sinPrecio}));
        QCOMPARE(log.lines().filter("❌ Error en fila "),
                 (QStringList{"❌ Error en fila 2: " + sinPrecio,
                              "❌ Error en fila 4: Stock actual: «1.000» no es un número entero",
                              "❌ Error en fila 5: " + sinPrecio}));

        // The stock goes from 9 to 12, while both prices keep the values given by guardarCompleto.
        QCOMPARE(fila(a).value("stock_actual").toLongLong(), 12);
        QCOMPARE(fila(a).value("precio_venta").toDouble(), 4.75);
        QCOMPARE(fila(a).value("precio_compra").toDouble(), 2.5);
        const QVariantMap despuesB = fila(b);
        for (const QString &col : antesB.keys())
            if (col != "stock_actual" && col != "updated_at")
                QCOMPARE(despuesB.value(col), antesB.value(col));
        // The 7 comes from row 6, which shows that the refusal of row 4 did not shut the code out.
        QCOMPARE(despuesB.value("stock_actual").toLongLong(), 7);
        QCOMPARE(filasInventario().size(), 2);
    }

    // A stock counts units on the shelf: a negative one is an error row with its reason, and a
    // stored product keeps its stock.
    void stocksNegativosSonErrores()
    {
        TestWorkspace ws;
        const qint64 a = guardarCompleto("A-1", "Alfa");
        // One row for each field with a negative value, and a last one with 0 in both. Zero is the
        // lower limit and must be accepted.
        const QString path = escribirArchivo(ws.filePath("stocks.csv"), CsvWriter::encode({
                                                                              {"Producto", "Código", "Stock", "Mínimo", "Precio"},
                                                                              {"Alfa", "A-1", "-3", "2", "10"},
                                                                              {"Beta", "B-2", "4", "-1", "10"},
                                                                              {"Gama", "G-3", "0", "0", "10"},
                                                                          }));
        const ResultadoImportacionProductos r =
            Svc::aplicarImportacion(Svc::prepararImportacion(path, mapeo({{"nombre", "Producto"},
                                                                          {"codigo_interno", "Código"},
                                                                          {"stock_actual", "Stock"},
                                                                          {"stock_minimo", "Mínimo"},
                                                                          {"precio_venta", "Precio"}})));
        QCOMPARE(r.nuevos, 1);
        QCOMPARE(r.actualizados, 0);
        QCOMPARE(r.errores, 2);
        QCOMPARE(r.detalleErrores.size(), 2);
        // Only the end is compared: the field name and the reason are the point here, not the row
        // number.
        QVERIFY2(r.detalleErrores.at(0).endsWith(
                     ": Stock actual: «-3» es negativo; el stock es un número entero mayor o igual a 0"),
                 qPrintable(r.detalleErrores.at(0)));
        QVERIFY2(r.detalleErrores.at(1).endsWith(
                     ": Stock mínimo: «-1» es negativo; el stock es un número entero mayor o igual a 0"),
                 qPrintable(r.detalleErrores.at(1)));
        // Alfa's row also brought a valid minimum and price. One bad cell refuses the whole row,
        // so the stock stays at 9.
        QCOMPARE(fila(a).value("stock_actual").toLongLong(), 9);
        QCOMPARE(filasInventario().size(), 2);
        // Looks at the table and not at the result, so a negative stock written by any row would
        // be found even if the counts were right.
        QCOMPARE(SQLiteService::database()
                     .rawQuery("SELECT COUNT(*) AS n FROM inventario WHERE stock_actual < 0 OR stock_minimo < 0")
                     .first()
                     .value("n")
                     .toInt(),
                 0);
    }

    // Every price is an amount: finite and within 0 … 999999999.99. A row that brings another
    // number is an error row with its reason, and a stored product keeps its prices. The numbers
    // are real spreadsheet cells (an XLSX number can be 1E+308) and CSV texts.
    void preciosFueraDeRangoSonErrores_data()
    {
        // The same seven rows run once against the purchase price and once against the sale price.
        // The columns give the header used in the file and the words with which the range message
        // begins.
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("campo");
        QTest::addRow("compra") << "Costo"
                                << "El precio de compra";
        QTest::addRow("venta") << "Precio"
                               << "El precio de venta";
    }
    void preciosFueraDeRangoSonErrores()
    {
        QFETCH(QString, columna);
        QFETCH(QString, campo);
        TestWorkspace ws;
        const qint64 a = guardarCompleto("A-1", "Alfa");
        // Two kinds of refusal are told apart. A number outside the range gets this sentence,
        // while a text that is no number gets the field's label and the quoted text.
        const QString fuera = campo + " debe ser un número entre 0 y 999999999.99, con punto decimal";
        const QString etiqueta = columna == "Costo" ? "Precio de compra" : "Precio de venta";
        // Each row: code, the price cell (a number, or a text when `esTexto`), the reason expected
        // (empty: taken).
        struct Fila {
            QByteArray codigo;
            QByteArray precio;
            bool esTexto;
            QString motivo;
        };
        const QList<Fila> filas = {
            {"A-1", "1E+308", false, fuera},
            {"B-2", "1000000000000", false, fuera},
            {"C-3", "-1", false, fuera},
            {"D-4", "inf", true, etiqueta + ": «inf» no es un número válido"},
            {"E-5", "nan", true, etiqueta + ": «nan» no es un número válido"},
            {"F-6", "12,5", true, etiqueta + ": «12,5» no es un número válido"},
            {"G-7", "999999999.99", false, QString()},
        };
        // Inline strings keep each text inside its own cell, so the sheet needs no shared string
        // table.
        const auto texto = [](const QByteArray &ref, const QByteArray &t) {
            return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
        };
        // A cell without a type attribute is a number in XLSX. The digits are put in as written,
        // so 1E+308 reaches the reader in that very form.
        const auto numero = [](const QByteArray &ref, const QByteArray &v) {
            return "<c r=\"" + ref + "\"><v>" + v + "</v></c>";
        };
        // The third column, with a fixed price of 10, is there for the run that tests the purchase
        // price.
        QByteArray hoja = "<row r=\"1\">" + texto("A1", "Producto") + texto("B1", "Código") + texto("C1", "Venta fija") +
                          texto("D1", columna.toUtf8()) + "</row>";
        for (int i = 0; i < filas.size(); ++i) {
            const Fila &f = filas.at(i);
            // Row 1 holds the headers, so the entry at index 0 goes to row 2. The error messages
            // checked below count the same way.
            const QByteArray n = QByteArray::number(i + 2);
            hoja += "<row r=\"" + n + "\">" + texto("A" + n, "Producto " + f.codigo) + texto("B" + n, f.codigo) +
                    numero("C" + n, "10") + (f.esTexto ? texto("D" + n, f.precio) : numero("D" + n, f.precio)) +
                    "</row>";
        }
        const QString path = ws.filePath("precios.xlsx");
        writeZip(path, onePackage(hoja));

        MapeoProductos m = mapeo({{"nombre", "Producto"}, {"codigo_interno", "Código"}});
        // With the purchase price under test, the sale price is read from the fixed column, so a
        // new product never fails for lacking it. In the other run that column stays unmapped and
        // is ignored.
        if (columna == "Costo") {
            m.insert("precio_compra", "Costo");
            m.insert("precio_venta", "Venta fija");
        } else {
            m.insert("precio_venta", "Precio");
        }
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(Svc::prepararImportacion(path, m));
        // Only G-7 goes in. A-1 matches a stored product, but its row is refused, so there is no
        // update either.
        QCOMPARE(r.nuevos, 1);
        QCOMPARE(r.actualizados, 0);
        QCOMPARE(r.errores, 6);
        QCOMPARE(r.detalleErrores.size(), 6);
        // Covers the first six entries, the refused ones; the seventh has no message to compare.
        for (int i = 0; i < 6; ++i) {
            const QString esperado = QStringLiteral("Fila %1: ").arg(i + 2) + filas.at(i).motivo;
            QVERIFY2(r.detalleErrores.at(i).startsWith(esperado), qPrintable(r.detalleErrores.at(i)));
        }
        QCOMPARE(fila(a).value("precio_compra").toDouble(), 2.5);
        QCOMPARE(fila(a).value("precio_venta").toDouble(), 4.75);
        const std::optional<Producto> g = productoConCodigo("G-7");
        QVERIFY(g);
        // The purchase price is optional. The -1 stands for an absent one, so a missing value
        // shows up as a failed comparison and not as an access to an empty optional.
        QCOMPARE(columna == "Costo" ? g->precioCompra.value_or(-1) : g->precioVenta, 999999999.99);
        QCOMPARE(filasInventario().size(), 2);
    }

    // The write re-checks the prices of a plan it is handed, whoever built it.
    void planConPrecioFueraDeRango()
    {
        TestWorkspace ws;
        // The plan is filled by hand, so prepararImportacion and its checks never run. What stops
        // the bad prices here is aplicarImportacion alone.
        PlanImportacionProductos plan;
        plan.filas.append({.fila = 2, .valores = {{"nombre", "Alfa"}, {"precio_venta", qInf()}}});
        // The sale price is valid here, so the message has to name the purchase price as the one
        // out of range.
        plan.filas.append({.fila = 3, .valores = {{"nombre", "Beta"}, {"precio_venta", 5.0}, {"precio_compra", 1e12}}});
        plan.filas.append({.fila = 4, .valores = {{"nombre", "Gama"}, {"precio_venta", 5.0}}});
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(plan);
        // The two refused rows do not stop the plan: Gama, the last one, is still written.
        QCOMPARE(r.nuevos, 1);
        QCOMPARE(r.detalleErrores,
                 (QStringList{"Fila 2: El precio de venta debe ser un número entre 0 y 999999999.99, con punto decimal",
                              "Fila 3: El precio de compra debe ser un número entre 0 y 999999999.99, con punto decimal"}));
        QCOMPARE(filasInventario().size(), 1);
    }

    void archivosSinDatos_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        // Three ways of having no products: no content, a header with no rows under it, and a lone
        // title line. All three must give the same message.
        QTest::newRow("archivo vacío") << QByteArray();
        QTest::newRow("solo encabezados") << QByteArray("nombre,precio_venta,stock\r\n");
        QTest::newRow("solo un título") << QByteArray("Lista de precios\n");
    }

    void archivosSinDatos()
    {
        QFETCH(QByteArray, contenido);
        TestWorkspace ws;
        const QString path = escribirArchivo(ws.filePath("vacio.csv"), contenido);
        const QString fallo = textoError([&] { Svc::aplicarImportacion(
            Svc::prepararImportacion(path, mapeo({{"nombre", "nombre"}, {"precio_venta", "precio_venta"}}))); });
        QCOMPARE(fallo, QStringLiteral("El archivo está vacío o no tiene datos"));
    }

    // Files that cannot be read answer a failure with the reason, logged; nothing is written.
    void archivosIlegibles_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no existe") << "falta.csv" << QByteArray() << "No se encontró el archivo «falta.csv»";
        // The byte \xf3 followed by a plain letter is not valid UTF-8. The file has to be refused,
        // since replacing the byte would store a damaged name.
        QTest::newRow("no es UTF-8") << "latin1.csv" << QByteArray("nombre,precio\r\nCami\xf3n,3\r\n") << "";
        QTest::newRow("xlsx dañado") << "roto.xlsx" << QByteArray("PK\x03\x04 no es un zip") << "";
        QTest::newRow("otro formato") << "lista.txt" << QByteArray("nombre\n") << "no tiene un formato compatible";
        // The encoder adds no byte order mark by default. Without one, plain letters in UTF-16 are
        // letters with zero bytes in between, which pass as valid UTF-8, so the reader needs its
        // own check to recognise the encoding and tell the user how to save the file.
        QTest::newRow("UTF-16 sin marca de orden de bytes")
            << "utf16.csv" << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(u"nombre,precio\r\nCable,3\r\n"))
            << "El archivo CSV está codificado en UTF-16; guardalo como «CSV UTF-8» y volvé a intentarlo";
    }

    void archivosIlegibles()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, contenido);
        QFETCH(QString, motivo);
        TestWorkspace ws;
        const QString path = ws.filePath(nombre);
        // The case «no existe» has no content and so creates no file; the path points to nothing.
        if (!contenido.isEmpty())
            escribirArchivo(path, contenido);

        LogCapture log;
        const QString fallo = textoError([&] { Svc::aplicarImportacion(
            Svc::prepararImportacion(path, mapeo({{"nombre", "nombre"}, {"precio_venta", "precio"}}))); });
        QVERIFY2(fallo.startsWith("Error al procesar el archivo: "), qPrintable(fallo));
        QVERIFY2(fallo.contains(motivo), qPrintable(fallo));
        // Exactly one line: the failure must not be logged again at another level on its way up.
        QCOMPARE(log.lines().filter("❌ Error al importar: ").size(), 1);
        QVERIFY(filasInventario().isEmpty());

        // Separates the two halves of the test, so the count at the end covers the analysis only.
        log.clear();
        // The analysis must give the same reason as the import for the same file, in words meant
        // for the user and not as the text of an exception class.
        const QString error = textoError([&] { Svc::analizarArchivoSync(path); });
        QVERIFY2(error.contains(motivo), qPrintable(error));
        QVERIFY(!error.startsWith("Exception"));
        QCOMPARE(log.lines().filter("❌ Error al analizar archivo: ").size(), 1);
    }

    // A name made only of invisible characters is no name: its row is an error, like an empty one.
    void nombresInvisiblesSonErrores()
    {
        TestWorkspace ws;
        const QString path = escribirArchivo(ws.filePath("i.csv"), "nombre,precio_venta\r\n"
                                                                   "\xE2\x80\x8B,1\r\n"
                                                                   "\xEF\xBB\xBF,2\r\n"
                                                                   "\xE2\x80\x8E\xE2\x80\x8F,3\r\n"
                                                                   "Cable,4\r\n");
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(
            Svc::prepararImportacion(path, mapeo({{"nombre", "nombre"}, {"precio_venta", "precio_venta"}})));
        QCOMPARE(r.nuevos, 1);
        QCOMPARE(r.errores, 3);
        // The row numbers start at 2 because the header is row 1. The three refusals do not affect
        // the row after them, which is imported.
        QCOMPARE(r.detalleErrores, (QStringList{"Fila 2: El nombre está vacío", "Fila 3: El nombre está vacío",
                                                "Fila 4: El nombre está vacío"}));
        QCOMPARE(filasInventario().size(), 1);
    }

    // CSV cells stay text: "007" is not the stored "7"; the match is exact.
    void codigosDeCsvSonTexto()
    {
        TestWorkspace ws;
        const qint64 siete = guardarCompleto("7", "Siete");
        // The quotes around the 7 belong to the CSV syntax and not to the value, so that row
        // matches the stored code 7. Reading 007 as a number would make it match as well, and two
        // rows would fight over one product.
        const QString path = escribirArchivo(ws.filePath("c.csv"), "nombre,codigo,precio_venta\r\n"
                                                                   "Con ceros,007,1\r\n"
                                                                   "Siete nuevo,\"7\",2\r\n"
                                                                   "Minúsculas,abc,3\r\n");
        // Gives the file's abc a neighbour that differs only in case. A match that ignored case
        // would update this product instead of creating a new one.
        guardarCompleto("ABC", "Mayúsculas");
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(Svc::prepararImportacion(
            path, mapeo({{"nombre", "nombre"}, {"codigo_interno", "codigo"}, {"precio_venta", "precio_venta"}})));
        // The new ones are 007 and abc, and the update is 7.
        QCOMPARE(r.nuevos, 2);
        QCOMPARE(r.actualizados, 1);
        QCOMPARE(productoConCodigo("007")->nombre, QStringLiteral("Con ceros"));
        QCOMPARE(fila(siete).value("nombre").toString(), QStringLiteral("Siete nuevo"));
        QCOMPARE(productoConCodigo("abc")->nombre, QStringLiteral("Minúsculas"));
        QCOMPARE(productoConCodigo("ABC")->nombre, QStringLiteral("Mayúsculas"));
    }

    // Two rows with one code: the first is imported, the second is an error row; stored codes
    // matched twice likewise.
    void codigoRepetidoEnElArchivo()
    {
        TestWorkspace ws;
        guardarCompleto("S-1", "Guardado");
        // N-1 is new in the file and S-1 is already stored, so the rule is tested both for a row
        // that creates and for one that updates. Without it the second S-1 row would silently
        // overwrite the first.
        const QString path = escribirArchivo(ws.filePath("d.csv"), CsvWriter::encode({{"nombre", "codigo", "precio"},
                                                                                      {"Uno", "N-1", "1"},
                                                                                      {"Dos", "N-1", "2"},
                                                                                      {"Tres", "S-1", "3"},
                                                                                      {"Cuatro", "S-1", "4"},
                                                                                      {"Cinco", "", "5"},
                                                                                      {"Seis", "", "6"}}));
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(Svc::prepararImportacion(
            path, mapeo({{"nombre", "nombre"}, {"codigo_interno", "codigo"}, {"precio_venta", "precio"}})));
        // Uno, Cinco and Seis: rows without a code are never duplicates of each other.
        QCOMPARE(r.nuevos, 3);
        QCOMPARE(r.actualizados, 1);
        QCOMPARE(r.errores, 2);
        // Each message names the row that holds the code already, so the user can find both.
        QCOMPARE(r.detalleErrores, (QStringList{"Fila 3: El código «N-1» ya aparece en la fila 2",
                                                "Fila 5: El código «S-1» ya aparece en la fila 4"}));
        QCOMPARE(productoConCodigo("N-1")->nombre, QStringLiteral("Uno"));
        QCOMPARE(productoConCodigo("S-1")->nombre, QStringLiteral("Tres"));
        QCOMPARE(filasInventario().size(), 4);
    }

    // A failing statement undoes the whole import, updates included.
    void falloDeLaBaseNoDejaNada()
    {
        TestWorkspace ws;
        guardarCompleto("A-1", "Alfa");
        // The trigger refuses the third product of the file inside the database itself, a failure
        // that no check of the rows can foresee. The two rows before it are valid and would stay
        // behind if the import were not one transaction.
        SQLiteService::database().execute("CREATE TRIGGER falla BEFORE INSERT ON inventario WHEN NEW.nombre = 'Falla' "
                                          "BEGIN SELECT RAISE(ABORT, 'falla forzada'); END");
        // Whole rows, stamps included, so even a lone change of updated_at would be noticed.
        const RowList antes = filasInventario();
        const QString path = escribirArchivo(ws.filePath("f.csv"), CsvWriter::encode({{"nombre", "codigo", "precio"},
                                                                                      {"Alfa cambiada", "A-1", "9"},
                                                                                      {"Nueva", "N-1", "1"},
                                                                                      {"Falla", "F-1", "2"}}));
        LogCapture log;
        const QString fallo = textoError([&] { Svc::aplicarImportacion(Svc::prepararImportacion(
            path, mapeo({{"nombre", "nombre"}, {"codigo_interno", "codigo"}, {"precio_venta", "precio"}}))); });
        // The user gets a general sentence, while the database's own text goes only to the log,
        // checked next.
        QCOMPARE(fallo, QStringLiteral("Error al procesar el archivo: Ocurrió un error inesperado."));
        QCOMPARE(log.lines().filter("❌ Error al importar: DatabaseException(falla forzada").size(), 1);
        QCOMPARE(filasInventario(), antes);
        // A transaction left open would make the next BEGIN on this shared connection fail.
        QVERIFY(!SQLiteService::database().inTransaction());
    }

    // Without a database the import fails cleanly.
    void sinBaseDeDatos()
    {
        // The workspace still offers a folder for the file but opens no database, so the import
        // has a readable file and nowhere to write.
        TestWorkspace ws(false);
        const QString path = escribirArchivo(ws.filePath("p.csv"), "nombre,precio\r\nAlfa,1\r\n");
        const QString fallo = textoError([&] { Svc::aplicarImportacion(
            Svc::prepararImportacion(path, mapeo({{"nombre", "nombre"}, {"precio_venta", "precio"}}))); });
        QCOMPARE(
            fallo,
            QStringLiteral("Error al procesar el archivo: Database not initialized. Call initDB() first."));
    }

    // 10 000 rows, some refused, land in one commit.
    void diezMilFilasEnUnaTransaccion()
    {
        TestWorkspace ws;
        // The codes P0 to P99 are stored beforehand, so the first hundred rows of the file are
        // updates and the rest are new.
        for (int i = 0; i < 100; ++i)
            SQLiteService::insertProducto(QVariantMap{{"nombre", QString("Viejo %1").arg(i)},
                                                      {"codigo_interno", QString("P%1").arg(i)},
                                                      {"precio_venta", 1.0}});
        QList<QStringList> records{{"nombre", "codigo", "stock", "precio"}};
        // The stock is unreadable where i % 5000 is 1, that is for P1 and P5001. One is a stored
        // product and the other a new one, which leaves 100 - 1 = 99 updates and 9900 - 1 = 9899
        // new products.
        for (int i = 0; i < 10000; ++i)
            records.append({QString("Producto %1").arg(i), QString("P%1").arg(i),
                            i % 5000 == 1 ? QString("1.000") : QString::number(i % 40), QString("%1.25").arg(i)});
        const QString path = escribirArchivo(ws.filePath("grande.csv"), CsvWriter::encode(records));

        QList<std::pair<int, int>> avance;
        // Prepared before the counter exists, so only the commits of the write are counted.
        const PlanImportacionProductos plan = Svc::prepararImportacion(path, mapeo({{"nombre", "nombre"},
                                                                                    {"codigo_interno", "codigo"},
                                                                                    {"stock_actual", "stock"},
                                                                                    {"precio_venta", "precio"}}));
        ContadorCommits commits;
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(plan, [&](int hechas, int total) {
            avance.append({hechas, total});
        });
        // One commit for the whole plan. A commit for each row would be slow and would leave half
        // an import behind after a failure.
        QCOMPARE(commits.commits(), 1);
        QCOMPARE(r.errores, 2);
        QCOMPARE(r.actualizados, 99);
        QCOMPARE(r.nuevos, 9899);
        QCOMPARE(filasInventario().size(), 100 + 9899);
        // The last call reports all the work done. The total is 10000 - 2 = 9998, since refused
        // rows are not counted as pending work.
        QCOMPARE(avance.last(), std::make_pair(9998, 9998));
        QCOMPARE(productoConCodigo("P9999")->precioVenta, 9999.25);
        QCOMPARE(productoConCodigo("P1")->nombre, QStringLiteral("Viejo 1")); // its row was refused
    }

    void detectarFilaHeaders_data()
    {
        // The expected index counts from 0, as the code uses it, while the row in the log line
        // counts from 1.
        QTest::addColumn<QList<QStringList>>("filas");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("log");
        QTest::newRow("título, fila vacía y tabla")
            << QList<QStringList>{{"Lista de precios"},
                                  {},
                                  {"Nombre", "Código", "Stock", "Precio", "Ubicación"},
                                  {"Cable", "C1", "3", "2.5", "A1"}}
            << 2 << "📋 Header row detectada en fila 3: [Nombre, Código, Stock, Precio, Ubicación]";
        // With no row of texts to choose, detection falls back to the first row and does not fail.
        QTest::newRow("solo números") << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}} << 0
                                      << "📋 Header row detectada en fila 1: [1, 2, 3]";
        QTest::newRow("empate: gana la primera")
            << QList<QStringList>{{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}} << 0
            << "📋 Header row detectada en fila 1: [a, b, c]";
        // Seven columns, one of them blank, beat the three of the first row. The log leaves out
        // the blank header and stops at the fifth name, so x is missing from it.
        QTest::newRow("más celdas gana")
            << QList<QStringList>{{"a", "b", "c"},
                                  {"nombre", "codigo", "stock", "precio", "", "ubicacion", "x"},
                                  {"Cable", "C1", "3", "2,5", "", "A1", "y"}}
            << 1 << "📋 Header row detectada en fila 2: [nombre, codigo, stock, precio, ubicacion]";
        // The first row has more cells, but only 2 of its 5 are texts, so it loses to a shorter
        // row made of texts alone.
        QTest::newRow("mitad de textos no alcanza")
            << QList<QStringList>{{"x", "y", "1", "2", "3"}, {"a", "b", "c"}, {"d", "e"}} << 1
            << "📋 Header row detectada en fila 2: [a, b, c]";
        // Detection is looser than the reading of cells: 1,5 counts as a number here, although
        // numero() refuses it. Taken as texts, the four cells of the first row would win over p,
        // q, r.
        QTest::newRow("coma decimal cuenta como número")
            << QList<QStringList>{{"a", "1,5", "2,5", "3,5"}, {"p", "q", "r"}, {"s", "t"}} << 1
            << "📋 Header row detectada en fila 2: [p, q, r]";
        // The first row is followed by a single cell, which is no table, so it is passed over. The
        // third row has the same width and two cells under it.
        QTest::newRow("la siguiente fila necesita dos celdas")
            << QList<QStringList>{{"a", "b", "c"}, {"solo"}, {"d", "e", "f"}, {"g", "h"}} << 2
            << "📋 Header row detectada en fila 3: [d, e, f]";
    }

    void detectarFilaHeaders()
    {
        QFETCH(QList<QStringList>, filas);
        QFETCH(int, indice);
        QFETCH(QString, log);
        TabularRows rows;
        for (const QStringList &f : filas) {
            TabularRow row;
            // Blank cells are passed as null variants, which is how the number tests represent an
            // empty cell too.
            for (const QString &t : f)
                row << (t.isEmpty() ? QVariant() : QVariant(t));
            rows << row;
        }
        QStringList lines;
        // The log line is returned through the list and not written directly, so the caller
        // decides when to log it.
        QCOMPARE(ImportacionTabular::detectarFilaEncabezado(rows, &lines), indice);
        QCOMPARE(lines, QStringList{log});
    }

    void sugerirMapeo_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<MapeoProductos>("esperado");
        // The program's own template must map completely with no help from the user, and so must
        // its export in the next case.
        QTest::newRow("plantilla del programa")
            << QStringList{"nombre",       "descripcion",   "codigo_interno", "stock_actual",
                           "stock_minimo", "precio_compra", "precio_venta",   "ubicacion"}
            << mapeo({{"nombre", "nombre"},
                      {"descripcion", "descripcion"},
                      {"codigo_interno", "codigo_interno"},
                      {"stock_actual", "stock_actual"},
                      {"stock_minimo", "stock_minimo"},
                      {"precio_compra", "precio_compra"},
                      {"precio_venta", "precio_venta"},
                      {"ubicacion", "ubicacion"}});
        QTest::newRow("exportación del programa")
            << QStringList{"Nombre",       "Descripción",   "Código / SKU", "Stock actual",
                           "Stock mínimo", "Precio compra", "Precio venta", "Ubicación"}
            << mapeo({{"nombre", "Nombre"},
                      {"descripcion", "Descripción"},
                      {"codigo_interno", "Código / SKU"},
                      {"stock_actual", "Stock actual"},
                      {"stock_minimo", "Stock mínimo"},
                      {"precio_compra", "Precio compra"},
                      {"precio_venta", "Precio venta"},
                      {"ubicacion", "Ubicación"}});
        // A bare PRECIO is taken as the sale price, not the purchase price.
        QTest::newRow("ejemplo de la ayuda") << QStringList{"PRODUCTO", "PRECIO", "QTY", "SKU"}
                                             << mapeo({{"nombre", "PRODUCTO"},
                                                       {"precio_venta", "PRECIO"},
                                                       {"stock_actual", "QTY"},
                                                       {"codigo_interno", "SKU"}});
        // Both price headers contain the word that alone means the sale price. Each must still end
        // in its own field, and neither may be used twice.
        QTest::newRow("un encabezado alimenta un solo campo")
            << QStringList{"Nombre", "Precio de compra", "Precio de venta"}
            << mapeo(
                   {{"nombre", "Nombre"}, {"precio_compra", "Precio de compra"}, {"precio_venta", "Precio de venta"}});
        // The comparison ignores the outer blanks, but the mapping carries the header exactly as
        // the file has it, so it can be found again among the file's headers.
        QTest::newRow("blancos y mayúsculas; el texto queda como está")
            << QStringList{"  SKU ", " Artículo"} << mapeo({{"codigo_interno", "  SKU "}, {"nombre", " Artículo"}});
        // Two headers could serve as the name, and the one further to the left wins even though
        // the other is the exact word. Nombre then stays unused, and the description goes to
        // Detalle.
        QTest::newRow("el de más a la izquierda gana")
            << QStringList{"Descripcion corta", "Nombre", "Detalle"}
            << mapeo({{"nombre", "Descripcion corta"}, {"descripcion", "Detalle"}});
        QTest::newRow("etiquetas del asistente, sin acentos ni mayúsculas")
            << QStringList{"NOMBRE", "DESCRIPCION", "CODIGO / SKU", "STOCK MINIMO", "PRECIO DE VENTA", "UBICACION"}
            << mapeo({{"nombre", "NOMBRE"},
                      {"descripcion", "DESCRIPCION"},
                      {"codigo_interno", "CODIGO / SKU"},
                      {"stock_minimo", "STOCK MINIMO"},
                      {"precio_venta", "PRECIO DE VENTA"},
                      {"ubicacion", "UBICACION"}});
        // No match gives an empty mapping, not fields with blank headers.
        QTest::newRow("nada coincide") << QStringList{"", "foo", "bar"} << mapeo({});
    }

    void sugerirMapeo()
    {
        QFETCH(QStringList, headers);
        QFETCH(MapeoProductos, esperado);
        const MapeoProductos m = ImportacionTabular::sugerirMapeo(headers, Svc::definicion());
        // Comparing the keys first catches both a missing field and one suggested too many. The
        // loop after it compares the headers and names the field that differs.
        QCOMPARE(m.keys(), esperado.keys());
        for (const QString &k : esperado.keys())
            QVERIFY2(m.value(k) == esperado.value(k), qPrintable(k + ": " + m.value(k).value_or("(nada)")));
    }

    // A text longer than its field can sensibly hold makes the row an error with its reason;
    // one of the limit's length is imported whole.
    void textosDemasiadoLargos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("limite");
        QTest::newRow("nombre") << "nombre" << 200;
        QTest::newRow("descripción") << "descripcion" << 2000;
        QTest::newRow("código") << "codigo_interno" << 100;
        QTest::newRow("ubicación") << "ubicacion" << 200;
    }

    void textosDemasiadoLargos()
    {
        QFETCH(QString, campo);
        QFETCH(int, limite);
        TestWorkspace ws;
        QStringList filas{"Nombre,Precio,Texto"};
        // Two rows on either side of the limit. For a name that is 200 characters, accepted in row
        // 2, and 201, refused in row 3.
        for (const int largo : {limite, limite + 1})
            filas << QStringLiteral("P%1,10,%2").arg(largo).arg(QString(largo, u'x'));
        const QString path = escribirArchivo(ws.filePath("largos.csv"), filas.join(u"\r\n").toUtf8());
        QList<std::pair<QString, QString>> campos{{"precio_venta", "Precio"}};
        campos << std::pair<QString, QString>{campo, "Texto"};
        // When the name itself is under test it is already mapped to the long text; adding the
        // pair again would map one field to two columns.
        if (campo != u"nombre")
            campos << std::pair<QString, QString>{"nombre", "Nombre"};
        const ResultadoImportacionProductos r = Svc::aplicarImportacion(Svc::prepararImportacion(path, mapeo(campos)));
        QCOMPARE(r.nuevos, 1);
        QCOMPARE(r.errores, 1);
        // The message gives the real length and the limit, and the text is refused, not cut.
        QCOMPARE(r.detalleErrores,
                 QStringList{QStringLiteral("Fila 3: %1: el texto tiene %2 caracteres; el máximo es %3")
                                 .arg(Svc::etiquetaCampo(campo), QString::number(limite + 1))
                                 .arg(limite)});
        // The stored text has the full length of the limit, so nothing was trimmed from the
        // accepted row. It is the only product in the table, which makes first() enough.
        QCOMPARE(filasInventario().first().value(campo).toString().size(), limite);
    }

    // The analysis reads no further than the header detection and the preview can reach: a file
    // damaged further down (past the first piece the reader decodes) is analysed, and its import
    // then fails.
    void analisisLeeSoloLasPrimerasFilas()
    {
        TestWorkspace ws;
        QByteArray csv = "Nombre,Precio\r\n";
        // Adds good rows until the file is larger than one piece of the reader, so the damaged row
        // is sure to fall outside the first piece whatever the size of kReadPiece.
        for (int i = 1; csv.size() <= CsvReader::kReadPiece; ++i)
            csv += "P" + QByteArray::number(i) + ",1\r\n";
        // The byte \xe9 before a comma is not valid UTF-8.
        csv += "Jos\xe9,2\r\n";
        const QString path = escribirArchivo(ws.filePath("largo.csv"), csv);
        QCOMPARE(Svc::analizarArchivoSync(path).previewRows.size(), 5);
        // The import has to read to the end, so it meets the damage the analysis never reached.
        const QString fallo = textoError([&] { Svc::aplicarImportacion(
            Svc::prepararImportacion(path, mapeo({{"nombre", "Nombre"}, {"precio_venta", "Precio"}}))); });
        QVERIFY2(fallo.contains(u"no está codificado en UTF-8"), qPrintable(fallo));
        // The good rows before the damage are not kept: the file is refused as a whole.
        QVERIFY(filasInventario().isEmpty());
    }

    void analisisDeArchivoConEncabezadoVacio()
    {
        TestWorkspace ws;
        // Six rows of data, so the preview of five has something to leave out and must end at E.
        const QString path = escribirArchivo(ws.filePath("a.csv"), "Nombre,,Precio\r\nA,1,2\r\nB,3,4\r\nC,5,6\r\n"
                                                                   "D,7,8\r\nE,9,10\r\nF,11,12\r\n");
        const FileAnalysisProductosResult r = Svc::analizarArchivoSync(path);
        // The blank header keeps its place. Dropping it would shift Precio to column 1 and its
        // values would be read from the wrong column.
        QCOMPARE(r.headers, (QStringList{"Nombre", "", "Precio"}));
        QCOMPARE(r.previewRows.size(), 5);
        QCOMPARE(r.previewRows.last().first().toString(), QStringLiteral("E"));
        QCOMPARE(r.filePath, path);

        const QString vacio = escribirArchivo(ws.filePath("vacio.csv"), "");
        LogCapture log;
        QCOMPARE(textoError([&] { Svc::analizarArchivoSync(vacio); }),
                 QStringLiteral("El archivo está vacío o no tiene datos"));
        // A file with no data is an ordinary answer to the user, so unlike the unreadable files it
        // leaves no line in the log.
        QVERIFY(log.lines().isEmpty());
    }

    // The asynchronous path: decoding off the UI thread, writes back on it, progress to 100.
    void importacionAsincronica()
    {
        TestWorkspace ws;
        guardarCompleto("CAB-01", "Cable viejo");
        QFuture<FileAnalysisProductosResult> fa = Svc::analizarArchivo(fixtureInventario("catalogo_libreoffice.xlsx"));
        // QTRY_VERIFY keeps the event loop turning while it waits, so work handed back to this
        // thread can run.
        QTRY_VERIFY(fa.isFinished());
        QVERIFY(!fa.result().headers.isEmpty());

        QObject contexto;
        QFutureWatcher<ResultadoImportacionProductos> watcher;
        QList<int> valores;
        QStringList textos;
        // The watcher is connected before it gets the future; signals sent between setFuture and a
        // later connect would be lost.
        connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, [&](int v) { valores << v; });
        connect(&watcher, &QFutureWatcherBase::progressTextChanged, this, [&](const QString &t) { textos << t; });
        QSignalSpy terminado(&watcher, &QFutureWatcherBase::finished);
        // The context object ties the import to whoever asked for it. It lives in this thread and
        // until the end of the test, so the write is allowed to happen; the next test covers the
        // opposite.
        watcher.setFuture(
            Svc::importarConMapeo(fa.result().suggestedMapping, fa.result().filePath, &contexto));
        // The writes run on this thread, so blocking here with waitForFinished would wait for
        // something that could never start.
        QTRY_COMPARE(terminado.count(), 1);
        const ResultadoImportacionProductos r = watcher.result();
        QCOMPARE(r.nuevos, 3); // the SSD with a negative stock is an error row
        QCOMPARE(r.actualizados, 1);
        QCOMPARE(watcher.progressValue(), 100);
        QVERIFY(!valores.isEmpty());
        // Progress must not go backwards when decoding gives way to writing. The exact values are
        // not checked, because Qt may join updates that come close together.
        QVERIFY(std::is_sorted(valores.cbegin(), valores.cend()));
        QCOMPARE(filasInventario().size(), 4);
    }

    // The page that asked is gone before the file is decoded: nothing is written.
    void contextoDestruidoNoEscribe()
    {
        TestWorkspace ws;
        // Declared outside the block so that it outlives the page and its end can be inspected.
        QFuture<ResultadoImportacionProductos> f;
        QThreadPool *pool = QThreadPool::globalInstance();
        // Starts with no permits, so each worker stops at acquire() until the release below. The
        // workers hold a reference to it, so it must outlive them.
        QSemaphore soltar;
        {
            // The workers are held until the page is gone: on a busy machine the file could be
            // decoded before the page goes, and the page would then rightly take the import.
            for (int i = 0; i < pool->maxThreadCount(); ++i)
                pool->start([&soltar] { soltar.acquire(); });
            QObject contexto;
            // The pool's threads are all taken, so the decoding can only wait in the queue; the
            // check after it confirms that it has not finished.
            f = Svc::importarConMapeo(mapeo({{"nombre", "Artículo"}, {"precio_venta", "Precio venta"}}),
                                      fixtureInventario("catalogo_libreoffice.xlsx"), &contexto);
            QVERIFY(!f.isFinished());
            // One permit for each blocked worker. The page dies at the closing brace just after
            // this, and no event loop runs in between, so a result sent back to this thread finds
            // it already gone.
            soltar.release(pool->maxThreadCount());
        }
        QTRY_VERIFY(f.isFinished());
        // The future must still come to an end, as cancelled; otherwise whoever watches it would
        // wait for ever.
        QVERIFY(f.isCanceled());
        // Lets the event loop run a little longer, so a write arriving late would show up in the
        // check that follows.
        QTest::qWait(50);
        QVERIFY(filasInventario().isEmpty());
        // Waits until no worker can still touch the semaphore, a local of this test.
        pool->waitForDone();
    }
};

// Runs the tests with a QCoreApplication: there is an event loop for the futures and no need for a
// display. The moc file is included after it because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TstImportarProductos)
#include "tst_importar_productos.moc"

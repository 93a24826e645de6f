// The product exports and the import template, read back: by our readers, by LibreOffice and by
// the import itself.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/csv_reader.h"
#include "core/utils/xlsx_reader.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "support/carpeta_solo_lectura.h"
#include "support/disco_pequeno.h"
#include "support/error_prueba.h"
#include "support/lectores_externos.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/tabular_prueba.h"
#include "support/test_workspace.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "productos_test_util.h"

using Svc = ImportExportProductosService;

namespace {

// Saved out of name order (Gama, Alfa, Beta), so the expected files also show that an export sorts
// by name. Each product leaves out or stresses something different: Gama has a line break, a code
// with leading zeros, a negative stock and a photo; Alfa has a comma and no code, purchase price
// or location; Beta has quotes and no stock figures, which are then stored as 0 and 5.
void guardarTres()
{
    SQLiteService::insertProducto(QVariantMap{{"nombre", "Gama"},
                                              {"descripcion", "línea 1\nlínea 2"},
                                              {"codigo_interno", "007"},
                                              {"stock_actual", -2},
                                              {"stock_minimo", 0},
                                              {"precio_compra", 0.1},
                                              {"precio_venta", 1234.5},
                                              {"ubicacion", "A"},
                                              {"foto_path", "/fotos/g.jpg"}});
    SQLiteService::insertProducto(QVariantMap{{"nombre", "Alfa"},
                                              {"descripcion", "Con, coma"},
                                              {"stock_actual", 3},
                                              {"stock_minimo", 1},
                                              {"precio_venta", 12.5}});
    SQLiteService::insertProducto(QVariantMap{{"nombre", "Beta"},
                                              {"descripcion", "Dice \"hola\""},
                                              {"codigo_interno", "B-1"},
                                              {"precio_compra", 2.25},
                                              {"precio_venta", 10.0},
                                              {"ubicacion", "Estante 1"}});
}

// Converts a workbook to CSV with LibreOffice; the CSV's path, or empty when soffice is missing.
QString convertirConLibreOffice(const QString &xlsx, const QString &outDir)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        return {};
    // A profile of its own keeps this run apart from a LibreOffice the user may have open, which
    // could otherwise take over the conversion. It is deleted when the function returns.
    QTemporaryDir profile;
    QProcess p;
    p.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                      "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", outDir, xlsx});
    // A failed conversion aborts the whole run. Returning an empty path instead would read as "not
    // installed" to the caller, which would skip the test and hide the failure.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("soffice falló: %s", p.readAllStandardError().constData());
    // LibreOffice names its output after the workbook, so only the last suffix changes:
    // "productos_export_….xlsx" becomes "productos_export_….csv".
    return QDir(outDir).filePath(QFileInfo(xlsx).completeBaseName() + ".csv");
}

// Waits for an export running in the background while events keep being processed, then hands over
// its result. An exception stored in the future is raised again by result(), which is how the
// failure tests below get to see it.
template <typename T> T esperar(QFuture<T> f)
{
    // On a timeout the macro leaves the enclosing function with a plain return, which does not
    // compile in one that returns T; the lambda gives it a void function to leave. After a timeout
    // the code therefore still reaches result(), which blocks until the future ends.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 20000); }();
    return f.result();
}

} // namespace

// Each test fills a workspace of its own, exports or writes the template there, and compares what
// a reader makes of the file with the products saved. The expected values are written out by hand
// or taken from the table, so a change in column order, number format or default stock shows up in
// several tests at once.
class TstExportarProductos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    // Compares the complete text of the file, so quoting, record separators and number format are
    // all fixed here. The test never creates the folder "salida"; the export has to.
    void csvCampoPorCampo()
    {
        TestWorkspace ws;
        guardarTres();
        const std::optional<QString> ruta = esperar(Svc::exportarProductosCSV(ws.filePath("salida")));
        QVERIFY(ruta);
        QVERIFY2(QRegularExpression("/salida/productos_export_\\d{13}\\.csv$").match(*ruta).hasMatch(),
                 qPrintable(*ruta));
        QFile f(*ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The header holds the field names. Records are parted by CR LF with none after the last,
        // while the line break inside Gama's description stays a bare LF within quotes. Missing
        // values leave nothing between the commas, which is why Alfa ends in one, and 10.0 is
        // written as 10. The photo path is not exported.
        QCOMPARE(
            QString::fromUtf8(f.readAll()),
            QStringLiteral("nombre,descripcion,codigo_interno,stock_actual,stock_minimo,precio_compra,precio_venta,"
                           "ubicacion\r\n"
                           "Alfa,\"Con, coma\",,3,1,,12.5,\r\n"
                           "Beta,\"Dice \"\"hola\"\"\",B-1,0,5,2.25,10,Estante 1\r\n"
                           "Gama,\"línea 1\nlínea 2\",007,-2,0,0.1,1234.5,A"));
    }

    // The workbook is read twice, because a file our own reader accepts could still be one that
    // another program refuses or reads differently.
    void xlsxLeidoPorNosotrosYPorLibreOffice()
    {
        TestWorkspace ws;
        guardarTres();
        const std::optional<QString> ruta = esperar(Svc::exportarProductosXLSX(ws.filePath("salida")));
        QVERIFY(ruta);
        QVERIFY(QRegularExpression("/productos_export_\\d{13}\\.xlsx$").match(*ruta).hasMatch());

        const XlsxReader libro(*ruta);
        QCOMPARE(libro.sheetNames(), QStringList{"Productos"});
        // The prefix gives the kind of cell: "s:" text, "i:" whole number, "d:" decimal number,
        // and "-" an empty cell. The code 007 has to be text or its zeros would be lost, and
        // Beta's price of 10.0 reads back as a whole number. The headers are display labels here,
        // not the field names of the CSV.
        QCOMPARE(describeRows(libro.readSheet(0)),
                 (QList<QStringList>{
                     {"s:Nombre", "s:Descripción", "s:Código / SKU", "s:Stock actual", "s:Stock mínimo",
                      "s:Precio compra", "s:Precio venta", "s:Ubicación"},
                     // A missing purchase price stays empty rather than 0.
                     {"s:Alfa", "s:Con, coma", "-", "i:3", "i:1", "-", "d:12.5", "-"},
                     {"s:Beta", "s:Dice \"hola\"", "s:B-1", "i:0", "i:5", "d:2.25", "i:10", "s:Estante 1"},
                     {"s:Gama", "s:línea 1\nlínea 2", "s:007", "i:-2", "i:0", "d:0.1", "d:1234.5", "s:A"},
                 }));

        // This comes after the checks with XlsxReader, so a machine without LibreOffice has
        // already made those when it skips the rest.
        const QString csv = convertirConLibreOffice(*ruta, ws.filePath("lo"));
        if (csv.isEmpty())
            QSKIP("LibreOffice (soffice) no está instalado");
        QCOMPARE(CsvReader::readFile(csv), (QList<QStringList>{
                                               {"Nombre", "Descripción", "Código / SKU", "Stock actual", "Stock mínimo",
                                                "Precio compra", "Precio venta", "Ubicación"},
                                               {"Alfa", "Con, coma", "", "3", "1", "", "12.5", ""},
                                               {"Beta", "Dice \"hola\"", "B-1", "0", "5", "2.25", "10", "Estante 1"},
                                               {"Gama", "línea 1\nlínea 2", "007", "-2", "0", "0.1", "1234.5", "A"},
                                           }));
    }

    // The second column is the header under which each format carries the description: the CSV
    // uses the field name, the workbook its label. The suggested mapping has to recognise both.
    void idaYVuelta_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("descripcion");
        QTest::newRow("csv") << "csv"
                             << "descripcion";
        QTest::newRow("xlsx") << "xlsx"
                              << "Descripción";
    }

    // The import reads our own export back to the same products, prices with one and two decimals
    // included (one given with three is stored in cents, 1.125 as 1.13): every column maps itself,
    // nothing is mapped by hand.
    void idaYVuelta()
    {
        QFETCH(QString, formato);
        QFETCH(QString, descripcion);
        TestWorkspace ws;
        guardarTres();
        // An import refuses a negative stock (older data may hold one): the round trip is about
        // the other fields.
        SQLiteService::database().execute("UPDATE inventario SET stock_actual = 2 WHERE codigo_interno = '007'");
        // No minimum stock is given, so the default of 5 is stored. Both prices have three
        // decimals, to show the rounding to cents.
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Delta"},
                                                  {"codigo_interno", "D-4"},
                                                  {"stock_actual", 1000},
                                                  {"precio_compra", 1.125},
                                                  {"precio_venta", 12.375}});
        // Read after the stock was corrected and Delta added, and before anything is exported, so
        // it is the state both imports must reproduce.
        const QStringList antes = describirInventario();
        const std::optional<QString> ruta =
            formato == "csv" ? Svc::exportarProductosCSVSync(ws.path()) : Svc::exportarProductosXLSXSync(ws.path());
        QVERIFY(ruta);

        // The suggested mapping is used untouched for both imports below. Comparing it with the
        // headers by position also fixes the column order of the file to that of campos().
        const FileAnalysisProductosResult analisis = Svc::analizarArchivoSync(*ruta);
        const MapeoProductos m = analisis.suggestedMapping;
        QCOMPARE(m.value("descripcion"), std::optional<QString>(descripcion));
        // Each field to its own column.
        for (int i = 0; i < Svc::campos().size(); ++i)
            QCOMPARE(m.value(Svc::campos()[i]), std::optional<QString>(analisis.headers.value(i)));

        // Over the same products: every coded product is matched and stays as it was.
        ResultadoImportacionProductos r = Svc::aplicarImportacion(Svc::prepararImportacion(*ruta, m));
        // Gama (007), Beta (B-1) and Delta (D-4) are found by their codes and updated.
        QCOMPARE(r.actualizados, 3);
        QCOMPARE(r.nuevos, 1); // "Alfa" has no code to match
        QCOMPARE(r.errores, 0);
        // The expected table is the old one with Alfa twice. Alfa sorts first by name, so its copy
        // belongs at index 1; the two lines are identical, so their order between themselves does
        // not matter.
        QStringList conCopia = antes;
        conCopia.insert(1, antes.first());
        QCOMPARE(describirInventario(), conCopia);
        // The file has no photo column, so updating a matched product must leave its photo as it
        // was.
        QCOMPARE(productoConCodigo("007")->fotoPath, std::optional<QString>("/fotos/g.jpg"));

        // Into an empty inventory.
        SQLiteService::database().execute("DELETE FROM inventario");
        // The same file and mapping go into an empty table, so all four rows are new, Alfa
        // included. The new rows may have other ids, which describirInventario does not show.
        r = Svc::aplicarImportacion(Svc::prepararImportacion(*ruta, m));
        QCOMPARE(r.nuevos, 4);
        QCOMPARE(r.errores, 0);
        QCOMPARE(describirInventario(), antes);
        // Makes sure the comparison above covered the rounded prices: 1.125 was already stored as
        // 1.13 and 12.375 as 12.38 before the export.
        QVERIFY(antes.contains("Delta | NULL | D-4 | 1000 | 5 | 1.13 | 12.38 | NULL"));
    }

    // An empty inventory is no failure: the answer is an empty optional, where a failed export
    // raises an error. It holds for the exports that return a future and for the direct CSV one.
    void sinProductosNoHayArchivo()
    {
        TestWorkspace ws;
        const QString dir = ws.filePath("salida");
        QCOMPARE(esperar(Svc::exportarProductosCSV(dir)), std::nullopt);
        QCOMPARE(esperar(Svc::exportarProductosXLSX(dir)), std::nullopt);
        QCOMPARE(Svc::exportarProductosCSVSync(dir), std::nullopt);
        // Not even the folder is made when there is nothing to write into it.
        QVERIFY(!QFileInfo::exists(dir));
    }

    // Texts that staff type: line breaks (LF and CR LF), quotes, commas, ";" and emoji in every
    // text column. Python's csv module and LibreOffice read one record per product, each field
    // whole.
    void csvLeidoPorPythonYLibreOffice_data()
    {
        QTest::addColumn<QString>("lector");
        QTest::newRow("python csv") << "python";
        QTest::newRow("LibreOffice") << "libreoffice";
    }
    void csvLeidoPorPythonYLibreOffice()
    {
        QFETCH(QString, lector);
        TestWorkspace ws;
        // The first product puts a quote in every text column, along with separators, emoji and
        // both kinds of line break; the second is plain except for its ";". Any field that was
        // split or left unquoted would change the number of records or shift the columns.
        const QStringList uno{"Pantalla \"6,1\"\nOLED 📱", "línea 1\r\nlínea 2; \"fin\" 😀", "A,1;\"B\"",
                              "Estante \"A\";\n2º, fondo 📦"};
        const QStringList dos{"Cable; USB-C", "Sin saltos", "C-2", "Depósito"};
        SQLiteService::insertProducto(QVariantMap{{"nombre", uno[0]},
                                                  {"descripcion", uno[1]},
                                                  {"codigo_interno", uno[2]},
                                                  {"stock_actual", 3},
                                                  {"precio_venta", 10.5},
                                                  {"ubicacion", uno[3]}});
        SQLiteService::insertProducto(QVariantMap{{"nombre", dos[0]},
                                                  {"descripcion", dos[1]},
                                                  {"codigo_interno", dos[2]},
                                                  {"precio_venta", 2.0},
                                                  {"ubicacion", dos[3]}});
        const std::optional<QString> ruta = Svc::exportarProductosCSVSync(ws.path());
        QVERIFY(ruta);
        // An empty optional means that the reader is missing on this machine, which skips the
        // test; a wrong reading still fails in the comparisons below.
        const std::optional<QList<QStringList>> filas = lector == "python"
                                                            ? LectoresExternos::pythonCsv(*ruta, u',')
                                                            : LectoresExternos::libreOfficeCsv(*ruta, u',');
        if (!filas)
            QSKIP("el lector no está instalado");
        QCOMPARE(filas->size(), 3);
        QCOMPARE(filas->at(0), Svc::campos());
        // "Cable…" sorts before "Pantalla…", so the product saved second is the first record after
        // the header. The stock it was not given reads 0 and 5, its missing purchase price is
        // empty, and 2.0 is written as 2.
        QStringList primero{dos[0], dos[1], dos[2], "0", "5", "", "2", dos[3]};
        QStringList segundo{uno[0], uno[1], uno[2], "3", "5", "", "10.5", uno[3]};
        // Only the LibreOffice comparison needs the expected texts adapted by saltosDeCelda;
        // Python must return them exactly as stored, CR LF included.
        if (lector == "libreoffice") {
            primero = LectoresExternos::saltosDeCelda(primero);
            segundo = LectoresExternos::saltosDeCelda(segundo);
        }
        QCOMPARE(filas->at(1), primero);
        QCOMPARE(filas->at(2), segundo);
    }

    // A folder that cannot be written: the answer says the export failed and why, and nothing is
    // left in it, not even a temporary file.
    void carpetaBloqueadaDiceQueFallo_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::newRow("csv") << "csv";
        QTest::newRow("xlsx") << "xlsx";
    }
    void carpetaBloqueadaDiceQueFallo()
    {
        QFETCH(QString, formato);
        CarpetaSoloLectura bloqueada;
        if (!bloqueada.lista())
            QSKIP("this machine cannot make a folder read-only for this user");
        TestWorkspace ws;
        guardarTres();
        // Starts capturing after the products are saved, so the count at the end covers the export
        // alone.
        LogCapture log;
        // The error is raised in the background work, carried by the future and raised again in
        // esperar, where textoError picks up its text.
        const QString error = textoError([&] {
            esperar(formato == "csv" ? Svc::exportarProductosCSV(bloqueada.ruta())
                                     : Svc::exportarProductosXLSX(bloqueada.ruta()));
        });
        // One sentence naming the folder: no system text, no temporary file.
        QCOMPARE(error, QStringLiteral("No se puede escribir en la carpeta «%1»; revisá sus permisos.")
                            .arg(QDir::toNativeSeparators(bloqueada.ruta())));
        QCOMPARE(bloqueada.contenido(), QStringList());
        // One line: the failure is logged once, not again on its way to the caller.
        QCOMPARE(log.lines().size(), 1);
    }

    // A disk too full for the file: the one full-disk sentence (the system's own text was
    // "Unknown error"), and nothing is left on it.
    void discoLlenoDiceQueFallo_data() { carpetaBloqueadaDiceQueFallo_data(); }
    // Runs the same two formats as the blocked folder. The small disk is mounted on the folder
    // itself, so the database and the rest of the workspace keep their normal space.
    void discoLlenoDiceQueFallo()
    {
        QFETCH(QString, formato);
        TestWorkspace ws;
        const QString carpeta = ws.filePath("pequeno");
        DiscoPequeno disco(carpeta, 16 * 1024);
        if (!disco.montado())
            QSKIP("this machine does not let the test mount a small disk");
        guardarTres();
        // Names that do not compress, so that the workbook is too big for the disk as well.
        for (int i = 0; i < 600; ++i) {
            // Each name carries 128 hex digits, so 600 products give over 76,800 bytes of CSV. A
            // hex digit holds four bits, so even perfect compression leaves about 600 × 64 =
            // 38,400 bytes in the workbook, more than twice the 16,384 of the disk.
            const QByteArray relleno = QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha512);
            SQLiteService::insertProducto(
                QVariantMap{{"nombre", QStringLiteral("Producto ") + QString::fromLatin1(relleno.toHex())},
                            {"precio_venta", 10.0}});
        }
        LogCapture log;
        const QString error = textoError([&] {
            esperar(formato == "csv" ? Svc::exportarProductosCSV(carpeta) : Svc::exportarProductosXLSX(carpeta));
        });
        QCOMPARE(error, QStringLiteral("No hay espacio en el disco para guardar el archivo; liberá espacio y probá de "
                                       "nuevo."));
        // Hidden entries are listed too, so a leftover temporary file would be noticed whatever
        // its name.
        QCOMPARE(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(log.lines().size(), 1);
    }

    // Covers the log line of each operation and the two ways of reporting: the exports raise an
    // AppError, while the template answers with an empty optional.
    void fallosSeRegistran()
    {
        TestWorkspace ws;
        guardarTres();
        // A file where the folder should be.
        const QString noCarpeta = escribirArchivo(ws.filePath("ocupado"), "x");
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(AppError, esperar(Svc::exportarProductosCSV(noCarpeta)));
        QVERIFY_THROWS_EXCEPTION(AppError, esperar(Svc::exportarProductosXLSX(noCarpeta)));
        QCOMPARE(Svc::crearTemplateExcel(noCarpeta), std::nullopt);
        // Each operation has its own opening words, and each filter must find exactly one line, so
        // a message logged twice or under another operation's words fails.
        QCOMPARE(log.lines().filter(QRegularExpression("^❌ Error al exportar: No se pudo")).size(), 1);
        QCOMPARE(log.lines().filter(QRegularExpression("^❌ Error al exportar Excel: No se pudo")).size(), 1);
        QCOMPARE(log.lines().filter(QRegularExpression("^❌ Error al crear template: No se pudo")).size(), 1);

        // The folder is valid this time, so the closed database is the only thing that can fail.
        // The log is cleared after closing, which leaves just the lines of the next export to
        // compare in full.
        TestWorkspace::closeDatabase();
        log.clear();
        QVERIFY_THROWS_EXCEPTION(AppError, esperar(Svc::exportarProductosCSV(ws.path())));
        QCOMPARE(log.lines(),
                 QStringList{"❌ Error al exportar: Database not initialized. Call initDB() first."});
    }

    // The template is written without any product in the database. It must pass through the import
    // as it stands, because staff fill it in and load it back.
    void plantilla()
    {
        TestWorkspace ws;
        const std::optional<QString> ruta = Svc::crearTemplateExcel(ws.path());
        QVERIFY(ruta);
        // The name is fixed, without the digits an export adds, so asking again gives the same
        // path and replaces the file.
        QCOMPARE(*ruta, ws.path() + "/template_productos_quorvex.xlsx");
        QCOMPARE(Svc::crearTemplateExcel(ws.path()), ruta); // an earlier one is replaced

        const XlsxReader libro(*ruta);
        QCOMPARE(libro.sheetNames(), QStringList{"Productos"});
        // The headers are the field names, as in the CSV export and unlike the labelled workbook.
        // Codes are text and figures are numbers, whole ones read back without decimals: 5.5 is
        // "d:" but 12 is "i:".
        QCOMPARE(
            describeRows(libro.readSheet(0)),
            (QList<QStringList>{
                {"s:nombre", "s:descripcion", "s:codigo_interno", "s:stock_actual", "s:stock_minimo", "s:precio_compra",
                 "s:precio_venta", "s:ubicacion"},
                {"s:Cable HDMI 2m", "s:Cable HDMI 4K 2 metros", "s:CAB-HDMI-2M", "i:10", "i:3", "d:5.5", "i:12",
                 "s:Estante A1"},
                {"s:Memoria RAM DDR4 8GB", "s:Módulo RAM DDR4 2666MHz", "s:RAM-DDR4-8G", "i:5", "i:2", "i:28", "i:45",
                 "s:Estante B3"},
                {"s:Disco SSD 480GB", "s:SSD SATA 480GB", "s:SSD-480", "i:3", "i:1", "i:40", "i:70", "s:Estante B1"},
            }));

        // Picked in the wizard: every column maps to its own field.
        const MapeoProductos m = Svc::analizarArchivoSync(*ruta).suggestedMapping;
        for (const QString &campo : Svc::campos())
            QCOMPARE(m.value(campo), std::optional<QString>(campo));

        // Imported twice. The first time the three example codes are unknown and all rows are new;
        // the second time each code finds its product, so the rows are updated and the table stays
        // at three. The total counts the rows handled, which is 3 both times.
        ResultadoImportacionProductos r = Svc::aplicarImportacion(Svc::prepararImportacion(*ruta, m));
        QCOMPARE(r.nuevos, 3);
        QCOMPARE(r.actualizados, 0);
        QCOMPARE(r.total, 3);
        QCOMPARE(
            describirProducto(*productoConCodigo("CAB-HDMI-2M")),
            QStringLiteral("Cable HDMI 2m | Cable HDMI 4K 2 metros | CAB-HDMI-2M | 10 | 3 | 5.5 | 12 | Estante A1"));
        r = Svc::aplicarImportacion(Svc::prepararImportacion(*ruta, m));
        QCOMPARE(r.nuevos, 0);
        QCOMPARE(r.actualizados, 3);
        QCOMPARE(r.total, 3);
        QCOMPARE(filasInventario().size(), 3);
    }
};

// Runs the tests without a display but with an application object, whose event loop the waiting in
// esperar uses.
QTEST_GUILESS_MAIN(TstExportarProductos)
#include "tst_exportar_productos.moc"

// The customer import and export: the suggested mapping, the analysis and preview of real files
// (CSV with CR LF and LF, XLSX from openpyxl and LibreOffice, XLS), the import into a real
// database with its counters and stored rows, the right it needs, and the exact bytes of the export.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/form_text.h"
#include "core/utils/importacion_tabular.h"
#include "core/utils/tabular_data.h"
#include "core/utils/xls_reader.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "support/archivos_prueba.h"
#include "support/carpeta_solo_lectura.h"
#include "support/disco_pequeno.h"
#include "support/error_prueba.h"
#include "support/lectores_externos.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/xls_prueba.h"
#include "support/xlsx_prueba.h"

#include <QDir>
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>
#include <sqlite3.h>

namespace {

// The analysis as the cases ask it: the file's analysis, or none when it failed (the reason is
// raised and logged by the service).
std::optional<FileAnalysisResult> analizado(const QString &ruta)
{
    // Any exception derived from std::exception ends up as an empty optional, so a case built on
    // this helper cannot see why an analysis failed. Cases that care about the reason read it from
    // the captured log, and the export round trip calls the service directly.
    try {
        return ImportExportClientesService::analizarConMotivo(ruta);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The path is captured by value because the worker may run after the caller's string is gone.
// QtConcurrent::run puts the work on the global thread pool, and analisisCedeAlCerrarElPrograma
// depends on that when it waits for that pool to drain.
QFuture<std::optional<FileAnalysisResult>> analizadoAsync(const QString &ruta)
{
    return QtConcurrent::run([ruta] { return analizado(ruta); });
}

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison with
// the expected export fails with a readable difference and a missing file is not mistaken for an
// empty one.
QByteArray leer(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<no existe>";
    return f.readAll();
}

// A pair whose value is none still inserts its key. A field that is present but unmapped is
// therefore a different mapping from one without the field, and sugerirMapeo checks the keys for
// that reason.
MapeoClientes mapa(std::initializer_list<std::pair<QString, std::optional<QString>>> pares)
{
    MapeoClientes m;
    for (const auto &[k, v] : pares)
        m.insert(k, v);
    return m;
}

// The six-field mapping with every field given (none for "—").
MapeoClientes seis(const char *nombre, const char *apellido, const char *telefono, const char *email,
                   const char *direccion, const char *notas)
{
    // A null pointer means "not mapped" and becomes none, while an empty literal would become a
    // header with empty text. The conversion goes through fromUtf8 because the headers come in as
    // narrow literals with accents, such as "Teléfono".
    auto v = [](const char *t) { return t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt; };
    // The six keys go in whatever their values are, so the result has the same key set as a
    // suggested mapping and the two can be compared whole.
    return mapa({{"nombre", v(nombre)},
                 {"apellido", v(apellido)},
                 {"telefono", v(telefono)},
                 {"email", v(email)},
                 {"direccion", v(direccion)},
                 {"notas", v(notas)}});
}

// Every customer as "nombre|apellido|telefono|email|direccion|notas", NULL as "∅", by id.
QStringList clientesGuardados()
{
    // Ordering by id gives the order of insertion, so an updated customer keeps its place in the
    // list even when its name changes. The expected lists rely on this to tell an update from an
    // insert.
    QStringList out;
    const RowList filas = SQLiteService::database().rawQuery(
        "SELECT nombre, apellido, telefono, email, direccion, notas FROM clientes ORDER BY id");
    for (const QVariantMap &f : filas) {
        QStringList campos;
        // NULL and empty text are kept apart on purpose. In the expected rows a customer imported
        // without a surname reads "Ana||1|∅|∅|∅": the surname is stored as empty text, while a
        // missing e-mail, address or note is NULL.
        for (const QString &c : ImportExportClientesService::camposCliente())
            campos << (f.value(c).isNull() ? QStringLiteral("∅") : f.value(c).toString());
        out << campos.join(u'|');
    }
    return out;
}

// "∅" in a field stores NULL.
void guardar(const QString &fila, const QVariantMap &extra = {})
{
    // The pieces are matched to the fields by position, so a row may hold at most six of them and
    // no value may contain "|". A seventh piece would index past the field list.
    const QStringList campos = fila.split(u'|');
    QVariantMap m = extra;
    // Extra columns are placed in the map first and the fields afterwards, so a field given in
    // both takes its value from the row text. Empty text between two bars is stored as empty text,
    // not as NULL.
    for (int i = 0; i < campos.size(); ++i)
        m.insert(ImportExportClientesService::camposCliente()[i], campos[i] == u"∅" ? QVariant() : QVariant(campos[i]));
    // This goes straight to the store and not through the import, so it works with nobody signed
    // in. Some cases store their customers before they sign in as a technician.
    SQLiteService::insertCliente(m);
}

QString resumen(const ResultadoImportacion &r)
{
    // In the expected results the total is the sum of new and updated rows, with the errors left
    // out: the fixture sheet has 8 data rows, of which 4 are new, 2 updated and 2 errors, and its
    // total is 6.
    return QStringLiteral("nuevos %1, actualizados %2, errores %3, total %4")
        .arg(r.nuevos)
        .arg(r.actualizados)
        .arg(r.errores)
        .arg(r.total);
}

// The summary of an import, or "fallo: " and the sentence it raised.
QString resumen(const std::function<ResultadoImportacion()> &importar)
{
    // Taking a callable lets the same check serve both forms of the import: for the asynchronous
    // one the callable asks the watcher for its result, which rethrows the exception stored in the
    // future. An exception that is not an AppError passes through and fails the test.
    try {
        return resumen(importar());
    } catch (const AppError &e) {
        return QStringLiteral("fallo: ") + e.message();
    }
}

// The sheet of the workbook fixtures, as CSV. The inner line break of the notes is quoted.
QByteArray csvDeLaPlanilla(const char *finDeLinea)
{
    // Counting the header as row 1, rows 4 and 8 have no usable name, row 5 repeats the phone of
    // row 2, row 6 has an e-mail with a nine-letter ending, and row 7 has just a name and an
    // e-mail. The counters in the import cases follow from these rows, so a change here has to be
    // carried into them and into the workbook fixtures.
    const QList<QByteArray> lineas{
        "Nombre Completo,Apellido,Celular,E-Mail,Domicilio,Observaciones,Saldo",
        "Ana Pérez,Pérez,099 123 456,ana@correo.com,\"Av. Italia 1234, apto 5\",\"Cliente \"\"VIP\"\"\",10.5",
        "  José Ñandú  ,,99123457,jose@mail.uy,,,0",
        ",Sin nombre,099 000 000,nadie@correo.com,,,",
        "Ana María,Gómez,099 123 456,ana.maria@correo.com,,segunda visita,",
        "Carlos,Ruiz,,carlos@empresa.comercial,Calle 8,,",
        "Lucía,,,lucia@correo.com,,,",
        "   ,Blanco,099 111 222,,,,",
        "Marta,Sosa,+598 99 555 666,MARTA@CORREO.COM,Rambla 1,\"línea 1\nlínea 2\",3",
    };
    // The chosen line ending closes each record, the last one included, while the break inside
    // Marta's notes stays a single LF in both variants. The CR LF file therefore holds both kinds
    // of break, and the quoted one must not split the record.
    QByteArray out;
    for (const QByteArray &l : lineas)
        out += l + finDeLinea;
    return out;
}

// "Saldo" is absent on purpose: it feeds no customer field, so the seventh column has to be
// ignored by both the preview and the import.
const MapeoClientes kMapeoPlanilla =
    seis("Nombre Completo", "Apellido", "Celular", "E-Mail", "Domicilio", "Observaciones");

} // namespace

// Qt Test calls init and cleanup around each data row, not just around each test function, so a
// row starts with a new settings holder and with nobody signed in. Cases that touch the database
// also open a TestWorkspace of their own, and those that import sign in through SesionPrueba
// first.
class TstImportExportClientesService : public QObject {
    Q_OBJECT

    // Signs in an administrator and keeps the settings holder the access check reads.
    std::unique_ptr<ConfiguracionProvider> m_config;

private Q_SLOTS:
    void init() { m_config = std::make_unique<ConfiguracionProvider>(); }
    void cleanup()
    {
        // Signing out comes before the settings holder is dropped, so no session outlives the
        // settings its access checks read. A session left over would also spoil the row of
        // importarExigeElDerechoDeCrear that expects a refusal because nobody is signed in.
        AuthService::instance().logout();
        m_config.reset();
    }

    void sugerirMapeo_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<MapeoClientes>("esperado");

        QTest::newRow("export header") << QStringList{"nombre", "apellido", "telefono", "email", "direccion", "notas"}
                                       << seis("nombre", "apellido", "telefono", "email", "direccion", "notas");
        QTest::newRow("planilla") << QStringList{"Nombre Completo", "Apellido",      "Celular", "E-Mail",
                                                 "Domicilio",       "Observaciones", "Saldo"}
                                  << kMapeoPlanilla;
        // The suggestion gives back the header exactly as the file has it, "  CLIENTE " with its
        // blanks, although the comparison ignores case, accents and outer blanks. The text has to
        // stay intact because it is what later identifies the column.
        QTest::newRow("case, accents, blanks kept in the text")
            << QStringList{"  CLIENTE ", "TELÉFONO", "Correo Electrónico", "Dirección", "Obs."}
            << seis("  CLIENTE ", nullptr, "TELÉFONO", "Correo Electrónico", "Dirección", "Obs.");
        // A header equal to a synonym comes before one that only contains one; among those that
        // contain one, the leftmost wins.
        QTest::newRow("exact header first, then the leftmost")
            << QStringList{"Teléfono fijo", "Celular", "Mail personal", "Email trabajo"}
            << seis(nullptr, nullptr, "Celular", "Mail personal", nullptr, nullptr);
        // One header feeds one field: "Last Name" is the surname only, the name goes to "Name".
        QTest::newRow("one header feeds one field")
            << QStringList{"Last Name", "Name"} << seis("Name", "Last Name", nullptr, nullptr, nullptr, nullptr);
        // No header here speaks of e-mail, so that field stays none while its neighbours are
        // filled. A field without a match must not borrow a header that belongs to another.
        QTest::newRow("english") << QStringList{"Name", "Surname", "Phone", "Address", "Notes"}
                                 << seis("Name", "Surname", "Phone", nullptr, "Address", "Notes");
        // With no match the expected mapping still has its six keys, each with none as its value.
        // An empty header is no match for a field either.
        QTest::newRow("nothing matches") << QStringList{"Saldo", "", "Código"}
                                         << seis(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    void sugerirMapeo()
    {
        QFETCH(QStringList, headers);
        QFETCH(MapeoClientes, esperado);
        const MapeoClientes mapeo =
            ImportacionTabular::sugerirMapeo(headers, ImportExportClientesService::definicion());
        // The keys are compared before the values because looking up an absent key also yields
        // none. Without this check a mapping that lost a field would pass as one that left it
        // unmapped.
        QCOMPARE(mapeo.keys(), esperado.keys());
        for (const QString &campo : ImportExportClientesService::camposCliente())
            QCOMPARE(mapeo.value(campo).value_or("—"), esperado.value(campo).value_or("—"));
    }

    void esEmailValido_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("plain") << "ana@correo.com" << true;
        QTest::newRow("upper case") << "MARTA@CORREO.COM" << true;
        QTest::newRow("dots, dashes, underscores") << "a.b-c_d@sub.do-minio.com.uy" << true;
        QTest::newRow("four-letter ending") << "x@y.info" << true;
        QTest::newRow("five-letter ending") << "x@y.email" << false;
        QTest::newRow("one-letter ending") << "x@y.c" << false;
        QTest::newRow("no domain dot") << "ana@correo" << false;
        QTest::newRow("no at sign") << "ana.correo.com" << false;
        QTest::newRow("non-ASCII letter") << "ñandú@correo.com" << false;
        QTest::newRow("plus sign") << "ana+x@correo.com" << false;
        // In PCRE, the engine behind QRegularExpression, a plain "$" also matches just before a
        // final line feed. This row demands a check that holds to the very end of the text.
        QTest::newRow("trailing line break") << "ana@correo.com\n" << false;
        QTest::newRow("inner blank") << "ana @correo.com" << false;
    }

    void esEmailValido()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        QCOMPARE(FormText::isEmail(email), valido);
    }

    // For the CSV rows the first column is a bare file name and the second holds the bytes to
    // write. For the workbooks the first is the path of a stored fixture and the bytes are empty.
    // Both tests that use these rows tell the two apart by whether the bytes are empty.
    void analizarArchivoDeCadaFormato_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("csv crlf") << "planilla.csv" << csvDeLaPlanilla("\r\n");
        QTest::newRow("csv lf") << "planilla.csv" << csvDeLaPlanilla("\n");
        QTest::newRow("xlsx openpyxl") << datoPrueba("clientes", "clientes_openpyxl.xlsx") << QByteArray();
        QTest::newRow("xlsx libreoffice") << datoPrueba("clientes", "clientes_libreoffice.xlsx") << QByteArray();
        QTest::newRow("xls libreoffice") << datoPrueba("clientes", "clientes_libreoffice.xls") << QByteArray();
    }

    void analizarArchivoDeCadaFormato()
    {
        QFETCH(QString, archivo);
        QFETCH(QByteArray, csv);
        QTemporaryDir dir;
        if (!csv.isEmpty()) {
            archivo = dir.filePath(archivo);
            escribirArchivo(archivo, csv);
        }
        // The spy must be connected before the future is set, or a quick analysis could finish
        // unnoticed and the wait would run out. The watcher delivers its signals through the event
        // loop, which the spy's wait keeps running.
        QFutureWatcher<std::optional<FileAnalysisResult>> vigia;
        QSignalSpy listo(&vigia, &QFutureWatcherBase::finished);
        vigia.setFuture(analizadoAsync(archivo));
        QVERIFY(listo.wait(20000));
        const std::optional<FileAnalysisResult> a = vigia.result();
        QVERIFY(a);
        QCOMPARE(a->filePath, archivo);
        QCOMPARE(a->headers, (QStringList{"Nombre Completo", "Apellido", "Celular", "E-Mail", "Domicilio",
                                          "Observaciones", "Saldo"}));
        // The sheet has eight data rows, so five shows that the preview is cut to the first ones
        // and does not hold the whole file.
        QCOMPARE(a->previewRows.size(), 5);
        QCOMPARE(a->suggestedMapping, kMapeoPlanilla);

        // The preview shows the cells as read: untrimmed, "-" for an empty workbook cell, numbers
        // in their text form.
        const VistaPreviaClientes vista = ImportExportClientesService::vistaPrevia(*a, a->suggestedMapping);
        QCOMPARE(vista.campos, ImportExportClientesService::camposCliente());
        QCOMPARE(vista.filas.size(), 5);
        QCOMPARE(vista.filas[0], (QStringList{"Ana Pérez", "Pérez", "099 123 456", "ana@correo.com",
                                              "Av. Italia 1234, apto 5", "Cliente \"VIP\""}));
        // What an empty cell looks like depends on the source: a CSV gives empty text and a
        // workbook gives "-". The CSV rows are recognised by having bytes to write.
        const QString vacia = csv.isEmpty() ? QStringLiteral("-") : QString();
        QCOMPARE(vista.filas[1], (QStringList{"  José Ñandú  ", vacia, "99123457", "jose@mail.uy", vacia, vacia}));
        // This is row 4 of the sheet, the one without a name. The preview still shows it, although
        // the import will count it as an error.
        QCOMPARE(vista.filas[2].first(), vacia);
    }

    void analizarArchivoSinAnalisis_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("registraError");
        QTest::newRow("cancelled") << "" << QByteArray() << false;
        // An empty file and an empty path give no analysis and no log line, while the damaged,
        // unreadable, missing and unsupported files below must each log one. The third column
        // holds that difference.
        QTest::newRow("empty csv") << "vacio.csv" << QByteArray("") << false;
        QTest::newRow("damaged xlsx") << "roto.xlsx" << QByteArray("PK\x03\x04 esto no es un zip") << true;
        QTest::newRow("xls that is text") << "texto.xls" << QByteArray("nombre\nAna\n") << true;
        // The byte E9 is "é" in Latin-1, but followed by a line feed it is not valid UTF-8. The
        // file must be refused as a whole and not read with a replaced letter in the name.
        QTest::newRow("csv not UTF-8") << "latin1.csv" << QByteArray("nombre\nJos\xe9\n") << true;
        QTest::newRow("csv in UTF-16 without byte-order mark")
            << "utf16.csv" << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(u"nombre,telefono\r\nAna,1\r\n"))
            << true;
        // The test gives this name a path but writes no file there, so the empty contents in this
        // row are not used.
        QTest::newRow("missing file") << "falta.csv" << QByteArray() << true;
        QTest::newRow("other kind of file") << "clientes.txt" << QByteArray("nombre\nAna\n") << true;
    }

    void analizarArchivoSinAnalisis()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, contenido);
        QFETCH(bool, registraError);
        QTemporaryDir dir;
        QString ruta;
        if (!nombre.isEmpty()) {
            ruta = dir.filePath(nombre);
            if (nombre != u"falta.csv")
                escribirArchivo(ruta, contenido);
        }
        LogCapture log;
        QVERIFY(!analizado(ruta));
        // The count is exact: a failure is logged once, not a second time by an outer layer, and
        // the cases without an error log nothing at all.
        QCOMPARE(log.lines().size(), registraError ? 1 : 0);
        if (registraError)
            QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error al analizar archivo: ")));
    }

    // A file with nothing but a header can be analysed: it has headers and no preview rows. This
    // sets it apart from an empty file, which gives no analysis. Importing either of them is
    // refused, as importarCasosDeFilas checks.
    void analizarArchivoSoloEncabezadoYVistaPrevia()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("encabezado.csv");
        escribirArchivo(ruta, "nombre,telefono,telefono\r\n");
        const std::optional<FileAnalysisResult> a = analizado(ruta);
        QVERIFY(a);
        QCOMPARE(a->headers, (QStringList{"nombre", "telefono", "telefono"}));
        QVERIFY(a->previewRows.isEmpty());

        // Short rows, repeated headers (the first one counts) and headers the file lacks.
        FileAnalysisResult b{.filePath = ruta,
                             .headers = {"nombre", "tel", "tel", "notas"},
                             .previewRows = {{u"Ana"_qs, u"1"_qs, u"2"_qs}, {u"Beto"_qs}},
                             .suggestedMapping = {}};
        // Surname and address are unmapped, so they get no column. The phone comes from the first
        // "tel", which gives "1" and not "2". The e-mail is mapped to a header the file lacks, so
        // its column appears filled with "-".
        const VistaPreviaClientes vista =
            ImportExportClientesService::vistaPrevia(b, seis("nombre", nullptr, "tel", "mail", nullptr, "notas"));
        QCOMPARE(vista.campos, (QStringList{"nombre", "telefono", "email", "notas"}));
        // Beto's row has a single cell, so its later columns lie past the end of the row. They
        // show "-" and must not be read out of range.
        QCOMPARE(vista.filas, (QList<QStringList>{{"Ana", "1", "-", "-"}, {"Beto", "-", "-", "-"}}));
    }

    // The same sheet in five files gives the same counters and the same stored customers.
    void importarCadaFormato_data() { analizarArchivoDeCadaFormato_data(); }

    void importarCadaFormato()
    {
        QFETCH(QString, archivo);
        QFETCH(QByteArray, csv);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        if (!csv.isEmpty()) {
            archivo = ws.filePath(archivo);
            escribirArchivo(archivo, csv);
        }
        // Both stored customers are bait for particular rows. Lucía shares her e-mail with row 7
        // and must be updated, while Pedro has the phone of row 8, whose name is blank, and must
        // stay as he is.
        guardar("Lucía Vieja|Fernández|2400 0000|lucia@correo.com|Bv. Artigas 1|antigua", {{"rut_ruc", "RUT-1"}});
        guardar("Pedro||099 111 222|∅|∅|∅");
        // Setting an old creation time by hand makes it recognisable later: if the update rewrote
        // the column, the comparison at the end would see a current time instead of this one.
        SQLiteService::database().execute("UPDATE clientes SET fecha_creacion = '2020-01-01T10:00:00.000'");

        const std::optional<FileAnalysisResult> a = analizado(archivo);
        QVERIFY(a);
        LogCapture log;
        const ResultadoImportacion r = ImportExportClientesService::importarConMapeo(a->suggestedMapping, a->filePath);
        // Rows 2, 3, 6 and 9 are new. Row 5 updates the customer that row 2 has just created, and
        // row 7 updates the stored Lucía. Rows 4 and 8 are errors, which leaves 4 + 2 = 6 rows
        // imported out of 8.
        QCOMPARE(resumen(r), QStringLiteral("nuevos 4, actualizados 2, errores 2, total 6"));
        // The details are copied from the result itself, so this comparison covers the counters
        // alone. The next one checks the details against fixed text.
        QCOMPARE(r, (ResultadoImportacion{.nuevos = 4,
                                          .actualizados = 2,
                                          .errores = 2,
                                          .total = 6,
                                          .detalleErrores = r.detalleErrores}));
        // Which rows, by their row in the sheet (the header is row 1), and why.
        QCOMPARE(r.detalleErrores,
                 (QStringList{"Fila 4: El nombre está vacío", "Fila 8: El nombre está vacío"}));
        // A blank name is reported in the result but leaves no line in the log, unlike a text that
        // is too long or a statement refused by the database.
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(clientesGuardados(),
                 (QStringList{
                     // matched by e-mail: the name is written, empty cells keep the stored values
                     "Lucía|Fernández|2400 0000|lucia@correo.com|Bv. Artigas 1|antigua",
                     // the row with a blank name touched nothing
                     "Pedro||099 111 222|∅|∅|∅",
                     // inserted by its row, then updated by a later row with the same phone
                     "Ana María|Gómez|099 123 456|ana.maria@correo.com|Av. Italia 1234, apto 5|segunda visita",
                     "José Ñandú||99123457|jose@mail.uy|∅|∅",
                     // an e-mail ending in more than four letters is left out
                     "Carlos|Ruiz|∅|∅|Calle 8|∅",
                     "Marta|Sosa|+598 99 555 666|MARTA@CORREO.COM|Rambla 1|línea 1\nlínea 2",
                 }));
        // An update leaves the fiscal columns and the creation time as they were.
        const QVariantMap lucia = *SQLiteService::getClienteById(1);
        // Lucía was the first customer stored in a new database, so her id is 1. The fiscal number
        // is not an import field, and an update that rewrote the whole record would lose it.
        QCOMPARE(lucia.value("rut_ruc").toString(), QStringLiteral("RUT-1"));
        QCOMPARE(lucia.value("fecha_creacion").toString(), QStringLiteral("2020-01-01T10:00:00.000"));
        QVERIFY(lucia.value("ultima_modificacion").toString() > QStringLiteral("2020"));
    }

    void importarCasosDeFilas_data()
    {
        QTest::addColumn<QStringList>("guardados");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<MapeoClientes>("mapeo");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QStringList>("despues");

        const MapeoClientes nombreTel = mapa({{"nombre", "nombre"}, {"telefono", "telefono"}});
        // A blank line between records is not skipped: it counts as a row without a name, hence
        // the one error. The rows after it are still imported.
        QTest::newRow("blank line in the middle")
            << QStringList{} << QByteArray("nombre,telefono\r\nAna,1\r\n\r\nBeto,2\r\n") << nombreTel
            << "nuevos 2, actualizados 0, errores 1, total 2" << QStringList{"Ana||1|∅|∅|∅", "Beto||2|∅|∅|∅"};
        // The second row has to find a customer who was not in the database when the import began.
        // The result is a single customer under the later name.
        QTest::newRow("same phone twice in the file")
            << QStringList{} << QByteArray("nombre,telefono\nAna,099\nAnita,099\n") << nombreTel
            << "nuevos 1, actualizados 1, errores 0, total 2" << QStringList{"Anita||099|∅|∅|∅"};
        // The file does have e-mail and notes columns, with other values, but the mapping leaves
        // them out. What the file holds in an unmapped column must not reach the stored customer.
        QTest::newRow("only name and phone mapped keep the rest")
            << QStringList{"Ana|Vieja|099|ana@x.com|Calle 1|nota"}
            << QByteArray("nombre,telefono,email,notas\nAna Nueva,099,otra@x.com,otra nota\n") << nombreTel
            << "nuevos 0, actualizados 1, errores 0, total 1"
            << QStringList{"Ana Nueva|Vieja|099|ana@x.com|Calle 1|nota"};
        // The address in the file is the same text as the stored one, yet no match is made because
        // it fails the e-mail check. The row becomes a second Ana, and the refused address is
        // stored as NULL.
        QTest::newRow("invalid e-mail takes no part in the lookup")
            << QStringList{"Ana||∅|ana@correo.email|∅|∅"} << QByteArray("nombre,email\nAna,ana@correo.email\n")
            << mapa({{"nombre", "nombre"}, {"email", "email"}}) << "nuevos 1, actualizados 0, errores 0, total 1"
            << QStringList{"Ana||∅|ana@correo.email|∅|∅", "Ana||∅|∅|∅|∅"};
        // The phone is handled as text from end to end. Read as a number, "0099 12 34" would lose
        // its leading zeros.
        QTest::newRow("leading zero and inner blanks stay")
            << QStringList{} << QByteArray("nombre,telefono\nAna,0099 12 34\n") << nombreTel
            << "nuevos 1, actualizados 0, errores 0, total 1" << QStringList{"Ana||0099 12 34|∅|∅|∅"};
        QTest::newRow("repeated header: the first column")
            << QStringList{} << QByteArray("nombre,telefono,telefono\nAna,111,222\n") << nombreTel
            << "nuevos 1, actualizados 0, errores 0, total 1" << QStringList{"Ana||111|∅|∅|∅"};
        // Headers are looked up by their exact text here: "Teléfono" is not the file's "telefono",
        // so the phone stays NULL without raising an error. The rut_ruc key is not a customer
        // field, so the import must not write that column through it.
        QTest::newRow("other keys and missing headers are ignored")
            << QStringList{} << QByteArray("nombre,telefono\nAna,111\n")
            << mapa({{"nombre", "nombre"}, {"telefono", "Teléfono"}, {"rut_ruc", "nombre"}})
            << "nuevos 1, actualizados 0, errores 0, total 1" << QStringList{"Ana||∅|∅|∅|∅"};
        // A mapping without a name refuses the whole file at once. The two rows are not counted as
        // two errors, and nothing is stored.
        QTest::newRow("name not mapped: nothing is imported")
            << QStringList{} << QByteArray("nombre,telefono\nAna,1\nBeto,2\n") << mapa({{"telefono", "telefono"}})
            << "fallo: El campo \"Nombre\" es obligatorio" << QStringList{};
        // Phone 111 finds Zoe and the e-mail finds Bruno, so two customers match one row. Bruno
        // sorts first and is the one renamed to "Nuevo", taking the phone as well; Zoe stays as
        // she was even though both now have the same number.
        QTest::newRow("phone of one, e-mail of another: the first by name")
            << QStringList{"Zoe||111|∅|∅|∅", "Bruno||∅|b@x.com|∅|∅"}
            << QByteArray("nombre,telefono,email\nNuevo,111,b@x.com\n")
            << mapa({{"nombre", "nombre"}, {"telefono", "telefono"}, {"email", "email"}})
            << "nuevos 0, actualizados 1, errores 0, total 1"
            << QStringList{"Zoe||111|∅|∅|∅", "Nuevo||111|b@x.com|∅|∅"};
        // Both matches are called Ana, so the surname decides and Alfa comes before Zeta, although
        // Zeta was stored first and matches by phone. The surname is not mapped and therefore
        // stays.
        QTest::newRow("same name: then by surname")
            << QStringList{"Ana|Zeta|111|∅|∅|∅", "Ana|Alfa|∅|a@x.com|∅|∅"}
            << QByteArray("nombre,telefono,email\nAna,111,a@x.com\n")
            << mapa({{"nombre", "nombre"}, {"telefono", "telefono"}, {"email", "email"}})
            << "nuevos 0, actualizados 1, errores 0, total 1"
            << QStringList{"Ana|Zeta|111|∅|∅|∅", "Ana|Alfa|111|a@x.com|∅|∅"};
        // The first row turns Zoe into Aaron and gives her the shared e-mail. The second then has
        // to sort her under the new name: as Aaron she comes before Mario, while under the old
        // name Mario would have been first and the wrong customer would change.
        QTest::newRow("a renamed customer is found in its new place")
            << QStringList{"Zoe||111|∅|∅|∅", "Mario||222|∅|∅|∅"}
            << QByteArray("nombre,telefono,email\nAaron,111,m@x.com\nOtro,222,m@x.com\n")
            << mapa({{"nombre", "nombre"}, {"telefono", "telefono"}, {"email", "email"}})
            << "nuevos 0, actualizados 2, errores 0, total 2"
            // row 2 matches Mario by phone and Aaron (ex Zoe) by e-mail; Aaron comes first
            << QStringList{"Otro||222|m@x.com|∅|∅", "Mario||222|∅|∅|∅"};
        {
            // New rows are written together; a later row finds an earlier one by phone or e-mail
            // whether it was written already or still waits, an error row keeps its place.
            QByteArray csv = "nombre,telefono,email\n";
            QStringList despues;
            for (int i = 0; i < 60; ++i) {
                csv += "C" + QByteArray::number(i) + "," + QByteArray::number(1000 + i) + ",c" + QByteArray::number(i) +
                       "@x.com\n";
                if (i == 29)
                    csv += "Dup,1027,\n";
                if (i == 40)
                    csv += ",1999,\n";
                // The expected name is the one a customer has at the end, so the three who are
                // named again by a later row get their new name here. Phone and e-mail stay as
                // first imported, because those later rows repeat or omit them.
                const QString nombre = i == 5    ? "Otra"
                                       : i == 27 ? "Dup"
                                       : i == 58 ? "Otro"
                                                 : QStringLiteral("C%1").arg(i);
                despues << QStringLiteral("%1||%2|c%3@x.com|∅|∅").arg(nombre).arg(1000 + i).arg(i);
            }
            // Phone 1005 points to customer 5, from far back in the file, and the e-mail to
            // customer 58, nearly the last. Together with "Dup" that makes 3 updates on top of 60
            // new customers, 63 in total, and the row without a name is the single error.
            csv += "Otra,1005,\nOtro,,c58@x.com\n";
            QTest::newRow("many new rows, later ones naming earlier ones")
                << QStringList{} << csv << mapa({{"nombre", "nombre"}, {"telefono", "telefono"}, {"email", "email"}})
                << "nuevos 60, actualizados 3, errores 1, total 63" << despues;
        }
        // Names made only of invisible characters (zero-width space, byte-order mark, direction
        // marks, a word joiner between blanks) are no names: each such row is an error.
        QTest::newRow("names of invisible characters only")
            << QStringList{}
            << QByteArray("nombre,telefono\r\n"
                          "\xE2\x80\x8B,1\r\n"
                          "\xEF\xBB\xBF,2\r\n"
                          "\xE2\x80\x8E\xE2\x80\x8F,3\r\n"
                          " \xE2\x81\xA0 ,4\r\n"
                          "Ana,5\r\n")
            << nombreTel << "nuevos 1, actualizados 0, errores 4, total 1" << QStringList{"Ana||5|∅|∅|∅"};
        // Here the import must refuse the file and name its encoding, with a hint on how to save
        // it again. In the analysis cases the same bytes give no analysis and one log line.
        QTest::newRow("UTF-16 without byte-order mark: the file's encoding is told")
            << QStringList{} << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(u"nombre,telefono\r\nAna,1\r\n"))
            << nombreTel
            << "fallo: Error al procesar el archivo: El archivo CSV está codificado en UTF-16; guardalo como «CSV "
               "UTF-8» y volvé a intentarlo"
            << QStringList{};
        // The sentence is the same as for an empty file: a header with no rows under it has
        // nothing to import.
        QTest::newRow("header only") << QStringList{} << QByteArray("nombre,telefono\r\n") << nombreTel
                                     << "fallo: El archivo está vacío o no tiene datos" << QStringList{};
        QTest::newRow("empty file") << QStringList{} << QByteArray() << nombreTel
                                    << "fallo: El archivo está vacío o no tiene datos" << QStringList{};
    }

    void importarCasosDeFilas()
    {
        QFETCH(QStringList, guardados);
        QFETCH(QByteArray, csv);
        QFETCH(MapeoClientes, mapeo);
        QFETCH(QString, resultado);
        QFETCH(QStringList, despues);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        for (const QString &g : guardados)
            guardar(g);
        const QString ruta = ws.filePath("clientes.csv");
        escribirArchivo(ruta, csv);
        QCOMPARE(resumen([&] { return ImportExportClientesService::importarConMapeo(mapeo, ruta); }), resultado);
        // The stored customers are compared after refusals too. For those rows the expected list
        // is empty, so a refusal that had already written something would be caught.
        QCOMPARE(clientesGuardados(), despues);
    }

    // An update row changes only the fields whose cells hold something: a customer matched by
    // phone or e-mail keeps every stored field the row leaves empty (its notes above all).
    void actualizarNoBorraConCeldasVacias_data()
    {
        QTest::addColumn<QByteArray>("fila");
        QTest::addColumn<QString>("despues");
        // The expected value of the first four rows is the stored customer itself: the row finds
        // it, counts as an update, and leaves its data identical.
        const QString guardado = QStringLiteral("Ana|Vieja|099|ana@x.com|Calle 1|no usar el cargador");
        QTest::newRow("por teléfono, todo vacío") << QByteArray("Ana,,099,,,") << guardado;
        QTest::newRow("por e-mail, todo vacío") << QByteArray("Ana,,,ana@x.com,,") << guardado;
        // Cells made of blanks count as empty, whether bare or inside quotes, so they do not
        // overwrite the stored values with spaces.
        QTest::newRow("celdas de blancos") << QByteArray("Ana,  ,099,   ,  ,\"  \"") << guardado;
        QTest::newRow("e-mail inválido no borra el guardado")
            << QByteArray("Ana,,099,no-es-email,,") << guardado;
        // This shows the other half of the rule: in one and the same row the filled cell is
        // written and the empty ones around it are passed over.
        QTest::newRow("solo la dirección cambia")
            << QByteArray("Ana,,099,,Calle 2,") << QStringLiteral("Ana|Vieja|099|ana@x.com|Calle 2|no usar el cargador");
        QTest::newRow("el nombre siempre se escribe")
            << QByteArray("Ana María,,099,,,") << QStringLiteral("Ana María|Vieja|099|ana@x.com|Calle 1|no usar el cargador");
    }

    void actualizarNoBorraConCeldasVacias()
    {
        QFETCH(QByteArray, fila);
        QFETCH(QString, despues);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        guardar("Ana|Vieja|099|ana@x.com|Calle 1|no usar el cargador");
        const QString ruta = ws.filePath("clientes.csv");
        escribirArchivo(ruta, "nombre,apellido,telefono,email,direccion,notas\r\n" + fila + "\r\n");
        const ResultadoImportacion r = ImportExportClientesService::importarConMapeo(
            seis("nombre", "apellido", "telefono", "email", "direccion", "notas"), ruta);
        // A row that finds its customer counts as updated even when none of its cells changes
        // anything.
        QCOMPARE(resumen(r), QStringLiteral("nuevos 0, actualizados 1, errores 0, total 1"));
        QCOMPARE(clientesGuardados(), QStringList{despues});
    }

    // A sheet with a title above its header row: the header row is found (as the product import
    // finds it), the preview starts under it and the rows keep their numbers in the sheet.
    void encabezadoDebajoDeUnTitulo()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const QString ruta = escribirArchivo(ws.filePath("clientes.csv"),
                                             "Clientes del taller,,\r\n,,\r\nNombre,Teléfono,Correo\r\n"
                                             "Ana,099,ana@x.com\r\n,098,\r\nBeto,097,beto@x.com\r\n");
        const std::optional<FileAnalysisResult> a = analizado(ruta);
        QVERIFY(a);
        // The title and the empty line occupy rows 1 and 2, so the header is row 3 and the data
        // rows are 4, 5 and 6. The nameless one is therefore reported as "Fila 5", the number a
        // person sees when opening the sheet, and not as the second data row.
        QCOMPARE(a->headers, (QStringList{"Nombre", "Teléfono", "Correo"}));
        QCOMPARE(a->previewRows.size(), 3);
        QCOMPARE(a->suggestedMapping, mapa({{"nombre", "Nombre"},
                                            {"apellido", std::nullopt},
                                            {"telefono", "Teléfono"},
                                            {"email", "Correo"},
                                            {"direccion", std::nullopt},
                                            {"notas", std::nullopt}}));
        LogCapture log;
        const ResultadoImportacion r = ImportExportClientesService::importarConMapeo(a->suggestedMapping, ruta);
        QCOMPARE(resumen(r), QStringLiteral("nuevos 2, actualizados 0, errores 1, total 2"));
        QCOMPARE(r.detalleErrores, QStringList{"Fila 5: El nombre está vacío"});
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(clientesGuardados(), (QStringList{"Ana||099|ana@x.com|∅|∅", "Beto||097|beto@x.com|∅|∅"}));
    }

    // Every row not imported is listed with its row in the sheet and its reason, in file order.
    void erroresConFilaYMotivo()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const QString ruta = ws.filePath("clientes.csv");
        // With the header as row 1, Ana is row 2, the missing name row 3, Beto row 4, the name of
        // 201 letters row 5 and the blank name row 6. The good rows between the bad ones show that
        // an error does not stop the import or shift the numbering.
        escribirArchivo(ruta, "nombre,telefono\r\n"
                              "Ana,1\r\n"
                              ",2\r\n"
                              "Beto,3\r\n" +
                                  QByteArray(201, 'x') + ",4\r\n"
                                                         "   ,5\r\n");
        const ResultadoImportacion r =
            ImportExportClientesService::importarConMapeo(mapa({{"nombre", "nombre"}, {"telefono", "telefono"}}), ruta);
        QCOMPARE(resumen(r), QStringLiteral("nuevos 2, actualizados 0, errores 3, total 2"));
        QCOMPARE(r.detalleErrores, (QStringList{"Fila 3: El nombre está vacío",
                                                "Fila 5: El campo nombre tiene 201 caracteres; el máximo es 200",
                                                "Fila 6: El nombre está vacío"}));
    }

    // A text longer than its field can sensibly hold makes the row an error: nothing of it is
    // written. A text of the limit's length is imported whole.
    void importarTextosDemasiadoLargos_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("limite");
        // The limits are matched to the fields by position: name 200, surname 200, phone 50,
        // e-mail 254, address 500, notes 2000. A change in the order of camposCliente would pair
        // them wrongly.
        const QList<int> limites{200, 200, 50, 254, 500, 2000};
        for (int c = 0; c < limites.size(); ++c)
            QTest::newRow(qPrintable(ImportExportClientesService::camposCliente()[c])) << c << limites[c];
    }

    void importarTextosDemasiadoLargos()
    {
        QFETCH(int, campo);
        QFETCH(int, limite);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        // An e-mail of the given length that passes the pattern.
        const auto texto = [&](int largo) {
            // "@correo.com" has 11 characters, so a length of 254 takes 243 letters in front of
            // it. The address has to be valid in form, otherwise the row would test the e-mail
            // pattern and not the length.
            if (campo == 3)
                return QString(largo - 11, u'a') + QStringLiteral("@correo.com");
            return QString(largo, campo == 2 ? u'9' : u'x');
        };
        QStringList filas{ImportExportClientesService::camposCliente().join(u',')};
        // One row has exactly the limit and the next one character more. The phones differ as
        // well, being the length written as a number or a run of nines of that length, so the
        // second row cannot be taken for an update of the first.
        for (const int largo : {limite, limite + 1}) {
            QStringList celdas{QStringLiteral("Cliente %1").arg(largo), "", QString::number(largo), "", "", ""};
            celdas[campo] = texto(largo);
            filas << celdas.join(u',');
        }
        const QString ruta = escribirArchivo(ws.filePath("largos.csv"), filas.join(u"\r\n").toUtf8());
        const std::optional<FileAnalysisResult> a = analizado(ruta);
        QVERIFY(a);
        LogCapture log;
        QCOMPARE(resumen([&] { return ImportExportClientesService::importarConMapeo(a->suggestedMapping, ruta); }),
                 QStringLiteral("nuevos 1, actualizados 0, errores 1, total 1"));
        // The log numbers the data rows from 1, while the result's details use the row of the
        // sheet. The text that is too long is the second data row, so it is "fila 2" here and
        // would be "Fila 3" in the details.
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("❌ Error en fila 2: El campo %1 tiene %2 "
                                            "caracteres; el máximo es %3")
                                 .arg(ImportExportClientesService::camposCliente()[campo], QString::number(limite + 1))
                                 .arg(limite)});
        const QStringList guardados = clientesGuardados();
        QCOMPARE(guardados.size(), 1);
        // Splitting the stored line at "|" works because none of the values contains that
        // character. The text must come back at its full length, not cut short.
        QCOMPARE(guardados.first().split(u'|')[campo], texto(limite));
    }

    // A workbook of a few kilobytes (7.8 KB with the best compression) once imported a thousand customers with names of
    // a megabyte each (the database grew by 2 GB): each row is now an error, and nothing is written.
    void importarNombresDeUnMegabyte()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        // The cells hold indexes into the workbook's shared strings: 0 is the name of one
        // megabyte, 1 is "nombre" and 2 is "telefono". The header row uses 1 and 2.
        QByteArray filas = R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>2</v></c></row>)";
        // A thousand rows point to the same long string, so it is stored once in the file but
        // would be copied into a thousand customers. The phones differ, from 99000002 to 99001001,
        // so no row finds another.
        for (int r = 2; r <= 1001; ++r)
            filas += QStringLiteral(R"(<row r="%1"><c r="A%1" t="s"><v>0</v></c><c r="B%1"><v>%2</v></c></row>)")
                         .arg(r)
                         .arg(99000000 + r)
                         .toUtf8();
        const QString ruta = ws.filePath("nombres.xlsx");
        writeZip(ruta, packageWithStrings({QByteArray(1024 * 1024, 'A'), "nombre", "telefono"}, filas));
        // This guards the premise of the case: the workbook must be small on disk while it stands
        // for about a gigabyte of names. If the fixture stopped compressing well, the case would
        // no longer show that.
        QVERIFY2(QFileInfo(ruta).size() < 32 * 1024, qPrintable(QString::number(QFileInfo(ruta).size())));
        const qint64 antes = QFileInfo(ws.databaseFile()).size();

        const std::optional<FileAnalysisResult> a = analizado(ruta);
        QVERIFY(a);
        QCOMPARE(a->headers, (QStringList{"nombre", "telefono"}));
        LogCapture log;
        QCOMPARE(resumen([&] { return ImportExportClientesService::importarConMapeo(a->suggestedMapping, ruta); }),
                 QStringLiteral("nuevos 0, actualizados 0, errores 1000, total 0"));
        // 1024 × 1024 is the 1048576 in the message. The line must appear exactly once for the
        // first data row, and it reports the length without copying the name itself into the log.
        QCOMPARE(log.count(QStringLiteral("❌ Error en fila 1: El campo nombre tiene 1048576 caracteres; "
                                          "el máximo es 200")),
                 1);
        QVERIFY(clientesGuardados().isEmpty());
        // The result alone would not reveal pages written and then given back, since a SQLite file
        // does not shrink by itself. Its size is therefore compared with the one taken before the
        // import.
        QVERIFY(QFileInfo(ws.databaseFile()).size() - antes < 1024 * 1024);
    }

    // Quitting waits for the worker threads: an analysis still reading a big workbook gives up
    // as soon as the program quits, instead of holding the program open until it is done.
    void analisisCedeAlCerrarElPrograma()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("grande.xlsx");
        {
            // The sheet has a single row that uses the first two strings. The million others are
            // there just to make the reading long enough for a stop request to arrive while it is
            // under way. The inner block frees the list before the analysis starts.
            QList<QByteArray> textos{"nombre", "telefono"};
            for (int i = 0; i < 1'000'000; ++i)
                textos << "Cliente de prueba número " + QByteArray::number(i);
            writeZip(ruta, packageWithStrings(textos, R"(<row r="1"><c r="A1" t="s"><v>0</v></c>)"
                                                      R"(<c r="B1" t="s"><v>1</v></c></row>)"));
        }
        // Read whole, it is a file like any other.
        QVERIFY(analizado(ruta));

        // The stop request is shared by the whole process. It must be cleared even if a check
        // below returns early, or the readings of later cases would give up too.
        const auto reanudar = qScopeGuard([] { TabularStop::clear(); });
        QFuture<std::optional<FileAnalysisResult>> analisis = analizadoAsync(ruta);
        // The request may arrive before the worker has begun or in the middle of its reading, and
        // in both situations the analysis must answer none. The reading just before, without a
        // request, proved that the file itself is good.
        TabularStop::request();
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(analisis.isFinished());
        QVERIFY(!analisis.result());
    }

    // The .xls helper crashes on a crafted file (a file that makes FreeXL crash, and a helper that
    // crashes on purpose): the analysis answers none, the import fails with the message, nothing
    // is written, and the program goes on.
    void xlsQueRompeElLector_data()
    {
        QTest::addColumn<bool>("lectorReal");
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("FreeXL crashes") << true << xlsQueRompeFreeXl();
        QTest::newRow("helper crashes") << false << archivoXlsDoble("crash");
    }

    void xlsQueRompeElLector()
    {
        QFETCH(bool, lectorReal);
        QFETCH(QByteArray, contenido);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const QString ruta = escribirArchivo(ws.filePath("hostil.xls"), contenido);
        // Whether the real library crashes on this file depends on the installed build, so that is
        // tried first. If it does not, the row is skipped, since there would be no crash to
        // observe.
        if (lectorReal && !lectorRealSeRompe(ruta))
            QSKIP("This FreeXL no longer crashes on the file");
        XlsReader::setHelperProgram(lectorReal ? programaXlsReal() : programaXlsDoble());
        // The helper program is a setting of the whole process, so the guard puts the real one
        // back however the function ends. Without it, later cases with .xls files would run the
        // double.
        const auto restaurar = qScopeGuard([] { XlsReader::setHelperProgram(programaXlsReal()); });
        const QString error = XlsReader::kHelperFailedMessage;

        LogCapture log;
        QVERIFY(!analizado(ruta));
        // Analysis and import wrap the same reason in different sentences, so the reason is taken
        // from the reader's own constant and only the part in front of it changes between the
        // checks.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Error al analizar archivo: ") + error});
        QCOMPARE(resumen([&] { return ImportExportClientesService::importarConMapeo(kMapeoPlanilla, ruta); }),
                 QStringLiteral("fallo: Error al procesar el archivo: ") + error);
        QFutureWatcher<ResultadoImportacion> vigia;
        QSignalSpy listo(&vigia, &QFutureWatcherBase::finished);
        vigia.setFuture(ImportExportClientesService::importarConMapeoAsync(kMapeoPlanilla, ruta));
        QVERIFY(listo.wait(20000));
        QCOMPARE(resumen([&] { return vigia.result(); }), QStringLiteral("fallo: Error al procesar el archivo: ") + error);
        QVERIFY(clientesGuardados().isEmpty());

        // The real helper is restored here already, ahead of the guard, because a good workbook is
        // to be read next. That reading shows that the crash left nothing behind in this process
        // that would stop another file.
        XlsReader::setHelperProgram(programaXlsReal());
        QVERIFY(
            analizado(datoPrueba("clientes", "clientes_libreoffice.xls")));
    }

    void importarArchivoIlegible()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const QString ruta = ws.filePath("roto.xlsx");
        escribirArchivo(ruta, "no es una planilla");
        LogCapture log;
        // If the import raised nothing, this text would stay empty and the check of its beginning
        // would fail, so no separate check for a missing exception is needed.
        QString fallo;
        try {
            ImportExportClientesService::importarConMapeo(kMapeoPlanilla, ruta);
        } catch (const InputRefusal &e) {
            fallo = e.message();
        }
        QVERIFY2(fallo.startsWith(QStringLiteral("Error al procesar el archivo: ")), qPrintable(fallo));
        // The sentence for the user and the log line carry the same reason under different
        // beginnings. Cutting off the first beginning leaves the reason, which the log must repeat
        // word for word.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Error al importar: ") +
                                          fallo.mid(QStringLiteral("Error al procesar el archivo: ").size())});

        // The asynchronous import answers the same.
        QFutureWatcher<ResultadoImportacion> vigia;
        QSignalSpy listo(&vigia, &QFutureWatcherBase::finished);
        vigia.setFuture(ImportExportClientesService::importarConMapeoAsync(kMapeoPlanilla, ruta));
        QVERIFY(listo.wait(20000));
        QCOMPARE(resumen([&] { return vigia.result(); }), QStringLiteral("fallo: ") + fallo);
        QVERIFY(clientesGuardados().isEmpty());
    }

    // A row whose statement is refused is counted and the others are written. A failure that makes
    // SQLite drop the import's transaction ends the import instead, with nothing of it written.
    void importarFilaQueFalla_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QStringList>("guardados");
        // Ana and Beto are new, "Falla" is refused, "Nueva" finds the stored Vieja by phone 5, and
        // "Anita" finds Ana by phone 1: two new, two updated, one error. That the last two rows
        // still work shows the import went on after the refusal.
        QTest::newRow("statement refused")
            << "ABORT" << "nuevos 2, actualizados 2, errores 1, total 4"
            << QStringList{"Nueva||5|∅|∅|∅", "Anita||1|∅|∅|∅", "Beto||3|∅|∅|∅"};
        // The import fails as a whole, and Vieja keeps her name. Ana, accepted before the failing
        // row, is gone too.
        QTest::newRow("transaction dropped")
            << "ROLLBACK" << "fallo: Error al importar: Ocurrió un error inesperado."
            << QStringList{"Vieja||5|∅|∅|∅"};
    }

    void importarFilaQueFalla()
    {
        QFETCH(QString, accion);
        QFETCH(QString, resultado);
        QFETCH(QStringList, guardados);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        guardar("Vieja||5|∅|∅|∅");
        // The trigger rejects one name at the moment of its insertion. In SQLite, RAISE(ABORT)
        // undoes the current statement and keeps the transaction open, while RAISE(ROLLBACK) ends
        // the transaction with everything done in it, so one word selects which failure is tested.
        SQLiteService::database().execute(
            QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON clientes WHEN NEW.nombre = 'Falla' "
                           "BEGIN SELECT RAISE(%1, 'fila rechazada'); END")
                .arg(accion));
        const QString ruta = ws.filePath("clientes.csv");
        escribirArchivo(ruta, "nombre,telefono\nAna,1\nFalla,2\nBeto,3\nNueva,5\nAnita,1\n");
        LogCapture log;
        std::optional<ResultadoImportacion> r;
        QCOMPARE(resumen([&] {
                     // The assignment takes place after the import returns, so the optional stays
                     // empty when it throws. The check further down uses that to confirm that no
                     // result came back.
                     r = ImportExportClientesService::importarConMapeo(
                         mapa({{"nombre", "nombre"}, {"telefono", "telefono"}}), ruta);
                     return *r;
                 }),
                 resultado);
        QCOMPARE(clientesGuardados(), guardados);
        QVERIFY2(log.lines().last().startsWith(accion == "ABORT" ? QStringLiteral("❌ Error en fila 2: ")
                                                                 : QStringLiteral("❌ Error al importar: ")),
                 qPrintable(log.lines().join('\n')));
        // The trigger's own text has to appear in the log, where it helps to find the cause. The
        // sentence in the result's details is a general one and leaves it out.
        QVERIFY(log.lines().last().contains(QStringLiteral("fila rechazada")));
        if (accion != "ABORT") {
            QVERIFY(!r); // the import failed whole: no row of its own
            return;
        }
        // Listed by its row in the sheet; the store's own text is for the log only.
        QCOMPARE(r->detalleErrores.size(), 1);
        QCOMPARE(r->detalleErrores.first(), QStringLiteral("Fila 3: Ocurrió un error inesperado."));
    }

    // The storage fails (another program holds the file, the disk fills up after a few steps):
    // the import stops at once, answers the failure in Spanish as the import's own, and nothing of
    // it stays written, not even the steps before. No row is counted as an error of its own.
    void importarFallaDelAlmacenamiento_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("archivo ocupado")
            << "ocupado"
            << "Error al importar: La base de datos está ocupada; probá de nuevo en unos segundos.";
        QTest::newRow("disco lleno") << "lleno"
                                     << "Error al importar: No hay espacio en el disco para guardar los "
                                        "datos; liberá espacio y probá de nuevo.";
    }

    void importarFallaDelAlmacenamiento()
    {
        QFETCH(QString, falla);
        QFETCH(QString, mensaje);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        guardar("Vieja||5|∅|∅|∅");
        QByteArray csv = "nombre,telefono,notas\n";
        // Each row carries 1500 characters of notes, about 180 KB in all, so the import needs far
        // more new pages than the limited database may add and runs out part of the way through.
        for (int i = 0; i < 120; ++i)
            csv += "Cliente " + QByteArray::number(i) + "," + QByteArray::number(1000 + i) + "," +
                   QByteArray(1500, 'n') + "\n";
        const QString ruta = ws.filePath("clientes.csv");
        escribirArchivo(ruta, csv);

        Database &db = SQLiteService::database();
        sqlite3 *otro = nullptr;
        if (falla == "ocupado") {
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(ws.databaseFile()).constData(), &otro, SQLITE_OPEN_READWRITE,
                                     nullptr),
                     SQLITE_OK);
            // BEGIN IMMEDIATE takes the write lock at once, without changing any data. While this
            // second connection holds it, the import cannot write, just as if another program were
            // using the file.
            QCOMPARE(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            // Room for about four steps of ten rows.
            const qint64 paginas = db.rawQuery("PRAGMA page_count").first().first().toLongLong();
            // The page limit applies to this connection and is counted from the present size, so
            // the database can still grow a little. SQLite reports reaching it as a full disk,
            // without one having to be filled.
            db.rawQuery(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas + 20));
        }
        LogCapture log;
        QFutureWatcher<ResultadoImportacion> vigia;
        QSignalSpy listo(&vigia, &QFutureWatcherBase::finished);
        QSignalSpy progreso(&vigia, &QFutureWatcherBase::progressValueChanged);
        vigia.setFuture(ImportExportClientesService::importarConMapeoAsync(
            mapa({{"nombre", "nombre"}, {"telefono", "telefono"}, {"notas", "notas"}}), ruta, 10));
        QVERIFY(listo.wait(20000));
        // The lock or the limit is lifted before the results are looked at, so the checks below
        // read a database in its normal state. The second connection also has to be closed, or it
        // would keep the file open when the workspace goes away.
        if (otro) {
            sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(otro);
        } else {
            QVERIFY(!progreso.isEmpty()); // it failed after earlier steps had run
            db.rawQuery("PRAGMA max_page_count = 1073741823");
        }
        QCOMPARE(resumen([&] { return vigia.result(); }), QStringLiteral("fallo: ") + mensaje);
        // A transaction left open would hold the database for whatever runs next. The failed
        // import has to end its own, and the stored list then shows just the customer from before.
        QVERIFY(!db.inTransaction());
        QCOMPARE(clientesGuardados(), QStringList{"Vieja||5|∅|∅|∅"});
        // A failure of the storage is not the fault of one row, so no log line may blame a row.
        // Otherwise the remaining rows could each be reported as an error in turn.
        for (const QString &l : log.lines())
            QVERIFY2(!l.startsWith(QStringLiteral("❌ Error en fila")), qPrintable(l));
    }

    // The window's import: decoded on a worker, written in steps, progress up to the row count.
    void importarAsincronoConProgreso()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        QFutureWatcher<ResultadoImportacion> vigia;
        QSignalSpy rango(&vigia, &QFutureWatcherBase::progressRangeChanged);
        QSignalSpy progreso(&vigia, &QFutureWatcherBase::progressValueChanged);
        QSignalSpy listo(&vigia, &QFutureWatcherBase::finished);
        // Eight data rows in steps of three cannot be finished in a single step, which puts the
        // stepwise path to work with the row found by another and the two errors in between.
        vigia.setFuture(
            ImportExportClientesService::importarConMapeoAsync(kMapeoPlanilla, datoPrueba("clientes", "clientes_libreoffice.xlsx"), 3));
        QVERIFY(listo.wait(20000));
        // The database starts empty, so Lucía is new here: five new, and one update, where row 5
        // finds the customer created by row 2.
        QCOMPARE(resumen([&] { return vigia.result(); }), QStringLiteral("nuevos 5, actualizados 1, errores 2, total 6"));
        // The range is the number of data rows read, 8, and not the 6 imported: rows with errors
        // count as progress too, so the bar reaches its end.
        QCOMPARE(rango.last(), (QList<QVariant>{0, 8}));
        QVERIFY(!progreso.isEmpty());
        int anterior = -1;
        for (const QList<QVariant> &p : progreso) {
            // The exact values are left open and just the rule is checked: progress rises
            // strictly, without repeating or going back, and ends at 8.
            QVERIFY(p.first().toInt() > anterior);
            anterior = p.first().toInt();
        }
        QCOMPARE(anterior, 8);
        QCOMPARE(clientesGuardados().size(), 5);

        // The synchronous form reports each step too.
        QList<QPair<int, int>> pasos;
        const TabularRows filas = ImportacionTabular::leer(datoPrueba("clientes", "clientes_openpyxl.xlsx"));
        // This is the same sheet from the other workbook, run against the five customers just
        // stored. Five rows find somebody, two are errors, and Carlos is added again.
        const ResultadoImportacion r =
            ImportExportClientesService::importarFilas(kMapeoPlanilla, filas, [&](int hechas, int total) {
                pasos.append({hechas, total});
            });
        // Carlos has neither a phone nor a valid e-mail: nothing finds him again.
        QCOMPARE(resumen(r), QStringLiteral("nuevos 1, actualizados 5, errores 2, total 6"));
        // With the default step the eight rows fit into one, so the callback is called a single
        // time with everything done.
        QCOMPARE(pasos, (QList<QPair<int, int>>{{8, 8}}));
    }

    void importarExigeElDerechoDeCrear_data()
    {
        QTest::addColumn<QString>("quien");
        QTest::addColumn<std::optional<SesionPrueba::Derechos>>("derechos");
        QTest::addColumn<QString>("resultado");
        using D = SesionPrueba::Derechos;
        QTest::newRow("nobody signed in") << "" << std::optional<D>() << "fallo: No hay técnico autenticado";
        // An empty optional stands for a technician without an entry for this module, which must
        // be refused like one whose entry lacks the right to create. The rows after it give the
        // rights one by one.
        QTest::newRow("no row for the module")
            << "Ana" << std::optional<D>() << "fallo: No tenés permiso para crear en Clientes";
        QTest::newRow("see, edit and delete only")
            << "Ana" << std::optional<D>(D{.ver = true, .editar = true, .eliminar = true})
            << "fallo: No tenés permiso para crear en Clientes";
        QTest::newRow("create") << "Ana" << std::optional<D>(D{.ver = true, .crear = true})
                                << "nuevos 1, actualizados 0, errores 0, total 1";
        // The name selects the administrator's sign-in in the test and is not passed on. No rights
        // are given for it, and the import must be allowed all the same.
        QTest::newRow("administrator") << "Jefa" << std::optional<D>()
                                       << "nuevos 1, actualizados 0, errores 0, total 1";
    }

    void importarExigeElDerechoDeCrear()
    {
        QFETCH(QString, quien);
        QFETCH(std::optional<SesionPrueba::Derechos>, derechos);
        QFETCH(QString, resultado);
        TestWorkspace ws;
        if (quien == u"Jefa")
            QVERIFY(SesionPrueba::entrarComoAdmin());
        else if (!quien.isEmpty())
            QVERIFY(SesionPrueba::entrarComoTecnico(quien, "clientes", derechos));
        const QString ruta = ws.filePath("clientes.csv");
        escribirArchivo(ruta, "nombre\nAna\n");
        const MapeoClientes mapeo = mapa({{"nombre", "nombre"}});
        QCOMPARE(resumen([&] { return ImportExportClientesService::importarConMapeo(mapeo, ruta); }), resultado);

        QFutureWatcher<ResultadoImportacion> vigia;
        QSignalSpy listo(&vigia, &QFutureWatcherBase::finished);
        vigia.setFuture(ImportExportClientesService::importarConMapeoAsync(mapeo, ruta));
        // A refused import may hand back a future that is already finished. Waiting for the signal
        // is therefore needed just when the watcher does not report the end yet.
        QVERIFY(vigia.isFinished() || listo.wait(20000));
        // A second customer of the same name (nothing to find it by), or the same refusal.
        QCOMPARE(resumen([&] { return vigia.result(); }), resultado);
        // The file is imported twice, once in each form, and maps a name alone. Since neither
        // import can find the other's customer there are two, or none when both were refused.
        QCOMPARE(clientesGuardados().size(), resultado.startsWith(u"fallo") ? 0 : 2);
    }

    // A row that finds a stored customer updates it only for a technician who may edit customers;
    // without that right the row is an error and the customer stays as it was, while new rows
    // still come in. The same for the asynchronous import.
    void actualizarExigeElDerechoDeEditar_data()
    {
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("async");
        QTest::newRow("create only") << false << false;
        QTest::newRow("create only, asynchronous") << false << true;
        QTest::newRow("create and edit") << true << false;
        QTest::newRow("create and edit, asynchronous") << true << true;
    }

    void actualizarExigeElDerechoDeEditar()
    {
        QFETCH(bool, editar);
        QFETCH(bool, async);
        TestWorkspace ws;
        // The customer is stored before the technician signs in, so it exists whatever rights the
        // row gives. Its phone is what the first line of the file will find.
        guardar("Marta|Suárez|098 111|marta@correo.uy|∅|∅");
        const SesionPrueba::Derechos derechos{.ver = true, .crear = true, .editar = editar};
        QVERIFY(SesionPrueba::entrarComoTecnico("Ana", "clientes", derechos));
        const QString ruta = escribirArchivo(ws.filePath("clientes.csv"), "nombre,telefono\n"
                                                                          "Marta Cambiada,098 111\n"
                                                                          "Beto,099 222\n");
        const MapeoClientes mapeo = mapa({{"nombre", "nombre"}, {"telefono", "telefono"}});
        LogCapture log;
        ResultadoImportacion r;
        if (async) {
            QFutureWatcher<ResultadoImportacion> vigia;
            QSignalSpy listo(&vigia, &QFutureWatcherBase::finished);
            vigia.setFuture(ImportExportClientesService::importarConMapeoAsync(mapeo, ruta));
            QVERIFY(vigia.isFinished() || listo.wait(20000));
            r = vigia.result();
        } else {
            r = ImportExportClientesService::importarConMapeo(mapeo, ruta);
        }
        if (editar) {
            QCOMPARE(resumen(r), QStringLiteral("nuevos 1, actualizados 1, errores 0, total 2"));
            QCOMPARE(clientesGuardados(),
                     (QStringList{"Marta Cambiada|Suárez|098 111|marta@correo.uy|∅|∅", "Beto||099 222|∅|∅|∅"}));
            return;
        }
        QCOMPARE(resumen(r), QStringLiteral("nuevos 1, actualizados 0, errores 1, total 1"));
        // Marta keeps her old name and Beto is still added: the missing right costs the one row
        // and not the import. The first data row appears as "fila 1" in the log.
        QCOMPARE(clientesGuardados(), (QStringList{"Marta|Suárez|098 111|marta@correo.uy|∅|∅", "Beto||099 222|∅|∅|∅"}));
        QVERIFY2(log.contains("❌ Error en fila 1: No tenés permiso para editar en Clientes"),
                 qPrintable(log.lines().join('\n')));
    }

    void exportarBytesExactos()
    {
        TestWorkspace ws;
        guardar("Zoë|Müller|099 123 456|zoe@correo.com|Calle 1, apto 2|dice \"hola\"");
        guardar("Ángel||∅|∅|∅|línea 1\r\nlínea 2");
        guardar("Bruno|O'Neil|+598 2 1234|∅|Rambla|a\nb");
        // Neither of the two folders exists yet, so the export has to create the whole path. The
        // number passed along with it becomes part of the file name, which makes the name
        // predictable here.
        const QString carpeta = ws.filePath("descargas/nueva");
        const QString r = ImportExportClientesService::exportarClientesCSV(carpeta, 1700000000123);
        QCOMPARE(r, carpeta + QStringLiteral("/clientes_export_1700000000123.csv"));
        // Header first, by name as the lists sort it (case and accents aside), quotes only where
        // needed, CR LF between records and none after the last, UTF-8 without byte-order mark.
        const QByteArray esperado = "nombre,apellido,telefono,email,direccion,notas\r\n"
                                    "\xc3\x81ngel,,,,,\"l\xc3\xadnea 1\r\nl\xc3\xadnea 2\"\r\n"
                                    "Bruno,O'Neil,+598 2 1234,,Rambla,\"a\nb\"\r\n"
                                    "Zo\xc3\xab,M\xc3\xbcller,099 123 456,zoe@correo.com,\"Calle 1, apto 2\","
                                    "\"dice \"\"hola\"\"\"";
        // The customers were stored as Zoë, Ángel, Bruno and come out as Ángel, Bruno, Zoë. NULL
        // and empty text both become an empty cell, and line breaks inside a note keep their own
        // form, LF or CR LF, within the quotes.
        QCOMPARE(leer(r), esperado);

        // It reads back through the import: the header maps each field to itself, and the
        // customers with a phone or a valid e-mail are found again.
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const std::optional<FileAnalysisResult> a = ImportExportClientesService::analizarConMotivo(r);
        QVERIFY(a);
        QCOMPARE(a->suggestedMapping, seis("nombre", "apellido", "telefono", "email", "direccion", "notas"));
        const QStringList antes = clientesGuardados();
        // Zoë and Bruno have a phone and are found again. Ángel has neither phone nor e-mail, so
        // his row cannot be matched and adds a second customer of the same name.
        QCOMPARE(resumen([&] { return ImportExportClientesService::importarConMapeo(a->suggestedMapping, a->filePath); }),
                 QStringLiteral("nuevos 1, actualizados 2, errores 0, total 3"));
        // The two updates wrote back what was already stored, so the first three customers must be
        // identical to before. That confirms that no character was lost on the way out and back
        // in.
        QCOMPARE(clientesGuardados().mid(0, 3), antes);
        QCOMPARE(clientesGuardados().last(), QStringLiteral("Ángel||∅|∅|∅|línea 1\r\nlínea 2"));
    }

    // Line breaks (LF and CR LF), quotes, commas, ";" and emoji in every field: Python's csv
    // module and LibreOffice read one record per customer, each field whole.
    void exportarLeidoPorPythonYLibreOffice_data()
    {
        QTest::addColumn<QString>("lector");
        QTest::newRow("python csv") << "python";
        QTest::newRow("LibreOffice") << "libreoffice";
    }
    void exportarLeidoPorPythonYLibreOffice()
    {
        QFETCH(QString, lector);
        TestWorkspace ws;
        // Each value mixes quotes, a separator and a line break with characters outside the basic
        // plane. The e-mail would not pass the import's check, but the store takes it as it is,
        // and the export must not alter it.
        const QStringList dificil{"Ana \"la\"; 😀\nMaría", "Gil, \"Pérez\"\r\nSegundo 🙂", "099; 123\n(casa)",
                                  "a\"b\"@x.uy; 📧", "Calle 1, apto \"2\";\nPiso 3 🏠", "Nota\r\ncon; \"todo\", 👍"};
        SQLiteService::insertCliente(QVariantMap{{"nombre", dificil[0]},
                                                 {"apellido", dificil[1]},
                                                 {"telefono", dificil[2]},
                                                 {"email", dificil[3]},
                                                 {"direccion", dificil[4]},
                                                 {"notas", dificil[5]}});
        SQLiteService::insertCliente(QVariantMap{{"nombre", "Bruno"}, {"telefono", "099 222"}});
        const QString r = ImportExportClientesService::exportarClientesCSV(ws.filePath("salida"), 1);
        const std::optional<QList<QStringList>> filas = lector == "python"
                                                            ? LectoresExternos::pythonCsv(r, u',')
                                                            : LectoresExternos::libreOfficeCsv(r, u',');
        // None means that the external reader is not on this machine, so the row is skipped. A
        // reader that runs but splits the records wrongly still fails the checks below.
        if (!filas)
            QSKIP("el lector no está instalado");
        QCOMPARE(filas->size(), 3);
        QCOMPARE(filas->at(0), (QStringList{"nombre", "apellido", "telefono", "email", "direccion", "notas"}));
        // LibreOffice changes the line breaks inside a cell when it reads and writes the file, so
        // its expected values pass through the same conversion. Python's result is compared with
        // the original texts.
        QCOMPARE(filas->at(1), lector == "libreoffice" ? LectoresExternos::saltosDeCelda(dificil) : dificil);
        QCOMPARE(filas->at(2), (QStringList{"Bruno", "", "099 222", "", "", ""}));
    }

    void exportarSinClientesOConFallo()
    {
        TestWorkspace ws;
        LogCapture log;
        const QString carpeta = ws.filePath("descargas");
        // Having nothing to export is told to the user but is not a failure: the log stays empty
        // and no file is created. The folder may or may not have been made by then, and both are
        // accepted.
        QCOMPARE(textoError([&] { ImportExportClientesService::exportarClientesCSV(carpeta, 1); }),
                 QStringLiteral("No hay clientes para exportar"));
        QVERIFY(!QDir(carpeta).exists() || QDir(carpeta).isEmpty());
        QVERIFY(log.lines().isEmpty());

        guardar("Ana||∅|∅|∅|∅");
        // A plain file stands where the folder should be, so no folder can be created or written
        // at that path. This one does count as a failure and leaves a single log line.
        escribirArchivo(ws.filePath("soy_un_archivo"), "x");
        const QString fallo =
            textoError([&] { ImportExportClientesService::exportarClientesCSV(ws.filePath("soy_un_archivo"), 1); });
        QVERIFY2(fallo.startsWith(QStringLiteral("No se pudo guardar el archivo: ")), qPrintable(fallo));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error al exportar: ")));

        // Closing the database makes the reading of the customers fail before any file is
        // involved. The user gets a general sentence, and the technical text goes to the log.
        TestWorkspace::closeDatabase();
        log.clear();
        QCOMPARE(textoError([&] { ImportExportClientesService::exportarClientesCSV(carpeta, 1); }),
                 QStringLiteral("Error al exportar clientes"));
        QCOMPARE(log.lines(), QStringList{QStringLiteral(
                                  "❌ Error al exportar: Database not initialized. Call initDB() first.")});
        QVERIFY(!ImportExportClientesService::carpetaExportacion().isEmpty());
    }

    // A full disk or a folder that cannot be written: one sentence each, without the system's
    // text ("Unknown error", "Permission denied") or the temporary file's name, and no file left.
    void exportarADiscoLlenoOCarpetaBloqueada()
    {
        TestWorkspace ws;
        // Each note alone has 100 characters, so 400 customers give more than 40,000 bytes against
        // the 16,384 of the small disk. The export is certain not to fit.
        for (int i = 0; i < 400; ++i)
            guardar(QStringLiteral("Cliente %1|Apellido|099 %1|∅|Calle %1|").arg(i) + QString(100, u'n'));
        const QString pequeno = ws.filePath("pequeno");
        DiscoPequeno disco(pequeno, 16 * 1024);
        if (!disco.montado())
            QSKIP("this machine does not let the test mount a small disk");
        QCOMPARE(
            textoError([&] { ImportExportClientesService::exportarClientesCSV(pequeno, 1); }),
            QStringLiteral("No hay espacio en el disco para guardar el archivo; liberá espacio y probá de nuevo."));
        // Hidden entries are included in the listing, so a temporary file left under a dotted name
        // would be noticed as well.
        QCOMPARE(QDir(pequeno).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        CarpetaSoloLectura bloqueada;
        if (!bloqueada.lista())
            QSKIP("this machine cannot make a folder read-only for this user");
        // The message shows the folder with the separators of the system, so the expected text
        // needs the same conversion to match on each platform.
        QCOMPARE(textoError([&] { ImportExportClientesService::exportarClientesCSV(bloqueada.ruta(), 1); }),
                 QStringLiteral("No se puede escribir en la carpeta «%1»; revisá sus permisos.")
                     .arg(QDir::toNativeSeparators(bloqueada.ruta())));
        QCOMPARE(bloqueada.contenido(), QStringList());
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display but still have
// the event loop that the future watchers and the waiting spies need.
QTEST_GUILESS_MAIN(TstImportExportClientesService)
#include "tst_import_export_clientes_service.moc"

/*
 * Tests the receipts built for a repair order, as an A4 page and as a thermal ticket, by producing
 * real PDFs and reading back their text, size, fonts, images and barcode. Some tests store an
 * order in a TestWorkspace, add part lines, read the order again and call generarReciboPdf; others
 * fill ReciboOrdenDatos by hand and call generarRecibo without a database. Reading the order again
 * matters, because writing a part line recomputes its stored amounts. Table-driven tests cover the
 * text helpers. The PDF tools are checked once at the start.
 */
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/records/taller_config.h"
#include "modules/ordenes/services/recibo_painter.h"
#include "modules/ordenes/services/recibo_service.h"
#include "core/records/orden.h"
#include "support/log_capture.h"
#include "support/archivos_prueba.h"
#include "support/pdf_probe.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The intake date is fixed because order numbers contain it: with id 7 it gives ORD-20240115-007,
// which many checks here spell out. It is also the 15/01/2024 printed on the receipts.
const QDateTime kIngreso(QDate(2024, 1, 15), QTime(10, 30));

// The customer and device an order points at.
struct ClienteConEquipo {
    qint64 clienteId;
    qint64 equipoId;
};

// Takes QVariants so that a caller can pass an empty QVariant for a missing value, which is a
// different case from empty text on the receipt. The customer is inserted first because the device
// row points at it.
ClienteConEquipo crearClienteYEquipo(const QVariant &nombre, const QVariant &telefono, const QVariant &email,
                                     const QVariant &marca, const QVariant &modelo, const QVariant &serie)
{
    const qint64 cliente = SQLiteService::insertCliente(
        {{"nombre", nombre}, {"apellido", "Pereira"}, {"telefono", telefono}, {"email", email}});
    const qint64 equipo = SQLiteService::insertEquipo({{"cliente_id", cliente},
                                                       {"tipo", "Celular"},
                                                       {"marca", marca},
                                                       {"modelo", modelo},
                                                       {"numero_serie", serie},
                                                       {"created_at", "2024-01-15T10:00:00.000"},
                                                       {"updated_at", "2024-01-15T10:00:00.000"}});
    return {cliente, equipo};
}

// A stored order, read back as the order pages read it (with its customer and device joined).
Orden guardarOrden(Orden o)
{
    QVariantMap row = o.toMap();
    const qint64 id = SQLiteService::insertOrden(row);
    // The row was inserted just above, so the result is dereferenced directly. The id already set
    // in the order is kept, which is why the expected order numbers can be written out in the
    // tests.
    return Orden::fromMap(*SQLiteService::getOrdenById(id));
}

// Fills nearly every field a receipt could show, and some it must not. The id is 7 unless the
// caller asks for another, so two such orders in one workspace need different ids.
Orden ordenCompleta(const ClienteConEquipo &c, qint64 id = 7)
{
    Orden o;
    o.id = id;
    o.clienteId = c.clienteId;
    o.equipoId = c.equipoId;
    o.fechaIngreso = kIngreso;
    o.fechaEstimada = QDateTime(QDate(2024, 1, 18), QTime(10, 30));
    o.problemaReportado = QStringLiteral("No enciende después de una caída; la pantalla parpadea al cargar.");
    o.diagnostico = QStringLiteral("Conector de carga dañado y batería inflada.");
    // With parts of 60 the subtotal is 1,244.50, and less the discount of 10 it is 1,234.50, so
    // both need a thousands separator on the page.
    o.costoManoObra = 1184.5;
    o.tipoAutorizacion = QStringLiteral("presupuesto_previo");
    o.presupuestoMaximo = 500.0;
    // A text that occurs nowhere else, so that finding any piece of it in a receipt or a log line
    // can only mean the PIN got out.
    o.pinEquipo = QStringLiteral("SECRETO-4321");
    o.descuento = 10.0;
    // These two don't follow from labour and discount. They are markers: the A4 test checks that
    // neither 14.00 nor 154.00 is printed once a part line has recomputed the order.
    o.impuesto = 14.0;
    o.total = 154.0;
    return o;
}

ConfigMap tallerCompleto(const QString &logo = {})
{
    // No tax switch is set here; tests about tax add their own keys on top. The fiscal id is
    // present so that its absence from the page can be checked.
    return {{"taller.nombre_comercial", "Servicio Técnico Quorvex"},
            {"taller.telefono", "099 123 456"},
            {"taller.email", "taller@example.com"},
            {"taller.direccion", "Av. Italia 1234, Montevideo"},
            {"taller.logo_path", logo},
            {"taller.rut", "211234560019"},
            {"taller.pais_codigo", "UY"}};
}

// Keeps each produced PDF under QUORVEX_TEST_OUTPUT when that is set, for looking at them.
void conservar(const QString &nombre, const QByteArray &pdf)
{
    // Does nothing when the variable is unset or empty, so a normal run leaves no files outside
    // the temporary folders.
    const QString dir = qEnvironmentVariable("QUORVEX_TEST_OUTPUT");
    if (!dir.isEmpty())
        escribirArchivo(QDir(dir).filePath(nombre), pdf);
}

QString sinBlancos(QString s)
{
    // Removes every whitespace character, line breaks included. A heading printed as "T O T A L"
    // then compares as "TOTAL", as long as the expected text is written without blanks too.
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The document's lines as laid out on the page (a label and its value share one), blanks
// collapsed, empty lines dropped.
QStringList lineasImpresas(const QString &pdfPath)
{
    // The second argument asks for the text as laid out on the page, which is what brings "TOTAL"
    // and its amount onto one line.
    QStringList lineas;
    for (const QString &l : PdfProbe::text(pdfPath, true).split(QLatin1Char('\n')))
        if (const QString t = l.simplified(); !t.isEmpty())
            lineas << t;
    return lineas;
}

// The first of `esperadas` that is not found as a whole line after the previous one; empty when
// all are there in that order.
QString faltaEnOrden(const QStringList &lineas, const QStringList &esperadas)
{
    // The search resumes after the last match, so a line expected twice must be printed twice. For
    // lines A, B, A and expected A, A the matches are 0 and 2; with a single A the second one is
    // reported missing.
    qsizetype desde = 0;
    for (const QString &e : esperadas) {
        const qsizetype i = lineas.indexOf(e, desde);
        if (i < 0)
            return e;
        desde = i + 1;
    }
    return {};
}

// Paints a wide picture with a red square at its left end, saves it as logo.png in the given
// folder and returns its path for the workshop's logo setting. The folder must exist.
QString logoAncho(const QString &dir)
{
    QImage img(400, 100, QImage::Format_RGB32);
    img.fill(QColor(0x1E, 0x88, 0xE5));
    QPainter p(&img);
    p.fillRect(QRect(0, 0, 100, 100), QColor(0xF4, 0x43, 0x36));
    // The painter must let go of the image before it is saved, so that all drawing is finished.
    p.end();
    const QString path = QDir(dir).filePath(QStringLiteral("logo.png"));
    img.save(path);
    return path;
}

} // namespace

// The _data slots feed the tests of the same name. The database tests each make their own
// TestWorkspace, while the produced PDFs share one temporary folder for the whole run.
class TestReciboService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void moneda_data();
    void moneda();
    void codigoConsulta_data();
    void codigoConsulta();
    void tipoImpresora_data();
    void tipoImpresora();
    void autorizacion_data();
    void autorizacion();
    void tieneCostos_data();
    void tieneCostos();
    void datosDeOrdenYTaller();

    void a4OrdenCompleta();
    void a4SinCostos();
    void totalDelClienteEnAmbosPapeles_data();
    void totalDelClienteEnAmbosPapeles();
    void precioEnCentimosAlGuardarLaLinea();
    void etiquetaDelImpuesto_data();
    void etiquetaDelImpuesto();
    void pendientePorAutorizacion_data();
    void pendientePorAutorizacion();
    void termicaOrdenCompleta();
    void termicaCrecePorRepuestos();
    void termica58EsLaDe80();
    void seccionesOpcionales();
    void telefonoVacioYAusente();
    void logos();
    void muchasLineasEnUnaPagina();
    void fuentesIncrustadas();
    void pieConFechaDeGeneracion();
    void ordenSinIdFalla();
    void lecturaDeRepuestosFallida();

private:
    QString pdf(const QString &nombre, const QByteArray &bytes);
    // Deleted with the test object at the end of the run, so the paths that pdf() returns stay
    // valid for the whole of a test.
    QTemporaryDir m_dir;
};

void TestReciboService::initTestCase()
{
    // QSKIP in initTestCase skips all tests of the class, since nearly all of them read their PDFs
    // through these tools.
    if (!PdfProbe::toolsAvailable())
        QSKIP("poppler-utils and zbar-tools are needed (scripts/setup.sh installs them)");
    QVERIFY(m_dir.isValid());
    // Orders are written through the order operations, which check the rights of "ordenes".
    QVERIFY(SesionPrueba::adminDeFondo());
}

// The probes work on files, so the bytes are written out and the path is returned. A name used
// twice overwrites the earlier file, so a test that compares two receipts must give them different
// names.
QString TestReciboService::pdf(const QString &nombre, const QByteArray &bytes)
{
    conservar(nombre, bytes);
    const QString path = m_dir.filePath(nombre);
    escribirArchivo(path, bytes);
    return path;
}

void TestReciboService::moneda_data()
{
    QTest::addColumn<double>("monto");
    QTest::addColumn<QString>("texto");
    QTest::newRow("miles") << 1234.5 << "$1,234.50";
    QTest::newRow("cero") << 0.0 << "$0.00";
    QTest::newRow("negativo") << -5.0 << "-$5.00";
    // Cuts to two decimals by rounding: .891 becomes .89, and each group of three digits gets its
    // comma.
    QTest::newRow("millones") << 1234567.891 << "$1,234,567.89";
    QTest::newRow("negativo con miles") << -1234.5 << "-$1,234.50";
    // Rounds to zero, and the sign must go with it: the text is "$0.00", never "-$0.00". The sign
    // therefore has to be decided after rounding.
    QTest::newRow("casi cero negativo") << -0.001 << "$0.00";
}

void TestReciboService::moneda()
{
    QFETCH(double, monto);
    QFETCH(QString, texto);
    QCOMPARE(ReciboService::_currencyFormat(monto), texto);
}

// The expected codes fit one rule: keep letters and digits in upper case, take the last six, then
// append the end of the id, at most three digits. ORD-20240115-007 gives "115007" and id 7 makes
// it 1150077; id 1234 adds "234" to "151234".
void TestReciboService::codigoConsulta_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("id 7") << "ORD-20240115-007" << qint64(7) << "1150077";
    QTest::newRow("id 1234") << "ORD-20240115-1234" << qint64(1234) << "151234234";
    QTest::newRow("minusculas") << "ord-2024-ab" << qint64(12) << "2024AB12";
    // Fewer than six characters are used as they are: "A1" plus "5", with no padding.
    QTest::newRow("numero corto") << "A-1" << qint64(5) << "A15";
}

void TestReciboService::codigoConsulta()
{
    QFETCH(QString, numero);
    QFETCH(qint64, id);
    QFETCH(QString, codigo);
    QCOMPARE(ReciboService::_generarCodigoConsulta(numero, id), codigo);
}

// Names are matched without regard to case but must otherwise be exact. Anything unknown, empty or
// missing falls back to A4, so a mistyped setting still gives a receipt.
void TestReciboService::tipoImpresora_data()
{
    QTest::addColumn<QVariant>("nombre");
    QTest::addColumn<int>("tipo");
    // The enum values are carried as int, so the test table needs no registered type for them.
    const int a4 = int(TipoImpresora::a4), t80 = int(TipoImpresora::termica80mm), t58 = int(TipoImpresora::termica58mm);
    for (const char *n : {"termica", "termica80", "termica_80mm", "80mm", "ticket", "pos", "TICKET", "Termica"})
        QTest::newRow(n) << QVariant(QString::fromLatin1(n)) << t80;
    for (const char *n : {"termica58", "termica_58mm", "58mm", "mini", "MINI"})
        QTest::newRow(n) << QVariant(QString::fromLatin1(n)) << t58;
    QTest::newRow("a4") << QVariant(QStringLiteral("a4")) << a4;
    QTest::newRow("laser") << QVariant(QStringLiteral("laser")) << a4;
    // Blanks are not trimmed, so " ticket" is not a known name and ends up as A4.
    QTest::newRow("blanco delante") << QVariant(QStringLiteral(" ticket")) << a4;
    QTest::newRow("vacio") << QVariant(QString()) << a4;
    QTest::newRow("ninguno") << QVariant() << a4;
}

void TestReciboService::tipoImpresora()
{
    QFETCH(QVariant, nombre);
    QFETCH(int, tipo);
    // An invalid QVariant stands for "no value" and becomes an empty optional. A QVariant holding
    // an empty QString is valid and stays an empty text, so the two rows test different inputs.
    const std::optional<QString> n = nombre.isValid() ? std::optional<QString>(nombre.toString()) : std::nullopt;
    QCOMPARE(int(tipoImpresoraDesdeTexto(n)), tipo);
}

void TestReciboService::autorizacion_data()
{
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("gratis") << QVariant("diagnostico_gratis") << "Autoriza diagnóstico (sin costo)";
    QTest::newRow("pago") << QVariant("diagnostico_pago") << "Autoriza diagnóstico (con costo)";
    QTest::newRow("directa") << QVariant("reparacion_directa") << "Autoriza reparación directa";
    QTest::newRow("presupuesto") << QVariant("presupuesto_previo") << "Requiere presupuesto previo";
    // A type the code does not know reads the same as no type at all, so a new authorisation type
    // prints as pending until it gets its own text.
    QTest::newRow("otro") << QVariant("cualquiera") << "Autorización pendiente";
    QTest::newRow("ninguno") << QVariant() << "Autorización pendiente";
}

void TestReciboService::autorizacion()
{
    QFETCH(QVariant, tipo);
    QFETCH(QString, texto);
    const std::optional<QString> t = tipo.isValid() ? std::optional<QString>(tipo.toString()) : std::nullopt;
    QCOMPARE(ReciboService::_infoAutorizacion(t), texto);
}

// One part line is enough to count as having costs, even at price zero. Amounts count only above
// zero. The answer decides between the cost block and the "COSTO A DETERMINAR" box on both papers.
void TestReciboService::tieneCostos_data()
{
    QTest::addColumn<double>("manoObra");
    QTest::addColumn<double>("repuestos");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<bool>("tiene");
    QTest::newRow("nada") << 0.0 << 0.0 << 0 << false;
    QTest::newRow("una linea a precio cero") << 0.0 << 0.0 << 1 << true;
    QTest::newRow("mano de obra") << 0.01 << 0.0 << 0 << true;
    QTest::newRow("repuestos guardados") << 0.0 << 3.0 << 0 << true;
    QTest::newRow("negativos no cuentan") << -5.0 << -1.0 << 0 << false;
}

void TestReciboService::tieneCostos()
{
    QFETCH(double, manoObra);
    QFETCH(double, repuestos);
    QFETCH(int, lineas);
    QFETCH(bool, tiene);
    ReciboOrdenDatos o;
    o.costoManoObra = manoObra;
    o.costoRepuestos = repuestos;
    // The lines are added at price zero, so it is their presence and not their amount that is
    // tested.
    for (int i = 0; i < lineas; ++i)
        o.repuestos.append({QStringLiteral("x"), 1, 0.0});
    QCOMPARE(ReciboService::_tieneCostos(o), tiene);
}

// Part lines come from the order's real lines: the stock product's name while it exists, else
// the typed name; newest first. The workshop name falls back to "TALLER" only when missing.
void TestReciboService::datosDeOrdenYTaller()
{
    TestWorkspace ws;
    const ClienteConEquipo c = crearClienteYEquipo("Ana", "099", QVariant(), "Samsung", "A52", "SN1");
    const Orden o = guardarOrden(ordenCompleta(c));
    const qint64 producto = SQLiteService::insertProducto(
        {{"nombre", "Pantalla A52"}, {"codigo_interno", "P-1"}, {"stock_actual", 5}, {"precio_venta", 80.0}});
    const qint64 borrado = SQLiteService::insertProducto(
        {{"nombre", "Viejo"}, {"codigo_interno", "P-2"}, {"stock_actual", 5}, {"precio_venta", 1.0}});
    SQLiteService::insertRepuestoOrden(*o.id, producto, 2, 75.0);
    QTest::qWait(2); // fecha_uso orders the lines
    SQLiteService::insertRepuestoOrdenManual(*o.id, QStringLiteral("Batería genérica"), 1, 30.0);
    QTest::qWait(2);
    SQLiteService::insertRepuestoOrden(*o.id, borrado, 1, 1.0);
    // Deleted after its line was written: the line stays on the order but has lost the product its
    // name came from.
    SQLiteService::deleteProducto(borrado);

    // The lines are listed newest first, so the three come back in the reverse of the order above:
    // deleted product, typed battery, screen.
    const ReciboOrdenDatos d = ReciboService::_convertirOrdenAMap(o, SQLiteService::getRepuestosOrden(*o.id));
    QCOMPARE(d.numeroOrden, QStringLiteral("ORD-20240115-007"));
    QCOMPARE(d.clienteNombre, std::optional<QString>(QStringLiteral("Ana")));
    // The email was stored as a missing value and must stay missing, since an empty text would
    // count as present in other parts of the receipt.
    QCOMPARE(d.clienteEmail, std::nullopt);
    QCOMPARE(d.equipoSerie, std::optional<QString>(QStringLiteral("SN1")));
    QCOMPARE(d.repuestos.size(), 3);
    QCOMPARE(d.repuestos[0].nombre, QString()); // its product is gone and it had no typed name
    QCOMPARE(d.repuestos[1].nombre, QStringLiteral("Batería genérica"));
    QCOMPARE(d.repuestos[2].nombre, QStringLiteral("Pantalla A52"));
    QCOMPARE(d.repuestos[2].cantidad, 2);
    QCOMPARE(d.repuestos[2].precio, 75.0); // the price recorded on the line, not today's price

    QCOMPARE(ReciboService::_convertirTallerConfigAMap(TallerConfig{}).nombreTaller, QStringLiteral("TALLER"));
    // Empty text is not the same as missing: the name stays empty and does not fall back, and the
    // phone stays present. The email, never set, stays missing, and the printer type is A4 by
    // default.
    TallerConfig vacio;
    vacio.nombreComercial = QString();
    vacio.telefono = QString();
    const ReciboTallerDatos t = ReciboService::_convertirTallerConfigAMap(vacio);
    QCOMPARE(t.nombreTaller, QString());
    QCOMPARE(t.telefono, std::optional<QString>(QString()));
    QCOMPARE(t.email, std::nullopt);
    QCOMPARE(t.tipoImpresora, std::optional<QString>(QStringLiteral("a4")));
}

void TestReciboService::a4OrdenCompleta()
{
    TestWorkspace ws;
    SQLiteService::setMultipleConfigs(tallerCompleto(logoAncho(ws.path())));
    const ClienteConEquipo c =
        crearClienteYEquipo("Ana", "099 555 111", "ana@example.com", "Samsung", "Galaxy A52", "R58N");
    const Orden o = guardarOrden(ordenCompleta(c));
    SQLiteService::insertRepuestoOrdenManual(*o.id, QStringLiteral("Conector de carga"), 2, 25.0);
    SQLiteService::insertRepuestoOrdenManual(*o.id, QStringLiteral("Batería"), 1, 10.0);
    // The stored amounts as the part operations leave them: parts cost 60.
    const Orden leida = Orden::fromMap(*SQLiteService::getOrdenById(*o.id));
    // 2 × 25 + 1 × 10 = 60. Because the part lines changed the stored order, the receipt is built
    // from this second reading and not from the order first saved.
    QCOMPARE(leida.costoRepuestos, 60.0);

    // Capture starts before the receipt is built, so the log can be searched for the PIN
    // afterwards.
    LogCapture log;
    const QString path = pdf(QStringLiteral("a4_completa.pdf"),
                             ReciboService::generarReciboPdf(leida, ReciboService::leerTallerConfig()));
    QCOMPARE(PdfProbe::pageCount(path), 1);
    const QList<QSizeF> sizes = PdfProbe::pageSizes(path);
    QCOMPARE(sizes.size(), 1);
    // A4 is 595.28 × 841.89 points, so the size is rounded before comparing.
    QCOMPARE(qRound(sizes.first().width()), 595);
    QCOMPARE(qRound(sizes.first().height()), 842);

    // This text is searched for pieces anywhere on the page, which proves that they are there but
    // not where; the TOTAL line is checked with its amount further down.
    const QString texto = PdfProbe::text(path);
    for (const char *esperado : {"Servicio Técnico Quorvex",
                                 "Dir: Av. Italia 1234, Montevideo",
                                 "Tel: 099 123 456",
                                 "taller@example.com",
                                 "15/01/2024",
                                 "ORD-20240115-007",
                                 "Cliente",
                                 "Nombre",
                                 "Ana",
                                 "Teléfono",
                                 "099 555 111",
                                 "ana@example.com",
                                 "Equipo",
                                 "Marca",
                                 "Samsung",
                                 "Modelo",
                                 "Galaxy A52",
                                 "Serie",
                                 "R58N",
                                 "Problema Reportado",
                                 "Diagnóstico Técnico",
                                 "Conector de carga dañado",
                                 "Repuestos y Servicios",
                                 "Descripción",
                                 "Cant.",
                                 "Precio",
                                 "Subtotal",
                                 "Conector de carga",
                                 "$25.00",
                                 "$50.00",
                                 "Batería",
                                 "$10.00",
                                 "Requiere presupuesto previo",
                                 "Límite autorizado",
                                 "$500.00",
                                 "Mano de Obra",
                                 "$1,184.50",
                                 "Repuestos",
                                 "$60.00",
                                 "Subtotal",
                                 "$1,244.50",
                                 "Descuento",
                                 "-$10.00",
                                 "TOTAL",
                                 "$1,234.50",
                                 "Consulta el Estado de tu Orden",
                                 "Código de consulta:",
                                 "1150077",
                                 "Para retirar el equipo es indispensable",
                                 "Generado por Servicio Técnico Quorvex"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    // Letter-spaced headings may come out with blanks between letters.
    const QString compacto = sinBlancos(texto);
    for (const char *esperado : {"NOVALIDOCOMOFACTURA", "COMPROBANTEDEINGRESO", "N°DEORDEN", "AUTORIZACIÓNDELCLIENTE"})
        QVERIFY2(compacto.contains(QString::fromUtf8(esperado)), esperado);
    // The TOTAL is what the order owes as stored (its discount taken off; the tax is off, so no
    // tax line), not the figures it was first saved with; no fiscal id, no PIN, no estimated date,
    // and no pending block.
    QVERIFY2(lineasImpresas(path).contains(QStringLiteral("TOTAL $1,234.50")), qPrintable(lineasImpresas(path).join('\n')));
    for (const char *ausente : {"SECRETO", "4321", "$154.00", "$14.00", "IVA", "211234560019", "18/01/2024",
                                "COSTO A DETERMINAR", "Sin límite"})
        QVERIFY2(!texto.contains(QString::fromUtf8(ausente)), ausente);
    // The PIN must stay out of the log as well as off the page.
    for (const QString &l : log.lines())
        QVERIFY2(!l.contains(QStringLiteral("SECRETO")), qPrintable(l));

    // The barcode scans back to exactly the order number.
    const QString png = PdfProbe::renderPng(path, m_dir.filePath(QStringLiteral("a4_completa")), 300);
    QCOMPARE(PdfProbe::barcodes(png), QStringList{QStringLiteral("CODE-128:ORD-20240115-007")});
    // The one image is the logo. The barcode is drawn rather than embedded as a picture, as the
    // receipt without a logo shows: no image, and still a readable barcode.
    QCOMPARE(PdfProbe::imageCount(path), 1);
}

// An order with no labour, no parts and almost no optional data, printed on both papers. It shows
// that sections without data vanish along with their labels and that the pending box takes the
// place of the costs.
void TestReciboService::a4SinCostos()
{
    TestWorkspace ws;
    const ClienteConEquipo c = crearClienteYEquipo("Luis", QVariant(), QVariant(), "Apple", QVariant(), QVariant());
    Orden o;
    // An id above 999 shows that the number is padded to three digits but not cut to them.
    o.id = 1234;
    o.clienteId = c.clienteId;
    o.equipoId = c.equipoId;
    o.fechaIngreso = kIngreso;
    o.tipoAutorizacion = QStringLiteral("diagnostico_gratis");
    o = guardarOrden(o);
    const QString path =
        pdf(QStringLiteral("a4_vacia.pdf"), ReciboService::generarReciboPdf(o, ReciboService::leerTallerConfig()));
    QCOMPARE(PdfProbe::pageCount(path), 1);
    const QString texto = PdfProbe::text(path);
    // Nothing was configured in this workspace, so the heading and the footer use the fallback
    // name.
    QVERIFY(texto.contains(QStringLiteral("TALLER")));
    QVERIFY(texto.contains(QStringLiteral("Generado por TALLER")));
    QVERIFY(sinBlancos(texto).contains(QStringLiteral("COSTOADETERMINAR")));
    QVERIFY(texto.contains(QStringLiteral("El técnico realizará el diagnóstico sin costo.")));
    QVERIFY(texto.contains(QStringLiteral("151234234")));
    QVERIFY(texto.contains(QStringLiteral("ORD-20240115-1234")));
    for (const char *ausente : {"Mano de Obra", "TOTAL", "Repuestos y Servicios", "Problema Reportado",
                                "Diagnóstico Técnico", "Límite autorizado", "Tel:", "Modelo", "Serie", "Teléfono"})
        QVERIFY2(!texto.contains(QString::fromUtf8(ausente)), ausente);
    QCOMPARE(PdfProbe::imageCount(path), 0);
    const QString png = PdfProbe::renderPng(path, m_dir.filePath(QStringLiteral("a4_vacia")), 300);
    QCOMPARE(PdfProbe::barcodes(png), QStringList{QStringLiteral("CODE-128:ORD-20240115-1234")});

    // The same order again, with the third argument choosing the ticket layout for this receipt.
    const QString ticket =
        pdf(QStringLiteral("termica_vacia.pdf"),
            ReciboService::generarReciboPdf(o, ReciboService::leerTallerConfig(), QStringLiteral("termica")));
    QCOMPARE(PdfProbe::pageCount(ticket), 1);
    // Split into lines so that each expected text must be a whole line; a longer line that merely
    // contains it does not count.
    const QStringList lineas = PdfProbe::text(ticket).split(QLatin1Char('\n'));
    for (const char *esperado : {"TALLER", "COSTO A DETERMINAR", "Diagnóstico sin costo.",
                                 "Presupuesto se informará luego.", "151234234", "Gracias por su confianza"})
        QVERIFY2(lineas.contains(QString::fromUtf8(esperado)), esperado);
    for (const char *ausente : {"Mano de Obra", "TOTAL", "REPUESTOS Y SERVICIOS", "PROBLEMA REPORTADO", "Tel: "})
        QVERIFY2(!PdfProbe::text(ticket).contains(QString::fromUtf8(ausente)), ausente);
    // Shorter than the full ticket, but as tall as its own content.
    QVERIFY(PdfProbe::pageSizes(ticket).value(0).height() < 1000);
}

// Each row gives the authorisation type and the exact lines for A4 and for the narrower ticket,
// whose wording is shorter. No type at all has a text of its own too.
void TestReciboService::pendientePorAutorizacion_data()
{
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QStringList>("a4");
    QTest::addColumn<QStringList>("termica");
    QTest::newRow("gratis") << QVariant("diagnostico_gratis")
                            << QStringList{"El técnico realizará el diagnóstico sin costo.",
                                           "Una vez completado, se informará el presupuesto de reparación."}
                            << QStringList{"Diagnóstico sin costo.", "Presupuesto se informará luego."};
    QTest::newRow("pago") << QVariant("diagnostico_pago")
                          << QStringList{"El técnico realizará el diagnóstico. El costo del mismo",
                                         "será informado antes de proceder con la reparación."}
                          << QStringList{"Costo de diagnóstico se informará", "antes de proceder."};
    QTest::newRow("directa") << QVariant("reparacion_directa")
                             << QStringList{"El cliente autorizó la reparación directa.",
                                            "Los costos serán cargados al finalizar el trabajo."}
                             << QStringList{"Reparación directa autorizada.", "Costo al finalizar el trabajo."};
    QTest::newRow("presupuesto") << QVariant("presupuesto_previo")
                                 << QStringList{"No se realizará ningún trabajo sin aprobación previa",
                                                "del presupuesto por parte del cliente."}
                                 << QStringList{"Sin aprobación previa no se", "realizará ningún trabajo."};
    QTest::newRow("ninguno") << QVariant() << QStringList{"El costo será informado luego del diagnóstico técnico."}
                             << QStringList{"El costo se informará", "luego del diagnóstico."};
}

// Without costs both layouts print the pending box with the text of the authorisation type, each
// line break of the text on a line of its own.
void TestReciboService::pendientePorAutorizacion()
{
    QFETCH(QVariant, tipo);
    QFETCH(QStringList, a4);
    QFETCH(QStringList, termica);
    // The data is filled by hand with no labour, parts or lines, so there are no costs and the
    // pending box is printed. No workspace is needed.
    ReciboOrdenDatos o;
    o.id = 3;
    o.numeroOrden = QStringLiteral("ORD-20240115-003");
    o.fechaIngreso = kIngreso;
    // Without a type the field is left unset, which is not the same as setting it to an empty
    // text.
    if (tipo.isValid())
        o.tipoAutorizacion = tipo.toString();
    ReciboTallerDatos t;
    const QStringList lineasA4 =
        PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t)).split(QLatin1Char('\n'));
    for (const QString &linea : a4)
        QVERIFY2(lineasA4.contains(linea), qPrintable(linea));
    // The same data objects are used again with just the printer type changed, so any difference
    // comes from the layout.
    t.tipoImpresora = QStringLiteral("termica");
    const QStringList lineasTermica =
        PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t)).split(QLatin1Char('\n'));
    for (const QString &linea : termica)
        QVERIFY2(lineasTermica.contains(linea), qPrintable(linea));
    QVERIFY(lineasTermica.contains(QStringLiteral("COSTO A DETERMINAR")));
}

// What the customer owes, on both papers: labour, parts, the subtotal, the discount when there
// is one, the tax line with its name and rate while the tax is on, and the order's stored total.
void TestReciboService::totalDelClienteEnAmbosPapeles_data()
{
    QTest::addColumn<QString>("papel");
    QTest::addColumn<bool>("conDescuentoEImpuesto");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QStringList>("ausentes");
    // 800 + 217.73 = 1,017.73, less 50 is 967.73. 15 % of that is 145.1595, printed as 145.16, and
    // the total is 1,112.89.
    const QStringList completo = {"Mano de Obra $800.00", "Repuestos $217.73", "Subtotal $1,017.73",
                                  "Descuento -$50.00",    "IVA (15%) $145.16", "TOTAL $1,112.89"};
    const QStringList simple = {"Mano de Obra $800.00", "Repuestos $217.73", "Subtotal $1,017.73",
                                "TOTAL $1,017.73"};
    for (const char *papel : {"a4", "termica"}) {
        // The subtotal must not show up as the TOTAL, which is what a receipt ignoring discount
        // and tax would print.
        QTest::addRow("%s con descuento e IVA", papel)
            << QString::fromLatin1(papel) << true << completo << QStringList{"TOTAL $1,017.73"};
        QTest::addRow("%s sin descuento ni impuesto", papel)
            << QString::fromLatin1(papel) << false << simple << QStringList{"Descuento", "IVA"};
    }
}

void TestReciboService::totalDelClienteEnAmbosPapeles()
{
    QFETCH(QString, papel);
    QFETCH(bool, conDescuentoEImpuesto);
    QFETCH(QStringList, lineas);
    QFETCH(QStringList, ausentes);
    TestWorkspace ws;
    ConfigMap taller = tallerCompleto();
    taller.insert("taller.impuesto_habilitado", conDescuentoEImpuesto ? "true" : "false");
    // The rate is stored even when the tax is off, so the second kind of row shows that the switch
    // decides and not the rate.
    taller.insert("taller.tasa_impuesto", "15.0");
    SQLiteService::setMultipleConfigs(taller);
    const ClienteConEquipo c = crearClienteYEquipo("Ana", "099", QVariant(), "Samsung", "A52", "SN1");
    Orden base = ordenCompleta(c);
    base.costoManoObra = 800.0;
    base.descuento = conDescuentoEImpuesto ? 50.0 : 0.0;
    // Tax and total start at zero on purpose. The part line written below has to compute them, so
    // the right total can't be a leftover of the setup.
    base.impuesto = 0.0;
    base.total = 0.0;
    const Orden o = guardarOrden(base);
    // The part's write computes the order's amounts as the order pages do.
    SQLiteService::insertRepuestoOrdenManual(*o.id, QStringLiteral("Pantalla"), 1, 217.73);
    const Orden leida = Orden::fromMap(*SQLiteService::getOrdenById(*o.id));
    QCOMPARE(leida.total, conDescuentoEImpuesto ? 1112.89 : 1017.73);

    const QString path = pdf(QStringLiteral("totales_%1_%2.pdf").arg(papel, conDescuentoEImpuesto ? "iva" : "simple"),
                             ReciboService::generarReciboPdf(leida, ReciboService::leerTallerConfig(), papel));
    const QStringList impresas = lineasImpresas(path);
    // Looks for whole lines in order, so a right amount beside the wrong label fails. The message
    // then shows the first missing line and the full page.
    const QString falta = faltaEnOrden(impresas, lineas);
    QVERIFY2(falta.isEmpty(), qPrintable(falta + QStringLiteral(" en:\n") + impresas.join(QLatin1Char('\n'))));
    for (const QString &ausente : ausentes)
        for (const QString &l : impresas)
            QVERIFY2(!l.startsWith(ausente), qPrintable(l));
}

// A unit price that reaches the part-line write with a third decimal (an older product's price,
// a caller's own figure) is stored in cents: the line, the order's parts cost and the ticket
// agree to the cent.
void TestReciboService::precioEnCentimosAlGuardarLaLinea()
{
    TestWorkspace ws;
    SQLiteService::setMultipleConfigs(tallerCompleto());
    const ClienteConEquipo c = crearClienteYEquipo("Ana", "099", QVariant(), "Samsung", "A52", "SN1");
    Orden base = ordenCompleta(c);
    // With no labour and no discount the total is the parts cost alone, so a cent lost in the
    // price would show in it directly.
    base.costoManoObra = 0.0;
    base.descuento = 0.0;
    const Orden o = guardarOrden(base);
    // Rounding only the amount would give 2 × 99.995 = 199.99. Rounding the unit price first gives
    // 100.00 and then 200.00, which is what the printed "2 x $100.00" adds up to. The last check
    // searches for the 199.99.
    SQLiteService::insertRepuestoOrdenManual(*o.id, QStringLiteral("Flex"), 2, 99.995);
    const RowList lineas = SQLiteService::getRepuestosOrden(*o.id);
    QCOMPARE(lineas.size(), 1);
    QCOMPARE(lineas.first().value("precio_unitario").toDouble(), 100.0);
    const Orden leida = Orden::fromMap(*SQLiteService::getOrdenById(*o.id));
    QCOMPARE(leida.costoRepuestos, 200.0);
    QCOMPARE(leida.total, 200.0);

    const QString path = pdf(QStringLiteral("centimos.pdf"), ReciboService::generarReciboPdf(
                                                                 leida, ReciboService::leerTallerConfig(), "termica"));
    const QStringList impresas = lineasImpresas(path);
    const QString falta = faltaEnOrden(impresas, {"Flex", "2 x $100.00 $200.00", "Repuestos $200.00", "TOTAL $200.00"});
    QVERIFY2(falta.isEmpty(), qPrintable(falta + QStringLiteral(" en:\n") + impresas.join(QLatin1Char('\n'))));
    QVERIFY(!impresas.join(' ').contains(QStringLiteral("199.99")));
}

// The tax line names the workshop's tax and the rate the stored tax was computed with.
void TestReciboService::etiquetaDelImpuesto_data()
{
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<double>("tasa");
    QTest::addColumn<double>("impuesto"); // stored on an order of subtotal 200, discount 0
    QTest::addColumn<QString>("etiqueta"); // empty: no tax line
    // The rate in the label follows from the order's own figures, tax ÷ (subtotal - discount): 44
    // ÷ 200 is 22 %, 33 ÷ 200 is 16.5 %, and 20 ÷ 200 is 10 % even though the setting says 22.
    QTest::newRow("apagado y sin impuesto") << false << 22.0 << 0.0 << QString();
    QTest::newRow("encendido") << true << 22.0 << 44.0 << "IVA (22%)";
    QTest::newRow("tasa con decimales") << true << 16.5 << 33.0 << "IVA (16.5%)";
    // The rate changed after the order was saved: the order's own figures tell its rate.
    QTest::newRow("tasa cambiada despues") << true << 22.0 << 20.0 << "IVA (10%)";
    // Switched off later, the order still carries its tax.
    QTest::newRow("apagado con impuesto guardado") << false << 22.0 << 44.0 << "IVA (22%)";
}

void TestReciboService::etiquetaDelImpuesto()
{
    QFETCH(bool, habilitado);
    QFETCH(double, tasa);
    QFETCH(double, impuesto);
    QFETCH(QString, etiqueta);
    ReciboOrdenDatos o;
    o.costoManoObra = 200.0;
    // Labour, subtotal and total are set by hand to agree with each other, since no database write
    // computes them here.
    o.subtotal = 200.0;
    o.impuesto = impuesto;
    o.total = 200.0 + impuesto;
    TallerConfig config;
    // The country decides the name of the tax; for UY the label starts with "IVA".
    config.paisCodigo = QStringLiteral("UY");
    config.impuestoHabilitado = habilitado;
    config.tasaImpuesto = tasa;
    const ReciboService::Importes m = ReciboService::_importes(o, ReciboService::_convertirTallerConfigAMap(config));
    // A missing label is read as empty text, which lets the table use an empty string for "no tax
    // line".
    QCOMPARE(m.etiquetaImpuesto.value_or(QString()), etiqueta);
    QCOMPARE(m.total, 200.0 + impuesto);
}

void TestReciboService::termicaOrdenCompleta()
{
    TestWorkspace ws;
    SQLiteService::setMultipleConfigs(tallerCompleto(logoAncho(ws.path())));
    const ClienteConEquipo c =
        crearClienteYEquipo("Ana", "099 555 111", "ana@example.com", "Samsung", "Galaxy A52", "R58N");
    Orden base = ordenCompleta(c);
    // 40 of labour and 60 of parts make 100, and the discount of 10 leaves the 90 that the TOTAL
    // line must show.
    base.costoManoObra = 40.0;
    base.sinLimitePresupuesto = true; // wins over the stored limit
    const Orden o = guardarOrden(base);
    SQLiteService::insertRepuestoOrdenManual(*o.id, QStringLiteral("Conector de carga"), 2, 25.0);
    SQLiteService::insertRepuestoOrdenManual(*o.id, QStringLiteral("Batería"), 1, 10.0);
    const Orden leida = Orden::fromMap(*SQLiteService::getOrdenById(*o.id));

    const QString path =
        pdf(QStringLiteral("termica_completa.pdf"),
            ReciboService::generarReciboPdf(leida, ReciboService::leerTallerConfig(), QStringLiteral("termica")));
    QCOMPARE(PdfProbe::pageCount(path), 1);
    const QSizeF size = PdfProbe::pageSizes(path).value(0);
    // 80 mm is 80 ÷ 25.4 × 72 = 226.77 points. The half point of slack allows for rounding in the
    // PDF.
    QVERIFY2(qAbs(size.width() - 226.77) < 0.5, qPrintable(QString::number(size.width()))); // 80 mm
    QVERIFY(size.height() > 700);

    const QString texto = PdfProbe::text(path);
    for (const char *esperado : {"Servicio Técnico Quorvex",
                                 "Av. Italia 1234, Montevideo",
                                 "Tel: 099 123 456",
                                 "FICHA DEL CLIENTE",
                                 "ORDEN N°",
                                 "ORD-20240115-007",
                                 "Fecha: 15/01/2024",
                                 "CLIENTE",
                                 "Nombre:",
                                 "Tel:",
                                 "Email:",
                                 "EQUIPO",
                                 "Marca:",
                                 "Modelo:",
                                 "Serie:",
                                 "Entrega:",
                                 "18/01/2024",
                                 "PROBLEMA REPORTADO",
                                 "DIAGNÓSTICO",
                                 "REPUESTOS Y SERVICIOS",
                                 "2 x $25.00",
                                 "$50.00",
                                 "1 x $10.00",
                                 "AUTORIZACIÓN",
                                 "Requiere presupuesto previo",
                                 "Sin límite de presupuesto",
                                 "Mano de Obra",
                                 "$40.00",
                                 "Repuestos",
                                 "$60.00",
                                 "Subtotal",
                                 "$100.00",
                                 "TOTAL",
                                 "CONSULTAS",
                                 "Código de consulta:",
                                 "1150077",
                                 "Términos y Condiciones",
                                 "Gracias por su confianza"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    // Blanks are removed on both sides, so a text is found even where the page breaks it over two
    // lines or spaces its letters.
    for (const char *ausente :
         {"SECRETO", "NO VALIDO", "Generado por", "Límite autorizado", "$500.00", "$154.00", "COSTO A DETERMINAR"})
        QVERIFY2(!sinBlancos(texto).contains(sinBlancos(QString::fromUtf8(ausente))), ausente);

    // Every value on the line of its label, each line whole, in the ticket's order.
    const QStringList lineas = lineasImpresas(path);
    // The workshop's phone and email are listed twice, in the heading and under CONSULTAS. As the
    // search only moves forward, both printings must be there.
    const QString falta = faltaEnOrden(lineas, {QStringLiteral("Servicio Técnico Quorvex"),
                                                QStringLiteral("Av. Italia 1234, Montevideo"),
                                                QStringLiteral("Tel: 099 123 456"),
                                                QStringLiteral("taller@example.com"),
                                                QStringLiteral("FICHA DEL CLIENTE"),
                                                QStringLiteral("ORDEN N°"),
                                                QStringLiteral("ORD-20240115-007"),
                                                QStringLiteral("Fecha: 15/01/2024"),
                                                QStringLiteral("CLIENTE"),
                                                QStringLiteral("Nombre: Ana"),
                                                QStringLiteral("Tel: 099 555 111"),
                                                QStringLiteral("Email: ana@example.com"),
                                                QStringLiteral("EQUIPO"),
                                                QStringLiteral("Marca: Samsung"),
                                                QStringLiteral("Modelo: Galaxy A52"),
                                                QStringLiteral("Serie: R58N"),
                                                QStringLiteral("Entrega: 18/01/2024"),
                                                QStringLiteral("REPUESTOS Y SERVICIOS"),
                                                QStringLiteral("AUTORIZACIÓN"),
                                                QStringLiteral("Requiere presupuesto previo"),
                                                QStringLiteral("Sin límite de presupuesto"),
                                                QStringLiteral("Mano de Obra $40.00"),
                                                QStringLiteral("Repuestos $60.00"),
                                                QStringLiteral("Subtotal $100.00"),
                                                QStringLiteral("Descuento -$10.00"),
                                                QStringLiteral("TOTAL $90.00"),
                                                QStringLiteral("CONSULTAS"),
                                                QStringLiteral("Tel: 099 123 456"),
                                                QStringLiteral("taller@example.com"),
                                                QStringLiteral("Código de consulta:"),
                                                QStringLiteral("1150077"),
                                                QStringLiteral("Términos y Condiciones"),
                                                QStringLiteral("Gracias por su confianza")});
    QVERIFY2(falta.isEmpty(), qPrintable(falta + QStringLiteral(" en:\n") + lineas.join(QLatin1Char('\n'))));
    // Each part's quantity, unit price and amount on the line under its name.
    for (const auto &[nombre, montos] :
         {std::pair{QStringLiteral("Conector de carga"), QStringLiteral("2 x $25.00 $50.00")},
          std::pair{QStringLiteral("Batería"), QStringLiteral("1 x $10.00 $10.00")}}) {
        const qsizetype i = lineas.indexOf(nombre);
        QVERIFY2(i >= 0, qPrintable(nombre));
        // value() gives an empty text past the end of the list, so a name printed on the last line
        // fails the comparison instead of reading out of range.
        QCOMPARE(lineas.value(i + 1), montos);
    }
    // The ticket carries no barcode.
    const QString png = PdfProbe::renderPng(path, m_dir.filePath(QStringLiteral("termica_completa")), 300);
    QVERIFY(PdfProbe::barcodes(png).isEmpty());
    QCOMPARE(PdfProbe::imageCount(path), 1);
}

// The ticket's single page follows its content: twenty more lines make it longer, never a second
// page, and nothing is lost.
void TestReciboService::termicaCrecePorRepuestos()
{
    ReciboOrdenDatos o;
    o.id = 9;
    o.numeroOrden = QStringLiteral("ORD-20240115-009");
    o.fechaIngreso = kIngreso;
    o.costoManoObra = 40;
    ReciboTallerDatos t;
    t.tipoImpresora = QStringLiteral("ticket");
    // The short ticket has to be built before the lines are added, because both tickets come from
    // the same data object.
    const QString corto = pdf(QStringLiteral("termica_corta.pdf"), ReciboService::generarRecibo(std::nullopt, o, t));
    // The quantity differs from line to line, so the amounts line of each item can be told from
    // the others.
    for (int i = 1; i <= 20; ++i)
        o.repuestos.append({QStringLiteral("Repuesto número %1").arg(i), i, 1.5});
    const QString largo = pdf(QStringLiteral("termica_larga.pdf"), ReciboService::generarRecibo(std::nullopt, o, t));
    QCOMPARE(PdfProbe::pageCount(largo), 1);
    const double hCorto = PdfProbe::pageSizes(corto).value(0).height();
    const double hLargo = PdfProbe::pageSizes(largo).value(0).height();
    // Each item is at least a name line, an amounts line and its 6 pt gap.
    QVERIFY2(hLargo > hCorto + 20 * 25, qPrintable(QStringLiteral("%1 -> %2").arg(hCorto).arg(hLargo)));
    const QString texto = PdfProbe::text(largo);
    for (int i = 1; i <= 20; ++i) {
        // The line break at the end keeps "Repuesto número 1" from being found inside "Repuesto
        // número 10" and the rest up to 19.
        QVERIFY(texto.contains(QStringLiteral("Repuesto número %1\n").arg(i)));
        QVERIFY(texto.contains(QStringLiteral("%1 x $1.50").arg(i)));
    }
    QVERIFY(texto.contains(QStringLiteral("Gracias por su confianza")));
}

// A 58 mm printer is a type of its own when the name is read, but the document it gets has the
// same page size and laid-out text as the 80 mm one.
void TestReciboService::termica58EsLaDe80()
{
    ReciboOrdenDatos o;
    o.id = 5;
    o.numeroOrden = QStringLiteral("ORD-20240115-005");
    o.fechaIngreso = kIngreso;
    o.costoManoObra = 12;
    ReciboTallerDatos t;
    // The receipt prints when it was generated, to the minute. With a fixed time the two texts
    // can't differ just because a minute passed between the calls.
    const QDateTime generado(QDate(2024, 1, 15), QTime(11, 0));
    t.tipoImpresora = QStringLiteral("58mm");
    const QString p58 = pdf(QStringLiteral("t58.pdf"), ReciboService::generarRecibo(std::nullopt, o, t, generado));
    t.tipoImpresora = QStringLiteral("termica");
    const QString p80 = pdf(QStringLiteral("t80.pdf"), ReciboService::generarRecibo(std::nullopt, o, t, generado));
    QCOMPARE(PdfProbe::pageSizes(p58), PdfProbe::pageSizes(p80));
    QCOMPARE(PdfProbe::text(p58, true), PdfProbe::text(p80, true));
}

// Shows which sections depend on a value being present and which on it having text. Problem and
// diagnosis appear as soon as they are present, even empty; customer rows need some text.
void TestReciboService::seccionesOpcionales()
{
    ReciboOrdenDatos o;
    o.id = 11;
    o.numeroOrden = QStringLiteral("ORD-20240115-011");
    o.fechaIngreso = kIngreso;
    o.clienteNombre = QString(); // stored empty: the box keeps only its title
    o.diagnostico = QString();   // any diagnosis, even empty, shows its box
    ReciboTallerDatos t;
    QString texto = PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t));
    QVERIFY(texto.contains(QStringLiteral("Diagnóstico Técnico")));
    QVERIFY(!texto.contains(QStringLiteral("Problema Reportado")));
    QVERIFY(!texto.contains(QStringLiteral("Nombre")));

    // Assigning an empty QString still counts as present, while reset() makes the diagnosis
    // missing. The two boxes therefore swap places against the first receipt.
    o.problema = QString();
    o.diagnostico.reset();
    texto = PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t));
    QVERIFY(texto.contains(QStringLiteral("Problema Reportado")));
    QVERIFY(!texto.contains(QStringLiteral("Diagnóstico Técnico")));

    // The ticket: no estimated date, no "Entrega" row; an empty customer phone, no "Tel" row.
    o.clienteTelefono = QString();
    t.tipoImpresora = QStringLiteral("termica");
    texto = PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t));
    QVERIFY(!texto.contains(QStringLiteral("Entrega")));
    // Holds only because the workshop has no phone here either; its "Tel:" would be found by the
    // same search.
    QVERIFY(!texto.contains(QStringLiteral("Tel")));
    QVERIFY(texto.contains(QStringLiteral("PROBLEMA REPORTADO")));
    QVERIFY(!texto.contains(QStringLiteral("DIAGNÓSTICO")));

    // Limit 0 without "Sin límite": no limit box on either layout.
    o.presupuestoMaximo = 0.0;
    QVERIFY(!PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t)).contains(QStringLiteral("Límite")));
    t.tipoImpresora = QStringLiteral("a4");
    // The limit is tried on the ticket first and then on A4, with the same order data.
    QVERIFY(!PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t)).contains(QStringLiteral("Límite")));
}

// A workshop phone stored as empty text still prints "Tel: "; a missing one prints nothing.
void TestReciboService::telefonoVacioYAusente()
{
    ReciboOrdenDatos o;
    o.id = 12;
    o.numeroOrden = QStringLiteral("ORD-20240115-012");
    o.fechaIngreso = kIngreso;
    // No customer phone is set, so each "Tel:" that is counted belongs to the workshop.
    for (const char *papel : {"a4", "termica"}) {
        ReciboTallerDatos t;
        t.tipoImpresora = QString::fromLatin1(papel);
        t.telefono = QString();
        const QString vacio = PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t));
        QVERIFY2(vacio.count(QStringLiteral("Tel:")) == 2, papel); // header and enquiry box
        t.telefono.reset();
        QVERIFY2(!PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t)).contains(QStringLiteral("Tel:")),
                 papel);
    }
}

// A logo path that names no file, or a file that is not an image, leaves the logo out and the
// receipt is still built.
void TestReciboService::logos()
{
    TestWorkspace ws;
    const ClienteConEquipo c = crearClienteYEquipo("Ana", QVariant(), QVariant(), "LG", QVariant(), QVariant());
    const Orden o = guardarOrden(ordenCompleta(c));
    const QString roto = ws.filePath(QStringLiteral("logo.png"));
    // The name ends in .png but the content is plain text, so the file can be read and still can't
    // be decoded as an image.
    escribirArchivo(roto, QByteArray("esto no es una imagen"));
    for (const QString &logo : {ws.filePath(QStringLiteral("no-existe.png")), roto, QString()}) {
        TallerConfig taller;
        taller.nombreComercial = QStringLiteral("Taller Sur");
        taller.logoPath = logo;
        for (const char *papel : {"a4", "termica"}) {
            // A fresh capture for each receipt: leaving out a logo is ordinary and must not write
            // to the log.
            LogCapture log;
            const QString path = pdf(QStringLiteral("sin_logo.pdf"),
                                     ReciboService::generarReciboPdf(o, taller, QString::fromLatin1(papel)));
            QCOMPARE(PdfProbe::pageCount(path), 1);
            QCOMPARE(PdfProbe::imageCount(path), 0);
            QVERIFY(PdfProbe::text(path).contains(QStringLiteral("Taller Sur")));
            QVERIFY(log.lines().isEmpty());
        }
    }
    // Loading takes the bytes of any file it can read and does not judge them, so a broken image
    // gets through here. It is dropped later, when the receipt is drawn, as the image count of
    // zero above shows.
    QVERIFY(ReciboService::_cargarLogo(roto).has_value());
    QVERIFY(!ReciboService::_cargarLogo(ws.filePath(QStringLiteral("no-existe.png"))).has_value());
    QVERIFY(!ReciboService::_cargarLogo(QString()).has_value());
    QVERIFY(!ReciboService::_cargarLogo(std::nullopt).has_value());
    QVERIFY(!ReciboService::_cargarLogo(ws.path()).has_value()); // a folder
}

// Blocks taller than the page are shrunk onto the one page: every line and the foot blocks stay.
void TestReciboService::muchasLineasEnUnaPagina()
{
    ReciboOrdenDatos o;
    o.id = 40;
    o.numeroOrden = QStringLiteral("ORD-20240115-040");
    o.fechaIngreso = kIngreso;
    // A long text as well as many lines, so that more than one block pushes the content past the
    // height of the page.
    o.problema = QString(QStringLiteral("El equipo presenta fallas intermitentes. ")).repeated(20);
    for (int i = 1; i <= 40; ++i)
        o.repuestos.append({QStringLiteral("Pieza %1").arg(i, 2, 10, QLatin1Char('0')), 1, double(i)});
    // 1 + 2 + … + 40 = 820. It is set by hand because nothing is written to the database to add
    // the lines up.
    o.costoRepuestos = 820;
    const QString path = pdf(QStringLiteral("a4_larga.pdf"), ReciboService::generarRecibo(std::nullopt, o, {}));
    QCOMPARE(PdfProbe::pageCount(path), 1);
    const QString texto = PdfProbe::text(path);
    for (int i = 1; i <= 40; ++i)
        QVERIFY(texto.contains(QStringLiteral("Pieza %1").arg(i, 2, 10, QLatin1Char('0'))));
    QVERIFY(texto.contains(QStringLiteral("$820.00")));
    // The last blocks of the page are checked because they are the first to be lost if the content
    // were cut off instead of shrunk.
    QVERIFY(texto.contains(QStringLiteral("Generado por TALLER")));
    QVERIFY(texto.contains(QStringLiteral("No nos responsabilizamos por datos almacenados.")));
}

// The bundled faces travel inside the document; a face that cannot be loaded becomes Helvetica.
void TestReciboService::fuentesIncrustadas()
{
    ReciboOrdenDatos o;
    o.id = 1;
    o.numeroOrden = QStringLiteral("ORD-20240115-001");
    o.fechaIngreso = kIngreso;
    ReciboTallerDatos t;
    const QString a4 = pdf(QStringLiteral("fuentes_a4.pdf"), ReciboService::generarRecibo(std::nullopt, o, t));
    // Exactly these two faces, both embedded, so the page looks the same on a machine without
    // them. Another font slipping into the layout would make the list longer and fail.
    QCOMPARE(PdfProbe::fonts(a4), (QStringList{"Inter-Bold|emb", "Inter-Regular|emb"}));
    t.tipoImpresora = QStringLiteral("termica");
    const QString ticket = pdf(QStringLiteral("fuentes_t.pdf"), ReciboService::generarRecibo(std::nullopt, o, t));
    QStringList fuentes = PdfProbe::fonts(ticket);
    // Sorted, so the order in which the ticket first uses its faces does not matter.
    fuentes.sort();
    QCOMPARE(fuentes, (QStringList{"RobotoCondensed-Bold|emb", "RobotoCondensed-Regular|emb"}));

    QCOMPARE(ReciboPainter::familiaDeFuente(QStringLiteral(":/fonts/no-existe.ttf")), QStringLiteral("Helvetica"));
    // These are family names as Qt knows them, which differ from the font names in the PDF:
    // "Inter" here, "Inter-Regular" there.
    QCOMPARE(ReciboPainter::fuentesA4().regular, QStringLiteral("Inter"));
    QCOMPARE(ReciboPainter::fuentesTermica().bold, QStringLiteral("Roboto Condensed"));
}

void TestReciboService::pieConFechaDeGeneracion()
{
    ReciboOrdenDatos o;
    o.id = 2;
    o.numeroOrden = QStringLiteral("ORD-20240115-002");
    o.fechaIngreso = kIngreso;
    ReciboTallerDatos t;
    // Another day than the intake, so finding it on the page can't be a match with the order's own
    // date.
    const QDateTime generado(QDate(2025, 2, 3), QTime(17, 45));
    QVERIFY(PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t, generado))
                .contains(QStringLiteral("03/02/2025 17:45")));
    t.tipoImpresora = QStringLiteral("termica");
    QVERIFY(PdfProbe::text(ReciboService::generarRecibo(std::nullopt, o, t, generado))
                .contains(QStringLiteral("03/02/2025 17:45")));

    // A very long workshop name wraps beside the date instead of squeezing it.
    t.tipoImpresora = QStringLiteral("a4");
    // Twelve repetitions are far too long for one line; trimmed() removes the blank left at the
    // end.
    t.nombreTaller = QStringLiteral("Taller de Reparaciones ").repeated(12).trimmed();
    const QString path =
        pdf(QStringLiteral("nombre_largo.pdf"), ReciboService::generarRecibo(std::nullopt, o, t, generado));
    QCOMPARE(PdfProbe::pageCount(path), 1);
    // The date and time must stand whole on a line of their own, so being broken in two by the
    // long name would fail.
    QVERIFY(PdfProbe::text(path).split(QLatin1Char('\n')).contains(QStringLiteral("03/02/2025 17:45")));
}

void TestReciboService::ordenSinIdFalla()
{
    TestWorkspace ws;
    Orden o;
    // An order that was never saved has no id, and the order number is made from it. The call must
    // throw AppError rather than return a receipt.
    QVERIFY_THROWS_EXCEPTION(AppError, ReciboService::generarReciboPdf(o, TallerConfig{}));
}

// When the part lines cannot be read the receipt is built without them.
void TestReciboService::lecturaDeRepuestosFallida()
{
    TestWorkspace ws;
    const ClienteConEquipo c = crearClienteYEquipo("Ana", QVariant(), QVariant(), "LG", QVariant(), QVariant());
    const Orden o = guardarOrden(ordenCompleta(c));
    // Dropped after the order is saved, so the order itself is intact and just the reading of its
    // part lines fails.
    SQLiteService::database().execute(QStringLiteral("DROP TABLE repuestos_orden"));
    LogCapture log;
    const QString texto = PdfProbe::text(ReciboService::generarReciboPdf(o, TallerConfig{}));
    QVERIFY(texto.contains(QStringLiteral("ORD-20240115-007")));
    QVERIFY(!texto.contains(QStringLiteral("Repuestos y Servicios")));
    // Exactly one line: the failure is logged once and not passed on to the caller. The capture
    // starts after the drop, so nothing from the setup is counted.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error al obtener repuestos de orden: ")));
}

// Supplies main() and runs the slots. The moc include comes last because the class is declared in
// this source file and its generated code needs that declaration.
QTEST_MAIN(TestReciboService)
#include "tst_recibo_service.moc"

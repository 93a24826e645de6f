/*
 * Runs the receipt tool as a separate process and checks its exit status, its printed output and
 * the PDF it leaves. initTestCase writes orders 7 and 8 through the database services, closes the
 * database and copies it to a folder of its own; the tests then work on that copy through m_db.
 * The receipt and error tests take a digest of the copy before and after the run, so a change of
 * one byte fails them. cleanupTestCase looks at both folders at the end, so a leftover from an
 * earlier run is found there.
 */
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "support/archivos_prueba.h"
#include "support/pdf_probe.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

namespace {

// The status -1 stands for a run that gave no usable exit code; the tests expect 0, 1 or 2, so it
// matches none of them.
struct Resultado {
    int codigo = -1;
    QString salida;
    QString errores;
};

// Waits up to two minutes for the tool. When it does not start or does not finish in time, the
// result is the default one: -1 and two empty texts.
Resultado ejecutar(const QStringList &args, const QString &carpeta)
{
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral(RECEIPT_PDF_EXE), args);
    if (!p.waitForFinished(120000))
        return {};
    // exitCode() has a meaning only after a normal exit, so a crash is turned into -1, while what
    // the tool had printed is kept for the failure message.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened gives an empty array, which differs from the 32 bytes of a real
// digest.
QByteArray huella(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Hidden entries are listed too, and sorting by name gives a fixed order that can be compared with
// a plain list.
QStringList contenido(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestReceiptPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void escribeElRecibo_data();
    void escribeElRecibo();
    void totalesDeLaOrden_data();
    void totalesDeLaOrden();
    void errores_data();
    void errores();

private:
    // The database copy, the tool's working folder and the PDFs all lie in here, and the folder is
    // deleted with the test object.
    QTemporaryDir m_dir;
    QString m_db;      // a workshop's database, closed, in a folder of its own
    QString m_trabajo; // the tool's working folder
};

void TestReceiptPdf::initTestCase()
{
    // A skip in initTestCase skips all the tests of the class, and m_db stays empty.
    if (!PdfProbe::toolsAvailable())
        QSKIP("poppler-utils and zbar-tools are needed (scripts/setup.sh installs them)");
    QVERIFY(m_dir.isValid());
    // Orders are written through the order operations, which check the rights of "ordenes".
    QVERIFY(SesionPrueba::adminDeFondo());
    {
        TestWorkspace ws;
        // The logo path names a file that is not there: the receipt is still expected to come out,
        // with status 0.
        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Reparaciones Norte"},
                                           {"taller.telefono", "2400 0000"},
                                           {"taller.logo_path", ws.filePath("no-existe.png")}});
        const qint64 cliente =
            SQLiteService::insertCliente({{"nombre", "Marta"}, {"apellido", "Suárez"}, {"telefono", "098 111 222"}});
        const qint64 equipo = SQLiteService::insertEquipo({{"cliente_id", cliente},
                                                           {"tipo", "Notebook"},
                                                           {"marca", "Lenovo"},
                                                           {"created_at", "2024-01-15T09:00:00.000"},
                                                           {"updated_at", "2024-01-15T09:00:00.000"}});
        // The entry date and the id give the number the receipt test looks for: 2024-01-15 and 7
        // make ORD-20240115-007. The device PIN is set so that the test can prove it is not
        // printed.
        SQLiteService::insertOrden({{"id", 7},
                                    {"cliente_id", cliente},
                                    {"equipo_id", equipo},
                                    {"estado", "recepcion"},
                                    {"problema_reportado", "No carga"},
                                    {"fecha_ingreso", "2024-01-15T09:30:00.000"},
                                    {"costo_mano_obra", 1234.5},
                                    {"pin_equipo", "clave-9911"},
                                    {"tipo_autorizacion", "reparacion_directa"}});
        // A part at price zero, which the receipt has to show as $0.00 and not leave out.
        SQLiteService::insertRepuestoOrdenManual(7, QStringLiteral("Cargador"), 1, 0.0);
        // Order 8 owes labour 800 and a part of 217.73, less 50, plus IVA at 15 %: 1 112.89.
        SQLiteService::setMultipleConfigs({{"taller.pais_codigo", "UY"},
                                           {"taller.impuesto_habilitado", "true"},
                                           {"taller.tasa_impuesto", "15.0"}});
        SQLiteService::insertOrden({{"id", 8},
                                    {"cliente_id", cliente},
                                    {"equipo_id", equipo},
                                    {"estado", "recepcion"},
                                    {"fecha_ingreso", "2024-01-15T10:30:00.000"},
                                    {"costo_mano_obra", 800.0},
                                    {"descuento", 50.0}});
        SQLiteService::insertRepuestoOrdenManual(8, QStringLiteral("Pantalla"), 1, 217.73);
        // SQLite may keep recent writes in a side file while a connection is open. Closing first
        // makes the single file copied below complete.
        TestWorkspace::closeDatabase();
        QVERIFY(QDir().mkpath(m_dir.filePath("taller")));
        // The spaces in the name also check that the path travels as one argument.
        m_db = m_dir.filePath("taller/copia del taller.db");
        QVERIFY(QFile::copy(ws.databaseFile(), m_db));
    }
    m_trabajo = m_dir.filePath("trabajo");
    QVERIFY(QDir().mkpath(m_trabajo));
}

// m_db is still empty when initTestCase was skipped or failed before the copy, and then there are
// no folders to look at.
void TestReceiptPdf::cleanupTestCase()
{
    // The tool only reads the database and writes nothing where it runs.
    if (!m_db.isEmpty()) {
        QCOMPARE(contenido(m_dir.filePath("taller")), QStringList{"copia del taller.db"});
        QVERIFY(contenido(m_trabajo).isEmpty());
    }
}

void TestReceiptPdf::escribeElRecibo_data()
{
    QTest::addColumn<QString>("papel");
    // Page width in points, compared after rounding: A4 is 210 mm wide, and 210 / 25.4 × 72 =
    // 595.3, which gives 595.
    QTest::addColumn<double>("ancho");
    QTest::newRow("a4") << "a4" << 595.0;
    QTest::newRow("termica") << "termica" << 227.0;
}

void TestReceiptPdf::escribeElRecibo()
{
    QFETCH(QString, papel);
    QFETCH(double, ancho);
    const QByteArray antes = huella(m_db);
    const QString salida = m_dir.filePath("recibo " + papel + ".pdf");
    const Resultado r = ejecutar({"--db", m_db, "--orden", "7", "--paper", papel, "--out", salida}, m_trabajo);
    QVERIFY2(r.codigo == 0, qPrintable(r.errores));
    QVERIFY(r.salida.contains("ORD-20240115-007"));
    QCOMPARE(huella(m_db), antes);

    QCOMPARE(PdfProbe::pageCount(salida), 1);
    QCOMPARE(qRound(PdfProbe::pageSizes(salida).value(0).width()), qRound(ancho));
    const QString texto = PdfProbe::text(salida);
    for (const char *esperado :
         {"Reparaciones Norte", "Tel: 2400 0000", "ORD-20240115-007", "Marta", "Lenovo", "No carga",
          "Autoriza reparación directa", "Cargador", "$0.00", "$1,234.50", "1150077"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    // The receipt carries the customer's first name but not the surname, and the device PIN may
    // appear neither on paper nor in what the tool prints.
    QVERIFY(!texto.contains("Suárez"));
    QVERIFY(!texto.contains("9911"));
    QVERIFY(!(r.salida + r.errores).contains("9911"));
}

// The receipt's TOTAL is what the order owes: its discount and tax on both papers.
void TestReceiptPdf::totalesDeLaOrden_data()
{
    QTest::addColumn<QString>("papel");
    QTest::newRow("a4") << "a4";
    QTest::newRow("termica") << "termica";
}

void TestReceiptPdf::totalesDeLaOrden()
{
    QFETCH(QString, papel);
    const QString salida = m_dir.filePath("totales " + papel + ".pdf");
    const Resultado r = ejecutar({"--db", m_db, "--orden", "8", "--paper", papel, "--out", salida}, m_trabajo);
    QVERIFY2(r.codigo == 0, qPrintable(r.errores));
    // Runs of blanks between a label and its amount are collapsed, so that "TOTAL      $1,112.89"
    // becomes "TOTAL $1,112.89", and empty lines are dropped.
    QStringList lineas;
    for (const QString &l : PdfProbe::text(salida, true).split(QLatin1Char('\n')))
        if (const QString t = l.simplified(); !t.isEmpty())
            lineas << t;
    // Whole lines are compared, so the Subtotal line cannot pass for the TOTAL one. The sums:
    // 800.00 + 217.73 = 1,017.73; less 50.00 leaves 967.73; 15 % of that is 145.1595, shown as
    // 145.16; the total is 1,112.89.
    for (const char *esperada : {"Mano de Obra $800.00", "Repuestos $217.73", "Subtotal $1,017.73",
                                 "Descuento -$50.00", "IVA (15%) $145.16", "TOTAL $1,112.89"})
        QVERIFY2(lineas.contains(QString::fromUtf8(esperada)), qPrintable(QString::fromUtf8(esperada) + " en:\n" +
                                                                          lineas.join('\n')));
}

// Words that begin with @ stand for paths under m_dir and are replaced in errores(). Status 2 rows
// are refused while the arguments are read; status 1 rows have valid arguments and fail at the
// database, the order or the output file.
void TestReceiptPdf::errores_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");

    const QString out = QStringLiteral("@out");
    // With nothing given, the tool names the first option missing in its own order, which is --db.
    QTest::newRow("sin argumentos") << QStringList{} << 2 << "falta --db";
    QTest::newRow("falta el papel") << QStringList{"--db", "@db", "--orden", "7", "--out", out} << 2 << "falta --paper";
    QTest::newRow("papel desconocido") << QStringList{"--db", "@db", "--orden", "7", "--paper", "laser", "--out", out}
                                       << 2 << "--paper debe ser a4 o termica";
    QTest::newRow("orden no numerica") << QStringList{"--db", "@db", "--orden", "siete", "--paper", "a4", "--out", out}
                                       << 2 << "--orden debe ser un número entero positivo";
    QTest::newRow("orden cero") << QStringList{"--db", "@db", "--orden", "0", "--paper", "a4", "--out", out} << 2
                                << "--orden debe ser un número entero positivo";
    QTest::newRow("argumento de mas") << QStringList{"--db", "@db",   "--orden", "7",    "--paper",
                                                     "a4",   "--out", out,       "extra"}
                                      << 2 << "argumento inesperado: extra";
    QTest::newRow("base inexistente") << QStringList{"--db", "@nada", "--orden", "7", "--paper", "a4", "--out", out}
                                      << 1 << "No existe el archivo de base de datos";
    QTest::newRow("no es una base") << QStringList{"--db", "@texto", "--orden", "7", "--paper", "a4", "--out", out} << 1
                                    << "no es una base de datos de Quorvex Workshop";
    QTest::newRow("orden inexistente") << QStringList{"--db", "@db", "--orden", "999", "--paper", "a4", "--out", out}
                                       << 1 << "no existe la orden 999";
    QTest::newRow("carpeta de salida inexistente")
        << QStringList{"--db", "@db", "--orden", "7", "--paper", "a4", "--out", "@sincarpeta"} << 1
        << "no se pudo escribir";
}

void TestReceiptPdf::errores()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    const QString texto = m_dir.filePath("notas.txt");
    escribirArchivo(texto, "esto no es una base de datos");
    const QString out = m_dir.filePath("error.pdf");
    // The arguments are changed in place through the reference; words that match no placeholder go
    // to the tool as they are.
    for (QString &a : args) {
        if (a == "@db")
            a = m_db;
        else if (a == "@nada")
            a = m_dir.filePath("no-existe.db");
        else if (a == "@texto")
            a = texto;
        else if (a == "@out")
            a = out;
        else if (a == "@sincarpeta")
            a = m_dir.filePath("no/hay/carpeta.pdf");
    }
    const QByteArray antes = huella(m_db);
    const Resultado r = ejecutar(args, m_trabajo);
    QCOMPARE(r.codigo, codigo);
    QVERIFY2(r.errores.contains(mensaje), qPrintable(r.errores));
    QVERIFY(!QFile::exists(out));
    // SQLite creates a missing file when it opens one for writing, so a mistyped path must not
    // leave a new empty database behind.
    QVERIFY(!QFile::exists(m_dir.filePath("no-existe.db")));
    QCOMPARE(huella(m_db), antes);
}

QTEST_MAIN(TestReceiptPdf)
#include "tst_receipt_pdf.moc"

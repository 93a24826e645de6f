/*
 * Checks that a receipt comes out of a printer the same as the PDF made by the receipt service,
 * and that the print dialog flow reports its outcome through a callback. Painting is tested on a
 * QPrinter that writes PDF files, which are then probed for page count, page size and text. The
 * dialog tests first queue an action with alAbrirDialogo and then make the call that opens the
 * dialog, because the action can only run while that modal dialog is processing events. The output
 * files share one temporary directory, and initTestCase prepares the session and the fonts before
 * the other tests run.
 */
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/records/taller_config.h"
#include "modules/ordenes/services/recibo_painter.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/recibo_printer.h"
#include "core/records/orden.h"
#include "support/log_capture.h"
#include "support/archivos_prueba.h"
#include "support/pdf_probe.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

namespace {

// Builds a fixed receipt in memory, without a database. The figures fit together: two connectors
// at 25.0 make the 50.0 of parts, and with 1234.5 of labour the total printed is $1,284.50.
// `papel` is stored as the workshop's printer type, "a4" or "termica" in these tests.
ReciboDocumento documento(const QString &papel)
{
    ReciboDocumento d;
    d.orden.id = 7;
    d.orden.numeroOrden = QStringLiteral("ORD-20240115-007");
    d.orden.fechaIngreso = QDateTime(QDate(2024, 1, 15), QTime(10, 30));
    d.orden.clienteNombre = QStringLiteral("Ana");
    d.orden.costoManoObra = 1234.5;
    d.orden.repuestos = {{QStringLiteral("Conector"), 2, 25.0}};
    d.orden.costoRepuestos = 50.0;
    d.taller.nombreTaller = QStringLiteral("Taller Centro");
    d.taller.tipoImpresora = papel;
    d.generadoEn = QDateTime(QDate(2024, 1, 15), QTime(11, 0));
    return d;
}

// Runs `fn` on the print dialog once it is showing.
void alAbrirDialogo(std::function<void(QPrintDialog *)> fn)
{
    // The zero timer fires in the event loop that the modal dialog runs, so this has to be called
    // before the dialog opens. If no print dialog is the active modal widget yet, it queues itself
    // again. `fn` is captured by value so that it outlives this call and each retry.
    QTimer::singleShot(0, [fn] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            alAbrirDialogo(fn);
            return;
        }
        fn(dialog);
    });
}

} // namespace

class TestReciboPrinter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mismoDibujoQueElPdf_data();
    void mismoDibujoQueElPdf();
    void otroPapelSeAjusta();
    void dialogoCancelado();
    void dialogoAceptadoImprime();
    void ordenSinIdNoAbreDialogo();

private:
    QTemporaryDir m_dir;
};

void TestReciboPrinter::initTestCase()
{
    // A skip in initTestCase skips the whole class, so a machine without the tools reports skipped
    // tests and not failed ones.
    if (!PdfProbe::toolsAvailable())
        QSKIP("poppler-utils are needed (scripts/setup.sh installs them)");
    QVERIFY(m_dir.isValid());
    // Orders are written through the order operations, which check the rights of "ordenes".
    QVERIFY(SesionPrueba::adminDeFondo());
    ReciboPainter::cargarFuentes();
}

void TestReciboPrinter::mismoDibujoQueElPdf_data()
{
    QTest::addColumn<QString>("papel");
    QTest::newRow("a4") << "a4";
    QTest::newRow("termica") << "termica";
}

// Printing paints the same routine onto the printer: the printed page and the PDF carry the same
// page size and the same text in the same places.
void TestReciboPrinter::mismoDibujoQueElPdf()
{
    QFETCH(QString, papel);
    const ReciboDocumento d = documento(papel);
    const QString pdf = m_dir.filePath(papel + "_servicio.pdf");
    escribirArchivo(pdf, ReciboService::generarRecibo(d));

    const QString impreso = m_dir.filePath(papel + "_impreso.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(impreso);
    // The page is set up before painting starts, as a QPrinter applies a new page size only to
    // pages that have not begun. The next test leaves this call out and chooses its own paper.
    ReciboPainter::configurarPagina(printer, d);
    ReciboPrinter::imprimirEn(printer, d);

    QCOMPARE(PdfProbe::pageCount(impreso), 1);
    QCOMPARE(PdfProbe::pageSizes(impreso), PdfProbe::pageSizes(pdf));
    QCOMPARE(PdfProbe::text(impreso, true), PdfProbe::text(pdf, true));
    // 1234.5 of labour plus 50.0 of parts. Comparing the two files alone would also pass if both
    // carried the same wrong total.
    QVERIFY(PdfProbe::text(impreso).contains(QStringLiteral("$1,284.50")));
}

// A paper the user picks in the dialog keeps the whole receipt on one page of that paper.
void TestReciboPrinter::otroPapelSeAjusta()
{
    const ReciboDocumento d = documento(QStringLiteral("a4"));
    const QString impreso = m_dir.filePath("carta.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(impreso);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    ReciboPrinter::imprimirEn(printer, d);
    QCOMPARE(PdfProbe::pageCount(impreso), 1);
    // Letter is 8.5 by 11 inches, which at 72 points per inch gives 612 by 792. The document asks
    // for "a4", so this size shows that imprimirEn keeps the paper already set on the printer.
    // value(0) yields an invalid size for an empty list, so the comparison fails without an
    // out-of-range access.
    QCOMPARE(PdfProbe::pageSizes(impreso).value(0), QSizeF(612, 792));
    const QString texto = PdfProbe::text(impreso);
    QVERIFY(texto.contains(QStringLiteral("Taller Centro")));
    QVERIFY(texto.contains(QStringLiteral("Generado por Taller Centro")));
}

void TestReciboPrinter::dialogoCancelado()
{
    TestWorkspace ws;
    const qint64 cliente = SQLiteService::insertCliente({{"nombre", "Ana"}, {"apellido", "P"}});
    const qint64 equipo = SQLiteService::insertEquipo({{"cliente_id", cliente},
                                                       {"tipo", "Celular"},
                                                       {"created_at", "2024-01-15T10:00:00.000"},
                                                       {"updated_at", "2024-01-15T10:00:00.000"}});
    const qint64 id = SQLiteService::insertOrden(
        {{"cliente_id", cliente}, {"equipo_id", equipo}, {"fecha_ingreso", "2024-01-15T10:30:00.000"}});
    const Orden o = Orden::fromMap(*SQLiteService::getOrdenById(id));

    QWidget pagina;
    LogCapture log;
    bool llamado = false;
    // Starts with a text so that the std::nullopt expected below can only come from the callback.
    std::optional<QString> error = QStringLiteral("sin llamar");
    QString titulo;
    alAbrirDialogo([&](QPrintDialog *dialog) {
        titulo = dialog->windowTitle();
        dialog->reject();
    });
    ReciboPrinter::generarYMostrarRecibo(&pagina, o, ReciboService::leerTallerConfig(),
                                         [&](const std::optional<QString> &e) {
                                             llamado = true;
                                             error = e;
                                         });
    // Checked without waiting: when the dialog is rejected, the callback has to run before
    // generarYMostrarRecibo returns. Cancelling counts as a normal end, so it passes no error and
    // logs none.
    QVERIFY(llamado);
    QCOMPARE(error, std::nullopt);
    QCOMPARE(titulo, QStringLiteral("Imprimir recibo"));
    for (const QString &l : log.lines())
        QVERIFY2(!l.startsWith(QStringLiteral("Error en generarYMostrarRecibo")), qPrintable(l));
}

// Accepting the dialog paints the receipt on the chosen printer (here the dialog's print-to-file
// destination) off the UI thread and then reports back.
void TestReciboPrinter::dialogoAceptadoImprime()
{
    const QString archivo = m_dir.filePath("desde_dialogo.pdf");
    bool aArchivo = false;
    alAbrirDialogo([&](QPrintDialog *dialog) {
        // Never send a job to a real printer of the machine: choose the print-to-file entry.
        auto *destinos = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        // Without the combo box or its PDF entry the index stays -1. The dialog is then rejected,
        // which still triggers the callback and ends the wait below, and aArchivo stays false so
        // that the test is skipped.
        const int pdf = destinos ? destinos->findText(QStringLiteral("Print to File (PDF)")) : -1;
        if (pdf < 0) {
            dialog->reject();
            return;
        }
        destinos->setCurrentIndex(pdf);
        for (QLineEdit *campo : dialog->findChildren<QLineEdit *>())
            if (campo->objectName() == QLatin1String("filename"))
                campo->setText(archivo);
        aArchivo = true;
        dialog->accept();
    });
    bool llamado = false;
    std::optional<QString> error;
    QWidget pagina;
    ReciboPrinter::imprimir(&pagina, documento(QStringLiteral("a4")), [&](const std::optional<QString> &e) {
        llamado = true;
        error = e;
    });
    // The callback arrives only after the painting thread is done, so the event loop is kept
    // running for up to 60 seconds. The file is read after this point, once the job has reported
    // back.
    QTRY_VERIFY_WITH_TIMEOUT(llamado, 60000);
    if (!aArchivo)
        QSKIP("this print dialog offers no print-to-file destination");
    QCOMPARE(error, std::nullopt);
    QCOMPARE(PdfProbe::pageCount(archivo), 1);
    QVERIFY(PdfProbe::text(archivo).contains(QStringLiteral("ORD-20240115-007")));
}

void TestReciboPrinter::ordenSinIdNoAbreDialogo()
{
    TestWorkspace ws;
    LogCapture log;
    std::optional<QString> error;
    // A default Orden has no id. No dialog action is queued here, so a dialog that did open would
    // block the test. The error must come back before the call returns, and the same message must
    // be the single line logged.
    ReciboPrinter::generarYMostrarRecibo(nullptr, Orden{}, TallerConfig{},
                                         [&](const std::optional<QString> &e) { error = e; });
    QVERIFY(error.has_value());
    QCOMPARE(log.lines().size(), 1);
    QCOMPARE(log.lines().first(), QStringLiteral("Error en generarYMostrarRecibo: ") + *error);
    QVERIFY(error->contains(QStringLiteral("no fue guardada")));
}

QTEST_MAIN(TestReciboPrinter)
#include "tst_recibo_printer.moc"

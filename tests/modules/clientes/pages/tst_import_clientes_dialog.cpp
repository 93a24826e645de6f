// The customer import dialog on a real database with real files: choosing a file (read off the UI
// thread), the suggested mapping and the user's changes to it, the preview, the import with its
// progress and counters, the failure view, and the list that reloads when the dialog closes.
#include "clientes_fixture.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "shared/widgets/figure_tile.h"
#include "shared/widgets/wizard_steps.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/whole_text_delegate.h"
#include "support/archivos_prueba.h"
#include "support/dialogo_archivo_prueba.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTimer>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

using namespace clientes;

namespace {

// The dialog with `ruta` as the file the user picks; answers it on the mapping step (or null).
bool elegirArchivo(ImportClientesDialog &d, const QString &ruta)
{
    d.setSelectorArchivo([ruta](QWidget *) { return ruta; });
    d.selectFileButton()->click();
    // The file is read on a worker thread; the answer comes back through the event loop.
    if (!QTest::qWaitFor([&d] { return !d.isBusy(); }, 10000))
        return false;
    return d.pasoActual() == ImportClientesDialog::Mapeo;
}

// A choice in a mapping row, as the user makes it.
void elegir(QComboBox *combo, int indice)
{
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

QStringList encabezadosTabla(QTableWidget *t)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->horizontalHeaderItem(c)->text();
    return out;
}

QStringList filaTabla(QTableWidget *t, int fila)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->item(fila, c)->text();
    return out;
}

QString valorResultado(ImportClientesDialog &d, const char *linea)
{
    QWidget *w = d.currentStepWidget()->findChild<QWidget *>(QString::fromLatin1(linea));
    return w ? w->findChild<QLabel *>(QStringLiteral("valor"))->text() : QString();
}

QString textoResultado(ImportClientesDialog &d, const char *nombre)
{
    auto *l = d.currentStepWidget()->findChild<QLabel *>(QString::fromLatin1(nombre));
    return l ? l->text() : QString();
}

// The notices shown, as the platform's bridge is handed them (a reader on Linux speaks a notice
// as it shows; the kit's filter hands its events on to the handler installed before it).
QStringList g_avisosMostrados;

void anotarAviso(QAccessibleEvent *e)
{
    if (e->type() != QAccessible::ObjectShow)
        return;
    if (QAccessibleInterface *i = e->accessibleInterface(); i && i->role() == QAccessible::Notification)
        g_avisosMostrados << i->text(QAccessible::Name);
}

// The window system hands the wizard the keyboard again (offscreen, the test does it).
void activar(QWidget *w)
{
    if (w)
        QApplication::setActiveWindow(w);
}

} // namespace

class TstImportClientesDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QAccessible::installUpdateHandler(anotarAviso);
        KitAccessibility::install();
        // The toolkit's own file dialog, the one every platform can show.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void importarDesdeLaListaConUnCsv()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        cliente(QStringLiteral("Pedro Viejo"), {{"telefono", "092 111 111"},
                                               {"email", "pedro@otro.uy"},
                                               {"direccion", "Calle vieja"},
                                               {"notas", "vieja"}});
        f.router.go(QStringLiteral("/clientes"));
        auto *page = f.pagina<ClientesPage>();
        QVERIFY(page);
        page->importAction()->trigger();
        ImportClientesDialog *d = page->importDialog();
        QVERIFY(d);
        QVERIFY(d->isModal());
        QCOMPARE(d->pasoActual(), int(ImportClientesDialog::Archivo));
        QCOMPARE(d->primaryButton()->text(), QStringLiteral("Siguiente"));
        QVERIFY(!d->backButton()->isVisible());

        // Mapping: the suggestion, as the six rows show it.
        QVERIFY(elegirArchivo(*d, datoPrueba("clientes", "importar_clientes.csv")));
        QCOMPARE(d->stepIndicator()->accessibleName(), QStringLiteral("Paso 2 de 4: Mapeo"));
        {
            // The dialog's own indicator paints: the first step's circle is done, in the wizards'
            // colour (another widget of the same name once took its place).
            const QImage img = d->stepIndicator()->grab().toImage();
            const QPoint dentroDelPrimerCirculo(d->stepIndicator()->width() / 8, 5);
            const QColor hecho = img.pixelColor(dentroDelPrimerCirculo * img.devicePixelRatio());
            QVERIFY2(std::abs(hecho.hslHue() - d->accent().hslHue()) <= 3, qPrintable(hecho.name()));
        }
        QCOMPARE(d->primaryButton()->text(), QStringLiteral("Continuar"));
        const QList<QPair<QString, QString>> sugerido{{"nombre", "Nombre Completo"}, {"apellido", "Apellido"},
                                                      {"telefono", "Celular"},       {"email", "E-MAIL"},
                                                      {"direccion", "Domicilio"},    {"notas", "Observaciones"}};
        for (const auto &[campo, header] : sugerido) {
            QCOMPARE(d->mappingCombo(campo)->currentText(), header);
            QCOMPARE(d->mapeo().value(campo), std::optional<QString>(header));
        }
        QCOMPARE(d->mappingCombo("nombre")->accessibleName(), QStringLiteral("Nombre"));
        QCOMPARE(d->mappingCombo("telefono")->itemText(0), QStringLiteral("— No tengo esta columna —"));
        QCOMPARE(d->mappingCombo("telefono")->count(), 7);
        QCOMPARE(contarFilas("clientes"), 1);

        // Preview: the mapped fields, the first rows as read.
        d->primaryButton()->click();
        QCOMPARE(d->pasoActual(), int(ImportClientesDialog::VistaPrevia));
        QCOMPARE(d->primaryButton()->text(), QStringLiteral("Importar"));
        QTableWidget *t = d->previewTable();
        QCOMPARE(encabezadosTabla(t),
                 (QStringList{"NOMBRE", "APELLIDO", "TELÉFONO", "EMAIL", "DIRECCIÓN", "NOTAS"}));
        QCOMPARE(t->rowCount(), 5);
        QCOMPARE(filaTabla(t, 0), (QStringList{"Lucía Fernández", "Fernández", "098 765 432", "lucia@correo.uy",
                                               "Av. Italia 123", "Cliente frecuente"}));
        QCOMPARE(filaTabla(t, 2), (QStringList{"", "Sin Nombre", "099 000 000", "", "", ""}));
        QCOMPARE(filaTabla(t, 3).last(), QStringLiteral("Nota con, coma"));
        // Every value is shown whole, e-mails too: a long one wraps inside its cell (anywhere, when
        // it has no blank), the row grows; in a narrow dialog as much as in a wide one.
        QVERIFY(qobject_cast<WholeTextDelegate *>(t->itemDelegate()));
        for (int anchoDialogo : {d->width(), 560}) {
            d->resize(anchoDialogo, d->height());
            QTRY_VERIFY(t->viewport()->width() > 0);
            QApplication::processEvents();
            for (int r = 0; r < t->rowCount(); ++r) {
                for (int c = 0; c < t->columnCount(); ++c) {
                    const QTableWidgetItem *item = t->item(r, c);
                    const QRect celda = t->visualItemRect(item);
                    const int ancho = celda.width() - 2 * WholeTextDelegate::kPaddingX;
                    const QStringList lineas = WholeTextDelegate::lines(item->text(), item->font(), ancho);
                    QCOMPARE(lineas.join(QString()), item->text());
                    const QFontMetrics fm(item->font());
                    for (const QString &l : lineas)
                        QVERIFY2(fm.horizontalAdvance(l.trimmed()) <= ancho, qPrintable(l));
                    QVERIFY2(fm.lineSpacing() * lineas.size() + 2 * WholeTextDelegate::kPaddingY <= celda.height(),
                             qPrintable(item->text()));
                }
            }
        }
        QCOMPARE(contarFilas("clientes"), 1);

        // Import: off the UI thread's way, with progress, then the counters.
        d->primaryButton()->click();
        QVERIFY(d->isBusy());
        QVERIFY(!d->closeButton()->isEnabled());
        QVERIFY(!d->backButton()->isEnabled());
        QVERIFY(d->primaryButton()->isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(d->pasoActual(), int(ImportClientesDialog::Resultado), 10000);
        QVERIFY(!d->isBusy());
        QCOMPARE(d->importProgress()->maximum(), 5);
        QCOMPARE(d->importProgress()->value(), 5);
        // One row of five had no name: the import is incomplete.
        QCOMPARE(textoResultado(*d, "tituloResultado"), QStringLiteral("4 de 5 filas importadas"));
        QCOMPARE(textoResultado(*d, "subtituloResultado"), QStringLiteral("Importación incompleta"));
        QCOMPARE(valorResultado(*d, "nuevos"), QStringLiteral("3"));
        QCOMPARE(valorResultado(*d, "actualizados"), QStringLiteral("1"));
        QCOMPARE(valorResultado(*d, "errores"), QStringLiteral("1"));
        // "Total" counts the rows read; the customers written are told under the tiles.
        QCOMPARE(valorResultado(*d, "total"), QStringLiteral("5"));
        QCOMPARE(d->currentStepWidget()->findChild<QWidget *>(QStringLiteral("resumenResultado"))->findChild<QLabel *>()->text(),
                 QStringLiteral("Total procesado: 4 clientes"));
        // Which row was not imported, by its row in the sheet, and why.
        QStringList filasError;
        for (const QLabel *l : d->findChildren<QLabel *>(QStringLiteral("filaError")))
            filasError << l->text();
        QCOMPARE(filasError, QStringList{QStringLiteral("• Fila 4: El nombre está vacío")});
        QVERIFY(d->findChild<QWidget *>(QStringLiteral("cajaErrores"))->isVisible());
        QCOMPARE(d->primaryButton()->text(), QStringLiteral("Cerrar"));
        QVERIFY(!d->closeButton()->isEnabled());
        QVERIFY(!d->backButton()->isVisible());

        // The rows were written; the list shows them once the dialog is closed.
        QCOMPARE(textosColumna(*page->model()), QStringList{"Pedro Viejo"});
        const QVariantMap pedro = db().rawQuery(QStringLiteral("SELECT * FROM clientes WHERE telefono = '092 111 111'")).first();
        QCOMPARE(pedro.value("nombre"), QVariant(QStringLiteral("Pedro Existente")));
        QCOMPARE(pedro.value("direccion"), QVariant(QStringLiteral("Calle vieja")));
        QCOMPARE(pedro.value("notas"), QVariant(QStringLiteral("Actualizado")));
        const QVariantMap sofia = db().rawQuery(QStringLiteral("SELECT * FROM clientes WHERE nombre = 'Sofía Rodríguez'")).first();
        QVERIFY(sofia.value("email").isNull()); // "sofia@correo" is no e-mail address
        d->primaryButton()->click();
        QTRY_VERIFY(!page->importDialog());
        // Each customer by name and surname (the file repeats some surnames in its name column).
        QCOMPARE(textosColumna(*page->model()), (QStringList{"Lucía Fernández Fernández", "Martín Pereira",
                                                             "Pedro Existente Gómez", "Sofía Rodríguez Rodríguez"}));
        QCOMPARE(page->counterBadge()->text(), QStringLiteral("4"));
    }

    void archivoCanceladoOIlegible_data()
    {
        QTest::addColumn<QString>("archivo");
        // The reason shown on the step, under the button (as the product import shows it).
        QTest::addColumn<QString>("motivo");
        QTest::newRow("diálogo cancelado") << "" << "";
        QTest::newRow("archivo vacío") << "vacio.csv" << "El archivo está vacío o no tiene datos";
        QTest::newRow("libro que no se puede abrir")
            << "roto.xlsx" << "El archivo «roto.xlsx» no es un libro de Excel válido";
    }
    void archivoCanceladoOIlegible()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, motivo);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        QString ruta;
        if (archivo == QStringLiteral("vacio.csv"))
            ruta = escribirArchivo(f.ws.filePath(archivo), QByteArray());
        else if (!archivo.isEmpty())
            ruta = escribirArchivo(f.ws.filePath(archivo), "esto no es un libro");
        bool llamado = false;
        ImportClientesDialog d([&] { llamado = true; });
        d.show();
        QVERIFY(!elegirArchivo(d, ruta));
        QCOMPARE(d.pasoActual(), int(ImportClientesDialog::Archivo));
        // A refusal of the picked file: orange.
        QCOMPARE(textosBarras(&d).last(), QStringLiteral("No se pudo leer el archivo"));
        QCOMPARE(ultimaBarra(&d)->kind(), QStringLiteral("warning"));
        const QString mostrado = d.fileError()->text();
        QVERIFY2(motivo.isEmpty() ? mostrado.isEmpty() : mostrado.startsWith(motivo), qPrintable(mostrado));
        QCOMPARE(d.fileError()->isVisibleTo(&d), !motivo.isEmpty());
        QVERIFY(d.selectFileButton()->isEnabled());
        // "Siguiente" does nothing here.
        d.primaryButton()->click();
        QCOMPARE(d.pasoActual(), int(ImportClientesDialog::Archivo));
        QVERIFY(!llamado);
    }

    void nombreSinColumnaNoAvanza()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportClientesDialog d([] {});
        d.show();
        QVERIFY(elegirArchivo(d, datoPrueba("clientes", "importar_clientes.csv")));
        QComboBox *nombre = d.mappingCombo("nombre");
        elegir(nombre, 0);
        QCOMPARE(nombre->currentIndex(), -1);
        QCOMPARE(nombre->placeholderText(), QStringLiteral("Elegí una columna (obligatorio)"));
        QCOMPARE(d.mappingCombo("notas")->placeholderText(), QStringLiteral("No tengo esta columna"));
        QCOMPARE(d.mapeo().value("nombre"), std::nullopt);
        d.primaryButton()->click();
        QCOMPARE(d.pasoActual(), int(ImportClientesDialog::Mapeo));
        QCOMPARE(textosBarras(&d).last(), QStringLiteral("El campo \"Nombre\" es obligatorio"));
        elegir(nombre, 2); // "Apellido"
        d.primaryButton()->click();
        QCOMPARE(d.pasoActual(), int(ImportClientesDialog::VistaPrevia));
        QCOMPARE(filaTabla(d.previewTable(), 0).first(), QStringLiteral("Fernández"));
    }

    void atrasConservaElMapeoYOtroArchivoLoReemplaza()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportClientesDialog d([] {});
        d.show();
        QVERIFY(elegirArchivo(d, datoPrueba("clientes", "importar_clientes.csv")));
        elegir(d.mappingCombo("apellido"), 0);
        elegir(d.mappingCombo("notas"), 5); // "Domicilio"
        d.primaryButton()->click();
        QCOMPARE(encabezadosTabla(d.previewTable()), (QStringList{"NOMBRE", "TELÉFONO", "EMAIL", "DIRECCIÓN", "NOTAS"}));
        QCOMPARE(filaTabla(d.previewTable(), 0).last(), QStringLiteral("Av. Italia 123"));

        d.backButton()->click();
        QCOMPARE(d.pasoActual(), int(ImportClientesDialog::Mapeo));
        QCOMPARE(d.mappingCombo("apellido")->currentIndex(), -1);
        QCOMPARE(d.mappingCombo("notas")->currentText(), QStringLiteral("Domicilio"));
        QCOMPARE(d.mapeo().value("apellido"), std::nullopt);

        d.backButton()->click();
        QCOMPARE(d.pasoActual(), int(ImportClientesDialog::Archivo));
        const QString otro = escribirArchivo(f.ws.filePath(QStringLiteral("otro.csv")), "Cliente,Notas\r\nAna,x\r\n");
        QVERIFY(elegirArchivo(d, otro));
        QCOMPARE(d.mappingCombo("nombre")->currentText(), QStringLiteral("Cliente"));
        QCOMPARE(d.mappingCombo("notas")->currentText(), QStringLiteral("Notas"));
        QCOMPARE(d.mappingCombo("apellido")->currentIndex(), -1);
        QCOMPARE(d.mappingCombo("nombre")->count(), 3);
    }

    void encabezadosRepetidosYFilasCortas()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString ruta =
            escribirArchivo(f.ws.filePath(QStringLiteral("dobles.csv")), "Nombre,Tel,Nombre\r\nAna,099,Otra\r\nBeto\r\n");
        ImportClientesDialog d([] {});
        d.show();
        QVERIFY(elegirArchivo(d, ruta));
        QComboBox *nombre = d.mappingCombo("nombre");
        QCOMPARE(nombre->itemText(1), QStringLiteral("Nombre"));
        QCOMPARE(nombre->itemText(3), QStringLiteral("Nombre"));
        // Either "Nombre" maps to the first column of that text.
        elegir(nombre, 3);
        QCOMPARE(d.mapeo().value("nombre"), std::optional<QString>(QStringLiteral("Nombre")));
        d.primaryButton()->click();
        QCOMPARE(encabezadosTabla(d.previewTable()), (QStringList{"NOMBRE", "TELÉFONO"}));
        QCOMPARE(filaTabla(d.previewTable(), 0), (QStringList{"Ana", "099"}));
        QCOMPARE(filaTabla(d.previewTable(), 1), (QStringList{"Beto", "-"}));
        d.primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(d.pasoActual(), int(ImportClientesDialog::Resultado), 10000);
        QCOMPARE(valorResultado(d, "total"), QStringLiteral("2"));
        QCOMPARE(db().rawQuery(QStringLiteral("SELECT nombre FROM clientes ORDER BY nombre")).size(), 2);
        QCOMPARE(db().rawQuery(QStringLiteral("SELECT nombre FROM clientes WHERE nombre = 'Otra'")).size(), 0);
    }

    // Both imports run on the kit's wizard: the same steps, colour, buttons and result tiles.
    void mismoAsistenteQueLosProductos()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportClientesDialog clientes([] {});
        ImportProductosDialog productos([] {});
        for (WizardDialog *w : {static_cast<WizardDialog *>(&clientes), static_cast<WizardDialog *>(&productos)}) {
            QCOMPARE(w->steps()->accessibleName(), QStringLiteral("Paso 1 de 4: Archivo"));
            QCOMPARE(w->accent(), clientes.accent());
            QCOMPARE(w->backButton()->text(), QStringLiteral("Volver"));
            QCOMPARE(w->primaryButton()->text(), QStringLiteral("Siguiente"));
        }
        const std::unique_ptr<QWidget> cifras(WizardDialog::importTiles(4, 3, 1, 0, nullptr));
        QStringList nombres;
        for (const FigureTile *t : cifras->findChildren<FigureTile *>())
            nombres << t->accessibleName();
        QCOMPARE(nombres, (QStringList{"Total: 4", "Nuevos: 3", "Actualizados: 1"}));
    }

    // Both wizards end on one result page: a file with a failed row is an incomplete import, told
    // by how many of the rows read went in, and "Total" counts the rows read.
    void resultadoDeAmbosAsistentes_data()
    {
        QTest::addColumn<bool>("productos");
        QTest::addColumn<bool>("conFallida");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo"); // empty: none
        QTest::addColumn<QString>("errores");   // empty: no tile
        QTest::addColumn<QString>("oido");      // the outcome a screen reader is told
        for (const bool productos : {false, true}) {
            const char *quien = productos ? "productos" : "clientes";
            QTest::addRow("%s, una fila de 5 falla", quien)
                << productos << true << "4 de 5 filas importadas" << "Importación incompleta" << "1"
                << "4 de 5 filas importadas. Importación incompleta. 1 fila(s) no pudieron importarse (datos "
                   "inválidos).";
            QTest::addRow("%s, todas entran", quien)
                << productos << false << "¡Importación completada!" << "" << "" << "¡Importación completada!";
        }
    }
    void resultadoDeAmbosAsistentes()
    {
        QFETCH(bool, productos);
        QFETCH(bool, conFallida);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QFETCH(QString, errores);
        QFETCH(QString, oido);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        // Five data rows; the third has no name when one must fail.
        QByteArray csv = productos ? "nombre,codigo_interno,precio_venta\r\n" : "Nombre,Telefono\r\n";
        for (int i = 1; i <= 5; ++i) {
            const QByteArray nombre = conFallida && i == 3 ? QByteArray() : "Fila " + QByteArray::number(i);
            csv += nombre + (productos ? ",COD-" : ",099 000 00") + QByteArray::number(i) +
                   (productos ? ",10\r\n" : "\r\n");
        }
        const QString ruta = escribirArchivo(f.ws.filePath(QStringLiteral("cinco.csv")), csv);
        std::unique_ptr<ImportWizard> w;
        if (productos)
            w = std::make_unique<ImportProductosDialog>([] {});
        else
            w = std::make_unique<ImportClientesDialog>([] {});
        w->setSelectorArchivo([ruta](QWidget *) { return ruta; });
        w->show();
        g_avisosMostrados.clear();
        w->selectFileButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->step(), 1, 10000);
        w->primaryButton()->click();
        QCOMPARE(w->step(), 2);
        w->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->step(), 3, 10000);
        QTRY_VERIFY(!w->isBusy());
        QCOMPARE(contarFilas(productos ? "inventario" : "clientes"), conFallida ? 4 : 5);

        QWidget *pagina = w->resultContent();
        auto *encabezado = pagina->findChild<QLabel *>(QStringLiteral("tituloResultado"));
        QVERIFY(encabezado);
        QCOMPARE(encabezado->text(), titulo);
        auto *sub = pagina->findChild<QLabel *>(QStringLiteral("subtituloResultado"));
        QCOMPARE(sub ? sub->text() : QString(), subtitulo);
        const auto cifra = [pagina](const QString &nombre) {
            auto *t = pagina->findChild<FigureTile *>(nombre);
            return t ? t->value() : QString();
        };
        QCOMPARE(cifra(QStringLiteral("total")), QStringLiteral("5"));
        QCOMPARE(cifra(QStringLiteral("nuevos")), conFallida ? QStringLiteral("4") : QStringLiteral("5"));
        QCOMPARE(cifra(QStringLiteral("errores")), errores);
        // An incomplete import never says it was completed.
        if (conFallida)
            for (QLabel *l : pagina->findChildren<QLabel *>())
                QVERIFY2(!l->text().contains(QStringLiteral("completada")), qPrintable(l->text()));
        QCOMPARE(w->steps()->failed(), false);
        // The focus stays on "Cerrar": the heading is a notification that tells the whole outcome.
        QAccessibleInterface *aviso = QAccessible::queryAccessibleInterface(encabezado);
        QCOMPARE(aviso->role(), QAccessible::Notification);
        QCOMPARE(aviso->text(QAccessible::Name), oido);
        QVERIFY(encabezado->isVisible());
        QCOMPARE(g_avisosMostrados, QStringList{oido});
    }

    void textoDelTotal_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero") << 0 << "Total procesado: 0 clientes";
        QTest::newRow("uno") << 1 << "Total procesado: 1 cliente";
        QTest::newRow("dos") << 2 << "Total procesado: 2 clientes";
    }
    void textoDelTotal()
    {
        QFETCH(int, total);
        QFETCH(QString, texto);
        QCOMPARE(ImportClientesDialog::textoTotal(total), texto);
    }

    void importacionFallidaYCerrarLlamaIgual()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString ruta = escribirArchivo(f.ws.filePath(QStringLiteral("se_borra.csv")), "Nombre\r\nAna\r\n");
        int llamadas = 0;
        ImportClientesDialog d([&] { ++llamadas; });
        d.show();
        QVERIFY(elegirArchivo(d, ruta));
        d.primaryButton()->click();
        // The file is read again by the import: gone by then.
        QVERIFY(QFile::remove(ruta));
        d.primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(d.pasoActual(), int(ImportClientesDialog::Resultado), 10000);
        QCOMPARE(textoResultado(d, "tituloResultado"), QStringLiteral("Error al importar"));
        QVERIFY(textoResultado(d, "mensajeError").startsWith(QStringLiteral("Error al procesar el archivo: ")));
        // The result step shows the failure: red with a cross, not the done green.
        QCOMPARE(d.stepIndicator()->accessibleName(), QStringLiteral("Paso 4 de 4: Resultado (error)"));
        {
            const QImage img = d.stepIndicator()->grab().toImage();
            const QPoint dentroDelUltimoCirculo(d.stepIndicator()->width() * 7 / 8, 5);
            QCOMPARE(img.pixelColor(dentroDelUltimoCirculo * img.devicePixelRatio()).name(), QStringLiteral("#ef4444"));
        }
        QVERIFY(!d.closeButton()->isEnabled());
        // Escape does not leave the result step either.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QCOMPARE(llamadas, 0);
        d.primaryButton()->click();
        QCOMPARE(llamadas, 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(contarFilas("clientes"), 0);
    }

    void sinDatosNiNombreCuentaComoErrores()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString soloEncabezado = escribirArchivo(f.ws.filePath(QStringLiteral("encabezado.csv")), "Nombre,Telefono\r\n");
        ImportClientesDialog d([] {});
        d.show();
        QVERIFY(elegirArchivo(d, soloEncabezado));
        d.primaryButton()->click();
        QCOMPARE(d.previewTable()->rowCount(), 0);
        d.primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(d.pasoActual(), int(ImportClientesDialog::Resultado), 10000);
        QCOMPARE(textoResultado(d, "mensajeError"), QStringLiteral("El archivo está vacío o no tiene datos"));
    }

    void cerrarSinImportarNoLlama()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        bool llamado = false;
        ImportClientesDialog d([&] { llamado = true; });
        d.show();
        QVERIFY(elegirArchivo(d, datoPrueba("clientes", "importar_clientes.csv")));
        QVERIFY(d.closeButton()->isEnabled());
        d.closeButton()->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!llamado);
        QCOMPARE(contarFilas("clientes"), 0);
    }

    void ayudaDelMapeo()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportClientesDialog d([] {});
        d.show();
        QVERIFY(elegirArchivo(d, datoPrueba("clientes", "importar_clientes.csv")));
        QCOMPARE(d.helpBox()->accessibleName(),
                 QStringLiteral("¿No entendés qué hacer? Click acá para ver el manual con ejemplos."));
        d.helpBox()->click();
        QDialog *ayuda = d.helpDialog();
        QVERIFY(ayuda);
        QCOMPARE(ayuda->windowTitle(), QStringLiteral("¿Cómo funciona?"));
        QPushButton *entendido = nullptr;
        for (QPushButton *b : ayuda->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Entendido"))
                entendido = b;
        QVERIFY(entendido);
        entendido->click();
        QTRY_VERIFY(!d.helpDialog());
        QCOMPARE(d.pasoActual(), int(ImportClientesDialog::Mapeo));
    }

    // "Seleccionar archivo" by the keyboard: a file read leaves the focus on the mapping's first
    // field (the button is gone with its step); a cancelled choice, back on the button.
    void archivoPorTecladoDejaElFoco_data()
    {
        QTest::addColumn<bool>("elige");
        QTest::newRow("a file read") << true;
        QTest::newRow("the choice cancelled") << false;
    }
    void archivoPorTecladoDejaElFoco()
    {
        QFETCH(bool, elige);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportClientesDialog d([] {});
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QString ruta = elige ? datoPrueba("clientes", "importar_clientes.csv") : QString();
        d.setSelectorArchivo([ruta](QWidget *) { return ruta; });
        d.selectFileButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.selectFileButton(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!d.isBusy(), 10000);
        QCOMPARE(d.pasoActual(), int(elige ? ImportClientesDialog::Mapeo : ImportClientesDialog::Archivo));
        QWidget *esperado = elige ? static_cast<QWidget *>(d.mappingCombo("nombre")) : d.selectFileButton();
        QTRY_COMPARE(QApplication::focusWidget(), esperado);
    }

    // A file chosen in the real file dialog, by the keyboard: whenever the window system gives
    // the wizard the keyboard back (as the dialog closes, before the dialog's window is gone;
    // while the file is read; or only once the mapping shows), the wizard is the active window
    // with the mapping's first field focused, and Tab moves on from there. Several times over,
    // for both imports.
    void elMapeoTrasElDialogoDeArchivosTieneElFoco_data()
    {
        QTest::addColumn<bool>("productos");
        QTest::addColumn<int>("momento"); // 0: as the dialog closes, 1: while reading, 2: after
        for (const bool productos : {false, true})
            for (int momento = 0; momento < 3; ++momento)
                QTest::addRow("%s, %s", productos ? "productos" : "clientes",
                              momento == 0   ? "al cerrarse"
                              : momento == 1 ? "mientras lee"
                                             : "tras mostrarse")
                    << productos << momento;
    }
    void elMapeoTrasElDialogoDeArchivosTieneElFoco()
    {
        QFETCH(bool, productos);
        QFETCH(int, momento);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString ruta = escribirArchivo(f.ws.filePath(QStringLiteral("datos.csv")),
                                             productos ? "nombre,codigo_interno,precio_venta\r\nCable,C-1,10\r\n"
                                                       : "Nombre,Telefono\r\nAna,099 000 001\r\n");
        QWidget ventana;
        ventana.resize(1000, 760);
        ventana.show();
        activar(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        for (int vez = 0; vez < 4; ++vez) {
            ImportWizard *w = productos ? static_cast<ImportWizard *>(new ImportProductosDialog([] {}, &ventana))
                                        : new ImportClientesDialog([] {}, &ventana);
            const std::unique_ptr<ImportWizard> borrar(w);
            w->open();
            activar(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(QApplication::focusWidget(), w->selectFileButton());
            const QPointer<ImportWizard> vivo(w);
            responderDialogoArchivo(ruta, [vivo, momento](QFileDialog *d) {
                if (momento == 0)
                    activar(vivo);
                else if (momento == 1)
                    QObject::connect(d, &QObject::destroyed, qApp, [vivo] { QTimer::singleShot(0, qApp, [vivo] { activar(vivo); }); });
            });
            QTest::keyClick(w->selectFileButton(), Qt::Key_Space);
            QTRY_COMPARE_WITH_TIMEOUT(w->pasoActual(), int(ImportWizard::Mapeo), 10000);
            QTRY_VERIFY(!w->isBusy());
            if (momento == 2)
                activar(w);
            QTRY_VERIFY(w->isActiveWindow());
            const QList<QComboBox *> combos = w->currentStepWidget()->findChildren<QComboBox *>();
            QVERIFY(!combos.isEmpty());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(combos.first()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *siguiente = QApplication::focusWidget();
            QVERIFY(siguiente && siguiente != combos.first() && w->isAncestorOf(siguiente));
            w->reject();
        }
    }

    void sinDerechoDeCrearNoSeOfrece()
    {
        Fixture f;
        QVERIFY(f.entrarComoTecnico({.ver = true, .editar = true, .eliminar = true}));
        f.router.go(QStringLiteral("/clientes"));
        auto *page = f.pagina<ClientesPage>();
        QVERIFY(page);
        QVERIFY(!page->importAction()->isVisible());
        // Even driven directly, the import writes nothing without the right.
        ImportClientesDialog d([] {});
        d.show();
        QVERIFY(elegirArchivo(d, datoPrueba("clientes", "importar_clientes.csv")));
        d.primaryButton()->click();
        d.primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(d.pasoActual(), int(ImportClientesDialog::Resultado), 10000);
        QCOMPARE(textoResultado(d, "tituloResultado"), QStringLiteral("Error al importar"));
        QCOMPARE(contarFilas("clientes"), 0);
    }
};

QTEST_MAIN(TstImportClientesDialog)
#include "tst_import_clientes_dialog.moc"

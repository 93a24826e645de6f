// The product import wizard driven end to end from the inventory page on a real database: with
// the program's own template, with a workbook saved by LibreOffice, and with a stock count that
// carries no prices; the mapping, the preview, the counts, the failed rows and the rows stored.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "inventario_ui_fixture.h"
#include "modules/inventario/models/asistente_importacion_productos.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/figure_tile.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/wizard_steps.h"
#include "support/bd_prueba.h"
#include "core/regional/formato_moneda.h"
#include "shell/theme/text_contrast_probe.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace InventarioUi;
using namespace InventarioFixture;
using Svc = ImportExportProductosService;

namespace {

std::optional<Producto> producto(const QString &codigo)
{
    const RowList r = SQLiteService::database().rawQuery("SELECT * FROM inventario WHERE codigo_interno = ?", {codigo});
    return r.isEmpty() ? std::nullopt : std::optional<Producto>(Producto::fromMap(r.first()));
}

void elegirColumna(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

QString valor(ImportProductosDialog *d, const QString &tarjeta)
{
    auto *c = d->resultContent()->findChild<FigureTile *>(tarjeta.toLower());
    return c ? c->value() : QStringLiteral("<sin tarjeta>");
}

QStringList filasConError(ImportProductosDialog *d)
{
    QStringList out;
    for (QLabel *l : d->resultContent()->findChildren<QLabel *>(QStringLiteral("filaError")))
        out << l->text();
    return out;
}

QStringList titulos(QTableWidget *t)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->horizontalHeaderItem(c)->text();
    return out;
}

} // namespace

class TstImportProductosDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_recargas = 0;

    // The wizard opened from the inventory page with `archivo` as the file the picker answers.
    ImportProductosDialog *abrir(Fixture &f, const QString &archivo)
    {
        InventarioPage *page = f.abrirInventario();
        if (!page)
            return nullptr;
        QTest::mouseClick(page->botonImportar(), Qt::LeftButton);
        auto *d = qobject_cast<ImportProductosDialog *>(page->dialogoAbierto());
        if (d) {
            d->setSelectorArchivo([archivo](QWidget *) { return archivo; });
            d->setCarpetaTemplate(m_dir.path());
        }
        return d;
    }

    // "Seleccionar archivo", waiting for the file to be read.
    bool leer(ImportProductosDialog *d)
    {
        QTest::mouseClick(d->selectFileButton(), Qt::LeftButton);
        for (int i = 0; i < 1000 && d->isBusy(); ++i)
            QTest::qWait(10);
        return !d->isBusy() && d->step() == AsistenteImportacionProductos::Mapeo;
    }

    // "Continuar" then "Importar", waiting for the result.
    void importar(ImportProductosDialog *d)
    {
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QCOMPARE(d->step(), int(AsistenteImportacionProductos::VistaPrevia));
        QCOMPARE(d->primaryButton()->text(), QStringLiteral("Importar"));
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        // While the file is read and written nothing else can be started or closed.
        QVERIFY(d->isBusy());
        QVERIFY(d->primaryButton()->isBusy());
        QVERIFY(!d->closeButton()->isEnabled());
        QVERIFY(!d->backButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(d->step(), int(AsistenteImportacionProductos::Resultado), 10000);
    }

private Q_SLOTS:
    void initTestCase() { documentosDePrueba(); }

    // The program's own template: seven of eight columns found, the description mapped by hand,
    // the preview, three new products stored, and "Cerrar" reloads the list.
    void plantillaDeExtremoAExtremo()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString plantilla = m_dir.filePath("template_productos_quorvex.xlsx");
        ImportProductosDialog *d = abrir(f, plantilla);
        QVERIFY(d);
        QCOMPARE(d->steps()->accessibleName(), QStringLiteral("Paso 1 de 4: Archivo"));
        QCOMPARE(d->primaryButton()->text(), QStringLiteral("Siguiente"));
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton); // does nothing on the file step
        QCOMPARE(d->step(), 0);

        QTest::mouseClick(d->botonTemplate(), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(plantilla));
        QVERIFY(textosBarras(d).contains("Template guardado en: " + plantilla));

        QVERIFY(leer(d));
        QCOMPARE(d->steps()->accessibleName(), QStringLiteral("Paso 2 de 4: Mapeo"));
        const QString cola = QStringLiteral("Verificá que sean correctas y ajustá si es necesario.");
        // Our own template maps every column by itself.
        QCOMPARE(d->mappingStatus()->text(), "Detectamos 8 de 8 columnas automáticamente. " + cola);
        QCOMPARE(d->mappingCombo("descripcion")->currentText(), QStringLiteral("descripcion"));
        elegirColumna(d->mappingCombo("descripcion"), "Sin mapear");
        QCOMPARE(d->mappingStatus()->text(), "Detectamos 7 de 8 columnas automáticamente. " + cola);
        elegirColumna(d->mappingCombo("descripcion"), "descripcion");
        QCOMPARE(d->mappingStatus()->text(), "Detectamos 8 de 8 columnas automáticamente. " + cola);
        QVERIFY(!d->requiredWarning()->isVisible());

        // The name is required.
        elegirColumna(d->mappingCombo("nombre"), "Sin mapear");
        QVERIFY(d->requiredWarning()->isVisible());
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QCOMPARE(d->step(), int(AsistenteImportacionProductos::Mapeo));
        QVERIFY(textosBarras(d).contains("El campo \"Nombre\" es obligatorio"));
        elegirColumna(d->mappingCombo("nombre"), "nombre");

        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QTableWidget *t = d->previewTable();
        QCOMPARE(titulos(t), (QStringList{"Nombre", "Descripción", "Código / SKU", "Stock actual", "Stock mínimo",
                                          "Precio de compra", "Precio de venta", "Ubicación"}));
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->item(0, 0)->text(), QStringLiteral("Cable HDMI 2m"));
        QCOMPARE(t->item(2, 6)->text(), textoMoneda(70.0));
        QCOMPARE(d->previewFooter()->text(), QStringLiteral("3 filas de vista previa mostradas"));
        // Back keeps the mapping as the user left it.
        QTest::mouseClick(d->backButton(), Qt::LeftButton);
        QCOMPARE(d->mappingCombo("descripcion")->currentText(), QStringLiteral("descripcion"));

        importar(d);
        QCOMPARE(valor(d, "Total"), QStringLiteral("3"));
        QCOMPARE(valor(d, "Nuevos"), QStringLiteral("3"));
        QCOMPARE(valor(d, "Actualizados"), QStringLiteral("0"));
        QCOMPARE(valor(d, "Errores"), QStringLiteral("<sin tarjeta>"));
        QVERIFY(!d->closeButton()->isEnabled()); // the result step ends only through "Cerrar"
        QCOMPARE(contarFilas("inventario"), 3);
        const Producto ram = *producto("RAM-DDR4-8G");
        QCOMPARE(ram.nombre, QStringLiteral("Memoria RAM DDR4 8GB"));
        QCOMPARE(ram.descripcion, std::optional<QString>("Módulo RAM DDR4 2666MHz"));
        QCOMPARE(ram.stockActual, 5);
        QCOMPARE(ram.stockMinimo, 2);
        QCOMPARE(ram.precioCompra, std::optional<double>(28.0));
        QCOMPARE(ram.precioVenta, 45.0);
        QCOMPARE(ram.ubicacion, std::optional<QString>("Estante B3"));

        QPointer<ImportProductosDialog> vivo(d);
        QCOMPARE(d->primaryButton()->text(), QStringLiteral("Cerrar"));
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(!vivo || !vivo->isVisible());
        QCOMPARE(f.page<InventarioPage>()->contador()->text(), QStringLiteral("3 productos"));
    }

    // The preview at the smallest window: a column title too wide for its column ends in "…" (its
    // tooltip holds it whole), and the prices read as the workshop writes amounts, not "5.5".
    void vistaPreviaConTitulosYMontosLegibles()
    {
        Fixture f;
        f.stack.resize(900, 650);
        QVERIFY(f.entrarComoAdmin());
        const QString archivo = m_dir.filePath(QStringLiteral("precios.csv"));
        QFile csv(archivo);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("nombre,codigo,stock_actual,stock_minimo,precio_compra,precio_venta,ubicacion,descripcion\n"
                  "Bateria iPad 9,BAT-IPAD9,7,2,5.5,12,Estante A1,Original\n");
        csv.close();
        ImportProductosDialog *d = abrir(f, archivo);
        QVERIFY(d);
        QVERIFY(leer(d));
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QCOMPARE(d->step(), int(AsistenteImportacionProductos::VistaPrevia));
        QTableWidget *t = d->previewTable();
        QTest::qWait(50);

        const QStringList todos = titulos(t);
        const int compra = int(todos.indexOf(QStringLiteral("Precio de compra")));
        const int venta = int(todos.indexOf(QStringLiteral("Precio de venta")));
        QVERIFY(compra >= 0 && venta >= 0);
        QCOMPARE(t->item(0, compra)->text(), textoMoneda(5.5));
        QCOMPARE(t->item(0, venta)->text(), textoMoneda(12.0));
        QVERIFY(t->item(0, compra)->text() != QStringLiteral("5.5"));

        // What the header paints: each title whole within its column, or cut with "…" (the table
        // as narrow as a title no longer fits).
        t->setMaximumWidth(480);
        QTest::qWait(50);
        QHeaderView *cabecera = t->horizontalHeader();
        const QRect zona(cabecera->mapTo(d, QPoint(0, 0)), cabecera->size());
        int cortados = 0;
        QStringList faltas;
        for (const TextContrastProbe::Sample &m : TextContrastProbe::measure(d)) {
            if (!zona.contains(m.box.center()))
                continue;
            const int col = cabecera->logicalIndexAt(cabecera->mapFrom(d, m.box.center()));
            QVERIFY(col >= 0);
            const QString titulo = todos.at(col);
            if (m.text.endsWith(QChar(0x2026))) {
                ++cortados;
                if (!titulo.startsWith(m.text.chopped(1)))
                    faltas << m.text;
            } else if (const int ancho = cabecera->fontMetrics().horizontalAdvance(m.text);
                       m.text != titulo || ancho > cabecera->sectionSize(col)) {
                faltas << QStringLiteral("%1 (%2 px in %3)").arg(m.text).arg(ancho).arg(cabecera->sectionSize(col));
            }
            QCOMPARE(t->horizontalHeaderItem(col)->toolTip(), titulo);
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral(", "))));
        QVERIFY2(cortados > 0, "some title is too wide for its column");
    }

    // The result says by its counts first whether rows failed: an import where some rows failed
    // is not shown as completed; one where every row failed says that none went in.
    void resultadoCuentaLasFilas_data()
    {
        QTest::addColumn<int>("buenas");
        QTest::addColumn<int>("malas");
        QTest::addColumn<QString>("icono");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo"); // empty: none
        QTest::newRow("todas entran") << 3 << 0 << "check_circle"
                                      << "¡Importación completada!"
                                      << "";
        QTest::newRow("7 de 9 fallan") << 2 << 7 << "warning"
                                       << "2 de 9 filas importadas"
                                       << "Importación incompleta";
        QTest::newRow("ninguna entra") << 0 << 3 << "error"
                                       << "0 de 3 filas importadas"
                                       << "No se importó ninguna fila";
    }
    void resultadoCuentaLasFilas()
    {
        QFETCH(int, buenas);
        QFETCH(int, malas);
        QFETCH(QString, icono);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        // A row without a name is not imported.
        QStringList lineas{QStringLiteral("nombre,codigo_interno,stock_actual,precio_venta")};
        for (int i = 0; i < malas; ++i)
            lineas << QStringLiteral(",MAL-%1,5,10").arg(i);
        for (int i = 0; i < buenas; ++i)
            lineas << QStringLiteral("Producto %1,BUE-%1,5,10").arg(i);
        const QString archivo = m_dir.filePath(QStringLiteral("resultado_%1_%2.csv").arg(buenas).arg(malas));
        QFile csv(archivo);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(lineas.join(QStringLiteral("\r\n")).toUtf8());
        csv.close();

        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportProductosDialog *d = abrir(f, archivo);
        QVERIFY(d);
        QVERIFY(leer(d));
        importar(d);
        QCOMPARE(contarFilas("inventario"), buenas);
        QWidget *r = d->resultContent();
        auto *marca = r->findChild<ThemeIcon *>(QStringLiteral("iconoResultado"));
        auto *encabezado = r->findChild<QLabel *>(QStringLiteral("tituloResultado"));
        QVERIFY(marca && encabezado);
        QCOMPARE(marca->name(), icono);
        QCOMPARE(encabezado->text(), titulo);
        auto *sub = r->findChild<QLabel *>(QStringLiteral("subtituloResultado"));
        QCOMPARE(sub ? sub->text() : QString(), subtitulo);
        // "Total" counts the rows read.
        QCOMPARE(valor(d, "Total"), QString::number(buenas + malas));
        QCOMPARE(valor(d, "Errores"), malas ? QString::number(malas) : QStringLiteral("<sin tarjeta>"));
        QCOMPARE(filasConError(d).size(), malas);
        // Nothing of the result says "completada" while rows failed.
        if (malas)
            for (QLabel *l : r->findChildren<QLabel *>())
                QVERIFY2(!l->text().contains(QStringLiteral("completada")), qPrintable(l->text()));
    }

    // A price list saved by LibreOffice (a title row, an empty row, then the table): the header
    // row is found, the preview shows five rows, good rows are stored and bad rows are listed.
    void libroDeLibreOffice()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportProductosDialog *d = abrir(f, datoPrueba("inventario", "catalogo_libreoffice.xlsx"));
        QVERIFY(d);
        QVERIFY(leer(d));
        QCOMPARE(d->mappingCombo("nombre")->currentText(), QStringLiteral("Artículo"));
        QCOMPARE(d->mappingCombo("codigo_interno")->currentText(), QStringLiteral("Código"));
        QCOMPARE(d->mappingCombo("precio_venta")->currentText(), QStringLiteral("Precio venta"));
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QCOMPARE(d->previewTable()->rowCount(), 5);
        QCOMPARE(d->previewTable()->item(2, 2)->text(), QStringLiteral("007"));
        QTest::mouseClick(d->backButton(), Qt::LeftButton);
        importar(d);

        const int guardados = contarFilas("inventario");
        QVERIFY(guardados > 0);
        QCOMPARE(valor(d, "Nuevos"), QString::number(guardados));
        const QStringList errores = filasConError(d);
        // "Total" counts the rows read: those stored and those not imported.
        QCOMPARE(valor(d, "Total"), QString::number(guardados + errores.size()));
        QCOMPARE(valor(d, "Errores"), QString::number(errores.size()));
        // The empty row (11) and the name of blanks only (12) are among them, with their reason,
        // by the row numbers the spreadsheet shows.
        QVERIFY(errores.filter(QRegularExpression("^• Fila 11: ")).size() == 1);
        QVERIFY(errores.filter(QRegularExpression("^• Fila 12: ")).size() == 1);
        QVERIFY(d->resultContent()->findChild<QWidget *>("cajaErrores")->isVisible());
        const Producto cable = *producto("CAB-01");
        QCOMPARE(cable.nombre, QStringLiteral("Cable HDMI 2m"));
        QCOMPARE(cable.stockActual, 15);
        QCOMPARE(cable.precioVenta, 9.9);
        QCOMPARE(cable.descripcion, std::optional<QString>("Actualiza el guardado"));
        const RowList bateria =
            SQLiteService::database().rawQuery("SELECT * FROM inventario WHERE nombre = 'Batería genérica'");
        QCOMPARE(bateria.size(), 1);
        QCOMPARE(Producto::fromMap(bateria.first()).precioVenta, 15.75);
    }

    // A stock count without prices: the products it names are updated in their stock only, and
    // its row with an unknown code (which would create a product without a price) is an error.
    void conteoDeStockSinPrecios()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString plantilla = *Svc::crearTemplateExcel(m_dir.path());
        MapeoProductos todo;
        for (const QString &c : Svc::campos())
            todo.insert(c, c);
        Svc::aplicarImportacion(Svc::prepararImportacion(plantilla, todo));
        const double precioCable = producto("CAB-HDMI-2M")->precioVenta;

        ImportProductosDialog *d = abrir(f, datoPrueba("inventario", "conteo_libreoffice.xlsx"));
        QVERIFY(d);
        QVERIFY(leer(d));
        QCOMPARE(d->mappingCombo("nombre")->currentText(), QStringLiteral("Producto"));
        QCOMPARE(d->mappingCombo("codigo_interno")->currentText(), QStringLiteral("Código"));
        QCOMPARE(d->mappingCombo("stock_actual")->currentText(), QStringLiteral("Cantidad"));
        QCOMPARE(d->mappingCombo("precio_venta")->currentText(), QStringLiteral("Sin mapear"));
        importar(d);

        QCOMPARE(valor(d, "Actualizados"), QStringLiteral("3"));
        QCOMPARE(valor(d, "Nuevos"), QStringLiteral("0"));
        QCOMPARE(valor(d, "Errores"), QStringLiteral("1"));
        const QStringList errores = filasConError(d);
        QCOMPARE(errores.size(), 1);
        QVERIFY2(errores.first().startsWith("• Fila 4: "), qPrintable(errores.first()));
        QCOMPARE(contarFilas("inventario"), 3);
        QVERIFY(!producto("NUEVO-1"));
        QCOMPARE(producto("CAB-HDMI-2M")->stockActual, 25);
        QCOMPARE(producto("RAM-DDR4-8G")->stockActual, 0);
        QCOMPARE(producto("SSD-480")->stockActual, 7);
        QCOMPARE(producto("CAB-HDMI-2M")->precioVenta, precioCable);
        QCOMPARE(producto("SSD-480")->ubicacion, std::optional<QString>("Estante B1"));
    }

    // A cancelled picker, a file that is no spreadsheet, and an import whose file vanished:
    // each says so, and "Cerrar" after a failed import still reloads the list.
    void fallos()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ImportProductosDialog *d = abrir(f, QString());
        QVERIFY(d);
        QTest::mouseClick(d->selectFileButton(), Qt::LeftButton);
        QVERIFY(textosBarras(d).contains("No se pudo leer el archivo"));
        QCOMPARE(ultimaBarra(d)->kind(), QStringLiteral("warning"));
        QCOMPARE(d->step(), 0);

        const QString basura = escribirArchivo(m_dir.filePath("basura.xlsx"), "no soy un libro");
        d->setSelectorArchivo([basura](QWidget *) { return basura; });
        QVERIFY(!leer(d));
        QCOMPARE(d->step(), 0);
        QVERIFY(!d->findChild<QLabel *>("errorArchivo")->text().isEmpty());

        QFile::copy(*Svc::crearTemplateExcel(m_dir.path()), m_dir.filePath("se_va.xlsx"));
        const QString seVa = m_dir.filePath("se_va.xlsx");
        d->setSelectorArchivo([seVa](QWidget *) { return seVa; });
        QVERIFY(leer(d));
        QFile::remove(seVa);
        importar(d);
        QVERIFY(d->steps()->failed());
        QVERIFY(d->resultContent()
                    ->findChild<QLabel *>("mensajeError")
                    ->text()
                    .startsWith("Error al procesar el archivo: "));
        QCOMPARE(contarFilas("inventario"), 0);
        // A product stored meanwhile shows once "Cerrar" has reloaded the list.
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Otro"}, {"precio_venta", 1.0}});
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QCOMPARE(f.page<InventarioPage>()->contador()->text(), QStringLiteral("1 producto"));
    }

    // One row to preview: the count under the table is singular.
    void vistaPreviaDeUnaFila()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString csv =
            escribirArchivo(m_dir.filePath("una.csv"), "nombre,codigo_interno,precio_venta\r\nCable,C-1,10");
        ImportProductosDialog *d = abrir(f, csv);
        QVERIFY(d);
        QVERIFY(leer(d));
        QTest::mouseClick(d->primaryButton(), Qt::LeftButton);
        QCOMPARE(d->previewTable()->rowCount(), 1);
        QCOMPARE(d->previewFooter()->text(), QStringLiteral("1 fila de vista previa mostrada"));
    }
};

QTEST_MAIN(TstImportProductosDialog)
#include "tst_import_productos_dialog.moc"

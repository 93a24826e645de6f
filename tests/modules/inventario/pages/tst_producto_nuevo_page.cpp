// The product editor on a real database, driven as a user drives it: the field rules and their
// messages, the code checked against the whole inventory, the margin line, saving and deleting,
// and the photo stored as a byte copy in the photo folder, replaced, removed, and never a file
// outside that folder deleted.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "inventario_ui_fixture.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "modules/inventario/widgets/barcode_listener_field.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/picture_tile.h"
#include "shared/widgets/text_field.h"
#include "support/confirmacion_prueba.h"
#include "support/bd_prueba.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace InventarioUi;
using namespace InventarioFixture;

namespace {

std::optional<Producto> productoConNombre(const QString &nombre)
{
    const RowList r = SQLiteService::database().rawQuery("SELECT * FROM inventario WHERE nombre = ?", {nombre});
    return r.isEmpty() ? std::nullopt : std::optional<Producto>(Producto::fromMap(r.first()));
}

Producto productoPorId(qint64 id)
{
    return Producto::fromMap(SQLiteService::database().rawQuery("SELECT * FROM inventario WHERE id = ?", {id}).first());
}

void llenar(TextField *campo, const QString &texto)
{
    escribir(campo->lineEdit(), texto);
}

void llenarValido(ProductoNuevoPage *p, const QString &nombre)
{
    llenar(p->campoNombre(), nombre);
    llenar(p->campoPrecioVenta(), QStringLiteral("150"));
}

QAction *accion(QMenu *menu, const QString &texto)
{
    for (QAction *a : menu->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

} // namespace

class TstProductoNuevoPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_fotos;

    // The editor reached from the list, as the user reaches it.
    ProductoNuevoPage *abrirNuevo(Fixture &f)
    {
        if (!f.abrirInventario())
            return nullptr;
        f.page<InventarioPage>()->nuevoProducto();
        return f.page<ProductoNuevoPage>();
    }
    ProductoNuevoPage *abrirEdicion(Fixture &f, qint64 id)
    {
        if (!f.abrirInventario())
            return nullptr;
        f.page<InventarioPage>()->editarProducto(productoPorId(id));
        return f.page<ProductoNuevoPage>();
    }
    // A picture the user picks: the picker answers this file.
    QString elegir(const QString &nombre, const QByteArray &bytes)
    {
        const QString ruta = escribirArchivo(m_fotos.filePath(nombre), bytes);
        ProductoNuevoPage::setSelectorFoto([ruta](QWidget *) { return ruta; });
        return ruta;
    }

private Q_SLOTS:
    void initTestCase() { documentosDePrueba(); }

    // The field rules show their messages under the fields, all at once, and nothing is written.
    // Each wrong text is told what is wrong with it: typed, or arriving whole (a paste or an
    // assistive tool that skips the input filter).
    void reglasDeLosCampos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("tecleado");
        QTest::newRow("nombre en blanco") << "nombre"
                                          << "   "
                                          << "El nombre es obligatorio" << true;
        QTest::newRow("venta 0") << "venta"
                                 << "0"
                                 << "Debe ser > 0" << true;
        QTest::newRow("venta vacía") << "venta"
                                     << ""
                                     << "Requerido" << true;
        QTest::newRow("stock vacío") << "stock"
                                     << ""
                                     << "Requerido" << true;
        QTest::newRow("stock de 20 cifras") << "stock"
                                            << "99999999999999999999"
                                            << "Número demasiado grande" << true;
        QTest::newRow("stock con letras") << "stock"
                                          << "doce"
                                          << "Debe ser un número entero" << false;
        QTest::newRow("stock decimal") << "stock"
                                       << "2.5"
                                       << "Debe ser un número entero" << false;
        QTest::newRow("venta con coma tecleada")
            << "venta"
            << "12,5"
            << "El precio de venta debe ser un número entre 0 y 999999999.99, con punto decimal" << true;
    }
    void reglasDeLosCampos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        QFETCH(bool, tecleado);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        QCOMPARE(p->barra()->title(), QStringLiteral("Nuevo Producto"));
        QCOMPARE(p->campoStock()->text(), QStringLiteral("0"));
        QCOMPARE(p->campoStockMinimo()->text(), QStringLiteral("5"));
        llenarValido(p, QStringLiteral("Pantalla"));
        TextField *t = campo == "nombre"  ? p->campoNombre()
                       : campo == "venta" ? p->campoPrecioVenta()
                                          : p->campoStock();
        if (tecleado)
            llenar(t, texto);
        else
            t->lineEdit()->setText(texto);
        QCOMPARE(t->lineEdit()->text(), texto);
        QTest::mouseClick(p->botonGuardar(), Qt::LeftButton);
        QCOMPARE(t->errorText(), mensaje);
        QCOMPARE(contarFilas("inventario"), 0);
        QCOMPARE(f.page<ProductoNuevoPage>(), p);
    }

    // Nuevo Producto, "12,5" as purchase price, Tab to Guardar, Space: the save is refused, the
    // focus goes to the purchase price, whose description tells why (and which the kit announces).
    void guardadoRechazadoLlevaAlCampo()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        QApplication::setActiveWindow(&f.stack);
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        llenarValido(p, QStringLiteral("Pantalla LCD iPhone 12"));
        llenar(p->campoPrecioCompra(), QStringLiteral("12,5"));
        p->botonGuardar()->setFocus();
        QVERIFY(p->botonGuardar()->hasFocus());
        QTest::keyClick(p->botonGuardar(), Qt::Key_Space);
        QTRY_VERIFY2(p->campoPrecioCompra()->lineEdit()->hasFocus(),
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nada");
        const QString motivo =
            QStringLiteral("El precio de compra debe ser un número entre 0 y 999999999.99, con punto decimal");
        QCOMPARE(p->campoPrecioCompra()->errorText(), motivo);
        QCOMPARE(p->campoPrecioCompra()->lineEdit()->accessibleDescription(), motivo);
        QCOMPARE(p->campoPrecioCompra()->messageLabel()->accessibleName(), motivo);
        QCOMPARE(contarFilas("inventario"), 0);
    }

    // A price beyond the amount bounds is refused under its field and nothing is written: typed
    // (the digits of 1e12 pass the input filter) or arriving whole (a pasted or stored text that
    // skipped the filter).
    void preciosFueraDeRango_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("tecleado");
        QTest::addColumn<QString>("mensaje");
        const auto fuera = [](const QString &campo) {
            return campo + " debe ser un número entre 0 y 999999999.99, con punto decimal";
        };
        for (const char *c : {"compra", "venta"}) {
            const QString campo = c == QByteArray("compra") ? "El precio de compra" : "El precio de venta";
            const QString menor = c == QByteArray("compra") ? "Debe ser ≥ 0" : "Debe ser > 0";
            QTest::addRow("%s 1e12 tecleado", c) << c << "1000000000000" << true << fuera(campo);
            QTest::addRow("%s inf", c) << c << "inf" << false << fuera(campo);
            QTest::addRow("%s nan", c) << c << "nan" << false << fuera(campo);
            QTest::addRow("%s 1e308", c) << c << "1e308" << false << fuera(campo);
            QTest::addRow("%s 1e12", c) << c << "1000000000000" << false << fuera(campo);
            QTest::addRow("%s -1", c) << c << "-1" << false << menor;
            QTest::addRow("%s 12,5", c) << c << "12,5" << false << fuera(campo);
            QTest::addRow("%s 12,5 tecleado", c) << c << "12,5" << true << fuera(campo);
        }
    }
    void preciosFueraDeRango()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(bool, tecleado);
        QFETCH(QString, mensaje);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        llenarValido(p, QStringLiteral("Pantalla"));
        TextField *t = campo == "compra" ? p->campoPrecioCompra() : p->campoPrecioVenta();
        if (tecleado)
            llenar(t, texto);
        else
            t->lineEdit()->setText(texto);
        QCOMPARE(t->text(), texto);
        QTest::mouseClick(p->botonGuardar(), Qt::LeftButton);
        QCOMPARE(t->errorText(), mensaje);
        QCOMPARE(contarFilas("inventario"), 0);
        QCOMPARE(f.page<ProductoNuevoPage>(), p);
    }

    // A price stored beyond the bounds before they were checked opens as it is and must be
    // mended before any other change of the product is saved; the row stays as it was.
    void precioGuardadoFueraDeRango()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = SQLiteService::database().rawInsert(
            "INSERT INTO inventario (nombre, precio_venta, created_at, updated_at) VALUES (?, ?, ?, ?)",
            {"Batería", 1e12, "2024-01-01T00:00:00.000", "2024-01-01T00:00:00.000"});
        ProductoNuevoPage *e = abrirEdicion(f, id);
        QVERIFY(e);
        QCOMPARE(e->campoPrecioVenta()->text(), QStringLiteral("1000000000000.00"));
        llenar(e->campoNombre(), QStringLiteral("Batería iPhone"));
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        QCOMPARE(e->campoPrecioVenta()->errorText(),
                 QStringLiteral("El precio de venta debe ser un número entre 0 y 999999999.99, con punto decimal"));
        QCOMPARE(f.page<ProductoNuevoPage>(), e);
        QCOMPARE(productoPorId(id).nombre, QStringLiteral("Batería"));

        llenar(e->campoPrecioVenta(), QStringLiteral("1200"));
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        QCOMPARE(productoPorId(id).nombre, QStringLiteral("Batería iPhone"));
        QCOMPARE(productoPorId(id).precioVenta, 1200.0);
    }

    // Prices keep at most two decimals and must begin with a digit; the stocks take digits only.
    void filtrosDeEntrada()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        llenar(p->campoPrecioCompra(), QStringLiteral("12.345"));
        QCOMPARE(p->campoPrecioCompra()->text(), QStringLiteral("12.34"));
        p->campoPrecioVenta()->lineEdit()->clear();
        p->campoPrecioVenta()->lineEdit()->insert(QStringLiteral(".5"));
        Q_EMIT p->campoPrecioVenta()->lineEdit()->textEdited(p->campoPrecioVenta()->lineEdit()->text());
        QCOMPARE(p->campoPrecioVenta()->text(), QString());
        llenar(p->campoStock(), QStringLiteral("1a2-"));
        QCOMPARE(p->campoStock()->text(), QStringLiteral("12"));
    }

    void lineaDeMargen_data()
    {
        QTest::addColumn<QString>("compra");
        QTest::addColumn<QString>("venta");
        // The box's trend icon stands in the place of the text's mark ("✓ ", "⚠ ").
        QTest::addColumn<QString>("texto"); // empty: hidden
        QTest::newRow("ganancia") << "100"
                                  << "150"
                                  << "Ganancia: $50.00 (50.0%)";
        QTest::newRow("sin ganancia") << "100"
                                      << "100"
                                      << "Sin ganancia";
        QTest::newRow("pérdida") << "100"
                                 << "80"
                                 << "Pérdida: $20.00 (20.0%)";
        QTest::newRow("sin compra") << ""
                                    << "80"
                                    << "";
    }
    void lineaDeMargen()
    {
        QFETCH(QString, compra);
        QFETCH(QString, venta);
        QFETCH(QString, texto);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        llenar(p->campoPrecioCompra(), compra);
        llenar(p->campoPrecioVenta(), venta);
        QCOMPARE(p->cajaMargen()->isVisible(), !texto.isEmpty());
        if (!texto.isEmpty())
            QCOMPARE(p->textoMargen()->text(), texto);
    }

    // A code another product holds is refused with its name, also when that product is on no
    // page the list has loaded; the product's own code passes when it is edited.
    void codigoRepetido()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        guardarProductos(120);
        const qint64 propio = idDeCodigo("C3");
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        QCOMPARE(AppProviders::current().inventario().productos().size(), 50);
        llenarValido(p, QStringLiteral("Nuevo"));
        llenar(p->campoCodigo(), QStringLiteral("C119"));
        QTest::mouseClick(p->botonGuardar(), Qt::LeftButton);
        QCOMPARE(p->campoCodigo()->errorText(), QStringLiteral("Este código ya existe en: Producto 119"));
        QCOMPARE(contarFilas("inventario"), 120);

        {
            RespondedorConfirmacion si(true);
            p->cancelar();
            QTRY_COMPARE(si.preguntas.size(), 1);
        }
        ProductoNuevoPage *e = abrirEdicion(f, propio);
        QVERIFY(e);
        QCOMPARE(e->campoCodigo()->text(), QStringLiteral("C3"));
        QVERIFY(e->validar());
        QCOMPARE(e->campoCodigo()->errorText(), QString());
    }

    // Saving writes the product and closes with true; the list shows it.
    void guardarYEditar()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        llenar(p->campoNombre(), QStringLiteral("  Pantalla LCD  "));
        llenar(p->campoCodigo(), QStringLiteral("LCD-12"));
        llenar(p->campoStock(), QStringLiteral("7"));
        llenar(p->campoPrecioVenta(), QStringLiteral("99.9"));
        QTest::mouseClick(p->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        QVERIFY(f.bars().contains("Producto creado correctamente"));
        const std::optional<Producto> guardado = productoConNombre("Pantalla LCD");
        QVERIFY(guardado);
        QCOMPARE(guardado->codigoInterno, std::optional<QString>("LCD-12"));
        QCOMPARE(guardado->stockActual, 7);
        QCOMPARE(guardado->stockMinimo, 5);
        QCOMPARE(guardado->precioCompra, std::nullopt);
        QCOMPARE(guardado->precioVenta, 99.9);
        QCOMPARE(textosColumna(*f.page<InventarioPage>()->modelo()), QStringList{"Pantalla LCD"});

        ProductoNuevoPage *e = abrirEdicion(f, *guardado->id);
        QVERIFY(e);
        QCOMPARE(e->barra()->title(), QStringLiteral("Editar Producto"));
        QCOMPARE(e->botonGuardar()->text(), QStringLiteral("Actualizar"));
        QCOMPARE(e->campoPrecioVenta()->text(), QStringLiteral("99.90"));
        llenar(e->campoStock(), QStringLiteral("3"));
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        QVERIFY(f.bars().contains("Producto actualizado correctamente"));
        QCOMPARE(productoPorId(*guardado->id).stockActual, 3);
        QCOMPARE(productoPorId(*guardado->id).createdAt, guardado->createdAt);
    }

    // The editor is open on a product while its stock changes elsewhere (3 units taken into an
    // order): saving a new name writes the name only, and the stock stays as it now is. A field
    // the user did change is written; one typed and put back is not.
    void guardarSoloLoQueElUsuarioCambio()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = SQLiteService::insertProducto({{"nombre", "Batería"}, {"stock_actual", 10},
                                                        {"stock_minimo", 2}, {"precio_venta", 120.0},
                                                        {"ubicacion", "A-1"}});
        ProductoNuevoPage *e = abrirEdicion(f, id);
        QVERIFY(e);
        QCOMPARE(e->campoStock()->text(), QStringLiteral("10"));
        SQLiteService::database().execute("UPDATE inventario SET stock_actual = 7, ubicacion = 'B-2' WHERE id = ?",
                                          {id});
        llenar(e->campoNombre(), QStringLiteral("Batería iPhone 12"));
        llenar(e->campoPrecioVenta(), QStringLiteral("135"));
        llenar(e->campoStockMinimo(), QStringLiteral("4"));
        llenar(e->campoStockMinimo(), QStringLiteral("2")); // put back as it was
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        QVERIFY(f.bars().contains("Producto actualizado correctamente"));
        const Producto guardado = productoPorId(id);
        QCOMPARE(guardado.nombre, QStringLiteral("Batería iPhone 12"));
        QCOMPARE(guardado.precioVenta, 135.0);
        QCOMPARE(guardado.stockActual, 7);
        QCOMPARE(guardado.stockMinimo, 2);
        QCOMPARE(guardado.ubicacion, std::optional<QString>("B-2"));
    }

    // Another program holding the file: the save gives up quickly with one Spanish sentence, never
    // the statement, and the form stays as typed.
    void archivoOcupadoDiceQuePasa()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = SQLiteService::insertProducto({{"nombre", "Funda"}, {"precio_venta", 10.0}});
        ProductoNuevoPage *e = abrirEdicion(f, id);
        QVERIFY(e);
        llenar(e->campoNombre(), QStringLiteral("Funda silicona"));
        sqlite3 *otro = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(SQLiteService::databasePath()).constData(), &otro,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otro);
        QCOMPARE(f.page<ProductoNuevoPage>(), e);
        QCOMPARE(ultimaBarra(&f.stack)->text(),
                 QStringLiteral("Error al actualizar producto: La base de datos está ocupada; probá de "
                                "nuevo en unos segundos."));
        QCOMPARE(e->campoNombre()->text(), QStringLiteral("Funda silicona"));
        QCOMPARE(productoPorId(id).nombre, QStringLiteral("Funda"));
    }

    // The photo: a byte copy named "prod_…" in the folder; replaced, the old file goes after the
    // save; removed, the row names none and the file goes.
    void fotoCopiadaReemplazadaYQuitada()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        const QByteArray jpeg = imagen("jpeg", Qt::red, QSize(80, 60)) + QByteArray("cola");
        elegir(QStringLiteral("FOTO.JPG"), jpeg);
        QMenu *menu = p->crearMenuFoto();
        QVERIFY(!accion(menu, "Eliminar foto"));
        accion(menu, "Elegir de galería")->trigger();
        QTRY_VERIFY(p->fotoTile()->hasPicture());
        QCOMPARE(p->fotoTile()->accessibleName(), QStringLiteral("Foto del producto"));
        QVERIFY(archivosEnCarpetaFotos().isEmpty()); // nothing is copied before the save
        llenarValido(p, QStringLiteral("Con foto"));
        QTest::mouseClick(p->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());

        const Producto guardado = *productoConNombre("Con foto");
        QVERIFY(guardado.fotoPath);
        const QString primera = *guardado.fotoPath;
        QCOMPARE(QFileInfo(primera).absolutePath(), FotoProductoHelper::carpetaFotos());
        QVERIFY(QFileInfo(primera).fileName().startsWith("prod_"));
        QVERIFY(primera.endsWith(".jpg"));
        QCOMPARE(leerArchivo(primera), jpeg);

        // Replaced.
        ProductoNuevoPage *e = abrirEdicion(f, *guardado.id);
        QTRY_VERIFY(e->fotoTile()->hasPicture());
        const QByteArray png = imagen("png", Qt::blue);
        elegir(QStringLiteral("otra.png"), png);
        e->elegirFoto();
        QVERIFY(QFileInfo::exists(primera)); // still there until the save
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        const QString segunda = *productoPorId(*guardado.id).fotoPath;
        QVERIFY(segunda != primera);
        QVERIFY(segunda.endsWith(".png"));
        QCOMPARE(leerArchivo(segunda), png);
        QVERIFY(!QFileInfo::exists(primera));
        QCOMPARE(archivosEnCarpetaFotos().size(), 1);

        // "Eliminar foto" and leaving without saving keeps everything.
        e = abrirEdicion(f, *guardado.id);
        accion(e->crearMenuFoto(), "Eliminar foto")->trigger();
        QVERIFY(!e->fotoTile()->hasPicture());
        {
            // The photo's removal would be lost: "Cancelar" asks first.
            RespondedorConfirmacion si(true);
            QTest::mouseClick(e->botonCancelar(), Qt::LeftButton);
            QTRY_COMPARE(si.preguntas.size(), 1);
        }
        QTRY_VERIFY(f.page<InventarioPage>());
        QVERIFY(QFileInfo::exists(segunda));
        QCOMPARE(productoPorId(*guardado.id).fotoPath, std::optional<QString>(segunda));

        // "Eliminar foto" and "Actualizar": no photo, no file.
        e = abrirEdicion(f, *guardado.id);
        accion(e->crearMenuFoto(), "Eliminar foto")->trigger();
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        QCOMPARE(productoPorId(*guardado.id).fotoPath, std::nullopt);
        QVERIFY(archivosEnCarpetaFotos().isEmpty());
    }

    // A stored path outside the photo folder is never deleted, whatever the row says.
    void nuncaFueraDeLaCarpeta()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        QTemporaryDir otra;
        const QString ajena = escribirArchivo(otra.filePath("importante.png"), imagen());
        const qint64 id = SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Foto ajena"}, {"precio_venta", 2.0}, {"foto_path", ajena}});
        ProductoNuevoPage *e = abrirEdicion(f, id);
        QVERIFY(e);
        elegir(QStringLiteral("nueva.png"), imagen("png", Qt::green));
        e->elegirFoto();
        QTest::mouseClick(e->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        QVERIFY(QFileInfo::exists(ajena));
        QVERIFY(productoPorId(id).fotoPath->startsWith(FotoProductoHelper::carpetaFotos()));
    }

    // A save the database refuses leaves no copy behind and keeps the form as typed.
    void guardadoFallidoNoDejaCopia()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        SQLiteService::database().execute(
            "CREATE TRIGGER rechazo BEFORE INSERT ON inventario BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        ProductoNuevoPage *p = abrirNuevo(f);
        QVERIFY(p);
        elegir(QStringLiteral("foto.png"), imagen());
        p->elegirFoto();
        llenarValido(p, QStringLiteral("No entra"));
        QTest::mouseClick(p->botonGuardar(), Qt::LeftButton);
        QCOMPARE(f.page<ProductoNuevoPage>(), p);
        QVERIFY(!p->guardando());
        QVERIFY(p->botonGuardar()->isEnabled());
        QCOMPARE(p->campoNombre()->text(), QStringLiteral("No entra"));
        QVERIFY(archivosEnCarpetaFotos().isEmpty());
        QVERIFY(ultimaBarra(&f.stack)->text().startsWith("Error al crear producto: "));
        QCOMPARE(ultimaBarra(&f.stack)->kind(), QStringLiteral("error"));
    }

    // Deleting from the editor asks first, removes the row and its photo; a product used by an
    // order is refused with the number of orders.
    void eliminarDesdeElEditor()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const QString foto = fotoEnCarpeta("prod_9.png");
        const qint64 id =
            SQLiteService::insertProducto(QVariantMap{{"nombre", "Se va"}, {"precio_venta", 2.0}, {"foto_path", foto}});
        const qint64 usado = SQLiteService::insertProducto(QVariantMap{{"nombre", "Se queda"}, {"precio_venta", 2.0}});
        usarEnOrden(4, usado);

        ProductoNuevoPage *e = abrirEdicion(f, usado);
        QVERIFY(e->botonEliminar());
        QCOMPARE(e->botonEliminar()->toolTip(), QStringLiteral("Eliminar producto"));
        e->confirmarEliminacion();
        QVERIFY(f.bars().contains("No se puede eliminar el producto: lo usa 1 orden."));
        QVERIFY(!e->findChild<ConfirmDialog *>());
        e->cancelar();

        e = abrirEdicion(f, id);
        QTest::mouseClick(e->botonEliminar(), Qt::LeftButton);
        auto *pregunta = e->findChild<ConfirmDialog *>();
        QVERIFY(pregunta);
        QCOMPARE(pregunta->messageLabel()->text(),
                 QStringLiteral("¿Estás seguro de eliminar \"Se va\"?\n\nEsta acción no se puede deshacer."));
        QTest::mouseClick(pregunta->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(f.page<InventarioPage>());
        QVERIFY(f.bars().contains("Producto eliminado correctamente"));
        QCOMPARE(contarFilas("inventario"), 1);
        QVERIFY(!QFileInfo::exists(foto));
    }

    // What stops a deletion after the question shows as what it is: orders that took the product
    // meanwhile as the refusal alone, orange; a failure red, after the page's words. The editor
    // stays, ready for another try.
    void eliminarMuestraLoQueLoDetuvo_data()
    {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("usado entretanto") << "orden" << "No se puede eliminar el producto: lo usa 1 orden."
                                          << "warning";
        QTest::newRow("la base lo rechaza") << "base" << "Error al eliminar producto: Ocurrió un error inesperado."
                                            << "error";
    }
    void eliminarMuestraLoQueLoDetuvo()
    {
        QFETCH(QString, causa);
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = SQLiteService::insertProducto(QVariantMap{{"nombre", "Se queda"}, {"precio_venta", 2.0}});
        ProductoNuevoPage *e = abrirEdicion(f, id);
        QVERIFY(e);
        QTest::mouseClick(e->botonEliminar(), Qt::LeftButton);
        auto *pregunta = e->findChild<ConfirmDialog *>();
        QVERIFY(pregunta);
        if (causa == "orden")
            usarEnOrden(4, id);
        else
            SQLiteService::database().execute(
                "CREATE TRIGGER rechazo BEFORE DELETE ON inventario BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        QTest::mouseClick(pregunta->confirmButton(), Qt::LeftButton);
        QVERIFY(ultimaBarra(&f.stack));
        QCOMPARE(ultimaBarra(&f.stack)->text(), texto);
        QCOMPARE(ultimaBarra(&f.stack)->kind(), tipo);
        QCOMPARE(f.page<ProductoNuevoPage>(), e);
        QVERIFY(!e->guardando());
        QCOMPARE(contarFilas("inventario"), 1);
    }

    // Without the right to delete there is no delete button; without the right to edit, no save.
    void derechosDelEditor()
    {
        Fixture f;
        QVERIFY(f.entrarComoTecnico({.ver = true, .editar = true}));
        const qint64 id = SQLiteService::insertProducto(QVariantMap{{"nombre", "X"}, {"precio_venta", 2.0}});
        ProductoNuevoPage *e = abrirEdicion(f, id);
        QVERIFY(e);
        QVERIFY(!e->botonEliminar());
        QVERIFY(e->botonGuardar()->isEnabled());
    }
};

QTEST_MAIN(TstProductoNuevoPage)
#include "tst_producto_nuevo_page.moc"

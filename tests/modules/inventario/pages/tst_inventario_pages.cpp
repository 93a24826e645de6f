// The inventory list page on a real database, driven as a user drives it: pages loaded as the
// view scrolls, the search and the stock filter in the database, scanner mode, the grid, the
// delete (refused for a product that orders use), export, and what each needs of the user's rights.
#include "inventario_ui_fixture.h"

#include "core/database/sqlite_service_inventario.h"
#include "core/theme/app_fonts.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "modules/inventario/widgets/barcode_listener_field.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "modules/inventario/widgets/producto_card_delegate.h"
#include "modules/inventario/widgets/producto_list_delegate.h"
#include "modules/inventario/widgets/producto_pintura.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/visible_rows_accessible.h"
#include "shell/navigation/app_sidebar.h"
#include "shell/navigation/not_found_page.h"
#include "support/bd_prueba.h"
#include "support/carpeta_solo_lectura.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace InventarioUi;
using namespace InventarioFixture;

namespace {

// 120 products "Producto 000" … "Producto 119" and, after them by name, one that no first page
// holds: "Zócalo especial" with the code "ZZ-999".
void sembrar120()
{
    guardarProductos(120);
    SQLiteService::insertProducto(QVariantMap{{"nombre", "Zócalo especial"},
                                              {"codigo_interno", "ZZ-999"},
                                              {"stock_actual", qint64(0)},
                                              {"precio_venta", 4.0}});
}

void alFinal(QListView *v)
{
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
}

QPushButton *boton(QWidget *dentro, const QString &texto)
{
    for (QPushButton *b : dentro->findChildren<QPushButton *>())
        if (b->text() == texto && b->isVisible())
            return b;
    return nullptr;
}

} // namespace

class TstInventarioPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { documentosDePrueba(); }

    void init() { AppProviders::current(); }

    // Scrolling near the end loads the next page of 50; the counter tells how many of all are
    // shown until every one is.
    void paginasAlDesplazar()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        guardarProductos(120);
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QAbstractItemModelTester tester(page->modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(page->modelo()->productosMostrados(), 50);
        QCOMPARE(page->contador()->text(), QStringLiteral("120 productos"));
        QCOMPARE(page->contadorMostrando()->text(), QStringLiteral("(mostrando 50)"));
        QVERIFY(page->contadorMostrando()->isVisible());

        alFinal(page->lista());
        QTRY_COMPARE(page->modelo()->productosMostrados(), 100);
        QCOMPARE(page->contadorMostrando()->text(), QStringLiteral("(mostrando 100)"));
        alFinal(page->lista());
        QTRY_COMPARE(page->modelo()->productosMostrados(), 120);
        QCOMPARE(page->contador()->text(), QStringLiteral("120 productos"));
        QVERIFY(!page->contadorMostrando()->isVisible());
        QCOMPARE(page->modelo()->rowCount(), 120); // no progress row once everything is loaded
        // Rows in name order without gaps.
        QCOMPARE(page->modelo()->index(119).data().toString(), QStringLiteral("Producto 119"));
    }

    // The search runs in the database: it finds a product no loaded page holds, counts every
    // match, and an empty result shows "No se encontraron productos" without loading pages.
    void busquedaEnLaBase()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        sembrar120();
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QCOMPARE(page->modelo()->filaDeProducto(idDeCodigo("ZZ-999")), -1);

        escribir(page->campoBusqueda(), QStringLiteral("especial"));
        QCOMPARE(textosColumna(*page->modelo()), QStringList{"Zócalo especial"});
        QCOMPARE(page->contador()->text(), QStringLiteral("1 producto encontrado"));
        QVERIFY(!page->contadorMostrando()->isVisible());
        // Capitals and accents aside, as typed either way.
        for (const char *texto : {"ZÓCALO", "zocalo", "ZOCALO ESP"}) {
            escribir(page->campoBusqueda(), QString::fromUtf8(texto));
            QCOMPARE(textosColumna(*page->modelo()), QStringList{"Zócalo especial"});
        }

        escribir(page->campoBusqueda(), QStringLiteral("Producto 1"));
        QCOMPARE(page->contador()->text(), QStringLiteral("20 productos encontrados"));

        escribir(page->campoBusqueda(), QStringLiteral("nada parecido"));
        QCOMPARE(page->modelo()->rowCount(), 0);
        QCOMPARE(page->cuerpo()->state(), ContentStates::State::Empty);
        QCOMPARE(page->cuerpo()->emptyState()->titleLabel()->text(), QStringLiteral("No se encontraron productos"));
        QCOMPARE(page->cuerpo()->emptyState()->textLabel()->text(), QStringLiteral("Intenta con otros filtros"));

        page->campoBusqueda()->clear();
        QCOMPARE(page->contador()->text(), QStringLiteral("121 productos"));
        QCOMPARE(page->modelo()->productosMostrados(), 50);
    }

    // The stock filter counts and lists every product in its state, loaded or not.
    void filtroDeStock()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        // 0 at multiples of 40, 5 (low with minimum 5) at numbers ending in 7, 6 elsewhere.
        guardarProductos(120, [](int i) -> qint64 { return i % 40 == 0 ? 0 : (i % 10 == 7 ? 5 : 6); });
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        FilterChips *chips = page->filtros();
        QCOMPARE(chips->chip(0)->text(), QStringLiteral("Todos"));

        QTest::mouseClick(chips->chip(2), Qt::LeftButton); // "Sin stock"
        QCOMPARE(page->filtro(), FiltroStock::sinStock);
        QCOMPARE(chips->selected(), 2);
        QCOMPARE(textosColumna(*page->modelo()), (QStringList{"Producto 000", "Producto 040", "Producto 080"}));
        QCOMPARE(page->contador()->text(), QStringLiteral("3 productos encontrados"));

        QTest::mouseClick(chips->chip(1), Qt::LeftButton); // "Stock bajo"
        QCOMPARE(page->contador()->text(), QStringLiteral("12 productos encontrados"));
        QVERIFY(textosColumna(*page->modelo()).contains("Producto 117"));

        QTest::mouseClick(chips->chip(0), Qt::LeftButton);
        QCOMPARE(page->contador()->text(), QStringLiteral("120 productos"));
    }

    // Every row of the header band says what it is: a title or a search, never buttons alone;
    // in scanner mode the banner stands where the search stood.
    void filaDeCabeceraConTituloOBusqueda_data()
    {
        QTest::addColumn<bool>("scanner");
        QTest::newRow("search") << false;
        QTest::newRow("scanner mode") << true;
    }
    void filaDeCabeceraConTituloOBusqueda()
    {
        QFETCH(bool, scanner);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        if (scanner)
            page->alternarModoScanner();
        QWidget *fila = page->findChild<QWidget *>(QStringLiteral("pageHeaderTools"));
        QVERIFY(fila && fila->isVisible());
        QStringList dice;
        for (QWidget *w : fila->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            if (auto *campo = qobject_cast<QLineEdit *>(w))
                dice << campo->placeholderText();
            else if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty())
                dice << l->text();
        }
        QVERIFY2(!dice.isEmpty(), "a header row of buttons alone");
        QCOMPARE(dice.first(), scanner ? QStringLiteral("Modo Scanner Activo - Escanea un producto")
                                       : QStringLiteral("Buscar producto o código..."));
        QCOMPARE(page->campoScanner()->isVisible(), scanner);
    }

    // A scanned code is looked up in the whole inventory, exactly: found, its detail opens and
    // the search empties a moment later; not found, an orange bar offers "Crear".
    void escaner()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        sembrar120();
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Minúsculas"}, {"codigo_interno", "abcd"}, {"precio_venta", 1.0}});
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        page->setRetrasoLimpiezaScanner(0);
        QVERIFY(!page->bannerScanner()->isVisible());
        QTest::mouseClick(page->botonScanner(), Qt::LeftButton);
        QVERIFY(page->modoScanner());
        QVERIFY(page->bannerScanner()->isVisible());
        QVERIFY(!page->campoBusqueda()->isVisible());
        QCOMPARE(page->botonScanner()->toolTip(), QStringLiteral("Desactivar modo scanner"));
        QVERIFY(f.bars().contains("Modo scanner activado - Escanea un producto"));

        qint64 reloj = 0;
        page->campoScanner()->setCronometro([&reloj] { return reloj; });
        QLineEdit *campo = page->campoScanner()->lineEdit();
        const auto escanear = [&](const QString &codigo) {
            reloj += 1000;
            for (const QChar c : codigo) {
                reloj += 10;
                QTest::keyClick(campo, c.toLatin1());
            }
            reloj += 10;
            QTest::keyClick(campo, Qt::Key_Return);
        };

        escanear(QStringLiteral("ZZ-999")); // on no loaded page
        QTRY_VERIFY(page->dialogoAbierto());
        auto *detalle = qobject_cast<FormDialog *>(page->dialogoAbierto());
        QVERIFY(detalle);
        QCOMPARE(detalle->titleLabel()->text(), QStringLiteral("Zócalo especial"));
        QVERIFY(f.bars().contains("Producto encontrado: Zócalo especial"));
        QTRY_COMPARE(page->campoScanner()->text(), QString());
        detalle->reject();

        escanear(QStringLiteral("ABCD")); // the same letters in another case are another code
        QTRY_VERIFY(f.bars().contains("Código no encontrado: ABCD"));
        MessageBarItem *aviso = ultimaBarra(&f.stack);
        QVERIFY(aviso->actionButton());
        QCOMPARE(aviso->actionButton()->text(), QStringLiteral("Crear"));
        QCOMPARE(page->campoScanner()->text(), QStringLiteral("ABCD"));
        QTest::mouseClick(aviso->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(f.page<ProductoNuevoPage>());
        QCOMPARE(f.router.location(), QStringLiteral("/inventario/nuevo"));
    }

    // A scanner types its code as one fast burst; X11 flags each key that repeats the one before
    // it as auto-repeat. Every digit belongs to the code all the same.
    void escanerRafagaConRepeticionesMarcadas()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        SQLiteService::insertProducto(QVariantMap{
            {"nombre", "Cargador USB-C"}, {"codigo_interno", "7790001112223"}, {"precio_venta", 12.5}});
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        page->setRetrasoLimpiezaScanner(0);
        QTest::mouseClick(page->botonScanner(), Qt::LeftButton);
        QVERIFY(page->modoScanner());
        qint64 reloj = 5000;
        page->campoScanner()->setCronometro([&reloj] { return reloj; });
        QLineEdit *campo = page->campoScanner()->lineEdit();

        QChar anterior;
        for (const QChar c : QStringLiteral("7790001112223")) {
            reloj += 4;
            QKeyEvent tecla(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c), c == anterior);
            QCoreApplication::sendEvent(campo, &tecla);
            QKeyEvent suelta(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c), c == anterior);
            QCoreApplication::sendEvent(campo, &suelta);
            anterior = c;
        }
        reloj += 4;
        QTest::keyClick(campo, Qt::Key_Return);

        QTRY_VERIFY(page->dialogoAbierto());
        auto *detalle = qobject_cast<FormDialog *>(page->dialogoAbierto());
        QVERIFY(detalle);
        QCOMPARE(detalle->titleLabel()->text(), QStringLiteral("Cargador USB-C"));
        QVERIFY(f.bars().contains("Producto encontrado: Cargador USB-C"));
        QVERIFY(!f.bars().join('\n').contains(QStringLiteral("Código no encontrado")));
        detalle->reject();
    }

    void escanerSinDerechoDeCrearNoOfreceCrear()
    {
        Fixture f;
        QVERIFY(f.entrarComoTecnico({.ver = true}));
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        page->alternarModoScanner();
        page->buscarPorCodigoEscaneado(QStringLiteral("NADA-1"));
        MessageBarItem *aviso = ultimaBarra(&f.stack);
        QVERIFY(aviso);
        QCOMPARE(aviso->text(), QStringLiteral("Código no encontrado: NADA-1"));
        QVERIFY(!aviso->actionButton());
        // Leaving the mode empties the text and brings the search back.
        page->alternarModoScanner();
        QVERIFY(!page->modoScanner());
        QVERIFY(page->campoBusqueda()->isVisible());
        QCOMPARE(page->campoScanner()->text(), QString());
    }

    // A product that an order's part lines use is refused at once with how many orders use it;
    // another one is deleted after the question.
    void eliminarDesdeLaLista()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        guardarProductos(3);
        usarEnOrden(11, idDeCodigo("C0"));
        usarEnOrden(12, idDeCodigo("C0"));
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QListView *lista = page->lista();
        const QRect fila0 = rectFila(lista, 0);
        const QRect borrar0 = page->delegadoLista()->rectEliminar(fila0);
        QVERIFY(borrar0.isValid());

        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, borrar0.center());
        QVERIFY(!page->dialogoAbierto());
        QVERIFY(f.bars().contains("No se puede eliminar el producto: lo usan 2 órdenes."));
        QVERIFY(idDeCodigo("C0") > 0);

        const QRect borrar1 = page->delegadoLista()->rectEliminar(rectFila(lista, 1));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, borrar1.center());
        auto *pregunta = qobject_cast<ConfirmDialog *>(page->dialogoAbierto());
        QVERIFY(pregunta);
        QCOMPARE(pregunta->messageLabel()->text(),
                 QStringLiteral("¿Eliminás \"Producto 001\"? Esta acción no se puede deshacer."));
        QTest::mouseClick(pregunta->confirmButton(), Qt::LeftButton);
        QCOMPARE(idDeCodigo("C1"), -1);
        QCOMPARE(textosColumna(*page->modelo()), (QStringList{"Producto 000", "Producto 002"}));
        QCOMPARE(page->contador()->text(), QStringLiteral("2 productos"));
    }

    // What stops a deletion after the question shows as what it is: orders that took the product
    // meanwhile as the refusal alone, orange; a failure red, after the page's words.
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
        guardarProductos(2);
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QListView *lista = page->lista();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          page->delegadoLista()->rectEliminar(rectFila(lista, 0)).center());
        auto *pregunta = qobject_cast<ConfirmDialog *>(page->dialogoAbierto());
        QVERIFY(pregunta);
        if (causa == "orden")
            usarEnOrden(11, idDeCodigo("C0"));
        else
            SQLiteService::database().execute(
                "CREATE TRIGGER rechazo BEFORE DELETE ON inventario BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        QTest::mouseClick(pregunta->confirmButton(), Qt::LeftButton);
        QVERIFY(ultimaBarra(&f.stack));
        QCOMPARE(ultimaBarra(&f.stack)->text(), texto);
        QCOMPARE(ultimaBarra(&f.stack)->kind(), tipo);
        QVERIFY(idDeCodigo("C0") > 0);
        QCOMPARE(textosColumna(*page->modelo()), (QStringList{"Producto 000", "Producto 001"}));
    }

    // A row's painted "Editar" and "Eliminar" reach the keyboard (F2, Delete, the row's menu by
    // Shift+F10) and screen readers (the row's actions, named with the product), and act on that
    // very row; the row reads with its columns' titles and the stock's state.
    void accionesDeFilaSinRaton_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("accion");
        QTest::newRow("F2") << "tecla"
                            << "editar";
        QTest::newRow("Supr") << "tecla"
                              << "eliminar";
        QTest::newRow("menú, editar") << "menu"
                                      << "editar";
        QTest::newRow("menú, eliminar") << "menu"
                                        << "eliminar";
        QTest::newRow("lector, editar") << "lector"
                                        << "editar";
        QTest::newRow("lector, eliminar") << "lector"
                                          << "eliminar";
    }
    void accionesDeFilaSinRaton()
    {
        QFETCH(QString, como);
        QFETCH(QString, accion);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        guardarProductos(3, [](int i) { return qint64(i == 1 ? 2 : 10); });
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QListView *lista = page->lista();
        rectFila(lista, 1);
        lista->setFocus(Qt::TabFocusReason);
        lista->setCurrentIndex(page->modelo()->index(1));
        QAccessibleInterface *fila = dynamic_cast<VisibleRowsAccessible *>(QAccessible::queryAccessibleInterface(lista))
                                         ->rowInterface(page->modelo()->index(1));
        QVERIFY(fila);
        QVERIFY2(fila->text(QAccessible::Name).contains(QStringLiteral("Stock: 2, bajo, Mín.: 5")),
                 qPrintable(fila->text(QAccessible::Name)));
        QVERIFY(fila->text(QAccessible::Name).startsWith(QStringLiteral("Producto 001, Código: C1, ")));
        const QString nombre =
            (accion == QLatin1String("editar") ? QStringLiteral("Editar") : QStringLiteral("Eliminar")) +
            QStringLiteral(" Producto 001");
        QVERIFY(fila->actionInterface()->actionNames().contains(nombre));
        // The foot line tells the keys while the list has the focus.
        QVERIFY2(static_cast<ActivatableListView *>(lista)->keyHint().contains(QStringLiteral("Mayús+F10")),
                 qPrintable(static_cast<ActivatableListView *>(lista)->keyHint()));

        if (como == QLatin1String("tecla")) {
            QTest::keyClick(lista, accion == QLatin1String("editar") ? Qt::Key_F2 : Qt::Key_Delete);
        } else if (como == QLatin1String("menu")) {
            QTest::keyClick(lista, Qt::Key_F10, Qt::ShiftModifier);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->accessibleName(), QStringLiteral("Acciones: Producto 001"));
            QStringList claves;
            for (QAction *a : menu->actions())
                claves << a->data().toString();
            QCOMPARE(claves, (QStringList{"ver", "editar", "eliminar"}));
            while (menu->activeAction()->data().toString() != accion)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            fila->actionInterface()->doAction(nombre);
        }
        if (accion == QLatin1String("editar")) {
            QTRY_COMPARE(f.router.location(),
                         QStringLiteral("/inventario/editar/") + QString::number(idDeCodigo("C1")));
        } else {
            QTRY_VERIFY(qobject_cast<ConfirmDialog *>(page->dialogoAbierto()));
            QCOMPARE(qobject_cast<ConfirmDialog *>(page->dialogoAbierto())->messageLabel()->text(),
                     QStringLiteral("¿Eliminás \"Producto 001\"? Esta acción no se puede deshacer."));
        }
    }

    // What the page offers follows the user's rights on the inventory; the editor's paths are
    // refused without the right to create or to edit.
    void derechos_data()
    {
        QTest::addColumn<bool>("crear");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("eliminar");
        QTest::newRow("solo ver") << false << false << false;
        QTest::newRow("crear") << true << false << false;
        QTest::newRow("crear y editar") << true << true << false;
        QTest::newRow("todo") << true << true << true;
    }
    void derechos()
    {
        QFETCH(bool, crear);
        QFETCH(bool, editar);
        QFETCH(bool, eliminar);
        Fixture f;
        QVERIFY(f.entrarComoTecnico({.ver = true, .crear = crear, .editar = editar, .eliminar = eliminar}));
        guardarProductos(2);
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QCOMPARE(page->botonNuevo()->isVisible(), crear);
        QCOMPARE(page->botonImportar()->isVisible(), crear && editar);
        QVERIFY(page->botonExportar()->isVisible());
        const QRect fila = rectFila(page->lista(), 0);
        QCOMPARE(page->delegadoLista()->rectEditar(fila).isValid(), editar);
        QCOMPARE(page->delegadoLista()->rectEliminar(fila).isValid(), eliminar);
        // The row offers the same to the keyboard and to screen readers.
        QStringList claves;
        for (const RowAction &a :
             static_cast<ActivatableListView *>(page->lista())->rowActions(page->modelo()->index(0)))
            claves << a.key;
        QStringList esperadas{"ver"};
        if (editar)
            esperadas << "editar";
        if (eliminar)
            esperadas << "eliminar";
        QCOMPARE(claves, esperadas);

        f.router.push(QStringLiteral("/inventario/nuevo"));
        QCOMPARE(f.router.location(), crear ? QStringLiteral("/inventario/nuevo") : QStringLiteral("/inventario"));
        f.router.go(QStringLiteral("/inventario/editar/1"));
        QCOMPARE(f.router.location(), editar ? QStringLiteral("/inventario/editar/1") : QStringLiteral("/inventario"));
    }

    // The editor's path opens the product its id names, whatever product the navigation carries;
    // an id that names no product shows the not-found page.
    void editarAbreElProductoDelCamino_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("llevado");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("sin producto") << "C1" << "" << "Producto 001";
        QTest::newRow("el mismo") << "C1" << "C1" << "Producto 001";
        QTest::newRow("otro producto") << "C2" << "C0" << "Producto 002";
        QTest::newRow("no existe") << "" << "C0" << "";
    }
    void editarAbreElProductoDelCamino()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, llevado);
        QFETCH(QString, nombre);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        guardarProductos(3);
        QVERIFY(f.abrirInventario());
        const qint64 id = codigo.isEmpty() ? 999 : idDeCodigo(codigo);
        PushOptions opciones;
        if (!llevado.isEmpty())
            opciones.extra = QVariant::fromValue(*SQLiteService::getProductoById(idDeCodigo(llevado)));
        const QString camino = QStringLiteral("/inventario/editar/") + QString::number(id);
        f.router.push(camino, opciones);
        QCOMPARE(f.router.location(), camino);
        if (nombre.isEmpty()) {
            QVERIFY(f.page<NotFoundPage>());
            return;
        }
        auto *editor = f.page<ProductoNuevoPage>();
        QVERIFY(editor);
        QCOMPARE(editor->campoNombre()->text(), nombre);
    }

    // The list's columns at the content area of the default window and of the smallest one
    // (1280 and 900 pixels less the side bar): a long code and a location are drawn whole, the
    // columns follow each other inside the row, and only the smallest window leaves out the
    // minimum and the purchase price.
    void columnasAlAncho_data()
    {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<bool>("secundarias");
        QTest::newRow("ventana por defecto") << 1280 << true;
        QTest::newRow("ventana mínima") << 900 << false;
    }
    void columnasAlAncho()
    {
        QFETCH(int, ventana);
        QFETCH(bool, secundarias);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        f.stack.resize(ventana, 650);
        guardarProductos(2);
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QTRY_COMPARE(page->width(), ventana - AppSidebar::kWidth);
        const QRect fila = rectFila(page->lista(), 0);
        const ProductoColumnas c = ProductoColumnas::para(fila);
        const QFontMetrics fm(AppFonts::inter(13));
        // The row draws its code and location 8 pixels short of the column's end.
        QVERIFY2(fm.horizontalAdvance(QStringLiteral("CAB-HDMI-2M")) <= c.codigo.width() - 8,
                 qPrintable(QString::number(c.codigo.width())));
        QVERIFY2(fm.horizontalAdvance(QStringLiteral("Estante A12")) <= c.ubicacion.width() - 8,
                 qPrintable(QString::number(c.ubicacion.width())));
        QCOMPARE(c.minimo.width() > 0, secundarias);
        QCOMPARE(c.compra.width() > 0, secundarias);
        const QList<QRect> orden{c.nombre, c.codigo, c.stock, c.minimo, c.compra, c.venta, c.ubicacion, c.acciones};
        for (qsizetype i = 1; i < orden.size(); ++i)
            QVERIFY(orden.at(i).left() >= orden.at(i - 1).left() + orden.at(i - 1).width());
        QVERIFY(c.nombre.left() >= fila.left() && c.acciones.right() <= fila.right());
    }

    // Codes and prices are never cut: in the list they wrap within their column (a price first
    // takes a smaller size on one line); on a card a price too wide to stand beside the stock badge
    // takes a line of its own, and every cell of the grid grows by that line.
    void codigosYPreciosEnteros_data() { columnasAlAncho_data(); }
    void codigosYPreciosEnteros()
    {
        QFETCH(int, ventana);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        f.stack.resize(ventana, 650);
        const QString codigo = QStringLiteral("SM-S918B-OLED-BLACK-2024");
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Pantalla"},
                                                  {"codigo_interno", codigo},
                                                  {"stock_actual", qint64(3)},
                                                  {"precio_compra", 98765432.1},
                                                  {"precio_venta", 123456789.99}});
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QTRY_COMPARE(page->width(), ventana - AppSidebar::kWidth);
        const QModelIndex i = page->modelo()->index(0);
        const QString venta = i.data(ProductosListModel::PrecioVentaRole).toString();
        QCOMPARE(venta, QStringLiteral("$123,456,789.99"));
        const ProductoColumnas c = ProductoColumnas::para(rectFila(page->lista(), 0));
        struct Texto {
            QString texto;
            QRect rect;
            QFont fuente;
            ProductoPintura::Encaje encaje;
        };
        QList<Texto> textos{{codigo, c.textoCodigo(), ProductoColumnas::fuenteDato(), ProductoPintura::Encaje::Codigo},
                            {venta, c.textoVenta(), ProductoColumnas::fuenteVenta(), ProductoPintura::Encaje::Monto}};
        if (c.compra.width() > 0)
            textos.append({i.data(ProductosListModel::PrecioCompraRole).toString(), c.textoCompra(),
                           ProductoColumnas::fuenteDato(), ProductoPintura::Encaje::Monto});
        for (const Texto &t : textos) {
            const ProductoPintura::Ajuste a = ProductoPintura::ajustarEntero(t.texto, t.fuente, t.rect, t.encaje);
            const QFontMetrics fm(a.fuente);
            QCOMPARE(a.lineas.join(QString()), t.texto);
            QVERIFY2(fm.lineSpacing() * a.lineas.size() <= t.rect.height(), qPrintable(t.texto));
            for (const QString &l : a.lineas)
                QVERIFY2(fm.horizontalAdvance(l) <= t.rect.width(), qPrintable(l));
        }

        guardarCaptura(page, QStringLiteral("inventario_lista_codigo_largo_%1").arg(ventana));

        QTest::mouseClick(page->botonVista(), Qt::LeftButton);
        QTRY_VERIFY(page->grid()->gridSize().width() > 0);
        const int tarjeta = page->grid()->gridSize().width() - 16;
        QVERIFY(!ProductoCardDelegate::precioCabeJunto(venta, 3, tarjeta));
        QCOMPARE(page->grid()->gridSize().height(),
                 int(tarjeta / ProductoCardDelegate::kProporcion) + 16 + ProductoCardDelegate::kAltoLineaPrecio);
        QVERIFY(QFontMetrics(ProductoCardDelegate::fuentePrecio()).horizontalAdvance(venta) <= tarjeta - 24);
        guardarCaptura(page, QStringLiteral("inventario_grid_precio_largo_%1").arg(ventana));

        // A page built while the holder already holds the products measures them too.
        f.router.go(QStringLiteral("/dashboard"));
        page = f.abrirInventario();
        QVERIFY(page);
        QTest::mouseClick(page->botonVista(), Qt::LeftButton);
        QTRY_VERIFY(page->grid()->gridSize().width() > 0);
        QCOMPARE(page->grid()->gridSize().height(),
                 int((page->grid()->gridSize().width() - 16) / ProductoCardDelegate::kProporcion) + 16 +
                     ProductoCardDelegate::kAltoLineaPrecio);
    }

    // An empty inventory invites the first product; the grid shows the same rows as cards.
    void vacioYGrid()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QCOMPARE(page->cuerpo()->state(), ContentStates::State::Empty);
        QCOMPARE(page->cuerpo()->emptyState()->titleLabel()->text(), QStringLiteral("Aún no hay productos"));
        QCOMPARE(page->cuerpo()->emptyState()->textLabel()->text(),
                 QStringLiteral("Comienza agregando tu primer producto"));
        QCOMPARE(page->contador()->text(), QStringLiteral("0 productos"));

        guardarProductos(60);
        page->reload();
        QCOMPARE(page->cuerpo()->state(), ContentStates::State::Content);
        QTest::mouseClick(page->botonVista(), Qt::LeftButton);
        QVERIFY(!page->vistaLista());
        QVERIFY(page->grid()->isVisible());
        QCOMPARE(page->botonVista()->toolTip(), QStringLiteral("Vista lista"));
        // 1280 − 260 = 1020: five columns of cards 0.68 as wide as they are high.
        QTRY_VERIFY(page->grid()->gridSize().width() > 0);
        const int columnas = page->grid()->viewport()->width() / page->grid()->gridSize().width();
        QCOMPARE(columnas, 5);
        // A click on a card opens its detail.
        const QRect celda = page->grid()->visualRect(page->modelo()->index(0));
        QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, {}, celda.center());
        auto *detalle = qobject_cast<FormDialog *>(page->dialogoAbierto());
        QVERIFY(detalle);
        QCOMPARE(detalle->titleLabel()->text(), QStringLiteral("Producto 000"));
        QVERIFY(boton(detalle, "Editar"));
        detalle->reject();
        // Scrolling the grid loads the rest.
        alFinal(page->grid());
        QTRY_COMPARE(page->modelo()->productosMostrados(), 60);
    }

    // The export asks for the format and writes the file the bar names.
    void exportar()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        QTemporaryDir salida;
        page->setCarpetaExportacion(salida.path());
        page->exportar();
        QTest::mouseClick(boton(page->dialogoAbierto(), "CSV"), Qt::LeftButton);
        QTRY_VERIFY(f.bars().contains("No hay productos para exportar"));

        guardarProductos(2);
        page->exportar();
        QCOMPARE(qobject_cast<FormDialog *>(page->dialogoAbierto())->titleLabel()->text(),
                 QStringLiteral("Exportar productos"));
        QTest::mouseClick(boton(page->dialogoAbierto(), "Excel"), Qt::LeftButton);
        QTRY_COMPARE(QDir(salida.path()).entryList({"productos_export_*.xlsx"}).size(), 1);
        const QString ruta = salida.filePath(QDir(salida.path()).entryList({"productos_export_*.xlsx"}).first());
        QTRY_VERIFY(f.bars().contains("Exportado en: " + ruta));
        QCOMPARE(ultimaBarra(&f.stack)->actionButton()->text(), QStringLiteral("OK"));
    }

    // A folder that cannot be written: the bar says that the export failed and why, never that
    // there is nothing to export, and no file is left there.
    void exportarAUnaCarpetaBloqueada()
    {
        CarpetaSoloLectura bloqueada;
        if (!bloqueada.lista())
            QSKIP("this machine cannot make a folder read-only for this user");
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        guardarProductos(2);
        InventarioPage *page = f.abrirInventario();
        QVERIFY(page);
        page->setCarpetaExportacion(bloqueada.ruta());
        for (const char *formato : {"CSV", "Excel"}) {
            page->exportar();
            QTest::mouseClick(boton(page->dialogoAbierto(), formato), Qt::LeftButton);
            QTRY_VERIFY(!f.bars()
                             .filter(QRegularExpression("^No se puede escribir en la carpeta «.*bloqueada»; revisá sus "
                                                        "permisos\\.$"))
                             .isEmpty());
            QVERIFY(!f.bars().contains("No hay productos para exportar"));
            QCOMPARE(ultimaBarra(&f.stack)->kind(), QStringLiteral("error"));
            QCOMPARE(bloqueada.contenido(), QStringList());
            guardarCaptura(&f.stack, QStringLiteral("inventario_exportar_fallo_%1").arg(QLatin1String(formato)));
        }
    }
};

QTEST_MAIN(TstInventarioPages)
#include "tst_inventario_pages.moc"

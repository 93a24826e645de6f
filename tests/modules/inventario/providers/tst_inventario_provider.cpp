// The inventory state holder on a real database: pages of 50 with their counts, searching and
// code lookup in the database, product writes and failures.
#include "../inventario_fixture.h"
#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "support/bd_prueba.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <QSignalSpy>
#include <QtTest>

namespace {

// Products "Producto 000" … named so that their order by name is their number.
void guardar(int cantidad, int desde = 0)
{
    SQLiteService::database().transaction([&] {
        for (int i = desde; i < desde + cantidad; ++i)
            SQLiteService::insertProducto(QVariantMap{{"nombre", QString("Producto %1").arg(i, 3, 10, QChar('0'))},
                                                      {"codigo_interno", QString("C%1").arg(i)},
                                                      {"precio_venta", 1.5}});
    });
}

QStringList nombres(const QList<Producto> &ps)
{
    QStringList out;
    for (const Producto &p : ps)
        out << p.nombre;
    return out;
}

// What a page shows for an operation that raised (MessageBar::failure): a refusal alone, marked
// "rehúsa: "; anything else after the page's words. "<éxito>" when nothing was raised.
template <typename Fn> QString fallo(Fn &&fn, const QString &prefijo = QString())
{
    try {
        fn();
        return QStringLiteral("<éxito>");
    } catch (const std::exception &e) {
        return isInputRefusal(e) ? QStringLiteral("rehúsa: ") + errorText(e) : falloParaMostrar(prefijo, e);
    }
}

} // namespace

class TstInventarioProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    void alCrearse()
    {
        InventarioProvider p;
        QVERIFY(p.productos().isEmpty());
        QVERIFY(!p.isLoading());
        QVERIFY(!p.isLoadingMore());
        QVERIFY(p.hasMore());
        QCOMPARE(p.offset(), 0);
        QCOMPARE(p.total(), 0);
        QCOMPARE(p.error(), std::nullopt);
        QCOMPARE(p.busqueda(), std::nullopt);
    }

    void paginas_data()
    {
        QTest::addColumn<int>("productos");
        QTest::addColumn<QList<int>>("offsets"); // after the reload, then after each load-more
        QTest::addColumn<QList<bool>>("hasMore");
        QTest::newRow("tabla vacía") << 0 << QList<int>{0, 0} << QList<bool>{false, false};
        QTest::newRow("menos de una página") << 7 << QList<int>{7, 7} << QList<bool>{false, false};
        QTest::newRow("exactamente 50") << 50 << QList<int>{50, 50, 50} << QList<bool>{true, false, false};
        QTest::newRow("120") << 120 << QList<int>{50, 100, 120, 120} << QList<bool>{true, true, false, false};
    }

    void paginas()
    {
        QFETCH(int, productos);
        QFETCH(QList<int>, offsets);
        QFETCH(QList<bool>, hasMore);
        TestWorkspace ws;
        guardar(productos);
        InventarioProvider p;
        p.cargarProductos();
        QCOMPARE(p.total(), productos);
        for (int i = 0; i < offsets.size(); ++i) {
            if (i > 0)
                p.cargarMas();
            QCOMPARE(p.offset(), offsets[i]);
            QCOMPARE(p.productos().size(), offsets[i]);
            QCOMPARE(p.hasMore(), hasMore[i]);
        }
        // Pages follow one another in name order, without gaps or repeats.
        for (int i = 0; i < p.productos().size(); ++i)
            QCOMPARE(p.productos()[i].nombre, QString("Producto %1").arg(i, 3, 10, QChar('0')));
        QCOMPARE(p.total(), productos); // not read again by load-more
        QCOMPARE(p.error(), std::nullopt);
    }

    // Listeners hear the start and the end of each load.
    void notificaciones()
    {
        TestWorkspace ws;
        guardar(60);
        InventarioProvider p;
        QList<std::pair<bool, bool>> estados;
        connect(&p, &InventarioProvider::changed, this, [&] { estados.append({p.isLoading(), p.isLoadingMore()}); });
        p.cargarProductos();
        QCOMPARE(estados, (QList<std::pair<bool, bool>>{{true, false}, {false, false}}));
        estados.clear();
        p.cargarMas();
        QCOMPARE(estados, (QList<std::pair<bool, bool>>{{false, true}, {false, false}}));
        estados.clear();
        p.cargarMas(); // no page left
        QVERIFY(estados.isEmpty());
    }

    // A load-more asked for while a reload runs changes nothing.
    void cargarMasDuranteUnaRecarga()
    {
        TestWorkspace ws;
        guardar(120);
        InventarioProvider p;
        p.cargarProductos();
        bool probado = false;
        connect(&p, &InventarioProvider::changed, this, [&] {
            if (p.isLoading() && !probado) {
                probado = true;
                p.cargarMas();
                QVERIFY(!p.isLoadingMore());
                QCOMPARE(p.offset(), 0);
            }
        });
        p.cargarProductos();
        QVERIFY(probado);
        QCOMPARE(p.offset(), 50);
    }

    // The search runs in the database: it finds products no page has loaded, counts them, and
    // load-more continues within it.
    void busquedaEnLaBase()
    {
        TestWorkspace ws;
        guardar(120);
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Zócalo especial"}, {"codigo_interno", "ESP-9"}, {"precio_venta", 1}});
        InventarioProvider p;
        p.cargarProductos();
        QCOMPARE(p.total(), 121);

        p.buscar("especial");
        QCOMPARE(p.busqueda(), std::optional<QString>("especial"));
        QCOMPARE(nombres(p.productos()), QStringList{"Zócalo especial"});
        QCOMPARE(p.total(), 1);
        QVERIFY(!p.hasMore());

        p.buscar("esp-"); // by code, ASCII letters in any case
        QCOMPARE(nombres(p.productos()), QStringList{"Zócalo especial"});

        p.buscar("Producto 1"); // 100 … 119
        QCOMPARE(p.total(), 20);
        QCOMPARE(p.productos().size(), 20);
        QCOMPARE(p.productos().first().nombre, QStringLiteral("Producto 100"));

        p.buscar("C"); // every code: two pages and a bit
        QCOMPARE(p.total(), 121);
        p.cargarMas();
        p.cargarMas();
        QCOMPARE(p.offset(), 121);
        QVERIFY(!p.hasMore());

        p.buscar("nada parecido");
        QVERIFY(p.productos().isEmpty());
        QCOMPARE(p.total(), 0);

        p.buscar("");
        QCOMPARE(p.busqueda(), std::nullopt);
        QCOMPARE(p.total(), 121);
        QCOMPARE(p.productos().size(), 50);
    }

    // A search counts its matches once: the keystroke counts them and chooses how its pages are
    // read from that count; a further page counts nothing. The pages hold what a read that counts
    // for itself holds. Many matches, few, a short text and a stock filter.
    void busquedaCuentaUnaVez_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<int>("filtro");
        QTest::addColumn<int>("total");
        QTest::newRow("muchas") << QStringLiteral("producto") << int(FiltroStock::todos) << 4500;
        QTest::newRow("pocas") << QStringLiteral("especial") << int(FiltroStock::todos) << 120;
        QTest::newRow("texto corto") << QStringLiteral("to") << int(FiltroStock::todos) << 4500;
        QTest::newRow("con filtro de stock") << QStringLiteral("producto") << int(FiltroStock::sinStock) << 2250;
    }

    void busquedaCuentaUnaVez()
    {
        QFETCH(QString, busqueda);
        QFETCH(int, filtro);
        QFETCH(int, total);
        TestWorkspace ws;
        SQLiteService::database().transaction([] {
            for (int i = 0; i < 4500; ++i)
                SQLiteService::insertProducto(QVariantMap{{"nombre", QStringLiteral("Producto %1").arg(i, 4, 10, QChar('0'))},
                                                          {"stock_actual", i % 2},
                                                          {"precio_venta", 1}});
            for (int i = 0; i < 120; ++i)
                SQLiteService::insertProducto(QVariantMap{
                    {"nombre", QStringLiteral("Pieza especial %1").arg(i, 3, 10, QChar('0'))}, {"stock_actual", 3}, {"precio_venta", 1}});
        });
        QVERIFY(indiceAlDia()); // the rows just written, as the steps between events fold them
        InventarioProvider p;
        p.cargarProductos();
        // What counts the matches of a search: over the index's rows, or from its counts kept.
        const auto conteos = [](const SentenciasSql &s) {
            return s.con({"count(*)", "busqueda_fts"}) + s.con({"FROM busqueda_gramas"});
        };
        SentenciasSql sentencias;
        p.consultar(busqueda, FiltroStock(filtro));
        QCOMPARE(p.total(), total);
        QCOMPARE(conteos(sentencias), 1);
        sentencias.olvidar();
        p.cargarMas();
        p.cargarMas();
        QCOMPARE(conteos(sentencias), 0);
        QCOMPARE(p.offset(), std::min(total, 3 * SQLiteService::kTamanoPaginaProductos));

        QList<qint64> esperados;
        std::optional<SQLiteService::ClaveProducto> despues;
        for (int i = 0; i < 3; ++i) {
            const QList<Producto> pagina = SQLiteService::getProductosPaginados(despues, busqueda, FiltroStock(filtro));
            for (const Producto &prod : pagina)
                esperados << *prod.id;
            if (pagina.isEmpty())
                break;
            despues = SQLiteService::claveProducto(pagina.last());
        }
        QList<qint64> leidos;
        for (const Producto &prod : p.productos())
            leidos << *prod.id;
        QCOMPARE(leidos, esperados);
    }

    // A scanned code is looked up in the database, exactly.
    void buscarPorCodigo()
    {
        TestWorkspace ws;
        guardar(120);
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Minúsculas"}, {"codigo_interno", "abc"}, {"precio_venta", 1}});
        InventarioProvider p;
        p.cargarProductos();
        QCOMPARE(p.buscarPorCodigo("C119")->nombre, QStringLiteral("Producto 119")); // not on the loaded page
        QCOMPARE(p.buscarPorCodigo("abc")->nombre, QStringLiteral("Minúsculas"));
        QVERIFY(!p.buscarPorCodigo("ABC"));
        QVERIFY(!p.buscarPorCodigo("C119 "));
        QVERIFY(!p.buscarPorCodigo("C1%"));
        QVERIFY(!p.buscarPorCodigo(""));
        QCOMPARE(p.error(), std::nullopt);
    }

    // The stock filter runs in the database too: its count and pages cover products that no
    // page had loaded, and it narrows a search.
    void filtroStockEnLaBase()
    {
        TestWorkspace ws;
        // Stock by number: multiples of 40 are out of stock, numbers ending in 7 are low (1 to 5),
        // the rest normal; one negative stock, out of stock too.
        InventarioFixture::guardarProductos(120, [](int i) -> qint64 {
            if (i == 99)
                return -2;
            if (i % 40 == 0)
                return 0;
            return i % 10 == 7 ? (i % 5) + 1 : 10;
        });
        InventarioProvider p;
        p.cargarProductos();
        QCOMPARE(p.total(), 120);

        p.filtrar(FiltroStock::sinStock);
        QCOMPARE(p.filtroStock(), FiltroStock::sinStock);
        QCOMPARE(nombres(p.productos()),
                 (QStringList{"Producto 000", "Producto 040", "Producto 080", "Producto 099"}));
        QCOMPARE(p.total(), 4);
        QVERIFY(!p.hasMore());

        p.filtrar(FiltroStock::stockBajo);
        QCOMPARE(p.total(), 12);
        QCOMPARE(p.productos().last().nombre, QStringLiteral("Producto 117"));
        for (const Producto &prod : p.productos())
            QVERIFY(prod.stockActual >= 1 && prod.stockActual <= prod.stockMinimo);

        p.buscar("Producto 1"); // search and filter together: 107 and 117
        QCOMPARE(nombres(p.productos()), (QStringList{"Producto 107", "Producto 117"}));
        QCOMPARE(p.total(), 2);

        p.filtrar(FiltroStock::todos);
        QCOMPARE(p.total(), 20);
        p.buscar("");
        QCOMPARE(p.total(), 120);
    }

    // A product that order part lines take from stock stays: its orders' history needs it.
    void eliminarProductoUsadoEnOrdenes_data()
    {
        QTest::addColumn<QList<qint64>>("ordenes"); // the order of each part line
        QTest::addColumn<QString>("error");
        QTest::newRow("sin uso") << QList<qint64>{} << QString();
        QTest::newRow("una orden") << QList<qint64>{7} << "No se puede eliminar el producto: lo usa 1 orden.";
        QTest::newRow("tres órdenes, cuatro líneas")
            << QList<qint64>{3, 4, 4, 9} << "No se puede eliminar el producto: lo usan 3 órdenes.";
    }
    void eliminarProductoUsadoEnOrdenes()
    {
        QFETCH(QList<qint64>, ordenes);
        QFETCH(QString, error);
        TestWorkspace ws;
        InventarioFixture::guardarProductos(3);
        const qint64 id = InventarioFixture::idDeCodigo("C1");
        for (const qint64 orden : ordenes)
            InventarioFixture::usarEnOrden(orden, id);
        // A line of another product does not count.
        InventarioFixture::usarEnOrden(5, InventarioFixture::idDeCodigo("C2"));
        InventarioProvider p;
        p.cargarProductos();

        QCOMPARE(p.ordenesConProducto(id), int(QSet<qint64>(ordenes.begin(), ordenes.end()).size()));
        // A refusal of what was asked, not a failure: the page shows it alone, orange.
        QCOMPARE(fallo([&] { p.eliminarProducto(id); }),
                 error.isEmpty() ? QStringLiteral("<éxito>") : QStringLiteral("rehúsa: ") + error);
        QCOMPARE(InventarioFixture::idDeCodigo("C1") == -1, error.isEmpty());
        QCOMPARE(p.error(), std::nullopt);
        QCOMPARE(contarFilas("repuestos_orden"), int(ordenes.size()) + 1);
    }

    // A deleted product's photo goes with it, when it lies in the photo folder and no other
    // product names it; nothing else is ever deleted.
    void eliminarQuitaLaFoto_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("borrada");
        QTest::newRow("en la carpeta") << "propia" << true;
        QTest::newRow("compartida con otro producto") << "compartida" << false;
        QTest::newRow("fuera de la carpeta") << "fuera" << false;
        QTest::newRow("rechazada por una orden") << "usada" << false;
    }
    void eliminarQuitaLaFoto()
    {
        QFETCH(QString, caso);
        QFETCH(bool, borrada);
        documentosDePrueba();
        InventarioFixture::vaciarCarpetaFotos();
        TestWorkspace ws;
        QTemporaryDir otra;
        const QString foto = caso == "fuera" ? escribirArchivo(otra.filePath("mia.png"), InventarioFixture::imagen())
                                             : InventarioFixture::fotoEnCarpeta("prod_1.png");
        const qint64 id = SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Con foto"}, {"precio_venta", 2.0}, {"foto_path", foto}});
        if (caso == "compartida")
            SQLiteService::insertProducto(QVariantMap{{"nombre", "Copia"}, {"precio_venta", 2.0}, {"foto_path", foto}});
        if (caso == "usada")
            InventarioFixture::usarEnOrden(1, id);
        InventarioProvider p;
        QCOMPARE(fallo([&] { p.eliminarProducto(id); }) == "<éxito>", caso != "usada");
        QCOMPARE(QFileInfo::exists(foto), !borrada);
    }

    void escrituras()
    {
        TestWorkspace ws;
        guardar(60);
        InventarioProvider p;
        p.cargarProductos();
        p.cargarMas();
        QCOMPARE(p.offset(), 60);

        // Every change reloads the first page only.
        p.crearProducto(Producto{.nombre = "Aaa primero", .codigoInterno = "NEW", .precioVenta = 3});
        QCOMPARE(p.offset(), 50);
        QCOMPARE(p.total(), 61);
        QCOMPARE(p.productos().first().nombre, QStringLiteral("Aaa primero"));
        Producto creado = p.productos().first();
        QVERIFY(creado.id);
        QVERIFY(creado.createdAt);

        p.actualizarCamposProducto(*creado.id, {{"nombre", "Aaa cambiado"}, {"stock_actual", 7}});
        QCOMPARE(p.productos().first().nombre, QStringLiteral("Aaa cambiado"));
        QCOMPARE(p.productos().first().stockActual, 7);

        p.eliminarProducto(*creado.id);
        QCOMPARE(p.total(), 60);
        QCOMPARE(fallo([&] { p.eliminarProducto(999999); }), QStringLiteral("<éxito>")); // no such row
        QCOMPARE(p.error(), std::nullopt);
    }

    // A product that is not there (never saved, or deleted meanwhile) is not written, and the
    // page is told why.
    void actualizarSinProductoNoEscribe()
    {
        TestWorkspace ws;
        InventarioProvider p;
        QSignalSpy cambios(&p, &InventarioProvider::changed);
        QCOMPARE(fallo([&] { p.actualizarCamposProducto(0, {{"nombre", "Sin id"}, {"precio_venta", 1}}); },
                       "Error al actualizar producto: "),
                 QStringLiteral("Error al actualizar producto: El producto ya no existe"));
        // Nothing was written: the list is not reloaded.
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(p.error(), std::nullopt);
        QCOMPARE(contarFilas("inventario"), 0);
    }

    void codigoRepetidoAlCrear()
    {
        TestWorkspace ws;
        guardar(3);
        InventarioProvider p;
        p.cargarProductos();
        const QStringList antes = nombres(p.productos());
        QSignalSpy cambios(&p, &InventarioProvider::changed);
        // SQLite's text is for the log only; a failure, not a refusal.
        QCOMPARE(fallo([&] { p.crearProducto(Producto{.nombre = "Copia", .codigoInterno = "C1", .precioVenta = 1}); },
                       "Error al crear producto: "),
                 QStringLiteral("Error al crear producto: Ocurrió un error inesperado."));
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(nombres(p.productos()), antes);
        QCOMPARE(p.error(), std::nullopt);
    }

    // Without a connection the loads keep the reason in error(); the writes and lookups raise it.
    void sinBaseDeDatos()
    {
        TestWorkspace ws;
        guardar(60);
        InventarioProvider p;
        p.cargarProductos();
        QCOMPARE(p.total(), 60);
        TestWorkspace::closeDatabase();
        const QString motivo = "Database not initialized. Call initDB() first.";

        p.cargarMas(); // keeps what it had
        QCOMPARE(p.error(), std::optional<QString>("Error al cargar más productos: " + motivo));
        QCOMPARE(p.productos().size(), 50);
        QCOMPARE(p.offset(), 50);
        QVERIFY(p.hasMore());
        QVERIFY(!p.isLoadingMore());

        p.cargarProductos(); // empties the list, keeps the count
        QCOMPARE(p.error(), std::optional<QString>("Error al cargar productos: " + motivo));
        QVERIFY(p.productos().isEmpty());
        QCOMPARE(p.offset(), 0);
        QVERIFY(p.hasMore());
        QCOMPARE(p.total(), 60);
        QVERIFY(!p.isLoading());

        QCOMPARE(fallo([&] { p.crearProducto(Producto{.nombre = "X", .precioVenta = 1}); }, "Error al crear producto: "),
                 "Error al crear producto: " + motivo);
        QCOMPARE(fallo([&] { p.actualizarCamposProducto(1, {{"nombre", "X"}}); }, "Error al actualizar producto: "),
                 "Error al actualizar producto: " + motivo);
        QCOMPARE(fallo([&] { p.eliminarProducto(1); }, "Error al eliminar producto: "),
                 "Error al eliminar producto: " + motivo);
        QCOMPARE(fallo([&] { p.ordenesConProducto(1); }, "Error al eliminar producto: "),
                 "Error al eliminar producto: " + motivo);
        QCOMPARE(fallo([&] { p.buscarPorCodigo("C1"); }, "Error al buscar producto: "),
                 "Error al buscar producto: " + motivo);
        // The list's error state still tells of its own load.
        QCOMPARE(p.error(), std::optional<QString>("Error al cargar productos: " + motivo));
    }

    // A row the record cannot read fails the reload after the count was taken.
    void filaIlegible()
    {
        TestWorkspace ws;
        guardar(2);
        SQLiteService::database().execute("UPDATE inventario SET created_at = NULL WHERE codigo_interno = 'C1'");
        InventarioProvider p;
        p.cargarProductos();
        QVERIFY(p.error()->startsWith("Error al cargar productos: "));
        QVERIFY(p.productos().isEmpty());
        QCOMPARE(p.total(), 2);
    }
};

QTEST_GUILESS_MAIN(TstInventarioProvider)
#include "tst_inventario_provider.moc"

// The rows of the inventory list and grid over the holder's pages: pages appended without a
// reset, the progress row, the texts of each column and the photo thumbnails.
#include "../inventario_fixture.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/records/estado_stock.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "support/test_workspace.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace InventarioFixture;
using Roles = ProductosListModel::Roles;

// Checks the product list model against a real provider and products stored through the database
// service. The paging, text and photo tests start with a workspace, store rows, build the model on
// the provider and then call cargarProductos, which is what fills the model. They read results
// back through the model's roles and, for paging, through its signals too. The stock state test
// needs no database: its table feeds the state function and the stock filters, so both are held to
// the same borders.
class TstProductosListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { documentosDePrueba(); }

    // Scrolling on appends a page after the rows shown (views keep their place); the progress
    // row follows the products while another page may come.
    void paginasSinReinicio()
    {
        // Declared before the provider and the model, so it is destroyed after them. Keep this
        // order in the tests below.
        TestWorkspace ws;
        guardarProductos(120);
        InventarioProvider p;
        ProductosListModel m(&p);
        // Rechecks the model's indexes and row counts on its signals and turns an inconsistency
        // into a test failure, so a wrong insert range fails here even if the final counts are
        // right.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m.rowCount(), 0);

        p.cargarProductos();
        // 50 products of the 120 plus the progress row. The next page gives 100 + 1 = 101, and the
        // last one 120 with no extra row.
        QCOMPARE(m.rowCount(), 51);
        QVERIFY(m.tieneFilaCargando());
        QCOMPARE(m.index(50).data(Roles::FilaCargandoRole).toBool(), true);
        QCOMPARE(m.index(50).data().toString(), QStringLiteral("Cargando más productos…"));
        QCOMPARE(m.index(49).data(Roles::FilaCargandoRole).toBool(), false);

        // The spies start after the first load, so what it emitted is not counted and the zero
        // below speaks for cargarMas alone.
        QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
        QSignalSpy insertadas(&m, &QAbstractItemModel::rowsInserted);
        p.cargarMas();
        QCOMPARE(reinicios.count(), 0);
        // The number of insert signals is left open; that they come without a reset is what
        // matters.
        QVERIFY(insertadas.count() >= 1);
        QCOMPARE(m.rowCount(), 101);
        QCOMPARE(m.productosMostrados(), 100);
        // The last product of the second page; row 100 after it is the progress row.
        QCOMPARE(m.index(99).data().toString(), QStringLiteral("Producto 099"));

        p.cargarMas();
        QCOMPARE(m.rowCount(), 120); // the last page: no progress row
        QVERIFY(!m.tieneFilaCargando());
        QCOMPARE(reinicios.count(), 0);
        // Rows count from 0, so this is the last of 120 and is found on the third page.
        QCOMPARE(m.filaDeProducto(idDeCodigo("C119")), 119);

        // A reload (after a change) starts over from the first page.
        p.cargarProductos();
        // The count was still 0 just above, so this reset can only come from the reload.
        QVERIFY(reinicios.count() > 0);
        QCOMPARE(m.rowCount(), 51);
    }

    void textosDeColumnas()
    {
        TestWorkspace ws;
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Batería genérica"},
                                                  {"stock_actual", qint64(-2)},
                                                  {"stock_minimo", qint64(5)},
                                                  {"precio_venta", 1234.5}});
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Cable"},
                                                  {"codigo_interno", "CAB-1"},
                                                  {"stock_actual", qint64(6)},
                                                  {"stock_minimo", qint64(5)},
                                                  {"precio_compra", 3.0},
                                                  {"precio_venta", 9.9},
                                                  {"ubicacion", "A1"}});
        InventarioProvider p;
        ProductosListModel m(&p);
        p.cargarProductos();
        QCOMPARE(m.rowCount(), 2);

        // "Batería genérica" comes before "Cable" both by name and by insertion.
        const QModelIndex sinDatos = m.index(0);
        QCOMPARE(sinDatos.data(Roles::CodigoRole).toString(), QStringLiteral("—"));
        QCOMPARE(sinDatos.data(Roles::PrecioCompraRole).toString(), QStringLiteral("—"));
        QCOMPARE(sinDatos.data(Roles::UbicacionRole).toString(), QStringLiteral("—"));
        QCOMPARE(sinDatos.data(Roles::PrecioVentaRole).toString(), QStringLiteral("$1,234.50"));
        // A negative stock (older data) is out of stock.
        QCOMPARE(sinDatos.data(Roles::EstadoStockRole).toInt(), int(EstadoStock::SinStock));

        const QModelIndex completo = m.index(1);
        QCOMPARE(completo.data(Qt::DisplayRole).toString(), QStringLiteral("Cable"));
        QCOMPARE(completo.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Cable, Código: CAB-1, Stock: 6, Mín.: 5, P. Compra: $3.00, P. Venta: $9.90, "
                                "Ubicación: A1"));
        // Missing fields are left out here instead of being read as "—", and the state is spoken
        // after the stock, which the product with normal stock does not get.
        QCOMPARE(sinDatos.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Batería genérica, Stock: -2, sin stock, Mín.: 5, P. Venta: $1,234.50"));
        QCOMPARE(completo.data(Roles::EstadoStockRole).toInt(), int(EstadoStock::Normal));
        QCOMPARE(completo.data(Roles::ProductoRole).value<Producto>().codigoInterno, std::optional<QString>("CAB-1"));
    }

    // The stock state at its borders.
    void estadoStock_data()
    {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<qint64>("minimo");
        QTest::addColumn<int>("estado");
        // Stock equals the minimum here too, but being out of stock wins over being low.
        QTest::newRow("0 con mínimo 0") << qint64(0) << qint64(0) << int(EstadoStock::SinStock);
        QTest::newRow("5 con mínimo 5") << qint64(5) << qint64(5) << int(EstadoStock::StockBajo);
        QTest::newRow("6 con mínimo 5") << qint64(6) << qint64(5) << int(EstadoStock::Normal);
        QTest::newRow("-2 con mínimo 5") << qint64(-2) << qint64(5) << int(EstadoStock::SinStock);
        // -2 is above its minimum of -5, so comparing with the minimum alone would call it normal.
        QTest::newRow("-2 con mínimo -5") << qint64(-2) << qint64(-5) << int(EstadoStock::SinStock);
        QTest::newRow("1 con mínimo 0") << qint64(1) << qint64(0) << int(EstadoStock::Normal);
    }
    void estadoStock()
    {
        QFETCH(qint64, stock);
        QFETCH(qint64, minimo);
        QFETCH(int, estado);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(int(::estadoStock(stock, minimo)), estado);
        // The filters agree with the states: a negative stock (older data) is out of stock.
        QCOMPARE(cumpleFiltroStock(stock, minimo, FiltroStock::sinStock), estado == int(EstadoStock::SinStock));
        // A normal row must fail both filters: 6 with minimum 5 expects false twice.
        QCOMPARE(cumpleFiltroStock(stock, minimo, FiltroStock::stockBajo), estado == int(EstadoStock::StockBajo));
    }

    // Photos come as thumbnails decoded off the UI thread; a file that cannot be read is
    // reported so the card shows its icon instead.
    void miniaturas()
    {
        TestWorkspace ws;
        QTemporaryDir dir;
        const QString buena = escribirArchivo(dir.filePath("a.png"), imagen("png", Qt::red, QSize(300, 200)));
        const QString rota = escribirArchivo(dir.filePath("b.png"), "no es una imagen");
        SQLiteService::insertProducto(QVariantMap{{"nombre", "A"}, {"precio_venta", 1.0}, {"foto_path", buena}});
        SQLiteService::insertProducto(QVariantMap{{"nombre", "B"}, {"precio_venta", 1.0}, {"foto_path", rota}});
        // This path is never written, so it covers a missing file, while "b.png" exists but holds
        // no image.
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "C"}, {"precio_venta", 1.0}, {"foto_path", dir.filePath("borrada.png")}});
        SQLiteService::insertProducto(QVariantMap{{"nombre", "D"}, {"precio_venta", 1.0}});
        InventarioProvider p;
        ProductosListModel m(&p);
        m.setLadoMiniatura(64);
        p.cargarProductos();
        using E = ProductosListModel::EstadoFoto;
        QCOMPARE(m.index(3).data(Roles::EstadoFotoRole).toInt(), int(E::SinFoto));
        // Compared at once, without waiting; the QTRY checks below run the event loop until the
        // decoding has reported back.
        QCOMPARE(m.index(0).data(Roles::EstadoFotoRole).toInt(), int(E::Cargando));
        QTRY_COMPARE(m.index(0).data(Roles::EstadoFotoRole).toInt(), int(E::Lista));
        QTRY_COMPARE(m.index(1).data(Roles::EstadoFotoRole).toInt(), int(E::Error));
        QTRY_COMPARE(m.index(2).data(Roles::EstadoFotoRole).toInt(), int(E::Error));
        const QImage mini = m.index(0).data(Roles::MiniaturaRole).value<QImage>();
        // The source is 300 x 200, so fitting it with its proportions kept would give a height of
        // about 43, not 64.
        QCOMPARE(mini.size(), QSize(64, 64));
        QCOMPARE(mini.pixelColor(32, 32), QColor(Qt::red));
    }
};

// The class is declared in a .cpp, so the moc output has to be included after it for its
// meta-object to be compiled.
QTEST_MAIN(TstProductosListModel)
#include "tst_productos_list_model.moc"

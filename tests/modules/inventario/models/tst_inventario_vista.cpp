// The inventory list page's texts and grid rule.
#include "modules/inventario/models/inventario_vista.h"

#include <QtTest>

// Compares the list page's counter texts, column rule, product detail lines and delete question
// with literal expected values. Qt Test runs each private slot and pairs a slot with the one of
// the same name plus "_data": the latter fills a table, and the test then runs once per row. The
// slots share no state, so their order does not matter.
class TstInventarioVista : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contador_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("cargados");
        QTest::addColumn<bool>("filtrando");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("mostrando");
        // The second text appears only while part of an unfiltered list is loaded: 50 of 120 gives
        // "(mostrando 50)", 120 of 120 gives an empty text.
        QTest::newRow("primera página") << 120 << 50 << false << "120 productos"
                                        << "(mostrando 50)";
        QTest::newRow("dos páginas") << 120 << 100 << false << "120 productos"
                                     << "(mostrando 100)";
        QTest::newRow("todo cargado") << 120 << 120 << false << "120 productos"
                                      << "";
        QTest::newRow("uno") << 1 << 1 << false << "1 producto"
                             << "";
        QTest::newRow("búsqueda") << 3 << 3 << true << "3 productos encontrados"
                                  << "";
        // 50 of 70 are loaded, yet the second text stays empty because a filter is on.
        QTest::newRow("búsqueda con más páginas") << 70 << 50 << true << "70 productos encontrados"
                                                  << "";
        // Zero takes the plural; only a total of 1 takes the singular.
        QTest::newRow("ninguno encontrado") << 0 << 0 << true << "0 productos encontrados"
                                            << "";
        QTest::newRow("uno encontrado") << 1 << 1 << true << "1 producto encontrado"
                                        << "";
    }
    void contador()
    {
        // Each QFETCH must repeat the name and type of a column added in contador_data.
        QFETCH(int, total);
        QFETCH(int, cargados);
        QFETCH(bool, filtrando);
        QFETCH(QString, principal);
        QFETCH(QString, mostrando);
        const InventarioVista::Contador c = InventarioVista::contador(total, cargados, filtrando);
        QCOMPARE(c.principal, principal);
        QCOMPARE(c.mostrando, mostrando);
    }

    void columnasGrid_data()
    {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("columnas");
        // The rows fix sample widths, not the exact limits: the change from 5 to 4 columns lies
        // somewhere above 1200 and no higher than 1280.
        QTest::newRow("1400") << 1400 << 5;
        QTest::newRow("1280") << 1280 << 5;
        QTest::newRow("1200") << 1200 << 4;
        QTest::newRow("960") << 960 << 3;
        QTest::newRow("900") << 900 << 3;
        QTest::newRow("700") << 700 << 2;
    }
    void columnasGrid()
    {
        QFETCH(int, ventana);
        QFETCH(int, columnas);
        QCOMPARE(InventarioVista::columnasGrid(ventana), columnas);
    }

    void detalle()
    {
        // Designated initializers must follow the field order of Producto. The price is padded to
        // two decimals without a thousands separator: 1234.5 becomes $1234.50.
        QCOMPARE(InventarioVista::lineasDetalle(Producto{.nombre = "Cable",
                                                         .codigoInterno = "CAB-1",
                                                         .stockActual = 4,
                                                         .precioVenta = 1234.5,
                                                         .ubicacion = "A1"}),
                 (QStringList{"Código: CAB-1", "Stock: 4 unidades", "Precio: $1234.50", "Ubicación: A1"}));
        // An unset code or location gives no line at all, while a stock of 0 still does.
        QCOMPARE(InventarioVista::lineasDetalle(Producto{.nombre = "X", .stockActual = 0, .precioVenta = 2}),
                 (QStringList{"Stock: 0 unidades", "Precio: $2.00"}));
        // With no code set, the stock line comes first, so first() reaches the singular "unidad".
        QCOMPARE(InventarioVista::lineasDetalle(Producto{.nombre = "X", .stockActual = 1, .precioVenta = 2}).first(),
                 QStringLiteral("Stock: 1 unidad"));
        QCOMPARE(InventarioVista::preguntaEliminar("Cable"),
                 QStringLiteral("¿Eliminás \"Cable\"? Esta acción no se puede deshacer."));
    }
};

QTEST_GUILESS_MAIN(TstInventarioVista)
#include "tst_inventario_vista.moc"

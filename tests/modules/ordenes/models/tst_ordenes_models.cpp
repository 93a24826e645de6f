/*
 * Checks what three list models show and how they change: the board column of orders, the customer
 * suggestions and the product search. Tests of the board write orders to a temporary database,
 * load them into a KanbanOrdenes and read them through a KanbanColumnModel built on it, so a
 * change there needs both the data and the model brought up to date. The product search reads the
 * database itself, page by page, while the suggestions are handed their list. Card tests that
 * depend on the time replace the model's clock with a fixed one, so ages and lateness do not vary
 * with the day of the run.
 */
#include "core/database/sqlite_service_conexion.h"
#include "modules/ordenes/models/cliente_sugerencias_model.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "modules/ordenes/models/productos_busqueda_model.h"
#include "modules/ordenes/ordenes_fixture.h"
#include "support/test_workspace.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace OrdenesFixture;

namespace {

// Noon leaves room on both sides: an hour earlier is still the same calendar day, which the
// lateness and age rows rely on.
const QDateTime kAhora(QDate(2025, 3, 10), QTime(12, 0));

// Customer 12 with the phone given (none: NULL) and its device 3, as the cards join them in.
void clienteYEquipo(const QVariant &telefono, qint64 clienteId = 12, qint64 equipoId = 3)
{
    SQLiteService::database().insert("clientes", {{"id", clienteId},
                                                  {"nombre", "Ana"},
                                                  {"apellido", ""},
                                                  {"telefono", telefono}});
    SQLiteService::database().insert("equipos", {{"id", equipoId},
                                                 {"cliente_id", clienteId},
                                                 {"tipo", "Laptop"},
                                                 {"created_at", IsoDate::now()},
                                                 {"updated_at", IsoDate::now()}});
}

// Collects the display text row by row, so one comparison checks the texts, their order and the
// number of rows.
QStringList textos(const QAbstractItemModel &m)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.index(i, 0).data().toString();
    return out;
}

Cliente cliente(qint64 id, const QString &nombre, const std::optional<QString> &telefono = std::nullopt)
{
    Cliente c;
    c.id = id;
    c.nombre = nombre;
    c.telefono = telefono;
    return c;
}

} // namespace

class TstOrdenesModels : public QObject {
    Q_OBJECT
private slots:
    void tarjetaMuestraLoQueDice();
    void tarjetaDerivaDelReloj_data();
    void tarjetaDerivaDelReloj();
    void atrasadaPorDiaCalendario_data();
    void atrasadaPorDiaCalendario();
    void columnaSigueAlFiltroYALosPasos();
    void sugerenciasMuestranLoEncontrado();
    void productosPorNombreOCodigo_data();
    void productosPorNombreOCodigo();
    void productosPaginaTrasPagina();
    void estadoDeStock_data();
    void estadoDeStock();
};

void TstOrdenesModels::tarjetaMuestraLoQueDice()
{
    // Declared first so that the database is there for the inserts below, and destroyed last,
    // after the models that use it.
    TestWorkspace ws;
    clienteYEquipo(QStringLiteral("987 654 321"));
    clienteYEquipo(QStringLiteral("1234"), 13, 4);
    orden({.clienteId = 12,
           .equipoId = 3,
           .problema = "No enciende",
           .tecnico = "Carla",
           .costoTotal = 150.0,
           .ingreso = IsoDate::format(QDateTime(QDate(2025, 3, 1), QTime(10, 0))),
           .id = 7});
    // Technician and problem are left out, so the card must drop those lines instead of leaving
    // them blank. The cost of 0.004 rounds to 0.00, and an intake one hour ago is 0 days.
    orden({.clienteId = 13,
           .equipoId = 4,
           .costoTotal = 0.004,
           .ingreso = IsoDate::format(kAhora.addSecs(-3600)),
           .id = 8});
    KanbanOrdenes datos;
    datos.cargar();
    KanbanColumnModel m(datos, 0);
    QAbstractItemModelTester tester(&m);
    m.setReloj([] { return kAhora; });
    m.setSimboloMoneda(QStringLiteral("S/"));

    // Order 8, the later one, comes first. The number joins the intake date and the id padded to
    // three digits. From 1 March 10:00 to 10 March 12:00 is 9 days and 2 hours, and only whole
    // days are shown.
    QCOMPARE(textos(m),
             (QStringList{"ORD-20250310-008\nCliente: 13\nEquipo ID: 4\n0 días · S/ 0.00",
                          "ORD-20250301-007\nCliente: 12\nEquipo ID: 3\nCarla\nNo enciende\n9 días · S/ 150.00"}));
    // Chat is offered for the nine-digit phone of customer 12 and not for "1234", so having some
    // phone is not enough.
    QCOMPARE(m.index(1).data(KanbanColumnModel::ChatRole).toBool(), true);
    QCOMPARE(m.index(0).data(KanbanColumnModel::ChatRole).toBool(), false);
    // An empty symbol falls back to "$", written without the space that follows "S/".
    m.setSimboloMoneda(QString());
    QCOMPARE(m.index(1).data(KanbanColumnModel::MontoRole).toString(), QStringLiteral("$150.00"));
}

void TstOrdenesModels::tarjetaDerivaDelReloj_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("diasEstimada"); // estimated date relative to now; 0: none
    QTest::addColumn<int>("horasIngreso"); // intake this many hours ago
    QTest::addColumn<bool>("atrasada");
    QTest::addColumn<QString>("dias");
    // 30 hours is one whole day, with the singular "día"; zero takes the plural, as the 23-hour
    // row shows.
    QTest::newRow("pasada la fecha") << "en_proceso" << -1 << 30 << true << "1 día";
    // A suspended order can still be late. Its age is cut, not rounded: 300 hours is 12.5 days and
    // shows as 12.
    QTest::newRow("suspendida pasada") << "suspendido" << -3 << 300 << true << "12 días";
    // Once delivered, an order is not late even though its estimated date is three days past.
    QTest::newRow("entregada nunca") << "entregado" << -3 << 48 << false << "2 días";
    QTest::newRow("sin fecha nunca") << "recepcion" << 0 << 23 << false << "0 días";
    QTest::newRow("fecha futura") << "listo" << 2 << 49 << false << "2 días";
}

void TstOrdenesModels::tarjetaDerivaDelReloj()
{
    QFETCH(QString, estado);
    QFETCH(int, diasEstimada);
    QFETCH(int, horasIngreso);
    QFETCH(bool, atrasada);
    QFETCH(QString, dias);
    TestWorkspace ws;
    // A diasEstimada of 0 stores NULL, so the table cannot express an estimate for this very
    // moment. The LL suffix makes the product of hours and seconds 64-bit.
    orden({.clienteId = 12,
           .equipoId = 3,
           .estado = estado,
           .fechaEstimada = diasEstimada != 0 ? QVariant(IsoDate::format(kAhora.addDays(diasEstimada))) : QVariant(),
           .ingreso = IsoDate::format(kAhora.addSecs(-3600LL * horasIngreso))});
    KanbanOrdenes datos;
    datos.cargar();
    // The column is looked up from the row's state, so the order is found in the model whichever
    // state the row uses.
    KanbanColumnModel m(datos, KanbanOrdenes::columnaDe(estado).value());
    m.setReloj([] { return kAhora; });
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.index(0).data(KanbanColumnModel::AtrasadaRole).toBool(), atrasada);
    QCOMPARE(m.index(0).data(KanbanColumnModel::DiasRole).toString(), dias);
    // The first line of the card must carry the late mark exactly when the role says so, so the
    // text and the role cannot drift apart.
    QCOMPARE(m.index(0).data().toString().section('\n', 0, 0).endsWith(QStringLiteral(" · Atrasada")), atrasada);
}

// A card is late once its estimated day has passed: a day picked in the form (stored at 00:00)
// is not late during that day.
void TstOrdenesModels::atrasadaPorDiaCalendario_data()
{
    QTest::addColumn<QDateTime>("estimada");
    QTest::addColumn<bool>("atrasada");
    // Midnight today is already 12 hours behind the clock and still not late, while 23:59
    // yesterday, one minute earlier, is. Comparing instants instead of days would mark both.
    QTest::newRow("hoy a las 00:00") << QDateTime(kAhora.date(), QTime(0, 0)) << false;
    QTest::newRow("hoy una hora antes") << kAhora.addSecs(-3600) << false;
    QTest::newRow("ayer a las 23:59") << QDateTime(kAhora.date().addDays(-1), QTime(23, 59)) << true;
    QTest::newRow("mañana a las 00:00") << QDateTime(kAhora.date().addDays(1), QTime(0, 0)) << false;
}

void TstOrdenesModels::atrasadaPorDiaCalendario()
{
    QFETCH(QDateTime, estimada);
    QFETCH(bool, atrasada);
    TestWorkspace ws;
    orden({.clienteId = 12,
           .equipoId = 3,
           .estado = "en_proceso",
           .fechaEstimada = IsoDate::format(estimada),
           .ingreso = IsoDate::format(kAhora.addDays(-2))});
    KanbanOrdenes datos;
    datos.cargar();
    KanbanColumnModel m(datos, KanbanOrdenes::columnaDe(QStringLiteral("en_proceso")).value());
    m.setReloj([] { return kAhora; });
    QCOMPARE(m.index(0).data(KanbanColumnModel::AtrasadaRole).toBool(), atrasada);
    QCOMPARE(m.index(0).data().toString().section('\n', 0, 0).endsWith(QStringLiteral(" · Atrasada")), atrasada);
}

void TstOrdenesModels::columnaSigueAlFiltroYALosPasos()
{
    TestWorkspace ws;
    KanbanOrdenes datos;
    // Loaded while there are no orders, so that the later reload takes the column from empty to
    // filled under the model tester.
    datos.cargar();
    KanbanColumnModel m(datos, 1);
    QAbstractItemModelTester tester(&m);
    // Odd ids 1, 3 and 5 go to the column under test and even ones to another. Intake moves one
    // day later per id, which gives the column the order 5, 3, 1.
    for (int i = 1; i <= 6; ++i)
        orden({.clienteId = 12,
               .equipoId = 3,
               .estado = i % 2 ? "en_proceso" : "listo",
               .ingreso = IsoDate::format(kAhora.addDays(i)),
               .id = i});
    datos.cargar();
    // The model does not follow the data by itself; after loading or filtering it has to be told
    // to reload.
    m.recargar();
    QCOMPARE(m.rowCount(), 3);
    // The search matches part of the order number, whose end is the padded id, so "-005" leaves
    // order 5 alone.
    datos.setBusqueda(QStringLiteral("-005"));
    m.recargar();
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.index(0).data(KanbanColumnModel::IdRole).toLongLong(), qint64(5));
    QCOMPARE(m.ordenEn(0).id, std::optional<qint64>(5));

    // The steps of a write move the rows as the tester expects of a model.
    datos.setBusqueda(QString());
    m.recargar();
    // The spies are attached after the reload so that they count just the signals of the steps
    // below.
    QSignalSpy insertadas(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy quitadas(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy cambiadas(&m, &QAbstractItemModel::dataChanged);
    using T = KanbanOrdenes::Paso::Tipo;
    // The write comes first and the step afterwards, since a step names a row and not an order.
    // Order 4 falls between 5 and 3, hence row 1.
    SQLiteService::database().rawUpdate("UPDATE ordenes SET estado = 'en_proceso' WHERE id = 4");
    m.aplicar({T::Insertar, 1, 0});
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.ordenEn(1).id, std::optional<qint64>(4));
    m.aplicar({T::Cambiar, 1, 0});
    // Order 5 is at row 0, so removing that row leaves 4, 3, 1.
    SQLiteService::database().rawUpdate("UPDATE ordenes SET estado = 'listo' WHERE id = 5");
    m.aplicar({T::Quitar, 0, 0});
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.ordenEn(0).id, std::optional<qint64>(4));
    // One signal per step shows that rows were inserted, removed and changed one by one; a full
    // reset would leave these counts at zero and cost a view its selection.
    QCOMPARE(insertadas.size(), 1);
    QCOMPARE(quitadas.size(), 1);
    QCOMPARE(cambiadas.size(), 1);
    m.aplicar({T::Reiniciar, 0, 3});
    QCOMPARE(m.rowCount(), 3);
}

void TstOrdenesModels::sugerenciasMuestranLoEncontrado()
{
    ClienteSugerenciasModel m;
    QAbstractItemModelTester tester(&m);
    QCOMPARE(m.rowCount(), 0);
    // The list is shown as given, in its order. A customer without a phone gets no second line,
    // and one with an empty name still takes up a row.
    m.setClientes({cliente(1, "Ana Pérez", QStringLiteral("099 111 222")), cliente(3, "Mariana"), cliente(4, "JULIANA"),
                   cliente(5, "")});
    QCOMPARE(textos(m), (QStringList{"Ana Pérez\n099 111 222", "Mariana", "JULIANA", ""}));
    QCOMPARE(m.index(2).data(ClienteSugerenciasModel::InicialRole).toString(), QStringLiteral("J"));
    QCOMPARE(m.index(1).data(ClienteSugerenciasModel::IdRole).toLongLong(), qint64(3));
    QCOMPARE(m.clienteEn(1).id, std::optional<qint64>(3));
    m.setClientes({});
    QCOMPARE(m.rowCount(), 0);
}

void TstOrdenesModels::productosPorNombreOCodigo_data()
{
    // Ids 1 to 4 in the order written; the rows come by name: Adaptador, Batería, Cable, Pantalla.
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("vacia muestra todo") << "" << QList<qint64>{3, 4, 1, 2};
    // One search covers both fields: product 1 matches by its name and product 3 by its code.
    QTest::newRow("nombre o codigo") << "hdmi" << QList<qint64>{3, 1};
    // The trailing blank is part of the search. "Cable HDMI 2m" has nothing after "2m", so it does
    // not match, whereas "cable " in the next row does.
    QTest::newRow("blanco final estrecha") << "hdmi 2m " << QList<qint64>{};
    QTest::newRow("blanco dentro del nombre") << "cable " << QList<qint64>{1};
    QTest::newRow("codigo en minusculas") << "sku-" << QList<qint64>{3, 2};
    // Case and accents are ignored: "BATERIA" finds "Batería".
    QTest::newRow("mayusculas y acentos aparte") << "BATERIA" << QList<qint64>{4};
    QTest::newRow("nada") << "zzz" << QList<qint64>{};
}

void TstOrdenesModels::productosPorNombreOCodigo()
{
    QFETCH(QString, busqueda);
    QFETCH(QList<qint64>, ids);
    TestWorkspace ws;
    producto(QStringLiteral("Cable HDMI 2m"), 4, 12.5);
    // Has no stock on purpose: such products are still listed.
    producto(QStringLiteral("Pantalla"), 0, 12.5, "SKU-1");
    producto(QStringLiteral("Adaptador"), 5, 12.5, "SKU-HDMI");
    producto(QStringLiteral("Batería"), 9, 12.5);
    ProductosBusquedaModel m;
    QAbstractItemModelTester tester(&m);
    m.buscar(busqueda);
    QList<qint64> vistos;
    for (int i = 0; i < m.rowCount(); ++i)
        vistos << m.index(i).data(ProductosBusquedaModel::IdRole).toLongLong();
    QCOMPARE(vistos, ids);
    // Four products fit in one page, so there is nothing more to fetch.
    QVERIFY(!m.canFetchMore({}));
}

void TstOrdenesModels::productosPaginaTrasPagina()
{
    TestWorkspace ws;
    // One full page plus 7, so that the second page is a partial one and ends the list.
    const int n = SQLiteService::kTamanoPaginaProductos + 7;
    // The zero padding makes the order by name the same as the order by number, so the last row
    // must be piece n - 1.
    for (int i = 0; i < n; ++i)
        producto(QStringLiteral("Pieza %1").arg(i, 3, 10, QLatin1Char('0')), 1, 12.5);
    // No model tester here: it fetches the next page itself.
    ProductosBusquedaModel m;
    m.buscar(QString());
    QCOMPARE(m.rowCount(), SQLiteService::kTamanoPaginaProductos);
    QVERIFY(m.canFetchMore({}));
    m.fetchMore({});
    QCOMPARE(m.rowCount(), n);
    QVERIFY(!m.canFetchMore({}));
    QCOMPARE(m.productoEn(n - 1).nombre, QStringLiteral("Pieza %1").arg(n - 1, 3, 10, QLatin1Char('0')));

    // A page that cannot be read ends the list where it stands and says why.
    m.buscar(QString());
    QSignalSpy fallos(&m, &ProductosBusquedaModel::lecturaFallida);
    // The first page is already in the model, so closing the database makes just the next fetch
    // fail.
    TestWorkspace::closeDatabase();
    m.fetchMore({});
    // The rows already read stay, and canFetchMore turns false so that a view does not keep asking
    // for the page that failed. The failure is reported once.
    QCOMPARE(m.rowCount(), SQLiteService::kTamanoPaginaProductos);
    QVERIFY(!m.canFetchMore({}));
    QCOMPARE(fallos.size(), 1);
    QVERIFY(fallos.first().first().toString().startsWith(QStringLiteral("Error al cargar productos: ")));
}

void TstOrdenesModels::estadoDeStock_data()
{
    QTest::addColumn<qint64>("stock");
    QTest::addColumn<qint64>("minimo");
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("elegible");
    QTest::newRow("agotado") << qint64(0) << qint64(5) << int(ProductosBusquedaModel::EstadoStock::Agotado) << false;
    // The minimum itself counts as low: 5 of 5 is Bajo and 6 of 5 is Normal. Low stock can still
    // be picked; a product with none cannot.
    QTest::newRow("igual al minimo") << qint64(5) << qint64(5) << int(ProductosBusquedaModel::EstadoStock::Bajo)
                                     << true;
    QTest::newRow("sobre el minimo") << qint64(6) << qint64(5) << int(ProductosBusquedaModel::EstadoStock::Normal)
                                     << true;
    QTest::newRow("minimo cero") << qint64(1) << qint64(0) << int(ProductosBusquedaModel::EstadoStock::Normal) << true;
}

void TstOrdenesModels::estadoDeStock()
{
    QFETCH(qint64, stock);
    QFETCH(qint64, minimo);
    QFETCH(int, estado);
    QFETCH(bool, elegible);
    TestWorkspace ws;
    producto(QStringLiteral("Pieza"), stock, 12.5, "P-1", minimo);
    ProductosBusquedaModel m;
    m.buscar(QString());
    QCOMPARE(m.index(0).data(ProductosBusquedaModel::EstadoStockRole).toInt(), estado);
    // A product that cannot be picked stays in the list but is disabled, which is how a view keeps
    // it from being chosen.
    QCOMPARE(m.index(0).flags().testFlag(Qt::ItemIsEnabled), elegible);
    QCOMPARE(m.index(0).data().toString(), QStringLiteral("Pieza\nSKU: P-1\nStock: %1  $12.50").arg(stock));
}

// Unlike the guiless variant, this creates a GUI or widgets application when those modules are
// linked, so the run needs a platform plugin.
QTEST_MAIN(TstOrdenesModels)
#include "tst_ordenes_models.moc"

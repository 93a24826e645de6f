// Orders, state history and the part transactions that move stock and the order's amounts.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/records/equipo.h"
#include "core/records/orden.h"
#include "support/error_prueba.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// The tests read and prepare rows through this raw connection, past the service's own operations,
// so a check does not depend on the code it checks. It needs a TestWorkspace with an initialized
// database in scope.
Database &db()
{
    return SQLiteService::database();
}

// The customer gets no email, so the joined cliente_email of an order made with it is expected to
// be empty.
qint64 nuevoCliente(const QString &nombre = QStringLiteral("Ana"))
{
    return SQLiteService::insertCliente(QVariantMap{{"nombre", nombre}, {"apellido", "Gil"}, {"telefono", "099"}});
}

// The brand, model and serial number here are the values ordenesJoined expects back through the
// order's join; change them in both places.
qint64 nuevoEquipo(qint64 clienteId)
{
    return SQLiteService::insertEquipo(Equipo{.clienteId = clienteId,
                                              .tipo = QStringLiteral("Celular"),
                                              .marca = QStringLiteral("Moto"),
                                              .modelo = QStringLiteral("G5"),
                                              .numeroSerie = QStringLiteral("SN-1")}
                                           .toMap());
}

// An order with labour and discount, as the new-order form writes it (costo_total = total).
qint64 nuevaOrden(double manoObra, double descuento, const QString &fechaIngreso = QStringLiteral("2025-03-01T10:00:00.000"))
{
    // Each order gets its own new customer and device, so two orders in one test share neither.
    const qint64 c = nuevoCliente();
    const qint64 e = nuevoEquipo(c);
    // The date is dereferenced straight from the parse, so fechaIngreso must be a valid ISO text.
    Orden o{.equipoId = e, .clienteId = c, .costoManoObra = manoObra, .fechaIngreso = *IsoDate::parse(fechaIngreso)};
    o.subtotal = manoObra;
    o.descuento = descuento;
    // No tax is counted here, even when it is enabled: labour 100 with discount 10 stores a total
    // of 90. Tax enters when a part operation recomputes the order, which is why the tests check
    // the amounts after one.
    o.total = manoObra - descuento;
    o.costoTotal = o.total;
    return SQLiteService::insertOrden(o.toMap());
}

// The sale price given here need not be the price of a part line: insertRepuestoOrden receives its
// own unit price, and the tests check that one.
qint64 nuevoProducto(const QString &nombre, qint64 stock, double precio = 25.0)
{
    return SQLiteService::insertProducto(
        QVariantMap{{"nombre", nombre}, {"stock_actual", stock}, {"precio_venta", precio}});
}

// Both settings are stored as text, and the rate is a percentage: "10.0" turns a base of 140 into
// a tax of 14. Call it before the part operation, since that is when the order's amounts are
// worked out.
void impuesto(bool habilitado, const QString &tasa)
{
    SQLiteService::setMultipleConfigs({{"taller.impuesto_habilitado", habilitado ? "true" : "false"},
                                       {"taller.tasa_impuesto", tasa}});
}

// The product must exist, because first() needs a row. A missing product cannot be told apart here
// from one with no stock.
qint64 stock(qint64 productoId)
{
    return db().rawQuery("SELECT stock_actual FROM inventario WHERE id = ?", {productoId}).first().value("stock_actual").toLongLong();
}

// Returns the whole stored row, so comparing two results covers every column of the order and not
// just the one a test is about. The id must exist, as first() needs a row.
QVariantMap orden(qint64 id)
{
    return db().rawQuery("SELECT * FROM ordenes WHERE id = ?", {id}).first();
}

// Everything a part transaction may touch.
QList<RowList> snapshot()
{
    // Ordering by id gives both snapshots the same row order, so comparing them with == finds any
    // changed, added or lost row in the three tables.
    return {db().rawQuery("SELECT * FROM ordenes ORDER BY id"), db().rawQuery("SELECT * FROM inventario ORDER BY id"),
            db().rawQuery("SELECT * FROM repuestos_orden ORDER BY id")};
}

// The tests fill this by position, as in {50, 150, 14, 154}, so the order of the fields must not
// change. The subtotal is labour plus parts before the discount, and the tax is charged on what
// remains after it.
struct Montos {
    double repuestos, subtotal, impuesto, total;
};

// A failed check inside this helper marks the test as failed but returns only from the helper, so
// the calling test goes on with its next lines.
void compararMontos(qint64 ordenId, const Montos &m)
{
    const QVariantMap o = orden(ordenId);
    QCOMPARE(o.value("costo_repuestos").toDouble(), m.repuestos);
    QCOMPARE(o.value("subtotal").toDouble(), m.subtotal);
    // The tax and the total are compared with an absolute tolerance, which also works when the
    // expected amount is 0. The relative comparison of QCOMPARE would demand an exact 0 there.
    QVERIFY2(qAbs(o.value("impuesto").toDouble() - m.impuesto) < 1e-9, qPrintable(o.value("impuesto").toString()));
    QVERIFY2(qAbs(o.value("total").toDouble() - m.total) < 1e-9, qPrintable(o.value("total").toString()));
    // costo_total is the income figure: always the order's total.
    QCOMPARE(o.value("costo_total").toDouble(), o.value("total").toDouble());
}

}  // namespace

// Each test opens its own TestWorkspace and builds the orders and products it needs, so tests do
// not depend on each other's rows or order. The usual shape is to prepare the rows, start a
// LogCapture, run one operation, and then compare the log lines, the raw rows and the amounts. The
// administrator signed in by initTestCase serves all of them.
class TstOrdenesOps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    // Reads orders back by id with the customer and device fields joined in, both as a record and
    // as a map. The orphan shows that the join keeps an order whose related rows do not exist.
    void ordenesJoined()
    {
        TestWorkspace ws;
        const qint64 vieja = nuevaOrden(10, 0, "2025-01-05T09:00:00.000");
        const qint64 nueva = nuevaOrden(20, 0, "2025-02-05T09:00:00.000");
        // An order whose customer and device rows are gone still comes back.
        const qint64 huerfana = SQLiteService::insertOrden(QVariantMap{
            {"equipo_id", 999}, {"cliente_id", 999}, {"fecha_ingreso", "2024-12-31T23:00:00.000"}});

        QList<Orden> ordenes;
        // The ids are asked for in an order that is neither that of insertion nor that of the
        // dates, so each lookup has to return its own row.
        for (const qint64 id : {nueva, vieja, huerfana})
            ordenes << Orden::fromMap(*SQLiteService::getOrdenById(id));
        QCOMPARE(ordenes.at(0).id, nueva);
        QCOMPARE(ordenes.at(1).id, vieja);
        QCOMPARE(ordenes.at(2).id, huerfana);
        const Orden &o0 = ordenes.at(0);
        QCOMPARE(o0.clienteNombre, std::optional<QString>(QStringLiteral("Ana")));
        QCOMPARE(o0.clienteTelefono, std::optional<QString>(QStringLiteral("099")));
        // The customer exists but was stored without an email, so a NULL in the joined row must
        // become an empty optional and not an empty text.
        QVERIFY(!o0.clienteEmail);
        QCOMPARE(o0.equipoMarca, std::optional<QString>(QStringLiteral("Moto")));
        QCOMPARE(o0.equipoModelo, std::optional<QString>(QStringLiteral("G5")));
        QCOMPARE(o0.equipoSerie, std::optional<QString>(QStringLiteral("SN-1")));
        const Orden &o2 = ordenes.at(2);
        // The loop goes over pointers to the optionals, so !*campo asks whether the optional is
        // empty, not whether the pointer is null.
        for (const std::optional<QString> *campo : {&o2.clienteNombre, &o2.clienteTelefono, &o2.clienteEmail,
                                                    &o2.equipoMarca, &o2.equipoModelo, &o2.equipoSerie})
            QVERIFY(!*campo);
        // The joined row also comes as a map, with every joined column present and NULL.
        const QVariantMap huerfanaFila = *SQLiteService::getOrdenById(huerfana);
        for (const char *campo : {"cliente_nombre", "cliente_telefono", "cliente_email", "equipo_marca",
                                  "equipo_modelo", "equipo_serie"}) {
            // The presence of the key is checked on its own, because value() also returns a null
            // QVariant for a key that is missing.
            QVERIFY(huerfanaFila.contains(campo));
            QVERIFY(huerfanaFila.value(campo).isNull());
        }
        // The row reads back into the record, joined fields included.
        const Orden o = Orden::fromMap(*SQLiteService::getOrdenById(nueva));
        QCOMPARE(o.clienteNombre, std::optional<QString>(QStringLiteral("Ana")));
        QCOMPARE(o.costoManoObra, 20.0);
        // An unknown id gives an empty optional and raises nothing, so callers must check the
        // result before dereferencing it.
        QVERIFY(!SQLiteService::getOrdenById(12345));
    }

    // The insert and the update write their timestamps into the map passed by the caller, so the
    // caller holds the same values as the stored row without reading it again.
    void insertAndUpdateStampTheCallersMap()
    {
        TestWorkspace ws;
        QVariantMap row{{"equipo_id", 1}, {"cliente_id", 1}, {"fecha_ingreso", "2025-03-01T10:00:00.000"}};
        const qint64 id = SQLiteService::insertOrden(row);
        QVERIFY(row.value("created_at").toString().contains('T'));
        // Both stamps must be equal on a new row, so they have to come from a single reading of
        // the clock; two readings could differ by a millisecond.
        QCOMPARE(row.value("created_at"), row.value("updated_at"));
        QCOMPARE(orden(id).value("created_at"), row.value("created_at"));

        QVariantMap cambios{{"diagnostico", "Placa"}};
        QCOMPARE(SQLiteService::updateOrden(id, cambios), 1);
        QVERIFY(cambios.contains("updated_at"));
        QCOMPARE(orden(id).value("diagnostico").toString(), QStringLiteral("Placa"));
        // An update touches the columns named in the map and leaves the rest: the entry date is
        // still the one inserted.
        QCOMPARE(orden(id).value("fecha_ingreso").toString(), QStringLiteral("2025-03-01T10:00:00.000"));
        // The result is the number of rows changed, so an unknown order gives 0 and no error.
        QCOMPARE(SQLiteService::updateOrden(777, QVariantMap{{"diagnostico", "x"}}), 0);
    }

    // Two changes in a row, one with a user name and one without. The history must keep them in
    // order, with the old and the new state of each.
    void stateHistoryRecordsWhoChangedIt()
    {
        TestWorkspace ws;
        const qint64 id = nuevaOrden(0, 0);
        LogCapture log;
        // The empty braces are the other columns to write together with the state; here there are
        // none.
        SQLiteService::cambiarEstadoOrden(id, "recepcion", "en_proceso", {}, QStringLiteral("Luis Pérez"));
        SQLiteService::cambiarEstadoOrden(id, "en_proceso", "listo", {}, std::nullopt);
        QVERIFY(log.contains(QStringLiteral("✅ Cambio de estado registrado: recepcion → en_proceso")));
        QVERIFY(log.contains(QStringLiteral("✅ Cambio de estado registrado: en_proceso → listo")));
        const RowList h = db().rawQuery("SELECT * FROM historial_cambios ORDER BY id");
        QCOMPARE(h.size(), 2);
        QCOMPARE(h.at(0).value("orden_id").toLongLong(), id);
        QCOMPARE(h.at(0).value("campo").toString(), QStringLiteral("estado"));
        QCOMPARE(h.at(0).value("valor_anterior").toString(), QStringLiteral("recepcion"));
        QCOMPARE(h.at(0).value("valor_nuevo").toString(), QStringLiteral("en_proceso"));
        QCOMPARE(h.at(0).value("usuario").toString(), QStringLiteral("Luis Pérez"));
        QVERIFY(IsoDate::parse(h.at(0).value("fecha").toString()));
        // Nobody signed in.
        QCOMPARE(h.at(1).value("usuario").toString(), QStringLiteral("Admin"));
    }

    // A state is written only with its history row: the plain update refuses the column, and the
    // state change writes its columns, the state and the row together or nothing at all.
    void stateOnlyWithItsHistory_data()
    {
        // The second row puts an ordinary column beside the state, to show that the refusal covers
        // the whole update and the delivery date is not written on its own.
        QTest::addColumn<QVariantMap>("cambios");
        QTest::newRow("the state alone") << QVariantMap{{"estado", "entregado"}};
        QTest::newRow("the state beside another column")
            << QVariantMap{{"estado", "entregado"}, {"fecha_entrega", "2025-03-02T10:00:00.000"}};
    }

    void stateOnlyWithItsHistory()
    {
        QFETCH(QVariantMap, cambios);
        TestWorkspace ws;
        const qint64 id = nuevaOrden(0, 0);
        const QVariantMap antes = orden(id);
        QCOMPARE(textoError([&] { SQLiteService::updateOrden(id, cambios); }),
                 QStringLiteral("El estado de una orden solo cambia junto con su historial"));
        // The whole row is compared, so the refused update may not leave even a new timestamp
        // behind.
        QCOMPARE(orden(id), antes);

        // The history row cannot be written: neither the state nor the columns beside it change.
        db().execute("CREATE TRIGGER lleno BEFORE INSERT ON historial_cambios BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
        // The state travels as its own argument of cambiarEstadoOrden, so it is taken out of the
        // map. For the row with the state alone this leaves an empty map, and the loop over the
        // columns further down has nothing to check.
        QVariantMap columnas = cambios;
        columnas.remove("estado");
        const QString error =
            textoError([&] { SQLiteService::cambiarEstadoOrden(id, "recepcion", "entregado", columnas, std::nullopt); });
        // The trigger's own text must reach the caller, which shows that the failure came from the
        // history row and not from an earlier check.
        QVERIFY2(error.contains(QLatin1String("sin espacio")), qPrintable(error));
        QCOMPARE(orden(id), antes);

        db().execute("DROP TRIGGER lleno");
        // The same call succeeds once the trigger is gone, so nothing left by the failed attempt
        // blocks a retry.
        SQLiteService::cambiarEstadoOrden(id, "recepcion", "entregado", columnas, std::nullopt);
        const QVariantMap despues = orden(id);
        QCOMPARE(despues.value("estado").toString(), QStringLiteral("entregado"));
        for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
            QCOMPARE(despues.value(it.key()), it.value());
        // Exactly one history row for two attempts: the failed one left none.
        QCOMPARE(db().rawQuery("SELECT * FROM historial_cambios WHERE orden_id = ?", {id}).size(), 1);
    }

    // Without a database the state change must both log the failure and raise it. The part
    // operations differ: with no connection they raise without a log line, as withoutConnection
    // checks.
    void stateHistoryFailureIsLoggedAndRaised()
    {
        TestWorkspace ws(false);
        LogCapture log;
        QCOMPARE(textoError([] { SQLiteService::cambiarEstadoOrden(1, "a", "b", {}, QStringLiteral("Ana")); }),
                 QStringLiteral("Database not initialized. Call initDB() first."));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Error al registrar cambio de estado: Database not "
                                                         "initialized. Call initDB() first.")});
    }

    // Asking for exactly the units in stock is allowed: 2 of 2 leaves 0. The refusal starts one
    // unit further, as the row that asks for 6 of 5 shows.
    void stockPartUpToTheLastUnit()
    {
        TestWorkspace ws;
        impuesto(true, "10.0");
        const qint64 o = nuevaOrden(100, 10);
        const qint64 p = nuevoProducto("Pantalla", 2);
        // The capture starts after the order and the product are made, so the exact comparison of
        // lines covers the addition alone.
        LogCapture log;
        const qint64 id = SQLiteService::insertRepuestoOrden(o, p, 2, 25.0);
        QCOMPARE(stock(p), 0);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("✅ Repuesto agregado a orden #%1. Stock actualizado: 0").arg(o)});
        const QVariantMap r = db().rawQuery("SELECT * FROM repuestos_orden WHERE id = ?", {id}).first();
        QCOMPARE(r.value("orden_id").toLongLong(), o);
        QCOMPARE(r.value("inventario_id").toLongLong(), p);
        QCOMPARE(r.value("cantidad").toLongLong(), 2);
        QCOMPARE(r.value("precio_unitario").toDouble(), 25.0);
        // A part from stock keeps its inventory id and has no manual name; an external part is the
        // reverse, with es_manual at 1. Removing a part relies on the stored line to know whether
        // there is stock to give back.
        QCOMPARE(r.value("es_manual").toLongLong(), 0);
        QVERIFY(r.value("nombre_manual").isNull());
        QVERIFY(IsoDate::parse(r.value("fecha_uso").toString()));
        // labour 100 + parts 50, discount 10, tax 10 % of 140.
        compararMontos(o, {50, 150, 14, 154});
    }

    void refusedAdditionsChangeNothing_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<double>("precio");
        QTest::addColumn<bool>("productoExiste");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("prefijoLog");
        const QString stockLog = QStringLiteral("❌ Error al insertar repuesto en orden: ");
        const QString manualLog = QStringLiteral("❌ Error al insertar repuesto manual: ");
        const QString cantidad = QStringLiteral("La cantidad debe ser un número entero entre 1 y 9999");
        const QString precio =
            QStringLiteral("El precio unitario debe ser un número entre 0 y 999999999.99, con punto decimal");
        const QString importe = QStringLiteral(
            "El importe del repuesto (cantidad × precio unitario) no puede superar 999999999.99");
        // The 5 in the message comes from the test body: the product starts with 6 units and the
        // first part takes one.
        QTest::newRow("stock 5, pide 6") << false << 6 << 10.0 << true
                                         << "Stock insuficiente. Disponible: 5, Solicitado: 6" << stockLog;
        QTest::newRow("producto inexistente") << false << 1 << 10.0 << false
                                              << "Producto no encontrado en inventario" << stockLog;
        // Every amount an operation receives is checked again there, whatever a page let through.
        for (const bool manual : {false, true}) {
            // The same bad values go through both operations. The messages are shared and only the
            // log prefix differs, so the two paths must apply the same limits.
            const char *tipo = manual ? "externo" : "stock";
            const QString log = manual ? manualLog : stockLog;
            QTest::addRow("%s cantidad 0", tipo) << manual << 0 << 10.0 << true << cantidad << log;
            QTest::addRow("%s cantidad negativa", tipo) << manual << -3 << 10.0 << true << cantidad << log;
            // The quantity is one above the limit of 9999, while the amount, 10000, is far below
            // its own limit. The refusal can therefore come only from the quantity.
            QTest::addRow("%s cantidad 10000", tipo) << manual << 10000 << 1.0 << true << cantidad << log;
            QTest::addRow("%s precio inf", tipo) << manual << 1 << qInf() << true << precio << log;
            // NaN makes every ordered comparison false, so a check written as "below 0 or above
            // the maximum" would let it through; this row keeps that case covered.
            QTest::addRow("%s precio nan", tipo) << manual << 1 << qQNaN() << true << precio << log;
            QTest::addRow("%s precio -1", tipo) << manual << 1 << -1.0 << true << precio << log;
            QTest::addRow("%s precio 1e12", tipo) << manual << 1 << 1e12 << true << precio << log;
            // 1e308 times 2 overflows to infinity. The expected message is the one about the
            // price, so the price must be checked before the amount is.
            QTest::addRow("%s 1e308 por 2", tipo) << manual << 2 << 1e308 << true << precio << log;
            // Here the quantity and the price are each within range, but 2 × 999999999 is
            // 1999999998, above the limit, so only the check on the product of both can refuse it.
            QTest::addRow("%s importe de mas", tipo) << manual << 2 << 999999999.0 << true << importe << log;
        }
    }

    void refusedAdditionsChangeNothing()
    {
        QFETCH(bool, manual);
        QFETCH(int, cantidad);
        QFETCH(double, precio);
        QFETCH(bool, productoExiste);
        QFETCH(QString, mensaje);
        QFETCH(QString, prefijoLog);
        TestWorkspace ws;
        impuesto(true, "18.0");
        const qint64 o = nuevaOrden(100, 0);
        const qint64 p = nuevoProducto("Batería", 6);
        SQLiteService::insertRepuestoOrden(o, p, 1, 10.0);  // something for a stray recompute to spoil
        // The external branch does not use this id. For the stock branch 9999 stands for a product
        // that does not exist.
        const qint64 productoId = productoExiste ? p : 9999;
        const auto antes = snapshot();
        LogCapture log;
        const QString error = textoError([&] {
            if (manual)
                SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Flex"), cantidad, precio);
            else
                SQLiteService::insertRepuestoOrden(o, productoId, cantidad, precio);
        });
        QCOMPARE(error, mensaje);
        // The refusal leaves exactly one line, the operation's prefix followed by the same text
        // the caller receives.
        QCOMPARE(log.lines(), QStringList{prefijoLog + mensaje});
        QCOMPARE(snapshot(), antes);
    }

    // An external part counts in the order's amounts but has no product behind it, so the
    // inventory must stay identical in every column, not just in its stock.
    void externalPartMovesNoStock()
    {
        TestWorkspace ws;
        impuesto(false, "21.0");
        const qint64 o = nuevaOrden(80, 5);
        const qint64 p = nuevoProducto("Pin de carga", 7);
        const auto inventarioAntes = db().rawQuery("SELECT * FROM inventario");
        LogCapture log;
        // The quotes inside the name check that it is stored and logged as typed. The amount is 3
        // × 4.5 = 13.5.
        const qint64 id = SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Flex \"OEM\""), 3, 4.5);
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("✅ Repuesto externo \"Flex \"OEM\"\" agregado a orden #%1 (sin descontar stock)")
                                 .arg(o)});
        QCOMPARE(db().rawQuery("SELECT * FROM inventario"), inventarioAntes);
        QCOMPARE(stock(p), 7);
        const QVariantMap r = db().rawQuery("SELECT * FROM repuestos_orden WHERE id = ?", {id}).first();
        QVERIFY(r.value("inventario_id").isNull());
        QCOMPARE(r.value("es_manual").toLongLong(), 1);
        QCOMPARE(r.value("nombre_manual").toString(), QStringLiteral("Flex \"OEM\""));
        // Tax off (a stored rate does not matter): 80 + 13.5 − 5.
        compararMontos(o, {13.5, 93.5, 0, 88.5});
    }

    // Parts of both kinds are removed one after the other, checking each time that the amounts are
    // worked out again from the lines that remain.
    void removingPartsReturnsStockAndRecomputes()
    {
        TestWorkspace ws;
        impuesto(true, "10.0");
        const qint64 o = nuevaOrden(100, 10);
        const qint64 p = nuevoProducto("Pantalla", 4);
        const qint64 stockPart = SQLiteService::insertRepuestoOrden(o, p, 2, 25.0);
        const qint64 externo = SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Tornillos"), 4, 1.0);
        // Parts are 2 × 25 + 4 × 1 = 54 and the subtotal is 154. Less the discount of 10 that
        // leaves 144, with 14.4 of tax and a total of 158.4.
        compararMontos(o, {54, 154, 14.4, 158.4});
        // Stock changed since the part was added (a sale, a count): the quantity still comes back.
        db().execute("UPDATE inventario SET stock_actual = 10 WHERE id = ?", {p});

        LogCapture log;
        SQLiteService::deleteRepuestoOrden(stockPart);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("✅ Repuesto eliminado de orden. Stock devuelto: 2 unidades")});
        // The 2 units are added to the current stock: 10 + 2 = 12. Restoring the stock from before
        // the part was added would give 4 and lose the later change.
        QCOMPARE(stock(p), 12);
        compararMontos(o, {4, 104, 9.4, 103.4});

        log.clear();
        SQLiteService::deleteRepuestoOrden(externo);
        // Logged alike for an external part, whose stock was never touched.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("✅ Repuesto eliminado de orden. Stock devuelto: 4 unidades")});
        QCOMPARE(stock(p), 12);
        // No parts left: labour alone, with discount and tax.
        compararMontos(o, {0, 100, 9, 99});

        log.clear();
        // Removing the same line twice is an error, not a silent success, so its quantity cannot
        // be returned to stock a second time.
        QCOMPARE(textoError([&] { SQLiteService::deleteRepuestoOrden(externo); }),
                 QStringLiteral("Repuesto no encontrado"));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Error al eliminar repuesto: Repuesto no encontrado")});
    }

    // A removal that leaves the discount above the new subtotal brings it down to it in the same
    // transaction and says so: a stored total is never negative.
    void removingPartLowersTheDiscount_data()
    {
        QTest::addColumn<double>("manoObra");
        QTest::addColumn<double>("descuento");
        QTest::addColumn<bool>("conImpuesto");
        QTest::addColumn<bool>("rebaja");
        QTest::addColumn<double>("descuentoFinal");
        QTest::addColumn<double>("totalFinal");
        // The columns are labour, discount, whether tax applies, whether the discount is lowered,
        // and the final discount and total. With no labour the subtotal falls to 0 and the
        // discount of 50 follows it.
        QTest::newRow("sin mano de obra") << 0.0 << 50.0 << false << true << 0.0 << 0.0;
        QTest::newRow("queda la mano de obra") << 30.0 << 50.0 << true << true << 30.0 << 0.0;
        // The discount fits, so it stays: 80 − 50 = 30, and 10 % of tax makes 33.
        QTest::newRow("el descuento cabe") << 80.0 << 50.0 << true << false << 50.0 << 33.0;
        // The boundary: a discount equal to the new subtotal is not lowered, so the operation must
        // report nothing even though the total is 0.
        QTest::newRow("igual al nuevo subtotal") << 50.0 << 50.0 << false << false << 50.0 << 0.0;
    }

    void removingPartLowersTheDiscount()
    {
        QFETCH(double, manoObra);
        QFETCH(double, descuento);
        QFETCH(bool, conImpuesto);
        QFETCH(bool, rebaja);
        QFETCH(double, descuentoFinal);
        QFETCH(double, totalFinal);
        TestWorkspace ws;
        impuesto(conImpuesto, "10.0");
        const qint64 o = nuevaOrden(manoObra, descuento);
        // The part of 100 is what gives the discount room; removing it brings the subtotal down to
        // the labour alone.
        const qint64 r = SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Pantalla"), 1, 100.0);
        QCOMPARE(orden(o).value("descuento").toDouble(), descuento); // adding never touches it
        // The returned optional holds the new discount when it had to be lowered and is empty
        // otherwise, so the caller can tell the user about the change.
        const std::optional<double> rebajado = SQLiteService::deleteRepuestoOrden(r);
        QCOMPARE(rebajado.has_value(), rebaja);
        if (rebaja)
            QCOMPARE(*rebajado, descuentoFinal);
        const QVariantMap f = orden(o);
        QCOMPARE(f.value("costo_repuestos").toDouble(), 0.0);
        QCOMPARE(f.value("subtotal").toDouble(), manoObra);
        QCOMPARE(f.value("descuento").toDouble(), descuentoFinal);
        QCOMPARE(f.value("total").toDouble(), totalFinal);
        QCOMPARE(f.value("costo_total").toDouble(), totalFinal);
        QVERIFY(f.value("impuesto").toDouble() >= 0.0);
    }

    // Labour 700 and a part of 217.73 at 18 %: the order stores cents, as the form showed them.
    void amountsAreStoredInCents()
    {
        TestWorkspace ws;
        impuesto(true, "18");
        const qint64 o = nuevaOrden(700, 0);
        SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Pantalla"), 1, 217.73);
        const QVariantMap f = orden(o);
        QCOMPARE(f.value("costo_repuestos").toDouble(), 217.73);
        QCOMPARE(f.value("subtotal").toDouble(), 917.73);
        // The tax is 18 % of 917.73, which is 165.1914, stored as 165.19. The total adds the
        // rounded tax: 917.73 + 165.19 = 1082.92.
        QCOMPARE(f.value("impuesto").toDouble(), 165.19);
        QCOMPARE(f.value("total").toDouble(), 1082.92);
        QCOMPARE(f.value("costo_total").toDouble(), 1082.92);
        // A unit price is stored in cents, so that the line's price, its amount and the ticket agree:
        // three of 0.335 are three of 0.34, 1.02 (not "3 x $0.34" beside $1.01).
        const qint64 tornillo = SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Tornillo"), 3, 0.335);
        // The first part's 217.73 plus 3 × 0.34 = 1.02. Rounding after multiplying would add 1.005
        // instead, and the sum would no longer match the printed price.
        QCOMPARE(orden(o).value("costo_repuestos").toDouble(), 218.75);
        QVariantMap linea;
        for (const QVariantMap &l : SQLiteService::getRepuestosOrden(o))
            if (l.value("id").toLongLong() == tornillo)
                linea = l;
        QCOMPARE(linea.value("precio_unitario").toDouble(), 0.34);
    }

    // Deleting a product leaves the order lines that used it. The line is still listed, with a
    // NULL product name, and can still be removed although there is no stock row to return the
    // unit to.
    void removingPartOfDeletedProduct()
    {
        TestWorkspace ws;
        const qint64 o = nuevaOrden(30, 0);
        const qint64 p = nuevoProducto("Teclado", 3, 12.0);
        const qint64 r = SQLiteService::insertRepuestoOrden(o, p, 1, 12.0);
        QCOMPARE(SQLiteService::deleteProducto(p), 1);
        const RowList lineas = SQLiteService::getRepuestosOrden(o);
        QCOMPARE(lineas.size(), 1);
        QVERIFY(lineas.first().value("producto_nombre").isNull());
        SQLiteService::deleteRepuestoOrden(r);
        QVERIFY(SQLiteService::getRepuestosOrden(o).isEmpty());
        // This test sets no tax, and the expected tax of 0 relies on a new workspace having it
        // off.
        compararMontos(o, {0, 30, 0, 30});
    }

    void failureInsideTransactionLeavesNothing_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::newRow("agregar de stock") << 0;
        QTest::newRow("agregar externo") << 1;
        QTest::newRow("quitar") << 2;
    }

    void failureInsideTransactionLeavesNothing()
    {
        QFETCH(int, operacion);
        TestWorkspace ws;
        const qint64 o = nuevaOrden(50, 0);
        const qint64 p = nuevoProducto("Disco", 5);
        // This part must be added before the trigger exists, because adding it also writes
        // costo_total. It gives the removal case a line to remove.
        const qint64 r = SQLiteService::insertRepuestoOrden(o, p, 1, 40.0);
        // The last step of every part transaction writes the order's amounts; make it fail there,
        // after the part row and the stock were already written.
        db().execute("CREATE TRIGGER falla BEFORE UPDATE OF costo_total ON ordenes "
                     "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        const auto antes = snapshot();
        LogCapture log;
        const QString error = textoError([&] {
            if (operacion == 0)
                SQLiteService::insertRepuestoOrden(o, p, 2, 40.0);
            else if (operacion == 1)
                SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Cable"), 1, 2.0);
            else
                SQLiteService::deleteRepuestoOrden(r);
        });
        QVERIFY2(error.contains(QLatin1String("disco lleno")), qPrintable(error));
        // One failure gives one log line, and its common beginning fits all three operations.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error al ")));
        QCOMPARE(snapshot(), antes);
        // The failed operation must also close its transaction; if it stayed open, later writes on
        // this connection would become part of it.
        QVERIFY(!db().inTransaction());
    }

    void partsListJoinsProductFields()
    {
        TestWorkspace ws;
        const qint64 o = nuevaOrden(0, 0);
        const qint64 p = SQLiteService::insertProducto(QVariantMap{{"nombre", "Cámara"},
                                                                   {"codigo_interno", "CAM-1"},
                                                                   {"stock_actual", 9},
                                                                   {"foto_path", "/fotos/cam.jpg"},
                                                                   {"precio_venta", 30}});
        // The stock of 9 drops to 7 here, and that is the value the list shows as
        // stock_disponible: the product's current stock, not the one from before the sale.
        SQLiteService::insertRepuestoOrden(o, p, 2, 30.0);
        QTest::qWait(2);  // distinct fecha_uso
        SQLiteService::insertRepuestoOrdenManual(o, QStringLiteral("Lente"), 1, 7.25);
        // A part on a second order, which the list of the first must not include.
        SQLiteService::insertRepuestoOrdenManual(nuevaOrden(0, 0), QStringLiteral("Otra orden"), 1, 1.0);

        const RowList rows = SQLiteService::getRepuestosOrden(o);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value("nombre_manual").toString(), QStringLiteral("Lente"));  // newest first
        QVERIFY(rows.at(0).value("producto_nombre").isNull());
        // The line's subtotal is quantity times unit price, and it is worked out for external
        // lines too, even though they join no product.
        QCOMPARE(rows.at(0).value("subtotal").toDouble(), 7.25);
        QCOMPARE(rows.at(1).value("producto_nombre").toString(), QStringLiteral("Cámara"));
        QCOMPARE(rows.at(1).value("producto_codigo").toString(), QStringLiteral("CAM-1"));
        QCOMPARE(rows.at(1).value("stock_disponible").toLongLong(), 7);
        QCOMPARE(rows.at(1).value("producto_foto").toString(), QStringLiteral("/fotos/cam.jpg"));
        QCOMPARE(rows.at(1).value("subtotal").toDouble(), 60.0);
        QVERIFY(SQLiteService::getRepuestosOrden(4242).isEmpty());
    }

    void withoutConnection()
    {
        TestWorkspace ws(false);
        LogCapture log;
        // Listing parts behaves differently from the operations below: it logs the error and
        // returns an empty list. A caller cannot tell this from an order without parts except by
        // the log.
        QVERIFY(SQLiteService::getRepuestosOrden(1).isEmpty());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Error al obtener repuestos de orden: Database not "
                                                         "initialized. Call initDB() first.")});
        log.clear();
        // Raised before any transaction, without the operation's own log line.
        const QString esperado = QStringLiteral("Database not initialized. Call initDB() first.");
        QCOMPARE(textoError([] { SQLiteService::insertRepuestoOrden(1, 1, 1, 1.0); }), esperado);
        QCOMPARE(textoError([] { SQLiteService::insertRepuestoOrdenManual(1, "x", 1, 1.0); }), esperado);
        QCOMPARE(textoError([] { SQLiteService::deleteRepuestoOrden(1); }), esperado);
        QCOMPARE(textoError([] { SQLiteService::getOrdenById(1); }), esperado);
        QVERIFY(log.lines().isEmpty());
    }
};

// The tests run with a QCoreApplication and no graphical session. The .moc file is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstOrdenesOps)
#include "tst_ordenes_ops.moc"

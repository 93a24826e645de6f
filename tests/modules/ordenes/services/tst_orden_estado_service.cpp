// Moving a saved order along the state table, saving its work and its costs, and its spare parts,
// each on a real database with a signed-in technician.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "core/records/estado_orden_vista.h"
#include "support/bd_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QtTest>
#include <memory>

namespace {

// A fresh database with one order in `estado` and technician "Ana" signed in with `derechos` on
// "ordenes".
struct Escena {
    // Declared first, so it is built before config and before the constructor body touches the
    // database, and is destroyed last, after the destructor has logged out.
    TestWorkspace ws;
    std::unique_ptr<ConfiguracionProvider> config = std::make_unique<ConfiguracionProvider>();
    qint64 orden = 0;

    // The defaults suit most tests: an order in "recepcion" and a technician who may see, create
    // and edit. A test that needs a refusal passes fewer rights.
    explicit Escena(const QString &estado = QStringLiteral("recepcion"),
                    SesionPrueba::Derechos derechos = {.ver = true, .crear = true, .editar = true})
    {
        const QString ahora = IsoDate::now();
        const qint64 cliente = SQLiteService::insertCliente({{"nombre", "Marta"}, {"telefono", "098"}});
        const qint64 equipo = SQLiteService::insertEquipo(
            {{"cliente_id", cliente}, {"tipo", "Celular"}, {"created_at", ahora}, {"updated_at", ahora}});
        // Written straight to the table instead of through a service, so an order can start in any
        // state, even one no move leads to, and the scene begins without history rows. The amounts
        // agree with each other: labour 100, no parts, no discount, total 100. Tests below count
        // on these figures.
        orden = SQLiteService::database().insert("ordenes", {{"equipo_id", equipo},
                                                             {"cliente_id", cliente},
                                                             {"estado", estado},
                                                             {"costo_mano_obra", 100.0},
                                                             {"costo_repuestos", 0.0},
                                                             {"descuento", 0.0},
                                                             {"total", 100.0},
                                                             {"costo_total", 100.0},
                                                             {"fecha_ingreso", ahora},
                                                             {"created_at", ahora},
                                                             {"updated_at", ahora}});
        // The name matters: the transition test expects "Ana" as the usuario of the history row.
        QVERIFY(SesionPrueba::entrarComoTecnico("Ana", "ordenes", derechos));
    }
    ~Escena()
    {
        // The session belongs to a singleton and would outlast this scene, so it is closed here,
        // while the members are still alive.
        AuthService::instance().logout();
    }

    // Reads the row again at each call, so a test compares what is stored now and not a copy from
    // before the save. The order must exist, because the result is dereferenced directly.
    QVariantMap fila() const { return *SQLiteService::getOrdenById(orden); }
    // What the detail page's edit fields show of the order as stored now.
    OrdenEstadoService::Edicion cargada() const { return OrdenEstadoService::edicionCargada(fila()); }
    // Sorted by id, so first() is the oldest change and last() the newest. The query needs the
    // table to exist; filasHistorial() is the one to use where that is not certain.
    RowList historial() const
    {
        return SQLiteService::database().rawQuery(
            "SELECT valor_anterior, valor_nuevo, usuario, campo FROM historial_cambios ORDER BY id");
    }
    // Returns the id of the new product, which the part operations and stock() take. The stock is
    // set directly, with no order line behind it.
    qint64 producto(const QString &nombre, int stock, double precio) const
    {
        return SQLiteService::database().insert(
            "inventario", {{"nombre", nombre}, {"stock_actual", stock}, {"precio_venta", precio},
                           {"created_at", IsoDate::now()}, {"updated_at", IsoDate::now()}});
    }
    // Expects an existing product: first() on an empty result has no row to give.
    int stock(qint64 producto) const
    {
        return SQLiteService::database()
            .rawQuery("SELECT stock_actual FROM inventario WHERE id = ?", {producto})
            .first()
            .value("stock_actual")
            .toInt();
    }
};

// Asks SQLite's own catalogue, because a count on a table that does not exist would be an error
// and not zero.
bool historialExiste()
{
    return !SQLiteService::database()
                .rawQuery("SELECT name FROM sqlite_master WHERE name = 'historial_cambios'")
                .isEmpty();
}

// A missing table counts as no rows, so the check that a refused move left no history holds with
// either an absent or an empty table.
int filasHistorial()
{
    return historialExiste() ? contarFilas("historial_cambios") : 0;
}

} // namespace

// Qt Test runs the private slots in turn; one ending in _data is not a test but supplies the rows
// for the slot of the same name. Tests that touch the database build their own Escena, so none
// relies on what another one stored.
class TestOrdenEstadoService : public QObject {
    Q_OBJECT

private slots:
    void tablaDeTransiciones_data();
    void tablaDeTransiciones();
    void accionPrimariaSiempreEsUnPasoPermitido();
    void entregarFechaEntregaEHistorial();
    void fallaDelHistorialNoDejaNada();
    void sinDerechoDeEditarNoEscribe();
    void edicionGuardaTrabajoYUnSoloCambio();
    void edicionSinCambiarMontosNoLosRecalcula();
    void edicionNoPisaLoQueOtroCambio_data();
    void edicionNoPisaLoQueOtroCambio();
    void costosDelEditor_data();
    void costosDelEditor();
    void repuestos();
};

// Every pair of the five states: allowed moves write the state and one history row; the others
// are refused with the same text and write nothing.
void TestOrdenEstadoService::tablaDeTransiciones_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hacia");
    QTest::addColumn<bool>("permitido");
    const QStringList estados{"recepcion", "en_proceso", "listo", "entregado", "suspendido"};
    // These seven pairs are the whole table. Staying in the same state is not among them, so
    // "listo>listo" is refused, and no pair starts with "entregado", which makes it final.
    const QSet<QString> permitidos{"recepcion>en_proceso", "recepcion>suspendido", "en_proceso>listo",
                                   "en_proceso>suspendido", "listo>entregado", "suspendido>recepcion",
                                   "suspendido>en_proceso"};
    // Five origins times six targets give 30 rows. The sixth target, "en_revision", is no known
    // state, so a move to an unknown key is covered from each origin.
    for (const QString &d : estados)
        for (const QString &h : estados + QStringList{"en_revision"})
            QTest::addRow("%s>%s", qPrintable(d), qPrintable(h)) << d << h << permitidos.contains(d + ">" + h);
    // The opposite case: an order stored with an unknown state cannot move, not even to a known
    // one.
    QTest::addRow("clave ajena") << "en_revision" << "en_proceso" << false;
}

void TestOrdenEstadoService::tablaDeTransiciones()
{
    QFETCH(QString, desde);
    QFETCH(QString, hacia);
    QFETCH(bool, permitido);
    Escena e(desde);
    // The table is asked on its own before the service is called, so a failure here points at the
    // table and a later one at the service.
    QCOMPARE(EstadoOrden::de(desde).permitePasarA(hacia), permitido);
    try {
        OrdenEstadoService::cambiarEstado(e.orden, hacia);
        // Reached only when nothing was thrown, so the move must be a permitted one. The catch
        // block checks the reverse, and together they reject both a wrong refusal and a wrong
        // write.
        QVERIFY2(permitido, "a move outside the table was written");
    } catch (const AppError &err) {
        QVERIFY2(!permitido, qPrintable(err.message()));
        QCOMPARE(err.message(), OrdenEstadoService::kNoPermitido);
    }
    // For example "listo>entregado" must end in "entregado" with one history row, while
    // "entregado>listo" must stay in "entregado" with none.
    QCOMPARE(e.fila().value("estado").toString(), permitido ? hacia : desde);
    QCOMPARE(filasHistorial(), permitido ? 1 : 0);
    if (permitido) {
        const QVariantMap h = e.historial().first();
        QCOMPARE(h.value("campo").toString(), QString("estado"));
        QCOMPARE(h.value("valor_anterior").toString(), desde);
        QCOMPARE(h.value("valor_nuevo").toString(), hacia);
        QCOMPARE(h.value("usuario").toString(), QString("Ana"));
    }
}

// Ties the button offered by the view to the transition table: a suggested target that the service
// would refuse fails here. The unknown state "otro" is included because the view may be asked
// about it too.
void TestOrdenEstadoService::accionPrimariaSiempreEsUnPasoPermitido()
{
    for (const QString &e : QStringList{"recepcion", "en_proceso", "listo", "entregado", "suspendido", "otro"}) {
        const auto a = EstadoOrdenVista::accionPrimaria(e);
        if (a.destino)
            QVERIFY2(EstadoOrden::de(e).permitePasarA(*a.destino), qPrintable(e));
        // Compares optionals, so a state with no target passes as well. Suspending is a permitted
        // move from two states but must not be the main action.
        QVERIFY(a.destino != std::optional<QString>("suspendido"));
    }
    QCOMPARE(EstadoOrdenVista::accionPrimaria("listo").texto, QString("Entregar Equipo"));
    // A delivered order has nowhere to go, so the action has no target.
    QVERIFY(!EstadoOrdenVista::accionPrimaria("entregado").destino);
    // The question shows the display names, with capital and accent, and not the stored keys
    // passed in.
    QCOMPARE(OrdenEstadoService::textoConfirmacion("recepcion", "suspendido"),
             QString("¿Cambiar el estado de la orden de \"Recepción\" a \"Suspendido\"?"));
}

// Delivery stamps fecha_entrega and touches no amount.
void TestOrdenEstadoService::entregarFechaEntregaEHistorial()
{
    Escena e("listo");
    // Makes total disagree with costo_total on purpose. If delivery recalculated the amounts from
    // the labour of 100, total would no longer be 0; if it copied one to the other, the two checks
    // below would not both hold.
    SQLiteService::database().update("ordenes", {{"total", 0.0}}, "id = ?", {e.orden});
    // A second of slack on both sides keeps the range check from depending on how finely the
    // stored text records the time.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    OrdenEstadoService::cambiarEstado(e.orden, "entregado");
    const QVariantMap f = e.fila();
    QCOMPARE(f.value("estado").toString(), QString("entregado"));
    const auto leida = IsoDate::parse(f.value("fecha_entrega").toString());
    // The parsed date is an optional, so it is checked before it is dereferenced.
    QVERIFY(leida);
    const QDateTime entrega = *leida;
    QVERIFY(entrega >= antes && entrega <= QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(f.value("total").toDouble(), 0.0);
    QCOMPARE(f.value("costo_total").toDouble(), 100.0);
    QCOMPARE(e.historial().size(), 1);
    // The order is final now.
    QVERIFY_THROWS_EXCEPTION(AppError, OrdenEstadoService::cambiarEstado(e.orden, "listo"));
    QCOMPARE(e.historial().size(), 1);
}

// A history table that refuses the row: the state change is rolled back with it.
void TestOrdenEstadoService::fallaDelHistorialNoDejaNada()
{
    Escena e("recepcion");
    Database &db = SQLiteService::database();
    // The table is rebuilt by hand so that it has known columns and no rows before the trigger is
    // attached to it.
    db.execute("DROP TABLE historial_cambios");
    db.execute("CREATE TABLE historial_cambios (id INTEGER PRIMARY KEY, orden_id INTEGER, campo TEXT, "
               "valor_anterior TEXT, valor_nuevo TEXT, usuario TEXT, fecha TEXT)");
    // RAISE(ABORT) undoes only the failing INSERT and leaves an open transaction standing. An
    // order row already updated therefore goes back only if the service rolls the whole
    // transaction back, which is what this test proves.
    db.execute("CREATE TRIGGER no_historial BEFORE INSERT ON historial_cambios "
               "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // Kept to show that the row was left untouched as a whole, not merely that its state reads the
    // same.
    const QString antes = e.fila().value("updated_at").toString();
    // Any std::exception is accepted because the failure comes from the database and is not a
    // refusal by the transition table.
    QVERIFY_THROWS_EXCEPTION(std::exception, OrdenEstadoService::cambiarEstado(e.orden, "en_proceso"));
    QCOMPARE(e.fila().value("estado").toString(), QString("recepcion"));
    QCOMPARE(e.fila().value("updated_at").toString(), antes);
    QCOMPARE(contarFilas("historial_cambios"), 0);

    // The same failure through the other entry point. The labour equals the stored 100, so only
    // the diagnosis and the state change; the state change needs the history row, and when that
    // fails the diagnosis must go with it.
    OrdenEstadoService::Edicion ed{.diagnostico = QString("Placa"), .manoObra = 100.0, .estado = "suspendido"};
    QVERIFY_THROWS_EXCEPTION(std::exception, OrdenEstadoService::guardarEdicion(e.orden, e.cargada(), ed, {}));
    QVERIFY(e.fila().value("diagnostico").isNull());
    QCOMPARE(e.fila().value("estado").toString(), QString("recepcion"));
}

void TestOrdenEstadoService::sinDerechoDeEditarNoEscribe()
{
    // Seeing and creating are granted but not editing, so these rights alone must not be enough
    // for a write.
    Escena e("recepcion", {.ver = true, .crear = true});
    QVERIFY_THROWS_EXCEPTION(std::exception, OrdenEstadoService::cambiarEstado(e.orden, "en_proceso"));
    // The labour differs from the stored 100, so there is a real change to refuse; an edit equal
    // to the loaded one could pass by having nothing to write.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             OrdenEstadoService::guardarEdicion(e.orden, e.cargada(),
                                                                {.manoObra = 5.0, .estado = "recepcion"}, {}));
    // Together with the two calls above this covers the three writing entry points of the service
    // used in these tests.
    QVERIFY_THROWS_EXCEPTION(std::exception, OrdenEstadoService::guardarCostos(e.orden, 5.0, 0.0, {}));
    const QVariantMap f = e.fila();
    QCOMPARE(f.value("estado").toString(), QString("recepcion"));
    QCOMPARE(f.value("costo_mano_obra").toDouble(), 100.0);
    QCOMPARE(filasHistorial(), 0);
}

void TestOrdenEstadoService::edicionGuardaTrabajoYUnSoloCambio()
{
    Escena e("en_proceso");
    OrdenEstadoService::Edicion ed{.diagnostico = QString("Batería inflada"),
                                   .solucion = std::nullopt,
                                   .manoObra = 200.0,
                                   .descuento = 20.0,
                                   .estado = "listo"};
    // The loaded edit is passed next to the new one so that the service can tell what the user
    // changed: here the diagnosis, both amounts and the state.
    OrdenEstadoService::guardarEdicion(e.orden, e.cargada(), ed, ImpuestoConfig{.habilitado = true, .tasa = 10.0});
    QVariantMap f = e.fila();
    QCOMPARE(f.value("diagnostico").toString(), QString("Batería inflada"));
    QVERIFY(f.value("solucion").isNull());
    QCOMPARE(f.value("estado").toString(), QString("listo"));
    // Labour 200 plus no parts gives 200. The tax is taken after the discount: 200 - 20 = 180, 10
    // % of it is 18, and 180 + 18 = 198.
    QCOMPARE(f.value("subtotal").toDouble(), 200.0);
    QCOMPARE(f.value("impuesto").toDouble(), 18.0);
    QCOMPARE(f.value("total").toDouble(), 198.0);
    QCOMPARE(f.value("costo_total").toDouble(), 198.0);
    // The delivery date belongs to the move to "entregado"; reaching "listo" must leave it empty.
    QVERIFY(f.value("fecha_entrega").isNull());
    QCOMPARE(e.historial().size(), 1);

    // Same state again: no second history row. A state outside the table: nothing written.
    ed.estado = "listo";
    // The amounts in ed are still 200 and 20, equal to the stored ones, so the default tax setting
    // in the next save has nothing to act on.
    ed.diagnostico = QString("Otra");
    OrdenEstadoService::guardarEdicion(e.orden, e.cargada(), ed, {});
    QCOMPARE(e.historial().size(), 1);
    ed.estado = "recepcion";
    ed.diagnostico = QString("No debe quedar");
    // "listo" to "recepcion" is not in the table. The new diagnosis would be valid by itself, but
    // a save is all or nothing, so the text from the previous save must remain.
    QVERIFY_THROWS_EXCEPTION(AppError, OrdenEstadoService::guardarEdicion(e.orden, e.cargada(), ed, {}));
    QCOMPARE(e.fila().value("diagnostico").toString(), QString("Otra"));
}

// A save that edits no amount leaves the amounts as stored, whatever the tax setting says now.
void TestOrdenEstadoService::edicionSinCambiarMontosNoLosRecalcula()
{
    Escena e("recepcion");
    // The labour of 100 equals the stored value, so this counts as no change of amount even though
    // it is passed. Recalculating with the 22 % tax would give 122 instead of 100.
    OrdenEstadoService::guardarEdicion(e.orden, e.cargada(),
                                       {.diagnostico = QString("x"), .manoObra = 100.0, .estado = "en_proceso"},
                                       ImpuestoConfig{.habilitado = true, .tasa = 22.0});
    const QVariantMap f = e.fila();
    QCOMPARE(f.value("total").toDouble(), 100.0);
    // The scene never sets the tax, so both an empty column and a zero count as untouched.
    QVERIFY(f.value("impuesto").isNull() || f.value("impuesto").toDouble() == 0.0);
    QCOMPARE(f.value("estado").toString(), QString("en_proceso"));
}

// The edit began on the order as loaded; meanwhile another page saved a change. The save writes
// only what the user changed in the edit, so the other change stays: a state the user did not
// choose is not applied again (no history row either), nor are a text or an amount left alone.
void TestOrdenEstadoService::edicionNoPisaLoQueOtroCambio_data()
{
    QTest::addColumn<QString>("usuario");  // what the user changes in the edit
    QTest::newRow("solo el diagnóstico") << "diagnostico";
    QTest::newRow("solo la mano de obra") << "manoObra";
    // With no change at all, ed stays equal to the loaded edit.
    QTest::newRow("nada") << "";
}

void TestOrdenEstadoService::edicionNoPisaLoQueOtroCambio()
{
    QFETCH(QString, usuario);
    Escena e("recepcion");
    // The snapshot from before the other page's changes. It is kept apart from ed, because the
    // difference between the two is what counts as the user's own change.
    const OrdenEstadoService::Edicion cargada = e.cargada();
    OrdenEstadoService::Edicion ed = cargada;
    if (usuario == "diagnostico")
        ed.diagnostico = QString("Pantalla rota");
    else if (usuario == "manoObra")
        ed.manoObra = 150.0;

    // Meanwhile: the order is suspended (with its history row), its solution, discount and parts
    // cost change.
    OrdenEstadoService::cambiarEstado(e.orden, "suspendido");
    // Written past the service, so the total is not recalculated and updated_at keeps the value
    // from the move to "suspendido".
    SQLiteService::database().update("ordenes", {{"solucion", "Cambio de módulo"}, {"descuento", 10.0},
                                                 {"costo_repuestos", 40.0}}, "id = ?", {e.orden});
    // Taken after the other page's changes, so any later difference comes from the save under
    // test.
    const QString antes = e.fila().value("updated_at").toString();

    // The stale snapshot is passed on purpose. Both edits say "recepcion" while the row says
    // "suspendido", and since "suspendido" to "recepcion" is a permitted move, the table would not
    // stop a save that compared the edit with the row instead of with the snapshot.
    OrdenEstadoService::guardarEdicion(e.orden, cargada, ed, {});
    const QVariantMap f = e.fila();
    QCOMPARE(f.value("estado").toString(), QString("suspendido"));
    QCOMPARE(e.historial().size(), 1);
    QCOMPARE(f.value("solucion").toString(), QString("Cambio de módulo"));
    QCOMPARE(f.value("descuento").toDouble(), 10.0);
    QCOMPARE(f.value("diagnostico").toString(), usuario == "diagnostico" ? QString("Pantalla rota") : QString());
    if (usuario == "manoObra") {
        // Worked out with the discount and parts cost as stored now.
        QCOMPARE(f.value("costo_mano_obra").toDouble(), 150.0);
        // Labour 150 plus the new parts cost 40 gives 190, less the new discount 10 gives 180.
        // With the zeros of the snapshot the total would have been 150.
        QCOMPARE(f.value("subtotal").toDouble(), 190.0);
        QCOMPARE(f.value("total").toDouble(), 180.0);
    } else {
        QCOMPARE(f.value("costo_mano_obra").toDouble(), 100.0);
    }
    // An edit without changes must not write at all, not even a new timestamp.
    if (usuario.isEmpty())
        QCOMPARE(f.value("updated_at").toString(), antes);

    // A state the user did choose moves the order from where it stands now.
    OrdenEstadoService::Edicion elegido = e.cargada();
    // Both copies come from the row as it is now and differ only in the state set next.
    const OrdenEstadoService::Edicion base = elegido;
    elegido.estado = "en_proceso";
    OrdenEstadoService::guardarEdicion(e.orden, base, elegido, {});
    QCOMPARE(e.fila().value("estado").toString(), QString("en_proceso"));
    QCOMPARE(e.historial().size(), 2);
    QCOMPARE(e.historial().last().value("valor_anterior").toString(), QString("suspendido"));
}

void TestOrdenEstadoService::costosDelEditor_data()
{
    QTest::addColumn<double>("manoObra");
    QTest::addColumn<double>("descuento");
    QTest::addColumn<bool>("impuesto");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("error"); // the refusal; empty when saved
    // The discount has two different refusals: this one for exceeding the subtotal, and the range
    // message built below for a value that is no acceptable amount in itself.
    const QString fueraDeSubtotal = OrdenEstadoService::kDescuentoInvalido;
    const auto fuera = [](const char *campo) {
        return QString::fromUtf8(campo) + QStringLiteral(" debe ser un número entre 0 y 999999999.99, con punto decimal");
    };
    // Labour 100 plus parts 50 gives 150, less 10 gives 140; 18 % of 140 is 25.2, so the total is
    // 165.2.
    QTest::newRow("con impuesto") << 100.0 << 10.0 << true << 165.2 << QString();
    QTest::newRow("sin impuesto") << 100.0 << 0.0 << false << 150.0 << QString();
    // The upper bound is included: a discount of 150 on a subtotal of 150 gives a total of 0, and
    // the next row, one cent more, is refused.
    QTest::newRow("descuento igual al subtotal") << 100.0 << 150.0 << false << 0.0 << QString();
    QTest::newRow("descuento mayor") << 100.0 << 150.01 << false << 0.0 << fueraDeSubtotal;
    // Labour has its own message: a negative labour is not the discount's fault.
    QTest::newRow("mano de obra negativa") << -100.0 << 0.0 << false << 0.0 << fuera("La mano de obra");
    // NaN is here because it compares false with every bound, so a plain "below or above" test
    // would let it through. 1e308 and 1e12 are finite but over the limit. As a discount, 1e12 also
    // exceeds the subtotal, yet the range message is expected, so the range is checked first.
    for (const double malo : {-1.0, qInf(), qQNaN(), 1e308, 1e12}) {
        QTest::addRow("mano de obra %g", malo) << malo << 0.0 << true << 0.0 << fuera("La mano de obra");
        QTest::addRow("descuento %g", malo) << 100.0 << malo << true << 0.0 << fuera("El descuento");
    }
}

// Parts of 50 already on the order; tax at 18 %.
void TestOrdenEstadoService::costosDelEditor()
{
    QFETCH(double, manoObra);
    QFETCH(double, descuento);
    QFETCH(bool, impuesto);
    QFETCH(double, total);
    QFETCH(QString, error);
    Escena e("en_proceso");
    // Only the parts cost is set, so the stored total of 100 is out of step until a save works it
    // out again.
    SQLiteService::database().update("ordenes", {{"costo_repuestos", 50.0}}, "id = ?", {e.orden});
    const ImpuestoConfig tasa{.habilitado = impuesto, .tasa = 18.0};
    if (!error.isEmpty()) {
        const QVariantMap antes = e.fila();
        try {
            OrdenEstadoService::guardarCostos(e.orden, manoObra, descuento, tasa);
            QFAIL("an amount outside its bounds was accepted");
        } catch (const AppError &err) {
            QCOMPARE(err.message(), error);
        }
        // The whole row is compared, so a refusal may not change a single column, updated_at
        // included.
        QCOMPARE(e.fila(), antes);
        // The detail page's save refuses it alike.
        try {
            // Starts from the stored edit and changes only the two amounts, so the refusal can
            // come from nothing else.
            OrdenEstadoService::Edicion ed = e.cargada();
            ed.manoObra = manoObra;
            ed.descuento = descuento;
            OrdenEstadoService::guardarEdicion(e.orden, e.cargada(), ed, tasa);
            QFAIL("an amount outside its bounds was accepted by the edit");
        } catch (const AppError &err) {
            QCOMPARE(err.message(), error);
        }
        QCOMPARE(e.fila(), antes);
        return;
    }
    OrdenEstadoService::guardarCostos(e.orden, manoObra, descuento, tasa);
    const QVariantMap f = e.fila();
    QCOMPARE(f.value("costo_mano_obra").toDouble(), manoObra);
    QCOMPARE(f.value("descuento").toDouble(), descuento);
    QCOMPARE(f.value("subtotal").toDouble(), 150.0);
    // 165.2 has no exact binary form, so totals are compared with a tolerance. The subtotal is a
    // sum of whole numbers and can be compared directly.
    QVERIFY(qAbs(f.value("total").toDouble() - total) < 1e-9);
    QVERIFY(qAbs(f.value("costo_total").toDouble() - total) < 1e-9);
    QCOMPARE(f.value("costo_repuestos").toDouble(), 50.0);
}

// The part operations the detail and edit pages call: stock checks, stock moves and amounts.
void TestOrdenEstadoService::repuestos()
{
    Escena e("en_proceso");
    const qint64 escasa = e.producto("Pantalla", 2, 30.0);
    const qint64 bateria = e.producto("Batería", 5, 25.0);

    try {
        SQLiteService::insertRepuestoOrden(e.orden, escasa, 3, 30.0);
        QFAIL("more than the stock was taken");
    } catch (const std::exception &err) {
        // Looks for the text inside the message, so wording around it does not matter; the two
        // figures must be the stock of 2 and the 3 asked for.
        QVERIFY2(QString::fromUtf8(err.what()).contains("Stock insuficiente. Disponible: 2, Solicitado: 3"), err.what());
    }
    // The refusal must leave nothing half done: stock, order lines and total are all as before.
    QCOMPARE(e.stock(escasa), 2);
    QCOMPARE(contarFilas("repuestos_orden"), 0);
    QCOMPARE(e.fila().value("total").toDouble(), 100.0);

    // Two units at 25 add 50 to the parts cost and 50 to the total, and the stock falls from 5 to
    // 3. The returned line id is needed to delete it later.
    const qint64 linea = SQLiteService::insertRepuestoOrden(e.orden, bateria, 2, 25.0);
    QCOMPARE(e.stock(bateria), 3);
    QCOMPARE(e.fila().value("costo_repuestos").toDouble(), 50.0);
    QCOMPARE(e.fila().value("total").toDouble(), 150.0);

    // A part typed in by hand has no product behind it: its 12.5 raises the parts cost to 62.5,
    // but no stock moves.
    SQLiteService::insertRepuestoOrdenManual(e.orden, "Flex comprado", 1, 12.5);
    QCOMPARE(e.stock(bateria), 3);
    QCOMPARE(e.stock(escasa), 2);
    QCOMPARE(e.fila().value("costo_repuestos").toDouble(), 62.5);

    // Deleting the line gives its two units back, from 3 to 5, and takes its 50 off the parts
    // cost, leaving the 12.5 of the manual part.
    SQLiteService::deleteRepuestoOrden(linea);
    QCOMPARE(e.stock(bateria), 5);
    QCOMPARE(e.fila().value("costo_repuestos").toDouble(), 12.5);
    const RowList quedan = SQLiteService::getRepuestosOrden(e.orden);
    QCOMPARE(quedan.size(), 1);
    // The line left is the manual one, so deleting it lowers the cost to 0 and must not add stock
    // to either product.
    SQLiteService::deleteRepuestoOrden(quedan.first().value("id").toLongLong());
    QCOMPARE(e.stock(bateria), 5);
    QCOMPARE(e.stock(escasa), 2);
    QCOMPARE(e.fila().value("costo_repuestos").toDouble(), 0.0);
}

QTEST_GUILESS_MAIN(TestOrdenEstadoService)
#include "tst_orden_estado_service.moc"

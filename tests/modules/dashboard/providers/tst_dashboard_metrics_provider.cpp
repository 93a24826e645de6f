// Dashboard indicators and alerts over a real database with a fixed "now".
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/iso_date.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "modules/ordenes/kanban_ordenes.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "core/records/orden.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// Saturday 15 March 2025, 10:00 local time.
const QDateTime kAhora(QDate(2025, 3, 15), QTime(10, 0));

// The fixed clock handed to most providers here. The rules count hours and days back from it, so a
// row set 23 or 25 hours before kAhora stays on its side of the threshold whenever the test runs.
QDateTime reloj()
{
    return kAhora;
}

// An order row: fresh (changed a minute ago), taken in two weeks ago, no dates, no cost; `campos`
// overrides any column.
QVariantMap orden(const QString &estado, const QVariantMap &campos = {})
{
    // The defaults keep every alert rule quiet: a change one minute ago is below the 24-hour and
    // 3-day limits, no estimated date means not overdue, and no technician means no load. A test
    // then breaks just the rule it names.
    QVariantMap m{{"equipo_id", 1},
                  {"cliente_id", 1},
                  {"estado", estado},
                  {"fecha_ingreso", IsoDate::format(kAhora.addDays(-14))},
                  {"created_at", IsoDate::format(kAhora.addDays(-14))},
                  {"updated_at", IsoDate::format(kAhora.addSecs(-60))},
                  {"costo_total", 0.0}};
    // insert() replaces the value of a key already present, so `campos` wins over the defaults. A
    // key the defaults lack, such as tecnico_asignado, adds its column to the row.
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// Copies of one row can be stored side by side because the row names no id. It serves the
// technician rules, where only the number of orders matters.
QList<QVariantMap> repetir(int n, const QVariantMap &fila)
{
    return QList<QVariantMap>(n, fila);
}

// Writes the rows straight into the table rather than through insertOrden, so a test can choose
// updated_at, costo_total or a state as it likes. The database must already be open, so a
// TestWorkspace has to exist before the call.
void guardar(const QList<QVariantMap> &filas)
{
    Database &db = SQLiteService::database();
    db.transaction([&] {
        for (const QVariantMap &f : filas)
            db.insert(QStringLiteral("ordenes"), f);
    });
}

// Flattens each alert to "type|title|message|count", so that one comparison of lists checks the
// wording, the singular or plural, the count and the order of the alerts.
QStringList describir(const QList<Alerta> &alertas)
{
    QStringList l;
    // The three texts fill %1 to %3 in one pass; the count then takes the lowest marker left, %4.
    for (const Alerta &a : alertas)
        l << QStringLiteral("%1|%2|%3|%4").arg(toString(a.tipo), a.titulo, a.mensaje).arg(a.cantidad);
    return l;
}

} // namespace

// Each test that reads orders opens its own TestWorkspace, stores rows, builds a provider with a
// fixed clock and calls cargarMetricas() directly. That call finishes before it returns, so the
// getters can be compared at once. Only the creation test waits for the event loop.
class TstDashboardMetricsProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    // Indicators and alerts with each rule at its threshold.
    void indicadores_data()
    {
        // The column names and types must match the QFETCH calls in indicadores(), and each row
        // streams its values in this order: orders, active, delivered today, income, overdue,
        // average, alerts.
        QTest::addColumn<QList<QVariantMap>>("ordenes");
        QTest::addColumn<int>("activas");
        QTest::addColumn<int>("completadasHoy");
        QTest::addColumn<double>("ingresosHoy");
        QTest::addColumn<int>("atrasadas");
        QTest::addColumn<QString>("promedio");
        QTest::addColumn<QStringList>("alertas");

        const QString ayer = IsoDate::format(kAhora.addDays(-1));
        // One overdue order gives this text in several rows. It uses the singular form, and its
        // last field is the count.
        const QString critica1 = "TipoAlerta.critica|Órdenes atrasadas|1 orden excede su fecha estimada|1";

        // With nothing delivered there is no mean to take, and the text is "0 días" without a
        // decimal, unlike the "1.0 días" of a real mean.
        QTest::newRow("sin órdenes") << QList<QVariantMap>{} << 0 << 0 << 0.0 << 0 << "0 días" << QStringList{};

        // Today is decided by calendar day: the delivery at 23:59 counts although the clock says
        // 10:00. The delivered order without a date enters neither the count, the income nor the
        // mean. The "listo" one has a delivery date of today, yet its state keeps its 5.0 out of
        // the income and makes it the one active order.
        QTest::newRow("entregada hoy 23:59, ayer 23:59, sin fecha")
            << QList<QVariantMap>{orden("entregado", {{"fecha_ingreso", "2025-03-13T10:00:00.000"},
                                                      {"fecha_entrega", "2025-03-15T23:59:00.000"},
                                                      {"costo_total", 100.25}}),
                                  orden("entregado", {{"fecha_ingreso", "2025-03-13T23:59:00.000"},
                                                      {"fecha_entrega", "2025-03-14T23:59:00.000"},
                                                      {"costo_total", 40.0}}),
                                  orden("entregado", {{"costo_total", 7.0}}),
                                  orden("listo", {{"fecha_entrega", "2025-03-15T09:00:00.000"}, {"costo_total", 5.0}})}
            // mean of 2 d 13 h 59 min and 1 d: 1.79 days
            << 1 << 1 << 100.25 << 0 << "1.8 días" << QStringList{};

        // Dates with a blank instead of "T" must be read as dates: compared as text, "2025-03-15
        // 08:00:00" sorts before "2025-03-15T00:00:00" and would be lost from today. The other two
        // deliveries fall on the last second of yesterday and the first of tomorrow, so the income
        // is 10 and not 70. Each order took exactly one day.
        QTest::newRow("entregas de la forma antigua")
            << QList<QVariantMap>{orden("entregado", {{"fecha_ingreso", "2025-03-14 08:00:00"},
                                                      {"fecha_entrega", "2025-03-15 08:00:00"},
                                                      {"costo_total", 10.0}}),
                                  orden("entregado", {{"fecha_ingreso", "2025-03-13 23:59:59"},
                                                      {"fecha_entrega", "2025-03-14 23:59:59"},
                                                      {"costo_total", 20.0}}),
                                  orden("entregado", {{"fecha_ingreso", "2025-03-15 00:00:00"},
                                                      {"fecha_entrega", "2025-03-16 00:00:00"},
                                                      {"costo_total", 40.0}})}
            << 0 << 1 << 10.0 << 0 << "1.0 días" << QStringList{};

        // Two days and 11:02:24 are 2 + 39744 / 86400 = 2.46 days, shown with one decimal as 2.5.
        // The delivery was on 3 March, so it feeds the mean but not today's figures: the mean is
        // not limited to today.
        QTest::newRow("media 2.46 días") << QList<QVariantMap>{orden("entregado",
                                                                     {{"fecha_ingreso", "2025-03-01T00:00:00.000"},
                                                                      {"fecha_entrega", "2025-03-03T11:02:24.000"}})}
                                         << 0 << 0 << 0.0 << 0 << "2.5 días" << QStringList{};

        // A suspended order is active but never overdue here (the board still marks it); a
        // delivered one never counts.
        QTest::newRow("vencida ayer: listo sí, suspendido y entregado no")
            << QList<QVariantMap>{orden("listo", {{"fecha_estimada", ayer}}),
                                  orden("suspendido", {{"fecha_estimada", ayer}}),
                                  orden("entregado", {{"fecha_estimada", ayer}})}
            << 2 << 0 << 0.0 << 1 << "0 días" << QStringList{critica1};

        // Late once the estimated day has passed, as the board and the order page mark it: any hour
        // of today is not late yet (the old form with a blank included); yesterday's last minute is.
        QTest::newRow("prometida hoy no está atrasada")
            << QList<QVariantMap>{orden("en_proceso", {{"fecha_estimada", "2025-03-15 09:30:00"}}),
                                  orden("en_proceso", {{"fecha_estimada", "2025-03-15 00:00:00"}}),
                                  orden("recepcion", {{"fecha_estimada", "2025-03-15T09:59:59.999"}}),
                                  orden("recepcion", {{"fecha_estimada", "2025-03-14 23:59:00"}})}
            << 4 << 0 << 0.0 << 1 << "0 días" << QStringList{critica1};

        // The limit is 24 hours since the last change: 23 hours stay silent and 25 count. The
        // order in process is just as old but not ready, so the alert counts one while three
        // orders are active.
        QTest::newRow("listo hace 23 h y 25 h")
            << QList<QVariantMap>{orden("listo", {{"updated_at", IsoDate::format(kAhora.addSecs(-23 * 3600))}}),
                                  orden("listo", {{"updated_at", IsoDate::format(kAhora.addSecs(-25 * 3600))}}),
                                  orden("en_proceso", {{"updated_at", IsoDate::format(kAhora.addSecs(-25 * 3600))}})}
            << 3 << 0 << 0.0 << 0 << "0 días"
            << QStringList{"TipoAlerta.urgente|Equipos listos para entregar|1 equipo listo hace más de 24 horas|1"};

        // Three days are 72 hours, so 71 stay silent and 73 count. The date in the old form, 12
        // March 09:00, is also 73 hours before the clock, which brings the count to two and the
        // text to its plural. A suspended order may rest for 30 days without an alert.
        QTest::newRow("sin cambios hace 71 h y 73 h")
            << QList<QVariantMap>{orden("recepcion", {{"updated_at", IsoDate::format(kAhora.addSecs(-71 * 3600))}}),
                                  orden("recepcion", {{"updated_at", IsoDate::format(kAhora.addSecs(-73 * 3600))}}),
                                  orden("en_proceso", {{"updated_at", "2025-03-12 09:00:00"}}),
                                  orden("suspendido", {{"updated_at", IsoDate::format(kAhora.addDays(-30))}})}
            << 4 << 0 << 0.0 << 0 << "0 días"
            << QStringList{"TipoAlerta.importante|Órdenes sin actualizar|2 órdenes sin cambios en 3+ días|2"};

        // The load adds up the three working states, 4 + 3 + 3 = 10, and ten is already enough.
        // The alert counts technicians, not orders, hence the 1 at the end.
        QTest::newRow("técnico con 10 activas")
            << repetir(4, orden("recepcion", {{"tecnico_asignado", "Ana"}})) +
                   repetir(3, orden("en_proceso", {{"tecnico_asignado", "Ana"}})) +
                   repetir(3, orden("listo", {{"tecnico_asignado", "Ana"}}))
            << 10 << 0 << 0.0 << 0 << "0 días"
            << QStringList{"TipoAlerta.importante|Técnicos sobrecargados|1 técnico con 10+ órdenes activas|1"};

        // Suspended orders are active, 9 + 5 = 14, but do not weigh on the technician, and
        // delivered ones count in neither figure. Ana stays at 9, one below the limit.
        QTest::newRow("técnico con 9 activas y 5 suspendidas")
            << repetir(9, orden("en_proceso", {{"tecnico_asignado", "Ana"}})) +
                   repetir(5, orden("suspendido", {{"tecnico_asignado", "Ana"}})) +
                   repetir(3, orden("entregado", {{"tecnico_asignado", "Ana"}}))
            << 14 << 0 << 0.0 << 0 << "0 días" << QStringList{};

        // 10 + 11 + 1 = 22 active orders. Both technicians share one alert with a count of two,
        // and the critical alert comes first.
        QTest::newRow("dos técnicos sobrecargados y una atrasada")
            << repetir(10, orden("en_proceso", {{"tecnico_asignado", "Ana"}})) +
                   repetir(11, orden("recepcion", {{"tecnico_asignado", "Luis"}})) +
                   QList<QVariantMap>{orden("listo", {{"fecha_estimada", ayer}})}
            << 22 << 0 << 0.0 << 1 << "0 días"
            << QStringList{critica1,
                           "TipoAlerta.importante|Técnicos sobrecargados|2 técnicos con 10+ órdenes activas|2"};

        // Each rule fires once, which fixes the order of the four alerts: overdue, ready,
        // unchanged, overloaded. The ready order has waited 48 hours, above the 24-hour limit but
        // below the 72-hour one. Ana's ten suspended orders raise the active total to 3 + 10 + 10
        // = 23 without changing her load of ten.
        QTest::newRow("cada alerta con una")
            << QList<QVariantMap>{orden("en_proceso", {{"fecha_estimada", ayer}}),
                                  orden("listo", {{"updated_at", IsoDate::format(kAhora.addDays(-2))}}),
                                  orden("recepcion", {{"updated_at", IsoDate::format(kAhora.addDays(-4))}})} +
                   repetir(10, orden("suspendido", {{"tecnico_asignado", "Ana"}})) +
                   repetir(10, orden("en_proceso", {{"tecnico_asignado", "Ana"}}))
            << 23 << 0 << 0.0 << 1 << "0 días"
            << QStringList{critica1,
                           "TipoAlerta.urgente|Equipos listos para entregar|1 equipo listo hace más de 24 horas|1",
                           "TipoAlerta.importante|Órdenes sin actualizar|1 orden sin cambios en 3+ días|1",
                           "TipoAlerta.importante|Técnicos sobrecargados|1 técnico con 10+ órdenes activas|1"};
    }

    // Runs once for each row above, in a workspace of its own, so no order of an earlier row
    // reaches the next one's counts.
    void indicadores()
    {
        QFETCH(QList<QVariantMap>, ordenes);
        QFETCH(int, activas);
        QFETCH(int, completadasHoy);
        QFETCH(double, ingresosHoy);
        QFETCH(int, atrasadas);
        QFETCH(QString, promedio);
        QFETCH(QStringList, alertas);

        TestWorkspace ws;
        guardar(ordenes);
        DashboardMetricsProvider p(reloj);
        // Called directly instead of waiting for the load queued at construction, so the results
        // are there when it returns.
        p.cargarMetricas();

        QVERIFY(!p.isLoading());
        QVERIFY(!p.error());
        QCOMPARE(p.ordenesActivas(), activas);
        QCOMPARE(p.ordenesCompletadasHoy(), completadasHoy);
        QCOMPARE(p.ingresosHoy(), ingresosHoy);
        QCOMPARE(p.ordenesAtrasadas(), atrasadas);
        QCOMPARE(p.formatearTiempoPromedio(), promedio);
        QCOMPARE(describir(p.alertas()), alertas);
        // The total adds the counts of the alerts, not the alerts: one overdue order and two
        // overloaded technicians give 3 from two alerts.
        int total = 0;
        for (const Alerta &a : p.alertas()) {
            total += int(a.cantidad);
            // Each alert carries the moment of the provider's clock, so the fixed clock allows an
            // exact comparison.
            QCOMPARE(a.fecha, kAhora);
        }
        QCOMPARE(p.totalAlertas(), total);
    }

    // The dashboard counts the orders the board marks "Atrasada" but the suspended ones: every
    // state × an estimated day of yesterday, today (early and late hours) and tomorrow, read from
    // the same rows at the same moment.
    void atrasadasComoEnElTablero_data()
    {
        // The comparison is repeated at the first and last second of the day, where a rule based
        // on hours instead of days would change its answer.
        QTest::addColumn<QDateTime>("ahora");
        QTest::newRow("media mañana") << kAhora;
        QTest::newRow("primer minuto del día") << QDateTime(kAhora.date(), QTime(0, 0));
        QTest::newRow("último minuto del día") << QDateTime(kAhora.date(), QTime(23, 59, 59));
    }
    // Stores six orders for each state, loads the dashboard and the board from them, and counts
    // what the board marks by state. The two sides are worked out separately, so a change to the
    // overdue rule on one side only fails here.
    void atrasadasComoEnElTablero()
    {
        QFETCH(QDateTime, ahora);
        TestWorkspace ws;
        const QDate hoy = ahora.date();
        // The dates hang on the day of `ahora`, so the same result is expected at all three
        // moments. Today at 00:00 is already past at 10:00 and at 23:59:59 and still must not be
        // late; only the first two dates are.
        const QList<QDateTime> estimadas = {QDateTime(hoy.addDays(-1), QTime(23, 59, 59)),
                                            QDateTime(hoy.addDays(-1), QTime(0, 0)),
                                            QDateTime(hoy, QTime(0, 0)),
                                            QDateTime(hoy, QTime(23, 59, 59)),
                                            QDateTime(hoy.addDays(1), QTime(0, 0))};
        QList<QVariantMap> filas;
        for (const EstadoOrden &e : EstadoOrden::todos()) {
            for (const QDateTime &d : estimadas)
                filas << orden(e.clave, {{"fecha_estimada", IsoDate::format(d)}});
            // An order without an estimate is late on neither side; otherwise the board would mark
            // three in a state instead of two.
            filas << orden(e.clave); // no estimated date
        }
        guardar(filas);

        DashboardMetricsProvider p([ahora] { return ahora; });
        p.cargarMetricas();
        QVERIFY(!p.error());

        KanbanOrdenes tablero;
        tablero.cargar();
        // The board must hold every stored order before the marks are counted; with a part of
        // them, the two totals would speak of different sets.
        QCOMPARE(tablero.totalCargadas(), int(filas.size()));
        QMap<QString, int> marcadas;
        int enTablero = 0;
        for (int c = 0; c < KanbanOrdenes::kColumnas; ++c) {
            KanbanColumnModel columna(tablero, c);
            // The column needs the same moment as the dashboard, set before its marks are read;
            // with the real date all five estimates could be past.
            columna.setReloj([ahora] { return ahora; });
            for (int i = 0; i < columna.rowCount(); ++i) {
                if (columna.index(i).data(KanbanColumnModel::AtrasadaRole).toBool()) {
                    // operator[] creates an entry the first time a state is marked, so a state
                    // without marks never appears in the map. That is why "entregado" is absent
                    // from the expected one.
                    ++marcadas[columna.ordenEn(i).estado];
                    ++enTablero;
                }
            }
        }
        // Two of the five dates are of yesterday: late on the board in each state but delivered;
        // on the dashboard, suspended ones aside.
        QCOMPARE(marcadas, (QMap<QString, int>{{"recepcion", 2}, {"en_proceso", 2}, {"listo", 2}, {"suspendido", 2}}));
        // The board marks 4 × 2 = 8 orders, two of them suspended, so the dashboard shows 6.
        QCOMPARE(p.ordenesAtrasadas(), enTablero - marcadas.value("suspendido"));
    }

    // An empty technician name is a key of its own with one order, while a NULL one is left out.
    // Luis is missing because his only order is suspended.
    void cargaPorTecnicoIncluyeTextoVacio()
    {
        TestWorkspace ws;
        guardar({orden("recepcion", {{"tecnico_asignado", ""}}), orden("listo", {{"tecnico_asignado", "Ana"}}),
                 orden("listo", {{"tecnico_asignado", "Ana"}}), orden("recepcion", {{"tecnico_asignado", QVariant()}}),
                 orden("suspendido", {{"tecnico_asignado", "Luis"}})});
        DashboardMetricsProvider p(reloj);
        p.cargarMetricas();
        const QMap<QString, int> esperado{{"", 1}, {"Ana", 2}};
        QCOMPARE(p.cargaPorTecnico(), esperado);
        QCOMPARE(p.totalAlertas(), 0);
    }

    // The income of today's delivery is the order's total after discount and tax, as the part
    // operations leave it in costo_total.
    void ingresoDeHoyConDescuentoEImpuesto()
    {
        TestWorkspace ws;
        // The tax is configured before the order and its part are written, because costo_total is
        // stored at that point and the dashboard only reads it.
        SQLiteService::setMultipleConfigs({{"taller.impuesto_habilitado", "true"}, {"taller.tasa_impuesto", "18"}});
        // orden() gives the row a costo_total of 0.0, so an income other than zero can only come
        // from the recalculation when the part is added.
        const qint64 id =
            SQLiteService::insertOrden(orden("en_proceso", {{"costo_mano_obra", 100.0}, {"descuento", 20.0}}));
        SQLiteService::insertRepuestoOrdenManual(id, QStringLiteral("Batería"), 2, 25.0);
        // The delivery date falls on the day of the fixed clock, half an hour before it, so the
        // order counts as delivered today.
        SQLiteService::cambiarEstadoOrden(id, "en_proceso", "entregado", {{"fecha_entrega", "2025-03-15T09:30:00.000"}},
                                          std::nullopt);

        DashboardMetricsProvider p(reloj);
        p.cargarMetricas();
        // (100 + 50 − 20) × 1.18
        QCOMPARE(p.ordenesCompletadasHoy(), 1);
        // QCOMPARE allows doubles a tiny relative difference, so the binary rounding of 130 × 1.18
        // does not matter.
        QCOMPARE(p.ingresosHoy(), 153.4);
        QCOMPARE(DashboardMetricsProvider::formatearIngresos(p.ingresosHoy()), QStringLiteral("$153.40"));
    }

    // Amounts have a comma between thousands and two decimals, rounded: 1234567.891 ends in .89.
    void formatos()
    {
        QCOMPARE(DashboardMetricsProvider::formatearIngresos(1234.5), QStringLiteral("$1,234.50"));
        QCOMPARE(DashboardMetricsProvider::formatearIngresos(0.0), QStringLiteral("$0.00"));
        QCOMPARE(DashboardMetricsProvider::formatearIngresos(1234567.891), QStringLiteral("$1,234,567.89"));
        // No workspace is needed: the first load waits for the event loop, which does not run
        // here, so the provider still holds its initial values.
        DashboardMetricsProvider p(reloj);
        QCOMPARE(p.formatearTiempoPromedio(), QStringLiteral("0 días"));
    }

    // Created idle; the first load runs from the event loop, not inside the constructor.
    void creacionEmpiezaLaCarga()
    {
        TestWorkspace ws;
        guardar({orden("recepcion"), orden("listo")});
        DashboardMetricsProvider p(reloj);
        QList<bool> cargando;
        // Connecting after construction is early enough, because the load is still queued. Each
        // signal records the loading flag at that moment.
        connect(&p, &DashboardMetricsProvider::changed, &p, [&] { cargando << p.isLoading(); });
        QCOMPARE(p.ordenesActivas(), 0);
        QVERIFY(!p.isLoading());
        // Runs the queued load to its end; until then the count of active orders stays 0.
        QCoreApplication::processEvents();
        QCOMPARE(cargando, (QList<bool>{true, false}));
        QCOMPARE(p.ordenesActivas(), 2);
    }

    // A failing load keeps the alerts of the last good one and whatever each loader last stored.
    void fallaDespuesDeUnaCargaBuena()
    {
        TestWorkspace ws;
        // One overdue order and one delivered an hour ago for 80.0 give each indicator a value
        // that can be told apart from zero after the failure.
        guardar({orden("listo", {{"fecha_estimada", IsoDate::format(kAhora.addDays(-1))}}),
                 orden("entregado", {{"fecha_entrega", IsoDate::format(kAhora.addSecs(-3600))}, {"costo_total", 80.0}})});
        DashboardMetricsProvider p(reloj);
        p.cargarMetricas();
        QCOMPARE(p.alertas().size(), 1);

        // A table that only the count of active orders can still read.
        Database &db = SQLiteService::database();
        // The real table is set aside under another name, with its rows, so that the last step can
        // bring it back.
        db.execute("ALTER TABLE ordenes RENAME TO ordenes_antes");
        db.execute("CREATE TABLE ordenes (estado TEXT)");
        // Three active orders, where the first load saw one, show which figure was read again.
        db.execute("INSERT INTO ordenes (estado) VALUES ('recepcion'), ('recepcion'), ('listo')");
        LogCapture log;
        QList<bool> cargando;
        connect(&p, &DashboardMetricsProvider::changed, &p, [&] { cargando << p.isLoading(); });
        p.cargarMetricas();

        // The loading flag also falls when the load fails.
        QCOMPARE(cargando, (QList<bool>{true, false}));
        QCOMPARE(p.error(), std::optional<QString>(QStringLiteral("Error al cargar métricas")));
        // The active count is new, 3 instead of 1; the three figures after it are still those of
        // the first load.
        QCOMPARE(p.ordenesActivas(), 3);
        QCOMPARE(p.ordenesCompletadasHoy(), 1);
        QCOMPARE(p.ingresosHoy(), 80.0);
        QCOMPARE(p.ordenesAtrasadas(), 1);
        QCOMPARE(describir(p.alertas()),
                 QStringList{"TipoAlerta.critica|Órdenes atrasadas|1 orden excede su fecha estimada|1"});
        // One failed load leaves one line in the log. Only its start is compared, since the rest
        // is the database's own wording.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Error al cargar métricas del dashboard: DatabaseException("));

        // The next good load clears the error.
        db.execute("DROP TABLE ordenes");
        // The name must be free before the rename, so the small table is dropped first.
        db.execute("ALTER TABLE ordenes_antes RENAME TO ordenes");
        p.cargarMetricas();
        QVERIFY(!p.error());
    }

    // The refresh must end in the same error state when there is no open database, without raising
    // and without leaving the loading flag up.
    void sinBaseDeDatos()
    {
        TestWorkspace ws(false);
        DashboardMetricsProvider p(reloj);
        LogCapture log;
        p.refrescarMetricas();
        QCOMPARE(p.error(), std::optional<QString>(QStringLiteral("Error al cargar métricas")));
        QVERIFY(!p.isLoading());
        QVERIFY(p.alertas().isEmpty());
        // This message is the application's own text, so the whole line can be compared.
        QCOMPARE(log.lines(), QStringList{"Error al cargar métricas del dashboard: Database not "
                                          "initialized. Call initDB() first."});
    }
};

// A main without a graphical interface: the core application is enough for the event loop that the
// queued load needs.
QTEST_GUILESS_MAIN(TstDashboardMetricsProvider)
#include "tst_dashboard_metrics_provider.moc"

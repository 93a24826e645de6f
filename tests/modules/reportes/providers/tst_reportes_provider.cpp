// Report figures over a small fixture with known answers and a fixed "today".
#include "core/database/sqlite_service_conexion.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "support/log_capture.h"
#include "support/test_workspace.h"

#include <QRandomGenerator>
#include <QtTest>

// Checks the figures the reports provider computes from the orders table: a summary, counts and
// amounts per state, a seven-day series and a twelve-month series. The tests that expect figures
// fill the shared database first, build a provider with a fixed clock, load through cargarDatos or
// setRangoDeFechas, and compare the holder's values with hand-worked answers or with separate SQL.
// Other tests cover refused ranges, change notifications and failed loads. The workspace has to
// exist before rows are written, because fixture() reaches the database through SQLiteService. The
// metatype declaration lets ResumenGeneral travel as a column of test data.
Q_DECLARE_METATYPE(ResumenGeneral)

namespace {

// Saturday 15 March 2025, 10:00 local time.
const QDateTime kAhora(QDate(2025, 3, 15), QTime(10, 0));

// Handed to the provider as its clock, so "today" is 15 March 2025 on whatever day the tests run.
// The expected windows and labels depend on it.
QDateTime reloj()
{
    return kAhora;
}

// Twelve orders: every state group, a state of neither group, intake texts of both stored forms,
// and intakes right at the edges of January 2025, of the seven-day window and of the twelve months.
void fixture()
{
    // One order reduced to the columns the reports depend on. The intake stays as text so that a
    // row can use either stored form, with a "T" and milliseconds or with a space and none.
    struct Fila {
        const char *estado;
        const char *ingreso;
        double costo;
    };
    const Fila filas[] = {
        {"recepcion", "2025-01-01T00:00:00.000", 10}, {"entregado", "2025-01-31T18:30:00.000", 100},
        {"listo", "2025-02-01T00:00:00.000", 50},     {"en_proceso", "2025-01-15 12:00:00", 20},
        {"cancelado", "2025-01-20T08:00:00.000", 5},  {"entregado", "2024-12-31T23:59:59.999", 200},
        {"suspendido", "2025-03-09T00:05:00.000", 0}, {"entregado", "2025-03-08T23:59:00.000", 30},
        {"listo", "2025-03-15T09:00:00.000", 40},     {"entregado", "2025-03-14 10:00:00", 60},
        {"recepcion", "2024-03-31T12:00:00.000", 7},  {"entregado", "2024-04-01T00:00:00.000", 70},
    };
    // This is the shared database of the current workspace, so a TestWorkspace must already be
    // alive when fixture() is called.
    Database &db = SQLiteService::database();
    for (const Fila &f : filas)
        db.insert("ordenes", {{"equipo_id", 1},
                              {"cliente_id", 1},
                              {"estado", f.estado},
                              {"fecha_ingreso", f.ingreso},
                              {"created_at", f.ingreso},
                              {"updated_at", f.ingreso},
                              {"costo_total", f.costo}});
}

// Flattens the list to one string, keeping its order, so a single comparison covers the states
// present, their sequence and their counts. An empty list gives an empty string, which is what the
// rows without orders expect.
QString texto(const ReportesProvider::ConteoPorEstado &m)
{
    QStringList l;
    for (const auto &[estado, n] : m)
        l << estado + "=" + QString::number(n);
    return l.join(',');
}

// Amounts go through QString::number with its default of six significant digits: 460.0 becomes
// "460", but 1234567.0 would become "1.23457e+06". Fixture amounts must stay short for the text to
// be exact.
QString texto(const ReportesProvider::MontoPorEstado &m)
{
    QStringList l;
    for (const auto &[estado, monto] : m)
        l << estado + "=" + QString::number(monto);
    return l.join(',');
}

// Turns a data cell into one end of a range. Empty text means that end is open, which differs from
// an invalid date: text that cannot be parsed still gives an optional holding an invalid
// QDateTime.
std::optional<QDateTime> fecha(const QString &t)
{
    if (t.isEmpty())
        return std::nullopt;
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a _data partner runs once per row of
// it. Tests build their own workspace and provider, so none relies on what another left behind.
class TstReportesProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Expected answers for porRango, worked by hand from the twelve fixture rows. The column names
    // must match the QFETCH names there, and a change to the fixture means working these figures
    // out again.
    void porRango_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<ResumenGeneral>("resumen");
        QTest::addColumn<QString>("conteo");
        QTest::addColumn<QString>("montos");

        // Total, open, closed, income. Open is recepcion 2 + en_proceso 1 + suspendido 1 = 4;
        // closed is listo 2 + entregado 5 = 7. The cancelled order is in neither, so 4 + 7 is one
        // short of 12. Income adds closed orders only: 90 + 460 = 550.
        const ResumenGeneral todas{12, 4, 7, 550.0};
        // The five states in their fixed order, then any other text.
        const QString conteoTodas = "recepcion=2,en_proceso=1,listo=2,entregado=5,suspendido=1,cancelado=1";
        // Amounts per state include open and cancelled orders, so they add up to 592 and not to
        // the 550 of the summary. A state whose orders cost nothing is still listed, as
        // suspendido=0 shows.
        const QString montosTodas = "recepcion=17,en_proceso=20,listo=90,entregado=460,suspendido=0,cancelado=5";
        QTest::newRow("sin rango") << ""
                                   << "" << todas << conteoTodas << montosTodas;
        // Desde alone: from that day through today; Hasta alone: every day up to it.
        QTest::newRow("solo desde") << "2025-03-01T00:00:00"
                                    << "" << ResumenGeneral{4, 1, 3, 130.0} << "listo=1,entregado=2,suspendido=1"
                                    << "listo=40,entregado=90,suspendido=0";
        QTest::newRow("solo desde, hoy") << "2025-03-15T00:00:00"
                                         << "" << ResumenGeneral{1, 0, 1, 40.0} << "listo=1"
                                         << "listo=40";
        // The range runs from December back to today in March, so it holds no day. That is an
        // empty result and not an error: porRango still expects a completed load without failure.
        QTest::newRow("solo desde, después de hoy") << "2025-12-15T00:00:00"
                                                    << "" << ResumenGeneral{} << ""
                                                    << "";
        // Without a lower end the oldest intakes count too, including 31 March 2024, which the
        // monthly series leaves out. The order of 1 February at 00:00 is the first one excluded.
        QTest::newRow("solo hasta") << ""
                                    << "2025-01-31T00:00:00" << ResumenGeneral{7, 3, 3, 370.0}
                                    << "recepcion=2,en_proceso=1,entregado=3,cancelado=1"
                                    << "recepcion=17,en_proceso=20,entregado=370,cancelado=5";
        // Both edges are inclusive by day: 1 January at 00:00 and 31 January at 18:30 are in,
        // while 31 December at 23:59:59.999 and 1 February at 00:00 are out.
        QTest::newRow("enero 2025") << "2025-01-01T00:00:00"
                                    << "2025-01-31T00:00:00" << ResumenGeneral{4, 2, 1, 100.0}
                                    << "recepcion=1,en_proceso=1,entregado=1,cancelado=1"
                                    << "recepcion=10,en_proceso=20,entregado=100,cancelado=5";
        QTest::newRow("hoy") << "2025-03-15T00:00:00"
                             << "2025-03-15T00:00:00" << ResumenGeneral{1, 0, 1, 40.0} << "listo=1"
                             << "listo=40";
        // The only order of this day is stored as "2025-03-14 10:00:00". A space sorts before "T",
        // so comparing raw text with a bound such as "2025-03-14T00:00:00" would lose it.
        QTest::newRow("un día de forma antigua")
            << "2025-03-14T00:00:00"
            << "2025-03-14T00:00:00" << ResumenGeneral{1, 0, 1, 60.0} << "entregado=1"
            << "entregado=60";
        // The clock times run backwards, 20:00 to 08:00, and the order came in at 18:30, outside
        // both. It still counts, because only the dates of the two ends matter.
        QTest::newRow("días enteros") << "2025-01-31T20:00:00"
                                      << "2025-01-31T08:00:00" << ResumenGeneral{1, 0, 1, 100.0} << "entregado=1"
                                      << "entregado=100";
    }

    // A "Hasta" before the "Desde" is refused with its sentence: the range in force, the figures
    // and the holder stay as they were, and nothing is loaded. One day apart is enough.
    void rangoInvertidoSeRechaza()
    {
        TestWorkspace ws;
        fixture();
        ReportesProvider p(reloj);
        QVERIFY(p.setRangoDeFechas(fecha("2025-01-01T00:00:00"), fecha("2025-01-31T00:00:00")));
        const ResumenGeneral enero{4, 2, 1, 100.0};
        QCOMPARE(*p.resumen(), enero);
        // Created after the accepted range, so it records only what the refused call emits.
        QSignalSpy cambios(&p, &ReportesProvider::changed);

        const auto desde = fecha("2025-02-01T00:00:00");
        // Only one hour before the other end, but on the previous calendar day, which is what
        // makes the range inverted.
        const auto hasta = fecha("2025-01-31T23:00:00");
        QCOMPARE(ReportesProvider::errorRango(desde, hasta),
                 std::optional<QString>("La fecha \"Hasta\" no puede ser anterior a la fecha \"Desde\""));
        QVERIFY(!p.setRangoDeFechas(desde, hasta));
        QCOMPARE(cambios.count(), 0);
        // The January range must survive whole; storing even one of the refused ends would leave
        // the dates out of step with the figures shown.
        QCOMPARE(p.fechaInicio(), fecha("2025-01-01T00:00:00"));
        QCOMPARE(p.fechaFin(), fecha("2025-01-31T00:00:00"));
        QCOMPARE(*p.resumen(), enero);
        QCOMPARE(texto(*p.ordenesPorEstado()), QStringLiteral("recepcion=1,en_proceso=1,entregado=1,cancelado=1"));

        // The same day, one end alone, or none: taken.
        for (const auto &[d, h] : {std::pair{desde, desde}, std::pair{desde, std::optional<QDateTime>()},
                                  std::pair{std::optional<QDateTime>(), hasta}})
            QCOMPARE(ReportesProvider::errorRango(d, h), std::optional<QString>());
    }

    void porRango()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(ResumenGeneral, resumen);
        QFETCH(QString, conteo);
        QFETCH(QString, montos);

        TestWorkspace ws;
        fixture();
        ReportesProvider p(reloj);
        QSignalSpy cambios(&p, &ReportesProvider::changed);
        p.setRangoDeFechas(fecha(desde), fecha(hasta));
        // One notification for the new range and two from the load it starts, as loading begins
        // and ends. notificacionesYLimpiar sees the latter two on their own.
        QCOMPARE(cambios.count(), 3);
        QCOMPARE(p.fechaInicio(), fecha(desde));
        QCOMPARE(p.fechaFin(), fecha(hasta));
        QVERIFY(!p.hasError());
        QVERIFY(!p.isLoading());
        QVERIFY(p.resumen());
        QCOMPARE(*p.resumen(), resumen);
        QCOMPARE(texto(*p.ordenesPorEstado()), conteo);
        QCOMPARE(texto(*p.ingresosPorEstado()), montos);
        // The series ignore the range.
        QCOMPARE(p.evolucionOrdenes()->size(), 7);
        // The first point is Sunday 9 March with its single 00:05 intake, even when the range
        // under test is January or a single day.
        QCOMPARE(p.evolucionOrdenes()->first().value, 1);
    }

    // The figures equal plain SQL over the same rows for every kind of range, on orders spread
    // over three years (some dated after "today", both stored text forms, a state of neither
    // group).
    void igualQueSql_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::newRow("solo desde") << "2024-11-20"
                                    << "";
        // Starts before the earliest generated intake, 1 April 2022, so the lower end drops
        // nothing and only the implied end of today cuts rows off.
        QTest::newRow("solo desde, hace tres años") << "2022-03-15"
                                                    << "";
        QTest::newRow("solo hasta") << ""
                                    << "2024-02-29";
        // Hasta alone may lie beyond today, and then orders dated after today count, unlike with
        // Desde alone.
        QTest::newRow("solo hasta, después de hoy") << ""
                                                    << "2025-05-01";
        QTest::newRow("ambas el mismo día") << "2024-07-04"
                                            << "2024-07-04";
        QTest::newRow("ambas") << "2023-06-01"
                               << "2024-06-30";
    }

    void igualQueSql()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const QStringList estados{"recepcion", "en_proceso", "listo", "entregado", "suspendido", "cancelado"};
        // A fixed seed gives the same orders on each run, so a failure can be reproduced. Adding
        // or reordering draws below changes all the data after that point.
        QRandomGenerator azar(29);
        const QDateTime inicio(QDate(2022, 4, 1), QTime(0, 0));
        db.transaction([&] {
            for (int i = 0; i < 3000; ++i) {
                // Draws a whole minute within 1095 days of 1 April 2022, so the latest possible
                // day is 30 March 2025. That leaves some intakes after the fixed today.
                const QDateTime t = inicio.addSecs(qint64(azar.bounded(3 * 365 * 24 * 60)) * 60);
                const QString ingreso =
                    azar.bounded(4) == 0 ? t.toString("yyyy-MM-dd HH:mm:ss") : t.toString("yyyy-MM-ddTHH:mm:ss.zzz");
                db.insert("ordenes", {{"equipo_id", 1},
                                      {"cliente_id", 1},
                                      {"estado", estados.at(azar.bounded(int(estados.size())))},
                                      {"fecha_ingreso", ingreso},
                                      {"created_at", ingreso},
                                      {"updated_at", ingreso},
                                      {"costo_total", azar.bounded(100000) / 100.0}});
            }
        });

        // The days kept, said by SQLite's own date of each intake.
        const QString hoy = kAhora.date().toString("yyyy-MM-dd");
        QString donde;
        QVariantList args;
        // With Desde given, a missing Hasta becomes today, and BETWEEN includes both ends. date()
        // reduces both stored text forms to the same yyyy-MM-dd, so the text comparison is by day.
        if (!desde.isEmpty()) {
            donde = "date(fecha_ingreso) BETWEEN ? AND ?";
            args = {desde, hasta.isEmpty() ? hoy : hasta};
        } else {
            donde = "date(fecha_ingreso) <= ?";
            args = {hasta};
        }
        // Returns one aggregate over the kept days, optionally for a group of states. The group is
        // written into the SQL without placeholders, so the same args fit both forms. An aggregate
        // without GROUP BY yields a row even when nothing matches, so first() has one to take.
        const auto uno = [&](const QString &valor, const QString &grupo = {}) {
            QString sql = "SELECT " + valor + " AS v FROM ordenes WHERE " + donde;
            if (!grupo.isEmpty())
                sql += " AND estado IN (" + grupo + ")";
            return db.rawQuery(sql, args).first().value("v");
        };
        // The grouping is spelled out here independently of the provider. cancelado is in neither
        // list, so it adds to the total alone.
        const QString abiertas = "'recepcion','en_proceso','suspendido'", cerradas = "'listo','entregado'";
        const ResumenGeneral esperado{uno("COUNT(*)").toInt(), uno("COUNT(*)", abiertas).toInt(),
                                      uno("COUNT(*)", cerradas).toInt(),
                                      uno("TOTAL(costo_total)", cerradas).toDouble()};
        // Guards against a hollow pass, where both sides would agree on zero because the range
        // caught no orders.
        QVERIFY(esperado.totalOrdenes > 0);
        // Keyed by state because GROUP BY does not promise the provider's fixed order; order is
        // checked in porRango instead.
        QHash<QString, QPair<int, double>> porEstado;
        for (const QVariantMap &r :
             db.rawQuery("SELECT estado, COUNT(*) AS n, TOTAL(costo_total) AS s FROM ordenes WHERE " + donde +
                             " GROUP BY estado",
                         args))
            porEstado.insert(r.value("estado").toString(), {r.value("n").toInt(), r.value("s").toDouble()});

        ReportesProvider p(reloj);
        p.setRangoDeFechas(desde.isEmpty() ? std::nullopt : fecha(desde + "T00:00:00"),
                           hasta.isEmpty() ? std::nullopt : fecha(hasta + "T00:00:00"));
        QVERIFY(!p.hasError());
        QCOMPARE(p.resumen()->totalOrdenes, esperado.totalOrdenes);
        QCOMPARE(p.resumen()->ordenesAbiertas, esperado.ordenesAbiertas);
        QCOMPARE(p.resumen()->ordenesCerradas, esperado.ordenesCerradas);
        // Sums of cents in floating point can differ in the last digits when rows are added in
        // another order, so a small tolerance replaces equality.
        QVERIFY(qAbs(p.resumen()->ingresosEstimados - esperado.ingresosEstimados) < 1e-6);
        // The loops below walk only the provider's entries; equal sizes are what reveal a state it
        // left out.
        QCOMPARE(p.ordenesPorEstado()->size(), porEstado.size());
        for (const auto &[estado, n] : *p.ordenesPorEstado())
            QCOMPARE(n, porEstado.value(estado).first);
        for (const auto &[estado, monto] : *p.ingresosPorEstado())
            QVERIFY(qAbs(monto - porEstado.value(estado).second) < 1e-6);
    }

    void series()
    {
        TestWorkspace ws;
        fixture();
        ReportesProvider p(reloj);
        p.cargarDatos();
        QVERIFY(!p.hasError());
        // Sunday 9 March (the 00:05 intake is in; Saturday 8 March 23:59 is out) through today.
        const QList<ReportesProvider::PuntoDia> dias{{"Dom", 1}, {"Lun", 0}, {"Mar", 0}, {"Mié", 0},
                                                     {"Jue", 0}, {"Vie", 1}, {"Sáb", 1}};
        QCOMPARE(*p.evolucionOrdenes(), dias);
        // April 2024 through March 2025; income of listo and entregado intakes only.
        const QList<ReportesProvider::PuntoMes> meses{{"Abr", 1, 70.0},  {"May", 0, 0.0},  {"Jun", 0, 0.0},
                                                      {"Jul", 0, 0.0},   {"Ago", 0, 0.0},  {"Sep", 0, 0.0},
                                                      {"Oct", 0, 0.0},   {"Nov", 0, 0.0},  {"Dic", 1, 200.0},
                                                      {"Ene", 4, 100.0}, {"Feb", 1, 50.0}, {"Mar", 4, 130.0}};
        // The counts add up to 11 and not 12: the intake of 31 March 2024 falls one day before the
        // window, and must not be merged into "Mar", which stands for March 2025.
        QCOMPARE(*p.evolucionMensual(), meses);
    }

    void baseVacia()
    {
        TestWorkspace ws;
        // Wednesday 1 January 2025: the months reach back into the year before.
        ReportesProvider p([] { return QDateTime(QDate(2025, 1, 1), QTime(8, 0)); });
        // Before the first load the sets are absent, not empty, so a reader can tell "not loaded
        // yet" from "loaded, no orders".
        QVERIFY(!p.resumen() && !p.ordenesPorEstado() && !p.evolucionOrdenes() && !p.ingresosPorEstado() &&
                !p.evolucionMensual());
        p.cargarDatos();
        QVERIFY(!p.hasError());
        QCOMPARE(*p.resumen(), ResumenGeneral{});
        // The per-state lists name only states that have orders, so they are empty here, while the
        // series below keep a zero point for each day and month.
        QVERIFY(p.ordenesPorEstado()->isEmpty());
        QVERIFY(p.ingresosPorEstado()->isEmpty());
        QStringList dias;
        for (const auto &d : *p.evolucionOrdenes()) {
            dias << d.label;
            QCOMPARE(d.value, 0);
        }
        // The week ending on Wednesday 1 January starts on Thursday 26 December, so the labels
        // follow the window and not a fixed Monday or Sunday start.
        QCOMPARE(dias, (QStringList{"Jue", "Vie", "Sáb", "Dom", "Lun", "Mar", "Mié"}));
        QStringList meses;
        for (const auto &m : *p.evolucionMensual()) {
            meses << m.label;
            QCOMPARE(m.cantidad, 0);
            QCOMPARE(m.ingresos, 0.0);
        }
        QCOMPARE(meses,
                 (QStringList{"Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic", "Ene"}));
    }

    void notificacionesYLimpiar()
    {
        TestWorkspace ws;
        fixture();
        ReportesProvider p(reloj);
        QList<bool> cargando;
        // Records the loading flag at the moment of each signal, which a plain signal count would
        // not show.
        connect(&p, &ReportesProvider::changed, &p, [&] { cargando << p.isLoading(); });
        p.cargarDatos();
        QCOMPARE(cargando, (QList<bool>{true, false}));

        p.setRangoDeFechas(fecha("2025-03-15T00:00:00"), fecha("2025-03-15T00:00:00"));
        QCOMPARE(p.resumen()->totalOrdenes, 1);
        // Drops what the range change recorded, so that only limpiarFiltros is measured next.
        cargando.clear();
        p.limpiarFiltros();
        // Clearing announces itself once, with no loading phase. The old figures stay until the
        // caller runs cargarDatos, which then counts all twelve orders.
        QCOMPARE(cargando, QList<bool>{false});
        QVERIFY(!p.fechaInicio() && !p.fechaFin());
        QCOMPARE(p.resumen()->totalOrdenes, 1); // no reload of its own
        p.cargarDatos();
        QCOMPARE(p.resumen()->totalOrdenes, 12);
    }

    // One failing loader: the holder reports the failure, keeps what earlier loads and the
    // successful loaders stored, and gives the sets still absent an empty value.
    void unCargadorFalla()
    {
        TestWorkspace ws;
        fixture();
        ReportesProvider antes(reloj);
        antes.cargarDatos();
        // A copy, so the later load cannot alter the values compared against.
        const auto diasAntes = *antes.evolucionOrdenes();

        // A table without intake dates: the per-state figures still load, the two series cannot.
        Database &db = SQLiteService::database();
        // The rename keeps the original rows aside, so the good load at the end can use them
        // again.
        db.execute("ALTER TABLE ordenes RENAME TO ordenes_antes");
        db.execute("CREATE TABLE ordenes (estado TEXT, costo_total REAL)");
        db.execute("INSERT INTO ordenes VALUES ('entregado', 10.5), ('recepcion', 3)");

        LogCapture log;
        antes.cargarDatos();
        QVERIFY(antes.hasError());
        QVERIFY(!antes.isLoading());
        // These figures come from the two-row replacement table, so loaders that succeed do store
        // their results although others fail in the same load.
        QCOMPARE(*antes.resumen(), (ResumenGeneral{2, 1, 1, 10.5}));
        QCOMPARE(*antes.evolucionOrdenes(), diasAntes);
        // Both series fail, yet a load writes a single log line.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Error al cargar reportes: DatabaseException("));

        // This holder has no earlier data to keep, so the failed series must come out as empty
        // lists rather than absent, and can be read without a null check.
        ReportesProvider nuevo(reloj);
        nuevo.cargarDatos();
        QVERIFY(nuevo.hasError());
        QCOMPARE(texto(*nuevo.ordenesPorEstado()), QStringLiteral("recepcion=1,entregado=1"));
        QVERIFY(nuevo.evolucionOrdenes()->isEmpty());
        QVERIFY(nuevo.evolucionMensual()->isEmpty());

        // A good load clears the failure.
        db.execute("DROP TABLE ordenes");
        db.execute("ALTER TABLE ordenes_antes RENAME TO ordenes");
        nuevo.cargarDatos();
        QVERIFY(!nuevo.hasError());
        QCOMPARE(nuevo.evolucionOrdenes()->size(), 7);
    }

    void sinBaseDeDatos()
    {
        // No database is opened for this workspace, so loading fails with the "not initialized"
        // message expected below.
        TestWorkspace ws(false);
        ReportesProvider p(reloj);
        LogCapture log;
        p.cargarDatos();
        QVERIFY(p.hasError());
        // Even when no set can be loaded, the holder ends with a zero summary and empty lists, not
        // absent ones.
        QCOMPARE(*p.resumen(), ResumenGeneral{});
        QVERIFY(p.ordenesPorEstado()->isEmpty() && p.ingresosPorEstado()->isEmpty());
        QVERIFY(p.evolucionOrdenes()->isEmpty() && p.evolucionMensual()->isEmpty());
        QCOMPARE(log.lines(),
                 QStringList{"Error al cargar reportes: Database not initialized. Call initDB() first."});
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included afterwards
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstReportesProvider)
#include "tst_reportes_provider.moc"

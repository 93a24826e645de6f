// The figures of the reports and the dashboard, read from the orders of each day kept counted by the
// triggers, equal the same figures read from every order, whatever was written (intakes, state and
// amount changes, a moved intake date, deletions, another program's writes) and whatever the
// bounds; the open-state counts read the state index whatever the planner's statistics say.
#include "core/database/migrations/migration_v4.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/iso_date.h"
#include "support/test_workspace.h"

#include <QtTest>
#include <sqlite3.h>

namespace {

Database &db()
{
    return SQLiteService::database();
}

// A null QVariant for the state, delivery or cost is stored as NULL, a case the figures must count
// the same way. Device 1 and customer 1 need no rows of their own, as foreign keys are not
// enforced.
void orden(const QVariant &estado, const QString &ingreso, const QVariant &entrega, const QVariant &costo)
{
    db().insert("ordenes", {{"equipo_id", 1},
                            {"cliente_id", 1},
                            {"estado", estado},
                            {"fecha_ingreso", ingreso},
                            {"fecha_entrega", entrega},
                            {"costo_total", costo},
                            {"created_at", ingreso},
                            {"updated_at", ingreso}});
}

// Orders over a few days, in the program's date form and in others a file may hold.
void sembrar()
{
    const char *estados[] = {"recepcion", "en_proceso", "listo", "entregado", "suspendido", "esperando"};
    // The intakes lie 5311 seconds apart, so 120 of them run from 28 January 08:00 to 4 February
    // 15:33:29. That puts orders on both sides of the month's end and of the bounds the tests use.
    for (int i = 0; i < 120; ++i) {
        const QDateTime ingreso = QDateTime(QDate(2025, 1, 28), QTime(8, 0)).addSecs(qint64(i) * 5311);
        const QString estado = QString::fromLatin1(estados[i % 6]);
        // The stored state is NULL for each thirteenth order, yet the delivery date follows the
        // unstored text: i = 39 has a date and no state. Delivered orders whose i divides by 5,
        // such as 15, have no date, which the average must leave out.
        orden(i % 13 == 0 ? QVariant() : QVariant(estado), IsoDate::format(ingreso),
              estado == QLatin1String("entregado") && i % 5 ? QVariant(IsoDate::format(ingreso.addSecs(90000 + i * 977)))
                                                            : QVariant(),
              i % 7 == 0 ? QVariant() : QVariant(12.5 * (i % 9) + 0.1));
    }
    // Older and foreign forms: a bare day, the old blank form, a zone, a text that is no date.
    orden("entregado", "2025-01-31", "2025-02-02 10:00:00", 10.0);
    // Taken in and delivered two seconds apart but on two days and in two months, with a blank in
    // one date and a T in the other.
    orden("entregado", "2025-01-31 23:59:59", "2025-02-01T00:00:01.000", 20.0);
    // As text this falls on 1 February, but SQLite's DATE turns it into UTC, 31 January 22:00. A
    // bound compares the text while the grouping uses the date, so from 2025-02-01 on it is
    // counted under 2025-01-31.
    orden("listo", "2025-02-01T01:00:00+03:00", QVariant(), 30.0);
    // DATE gives NULL here, and as text it sorts after any bound that starts with a digit: it
    // passes every "from" and fails every "before".
    orden("recepcion", "fecha rota", QVariant(), 40.0);
}

// Another round of writes of every kind.
void escribir()
{
    // A NULL cost stays NULL through the addition, so its order must go on adding nothing to the
    // sums.
    db().execute("UPDATE ordenes SET costo_total = costo_total + 7.25 WHERE id % 4 = 0");
    // Some of these orders came in after this delivery, such as id 119 on 4 February, so negative
    // durations enter the average too.
    db().execute("UPDATE ordenes SET estado = 'entregado', fecha_entrega = '2025-02-03T12:00:00.000' WHERE id % 9 = 2");
    // Moves orders from one day to another, so the old day must lose what the new one gains. Id
    // 124, the one with the broken date, is moved here and deleted by the next statement.
    db().execute("UPDATE ordenes SET fecha_ingreso = '2025-01-29T23:00:00.000' WHERE id % 11 = 3");
    db().execute("DELETE FROM ordenes WHERE id % 17 = 5");
    db().execute("UPDATE ordenes SET estado = NULL WHERE id % 19 = 1");
}

// One group of a figure in the form both sides are brought to. A NULL key reads as empty text, and
// suma stays 0 where the figure has no amount.
struct Fila {
    QString clave;
    qint64 n = 0;
    double suma = 0;
};

// The statement must name its columns k, n and s. Sorting happens here and not in SQL, so that
// both lists follow QString's order.
QList<Fila> plano(const QString &sql, const QVariantList &args)
{
    QList<Fila> filas;
    for (const QVariantMap &f : db().rawQuery(sql, args))
        filas.append({f.value("k").toString(), f.value("n").toLongLong(), f.value("s").toDouble()});
    std::sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) { return a.clave < b.clave; });
    return filas;
}

// Expects b sorted already, as plano returns it, and sorts its own copy of a. Sums get a tolerance
// because adding doubles in another order changes the last digits. A failed check returns from
// this helper only; the calling test runs on, marked as failed.
void comparar(QList<Fila> a, const QList<Fila> &b)
{
    std::sort(a.begin(), a.end(), [](const Fila &x, const Fila &y) { return x.clave < y.clave; });
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a.at(i).clave, b.at(i).clave);
        QCOMPARE(a.at(i).n, b.at(i).n);
        QVERIFY2(std::abs(a.at(i).suma - b.at(i).suma) < 1e-6, qPrintable(a.at(i).clave));
    }
}

} // namespace

class TstResumenDias : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A null bound is open. The lower bound is included and the upper one is not, so "un día"
    // takes 31 January alone, and the reversed pair must give no group at all.
    void comoLasOrdenes_data()
    {
        QTest::addColumn<QVariant>("desde");
        QTest::addColumn<QVariant>("antesDe");
        QTest::newRow("todas") << QVariant() << QVariant();
        QTest::newRow("desde") << QVariant("2025-02-01") << QVariant();
        QTest::newRow("antes de") << QVariant() << QVariant("2025-01-31");
        QTest::newRow("un mes") << QVariant("2025-01-01") << QVariant("2025-02-01");
        QTest::newRow("un día") << QVariant("2025-01-31") << QVariant("2025-02-01");
        QTest::newRow("al revés") << QVariant("2025-02-05") << QVariant("2025-01-30");
    }

    void comoLasOrdenes()
    {
        QFETCH(QVariant, desde);
        QFETCH(QVariant, antesDe);
        TestWorkspace ws;
        sembrar();
        // Round 0 checks the seeded orders; round 1 checks them again after escribir has changed,
        // moved and deleted some.
        for (int ronda = 0; ronda < 2; ++ronda) {
            const std::optional<QString> d = desde.isNull() ? std::nullopt : std::optional<QString>(desde.toString());
            const std::optional<QString> a = antesDe.isNull() ? std::nullopt : std::optional<QString>(antesDe.toString());
            QString donde = "WHERE 1 = 1";
            QVariantList args;
            if (d && a) {
                donde += " AND fecha_ingreso >= ? AND fecha_ingreso < ?";
                args << *d << *a;
            } else if (a) {
                donde += " AND fecha_ingreso < ?";
                args << *a;
            } else if (d) {
                donde += " AND fecha_ingreso >= ?";
                args << *d;
            }
            QList<Fila> porEstado;
            for (const SQLiteService::OrdenesDeEstado &e : SQLiteService::contarOrdenesPorEstado(d, a))
                porEstado.append({e.estado, e.cantidad, e.totalIngresos});
            comparar(porEstado, plano("SELECT estado AS k, COUNT(*) AS n, COALESCE(SUM(costo_total), 0) AS s FROM ordenes " +
                                          donde + " GROUP BY estado",
                                      args));

            // The series need a start, so an open one becomes 29 January, which leaves the orders
            // of the 28th out and still tests the bound.
            const QString desdeSerie = d.value_or(QStringLiteral("2025-01-29"));
            QList<Fila> porDia;
            for (const SQLiteService::OrdenesDeDia &e : SQLiteService::contarOrdenesPorDia(desdeSerie))
                porDia.append({e.fecha, e.cantidad, 0});
            comparar(porDia, plano("SELECT DATE(fecha_ingreso) AS k, COUNT(*) AS n, 0 AS s FROM ordenes WHERE "
                                   "fecha_ingreso >= ? GROUP BY DATE(fecha_ingreso)",
                                   {desdeSerie}));
            QList<Fila> porMes;
            for (const SQLiteService::OrdenesDeMes &e : SQLiteService::contarOrdenesPorMes(desdeSerie))
                porMes.append({e.mes, e.cantidad, e.ingresos});
            comparar(porMes, plano("SELECT strftime('%Y-%m', fecha_ingreso) AS k, COUNT(*) AS n, "
                                   "COALESCE(SUM(CASE WHEN estado IN ('listo', 'entregado') THEN costo_total ELSE 0 "
                                   "END), 0) AS s FROM ordenes WHERE fecha_ingreso >= ? GROUP BY k",
                                   {desdeSerie}));

            const SQLiteService::Entregadas e = SQLiteService::entregadasDelDia("2025-02-02", "2025-02-03");
            const QVariantMap hoy = db().rawQuery(
                "SELECT COUNT(*) AS n, COALESCE(SUM(costo_total), 0) AS s FROM ordenes WHERE estado = 'entregado' AND "
                "fecha_entrega >= '2025-02-02' AND fecha_entrega < '2025-02-03'").first();
            QCOMPARE(e.completadas, hoy.value("n").toInt());
            QVERIFY(std::abs(e.ingresos - hoy.value("s").toDouble()) < 1e-6);
            // Taken over all delivered orders, not just that day's. AVG skips those without a date
            // and gives NULL when none is left, which must match an empty promedioDias.
            const QVariant promedio =
                db().rawQuery("SELECT AVG(JULIANDAY(fecha_entrega) - JULIANDAY(fecha_ingreso)) AS p FROM ordenes WHERE "
                              "estado = 'entregado'").first().value("p");
            QCOMPARE(e.promedioDias.has_value(), !promedio.isNull());
            if (e.promedioDias)
                QVERIFY(std::abs(*e.promedioDias - promedio.toDouble()) < 1e-9);

            // The days kept equal the days counted again from the orders.
            const auto dias = [] {
                QStringList l;
                // Rounded because amounts added and taken away one by one differ in the last
                // digits from a fresh sum. The fixed order lets two readings be compared line by
                // line.
                for (const QVariantMap &f : db().rawQuery("SELECT dia, estado, fecha, mes, cantidad, round(costo, 6), "
                                                          "round(dias, 6), con_dias FROM ordenes_dia ORDER BY 1, 2, 3, 4")) {
                    QStringList celdas;
                    for (const QVariant &v : f)
                        celdas << v.toString();
                    l << celdas.join('|');
                }
                return l;
            };
            // Read before the recount, so that it holds what the triggers left.
            const QStringList guardados = dias();
            MigrationV4::recontarDias(db());
            QCOMPARE(guardados, dias());
            escribir();
        }
    }

    // The dashboard's statements walk an index of the orders, never every order, even when the
    // planner's statistics say each state holds a fifth of them (as they do for a workshop whose
    // orders are nearly all delivered).
    void tableroSinRecorrerTodas()
    {
        TestWorkspace ws;
        sembrar();
        // Creates sqlite_stat1, which the next statement needs. Its figures mean a million rows
        // with 200000 for each state; analysing sqlite_schema then loads them into the planner
        // without measuring the tables again.
        db().execute("ANALYZE");
        db().execute("UPDATE sqlite_stat1 SET stat = '1000000 200000' WHERE idx = 'idx_ordenes_estado'");
        db().execute("ANALYZE sqlite_schema");
        QStringList sentencias;
        sqlite3_trace_v2(
            db().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *ctx, void *p, void *) {
                // The expanded text has the bound values written in, so it can be explained later
                // without arguments. SQLite allocates it, hence the sqlite3_free, which accepts
                // null.
                char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
                if (sql && QByteArray(sql).contains("FROM ordenes"))
                    static_cast<QStringList *>(ctx)->append(QString::fromUtf8(sql));
                sqlite3_free(sql);
                return 0;
            },
            &sentencias);
        SQLiteService::contarOrdenesActivas();
        SQLiteService::contarOrdenesAtrasadas("2025-02-01");
        SQLiteService::cargaPorTecnico();
        SQLiteService::contarListasSinCambiosDesde("2025-02-01T00:00:00.000");
        SQLiteService::contarAbiertasSinCambiosDesde("2025-02-01T00:00:00.000");
        SQLiteService::entregadasDelDia("2025-02-02", "2025-02-03");
        // Tracing has to stop before the plans are asked for: those statements contain "FROM
        // ordenes" too and would be appended to the list while it is being walked.
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        // Without this an empty list would pass the loop below unchecked.
        QVERIFY(sentencias.size() >= 6);
        for (const QString &sql : std::as_const(sentencias)) {
            QStringList plan;
            for (const QVariantMap &f : db().rawQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
                plan << f.value("detail").toString();
            // Compares whole plan lines, so "SCAN ordenes USING INDEX ..." is accepted and only a
            // walk of the bare table fails.
            QVERIFY2(!plan.contains(QStringLiteral("SCAN ordenes")), qPrintable(sql + " → " + plan.join("; ")));
        }
    }
};

QTEST_GUILESS_MAIN(TstResumenDias)
#include "tst_resumen_dias.moc"

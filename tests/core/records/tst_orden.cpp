// The work-order record: reading awkward rows, writing them back, and its derived facts.
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/records/orden.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {
// A row that fromMap() accepts with few keys set. Tests copy it and change single keys, so a
// different result comes from the changed key; the keys left out also show how missing columns are
// read.
QVariantMap baseRow()
{
    return {{"id", qint64(7)},
            {"equipo_id", qint64(3)},
            {"cliente_id", qint64(2)},
            {"fecha_ingreso", "2025-03-04T09:05:07.250"},
            {"created_at", "2025-03-04T09:05:07.250"},
            {"updated_at", "2025-03-04T09:05:07.250"}};
}
// The text must be one that IsoDate::parse accepts, because the result is dereferenced without a
// check.
QDateTime at(const char *iso)
{
    return *IsoDate::parse(QString::fromLatin1(iso));
}
}  // namespace

// Most tests go through Orden::fromMap() with a changed baseRow(); roundTripThroughDatabase()
// alone needs a database, and defaultsToNow() alone depends on the real clock.
class TstOrden : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numeroOrden_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("numero");
        // The number joins the day of fecha_ingreso and the id padded to three digits: 2025-03-04
        // and 7 give ORD-20250304-007.
        QTest::newRow("padded") << QVariant(qint64(7)) << "2025-03-04T09:05:07.250" << "ORD-20250304-007";
        // Three digits are a minimum width, so 1234 is not cut.
        QTest::newRow("long id") << QVariant(qint64(1234)) << "2025-03-04T23:59:59.000" << "ORD-20250304-1234";
        QTest::newRow("blank separator") << QVariant(qint64(42)) << "2024-01-15 08:00:00" << "ORD-20240115-042";
        // Without an id there is no number yet, even though the date is valid.
        QTest::newRow("no id") << QVariant() << "2025-03-04" << "ORD-PENDIENTE";
    }
    void numeroOrden()
    {
        QFETCH(QVariant, id);
        QFETCH(QString, fecha);
        QFETCH(QString, numero);
        QVariantMap row = baseRow();
        row["id"] = id;
        row["fecha_ingreso"] = fecha;
        QCOMPARE(Orden::fromMap(row).numeroOrden(), numero);
    }

    void awkwardRows()
    {
        QVariantMap row = baseRow();
        // A null state reads as recepcion, the start of the flow.
        row["estado"] = QVariant();
        row["costo_mano_obra"] = qint64(150);  // integer in a real column
        row["costo_repuestos"] = QVariant();
        // A flag is true for 1 and not for any non-zero value: 2 reads as false here, while 1
        // reads as true further down.
        row["requiere_respaldo"] = qint64(2);
        row["sin_limite_presupuesto"] = QVariant();
        row["presupuesto_maximo"] = QVariant();
        const Orden o = Orden::fromMap(row);
        QCOMPARE(o.estado, QStringLiteral("recepcion"));
        QCOMPARE(o.estadoNombre(), QStringLiteral("Recepción"));
        QCOMPARE(o.costoManoObra, 150.0);
        QCOMPARE(o.costoRepuestos, 0.0);
        QCOMPARE(o.total, 0.0);  // missing key
        QVERIFY(!o.requiereRespaldo);
        QVERIFY(!o.sinLimitePresupuesto);
        // A null maximum stays an empty optional instead of becoming 0, so "no limit given" and
        // "limit of 0" remain distinct.
        QVERIFY(!o.presupuestoMaximo);

        // An unknown state is kept as it is, unlike a null one, and the order counts as active.
        row["estado"] = "cancelado";
        row["requiere_respaldo"] = qint64(1);
        const Orden c = Orden::fromMap(row);
        QCOMPARE(c.estadoNombre(), QStringLiteral("cancelado"));
        QVERIFY(c.estaActiva());
        QVERIFY(c.requiereRespaldo);
    }

    void refusesBadRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("missing equipo") << "equipo_id" << QVariant();
        // A real is refused for an id even when it is whole. The reverse is allowed: awkwardRows()
        // reads the integer 150 into a real amount.
        QTest::newRow("real equipo") << "equipo_id" << QVariant(3.0);
        QTest::newRow("text cliente") << "cliente_id" << QVariant("2");
        QTest::newRow("number as text") << "diagnostico" << QVariant(qint64(5));
        QTest::newRow("text amount") << "total" << QVariant("12.5");
        QTest::newRow("real flag") << "requiere_respaldo" << QVariant(1.0);
        QTest::newRow("bad date") << "fecha_ingreso" << QVariant("ayer");
        // The creation date is required, so null is refused; it is not replaced by the current
        // time.
        QTest::newRow("missing date") << "created_at" << QVariant();
        // An optional date may be null, but text that is present must be a real date: month 13 is
        // an error, not "no estimate".
        QTest::newRow("bad optional date") << "fecha_estimada" << QVariant("2025-13-40");
    }
    void refusesBadRows()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QVariantMap row = baseRow();
        row[key] = value;
        QVERIFY_THROWS_EXCEPTION(AppError, Orden::fromMap(row));
    }

    void toMapKeys()
    {
        Orden o{.equipoId = 3, .clienteId = 2};
        // 25 keys without an id and 26 with one. The id is left out of the map until it exists, so
        // that the insert can assign it. A new stored field changes both counts.
        QCOMPARE(o.toMap().size(), 25);
        QVERIFY(!o.toMap().contains("id"));
        // value() also returns a null for a key that is absent, so this line alone does not prove
        // that the key is written; the count above covers that.
        QVERIFY(o.toMap().value("tecnico_asignado").isNull());
        QCOMPARE(o.toMap().value("requiere_respaldo").toInt(), 0);
        QCOMPARE(Orden::fromMap(baseRow()).toMap().size(), 26);
    }

    void roundTripThroughDatabase()
    {
        // Has to exist before SQLiteService::database() is used, and stay alive until the last
        // query.
        TestWorkspace ws;
        // The comma, quotes and line break in the problem text must come back unchanged, and the
        // milliseconds of the dates too.
        Orden o{.equipoId = 3,
                .clienteId = 2,
                .tecnicoAsignado = QStringLiteral("Ana"),
                .problemaReportado = QStringLiteral("No enciende, \"pantalla\" negra\ny ruido"),
                .costoManoObra = 1234.5,
                .fechaIngreso = at("2025-03-04T09:05:07.250"),
                .fechaEstimada = at("2025-03-07T18:00:00.000"),
                .pinEquipo = QStringLiteral("1234"),
                .requiereRespaldo = true,
                .presupuestoMaximo = 99.99,
                .tipoAutorizacion = QStringLiteral("presupuesto_previo"),
                .descuento = 5.0};
        const qint64 id = SQLiteService::database().insert("ordenes", o.toMap());
        const auto row = SQLiteService::database().rawQuery("SELECT * FROM ordenes WHERE id = ?", {id}).first();
        const Orden back = Orden::fromMap(row);
        // The record had no id when it was inserted, so this one comes from the database.
        QCOMPARE(back.id, std::optional<qint64>(id));
        QCOMPARE(back.problemaReportado, o.problemaReportado);
        QCOMPARE(back.costoManoObra, 1234.5);
        QCOMPARE(back.fechaIngreso, o.fechaIngreso);
        QCOMPARE(back.fechaEstimada, o.fechaEstimada);
        QVERIFY(!back.fechaEntrega);
        QCOMPARE(back.presupuestoMaximo, std::optional<double>(99.99));
        QVERIFY(back.requiereRespaldo);
        // Looks at the raw column as well: two equal dates would not show that the stored text
        // keeps its format with milliseconds.
        QCOMPARE(row.value("fecha_ingreso").toString(), QStringLiteral("2025-03-04T09:05:07.250"));
    }

    void estaAtrasada_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("estimada");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("atrasada");
        // Late once the estimated calendar day has passed, whatever time of that day was stored.
        QTest::newRow("same instant") << "recepcion" << "2025-03-07T18:00:00.000" << "2025-03-07T18:00:00.000" << false;
        QTest::newRow("later the same day") << "en_proceso" << "2025-03-07T18:00:00.000" << "2025-03-07T23:59:59.999"
                                            << false;
        QTest::newRow("picked day at 00:00, seen at 15:00") << "recepcion" << "2025-03-07T00:00:00.000"
                                                             << "2025-03-07T15:00:00.000" << false;
        // Only 61 seconds after the estimate, but on the next calendar day, so it is late.
        QTest::newRow("next day just after midnight") << "listo" << "2025-03-07T23:59:00.000"
                                                       << "2025-03-08T00:00:01.000" << true;
        QTest::newRow("suspended and late") << "suspendido" << "2025-03-01T10:00:00.000" << "2025-03-07T09:00:00.000"
                                            << true;
        // A delivered order is not late, even weeks after its estimate.
        QTest::newRow("delivered") << "entregado" << "2025-03-07T18:00:00.000" << "2025-04-01T00:00:00.000" << false;
        QTest::newRow("no estimate") << "listo" << "" << "2030-01-01T00:00:00.000" << false;
    }
    void estaAtrasada()
    {
        QFETCH(QString, estado);
        QFETCH(QString, estimada);
        QFETCH(QString, now);
        QFETCH(bool, atrasada);
        QVariantMap row = baseRow();
        row["estado"] = estado;
        // The column holds plain strings, so an empty one stands for null here; passed on as text
        // it would be a date to parse.
        row["fecha_estimada"] = estimada.isEmpty() ? QVariant() : QVariant(estimada);
        QCOMPARE(Orden::fromMap(row).estaAtrasada(*IsoDate::parse(now)), atrasada);
    }

    void diasDesdeIngreso()
    {
        const Orden o = Orden::fromMap(baseRow());
        const QDateTime in = o.fechaIngreso;
        // Whole periods of 24 hours count, not calendar days: 23 hours after 09:05 is already the
        // next date, yet gives 0. This differs from estaAtrasada(), which compares days.
        QCOMPARE(o.diasDesdeIngreso(in.addSecs(23 * 3600)), 0);
        QCOMPARE(o.diasDesdeIngreso(in.addSecs(25 * 3600)), 1);
        // A moment before the entry gives a negative count; it is not raised to 0.
        QCOMPARE(o.diasDesdeIngreso(in.addDays(-2)), -2);
    }

    void defaultsToNow()
    {
        // The defaults are taken while the record is built, so they must lie between two clock
        // readings. The bounds are inclusive, since all of them may fall in the same millisecond.
        const QDateTime before = QDateTime::currentDateTime();
        Orden o{.equipoId = 1, .clienteId = 1};
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(o.fechaIngreso >= before && o.fechaIngreso <= after);
        QVERIFY(o.createdAt >= before && o.createdAt <= after);
        QVERIFY(o.updatedAt >= before && o.updatedAt <= after);
        QCOMPARE(o.numeroOrden(), QStringLiteral("ORD-PENDIENTE"));
    }

    void isoDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // formatted back, or empty when refused
        QTest::newRow("ms") << "2025-03-04T09:05:07.250" << "2025-03-04T09:05:07.250";
        // Microseconds are cut to milliseconds: .250431 becomes .250.
        QTest::newRow("micro") << "2025-03-04T09:05:07.250431" << "2025-03-04T09:05:07.250";
        QTest::newRow("sqlite") << "2024-01-15 10:00:00" << "2024-01-15T10:00:00.000";
        QTest::newRow("date only") << "2024-01-15" << "2024-01-15T00:00:00.000";
        QTest::newRow("no seconds") << "2024-01-15T10:30" << "2024-01-15T10:30:00.000";
        QTest::newRow("garbage") << "15/01/2024" << "";
        // 2024 is a leap year, but February still ends on the 29th; the date is refused, not moved
        // into March.
        QTest::newRow("bad day") << "2024-02-30" << "";
    }
    void isoDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto dt = IsoDate::parse(text);
        // A refused text gives an empty string, which matches the empty expectation, so one
        // comparison covers both outcomes.
        QCOMPARE(dt ? IsoDate::format(*dt) : QString(), expected);
    }
};

QTEST_GUILESS_MAIN(TstOrden)
#include "tst_orden.moc"

// Technical cases, quick notes and alerts of the dashboard.
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "modules/dashboard/models/alerta.h"
#include "core/records/caso_tecnico.h"
#include "core/records/nota_dashboard.h"
#include "support/test_workspace.h"

#include <QtTest>

// Checks how the record types of the dashboard turn into database maps and back: one case goes
// through a real table, the other tests build their rows by hand. Rows made by hand carry qint64
// for whole numbers and text for dates, because reading a row judges the stored type as well as
// the value.
class TstDashboardRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void caseThroughItsTable()
    {
        TestWorkspace ws;
        const CasoTecnico nuevo{.tituloTecnico = QStringLiteral("No enciende"), .solucion = QStringLiteral("Fuente")};
        const QVariantMap m = nuevo.toMap();
        // An unsaved record has no id key, so the insert leaves the table to hand one out.
        QVERIFY(!m.contains("id"));
        QCOMPARE(m.keys().size(), 6);
        const qint64 id = SQLiteService::database().insert("casos_tecnicos", m);
        // No WHERE is needed: the row just inserted is the one expected in the table, and the id
        // check below confirms it.
        const QVariantMap fila = SQLiteService::database().rawQuery("SELECT * FROM casos_tecnicos").first();
        const CasoTecnico leido = CasoTecnico::fromMap(fila);
        QCOMPARE(leido.id, std::optional<qint64>(id));
        QVERIFY(!leido.tipoEquipo && !leido.descripcionFalla && !leido.ordenIdOrigen);
        const QVariantMap deVuelta = leido.toMap();
        // Both checks are needed. value() gives an invalid QVariant for a missing key, and that
        // counts as null too, so isNull() alone would pass if the column were left out.
        for (const char *col : {"tipo_equipo", "descripcion_falla", "orden_id_origen"}) {
            QVERIFY(deVuelta.contains(col));
            QVERIFY(deVuelta.value(col).isNull());
        }
        QCOMPARE(deVuelta.value("created_at"), fila.value("created_at"));
        // The creation time was filled in by default and went through text, so this fails if the
        // format drops part of it, such as the milliseconds.
        QCOMPARE(leido.createdAt, nuevo.createdAt);
    }

    void caseEqualityAndErrors()
    {
        const QVariantMap fila{{"id", qint64(4)},       {"titulo_tecnico", "Pantalla"}, {"tipo_equipo", "Celular"},
                               {"descripcion_falla", "Rota"}, {"solucion", "Cambio"},  {"orden_id_origen", qint64(9)},
                               {"created_at", "2025-01-01T10:00:00.000"}};
        CasoTecnico a = CasoTecnico::fromMap(fila);
        CasoTecnico b = a;
        b.createdAt = b.createdAt.addDays(3);
        QCOMPARE(a, b);  // the creation time is not compared
        // Equal records must hash alike, so the hash has to leave out the creation time just as
        // the comparison does.
        QCOMPARE(qHash(a), qHash(b));
        b.ordenIdOrigen.reset();
        QVERIFY(!(a == b));
        // These columns are required: a null in one of them makes the reading throw instead of
        // giving a default.
        for (const char *col : {"titulo_tecnico", "solucion", "created_at"}) {
            QVariantMap sin = fila;
            sin.insert(col, QVariant());
            QVERIFY_THROWS_EXCEPTION(AppError, CasoTecnico::fromMap(sin));
        }
        QVariantMap mal = fila;
        // QVariant could turn the text "9" into 9, but the reading is strict and refuses the wrong
        // type.
        mal.insert("orden_id_origen", "9");
        QVERIFY_THROWS_EXCEPTION(AppError, CasoTecnico::fromMap(mal));
    }

    void notes_data()
    {
        QTest::addColumn<QVariant>("resuelta");
        QTest::addColumn<bool>("leida");
        QTest::addColumn<bool>("error");
        QTest::newRow("1") << QVariant(qint64(1)) << true << false;
        QTest::newRow("0") << QVariant(qint64(0)) << false << false;
        // Only 1 means solved: 2 is accepted as a number and read as false.
        QTest::newRow("2") << QVariant(qint64(2)) << false << false;
        QTest::newRow("NULL") << QVariant() << false << true;
        QTest::newRow("texto") << QVariant("1") << false << true;
    }

    void notes()
    {
        QFETCH(QVariant, resuelta);
        QFETCH(bool, leida);
        QFETCH(bool, error);
        const QVariantMap fila{{"id", qint64(1)}, {"texto", "Llamar"}, {"created_at", "2025-01-01T10:00:00.000"},
                               {"resuelta", resuelta}};
        if (error) {
            QVERIFY_THROWS_EXCEPTION(AppError, NotaDashboard::fromMap(fila));
            return;
        }
        const NotaDashboard n = NotaDashboard::fromMap(fila);
        QCOMPARE(n.resuelta, leida);
        // The flag is written back as 0 or 1, so a row read with 2 comes out as 0.
        QCOMPARE(n.toMap().value("resuelta").toInt(), leida ? 1 : 0);
        QCOMPARE(n.toMap().value("created_at").toString(), QStringLiteral("2025-01-01T10:00:00.000"));
    }

    void noteEquality()
    {
        const NotaDashboard a{.id = 1, .texto = QStringLiteral("Llamar")};
        NotaDashboard b = a;
        b.createdAt = a.createdAt.addSecs(60);
        QCOMPARE(a, b);
        b.resuelta = true;
        QVERIFY(!(a == b));
        QVERIFY(!NotaDashboard{.texto = "x"}.toMap().contains("id"));
    }

    void alertLevels()
    {
        // The numbers are pinned from the gravest level, 0, to the mildest, 2; reordering the
        // enumerators breaks this.
        QCOMPARE(int(TipoAlerta::critica), 0);
        QCOMPARE(int(TipoAlerta::urgente), 1);
        QCOMPARE(int(TipoAlerta::importante), 2);
        QCOMPARE(toString(TipoAlerta::urgente), QStringLiteral("TipoAlerta.urgente"));
        const Alerta a{.tipo = TipoAlerta::critica, .titulo = QStringLiteral("Órdenes atrasadas"),
                       .mensaje = QStringLiteral("1 orden excede su fecha estimada"), .cantidad = 1};
        QVERIFY(a.fecha.isValid());
        QCOMPARE(a.cantidad, 1);
    }
};

// The records need no widgets, so the test runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(TstDashboardRecords)
#include "tst_dashboard_records.moc"

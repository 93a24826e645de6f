// The orders of a customer's detail page: the card's date, state chip and display number, and
// the rows as the database answers them (QAbstractItemModelTester watches every change).
#include "modules/clientes/models/ordenes_cliente_model.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QtTest>

// Checks the text and colours that OrdenesClienteModel produces, first through its static helpers
// and then through a filled model. Qt Test runs each private slot as a test, and a slot ending in
// _data supplies the rows for the slot of the same name, which runs once per row. The three
// table-driven tests need no model instance. The last test builds its own local model and reads it
// back through roles, so no state passes between tests.
class TstOrdenesClienteModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatFecha_data()
    {
        // Column names and types must match the QFETCH calls in formatFecha(), since the lookup is
        // by name at run time.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cinco de marzo") << "2025-03-05T10:30:00.000"
                                        << "5 mar 2025";
        QTest::newRow("fin de año, fecha sola") << "2024-12-31"
                                                << "31 dic 2024";
        QTest::newRow("enero con blanco y sin segundos") << "2026-01-09 08:15"
                                                         << "9 ene 2026";
        // One fraction of a second before midnight: the result must stay on 20 August, so rounding
        // the microseconds up to the next day would fail here.
        QTest::newRow("agosto con microsegundos") << "2023-08-20T23:59:59.123456"
                                                  << "20 ago 2023";
        // Text that cannot be read as a date comes back unchanged rather than blank.
        QTest::newRow("texto que no es fecha") << "ayer por la tarde"
                                               << "ayer por la tarde";
        QTest::newRow("vacía") << ""
                               << "";
    }
    void formatFecha()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(OrdenesClienteModel::formatFecha(texto), esperado);
    }

    void estados_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QString>("color");
        QTest::newRow("recepcion") << "recepcion"
                                   << "Recepción"
                                   << "#0d9488";
        QTest::newRow("en_proceso") << "en_proceso"
                                    << "En Proceso"
                                    << "#f59e0b";
        QTest::newRow("listo") << "listo"
                               << "Listo"
                               << "#10b981";
        QTest::newRow("entregado") << "entregado"
                                   << "Entregado"
                                   << "#6b7280";
        QTest::newRow("suspendido") << "suspendido"
                                    << "Suspendido"
                                    << "#ef4444";
        // An unknown key serves as its own label and takes the fallback grey #9e9e9e.
        QTest::newRow("otra clave") << "garantia"
                                    << "garantia"
                                    << "#9e9e9e";
        QTest::newRow("mayúsculas: no es la clave") << "LISTO"
                                                    << "LISTO"
                                                    << "#9e9e9e";
        QTest::newRow("vacío") << ""
                               << ""
                               << "#9e9e9e";
    }
    void estados()
    {
        QFETCH(QString, estado);
        QFETCH(QString, etiqueta);
        QFETCH(QString, color);
        QCOMPARE(OrdenesClienteModel::etiquetaEstado(estado), etiqueta);
        // QColor::name() gives lowercase #rrggbb, so the expected colours in the table must be
        // lowercase too.
        QCOMPARE(OrdenesClienteModel::colorEstado(estado).name(), color);
    }

    void numeroOrden_data()
    {
        QTest::addColumn<QVariantMap>("fila");
        QTest::addColumn<QString>("numero");
        QTest::newRow("id 7") << QVariantMap{{"id", 7}, {"fecha_ingreso", "2025-03-04T09:00:00.000"}}
                              << "ORD-20250304-007";
        // Three digits is a minimum width, not a limit: 7 is padded to 007, while 1234 is kept
        // whole.
        QTest::newRow("id de cuatro cifras") << QVariantMap{{"id", 1234}, {"fecha_ingreso", "2025-03-04"}}
                                             << "ORD-20250304-1234";
        // With an unreadable date the date segment drops out and the padded id remains, giving
        // ORD-012.
        QTest::newRow("fecha ilegible") << QVariantMap{{"id", 12}, {"fecha_ingreso", "mañana"}} << "ORD-012";
        // Without an id the readable date is ignored too, and the fixed placeholder is returned.
        QTest::newRow("sin id") << QVariantMap{{"fecha_ingreso", "2025-03-04"}} << "ORD-PENDIENTE";
    }
    void numeroOrden()
    {
        QFETCH(QVariantMap, fila);
        QFETCH(QString, numero);
        QCOMPARE(OrdenesClienteModel::numeroOrden(fila), numero);
    }

    void filasEnElOrdenDado()
    {
        OrdenesClienteModel model;
        // Attached before the first setOrdenes() so that it sees both the filling and the
        // emptying; the QtTest mode turns a broken model rule into a test failure. Declared after
        // the model, it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Ids 9 and then 3 show that rows keep the given order instead of being sorted by id. The
        // second row carries null values and an unreadable date.
        const QList<QVariantMap> filas{
            {{"id", 9},
             {"estado", "listo"},
             {"problema_reportado", "Pantalla rota"},
             {"fecha_ingreso", "2025-03-05T10:00:00.000"}},
            {{"id", 3}, {"estado", QVariant()}, {"problema_reportado", QVariant()}, {"fecha_ingreso", "hoy"}},
        };
        model.setOrdenes(filas);
        QCOMPARE(model.rowCount(), 2);
        // These indexes are only good until the next setOrdenes(), so all reads through them come
        // before the model is emptied.
        const QModelIndex a = model.index(0), b = model.index(1);
        QCOMPARE(a.data().toString(), QStringLiteral("ORD-20250305-009"));
        // The spoken text joins number, state label, problem and short date; it uses the label
        // "Listo", not the stored key "listo".
        QCOMPARE(a.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("ORD-20250305-009, Listo, Pantalla rota, 5 mar 2025"));
        QCOMPARE(a.data(OrdenesClienteModel::ColorRole).value<QColor>(), QColor(0x10, 0xB9, 0x81));
        // A missing state and problem count as empty text: the chip shows the stored (empty) value.
        QCOMPARE(b.data(OrdenesClienteModel::EstadoRole).toString(), QString());
        QCOMPARE(b.data(OrdenesClienteModel::ProblemaRole).toString(), QString());
        QCOMPARE(b.data(OrdenesClienteModel::FechaRole).toString(), QStringLiteral("hoy"));
        QCOMPARE(model.idEnFila(1), std::optional<qint64>(3));
        // Row 2 is one past the end of two rows, and the answer is an empty optional rather than
        // an id.
        QCOMPARE(model.idEnFila(2), std::nullopt);
        model.setOrdenes({});
        QCOMPARE(model.rowCount(), 0);
    }
};

// QColor works without a GUI application, so a core application is enough and no display is
// needed. The .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstOrdenesClienteModel)
#include "tst_ordenes_cliente_model.moc"

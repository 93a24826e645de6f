// What a screen reader asks about a page costs the same however many rows the workshop holds: each
// page that shows rows of a table, opened in the real shell over a real database, is read as a
// reviewing screen reader and the platform's bridge read it (every object's name, description,
// value, role, states, relations, place, actions and text; every child a container hands out, as
// the bridge lists them all, and the names of at most 200 of them), once over a few hundred rows of
// each kind and once over five times as many. Both readings touch the same objects, and the database
// work they cause (a page of cards the board had not read yet) does not grow with the table.

#include "core/database/database.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/iso_date.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/quorvex_app.h"
#include "support/bd_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QAccessible>
#include <QSet>
#include <QtTest>

namespace {

struct Lectura {
    qint64 objetos = 0; // objects read
    qint64 hijos = 0;   // children handed out
    qint64 pasos = 0;   // SQL steps while reading
};

Lectura leerComoLector(QWidget *ventana)
{
    PasosSql pasos;
    Lectura l;
    QList<QAccessibleInterface *> pendientes{QAccessible::queryAccessibleInterface(ventana)};
    QSet<QAccessible::Id> vistos;
    while (!pendientes.isEmpty() && l.objetos < 5000) {
        QAccessibleInterface *i = pendientes.takeFirst();
        if (!i || !i->isValid())
            continue;
        const QAccessible::Id id = QAccessible::uniqueId(i);
        if (vistos.contains(id))
            continue;
        vistos.insert(id);
        ++l.objetos;
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            (void)i->text(t);
        (void)i->role();
        (void)i->state();
        (void)i->relations();
        (void)i->rect();
        (void)i->focusChild();
        if (QAccessibleInterface *padre = i->parent())
            (void)padre->indexOfChild(i);
        if (QAccessibleActionInterface *a = i->actionInterface())
            (void)a->actionNames();
        if (QAccessibleTextInterface *t = i->textInterface())
            (void)t->text(0, t->characterCount());
        if (QAccessibleValueInterface *v = i->valueInterface())
            (void)v->currentValue();
        // The bridge answers a request for the children with every one of them.
        const int n = i->childCount();
        for (int k = 0; k < n; ++k) {
            QAccessibleInterface *hijo = i->child(k);
            ++l.hijos;
            if (k < 200)
                pendientes << hijo;
        }
    }
    l.pasos = pasos.pasos();
    return l;
}

// `n` more customers, each with a device and an order (states in turn, six hours apart back from
// now, so that both sizes hold orders of every age the pages tell apart),
// and `n` more products.
void crecer(int n)
{
    Database &db = SQLiteService::database();
    int hechos = contarFilas(QStringLiteral("clientes"));
    const QStringList estados{QStringLiteral("recepcion"), QStringLiteral("diagnostico"), QStringLiteral("en_proceso"),
                              QStringLiteral("listo"), QStringLiteral("entregado"), QStringLiteral("entregado"),
                              QStringLiteral("entregado")};
    db.transaction([&] {
        for (const int fin = hechos + n; hechos < fin; ++hechos) {
            const QString ahora = IsoDate::format(QDateTime::currentDateTime().addSecs(-6 * 3600 * (hechos + 1)));
            const qint64 cliente = db.insert("clientes", {{"nombre", QStringLiteral("Cliente %1").arg(hechos)},
                                                          {"apellido", QStringLiteral("Apellido %1").arg(hechos % 97)},
                                                          {"telefono", QStringLiteral("099 %1").arg(100000 + hechos)}});
            const qint64 equipo = db.insert("equipos", {{"cliente_id", cliente},
                                                        {"tipo", QStringLiteral("Celular")},
                                                        {"marca", hechos % 2 ? QStringLiteral("Samsung") : QStringLiteral("Motorola")},
                                                        {"modelo", QStringLiteral("M-%1").arg(hechos)},
                                                        {"numero_serie", QStringLiteral("SN-%1").arg(hechos)},
                                                        {"created_at", ahora},
                                                        {"updated_at", ahora}});
            const QString estado = estados.at(hechos % estados.size());
            db.insert("ordenes", {{"equipo_id", equipo},
                                  {"cliente_id", cliente},
                                  {"estado", estado},
                                  {"problema_reportado", QStringLiteral("Pantalla rota %1").arg(hechos)},
                                  {"costo_total", 1000 + hechos % 500},
                                  {"fecha_ingreso", ahora},
                                  {"fecha_entrega", estado == QLatin1String("entregado") ? QVariant(ahora) : QVariant()},
                                  {"created_at", ahora},
                                  {"updated_at", ahora}});
            db.insert("productos", {{"nombre", QStringLiteral("Pantalla modelo %1").arg(hechos)},
                                    {"codigo_interno", QStringLiteral("P-%1").arg(hechos)},
                                    {"stock_actual", hechos % 9},
                                    {"precio_venta", 500 + hechos % 300},
                                    {"created_at", ahora},
                                    {"updated_at", ahora}});
        }
    });
    // Folded as the steps between events would, before the pages are read.
    indiceAlDia();
}

} // namespace

class TstReaderAnswers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void lasRespuestasNoCrecenConLaTabla_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("encima");
        QTest::newRow("board") << QStringLiteral("/ordenes") << false;
        QTest::newRow("intake form") << QStringLiteral("/ordenes/nueva") << true;
        QTest::newRow("customers") << QStringLiteral("/clientes") << false;
        QTest::newRow("equipment") << QStringLiteral("/equipos") << false;
        QTest::newRow("inventory") << QStringLiteral("/inventario") << false;
        QTest::newRow("dashboard") << QStringLiteral("/dashboard") << false;
        QTest::newRow("reports") << QStringLiteral("/reportes") << false;
    }

    void lasRespuestasNoCrecenConLaTabla()
    {
        QFETCH(QString, ruta);
        QFETCH(bool, encima);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        AuthService::instance().logout();
        QuorvexAppOptions options;
        options.splashDelayMs = 24 * 3600 * 1000;
        options.update.manifestUrl = QUrl();
        QuorvexApp app(options);
        app.resize(1280, 800);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QVERIFY(AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111")).has_value());
        const auto leer = [&](int mas) {
            crecer(mas);
            app.router().go(QStringLiteral("/documentacion"));
            QTest::qWait(50);
            if (encima) {
                app.router().go(QStringLiteral("/ordenes"));
                QTest::qWait(50);
                app.router().push(ruta);
            } else {
                app.router().go(ruta);
            }
            // Let deferred loads and slide animations settle.
            QTest::qWait(450);
            return leerComoLector(&app);
        };
        const Lectura pocas = leer(300);
        const Lectura muchas = leer(1500);
        const QString cifras = QStringLiteral("%1 objetos, %2 hijos, %3 pasos SQL → %4 objetos, %5 hijos, %6 pasos SQL")
                                   .arg(pocas.objetos)
                                   .arg(pocas.hijos)
                                   .arg(pocas.pasos)
                                   .arg(muchas.objetos)
                                   .arg(muchas.hijos)
                                   .arg(muchas.pasos);
        qInfo("%s: %s", qPrintable(ruta), qPrintable(cifras));
        QVERIFY2(muchas.objetos == pocas.objetos && muchas.hijos == pocas.hijos, qPrintable(cifras));
        // A card the reader names that the board has not read yet costs one page of the column: the
        // same rows, reached through an index a level deeper at most.
        QVERIFY2(muchas.pasos <= pocas.pasos + pocas.pasos / 2, qPrintable(cifras));
        AuthService::instance().logout();
    }
};

QTEST_MAIN(TstReaderAnswers)
#include "tst_reader_answers.moc"

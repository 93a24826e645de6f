// The one order-state table and every screen that shows a state: each state has one name, one
// icon and one colour wherever it appears (the board's colours), and the states it may move to.
#include "modules/clientes/models/ordenes_cliente_model.h"
#include "modules/configuracion/widgets/estado_orden_manager.h"
#include "modules/equipos/models/ordenes_equipo_list_model.h"
#include "modules/ordenes/kanban_ordenes.h"
#include "modules/reportes/pages/reportes_page.h"
#include "core/records/estado_orden.h"
#include "core/records/estado_orden_vista.h"
#include "core/records/orden.h"
#include "shared/widgets/chip.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QtTest>

class TstEstadoOrden : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabla_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("icono");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("activa");
        // The states an order may move to, in the order they are offered.
        QTest::addColumn<QStringList>("siguientes");
        // Reception leads to work or suspension, not straight to listo or entregado; tabla() also
        // checks the moves missing from each list.
        QTest::newRow("recepcion") << "recepcion"
                                   << "Recepción"
                                   << "inbox" << QColor(0x0D9488) << true
                                   << QStringList{"en_proceso", "suspendido"};
        QTest::newRow("en_proceso") << "en_proceso"
                                    << "En Proceso"
                                    << "build" << QColor(0xF59E0B) << true
                                    << QStringList{"listo", "suspendido"};
        QTest::newRow("listo") << "listo"
                               << "Listo"
                               << "check_circle_outline" << QColor(0x10B981) << true
                               << QStringList{"entregado"};
        // The end of the flow: no state follows, and this is the one row that does not count as
        // active.
        QTest::newRow("entregado") << "entregado"
                                   << "Entregado"
                                   << "done_all" << QColor(0x6B7280) << false
                                   << QStringList{};
        // A suspended order goes back to reception or to work, so it has to pass through
        // en_proceso before it can be listo.
        QTest::newRow("suspendido") << "suspendido"
                                    << "Suspendido"
                                    << "pause_circle_outline" << QColor(0xEF4444) << true
                                    << QStringList{"recepcion", "en_proceso"};
        // A key outside the table still gives a usable state: the key itself as name, a neutral
        // icon and grey, active, with nowhere to move.
        QTest::newRow("otra clave") << "cancelado"
                                    << "cancelado"
                                    << "label_outline" << QColor(0x9E9E9E) << true
                                    << QStringList{};
    }

    void tabla()
    {
        QFETCH(QString, clave);
        QFETCH(QString, nombre);
        QFETCH(QString, icono);
        QFETCH(QColor, color);
        QFETCH(bool, activa);
        QFETCH(QStringList, siguientes);
        const EstadoOrden e = EstadoOrden::de(clave);
        QCOMPARE(e.clave, clave);
        QCOMPARE(e.nombre, nombre);
        QCOMPARE(e.icono, icono);
        QCOMPARE(e.color, color);
        QCOMPARE(e.activa, activa);
        QCOMPARE(e.siguientes(), siguientes);
        // Checks permitePasarA() against the same list for every state in the table, the current
        // one included: from listo it must be true for entregado alone, so listo to listo is
        // refused.
        for (const EstadoOrden &hacia : EstadoOrden::todos())
            QCOMPARE(e.permitePasarA(hacia.clave), siguientes.contains(hacia.clave));
        QCOMPARE(EstadoOrden::nombrePara(clave), nombre);
        QCOMPARE(EstadoOrden::esValido(clave), clave != QLatin1String("cancelado"));
        // The record has to name its state through the same table, even when it was not read from
        // a row.
        Orden o;
        o.estado = clave;
        QCOMPARE(o.estadoNombre(), nombre);
    }

    // The board, the detail page's badge, the customer's and the device's order lists and the
    // reports all show a state as the table says.
    void cadaPantallaLeeLaTabla()
    {
        const QList<EstadoOrden> &todos = EstadoOrden::todos();
        // Comes before the loop because the columns are indexed by each state's position; equal
        // count and equal order are both required.
        QCOMPARE(todos.size(), qsizetype(KanbanOrdenes::kColumnas));
        for (int i = 0; i < todos.size(); ++i) {
            const EstadoOrden &e = todos.at(i);
            QCOMPARE(KanbanOrdenes::columnas()[size_t(i)].estado, e.clave);
            QCOMPARE(KanbanOrdenes::columnas()[size_t(i)].titulo, e.nombre);
            QCOMPARE(KanbanOrdenes::columnas()[size_t(i)].color, e.color);
            QCOMPARE(EstadoOrdenVista::estado(e.clave).color, e.color);
            // The badge shows the name in capitals, so the expected text is derived from the
            // table's name.
            QCOMPARE(EstadoOrdenVista::estado(e.clave).texto, e.nombre.toUpper());
            QCOMPARE(OrdenesClienteModel::colorEstado(e.clave), e.color);
            QCOMPARE(OrdenesClienteModel::etiquetaEstado(e.clave), e.nombre);
            QCOMPARE(OrdenesEquipoListModel::estadoColor(e.clave), e.color);
            QCOMPARE(OrdenesEquipoListModel::estadoIcono(e.clave), e.icono);
            QCOMPARE(OrdenesEquipoListModel::estadoLabel(e.clave), e.nombre);
            const ReportesPage::EstadoVista v = ReportesPage::vistaEstado(e.clave);
            QCOMPARE(v.nombre, e.nombre);
            QCOMPARE(v.icono, e.icono);
            QCOMPARE(v.color, e.color);
        }
        // A key outside the five looks the same on every screen too.
        QCOMPARE(OrdenesClienteModel::colorEstado("cancelado"), EstadoOrden::colorOtro());
        // The order page's badge is not compared here, as it keeps a colour of its own for
        // "cancelado".
        QCOMPARE(OrdenesEquipoListModel::estadoColor("cancelado"), EstadoOrden::colorOtro());
        QCOMPARE(ReportesPage::vistaEstado("cancelado").color, EstadoOrden::colorOtro());
    }

    // The settings' manager shows the five fixed states as chips in the table's look.
    void gestorDeEstados()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        // The stack takes the manager as its child and deletes it with the fixture, so there is no
        // delete here.
        auto *m = new EstadoOrdenManager(&f.stack);
        f.stack.addWidget(m);
        f.stack.setCurrentWidget(m);
        // Runs the event loop until the manager has loaded; chips looked up earlier might not
        // exist yet.
        QTRY_VERIFY(!m->isLoading());
        QList<Chip *> chips = m->findChildren<Chip *>();
        // Guards the at(i) calls below, as a failed QCOMPARE leaves the slot. The loop also relies
        // on findChildren returning the chips in the table's order.
        QCOMPARE(chips.size(), EstadoOrden::todos().size());
        for (int i = 0; i < chips.size(); ++i) {
            const EstadoOrden &e = EstadoOrden::todos().at(i);
            QCOMPARE(chips.at(i)->accessibleName(), e.nombre);
            QCOMPARE(chips.at(i)->iconName(), e.icono);
            QCOMPARE(chips.at(i)->color(), e.color);
        }
    }
};

QTEST_MAIN(TstEstadoOrden)
#include "tst_estado_orden.moc"

// The order board driven like a user would, offscreen, on a real database: columns and counts,
// the search and its count badge, scanner bursts, the technician filter, the cards' chat button
// and opening orders and the intake form through the router.
#include "core/navigation/app_providers.h"
#include "core/navigation/app_router.h"
#include "core/utils/whatsapp_helper.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/inventario/widgets/barcode_listener.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "modules/ordenes/ordenes_fixture.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/widgets/kanban_card_delegate.h"
#include "modules/ordenes/widgets/kanban_column.h"
#include "modules/ordenes/widgets/tecnico_filter_dialog.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/search_field.h"
#include "support/ui_router_fixture.h"

#include <QRadioButton>
#include <QtTest>

using namespace OrdenesFixture;

namespace {

struct Tablero : UiRouterFixture {
    Tablero()
    {
        EquiposFixture::entrarComoAdmin();
        providers.configuracion().loadAllConfig();
    }
    OrdenesKanbanPage *abrir()
    {
        router.go(QStringLiteral("/ordenes"));
        auto *p = page<OrdenesKanbanPage>();
        if (p && !QTest::qWaitFor([p] { return !p->estaCargando(); }))
            return nullptr;
        return p;
    }
};

QList<int> filas(OrdenesKanbanPage *p)
{
    QList<int> n;
    for (int i = 0; i < KanbanOrdenes::kColumnas; ++i)
        n << p->columna(i)->modelo()->rowCount();
    return n;
}

// Seeds: Ana with a usable phone, Bruno without one, one device each, and seven orders.
struct Semilla {
    qint64 ana = 0, bruno = 0, equipoAna = 0, equipoBruno = 0;
    QList<qint64> ids;
    Semilla()
    {
        ana = SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}, {"telefono", "987 654 321"}});
        bruno = SQLiteService::insertCliente(QVariantMap{{"nombre", "Bruno"}});
        equipoAna = EquiposFixture::equipo(ana, "Laptop");
        equipoBruno = EquiposFixture::equipo(bruno, "Celular");
        ids << orden(
            {.clienteId = ana, .equipoId = equipoAna, .problema = "Pantalla rota", .tecnico = "Carla", .diasAtras = 6});
        ids << orden({.clienteId = bruno,
                      .equipoId = equipoBruno,
                      .estado = "en_proceso",
                      .problema = "No carga",
                      .tecnico = "Beto",
                      .fechaEstimada = IsoDate::format(QDateTime::currentDateTime().addDays(-1)),
                      .costoTotal = 150.0,
                      .diasAtras = 5});
        ids << orden({.clienteId = ana, .equipoId = equipoAna, .estado = "listo", .tecnico = "Carla", .diasAtras = 4});
        ids << orden(
            {.clienteId = ana, .equipoId = equipoAna, .estado = "entregado", .problema = "Teclado", .diasAtras = 3});
        ids << orden({.clienteId = bruno,
                      .equipoId = equipoBruno,
                      .estado = "suspendido",
                      .problema = "Pantalla",
                      .tecnico = "carla",
                      .diasAtras = 2});
        ids << orden({.clienteId = bruno,
                      .equipoId = equipoBruno,
                      .estado = "esperando_repuesto",
                      .problema = "Bisagra",
                      .diasAtras = 1});
        ids << orden({.clienteId = ana, .equipoId = equipoAna, .problema = "Batería", .tecnico = "Beto"});
    }
};

ActivatableListView *lista(OrdenesKanbanPage *p, int columna)
{
    return p->columna(columna)->lista();
}

// Plays `texto` into the board's search box with the scanner's clock advanced `gap` ms per key,
// then Enter, and lets the scan reach the board.
void escanear(OrdenesKanbanPage *p, qint64 &reloj, const QString &texto, int gap)
{
    QLineEdit *caja = p->busqueda();
    caja->setFocus();
    reloj += 1000;
    for (const QChar c : texto) {
        QTest::keyClick(caja, c.toLatin1());
        reloj += gap;
    }
    QTest::keyClick(caja, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

class TstOrdenesKanbanPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { EquiposFixture::documentosDePrueba(); }
    void cleanup() { WhatsAppHelper::setAbridorUrl({}); }

    void tableroVacioMuestraCincoColumnasVacias();
    void columnasYContadores();
    void busquedaYContador_data();
    void busquedaYContador();
    void escaner_data();
    void escaner();
    void escanerAbreUnaOrdenFiltrada();
    void filtroPorTecnico();
    void tarjetaAbreYRecargaSoloSiSeGuardo();
    void botonDeChat();
    void nuevaOrdenSegunPermiso();
};

void TstOrdenesKanbanPage::tableroVacioMuestraCincoColumnasVacias()
{
    Tablero t;
    OrdenesKanbanPage *p = t.abrir();
    QVERIFY(p);
    QCOMPARE(p->cuerpo()->state(), ContentStates::State::Content);
    QStringList titulos;
    for (int i = 0; i < KanbanOrdenes::kColumnas; ++i) {
        QVERIFY(p->columna(i)->muestraVacio());
        QCOMPARE(p->columna(i)->contador()->text(), QStringLiteral("0"));
        titulos << p->columna(i)->tituloLabel()->text();
    }
    QCOMPARE(titulos, (QStringList{"Recepción", "En Proceso", "Listo", "Entregado", "Suspendido"}));
    QVERIFY(!p->contador()->isVisible());
    QVERIFY(!p->chipTecnico()->isVisible());
}

void TstOrdenesKanbanPage::columnasYContadores()
{
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    QCOMPARE(filas(p), (QList<int>{2, 1, 1, 1, 1}));
    QCOMPARE(p->columna(0)->contador()->text(), QStringLiteral("2"));
    QVERIFY(!p->columna(0)->muestraVacio());
    // Newest intake first.
    QCOMPARE(p->columna(0)->modelo()->ordenEn(0).id, std::optional<qint64>(s.ids.last()));
    // The custom state counts but shows nowhere: no badge while nothing is filtered.
    QCOMPARE(p->datos().totalCargadas(), 7);
    QVERIFY(!p->contador()->isVisible());
    // The card says what the order holds.
    const QString tarjeta = p->columna(1)->modelo()->index(0).data().toString();
    QVERIFY2(tarjeta.startsWith(
                 numero(s.ids[1]) +
                 QStringLiteral(" · Atrasada\nCliente: %1\nEquipo ID: %2\nBeto\n").arg(s.bruno).arg(s.equipoBruno)),
             qPrintable(tarjeta));
    QVERIFY2(tarjeta.endsWith(QStringLiteral("5 días · $150.00")), qPrintable(tarjeta));
}

void TstOrdenesKanbanPage::busquedaYContador_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("columnas");
    QTest::addColumn<QString>("badge"); // empty: hidden
    QTest::newRow("ord- encuentra todas") << "ord-" << QList<int>{2, 1, 1, 1, 1} << "";
    QTest::newRow("problema en minusculas") << "pantalla" << QList<int>{1, 0, 0, 0, 1} << "2 de 7";
    QTest::newRow("mayusculas y acento") << "BATERÍA" << QList<int>{1, 0, 0, 0, 0} << "1 de 7";
    QTest::newRow("el estado propio cuenta") << "bisagra" << QList<int>{0, 0, 0, 0, 0} << "1 de 7";
    QTest::newRow("nada") << "zzz" << QList<int>{0, 0, 0, 0, 0} << "0 de 7";
}

void TstOrdenesKanbanPage::busquedaYContador()
{
    QFETCH(QString, texto);
    QFETCH(QList<int>, columnas);
    QFETCH(QString, badge);
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    teclear(p->busqueda(), texto);
    QCOMPARE(filas(p), columnas);
    QCOMPARE(p->contador()->isVisible(), !badge.isEmpty());
    if (!badge.isEmpty())
        QCOMPARE(p->contador()->text(), badge);
    for (int i = 0; i < KanbanOrdenes::kColumnas; ++i)
        QCOMPARE(p->columna(i)->muestraVacio(), columnas[i] == 0);
    // Emptying the box with its clear button shows everything again.
    p->busqueda()->clearAction()->trigger();
    QCOMPARE(filas(p), (QList<int>{2, 1, 1, 1, 1}));
    QVERIFY(!p->contador()->isVisible());
}

void TstOrdenesKanbanPage::escaner_data()
{
    QTest::addColumn<QString>("codigo"); // "#n": the number of the seeded order n, lower-cased
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("lugar"); // where the router stands afterwards ("#n": that order)
    QTest::addColumn<QString>("barra"); // the bar shown, empty for none
    QTest::newRow("numero de orden en rafaga") << "#2" << 10 << "#2"
                                               << "";
    QTest::newRow("codigo que no es una orden") << "12345" << 10 << "/ordenes"
                                                << "Orden no encontrada: 12345";
    QTest::newRow("tres caracteres") << "123" << 10 << "/ordenes"
                                     << "";
    QTest::newRow("a mano, 100 ms") << "#2" << 100 << "/ordenes"
                                    << "";
}

void TstOrdenesKanbanPage::escaner()
{
    QFETCH(QString, codigo);
    QFETCH(int, gap);
    QFETCH(QString, lugar);
    QFETCH(QString, barra);
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    qint64 reloj = 0;
    p->escaner()->setClock([&reloj] { return reloj; });
    auto resolver = [&](const QString &v) { return v.startsWith('#') ? numero(s.ids[v.mid(1).toInt() - 1]) : v; };
    const QString texto = resolver(codigo).toLower();
    escanear(p, reloj, texto, gap);
    const QString esperado =
        lugar.startsWith('#') ? QStringLiteral("/ordenes/%1").arg(s.ids[lugar.mid(1).toInt() - 1]) : lugar;
    QTRY_COMPARE(t.router.location(), esperado);
    QCOMPARE(t.bars(), barra.isEmpty() ? QStringList() : QStringList{barra});
    if (esperado == QLatin1String("/ordenes")) {
        // Nothing opened: what was typed or scanned stays in the box.
        QCOMPARE(p->busqueda()->text(), texto);
        return;
    }
    // The detail page closes without a save: the box empties, nothing reloads.
    QCOMPARE(p->busqueda()->text(), resolver(codigo).toLower());
    t.router.pop(false);
    QTRY_COMPARE(p->busqueda()->text(), QString());
    QCOMPARE(t.router.location(), QStringLiteral("/ordenes"));
}

void TstOrdenesKanbanPage::escanerAbreUnaOrdenFiltrada()
{
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    p->_seleccionarTecnico(QStringLiteral("Beto"));
    qint64 reloj = 0;
    p->escaner()->setClock([&reloj] { return reloj; });
    escanear(p, reloj, numero(s.ids[0]), 5); // Carla's order, filtered out
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes/%1").arg(s.ids[0]));
}

void TstOrdenesKanbanPage::filtroPorTecnico()
{
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    QTest::mouseClick(p->botonTecnico(), Qt::LeftButton);
    auto *dialogo = p->findChild<TecnicoFilterDialog *>();
    QVERIFY(dialogo);
    QStringList opciones;
    for (QRadioButton *r : dialogo->opciones())
        opciones << r->text();
    // Distinct names by character code: the two spellings of Carla are two entries.
    QCOMPARE(opciones, (QStringList{"Todos los técnicos", "Beto", "Carla", "carla"}));
    QVERIFY(dialogo->opciones().first()->isChecked());
    dialogo->opciones().at(2)->click();
    QTRY_VERIFY(!p->findChild<TecnicoFilterDialog *>() || !p->findChild<TecnicoFilterDialog *>()->isVisible());

    QCOMPARE(filas(p), (QList<int>{1, 0, 1, 0, 0}));
    QVERIFY(p->chipTecnico()->isVisible());
    QCOMPARE(p->chipTecnico()->text(), QStringLiteral("Carla"));
    QCOMPARE(p->botonTecnico()->indicator(), QColor(0x10, 0xB9, 0x81));
    QCOMPARE(p->contador()->text(), QStringLiteral("2 de 7"));

    // A refresh keeps the filter, the chip and the badge.
    orden({.clienteId = s.ana, .equipoId = s.equipoAna, .tecnico = "Carla"});
    p->_cargarOrdenes();
    QCOMPARE(filas(p), (QList<int>{2, 0, 1, 0, 0}));
    QCOMPARE(p->contador()->text(), QStringLiteral("3 de 8"));
    QVERIFY(p->chipTecnico()->isVisible());

    // The chip's cross clears the filter.
    QTest::mouseClick(p->chipTecnico(), Qt::LeftButton, {}, p->chipTecnico()->removeRect().center());
    QVERIFY(!p->chipTecnico()->isVisible());
    QVERIFY(!p->botonTecnico()->indicator().isValid());
    QCOMPARE(filas(p), (QList<int>{3, 1, 1, 1, 1}));
    QVERIFY(!p->contador()->isVisible());
}

void TstOrdenesKanbanPage::tarjetaAbreYRecargaSoloSiSeGuardo()
{
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    clicFila(lista(p, 1), 0);
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes/%1").arg(s.ids[1]));
    orden({.clienteId = s.ana, .equipoId = s.equipoAna});
    t.router.pop(false);
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes"));
    QCoreApplication::processEvents();
    QCOMPARE(p->datos().totalCargadas(), 7); // closed without a save: no reload

    clicFila(lista(p, 1), 0);
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes/%1").arg(s.ids[1]));
    t.router.pop(true);
    QTRY_COMPARE(p->datos().totalCargadas(), 8);
}

void TstOrdenesKanbanPage::botonDeChat()
{
    Tablero t;
    Semilla s;
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("PE")}});
    OrdenesKanbanPage *p = t.abrir();
    QList<QUrl> abiertas;
    bool acepta = true;
    WhatsAppHelper::setAbridorUrl([&](const QUrl &u) {
        abiertas << u;
        return acepta;
    });
    // Ana's order (usable phone) has the button; Bruno's (no phone) not.
    QVERIFY(p->columna(0)->modelo()->index(1).data(KanbanColumnModel::ChatRole).toBool());
    QVERIFY(!p->columna(1)->modelo()->index(0).data(KanbanColumnModel::ChatRole).toBool());

    ActivatableListView *v = lista(p, 0);
    const QRect item = rectFila(v, 1);
    const QRect chat = KanbanCardDelegate::rectChat(item, numero(s.ids[0]));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, chat.center());
    QCOMPARE(abiertas.size(), 1);
    QCOMPARE(abiertas.first().scheme(), QStringLiteral("whatsapp"));
    QVERIFY(abiertas.first().toString().contains(QStringLiteral("phone=51987654321")));
    QCOMPARE(t.router.location(), QStringLiteral("/ordenes")); // the chat does not open the order

    acepta = false;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, chat.center());
    QCOMPARE(t.bars(), QStringList{"No se pudo abrir WhatsApp"});

    // Bruno's card has no button where Ana's has one: a click there opens the order.
    ActivatableListView *v1 = lista(p, 1);
    QTest::mouseClick(v1->viewport(), Qt::LeftButton, {},
                      KanbanCardDelegate::rectChat(rectFila(v1, 0), numero(s.ids[1])).center());
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes/%1").arg(s.ids[1]));
}

void TstOrdenesKanbanPage::nuevaOrdenSegunPermiso()
{
    {
        Tablero t;
        OrdenesKanbanPage *p = t.abrir();
        QVERIFY(p->botonNuevaOrden()->isVisible());
        QTest::mouseClick(p->botonNuevaOrden(), Qt::LeftButton);
        QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes/nueva"));
        // Closing the form reloads the board whatever it hands back.
        orden({.clienteId = 1, .equipoId = 1});
        t.router.pop();
        QTRY_COMPARE(p->datos().totalCargadas(), 1);
    }
    {
        UiRouterFixture t;
        QVERIFY(SesionPrueba::entrarComoTecnico("Beto", "ordenes", SesionPrueba::Derechos{true, false, true, true}));
        t.providers.configuracion().loadAllConfig();
        t.router.go(QStringLiteral("/ordenes"));
        auto *p = t.page<OrdenesKanbanPage>();
        QVERIFY(p);
        QVERIFY(!p->botonNuevaOrden()->isVisible());
    }
}

QTEST_MAIN(TstOrdenesKanbanPage)
#include "tst_ordenes_kanban_page.moc"

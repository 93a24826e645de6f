// The order board driven like a user would, offscreen, on a real database: columns and counts,
// the search and its count badge, scanner bursts, the technician filter, the cards' chat button,
// opening orders and the intake form through the router, the board after each kind of write
// (equal to a full read of the database, without reading every column again) and after a write
// by another program and the refresh button.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/navigation/app_providers.h"
#include "core/utils/text_fold.h"
#include "core/utils/whatsapp_helper.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "modules/ordenes/ordenes_fixture.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/widgets/kanban_card_delegate.h"
#include "modules/ordenes/widgets/kanban_column.h"
#include "modules/ordenes/widgets/tecnico_filter_dialog.h"
#include "core/records/impuesto_config.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/barcode_listener.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/horizontal_scroll_area.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/visible_rows_accessible.h"
#include "shell/navigation/app_router.h"
#include "support/ui_router_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>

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

// What a card of the board says that a write can change.
struct Tarjeta {
    qint64 id = 0;
    double costoTotal = 0.0;
    bool operator==(const Tarjeta &o) const { return id == o.id && qFuzzyCompare(costoTotal + 1, o.costoTotal + 1); }
};

QString texto(const QList<QList<Tarjeta>> &columnas)
{
    QStringList out;
    for (const QList<Tarjeta> &c : columnas) {
        QStringList col;
        for (const Tarjeta &t : c)
            col << QStringLiteral("%1:%2").arg(t.id).arg(t.costoTotal);
        out << QLatin1Char('[') + col.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    return out.join(QLatin1Char(' '));
}

// The board as it shows: each column's cards, and the badge ("" while hidden).
QList<QList<Tarjeta>> tablero(OrdenesKanbanPage *p, QString &badge)
{
    QList<QList<Tarjeta>> out;
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c) {
        KanbanColumnModel *m = p->columna(c)->modelo();
        QList<Tarjeta> col;
        for (int i = 0; i < m->rowCount(); ++i) {
            const Orden o = m->ordenEn(i);
            col << Tarjeta{o.id.value_or(-1), o.costoTotal};
        }
        // The column's count says as much.
        if (p->columna(c)->contador()->text() != QString::number(col.size()))
            col << Tarjeta{-99, 0.0};
        out << col;
    }
    badge = p->contador()->isVisible() ? p->contador()->text() : QString();
    return out;
}

// Every order, each read on its own with its customer's and device's fields.
QList<Orden> todasLasOrdenes()
{
    QList<Orden> out;
    for (const QVariantMap &f : SQLiteService::database().rawQuery(QStringLiteral("SELECT id FROM ordenes ORDER BY id")))
        out << Orden::fromMap(*SQLiteService::getOrdenById(f.value(QStringLiteral("id")).toLongLong()));
    return out;
}

// The same from a full read of every order, filtered and ordered here: newest intake first,
// the higher id first at the same moment.
QList<QList<Tarjeta>> lecturaCompleta(const QString &busqueda, const std::optional<QString> &tecnico, QString &badge)
{
    QList<Orden> todas = todasLasOrdenes();
    std::stable_sort(todas.begin(), todas.end(), [](const Orden &a, const Orden &b) {
        return a.fechaIngreso != b.fechaIngreso ? a.fechaIngreso > b.fechaIngreso : *a.id > *b.id;
    });
    const QString q = TextFold::fold(busqueda);
    QList<QList<Tarjeta>> out(KanbanOrdenes::kColumnas);
    int visibles = 0;
    for (const Orden &o : std::as_const(todas)) {
        if (tecnico && o.tecnicoAsignado != tecnico)
            continue;
        if (!q.isEmpty() && !TextFold::fold(o.numeroOrden()).contains(q) &&
            !TextFold::fold(o.problemaReportado.value_or(QString())).contains(q))
            continue;
        ++visibles;
        if (const std::optional<int> c = KanbanOrdenes::columnaDe(o.estado))
            out[*c] << Tarjeta{*o.id, o.costoTotal};
    }
    badge = visibles == todas.size() ? QString() : QStringLiteral("%1 de %2").arg(visibles).arg(todas.size());
    return out;
}

// Brings the "Entregado" column into view and draws it scrolled to its end and back, so that
// cards deep in it are held when a write comes.
void recorrerEntregado(OrdenesKanbanPage *p)
{
    const int col = *KanbanOrdenes::columnaDe(EstadoOrden::entregado);
    p->findChild<HorizontalScrollArea *>()->ensureWidgetVisible(p->columna(col));
    QScrollBar *barra = p->columna(col)->lista()->verticalScrollBar();
    for (const int valor : {barra->maximum(), barra->maximum() / 2, 0}) {
        barra->setValue(valor);
        p->grab();
    }
}

// The writes the program makes to orders, as the pages make them.
enum class Escritura {
    Ingreso,
    DiagnosticoIniciado,
    EntregaReciente,
    EntregaAntigua,
    EntregadaAntiguaSuspendida,
    SuspensionAlEditar,
    Costos,
    RepuestoAgregado,
    RepuestoQuitado,
};

// A busy little workshop: 130 delivered orders over the last months, a few active ones.
struct Taller {
    qint64 ana = 0, equipo = 0;
    qint64 recepcion1 = 0, recepcion2 = 0, enProceso = 0, listo = 0, listoAntigua = 0, suspendida = 0, repuesto = 0;
    qint64 entregadaAntigua = 0; // the oldest delivered order, below more cards than a count takes at once
    Taller()
    {
        ana = SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}, {"telefono", "987 654 321"}});
        equipo = EquiposFixture::equipo(ana, "Laptop");
        for (int i = 0; i < 130; ++i)
            entregadaAntigua = orden({.clienteId = ana,
                   .equipoId = equipo,
                   .estado = EstadoOrden::entregado,
                   .problema = i % 3 ? "Teclado" : "Pantalla rota",
                   .tecnico = i % 2 ? "Beto" : "Carla",
                   .costoTotal = 10.0 + i,
                   .diasAtras = 10 + i});
        recepcion1 = orden({.clienteId = ana, .equipoId = equipo, .problema = "Pantalla", .tecnico = "Beto", .diasAtras = 1});
        recepcion2 = orden({.clienteId = ana, .equipoId = equipo, .problema = "Bisagra", .tecnico = "Carla", .diasAtras = 2});
        enProceso = orden({.clienteId = ana,
                           .equipoId = equipo,
                           .estado = EstadoOrden::enProceso,
                           .problema = "Pantalla parpadea",
                           .tecnico = "Beto",
                           .diasAtras = 3});
        listo = orden({.clienteId = ana,
                       .equipoId = equipo,
                       .estado = EstadoOrden::listo,
                       .problema = "Pantalla",
                       .tecnico = "Carla",
                       .diasAtras = 1});
        // Taken in 100 days ago: delivered, it lands deep in its column.
        listoAntigua = orden({.clienteId = ana,
                              .equipoId = equipo,
                              .estado = EstadoOrden::listo,
                              .problema = "Teclado",
                              .tecnico = "Beto",
                              .ingreso = IsoDate::format(QDateTime::currentDateTime().addDays(-100).addSecs(-3600))});
        suspendida = orden({.clienteId = ana,
                            .equipoId = equipo,
                            .estado = EstadoOrden::suspendido,
                            .problema = "Pantalla",
                            .tecnico = "Beto",
                            .diasAtras = 5});
        repuesto = SQLiteService::insertRepuestoOrdenManual(recepcion2, "Cable", 1, 20.0);
    }

    // The order a write is made from (none: the intake form).
    std::optional<qint64> orden(Escritura e) const
    {
        switch (e) {
        case Escritura::Ingreso:
            return std::nullopt;
        case Escritura::DiagnosticoIniciado:
            return recepcion1;
        case Escritura::EntregaReciente:
            return listo;
        case Escritura::EntregaAntigua:
            return listoAntigua;
        case Escritura::EntregadaAntiguaSuspendida:
            return entregadaAntigua;
        case Escritura::SuspensionAlEditar:
            return enProceso;
        case Escritura::Costos:
            return suspendida;
        case Escritura::RepuestoAgregado:
        case Escritura::RepuestoQuitado:
            return recepcion2;
        }
        return std::nullopt;
    }
    static qint64 orden(const OrdenesFixture::OrdenPrueba &o) { return OrdenesFixture::orden(o); }

    void escribir(Escritura e) const
    {
        switch (e) {
        case Escritura::Ingreso:
            // As the intake's save writes: the order and its parts, in one transaction.
            SQLiteService::database().transaction([&] {
                const qint64 id = SQLiteService::insertOrden(QVariantMap{{"cliente_id", ana},
                                                                         {"equipo_id", equipo},
                                                                         {"estado", EstadoOrden::recepcion},
                                                                         {"problema_reportado", "Pantalla nueva"},
                                                                         {"tecnico_asignado", "Beto"},
                                                                         {"fecha_ingreso", IsoDate::now()}});
                SQLiteService::insertRepuestoOrdenManual(id, "Pantalla", 1, 99.0);
            });
            break;
        case Escritura::DiagnosticoIniciado:
            OrdenEstadoService::cambiarEstado(recepcion1, EstadoOrden::enProceso);
            break;
        case Escritura::EntregaReciente:
            OrdenEstadoService::cambiarEstado(listo, EstadoOrden::entregado);
            break;
        case Escritura::EntregaAntigua:
            OrdenEstadoService::cambiarEstado(listoAntigua, EstadoOrden::entregado);
            break;
        case Escritura::EntregadaAntiguaSuspendida:
            SQLiteService::cambiarEstadoOrden(entregadaAntigua, EstadoOrden::entregado, EstadoOrden::suspendido, {},
                                              std::nullopt);
            break;
        case Escritura::SuspensionAlEditar:
            OrdenEstadoService::guardarEdicion(enProceso,
                                               OrdenEstadoService::edicionCargada(*SQLiteService::getOrdenById(enProceso)),
                                               {.diagnostico = QStringLiteral("Falla de placa"),
                                                .manoObra = 40.0,
                                                .estado = EstadoOrden::suspendido},
                                               ImpuestoConfig{});
            break;
        case Escritura::Costos:
            OrdenEstadoService::guardarCostos(suspendida, 55.0, 5.0, ImpuestoConfig{});
            break;
        case Escritura::RepuestoAgregado:
            SQLiteService::insertRepuestoOrdenManual(recepcion2, "Conector", 2, 15.0);
            break;
        case Escritura::RepuestoQuitado:
            SQLiteService::deleteRepuestoOrden(repuesto);
            break;
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Escritura)
Q_DECLARE_METATYPE(std::optional<QString>)

class TstOrdenesKanbanPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { EquiposFixture::documentosDePrueba(); }
    void cleanup() { WhatsAppHelper::setAbridorUrl({}); }

    void tableroVacioMuestraCincoColumnasVacias();
    void columnasYContadores();
    void cargaFallidaConservaLasOrdenes();
    void busquedaYContador_data();
    void busquedaYContador();
    void escaner_data();
    void escaner();
    void escanerAbreUnaOrdenFiltrada();
    void filtroPorTecnico();
    void tarjetaAbreYMuestraLoGuardado();
    void botonDeChat();
    void nuevaOrdenSegunPermiso();
    void tableroIgualALecturaCompletaTrasCadaEscritura_data();
    void tableroIgualALecturaCompletaTrasCadaEscritura();
    void escrituraDeOtroProgramaSeVeAlActualizar();
    void columnaLargaHastaSuUltimaTarjeta();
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

// A read that fails leaves the board as it was and says so in red, as any failure.
void TstOrdenesKanbanPage::cargaFallidaConservaLasOrdenes()
{
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    QCOMPARE(filas(p), (QList<int>{2, 1, 1, 1, 1}));
    TestWorkspace::closeDatabase();
    p->reload(); // reads once the loading ring is painted
    QTRY_VERIFY(ultimaBarra(p));
    QVERIFY2(textosBarras(p).last().startsWith(QStringLiteral("Error al cargar")), qPrintable(textosBarras(p).last()));
    QCOMPARE(ultimaBarra(p)->kind(), MessageBar::kindName(MessageBar::Kind::Error));
    QCOMPARE(filas(p), (QList<int>{2, 1, 1, 1, 1}));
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
    p->escaner()->setCronometro([&reloj] { return reloj; });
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
    p->escaner()->setCronometro([&reloj] { return reloj; });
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

void TstOrdenesKanbanPage::tarjetaAbreYMuestraLoGuardado()
{
    Tablero t;
    Semilla s;
    OrdenesKanbanPage *p = t.abrir();
    clicFila(lista(p, 1), 0);
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes/%1").arg(s.ids[1]));
    // Another program's write, the page closed without a save: nothing is read again.
    orden({.clienteId = s.ana, .equipoId = s.equipoAna});
    t.router.pop(false);
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes"));
    QCoreApplication::processEvents();
    QCOMPARE(p->datos().totalCargadas(), 7);

    // A save on the detail page: the card moves to its new column on the way back (the counts
    // are read again, so the other program's order shows with them).
    clicFila(lista(p, 1), 0);
    QTRY_COMPARE(t.router.location(), QStringLiteral("/ordenes/%1").arg(s.ids[1]));
    OrdenEstadoService::cambiarEstado(s.ids[1], EstadoOrden::listo);
    t.router.pop(true);
    QTRY_COMPARE(filas(p), (QList<int>{3, 0, 2, 1, 1}));
    QCOMPARE(p->columna(2)->modelo()->ordenEn(1).id, std::optional<qint64>(s.ids[1]));
    QCOMPARE(p->columna(1)->contador()->text(), QStringLiteral("0"));
    QVERIFY(p->columna(1)->muestraVacio());
    QCOMPARE(p->datos().totalCargadas(), 8);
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
    acepta = true;

    // Without the mouse: the card's menu (Shift+F10) and a screen reader's action on the card,
    // named with the customer, send the same link; Bruno's card offers neither.
    const Orden ana = p->columna(0)->modelo()->ordenEn(1);
    const QString accion = QStringLiteral("Enviar WhatsApp a ") + ana.clienteNombre.value_or(QString());
    auto *filas = dynamic_cast<VisibleRowsAccessible *>(QAccessible::queryAccessibleInterface(v));
    QAccessibleInterface *tarjeta = filas->rowInterface(v->model()->index(1, 0));
    QVERIFY(tarjeta->actionInterface()->actionNames().contains(accion));
    // (The refused link above tried the app and then the web page: two openings.)
    const qsizetype antes = abiertas.size();
    tarjeta->actionInterface()->doAction(accion);
    QTRY_COMPARE(abiertas.size(), antes + 1);
    v->setFocus(Qt::TabFocusReason);
    v->setCurrentIndex(v->model()->index(1, 0));
    QTest::keyClick(v, Qt::Key_F10, Qt::ShiftModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->activeAction()->data().toString(), QStringLiteral("chat"));
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(abiertas.size(), antes + 2);
    QVERIFY(abiertas.last().toString().contains(QStringLiteral("phone=51987654321")));
    QCOMPARE(t.router.location(), QStringLiteral("/ordenes"));
    QVERIFY(lista(p, 1)->rowActions(lista(p, 1)->model()->index(0, 0)).isEmpty());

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
        // What the form saved shows once it closes, whatever it hands back.
        const qint64 id = SQLiteService::insertOrden(QVariantMap{
            {"cliente_id", 1}, {"equipo_id", 1}, {"estado", "recepcion"}, {"fecha_ingreso", IsoDate::now()}});
        t.router.pop();
        QTRY_COMPARE(p->datos().totalCargadas(), 1);
        QCOMPARE(p->columna(0)->modelo()->ordenEn(0).id, std::optional<qint64>(id));
        QCOMPARE(p->columna(0)->contador()->text(), QStringLiteral("1"));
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

void TstOrdenesKanbanPage::tableroIgualALecturaCompletaTrasCadaEscritura_data()
{
    QTest::addColumn<Escritura>("escritura");
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<std::optional<QString>>("tecnico");
    const struct {
        const char *nombre;
        Escritura e;
    } escrituras[] = {
        {"ingreso", Escritura::Ingreso},
        {"diagnostico iniciado", Escritura::DiagnosticoIniciado},
        {"entrega reciente", Escritura::EntregaReciente},
        {"entrega de una orden antigua", Escritura::EntregaAntigua},
        {"la entregada más antigua suspendida", Escritura::EntregadaAntiguaSuspendida},
        {"suspendida al editar", Escritura::SuspensionAlEditar},
        {"costos", Escritura::Costos},
        {"repuesto agregado", Escritura::RepuestoAgregado},
        {"repuesto quitado", Escritura::RepuestoQuitado},
    };
    const struct {
        const char *nombre;
        const char *busqueda;
        std::optional<QString> tecnico;
    } filtros[] = {
        {"sin filtro", "", std::nullopt},
        {"buscando pantalla", "pantalla", std::nullopt},
        {"de Beto", "", QStringLiteral("Beto")},
    };
    for (const auto &e : escrituras)
        for (const auto &f : filtros)
            QTest::addRow("%s, %s", e.nombre, f.nombre) << e.e << QString::fromUtf8(f.busqueda) << f.tecnico;
}

void TstOrdenesKanbanPage::tableroIgualALecturaCompletaTrasCadaEscritura()
{
    QFETCH(Escritura, escritura);
    QFETCH(QString, busqueda);
    QFETCH(std::optional<QString>, tecnico);
    Tablero t;
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("PE")}});
    const Taller taller;
    OrdenesKanbanPage *p = t.abrir();
    if (!busqueda.isEmpty())
        teclear(p->busqueda(), busqueda);
    if (tecnico)
        p->_seleccionarTecnico(tecnico);
    recorrerEntregado(p);
    QString badge, esperado;
    QCOMPARE(texto(tablero(p, badge)), texto(lecturaCompleta(busqueda, tecnico, esperado)));
    QCOMPARE(badge, esperado);

    // The write is made on the page that makes it, over the board; then the board is back.
    std::vector<std::unique_ptr<QSignalSpy>> reinicios;
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
        reinicios.push_back(
            std::make_unique<QSignalSpy>(p->columna(c)->modelo(), &QAbstractItemModel::modelReset));
    const std::optional<qint64> id = taller.orden(escritura);
    t.router.push(id ? QStringLiteral("/ordenes/%1").arg(*id) : QStringLiteral("/ordenes/nueva"));
    QTRY_VERIFY(t.router.currentPage() != p);
    taller.escribir(escritura);
    t.router.pop(id.has_value() ? QVariant(true) : QVariant());
    QTRY_COMPARE(t.router.currentPage(), p);
    QCoreApplication::processEvents();
    recorrerEntregado(p);

    QTRY_COMPARE(texto(tablero(p, badge)), texto(lecturaCompleta(busqueda, tecnico, esperado)));
    QCOMPARE(badge, esperado);
    // Only the cards and counts that changed: no column was read again as a whole.
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
        QVERIFY2(reinicios[size_t(c)]->isEmpty(), qPrintable(QStringLiteral("columna %1 leída de nuevo").arg(c)));
}

void TstOrdenesKanbanPage::escrituraDeOtroProgramaSeVeAlActualizar()
{
    Tablero t;
    const Taller taller;
    OrdenesKanbanPage *p = t.abrir();
    teclear(p->busqueda(), QStringLiteral("pantalla"));
    recorrerEntregado(p);
    QString badge, esperado;
    const QString antes = texto(tablero(p, badge));

    // Another program writes to the same file through its own connection.
    sqlite3 *otra = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(t.ws.databaseFile()).constData(), &otra, SQLITE_OPEN_READWRITE,
                             nullptr),
             SQLITE_OK);
    const QByteArray sql = QStringLiteral(
                               "UPDATE ordenes SET estado = 'entregado' WHERE id = %1;"
                               "UPDATE ordenes SET costo_total = 777 WHERE id = %2;"
                               "INSERT INTO ordenes (cliente_id, equipo_id, estado, problema_reportado, fecha_ingreso, "
                               "created_at, updated_at) VALUES (%3, %4, 'recepcion', 'Pantalla', '%5', '%5', '%5');")
                               .arg(taller.listo)
                               .arg(taller.suspendida)
                               .arg(taller.ana)
                               .arg(taller.equipo)
                               .arg(IsoDate::now())
                               .toUtf8();
    QCOMPARE(sqlite3_exec(otra, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otra);

    // Nothing told the board: it shows what it showed until the refresh button is pressed.
    QCoreApplication::processEvents();
    QCOMPARE(texto(tablero(p, badge)), antes);
    auto *actualizar = p->findChild<IconButton *>(QStringLiteral("refreshButton"));
    QVERIFY(actualizar);
    QTest::mouseClick(actualizar, Qt::LeftButton);
    recorrerEntregado(p);
    QCOMPARE(texto(tablero(p, badge)), texto(lecturaCompleta(QStringLiteral("pantalla"), std::nullopt, esperado)));
    QCOMPARE(badge, esperado);
    QVERIFY(texto(tablero(p, badge)) != antes);
}

void TstOrdenesKanbanPage::columnaLargaHastaSuUltimaTarjeta()
{
    Tablero t;
    const Taller taller;
    OrdenesKanbanPage *p = t.abrir();
    const int col = *KanbanOrdenes::columnaDe(EstadoOrden::entregado);
    ActivatableListView *v = lista(p, col);
    p->findChild<HorizontalScrollArea *>()->ensureWidgetVisible(p->columna(col));
    // The cards reach down to the column's bottom edge: no blank band under a cut card.
    QCOMPARE(v->viewport()->geometry().bottom(), v->contentsRect().bottom());
    // Scrolled to its end, the column shows its oldest order whole, clear of the floating button.
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
    p->grab();
    const int ultima = v->model()->rowCount() - 1;
    QCOMPARE(ultima, 130 - 1);
    const QRect r = KanbanCardDelegate::rectTarjeta(v->visualRect(v->model()->index(ultima, 0)));
    auto *boton = p->findChild<FloatingActionButton *>();
    QVERIFY(boton && boton->isVisible());
    const QRect bajoBoton(v->viewport()->mapFromGlobal(boton->mapToGlobal(QPoint())), boton->size());
    QVERIFY2(r.top() >= 0 && r.bottom() <= v->viewport()->height() && !r.intersects(bajoBoton),
             qPrintable(QStringLiteral("tarjeta de %1 a %2 en %3, botón desde %4")
                            .arg(r.top())
                            .arg(r.bottom())
                            .arg(v->viewport()->height())
                            .arg(bajoBoton.top())));
    QList<Orden> entregadas;
    for (const Orden &o : todasLasOrdenes())
        if (o.estado == EstadoOrden::entregado)
            entregadas << o;
    // In the column's order: newest intake first, the higher id first at the same moment.
    std::stable_sort(entregadas.begin(), entregadas.end(), [](const Orden &a, const Orden &b) {
        return a.fechaIngreso != b.fechaIngreso ? a.fechaIngreso > b.fechaIngreso : *a.id > *b.id;
    });
    QCOMPARE(p->columna(col)->modelo()->ordenEn(ultima).id, entregadas.last().id);
    // Only a few pages of cards are held for it.
    QVERIFY(p->datos().tarjetasRetenidas() <= KanbanOrdenes::kPaginasRetenidas * KanbanOrdenes::kTamanoPagina * 5);
}

QTEST_MAIN(TstOrdenesKanbanPage)
#include "tst_ordenes_kanban_page.moc"

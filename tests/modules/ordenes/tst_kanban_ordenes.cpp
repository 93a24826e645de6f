// The order board's data on a real database: the columns and counts, the search and technician
// filters run by the database, the number scan, the cards read in pages (in any order, with only
// a few pages held), and the plan of what changed after writes.
#include "core/database/migrations/migration_v4.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/text_fold.h"
#include "modules/ordenes/kanban_ordenes.h"
#include "modules/ordenes/ordenes_fixture.h"
#include "support/bd_prueba.h"
#include "support/test_workspace.h"
#include "support/plegado_prueba.h"

#include <QtTest>

#include <algorithm>
#include <memory>

// Runs the order board against a real database in a test workspace and compares what it shows with
// expected ids, or with a plain read of the orders filtered in C++. Most tests insert orders, set
// the technician and search filters on a board, then read the column totals and the cards row by
// row. Cards stand newest intake first, with the higher id first on a tie, and many expected
// values rest on that order. Other tests call the service functions that return keys, positions
// and pages, and some measure SQL steps or table reads to hold the cost down. Two data-driven
// tests keep one large workspace across their rows and drop it at the row with a given tag.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace OrdenesFixture;

namespace {

// An intake on 1 March 2025 at 10:00 plus `minutos`, as the program stores it.
QString ingreso(int minutos)
{
    // The offset may be negative: ingreso(9) is 10:09 on 1 March, and ingreso(-3000) is fifty
    // hours before 10:00, so 08:00 on 27 February. The 60LL keeps the product in 64 bits.
    return IsoDate::format(QDateTime(QDate(2025, 3, 1), QTime(10, 0)).addSecs(60LL * minutos));
}

// Ids of each column's cards, left to right, read through the board.
QList<QList<qint64>> ids(KanbanOrdenes &k)
{
    QList<QList<qint64>> out;
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c) {
        QList<qint64> col;
        // A row that comes back without an id is written as -1, so a missing card shows up as a
        // difference in the compared lists instead of an access to an empty optional.
        for (int i = 0; i < k.totalColumna(c); ++i)
            col << k.orden(c, i).id.value_or(-1);
        out << col;
    }
    return out;
}

// The seven orders of the filter table, newest first: ids 9 .. 3, one in a custom state.
void sembrar()
{
    // Each row is there for a filter case: "Beto", "Carla" and "carla" for exact technician names,
    // an empty and a null technician, an empty problem, and an accented upper case word. Order 6
    // has a state with no column, so it can be counted but not seen. Changing a row shifts the
    // expected ids and totals of several tests.
    const struct {
        qint64 id;
        const char *estado;
        const char *problema;
        QVariant tecnico;
    } filas[] = {
        {9, "recepcion", "Pantalla rota", QStringLiteral("carla")},
        {8, "en_proceso", "No carga la BATERÍA", QStringLiteral("Beto")},
        {7, "listo", "", QStringLiteral("Carla")},
        {6, "esperando_repuesto", "Pantalla parpadea", QStringLiteral("Beto")},
        {5, "entregado", "Teclado", QStringLiteral("")},
        {4, "suspendido", "Pantalla", QVariant()},
        {3, "recepcion", "Bisagra", QStringLiteral("Beto")},
    };
    // The id is also the minute of intake, so order 9 came in at 10:09 and order 3 at 10:03.
    // Sorting by date and sorting by id therefore agree here; tests that need a tie add their own
    // orders.
    for (const auto &f : filas)
        orden({.clienteId = 1,
               .equipoId = 1,
               .estado = QString::fromUtf8(f.estado),
               .problema = QString::fromUtf8(f.problema),
               .tecnico = f.tecnico,
               .ingreso = ingreso(int(f.id)),
               .id = f.id});
}

} // namespace

// QtTest runs the slots in the order declared, and a slot with a partner ending in _data runs once
// for each row that partner adds. Apart from the fixed column check and the two tests with a
// static workspace, each run builds its own TestWorkspace, so what one writes does not reach the
// next.
class TstKanbanOrdenes : public QObject {
    Q_OBJECT
private slots:
    void columnasFijas();
    void cadaOrdenEnSuColumna();
    void tecnicosDistintosPorCodigoDeCaracter();
    void filtros_data();
    void filtros();
    void busquedaPliegaMayusculasYAcentos_data();
    void busquedaPliegaMayusculasYAcentos();
    void recargarConservaLosFiltros();
    void buscarPorNumeroIgnoraFiltrosYMayusculas();
    void numeroComoElRegistro_data();
    void numeroComoElRegistro();
    void paginasEnCualquierOrden_data();
    void paginasEnCualquierOrden();
    void planDeUnaEscrituraYDeOtroPrograma();
    void posicionEnUnaColumnaLarga_data();
    void posicionEnUnaColumnaLarga();
    void posicionCercaDeLaCimaSinRecorrerLaColumna_data();
    void posicionCercaDeLaCimaSinRecorrerLaColumna();
    void comoLaLecturaPlana_data();
    void comoLaLecturaPlana();
    void busquedaQueDejaCasiTodaLaColumna_data();
    void busquedaQueDejaCasiTodaLaColumna();
    void paginaBuscadaNoCuentaLosGruposOtraVez_data();
    void paginaBuscadaNoCuentaLosGruposOtraVez();
    void prefijoDeNumeroPorElIndiceDeNumeros_data();
    void prefijoDeNumeroPorElIndiceDeNumeros();
};

void TstKanbanOrdenes::columnasFijas()
{
    // The other tests name columns by index, so this order is what gives their lists a meaning: 0
    // is reception, 1 in process, 2 ready, 3 delivered and 4 suspended. Moving a column breaks
    // their expected lists as well.
    QStringList titulos, estados, colores;
    for (const ColumnaKanban &c : KanbanOrdenes::columnas()) {
        titulos << c.titulo;
        estados << c.estado;
        colores << c.color.name();
    }
    QCOMPARE(titulos, (QStringList{"Recepción", "En Proceso", "Listo", "Entregado", "Suspendido"}));
    QCOMPARE(estados, (QStringList{"recepcion", "en_proceso", "listo", "entregado", "suspendido"}));
    QCOMPARE(colores, (QStringList{"#0d9488", "#f59e0b", "#10b981", "#6b7280", "#ef4444"}));
}

void TstKanbanOrdenes::cadaOrdenEnSuColumna()
{
    TestWorkspace ws;
    KanbanOrdenes k;
    // The board is loaded first with no orders at all: it must still give five columns, each of
    // them empty, and a total of zero. The same board is loaded again after the inserts, so the
    // second load has to replace the first one's counts.
    k.cargar();
    QCOMPARE(k.totalCargadas(), 0);
    QCOMPARE(ids(k), (QList<QList<qint64>>{{}, {}, {}, {}, {}}));
    sembrar();
    // Taken in at the same minute as 9: the higher id first. Without a state: read as reception.
    orden({.clienteId = 1, .equipoId = 1, .ingreso = ingreso(9), .id = 12});
    // An explicit null state, unlike the order above, which leaves the state to the fixture's
    // default. Its intake at 10:01 is the oldest, which puts it last in the reception column.
    orden({.clienteId = 1, .equipoId = 1, .estado = QVariant(), .ingreso = ingreso(1), .id = 2});
    k.cargar();
    QCOMPARE(ids(k), (QList<QList<qint64>>{{12, 9, 3, 2}, {8}, {7}, {5}, {4}}));
    // The custom state counts but shows in no column.
    QCOMPARE(k.totalCargadas(), 9);
    // Seven seeded orders plus two make nine. The columns hold 4 + 1 + 1 + 1 + 1 = 8, and the
    // ninth is order 6 with its custom state. With no filter set, the visible total equals the
    // loaded one.
    QCOMPARE(k.totalVisibles(), 9);
    // Past the end of a column or outside the five: an order without id, no read.
    QVERIFY(!k.orden(1, 1).id);
    // Column 1 holds one card, so row 1 is the first past its end; column 5 is the first index
    // outside the board. Both must return an order with no id, which is what lets a caller ask
    // without checking the range first.
    QVERIFY(!k.orden(5, 0).id);
}

void TstKanbanOrdenes::tecnicosDistintosPorCodigoDeCaracter()
{
    TestWorkspace ws;
    sembrar();
    // Beto has three orders and appears once. The empty technician of order 5 and the null one of
    // order 4 do not appear. Upper case sorts before lower case by character code, so "Carla"
    // comes before "carla" and they stay two different people.
    QCOMPARE(KanbanOrdenes::tecnicos(), (QStringList{"Beto", "Carla", "carla"}));
}

void TstKanbanOrdenes::filtros_data()
{
    QTest::addColumn<QString>("busqueda");
    // A column of this type works because std::optional<QString> is declared as a metatype at the
    // top of the file. An optional without a value means any technician, which is not the same as
    // a filter on an empty name.
    QTest::addColumn<std::optional<QString>>("tecnico");
    QTest::addColumn<QList<QList<qint64>>>("columnas");
    // The visible total is kept apart from the columns because it also counts matches whose state
    // has no column. For "pantalla" the columns show 9 and 4, but the total is 3, since order 6
    // matches too.
    QTest::addColumn<int>("visibles");
    using L = QList<QList<qint64>>;
    const std::optional<QString> todos;
    // The number of each order starts with "ORD-", so this search keeps all seven although no
    // reported problem contains it. The next row does the same with a piece from inside that
    // prefix.
    QTest::newRow("ord- encuentra todas") << "ord-" << todos << L{{9, 3}, {8}, {7}, {5}, {4}} << 7;
    QTest::newRow("parte de ORD- encuentra todas") << "RD" << todos << L{{9, 3}, {8}, {7}, {5}, {4}} << 7;
    QTest::newRow("numero en minusculas") << "ord-20250301-007" << todos << L{{}, {}, {7}, {}, {}} << 1;
    // The text runs across the dash, from the end of the date 20250301 into the padded id 007, so
    // the number has to be searched as one string and not by its parts.
    QTest::newRow("parte del numero") << "301-00" << todos << L{{9, 3}, {8}, {7}, {5}, {4}} << 7;
    // The id is padded to three digits in the number, so "-005" finds order 5 alone.
    QTest::newRow("cifras del id") << "-005" << todos << L{{}, {}, {}, {5}, {}} << 1;
    QTest::newRow("problema sin mayusculas") << "pantalla" << todos << L{{9}, {}, {}, {}, {4}} << 3;
    QTest::newRow("problema con acento y mayusculas") << "batería" << todos << L{{}, {8}, {}, {}, {}} << 1;
    QTest::newRow("problema sin el acento") << "BATERIA" << todos << L{{}, {8}, {}, {}, {}} << 1;
    QTest::newRow("problema sin acento") << "bateria" << todos << L{{}, {8}, {}, {}, {}} << 1;
    QTest::newRow("no busca en el tecnico") << "beto" << todos << L{{}, {}, {}, {}, {}} << 0;
    QTest::newRow("nada coincide") << "xyz" << todos << L{{}, {}, {}, {}, {}} << 0;
    // No number or problem in the table holds a percent sign, so nothing may match. Were it passed
    // to a LIKE as it stands, it would match every order.
    QTest::newRow("comodines de SQL son texto") << "%" << todos << L{{}, {}, {}, {}, {}} << 0;
    QTest::newRow("tecnico exacto") << "" << std::optional<QString>("Carla") << L{{}, {}, {7}, {}, {}} << 1;
    QTest::newRow("tecnico en minusculas es otro")
        << "" << std::optional<QString>("carla") << L{{9}, {}, {}, {}, {}} << 1;
    // The two filters narrow together. Beto's only order with "pantalla" is 6, whose state has no
    // column, so the board looks empty while the total is 1.
    QTest::newRow("tecnico y busqueda") << "pantalla" << std::optional<QString>("Beto") << L{{}, {}, {}, {}, {}} << 1;
    // "Pantalla rota" ends without a blank, so the text with one finds nothing. If the search were
    // trimmed, order 9 would appear.
    QTest::newRow("blanco final estrecha") << "rota " << todos << L{{}, {}, {}, {}, {}} << 0;
}

void TstKanbanOrdenes::filtros()
{
    QFETCH(QString, busqueda);
    QFETCH(std::optional<QString>, tecnico);
    QFETCH(QList<QList<qint64>>, columnas);
    QFETCH(int, visibles);
    TestWorkspace ws;
    sembrar();
    KanbanOrdenes k;
    // The board is never told to load here: after the two setters, the columns and totals must
    // already be right. The loaded total stays at 7 whatever the filters are, because it counts
    // the orders before filtering.
    k.setTecnico(tecnico);
    k.setBusqueda(busqueda);
    QCOMPARE(ids(k), columnas);
    QCOMPARE(k.totalVisibles(), visibles);
    QCOMPARE(k.totalCargadas(), 7);
}

void TstKanbanOrdenes::busquedaPliegaMayusculasYAcentos_data()
{
    filasDePlegado();
}

// The folding table on the board's search (the reported problem).
void TstKanbanOrdenes::busquedaPliegaMayusculasYAcentos()
{
    QFETCH(QString, guardado);
    QFETCH(QString, buscado);
    QFETCH(bool, encontrado);
    TestWorkspace ws;
    orden({.clienteId = 1, .equipoId = 1, .problema = guardado, .ingreso = ingreso(2), .id = 2});
    // A second order that the search should leave out, in another column. Without it, a search
    // that ignored its text and returned everything would still pass the rows that expect a match.
    orden({.clienteId = 1, .equipoId = 1, .estado = "listo", .problema = "Otra cosa", .ingreso = ingreso(1), .id = 1});
    KanbanOrdenes k;
    k.setBusqueda(buscado);
    QCOMPARE(k.totalVisibles(), encontrado ? 1 : 0);
    QCOMPARE(ids(k), (QList<QList<qint64>>{encontrado ? QList<qint64>{2} : QList<qint64>{}, {}, {}, {}, {}}));
}

void TstKanbanOrdenes::recargarConservaLosFiltros()
{
    TestWorkspace ws;
    sembrar();
    KanbanOrdenes k;
    k.setTecnico(QStringLiteral("Beto"));
    k.setBusqueda(QStringLiteral("a"));
    // Beto's orders with an "a" are 8, 6 and 3. Order 6 is in no column, which is why two cards
    // are seen and three are counted.
    QCOMPARE(ids(k), (QList<QList<qint64>>{{3}, {8}, {}, {}, {}}));
    QCOMPARE(k.totalVisibles(), 3);
    // No id is given, so the database assigns the next one, 10, after the highest seeded id of 9.
    // The final comparison depends on that number.
    orden({.clienteId = 1, .equipoId = 1, .problema = "Batería", .tecnico = "Beto", .ingreso = ingreso(20)});
    k.cargar();
    QCOMPARE(k.tecnico(), std::optional<QString>("Beto"));
    QCOMPARE(k.totalVisibles(), 4);
    QCOMPARE(k.totalCargadas(), 8);
    // Dropping the technician must leave the search for "a" in force. Order 7 is the one that
    // stays out: its problem is empty and its number has no "a", so the ready column is empty.
    k.setTecnico(std::nullopt);
    QCOMPARE(ids(k), (QList<QList<qint64>>{{10, 9, 3}, {8}, {}, {5}, {4}}));
}

void TstKanbanOrdenes::buscarPorNumeroIgnoraFiltrosYMayusculas()
{
    TestWorkspace ws;
    sembrar();
    // The lookup is static and takes no board, so no filter can hide the order. Case does not
    // matter, but the rest must agree in full: the cases below fail on a different padding of the
    // id, another day, extra text after the number, and an id that does not exist.
    const std::optional<Orden> o = KanbanOrdenes::buscarPorNumero(QStringLiteral("ord-20250301-004"));
    QVERIFY(o.has_value());
    QCOMPARE(*o->id, qint64(4));
    QVERIFY(!KanbanOrdenes::buscarPorNumero(QStringLiteral("ORD-20250301-04")).has_value());
    QVERIFY(!KanbanOrdenes::buscarPorNumero(QStringLiteral("ORD-20250301-0004")).has_value());
    QVERIFY(!KanbanOrdenes::buscarPorNumero(QStringLiteral("ORD-20250302-004")).has_value());
    QVERIFY(!KanbanOrdenes::buscarPorNumero(QStringLiteral("ORD-20250301-004 pantalla")).has_value());
    QVERIFY(!KanbanOrdenes::buscarPorNumero(QStringLiteral("ORD-20250301-999")).has_value());
}

void TstKanbanOrdenes::numeroComoElRegistro_data()
{
    // These are shapes a stored intake date can take, with fractions, a blank instead of the T, no
    // time, or a zone. No expected number is written down: the test takes the one computed by the
    // record and requires the database function to give the same.
    QTest::addColumn<QString>("fecha"); // fecha_ingreso as stored
    QTest::newRow("como la guarda el programa") << "2025-03-01T10:00:00.000";
    QTest::newRow("con microsegundos") << "2025-03-01T23:59:59.123456";
    QTest::newRow("con un blanco") << "2025-03-01 10:00";
    QTest::newRow("solo la fecha") << "2025-03-01";
    QTest::newRow("en UTC") << "2025-03-01T23:30:00Z";
    QTest::newRow("con desfase") << "2025-03-01T01:00:00+05:00";
}

void TstKanbanOrdenes::numeroComoElRegistro()
{
    QFETCH(QString, fecha);
    TestWorkspace ws;
    for (const qint64 id : {7, 1234})
        orden({.clienteId = 1, .equipoId = 1, .ingreso = fecha, .id = id});
    // Id 7 is padded to 007 in the number and 1234 is already longer than three digits, so both
    // lengths of the last part are checked. Both orders share the same date, so only that part
    // tells their numbers apart.
    for (const qint64 id : {7, 1234}) {
        const QString numero = Orden::fromMap(*SQLiteService::getOrdenById(id)).numeroOrden();
        // The database's number is the record's, and a search by it finds that order alone.
        const RowList fila = SQLiteService::database().rawQuery(
            QStringLiteral("SELECT numero_orden(id, fecha_ingreso) AS n FROM ordenes WHERE id = ?"), {id});
        QCOMPARE(fila.first().value(QStringLiteral("n")).toString(), numero);
        KanbanOrdenes k;
        // The number is typed in lower case on a new board, so the search has to fold case and no
        // earlier filter can help it. Both orders are in reception, hence the read of column 0,
        // row 0.
        k.setBusqueda(numero.toLower());
        QCOMPARE(k.totalVisibles(), 1);
        QCOMPARE(k.orden(0, 0).id, std::optional<qint64>(id));
        QCOMPARE(KanbanOrdenes::buscarPorNumero(numero.toLower())->id, std::optional<qint64>(id));
    }
}

void TstKanbanOrdenes::paginasEnCualquierOrden_data()
{
    QTest::addColumn<std::optional<QString>>("tecnico");
    QTest::addColumn<QList<int>>("filas"); // rows read one after another; -1: every row in order
    QTest::newRow("de arriba abajo") << std::optional<QString>() << QList<int>{-1};
    // Rows are read back and forth before the full pass, so pages are asked for out of sequence
    // and some again after others were read. A page located only from the one before it would
    // return wrong cards here.
    QTest::newRow("desde el final") << std::optional<QString>() << QList<int>{156, 155, 0, 101, 49, 50, -1};
    QTest::newRow("saltando con un tecnico") << std::optional<QString>("Beto") << QList<int>{77, 3, 40, -1};
}

void TstKanbanOrdenes::paginasEnCualquierOrden()
{
    QFETCH(std::optional<QString>, tecnico);
    QFETCH(QList<int>, filas);
    TestWorkspace ws;
    // 314 delivered orders, two by two at the same minute; every other one Beto's.
    QList<qint64> esperadas;
    // Orders 0 and 1 share minute 0, orders 2 and 3 minute 1, and so on, so a page may end between
    // two cards with equal dates and only the id separates them. Going backwards through the
    // inserts gives the board's order, hence the prepend. With Beto as filter, 157 of the 314
    // remain.
    for (int i = 0; i < 314; ++i) {
        const qint64 id = orden({.clienteId = 1,
                                 .equipoId = 1,
                                 .estado = EstadoOrden::entregado,
                                 .tecnico = i % 2 ? QStringLiteral("Beto") : QStringLiteral("Ana"),
                                 .ingreso = ingreso(i / 2)});
        if (!tecnico || i % 2)
            esperadas.prepend(id);
    }
    KanbanOrdenes k;
    k.setTecnico(tecnico);
    const int col = *KanbanOrdenes::columnaDe(EstadoOrden::entregado);
    QCOMPARE(k.totalColumna(col), int(esperadas.size()));
    for (const int fila : filas) {
        // A row of zero or more is one direct read, compared with the same position in the
        // expected list. It must be below the filtered total, 157 for Beto, because at() asserts
        // on an index out of range.
        if (fila >= 0) {
            QCOMPARE(k.orden(col, fila).id, std::optional<qint64>(esperadas.at(fila)));
            continue;
        }
        QList<qint64> leidas;
        for (int i = 0; i < k.totalColumna(col); ++i)
            leidas << k.orden(col, i).id.value_or(-1);
        QCOMPARE(leidas, esperadas);
    }
    // Only a few pages are held, whatever was read.
    QVERIFY(k.tarjetasRetenidas() <= KanbanOrdenes::kPaginasRetenidas * KanbanOrdenes::kTamanoPagina);
}

void TstKanbanOrdenes::planDeUnaEscrituraYDeOtroPrograma()
{
    TestWorkspace ws;
    QVERIFY(SesionPrueba::entrarComoAdmin());
    sembrar();
    KanbanOrdenes k;
    k.cargar();
    // Does what a holder of the board must do with a plan: apply each step to its column in the
    // order given, then take over the new totals. The test reads the cards only after both, since
    // planning is kept apart from applying.
    const auto aplicar = [&k](const KanbanOrdenes::Plan &plan) {
        for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
            for (const KanbanOrdenes::Paso &p : plan.pasos[c])
                k.aplicar(c, p);
        k.aplicarTotales(plan);
    };
    using T = KanbanOrdenes::Paso::Tipo;
    // Flattens the steps of each column into pairs of type and row, so a whole plan can be
    // compared at once. A column whose list is {Quitar, 0} has one step, the removal of row 0.
    const auto tipos = [](const KanbanOrdenes::Plan &plan) {
        QList<QList<int>> out;
        for (const QList<KanbanOrdenes::Paso> &pasos : plan.pasos) {
            QList<int> col;
            for (const KanbanOrdenes::Paso &p : pasos)
                col << int(p.tipo) << p.fila;
            out << col;
        }
        return out;
    };
    using L = QList<QList<int>>;

    // "Listo" to "Entregado": one row leaves a column and one comes into another.
    SQLiteService::cambiarEstadoOrden(7, EstadoOrden::listo, EstadoOrden::entregado, {}, std::nullopt);
    // Order 7 came in at 10:07 and order 5 at 10:05, so 7 enters the delivered column at row 0,
    // above 5. It was the only ready card, also at row 0, and the other three columns must get no
    // step.
    KanbanOrdenes::Plan plan = k.planificar({7});
    QCOMPARE(tipos(plan), (L{{}, {}, {int(T::Quitar), 0}, {int(T::Insertar), 0}, {}}));
    aplicar(plan);
    QCOMPARE(ids(k), (QList<QList<qint64>>{{9, 3}, {8}, {}, {7, 5}, {4}}));

    // An edit in place: the one card is read again.
    SQLiteService::updateOrden(3, QVariantMap{{"costo_total", 80.0}});
    // Order 3 is the second card of reception, after 9, so the change is at row 1. Neither its
    // state nor its date has changed, so no card moves and no count differs.
    plan = k.planificar({3});
    QCOMPARE(tipos(plan), (L{{int(T::Cambiar), 1}, {}, {}, {}, {}}));
    aplicar(plan);
    QCOMPARE(k.orden(0, 1).costoTotal, 80.0);

    // Another program delivered order 8 meanwhile: what this write cannot explain is read again.
    SQLiteService::database().rawUpdate("UPDATE ordenes SET estado = 'entregado' WHERE id = 8");
    // Only the new order's id is given to the planner. Its intake at 10:30 explains the insert at
    // the top of reception, but nothing explains why in process fell from one card to none and
    // delivered rose from two to three, so those two columns are restarted.
    const qint64 nueva = SQLiteService::insertOrden(
        QVariantMap{{"cliente_id", 1}, {"equipo_id", 1}, {"estado", "recepcion"}, {"fecha_ingreso", ingreso(30)}});
    plan = k.planificar({nueva});
    QCOMPARE(tipos(plan), (L{{int(T::Insertar), 0}, {int(T::Reiniciar), 0}, {}, {int(T::Reiniciar), 0}, {}}));
    aplicar(plan);
    QCOMPARE(ids(k), (QList<QList<qint64>>{{nueva, 9, 3}, {}, {}, {8, 7, 5}, {4}}));
    // The seven seeded orders plus the new one. The changes of state moved orders between columns
    // without altering this total.
    QCOMPARE(k.totalCargadas(), 8);
}

void TstKanbanOrdenes::posicionEnUnaColumnaLarga_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("conNulos");
    QTest::addColumn<std::optional<QString>>("tecnico");
    QTest::addColumn<QString>("busqueda");
    QTest::newRow("entregado") << "entregado" << false << std::optional<QString>() << "";
    QTest::newRow("entregado de Beto") << "entregado" << false << std::optional<QString>("Beto") << "";
    QTest::newRow("entregado buscando pantalla") << "entregado" << false << std::optional<QString>() << "pantalla";
    QTest::newRow("recepción con las sin estado") << "recepcion" << true << std::optional<QString>() << "";
}

// Where a card stands in a column longer than one count takes at once: for every card, and for
// a card that has just left the column, the count equals its place in the column as read.
void TstKanbanOrdenes::posicionEnUnaColumnaLarga()
{
    QFETCH(QString, estado);
    QFETCH(bool, conNulos);
    QFETCH(std::optional<QString>, tecnico);
    QFETCH(QString, busqueda);
    TestWorkspace ws;
    // Odd orders are delivered, 200 of them; the even ones are reception, except every tenth,
    // which has no state. Beto's delivered ones are 133 and the delivered ones with "Pantalla" are
    // 100, so each data row gets a column longer than the 64 that the check below asks for.
    for (int i = 0; i < 400; ++i) {
        // Three orders share each moment; a few of reception have no state at all.
        const QVariant estadoFila = i % 2 ? QVariant(QStringLiteral("entregado"))
                                          : (i % 10 == 0 ? QVariant() : QVariant(QStringLiteral("recepcion")));
        orden({.clienteId = 1,
               .equipoId = 1,
               .estado = estadoFila,
               .problema = i % 4 < 2 ? QStringLiteral("Pantalla") : QStringLiteral("Teclado"),
               .tecnico = i % 3 ? QStringLiteral("Beto") : QStringLiteral("Carla"),
               .ingreso = ingreso(i / 3)});
    }
    const SQLiteService::ColumnaTablero columna{.estado = estado, .conNulos = conNulos};
    const SQLiteService::FiltroTablero filtro{.tecnico = tecnico, .busqueda = busqueda};
    QList<SQLiteService::ClaveTablero> claves;
    // The limit of 1000 is above the 400 orders inserted, so the whole column comes back in one
    // read. The index of a key in this list is then the number of cards ahead of it, which is the
    // answer expected from the count.
    SQLiteService::leerClavesTablero(columna, filtro, std::nullopt, 1000,
                                     [&claves](const SQLiteService::ClaveTablero &c) { claves.append(c); });
    const int total = int(claves.size());
    // Guards the test itself: with 64 cards or fewer, the counts below would not go past a single
    // step, and the test would pass without touching the longer case.
    QVERIFY2(total > 64, "la columna debe ser más larga que un conteo de una vez");
    for (int i = 0; i < total; ++i)
        QCOMPARE(SQLiteService::contarAntesEnTablero(columna, filtro, claves[i], total), i);
    // The first card, the two on either side of 64, the middle and the last. Each is moved out of
    // the column with a raw update, and its old key must still have the same cards ahead of it,
    // now among one card fewer.
    for (const int i : {0, 63, 64, total / 2, total - 1}) {
        const std::optional<QString> antes = SQLiteService::getClaveEstadoOrden(claves[i].id)->estado;
        SQLiteService::database().rawUpdate("UPDATE ordenes SET estado = 'suspendido' WHERE id = ?", {claves[i].id});
        QCOMPARE(SQLiteService::contarAntesEnTablero(columna, filtro, claves[i], total - 1), i);
        // Puts the state back, as a null when there was none, so that the next position is tried
        // on the complete column.
        SQLiteService::database().rawUpdate("UPDATE ordenes SET estado = ? WHERE id = ?",
                                            {antes ? QVariant(*antes) : QVariant(), claves[i].id});
    }
}

void TstKanbanOrdenes::posicionCercaDeLaCimaSinRecorrerLaColumna_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("conNulos");
    QTest::addColumn<std::optional<QString>>("tecnico");
    QTest::newRow("entregado") << "entregado" << false << std::optional<QString>();
    QTest::newRow("entregado de Beto") << "entregado" << false << std::optional<QString>("Beto");
    QTest::newRow("recepción con las sin estado") << "recepcion" << true << std::optional<QString>();
}

// An order delivered near the top of a long "Entregado" column (the usual case) is placed by
// counting the few cards ahead of it: the work does not grow with the older cards below it.
void TstKanbanOrdenes::posicionCercaDeLaCimaSinRecorrerLaColumna()
{
    QFETCH(QString, estado);
    QFETCH(bool, conNulos);
    QFETCH(std::optional<QString>, tecnico);
    TestWorkspace ws;
    Database &db = SQLiteService::database();
    // Adds n orders a minute apart starting at minute desde, which may be negative to place them
    // before the ones already there. The inserts run in one transaction between suspender and
    // reanudar, so reanudar has to come before anything reads the board's data.
    const auto agregar = [&](int desde, int n) {
        MigrationV4::suspender(db);
        db.transaction([&] {
            for (int i = desde; i < desde + n; ++i) {
                const QString fecha = ingreso(i);
                QVariantMap o{{"equipo_id", 1},
                              {"cliente_id", 1},
                              {"tecnico_asignado", i % 2 ? "Beto" : "Carla"},
                              {"problema_reportado", "Pantalla"},
                              {"estado", conNulos && i % 7 == 0 ? QVariant() : QVariant(estado)},
                              {"fecha_ingreso", fecha},
                              {"created_at", fecha},
                              {"updated_at", fecha}};
                db.insert("ordenes", o);
            }
        });
        MigrationV4::reanudar(db);
    };
    const SQLiteService::ColumnaTablero columna{.estado = estado, .conNulos = conNulos};
    const SQLiteService::FiltroTablero filtro{.tecnico = tecnico};
    agregar(0, 40);
    QList<SQLiteService::ClaveTablero> claves;
    SQLiteService::leerClavesTablero(columna, filtro, std::nullopt, 1000,
                                     [&claves](const SQLiteService::ClaveTablero &c) { claves.append(c); });
    // Counts how many cards stand ahead of the sixth key of the first read, so the answer is 5.
    // The key is kept from when the column was short; only the size of the column is read again on
    // each call.
    const auto contar = [&](qint64 &pasos) {
        QList<SQLiteService::ClaveTablero> todas;
        SQLiteService::leerClavesTablero(columna, filtro, std::nullopt, 100000,
                                         [&todas](const SQLiteService::ClaveTablero &c) { todas.append(c); });
        // Starts after the full read of the keys, so that read, which does grow with the column,
        // is not part of the measured steps.
        PasosSql p;
        const int antes = SQLiteService::contarAntesEnTablero(columna, filtro, claves.at(5), int(todas.size()));
        pasos = p.pasos();
        return antes;
    };
    qint64 corta = 0;
    QCOMPARE(contar(corta), 5);
    // Three thousand older cards of the same column.
    agregar(-3000, 3000);
    qint64 larga = 0;
    QCOMPARE(contar(larga), 5);
    // Allows a fifth more steps plus 50: from 500 steps the limit is 650. Walking through the
    // three thousand added orders would go well over it, while small differences in how the query
    // runs do not fail the test.
    QVERIFY2(larga < corta + corta / 5 + 50, qPrintable(QStringLiteral("%1 → %2 pasos").arg(corta).arg(larga)));
}

void TstKanbanOrdenes::comoLaLecturaPlana_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<std::optional<QString>>("tecnico");
    // Searches set one after another on the same board before the one under test, as when somebody
    // types. An empty list means the search is set directly on a new board.
    QTest::addColumn<QStringList>("antes");
    // Searches that leave many cards of the delivered column (read walking it) and few (read
    // through the search index by their ids), of one or two characters and longer; every prefix
    // of an order's number (ORD-20240513-3001), in either case, and without the dash; a number
    // some reported problems name.
    for (const char *b : {"", "pantalla", "bisagra", "a", "ñ", "x", "ord-2024", "ord-20240", "zzz", "-00"})
        for (const char *t : {"", "Beto"})
            QTest::addRow("«%s»%s", b, *t ? " de Beto" : "")
                << QString::fromUtf8(b) << (*t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt)
                << QStringList();
    const QString numero = QStringLiteral("ord-20240513-3001");
    QStringList busquedas;
    // Seventeen prefixes, from "o" to the complete number. The first four are pieces of "ord-",
    // which every number contains; from "ord-2" on, the digits start to matter.
    for (qsizetype n = 1; n <= numero.size(); ++n)
        busquedas << numero.left(n);
    // Among these, "ord2024" and "ord20240513" lack the dash, "ord-20240115-077" is also the text
    // of some reported problems, and "ord-2025" is a year no order reaches. The two exact days at
    // the turn of the year are those of the orders stored with a zone.
    busquedas << QStringLiteral("ORD-2") << QStringLiteral("ORD-2024") << QStringLiteral("Ord-20240513-30")
              << QStringLiteral("ord2024") << QStringLiteral("ord20240513") << QStringLiteral("ord-20240115-077")
              << QStringLiteral("ORD-20240115-0") << QStringLiteral("ord-2023") << QStringLiteral("ord-2025")
              << QStringLiteral("ord-20231231") << QStringLiteral("ord-20240101");
    for (const QString &b : std::as_const(busquedas))
        for (const char *t : {"", "Beto"})
            QTest::addRow("«%s»%s", qPrintable(b), *t ? " de Beto" : "")
                << b << (*t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt) << QStringList();
    // An order number typed key by key, then one key taken back, on the same board.
    QTest::addRow("«ord-2024» tecleado y borrado")
        << QStringLiteral("ord-202") << std::optional<QString>()
        << QStringList{QStringLiteral("o"),     QStringLiteral("or"),     QStringLiteral("ord"),
                       QStringLiteral("ord-"),  QStringLiteral("ord-2"),  QStringLiteral("ord-20"),
                       QStringLiteral("ord-202"), QStringLiteral("ord-2024")};
    // Keep this row last: the test drops its shared workspace when it sees this tag. A row added
    // after it would build the five thousand orders again and leave that workspace alive when the
    // program ends.
    QTest::addRow("«ORD-20240513-3» tecleado y borrado de Beto")
        << QStringLiteral("ORD-20240513-") << std::optional<QString>(QStringLiteral("Beto"))
        << QStringList{QStringLiteral("ORD-2024"), QStringLiteral("ORD-20240513"), QStringLiteral("ORD-20240513-"),
                       QStringLiteral("ORD-20240513-3")};
}

// The board over five thousand orders: every column's count and cards, in order, as a plain read
// of every order gives them.
void TstKanbanOrdenes::comoLaLecturaPlana()
{
    QFETCH(QString, busqueda);
    QFETCH(std::optional<QString>, tecnico);
    QFETCH(QStringList, antes);
    // Kept between data rows, because building five thousand orders for each search would dominate
    // the run. This is sound as long as the body writes nothing after the build, since every later
    // row reads the same orders.
    static std::unique_ptr<TestWorkspace> ws;
    if (!ws) {
        ws = std::make_unique<TestWorkspace>();
        Database &db = SQLiteService::database();
        // Many rows at once: the derived tables are made again after them, as the generator does.
        MigrationV4::suspender(db);
        db.transaction([&] {
            const char *estados[] = {"recepcion", "en_proceso", "listo", "suspendido"};
            for (int i = 0; i < 5000; ++i) {
                // The first 4600 are delivered, which makes one column far longer than the others.
                // The last 400 are spread over the other four states, and those divisible by 17
                // have none, so they belong to reception.
                const QVariant estado = i < 4600 ? QVariant(QStringLiteral("entregado"))
                                        : i % 17 == 0 ? QVariant()
                                                      : QVariant(QString::fromLatin1(estados[i % 4]));
                // The first condition that holds decides, so order 0, divisible by all of them,
                // gets the warranty text. That text holds another order's number, so a search by
                // number can match through the problem as well as through the order's own number.
                const QString problema = i % 89 == 0 ? QStringLiteral("Garantía de ORD-20240115-077")
                                         : i % 97 == 0 ? QStringLiteral("Bisagra floja")
                                         : i % 61 == 0 ? QStringLiteral("Xbox sin imagen")
                                         : i % 10 == 0 ? QStringLiteral("Teclado ñ")
                                                       : QStringLiteral("Pantalla rota");
                // Pairs share a moment, and moments are 20000 seconds apart, which takes the
                // orders from June 2023 to 30 December 2024. Index 3000 falls 347 days in, on 13
                // May 2024, and gives the number used in the searches. Of the dates replaced
                // below, the first two fall in the other year when converted to UTC, so a wrong
                // conversion changes their number.
                QString fecha = IsoDate::format(QDateTime(QDate(2023, 6, 1), QTime(9, 0)).addSecs(qint64(i / 2) * 20000));
                // A few written by other programs, with a zone: their day is the one the record reads.
                if (i == 1847)
                    fecha = QStringLiteral("2023-12-31T23:30:00-03:00");
                else if (i == 1849)
                    fecha = QStringLiteral("2024-01-01T00:30:00+05:00");
                else if (i == 3003)
                    fecha = QStringLiteral("2024-05-13T10:00:00Z");
                db.insert("ordenes", {{"equipo_id", 1},
                                      {"cliente_id", 1},
                                      {"estado", estado},
                                      {"tecnico_asignado", i % 3 ? QStringLiteral("Beto") : QStringLiteral("Ana")},
                                      {"problema_reportado", problema},
                                      {"fecha_ingreso", fecha},
                                      {"created_at", fecha},
                                      {"updated_at", fecha}});
            }
        });
        MigrationV4::reanudar(db);
    }
    KanbanOrdenes k;
    k.setTecnico(tecnico);
    for (const QString &b : std::as_const(antes)) {
        k.setBusqueda(b);
        // Reading a card after each key makes the board fetch a page for that search, so the next
        // one starts from a board with cards already held. Any card or count left over would then
        // show in the comparison.
        k.orden(0, 0);
    }
    k.setBusqueda(busqueda);

    // The plain read: every order, newest intake first, the filter applied in C++.
    const QString q = TextFold::fold(busqueda);
    // A search that is empty or a piece of "ord-" matches every order through its number, so the
    // text comparison can be skipped. For "rd" the result is the same as comparing each row.
    const bool todas = q.isEmpty() || QStringLiteral("ord-").contains(q);
    QList<QList<qint64>> esperadas(KanbanOrdenes::kColumnas);
    int visibles = 0;
    bool conNulos = false;
    SQLiteService::database().forEachRow(
        "SELECT id, estado, tecnico_asignado, problema_reportado, numero_orden(id, fecha_ingreso) FROM ordenes "
        "ORDER BY fecha_ingreso DESC, id DESC",
        {}, [&](const ResultRow &r) {
            if (tecnico && (r.isNull(2) || r.toText(2) != *tecnico))
                return;
            if (!todas && !TextFold::fold(r.toText(3)).contains(q) && !TextFold::fold(r.toText(4)).contains(q))
                return;
            // Counted before looking for a column, so that the total would include an order whose
            // state has none. The rows arrive already in the board's order, so appending each id
            // leaves every expected column sorted.
            ++visibles;
            conNulos = conNulos || r.isNull(1);
            if (const std::optional<int> c = KanbanOrdenes::columnaDe(r.isNull(1) ? EstadoOrden::recepcion : r.toText(1)))
                esperadas[*c] << r.toInt64(0);
        });
    QCOMPARE(k.totalVisibles(), visibles);
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
        QCOMPARE(k.totalColumna(c), int(esperadas.at(c).size()));
    QCOMPARE(ids(k), esperadas);
    // A card's place, deep in the delivered column and near its top.
    const int entregado = *KanbanOrdenes::columnaDe(EstadoOrden::entregado);
    const QList<qint64> &col = esperadas.at(entregado);
    for (const qsizetype i : {qsizetype(0), col.size() / 2, col.size() - 1}) {
        // With an empty column the positions are 0, 0 and -1, and all are skipped. With a single
        // card they are all 0, and the same check is repeated.
        if (i < 0 || i >= col.size())
            continue;
        const SQLiteService::ColumnaTablero columna{.estado = EstadoOrden::entregado, .tarjetas = int(col.size())};
        const SQLiteService::FiltroTablero filtro{.tecnico = tecnico, .busqueda = busqueda};
        // The key comes from the order itself and not from a board, so the position is checked
        // independently of the pages read above. The count must give the card's index in the plain
        // read.
        const SQLiteService::ClaveTablero clave = SQLiteService::getClaveEstadoOrden(col.at(i))->clave;
        QCOMPARE(SQLiteService::contarAntesEnTablero(columna, filtro, clave, int(col.size())), int(i));
    }
    // Released at the last data row, while the application object still exists. A static left
    // alone would be destroyed after main returns, when the application is already gone.
    if (QTest::currentDataTag() == QByteArrayLiteral("«ORD-20240513-3» tecleado y borrado de Beto"))
        ws.reset();
}

// The macro only needs the class declaration, so the slots defined after it are still found by the
// linker.
QTEST_MAIN(TstKanbanOrdenes)
void TstKanbanOrdenes::busquedaQueDejaCasiTodaLaColumna_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<bool>("porElIndice");
    QTest::newRow("una letra que casi todas tienen") << "a" << false;
    QTest::newRow("una palabra que casi todas tienen") << "pantalla" << false;
    QTest::newRow("una palabra de pocas") << "bisagra" << true;
}

// A search that keeps most of a short column reads its pages walking the column newest first, not
// through the ids of all its matches in the search index; one that keeps few reads them by their
// ids. Either way the cards are those of a plain read, in its order.
void TstKanbanOrdenes::busquedaQueDejaCasiTodaLaColumna()
{
    QFETCH(QString, busqueda);
    QFETCH(bool, porElIndice);
    TestWorkspace ws;
    Database &db = SQLiteService::database();
    MigrationV4::suspender(db);
    db.transaction([&] {
        for (int i = 0; i < 600; ++i) {
            const QString fecha = IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(qint64(i / 2) * 600));
            db.insert("ordenes", {{"equipo_id", 1},
                                  {"cliente_id", 1},
                                  {"estado", i % 5 ? QStringLiteral("listo") : QStringLiteral("entregado")},
                                  {"problema_reportado", i % 50 ? QStringLiteral("Pantalla rota") : QStringLiteral("Bisagra floja")},
                                  {"fecha_ingreso", fecha},
                                  {"created_at", fecha},
                                  {"updated_at", fecha}});
        }
    });
    MigrationV4::reanudar(db);
    // The column is found by its state instead of by a fixed index. The value -1 marks it as not
    // found and stops the test before it is used as an index.
    int listo = -1;
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
        if (KanbanOrdenes::columnas()[c].estado == QLatin1String("listo"))
            listo = c;
    QVERIFY(listo >= 0);

    QList<qint64> esperadas;
    // The reference result: the column's orders in the board's order, with the folding and the
    // comparison done in C++. It uses neither the search index nor the pages of the board.
    db.forEachRow("SELECT id, problema_reportado FROM ordenes WHERE estado = 'listo' ORDER BY fecha_ingreso DESC, id DESC",
                  {}, [&](const ResultRow &r) {
                      if (TextFold::fold(r.toText(1)).contains(TextFold::fold(busqueda)))
                          esperadas << r.toInt64(0);
                  });
    KanbanOrdenes k;
    k.setBusqueda(busqueda);
    QCOMPARE(k.totalColumna(listo), int(esperadas.size()));
    QList<qint64> leidas;
    for (int i = 0; i < k.totalColumna(listo); ++i)
        leidas << k.orden(listo, i).id.value_or(-1);
    QCOMPARE(leidas, esperadas);

    // The column's first page, read as the board reads it.
    LecturasDeTabla indice("busqueda_fts");
    QString ultimaFecha;
    // Asks the service directly for the first page, with no earlier key to continue from. The
    // number of matching cards goes in with the column, as the caller is expected to know it
    // already.
    const QList<Orden> pagina = SQLiteService::leerPaginaTablero(
        {.estado = QStringLiteral("listo"), .tarjetas = int(esperadas.size())}, {.busqueda = busqueda}, std::nullopt,
        KanbanOrdenes::kTamanoPagina, ultimaFecha);
    QList<qint64> primeras;
    for (const Orden &o : pagina)
        primeras << o.id.value_or(-1);
    QCOMPARE(primeras, esperadas.mid(0, KanbanOrdenes::kTamanoPagina));
    // The same cards can be obtained either way, so the comparison above does not tell which was
    // used. Whether the search table was read at all is what separates the two.
    QCOMPARE(indice.lecturas() > 0, porElIndice);
}

void TstKanbanOrdenes::paginaBuscadaNoCuentaLosGruposOtraVez_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<std::optional<QString>>("tecnico");
    QTest::newRow("pocas, por sus ids") << "bisagra" << std::optional<QString>();
    QTest::newRow("casi toda la columna") << "a" << std::optional<QString>();
    QTest::newRow("pocas de Beto") << "bisagra" << std::optional<QString>(QStringLiteral("Beto"));
}

// A column's page under a search costs the same however many technicians the other orders name:
// the page chooses how to read the search from what the board's count already summed, not by
// summing the counts of every state and technician again. Its cards are a plain read's.
void TstKanbanOrdenes::paginaBuscadaNoCuentaLosGruposOtraVez()
{
    QFETCH(QString, busqueda);
    QFETCH(std::optional<QString>, tecnico);
    TestWorkspace ws;
    Database &db = SQLiteService::database();
    // The callback fills in the state and the problem of each order, and may replace the
    // technician, which is Beto unless changed. Orders stand ten minutes apart, and a negative
    // start puts them before 1 January 2024.
    const auto agregar = [&](int desde, int n, const std::function<void(int, QVariantMap &)> &fila) {
        MigrationV4::suspender(db);
        db.transaction([&] {
            for (int i = desde; i < desde + n; ++i) {
                const QString fecha =
                    IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 600));
                QVariantMap o{{"equipo_id", 1},          {"cliente_id", 1},        {"tecnico_asignado", "Beto"},
                              {"fecha_ingreso", fecha}, {"created_at", fecha}, {"updated_at", fecha}};
                fila(i, o);
                db.insert("ordenes", o);
            }
        });
        MigrationV4::reanudar(db);
    };
    agregar(0, 600, [](int i, QVariantMap &o) {
        o["estado"] = i % 5 ? QStringLiteral("listo") : QStringLiteral("entregado");
        // Indexes 1, 51, 101 and so on are never divisible by 5, so the twelve orders with
        // "Bisagra" are all in the ready column. The other 468 cards of that column say
        // "Pantalla", and the search for "a" keeps all 480.
        o["problema_reportado"] = i % 50 == 1 ? QStringLiteral("Bisagra floja") : QStringLiteral("Pantalla rota");
    });
    int listo = -1;
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
        if (KanbanOrdenes::columnas()[c].estado == QLatin1String("listo"))
            listo = c;
    QVERIFY(listo >= 0);

    // Uses a new board on each call, so no page is left from the previous one. The steps are
    // measured from after the filters are set until the first card is read; the rest of the page
    // is read afterwards and does not count.
    const auto primeraPagina = [&](qint64 &pasos) {
        KanbanOrdenes k;
        k.setTecnico(tecnico);
        k.setBusqueda(busqueda);
        QList<qint64> ids;
        PasosSql p;
        ids << k.orden(listo, 0).id.value_or(-1);
        pasos = p.pasos();
        // Stops at the shorter of the column and one page, so a search with twelve cards does not
        // ask for rows past the end.
        for (int i = 1; i < std::min(k.totalColumna(listo), KanbanOrdenes::kTamanoPagina); ++i)
            ids << k.orden(listo, i).id.value_or(-1);
        return ids;
    };
    QList<qint64> esperadas;
    db.forEachRow("SELECT id, problema_reportado FROM ordenes WHERE estado = 'listo' ORDER BY fecha_ingreso DESC, id DESC",
                  {}, [&](const ResultRow &r) {
                      if (TextFold::fold(r.toText(1)).contains(TextFold::fold(busqueda)) &&
                          esperadas.size() < KanbanOrdenes::kTamanoPagina)
                          esperadas << r.toInt64(0);
                  });
    qint64 antes = 0;
    QCOMPARE(primeraPagina(antes), esperadas);
    // Delivered orders of five hundred other technicians, older than every card of the column.
    agregar(-2000, 1000, [](int i, QVariantMap &o) {
        // These orders go to the delivered column, so the ready one keeps its cards and the
        // expected list still holds. Their problem contains an "a", so one of the searches matches
        // them too, but in another column.
        o["estado"] = QStringLiteral("entregado");
        o["problema_reportado"] = QStringLiteral("Teclado");
        // The remainder of a negative index is zero or negative, from 0 down to -499, which still
        // gives five hundred different names, with two orders each.
        o["tecnico_asignado"] = QStringLiteral("Técnico %1").arg(i % 500);
    });
    qint64 despues = 0;
    QCOMPARE(primeraPagina(despues), esperadas);
    // Allows a fifth more steps, so from 1000 the second page must stay below 1200. The thousand
    // orders added five hundred new technicians, and summing their groups again would show here.
    QVERIFY2(despues < antes + antes / 5, qPrintable(QStringLiteral("%1 → %2 pasos").arg(antes).arg(despues)));
}

void TstKanbanOrdenes::prefijoDeNumeroPorElIndiceDeNumeros_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<std::optional<QString>>("tecnico");
    // The last row produced is "ord-20240" with Beto, and the test drops its shared workspace on
    // exactly that tag. Changing the texts, their order or the form of the tag means changing that
    // check too.
    for (const char *b : {"ord-2", "ord-20", "ord-202", "ord-2024", "ORD-2024", "ord-20240"})
        for (const char *t : {"", "Beto"})
            QTest::addRow("«%s»%s", b, *t ? " de Beto" : "")
                << QString::fromUtf8(b) << (*t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt);
}

// A prefix of the orders' number that nearly every order holds (they all start "ORD-20…") is
// counted, and its columns' first pages read, from the index of the numbers, not by the pieces of
// text every order holds; the counts are a plain read's.
void TstKanbanOrdenes::prefijoDeNumeroPorElIndiceDeNumeros()
{
    QFETCH(QString, busqueda);
    QFETCH(std::optional<QString>, tecnico);
    static std::unique_ptr<TestWorkspace> ws;
    if (!ws) {
        ws = std::make_unique<TestWorkspace>();
        Database &db = SQLiteService::database();
        MigrationV4::suspender(db);
        db.transaction([&] {
            const char *estados[] = {"recepcion", "en_proceso", "listo", "suspendido", "entregado"};
            for (int i = 0; i < 2000; ++i) {
                // One order an hour for 2000 hours ends on 24 March 2024, so every number starts
                // with ORD-20240 followed by 1, 2 or 3. Each search of the table therefore matches
                // all the orders, or the 1333 of Beto when he is the filter.
                const QString fecha =
                    IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 3600));
                db.insert("ordenes", {{"equipo_id", 1},
                                      {"cliente_id", 1},
                                      {"estado", i < 1800 ? QStringLiteral("entregado") : QString::fromLatin1(estados[i % 5])},
                                      {"tecnico_asignado", i % 3 ? QStringLiteral("Beto") : QStringLiteral("Ana")},
                                      {"problema_reportado", i % 7 ? QStringLiteral("Pantalla rota") : QStringLiteral("Ver ORD-2023")},
                                      {"fecha_ingreso", fecha},
                                      {"created_at", fecha},
                                      {"updated_at", fecha}});
            }
        });
        MigrationV4::reanudar(db);
    }
    KanbanOrdenes k;
    k.setTecnico(tecnico);
    {
        // Lives only inside this block, around the search and the first card of each column, so it
        // covers both the counting and the page reads. The plain read further down is outside it.
        // Not one read of the search table is allowed.
        LecturasDeTabla piezas("busqueda_fts");
        k.setBusqueda(busqueda);
        for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
            k.orden(c, 0);
        QCOMPARE(piezas.lecturas(), 0);
    }
    int visibles = 0;
    std::array<int, KanbanOrdenes::kColumnas> columnas{};
    SQLiteService::database().forEachRow(
        "SELECT estado, tecnico_asignado, problema_reportado, numero_orden(id, fecha_ingreso) FROM ordenes", {},
        [&](const ResultRow &r) {
            const QString q = TextFold::fold(busqueda);
            if (tecnico && r.toText(1) != *tecnico)
                return;
            // An order that matches by its problem and by its number is counted once. One in seven
            // says "Ver ORD-2023", so it matches "ord-202" both ways, and adding two separate
            // counts would give too many.
            if (!TextFold::fold(r.toText(2)).contains(q) && !TextFold::fold(r.toText(3)).contains(q))
                return;
            ++visibles;
            // The optional is used without a check because the states inserted by this test are
            // exactly the five that have a column. An order with another state, or with none,
            // would break this line.
            ++columnas[size_t(*KanbanOrdenes::columnaDe(r.toText(0)))];
        });
    QCOMPARE(k.totalVisibles(), visibles);
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c)
        QCOMPARE(k.totalColumna(c), columnas[size_t(c)]);
    // Released at the last row for the same reason as the other shared workspace: it has to go
    // before the application object does.
    if (QTest::currentDataTag() == QByteArrayLiteral("«ord-20240» de Beto"))
        ws.reset();
}

#include "tst_kanban_ordenes.moc"

// The list models of the equipment pages: the device list with its search, and the photo list
// with thumbnails decoded off the UI thread. Both run under QAbstractItemModelTester.
#include "core/database/migrations/migration_v4.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/utils/iso_date.h"
#include "modules/equipos/equipos_fixture.h"
#include "modules/equipos/models/equipos_list_model.h"
#include "core/utils/fotos_equipo_list_model.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "support/bd_prueba.h"
#include "support/modelo_prueba.h"
#include "support/test_workspace.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace EquiposFixture;

namespace {

using Tester = QAbstractItemModelTester;

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data fills the table from which
// its namesake fetches one row per run. The device tests write rows with the fixture helpers, load
// them through an EquipoProvider and compare what EquiposListModel shows; the photo tests need no
// database and work on files in m_fuera.
class TstEquiposModels : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so pictures written by one test are still there for the
    // next. The tests therefore use different file names, and borrada.jpg must not be written by
    // any of them.
    QTemporaryDir m_fuera;

private Q_SLOTS:
    // Runs once before the first test. If the temporary folder could not be made, the failure here
    // stops the whole class instead of letting the photo tests fail later for an unclear reason.
    void initTestCase()
    {
        documentosDePrueba();
        QVERIFY(m_fuera.isValid());
    }

    // Runs after each test and each data row, also after a failed one. The session belongs to a
    // singleton, so without this the sign-in of listFollowsTheHolder would carry over into the
    // tests after it.
    void cleanup() { AuthService::instance().logout(); }

    // --- Device list ---

    void deviceRowsShowWhatTheCardsNeed()
    {
        // The three devices differ in which texts they have: all of them, a null brand with a
        // model, and an empty brand without one. The expected rows follow the creation dates,
        // newest first, which is also the order of writing here.
        TestWorkspace ws;
        const qint64 ana = cliente("Ana", "Pérez");
        const qint64 id = equipo(ana, "Laptop", "Lenovo", "T14", "SN-1", "2024-03-05T10:00:00.000");
        SQLiteService::database().update("equipos", {{"observaciones", "pantalla rota"}}, "id = ?", {id});
        equipo(ana, "Celular", {}, "S23", {}, "2024-01-01T10:00:00.000");
        equipo(ana, "Tablet", "", {}, {}, "2023-01-01T10:00:00.000");

        // The model is built on a holder that has loaded nothing, so it starts with no rows. The
        // three rows after cargarEquipos must reach it through the holder, with the model tester
        // already watching the change.
        EquipoProvider p;
        EquiposListModel m(&p);
        Tester tester(&m, Tester::FailureReportingMode::QtTest);
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(p.cargarEquipos().isSuccess());
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.totalEquipos(), 3);
        // A null brand ends the short text at the type, even though the device has the model S23.
        // An empty brand counts as present and leaves the separator behind, hence "Tablet - ".
        QCOMPARE(textosColumna(m), QStringList({"Laptop - Lenovo T14", "Celular", "Tablet - "}));
        QCOMPARE(textosColumna(m, EquiposListModel::MarcaModeloRole), QStringList({"Lenovo T14", "S23", ""}));
        const QModelIndex primera = m.index(0, 0);
        QCOMPARE(primera.data(EquiposListModel::IdRole).toLongLong(), id);
        QCOMPARE(primera.data(EquiposListModel::ClienteNombreRole).toString(), QStringLiteral("Ana Pérez"));
        QCOMPARE(primera.data(EquiposListModel::NumeroSerieRole).toString(), QStringLiteral("SN-1"));
        QCOMPARE(primera.data(EquiposListModel::ObservacionesRole).toString(), QStringLiteral("pantalla rota"));
        QCOMPARE(primera.data(EquiposListModel::RegistradoRole).toString(), QStringLiteral("05/03/2024"));
        // Null, not an empty string: a reader of these roles can tell a text that was not recorded
        // from one recorded as empty.
        QVERIFY(m.index(1, 0).data(EquiposListModel::MarcaRole).isNull());
        QVERIFY(m.index(1, 0).data(EquiposListModel::NumeroSerieRole).isNull());
        QCOMPARE(m.equipoEn(1)->modelo, std::optional<QString>("S23"));
        // Looking up works both ways, from row to device and from id to row. Outside the list the
        // answers are an empty optional (row 3 of 3) and -1 (an unknown id), so callers have to
        // test them before use.
        QCOMPARE(m.filaDeEquipo(id), 0);
        QCOMPARE(m.filaDeEquipo(999), -1);
        QVERIFY(!m.equipoEn(3));
    }

    void searchByBrandModelSerialAndCustomer_data()
    {
        // The expected types stand in list order, newest first, not in the order in which the test
        // writes the devices. For "beatriz" that is the laptop of 3 January and then the printer
        // of 1 January.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("tipos");
        QTest::newRow("marca") << "SAMSUNG" << QStringList({"Celular"});
        QTest::newRow("modelo") << "t14" << QStringList({"Laptop"});
        QTest::newRow("serie") << "imei-55" << QStringList({"Tablet"});
        QTest::newRow("tipo") << "impre" << QStringList({"Impresora"});
        QTest::newRow("nombre del cliente") << "beatriz" << QStringList({"Laptop", "Impresora"});
        QTest::newRow("apellido del cliente") << "núñez" << QStringList({"Celular", "Tablet"});
        QTest::newRow("sin resultados") << "zzz" << QStringList();
        QTest::newRow("vacío") << "" << QStringList({"Celular", "Laptop", "Tablet", "Impresora"});
    }

    void searchByBrandModelSerialAndCustomer()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, tipos);
        TestWorkspace ws;
        const qint64 carla = cliente("Carla", "Núñez");
        const qint64 bea = cliente("Beatriz", "Soto");
        equipo(bea, "Impresora", "Epson", {}, {}, "2024-01-01T10:00:00.000");
        equipo(carla, "Tablet", {}, {}, "IMEI-55", "2024-01-02T10:00:00.000");
        equipo(bea, "Laptop", "Lenovo", "T14", {}, "2024-01-03T10:00:00.000");
        equipo(carla, "Celular", "Samsung", "Galaxy", {}, "2024-01-04T10:00:00.000");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        // Here the holder loads before the model exists, the reverse of
        // deviceRowsShowWhatTheCardsNeed, so the model has to take over rows that are already
        // there.
        EquiposListModel m(&p);
        Tester tester(&m, Tester::FailureReportingMode::QtTest);
        QSignalSpy busqueda(&m, &EquiposListModel::busquedaChanged);
        m.setBusqueda(texto);
        QCOMPARE(textosColumna(m, EquiposListModel::TipoRole), tipos);
        // The total ignores the search: it stays at 4 even for "zzz", which leaves no rows.
        QCOMPARE(m.totalEquipos(), 4);
        // Setting the text that is already in force is no change. A new model has an empty search,
        // so the row with the empty text expects no signal and the others exactly one.
        QCOMPARE(busqueda.count(), texto.isEmpty() ? 0 : 1);
        // The holder's own search agrees with the list.
        QStringList delHolder;
        for (const Equipo &e : p.buscarEquipos(texto))
            delHolder.append(e.tipo);
        QCOMPARE(delHolder, tipos);
    }

    void listFollowsTheHolder()
    {
        TestWorkspace ws;
        EquiposFixture::entrarComoAdmin();
        const qint64 ana = cliente("Ana");
        equipo(ana, "Laptop", "HP");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        EquiposListModel m(&p);
        Tester tester(&m, Tester::FailureReportingMode::QtTest);
        // The search is set before the spy is attached, so the reset it may cause is not part of
        // the three counted below.
        m.setBusqueda("hp");
        QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);

        const Equipo nuevo = p.crearEquipo(Equipo{.clienteId = ana, .tipo = "Monitor", .marca = "HP"});
        QCOMPARE(textosColumna(m, EquiposListModel::TipoRole), QStringList({"Laptop", "Monitor"}));
        QCOMPARE(m.totalEquipos(), 2);
        // The search "hp" is applied again after the edit: with the brand Dell the monitor leaves
        // the visible rows, although it is still a stored device until the next call deletes it.
        p.actualizarEquipo(nuevo.copyWith({.marca = "Dell"}));
        QCOMPARE(textosColumna(m, EquiposListModel::TipoRole), QStringList({"Laptop"}));
        p.eliminarEquipo(*nuevo.id);
        QCOMPARE(m.totalEquipos(), 1);
        // One reset for each of the three writes, the deletion included, although the deleted
        // monitor was already hidden by the search.
        QCOMPARE(reinicios.count(), 3);
        // Operations that change nothing in the list (a brand lookup, refusals) leave it alone.
        p.obtenerMarcasUsadas();
        // A device without id and customer is refused with an AppError, and after the logout below
        // even a complete one is. Neither may reach the list, so the reset count has to stay at 3.
        QVERIFY_THROWS_EXCEPTION(AppError, p.actualizarEquipo(Equipo{.tipo = "x"}));
        AuthService::instance().logout();
        QVERIFY_THROWS_EXCEPTION(std::exception, p.crearEquipo(Equipo{.clienteId = ana, .tipo = "Router", .marca = "HP"}));
        QCOMPARE(reinicios.count(), 3);
        QCOMPARE(textosColumna(m, EquiposListModel::TipoRole), QStringList({"Laptop"}));
    }

    // Five thousand devices read a page at a time: every search shows the rows, in the order, that
    // the holder's whole list read and searched in memory shows (newest first, devices of the same
    // moment as they were added); searches that leave many rows and few, short and longer.
    void paginasComoLaListaEntera_data()
    {
        QTest::addColumn<QString>("busqueda");
        // Each text doubles as the name of its row. The two blanks must stay last, because the
        // test gives up the shared database on that row. "SN-00012" leaves few rows, the ten
        // serials SN-000120 to SN-000129, while "zz" leaves none.
        for (const char *t : {"", "a", "sa", "samsung", "SN-00012", "ana", "pérez", "x", "zz", "  "})
            QTest::newRow(t) << QString::fromUtf8(t);
    }

    void paginasComoLaListaEntera()
    {
        QFETCH(QString, busqueda);
        // Static, so the data rows share one database and the 5000 devices are written once. The
        // tests on it only read; a write would change what the later rows compare.
        static std::unique_ptr<TestWorkspace> ws;
        if (!ws) {
            ws = std::make_unique<TestWorkspace>();
            Database &db = SQLiteService::database();
            MigrationV4::suspender(db);
            db.transaction([&] {
                const qint64 ana = cliente("Ana", "Pérez");
                const qint64 beto = cliente("Beto");
                const char *marcas[] = {"Samsung", "Lenovo", "Apple", "Xiaomi"};
                // The remainders mix customers, brands and dates. For i = 22: 22 % 11 is 0, so the
                // customer is 999, neither of the two created above; the type is Tablet, the brand
                // marcas[2], Apple, the serial SN-000022, and the moment 7 * 600 seconds after
                // 08:00, that is 09:10.
                for (int i = 0; i < 5000; ++i)
                    // Three devices share each moment.
                    db.insert("equipos", {{"cliente_id", i % 7 == 0 ? beto : i % 11 == 0 ? 999 : ana},
                                          {"tipo", i % 2 ? QStringLiteral("Celular") : QStringLiteral("Tablet")},
                                          {"marca", i % 13 == 0 ? QVariant() : QVariant(QString::fromLatin1(marcas[i % 4]))},
                                          {"numero_serie", QStringLiteral("SN-%1").arg(i, 6, 10, QChar('0'))},
                                          {"created_at", IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs((i / 3) * 600))},
                                          {"updated_at", QStringLiteral("2024-01-01T08:00:00.000")}});
            });
            MigrationV4::reanudar(db);
        }
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        // Two models on the same holder get the same search. The first works on the list the
        // holder has loaded, the second is switched to reading from the database by cargarDeBase,
        // and from here on the first serves as the reference for the second.
        EquiposListModel enMemoria(&p);
        enMemoria.setBusqueda(busqueda);
        EquiposListModel m(&p);
        m.setBusqueda(busqueda);
        m.cargarDeBase();
        QCOMPARE(m.totalEquipos(), enMemoria.totalEquipos());
        QCOMPARE(m.rowCount(), enMemoria.rowCount());
        // Going through all the rows makes the paged model fetch the entire result once, so an
        // error at the border between two pages would show as a wrong, repeated or skipped id.
        for (int i = 0; i < m.rowCount(); ++i)
            QCOMPARE(m.index(i).data(EquiposListModel::IdRole), enMemoria.index(i).data(EquiposListModel::IdRole));
        // After the walk the reads jump back to the end and then to the middle. With no rows the
        // pair is -1 and 0: the guard skips the first, and for the second both models give an
        // empty value.
        for (const int i : {m.rowCount() - 1, m.rowCount() / 2})
            if (i >= 0)
                for (const int rol : {int(EquiposListModel::ClienteNombreRole), int(Qt::DisplayRole),
                                      int(EquiposListModel::RegistradoRole), int(EquiposListModel::NumeroSerieRole)})
                    QCOMPARE(m.index(i).data(rol), enMemoria.index(i).data(rol));
        // Even after walking up to 5000 rows the model may hold 400 at most, so it has to let go
        // of earlier rows as it moves on.
        QVERIFY(m.filasRetenidas() <= 8 * 50);
        if (busqueda == QLatin1String("  "))
            ws.reset();
    }

    // A search whose many matches lie behind every other device in the order read (the oldest
    // devices read from the start, the newest from the end): the other devices are walked only so
    // far, then the matches are read by their ids. Twice as many other devices leave the work the
    // same, for a page and for the keys the list learns when it jumps ahead, and the page holds the
    // nearest matches in the list's order.
    void busquedaDeEquiposViejosNoRecorreLosNuevos_data()
    {
        QTest::addColumn<bool>("claves");
        QTest::addColumn<bool>("desdeElFinal");
        QTest::newRow("página") << false << false;
        QTest::newRow("claves") << true << false;
        QTest::newRow("página desde el final") << false << true;
        QTest::newRow("claves desde el final") << true << true;
    }

    void busquedaDeEquiposViejosNoRecorreLosNuevos()
    {
        QFETCH(bool, claves);
        QFETCH(bool, desdeElFinal);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const qint64 ana = cliente("Ana", "Pérez");
        // Serial and moment both come from i, so every device has a moment of its own. The calls
        // below start at 0, 10000 and 20000, which keeps their numbers apart; the largest, 23999
        // seconds after 08:00, still falls on the same day.
        const auto agregar = [&](int desde, int n, const char *marca, QDate dia) {
            db.transaction([&] {
                for (int i = desde; i < desde + n; ++i)
                    db.insert("equipos", {{"cliente_id", ana},
                                          {"tipo", QStringLiteral("Celular")},
                                          {"marca", QString::fromLatin1(marca)},
                                          {"numero_serie", QStringLiteral("SN-%1").arg(i)},
                                          {"created_at", IsoDate::format(QDateTime(dia, QTime(8, 0)).addSecs(i))},
                                          {"updated_at", QStringLiteral("2024-01-01T08:00:00.000")}});
            });
        };
        // Outcome of one measured read. The defaults describe a failed one: without the index up
        // to date, or with no matches, the comparisons at the end do not hold.
        struct Lectura {
            bool conIndice = false;
            qint64 pasos = 0;
            int total = 0;
            QList<qint64> ids;
        };
        const auto leer = [&] {
            const std::optional<QString> q = QStringLiteral("nokia");
            // The rows just written are folded into the index first, outside the count (a read
            // folds only its share of them).
            const bool alDia = indiceAlDia();
            PasosSql pasos;
            Lectura l;
            l.conIndice = alDia;
            // The count belongs to the measured work, because a list needs the total before it can
            // read a page; both reads below take it as an argument.
            l.total = SQLiteService::contarEquiposLista(q);
            if (claves) {
                for (const SQLiteService::ClaveEquipo &c : SQLiteService::leerClavesEquipos(q, l.total, std::nullopt, 50, desdeElFinal))
                    l.ids << c.id;
            } else {
                for (const SQLiteService::EquipoDeLista &f : SQLiteService::leerPaginaEquipos(q, l.total, std::nullopt, 50, desdeElFinal))
                    l.ids << f.equipo.id.value_or(0);
            }
            l.pasos = pasos.pasos();
            return l;
        };
        // The Nokias are the first 4 500 devices written, the newest last; read from the end, they
        // are the newest devices of all.
        const QDate nokias = desdeElFinal ? QDate(2025, 1, 1) : QDate(2019, 1, 1);
        agregar(0, 4500, "Nokia", nokias);
        agregar(10000, 4000, "Lenovo", desdeElFinal ? QDate(2019, 1, 1) : QDate(2024, 1, 1));
        const Lectura antes = leer();
        agregar(20000, 4000, "Lenovo", desdeElFinal ? QDate(2018, 1, 1) : QDate(2024, 6, 1));
        const Lectura despues = leer();
        QList<qint64> esperados;
        // The Nokias were written first, so their ids are 1 to 4500 with the newest last. Read
        // from the start the nearest matches are 4500, 4499 down to 4451; read from the end they
        // are 1, 2 up to 50.
        for (qint64 i = 0; i < 50; ++i)
            esperados << (desdeElFinal ? i + 1 : 4500 - i);
        for (const Lectura &l : {antes, despues}) {
            QVERIFY(l.conIndice);
            QCOMPARE(l.total, 4500);
            QCOMPARE(l.ids, esperados);
        }
        // The other devices grew from 4000 to 8000 between the two reads, yet the work may grow by
        // less than a fifth: with 1000 steps before, 1200 would already fail.
        QVERIFY2(despues.pasos < antes.pasos + antes.pasos / 5,
                 qPrintable(QStringLiteral("%1 → %2 pasos").arg(antes.pasos).arg(despues.pasos)));
    }

    // The jump to the last row (the End key) reads the oldest devices from the end of the list:
    // four times as many devices leave the work the same, and the last pages hold what the whole
    // list read in memory holds there (devices of the same moment included); for every device and
    // for a search that walks the list.
    void finDeLaListaSinRecorrerla_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::newRow("todos") << QString();
        QTest::newRow("celular") << QStringLiteral("celular");
    }

    void finDeLaListaSinRecorrerla()
    {
        QFETCH(QString, busqueda);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const qint64 ana = cliente("Ana", "Pérez");
        int agregados = 0;
        // The running number goes on from one call to the next and makes later devices older, so
        // the second batch takes over the end of the list. Device 2999 lies 999 seconds before
        // 08:00, device 11999 lies 3999 seconds before it.
        const auto agregar = [&](int n) {
            MigrationV4::suspender(db);
            db.transaction([&] {
                // The bound is fixed once in the initializer, since the loop advances agregados
                // itself; a condition written with agregados + n would move along and not end.
                for (const int fin = agregados + n; agregados < fin; ++agregados)
                    db.insert("equipos", {{"cliente_id", ana},
                                          {"tipo", QStringLiteral("Celular")},
                                          {"marca", agregados % 2 ? QStringLiteral("Nokia") : QStringLiteral("Lenovo")},
                                          {"numero_serie", QStringLiteral("SN-%1").arg(agregados)},
                                          // Three devices a moment, the later ones older.
                                          {"created_at", IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(8, 0))
                                                                             .addSecs(-(agregados / 3)))},
                                          {"updated_at", QStringLiteral("2024-01-01T08:00:00.000")}});
            });
            MigrationV4::reanudar(db);
        };
        EquipoProvider p;
        // Measures one jump to the last row with a new model, so no pages from an earlier jump
        // help it. The counter starts after the model is set up and is read before the holder
        // loads its whole list, which would otherwise drown the number.
        const auto pasosAlFinal = [&] {
            EquiposListModel m(&p);
            m.setBusqueda(busqueda);
            m.cargarDeBase();
            PasosSql pasos;
            const int ultima = m.rowCount() - 1;
            [[maybe_unused]] const QVariant id = m.index(ultima).data(EquiposListModel::IdRole);
            const qint64 n = pasos.pasos();
            p.cargarEquipos();
            EquiposListModel enMemoria(&p);
            enMemoria.setBusqueda(busqueda);
            // A failing QCOMPARE leaves its function with a plain return, which a lambda returning
            // a number cannot do. The comparisons sit in an inner lambda without a result, and the
            // caller asks currentTestFailed afterwards.
            [&] {
                QCOMPARE(m.rowCount(), enMemoria.rowCount());
                for (int i = ultima; i >= 0 && i > ultima - 120; --i)
                    QCOMPARE(m.index(i).data(EquiposListModel::IdRole), enMemoria.index(i).data(EquiposListModel::IdRole));
                for (const int i : {ultima / 2, 0})
                    QCOMPARE(m.index(i).data(EquiposListModel::IdRole), enMemoria.index(i).data(EquiposListModel::IdRole));
            }();
            return n;
        };
        agregar(3000);
        const qint64 antes = pasosAlFinal();
        if (QTest::currentTestFailed())
            return;
        agregar(9000);
        const qint64 despues = pasosAlFinal();
        // Four times as many devices, 12000 after 3000, may cost a fifth more plus 200 steps. The
        // fixed part keeps small counts from failing over a few steps: 1000 before allows up to
        // 1399.
        QVERIFY2(despues < antes + antes / 5 + 200,
                 qPrintable(QStringLiteral("%1 → %2 pasos").arg(antes).arg(despues)));
    }

    // --- Photo list ---

    void photoRowsGetSquareThumbnailsOffTheUiThread()
    {
        // Three kinds of file: a wide picture that must still give a square thumbnail, a file
        // whose content is no picture, and, in the third photo, a path at which nothing exists.
        // The last two must both end as Error.
        const QString a = escribirImagen(m_fuera.filePath("a.jpg"), imagenDosMitades(900, 300), "jpeg");
        const QString rota = escribirArchivo(m_fuera.filePath("rota.jpg"), "no es imagen");
        const QString b = escribirImagen(m_fuera.filePath("b.png"), imagenDosMitades(40, 80), "png");
        FotosEquipoListModel m;
        Tester tester(&m, Tester::FailureReportingMode::QtTest);
        m.setLadoMiniatura(48);
        m.setFotos(
            {FotoEquipo{
                 .id = 1, .equipoId = 7, .rutaFoto = a, .fechaCaptura = QDateTime(QDate(2024, 5, 6), QTime(7, 8))},
             FotoEquipo{.id = 2, .equipoId = 7, .rutaFoto = rota},
             FotoEquipo{.id = 3, .equipoId = 7, .rutaFoto = m_fuera.filePath("borrada.jpg")}});
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(textosColumna(m), QStringList({"a.jpg", "rota.jpg", "borrada.jpg"}));
        QCOMPARE(m.index(0, 0).data(FotosEquipoListModel::IdRole).toLongLong(), 1);
        QCOMPARE(m.index(0, 0).data(FotosEquipoListModel::RutaRole).toString(), a);
        QCOMPARE(m.index(0, 0).data(FotosEquipoListModel::FechaCapturaRole).toDateTime(),
                 QDateTime(QDate(2024, 5, 6), QTime(7, 8)));

        const auto estado = [&](int fila) {
            return m.index(fila, 0).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt();
        };
        // The macro keeps the event loop running while it waits, which lets results of the
        // background decoding arrive. The test waits for all three rows to settle, since they may
        // finish in any order.
        QTRY_VERIFY(estado(0) != FotosEquipoListModel::Cargando && estado(1) != FotosEquipoListModel::Cargando &&
                    estado(2) != FotosEquipoListModel::Cargando);
        QCOMPARE(estado(0), int(FotosEquipoListModel::Lista));
        QCOMPARE(estado(1), int(FotosEquipoListModel::Error));
        QCOMPARE(estado(2), int(FotosEquipoListModel::Error));
        const QImage miniatura = m.index(0, 0).data(Qt::DecorationRole).value<QImage>();
        QCOMPARE(miniatura.size(), QSize(48, 48));
        QVERIFY(m.index(1, 0).data(Qt::DecorationRole).isNull());

        // A reload with the same files keeps their thumbnails at once; a new file is decoded.
        m.setFotos(
            {FotoEquipo{.id = 1, .equipoId = 7, .rutaFoto = a}, FotoEquipo{.id = 4, .equipoId = 7, .rutaFoto = b}});
        // No waiting here: the kept thumbnail has to be there straight after setFotos, whereas b,
        // which the model has not seen before, is still loading and gets its own wait.
        QCOMPARE(estado(0), int(FotosEquipoListModel::Lista));
        QCOMPARE(estado(1), int(FotosEquipoListModel::Cargando));
        QTRY_COMPARE(estado(1), int(FotosEquipoListModel::Lista));
        QCOMPARE(m.index(1, 0).data(FotosEquipoListModel::MiniaturaRole).value<QImage>().size(), QSize(48, 48));

        // A new size decodes them again.
        m.setLadoMiniatura(32);
        QTRY_VERIFY(estado(0) == FotosEquipoListModel::Lista && estado(1) == FotosEquipoListModel::Lista);
        QCOMPARE(m.index(0, 0).data(Qt::DecorationRole).value<QImage>().size(), QSize(32, 32));
    }

    // Pictures picked by the user are rows without a stored record: the id is null and rows are
    // told apart by position, not by path. That is what allows the same file to appear twice.
    void pickedPicturesCanBeAddedAndRemoved()
    {
        const QString a = escribirImagen(m_fuera.filePath("uno.png"), imagenDosMitades(20, 20), "png");
        const QString b = escribirImagen(m_fuera.filePath("dos.png"), imagenDosMitades(20, 20), "png");
        const QString c = escribirImagen(m_fuera.filePath("tres.png"), imagenDosMitades(20, 20), "png");
        FotosEquipoListModel m;
        Tester tester(&m, Tester::FailureReportingMode::QtTest);
        m.agregarRutas({a, b});
        m.agregarRutas({c, a}); // the same picture twice is kept twice
        QCOMPARE(m.rutas(), QStringList({a, b, c, a}));
        QVERIFY(m.index(0, 0).data(FotosEquipoListModel::IdRole).isNull());
        // Removing row 1 takes b out and moves c and the second a up. Row 3 existed before that
        // but no longer does, so the next call answers false and changes nothing.
        QVERIFY(m.quitarFila(1));
        QVERIFY(!m.quitarFila(3));
        QCOMPARE(m.rutas(), QStringList({a, c, a}));
        // A thumbnail arriving for a removed row goes nowhere; the others land on their rows.
        QTRY_VERIFY(
            m.index(2, 0).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt() == FotosEquipoListModel::Lista &&
            m.index(1, 0).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt() == FotosEquipoListModel::Lista);
        QCOMPARE(m.fotos().size(), 3);
        m.limpiar();
        QCOMPARE(m.rowCount(), 0);
    }
};

// Starts the tests with a QCoreApplication, without a window system; thumbnails are compared as
// QImage, which does not need one. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstEquiposModels)
#include "tst_equipos_models.moc"

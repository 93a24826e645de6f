// The equipment holder on a real database and real files: loading and searching, creating,
// editing and deleting devices (with their rows and photo files), photos added and deleted, the
// brand list, the work off the UI thread, and the customer module's rights.
#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/utils/app_error.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/equipos/equipos_fixture.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "support/bd_prueba.h"
#include "support/log_capture.h"
#include "support/plegado_prueba.h"
#include "support/test_workspace.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace EquiposFixture;

namespace {

AuthService &auth()
{
    return AuthService::instance();
}

// Rows seeded or checked through this handle go past EquipoProvider: its device list, search texts
// and brand cache do not learn of them. Several tests rely on that to tell what the holder keeps
// in memory from what the tables hold.
Database &db()
{
    return SQLiteService::database();
}

// Keeps the order of the list, so comparing its result checks which devices are there and in what
// order at once. Tests that need this give their devices different types.
QStringList tipos(const QList<Equipo> &equipos)
{
    QStringList out;
    for (const Equipo &e : equipos)
        out.append(e.tipo);
    return out;
}

// What a page shows for a write that raised, under the words it puts before a failure
// (MessageBar::failure: a refusal alone; anything else after the words, its detail logged), or
// "<éxito>".
template <typename Fn> QString fallo(Fn &&fn, const QString &prefijo = QString())
{
    try {
        fn();
        return QStringLiteral("<éxito>");
    } catch (const std::exception &e) {
        // The prefix is dropped for a refusal. Deleting a device with orders answers just its
        // sentence although "Error al eliminar equipo: " is passed in, while a missing photo comes
        // back as "Error al eliminar foto: Foto no encontrada".
        return isInputRefusal(e) ? errorText(e) : falloParaMostrar(prefijo, e);
    }
}

// Whether the write was refused as a refusal (orange, alone), not failed.
template <typename Fn> bool rehusado(Fn &&fn)
{
    try {
        fn();
        return false;
    } catch (const InputRefusal &) {
        // This handler has to stand before the std::exception one: handlers are tried in order,
        // and the wider one would take the refusal first and answer false.
        return true;
    } catch (const std::exception &) {
        // A false answer covers both a failure and a success, so a test that expects a failure
        // also has to check the text or the rows.
        return false;
    }
}

template <typename T> QString error(const Result<T> &r)
{
    // Gives the same "<éxito>" mark as fallo, so answers that arrive as a Result and writes that
    // raise can be compared against one expected text.
    return r.isSuccess() ? QStringLiteral("<éxito>") : *r.errorValue();
}

} // namespace

// Each test that uses a database declares its TestWorkspace before the provider. Locals are
// destroyed in reverse order, so the provider goes while the workspace still exists; keep that
// order in new tests.
class TstEquipoProvider : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is shared by all the tests, so a repeated name such as
    // "a.png" is written anew. It lies apart from the photo folder, so source pictures do not
    // count among the stored files that tests list there.
    QTemporaryDir m_fuera; // where picked pictures lie

    QString foto(const QString &nombre, int ancho = 64, int alto = 48)
    {
        // The PNG source makes the conversion visible: what the provider stores has to be a JPEG,
        // so a plain copy of the picked file would be noticed.
        return escribirImagen(m_fuera.filePath(nombre), imagenDosMitades(ancho, alto), "png");
    }

    // Two pictures for the device off the UI thread, as the editor adds them; the first answer
    // that failed, or the last one.
    Result<FotoEquipo> fotosEnSegundoPlano(EquipoProvider &p, qint64 id)
    {
        QList<Result<FotoEquipo>> resultados;
        bool terminado = false;
        // The null page means that no object's lifetime is tied to the answer, so the callback
        // runs whenever the batch ends. The lambda writes into this function's locals, which is
        // why the wait below has to follow.
        p.agregarFotosEnSegundoPlano(id, {foto("a.png"), foto("b.png")}, nullptr,
                                     [&](const QList<Result<FotoEquipo>> &r) {
                                         resultados = r;
                                         terminado = true;
                                     });
        // qWaitFor keeps the event loop turning, which the answer from the worker needs in order
        // to arrive. A timeout or an empty list becomes an error result, so last() below is not
        // reached with nothing in the list.
        if (!QTest::qWaitFor([&] { return terminado; }) || resultados.isEmpty())
            return Result<FotoEquipo>::error(QStringLiteral("<sin respuesta>"));
        for (const Result<FotoEquipo> &r : resultados)
            if (!r.isSuccess())
                return r;
        return resultados.last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        documentosDePrueba();
        // When a check fails in initTestCase, QtTest runs none of the test functions; without this
        // directory the picture sources could not be written.
        QVERIFY(m_fuera.isValid());
    }

    // QtTest calls this before every test function and before every data row. Tests reuse file
    // names such as equipo_1_1.jpg and compare the folder's whole content, so files left by an
    // earlier row would break them.
    void init() { vaciarCarpetaFotos(); }

    void cleanup()
    {
        // Runs after a failed test too. The session sits in a process-wide singleton, so without
        // the logout a signed-in user would carry over into the row that expects nobody in
        // session.
        auth().logout();
    }

    // --- Loading and searching ---

    void loadsEveryDeviceNewestFirst()
    {
        TestWorkspace ws;
        const qint64 ana = cliente("Ana", "Pérez");
        equipo(ana, "Viejo", {}, {}, {}, "2023-01-01T08:00:00.000");
        equipo(ana, "Nuevo", {}, {}, {}, "2024-06-01T08:00:00.000");
        // No customer has this id. The device must still be listed, in its place by date, and its
        // customer's name comes back empty instead of making the load fail.
        equipo(ana + 99, "Huérfano", {}, {}, {}, "2024-01-01T08:00:00.000");

        EquipoProvider p;
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        QList<bool> cargando;
        // The lambda runs inside each emission, as both ends live on the same thread, so it
        // records the loading state as a page would see it: true on the first signal, false on the
        // second.
        connect(&p, &EquipoProvider::changed, &p, [&] { cargando.append(p.isLoading()); });
        QVERIFY(p.cargarEquipos().isSuccess());
        QCOMPARE(tipos(p.equipos()), QStringList({"Nuevo", "Huérfano", "Viejo"}));
        QCOMPARE(cargando, QList<bool>({true, false}));
        QCOMPARE(p.nombreCliente(ana), QStringLiteral("Ana Pérez"));
        QCOMPARE(p.nombreCliente(ana + 99), QString());
    }

    // Newest first however the rows were added; rows of the same moment in the order they were
    // added, as the database's own sort gives them.
    void loadOrdersByCreation_data()
    {
        QTest::addColumn<QStringList>("creados"); // created_at of e1, e2, ... in the order added
        QTest::addColumn<QStringList>("esperados");
        // The three dates are written in different forms: day alone, blank with minutes, and T
        // with milliseconds. The order holds whether they are compared as times or as text, where
        // a blank sorts before "T".
        QTest::newRow("added as time goes by")
            << QStringList{"2024-01-01", "2024-01-02 08:00", "2024-01-02T09:00:00.000"}
            << QStringList{"e3", "e2", "e1"};
        QTest::newRow("added newest first") << QStringList{"2024-05-01", "2024-04-01", "2024-04-01"}
                                            << QStringList{"e1", "e2", "e3"};
        // e2 and e5 share March 1 and come first, in the order added; e1, e3 and e6 share February
        // 1 and follow likewise; e4, from December, closes the list. Reversing the insertion order
        // would put e5 before e2.
        QTest::newRow("mixed, with equal moments")
            << QStringList{"2024-02-01", "2024-03-01", "2024-02-01", "2023-12-31", "2024-03-01", "2024-02-01"}
            << QStringList{"e2", "e5", "e1", "e3", "e6", "e4"};
    }
    void loadOrdersByCreation()
    {
        QFETCH(QStringList, creados);
        QFETCH(QStringList, esperados);
        TestWorkspace ws;
        const qint64 ana = cliente("Ana", "Pérez");
        for (int i = 0; i < creados.size(); ++i)
            equipo(ana, qPrintable(QStringLiteral("e%1").arg(i + 1)), {}, {}, {}, qPrintable(creados[i]));
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        QCOMPARE(tipos(p.equipos()), esperados);
    }

    // The holder reads the rows straight into its own list; what it keeps must be what the row
    // maps of the table hold, field for field and in the same order.
    void loadKeepsEveryFieldOfEveryRow()
    {
        TestWorkspace ws;
        const qint64 ana = cliente("Ana", "Pérez");
        const qint64 beto = cliente("  Beto ");
        const qint64 lleno = equipo(ana, "Laptop", "Lenovo", "T14", "SN-1", "2024-03-05T10:00:00.000");
        // Fills the columns the fixture call leaves out and writes updated_at with a blank instead
        // of "T", so one row has every optional field set and a second date form has to be read.
        db().update("equipos", {{"observaciones", "pantalla rota"}, {"updated_at", "2024-03-06 11:30:00"}}, "id = ?",
                    {lleno});
        equipo(beto, "Celular", {}, {}, {}, "2024-01-01 09:15");
        // An empty brand here, against absent ones in other rows, lets the comparison cover
        // filled, empty and null columns together with several date forms.
        equipo(ana + 99, "Huérfano", "", {}, {}, "2023-12-31T23:59:59.999");
        equipo(ana, "Tablet", "Samsung", {}, {}, "2024-01-01");

        // The expected side goes through Equipo::fromMap and toMap, the loaded side through the
        // holder's own reading and then toMap. A column that reading skips or converts differently
        // shows up as a difference. The four creation dates differ, so the order is definite.
        const RowList filas = db().query("equipos", {.orderBy = "created_at DESC"});
        QList<QVariantMap> esperados;
        for (const QVariantMap &f : filas)
            esperados.append(Equipo::fromMap(f).toMap());
        // Guards the comparison below: two empty lists would also be equal.
        QCOMPARE(esperados.size(), 4);

        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        QList<QVariantMap> cargados;
        for (const Equipo &e : p.equipos())
            cargados.append(e.toMap());
        QCOMPARE(cargados, esperados);
        QCOMPARE(p.nombreCliente(ana), QStringLiteral("Ana Pérez"));
        // The blanks around the stored name are gone, and the missing surname leaves no trailing
        // blank behind.
        QCOMPARE(p.nombreCliente(beto), QStringLiteral("Beto"));
        QCOMPARE(p.nombreCliente(ana + 99), QString());
    }

    void failedLoadKeepsThePreviousList()
    {
        TestWorkspace ws;
        equipo(cliente("Ana"), "Laptop");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        // The provider stays alive with one device loaded, so the next load fails at the database
        // while there is still a list to lose.
        TestWorkspace::closeDatabase();
        LogCapture log;
        const Result<void> r = p.cargarEquipos();
        const QString esperado = "Error al cargar equipos: Database not initialized. Call initDB() first.";
        // A load answers with a Result instead of raising, and its text carries the database's own
        // message; the writes below show "Ocurrió un error inesperado." for such errors.
        QCOMPARE(error(r), esperado);
        QVERIFY(log.contains(esperado));
        QCOMPARE(tipos(p.equipos()), QStringList({"Laptop"}));
        // The loading state has to be reset on the failing path too, or a page that follows it
        // would stay in its waiting state.
        QVERIFY(!p.isLoading());
    }

    void search_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("encontrados");
        // An empty text finds everything, in the order of the loaded list: newest first, from
        // January 4 back to January 1.
        QTest::newRow("vacío: todos") << "" << QStringList({"Celular", "Gaming PC", "Laptop", "Impresora"});
        // "ga" is found in the model "Galaxy S23" and in the type "Gaming PC", so one text can
        // match different fields in different devices.
        QTest::newRow("modelo y tipo") << "ga" << QStringList({"Celular", "Gaming PC"});
        QTest::newRow("marca sin mayúsculas") << "lenovo" << QStringList({"Laptop"});
        QTest::newRow("serie") << "sn-77" << QStringList({"Impresora"});
        QTest::newRow("nombre del cliente") << "beatriz" << QStringList({"Laptop", "Impresora"});
        QTest::newRow("apellido con tilde en mayúsculas") << "PÉREZ" << QStringList({"Celular", "Gaming PC"});
        // The match runs across the blank between name and surname, so the customer's full name is
        // searched as one text, "Ana Pérez".
        QTest::newRow("nombre completo") << "ana pé" << QStringList({"Celular", "Gaming PC"});
        // The blank typed first counts as part of the text: " s23" is inside "Galaxy S23", whereas
        // " lenovo" in the next row finds nothing because no field has a blank before that word.
        // Trimming the input would change the second result.
        QTest::newRow("blanco inicial") << " s23" << QStringList({"Celular"});
        QTest::newRow("blanco inicial sin blanco en el valor") << " lenovo" << QStringList();
        // "Samsung" and "Galaxy S23" belong to the same device, yet the run-together text finds
        // nothing. Were the fields joined without a separator to search them at once, this row
        // would fail.
        QTest::newRow("no cruza campos") << "samsunggalaxy" << QStringList();
        QTest::newRow("nada") << "xyz" << QStringList();
    }

    void search()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, encontrados);
        TestWorkspace ws;
        const qint64 ana = cliente("Ana", "Pérez");
        const qint64 bea = cliente("Beatriz");
        equipo(bea, "Impresora", {}, {}, "SN-77", "2024-01-01T08:00:00.000");
        equipo(bea, "Laptop", "Lenovo", "T14", {}, "2024-01-02T08:00:00.000");
        equipo(ana, "Gaming PC", {}, {}, {}, "2024-01-03T08:00:00.000");
        equipo(ana, "Celular", "Samsung", "Galaxy S23", {}, "2024-01-04T08:00:00.000");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        // The spy starts after the load, whose own signals would otherwise be counted. Searching
        // is a read and must not emit changed, since a page that searches again on that signal
        // would loop.
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        QCOMPARE(tipos(p.buscarEquipos(texto)), encontrados);
        QCOMPARE(cambios.count(), 0);
    }

    // The folding table on the device search: brand, model, serial number and the customer's
    // name each.
    void searchFolds_data() { filasDePlegado(); }
    void searchFolds()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, buscado);
        QFETCH(bool, encontrado);
        TestWorkspace ws;
        const qint64 due = cliente(guardado);
        const qint64 otro = cliente("Beatriz");
        // The stored value is planted in one field per device, with a date of its own for each. A
        // field left out of the folding is then seen as one missing name in the expected list, not
        // just as a wrong count.
        equipo(otro, "Marca", guardado, {}, {}, "2024-01-01T08:00:00.000");
        equipo(otro, "Modelo", {}, guardado, {}, "2024-01-02T08:00:00.000");
        equipo(otro, "Serie", {}, {}, guardado, "2024-01-03T08:00:00.000");
        equipo(due, "Cliente", {}, {}, {}, "2024-01-04T08:00:00.000");
        // The control device: it is the newest, so if a search matched too much it would appear at
        // the head of the list.
        equipo(otro, "Ninguno", "Otra", "Cosa", "X-1", "2024-01-05T08:00:00.000");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        QStringList esperados;
        // A folding row holds for the four fields alike: either all four devices are found, newest
        // first, or none is.
        if (encontrado)
            esperados = QStringList({"Cliente", "Serie", "Modelo", "Marca"});
        QCOMPARE(tipos(p.buscarEquipos(buscado)), esperados);
    }

    // --- Creating and editing ---

    void createStoresTheDeviceAndAppendsIt()
    {
        TestWorkspace ws;
        // Writes ask for a signed-in user with the right to make them. Loading, searching and the
        // brand list do not, as the tests above run them with nobody in session.
        entrarComoAdmin();
        const qint64 ana = cliente("Ana", "Pérez");
        equipo(ana, "Viejo");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        QCOMPARE(p.obtenerMarcasUsadas(), QStringList());
        equipo(ana, "Otro", "Acer"); // cached list is empty: nothing is kept yet
        QCOMPARE(p.obtenerMarcasUsadas(), QStringList({"Acer"}));
        // A search before the write: the search texts already built must follow it.
        QCOMPARE(tipos(p.buscarEquipos("pérez")), QStringList({"Viejo"}));

        // Created after the load so that it counts the creation alone.
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        const QDateTime creado(QDate(2025, 2, 3), QTime(4, 5, 6, 7));
        // The id 999 is there to be ignored: the database gives the new row its own id, and the
        // returned device carries that one.
        const Equipo e = p.crearEquipo(Equipo{.id = 999,
                                              .clienteId = ana,
                                              .tipo = "Laptop",
                                              .marca = "HP",
                                              .modelo = std::nullopt,
                                              .numeroSerie = "ABC",
                                              .createdAt = creado,
                                              .updatedAt = creado});
        QVERIFY(e.id && *e.id != 999);
        QCOMPARE(cambios.count(), 2);
        // Appended at the end; the device written behind the holder's back is not in its list.
        QCOMPARE(tipos(p.equipos()), QStringList({"Viejo", "Laptop"}));
        // The entry in the list must hold the new id as well, because later edits and deletions
        // from the list find the row by it.
        QCOMPARE(p.equipos().last().id, e.id);

        const QVariantMap fila = db().rawQuery("SELECT * FROM equipos WHERE id = ?", {*e.id}).first();
        QCOMPARE(fila.value("tipo").toString(), QStringLiteral("Laptop"));
        QCOMPARE(fila.value("marca").toString(), QStringLiteral("HP"));
        // A field without a value is stored as NULL, not as an empty text.
        QVERIFY(fila.value("modelo").isNull());
        // The given creation time is kept to the millisecond, zero-padded: 7 ms is written as
        // ".007". Padding matters because the devices are sorted by this column, where an unpadded
        // fraction would sort wrongly as text.
        QCOMPARE(fila.value("created_at").toString(), QStringLiteral("2025-02-03T04:05:06.007"));
        // The brand cache was emptied, and the new device is found by its customer's name.
        QCOMPARE(p.obtenerMarcasUsadas(), QStringList({"Acer", "HP"}));
        QCOMPARE(tipos(p.buscarEquipos("pérez")), QStringList({"Viejo", "Laptop"}));
    }

    void updateWritesEveryColumn()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 ana = cliente("Ana");
        const qint64 luis = cliente("Luis", "Gómez");
        const qint64 id = equipo(ana, "Laptop", "HP", "X1", "S1");
        db().update("equipos", {{"observaciones", "golpeado"}}, "id = ?", {id});
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        QCOMPARE(p.obtenerMarcasUsadas(), QStringList({"HP"}));
        // Searching once before the edit makes the holder build its search texts; the last lines
        // then show that the old model "X1" is no longer found and the new customer is.
        QCOMPARE(tipos(p.buscarEquipos("x1")), QStringList({"Laptop"}));

        Equipo editado = p.equipos().first();
        editado.clienteId = luis;
        editado.marca = "Dell";
        // Clearing a field has to reach the table as NULL. An update that wrote just the fields
        // with a value would leave "X1" and "golpeado" in place.
        editado.modelo = std::nullopt;
        editado.observaciones = std::nullopt;
        // One millisecond of slack keeps the comparison below true when the edit is stamped in the
        // same millisecond as this reading.
        const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        p.actualizarEquipo(editado);
        QCOMPARE(cambios.count(), 2);

        const QVariantMap fila = db().rawQuery("SELECT * FROM equipos WHERE id = ?", {id}).first();
        QCOMPARE(fila.value("cliente_id").toLongLong(), luis);
        QCOMPARE(fila.value("marca").toString(), QStringLiteral("Dell"));
        QVERIFY(fila.value("modelo").isNull());
        QVERIFY(fila.value("observaciones").isNull());
        // The creation date still has the fixture's value, while updated_at is set by the edit
        // from the clock; the edit does not move the device in the list's order.
        QCOMPARE(fila.value("created_at").toString(), QStringLiteral("2024-01-01T10:00:00.000"));
        QVERIFY(*IsoDate::parse(fila.value("updated_at").toString()) >= antes);
        QCOMPARE(p.equipos().first().marca, std::optional<QString>("Dell"));
        QCOMPARE(p.obtenerMarcasUsadas(), QStringList({"Dell"}));
        QCOMPARE(tipos(p.buscarEquipos("gómez")), QStringList({"Laptop"}));
        QCOMPARE(tipos(p.buscarEquipos("x1")), QStringList());
    }

    void updateRefusals()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        EquipoProvider p;
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        Equipo sinId{.clienteId = 1, .tipo = "Laptop"};
        QCOMPARE(fallo([&] { p.actualizarEquipo(sinId); }), QStringLiteral("El equipo debe tener un ID válido"));
        // The missing id is refused before any announcement, so pages are not made to redraw for a
        // write that did not start.
        QCOMPARE(cambios.count(), 0);

        // A device deleted meanwhile: the edit is not reported as saved.
        sinId.id = 4242;
        QCOMPARE(fallo([&] { p.actualizarEquipo(sinId); }, QStringLiteral("Error al actualizar equipo: ")),
                 QStringLiteral("Error al actualizar equipo: Equipo no encontrado"));
        // An update that matches no row must not insert one.
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos"), 0);
    }

    // --- Deleting devices ---

    void deleteRemovesRowsAndOnlyFilesInsideThePhotoFolder()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 ana = cliente("Ana");
        const qint64 borrar = equipo(ana, "Laptop");
        const qint64 queda = equipo(ana, "Celular");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());

        // Stored through the provider, so this file and its row come from the running holder; the
        // rows below name files that were put there without it.
        const QString propia = p.agregarFoto(foto("a.png"), borrar).rutaFoto;
        // Earlier runs and the order intake: rows naming files the holder never saw in this run.
        const QString deOtraSesion = escribirArchivo(FotoEquipoHelper::carpetaFotos() + "/equipo_1_5.jpg", "x");
        filaFoto(borrar, deOtraSesion);
        const QString fuera = escribirArchivo(ws.filePath("recibida_por_chat.jpg"), "x");
        filaFoto(borrar, fuera);
        // A file another device's row still names stays.
        const QString compartida = escribirArchivo(FotoEquipoHelper::carpetaFotos() + "/equipo_1_6.jpg", "x");
        filaFoto(borrar, compartida);
        filaFoto(queda, compartida);
        db().insert("estado_fisico", {{"equipo_id", borrar}, {"observaciones", "rayado"}});
        db().insert("estado_fisico", {{"equipo_id", queda}, {"observaciones", "sano"}});

        // "Laptop" contains the letter itself, while "Celular" is found through its customer,
        // "Ana". The search also builds the texts that have to lose the deleted device's entry:
        // were list and texts out of step, the search after the delete would answer wrongly.
        QCOMPARE(tipos(p.buscarEquipos("a")), QStringList({"Laptop", "Celular"}));
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        p.eliminarEquipo(borrar);
        QCOMPARE(cambios.count(), 2);
        QCOMPARE(tipos(p.equipos()), QStringList({"Celular"}));
        QCOMPARE(tipos(p.buscarEquipos("a")), QStringList({"Celular"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos WHERE id = ?", {borrar}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos WHERE equipo_id = ?", {borrar}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM estado_fisico WHERE equipo_id = ?", {borrar}), 0);
        // Of the other device's rows, the photo row is the one naming the shared file, and it is
        // what keeps that file on disk below.
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos WHERE equipo_id = ?", {queda}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM estado_fisico WHERE equipo_id = ?", {queda}), 1);
        // Two things decide whether a file goes: it lies inside the photo folder, and no remaining
        // row names it. The first two files meet both, whoever stored them; "fuera" fails the
        // first and "compartida" the second.
        QVERIFY(!QFile::exists(propia));
        QVERIFY(!QFile::exists(deOtraSesion));
        QVERIFY(QFile::exists(fuera));
        QVERIFY(QFile::exists(compartida));
    }

    void deviceWithOrdersIsNotDeleted()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 ana = cliente("Ana");
        const qint64 id = equipo(ana, "Laptop");
        const QString archivo = escribirArchivo(FotoEquipoHelper::_getFotosDirectory() + "/equipo_1_1.jpg", "x");
        filaFoto(id, archivo);
        orden(ana, id);
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        // A refusal of what was asked: its sentence alone.
        QVERIFY(rehusado([&] { p.eliminarEquipo(id); }));
        QCOMPARE(fallo([&] { p.eliminarEquipo(id); }, QStringLiteral("Error al eliminar equipo: ")),
                 QStringLiteral("No se puede eliminar el equipo porque tiene órdenes asociadas"));
        QCOMPARE(p.equipos().size(), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 1);
        QVERIFY(QFile::exists(archivo));
    }

    void failedOrderCountRefusesTheDelete()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        filaFoto(id, "/tmp/x.jpg");
        // With the table out of the way the count of orders fails instead of giving zero. That
        // failure must stop the delete: reading it as "no orders" would remove a device that may
        // have some.
        db().execute("ALTER TABLE ordenes RENAME TO ordenes_aparte");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        LogCapture log;
        // A failed count is not a refusal of what was asked, so it has to arrive as another kind
        // of exception and be shown after the prefix.
        QVERIFY(!rehusado([&] { p.eliminarEquipo(id); }));
        const QString r = fallo([&] { p.eliminarEquipo(id); }, QStringLiteral("Error al eliminar equipo: "));
        // SQLite's text ("no such table: ordenes") is for the log only.
        QCOMPARE(r, QStringLiteral("Error al eliminar equipo: Ocurrió un error inesperado."));
        // Two deletes were tried but one line is logged: rehusado swallows its exception silently,
        // and the line comes from fallo turning the second one into text. If the provider logged
        // as well, the detail would appear more than once.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("❌ Error al eliminar equipo: "));
        QVERIFY(log.lines().first().contains("ordenes"));
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 1);
        QCOMPARE(p.equipos().size(), 1);
    }

    void failedDeleteChangesNothing()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        const QString archivo = escribirArchivo(FotoEquipoHelper::_getFotosDirectory() + "/equipo_1_1.jpg", "x");
        filaFoto(id, archivo);
        db().insert("estado_fisico", {{"equipo_id", id}});
        // The trigger lets the dependent rows be deleted and stops the statement on the device
        // itself, which leaves the work half done unless everything is rolled back.
        db().execute("CREATE TRIGGER no_borrar BEFORE DELETE ON equipos BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        LogCapture log;
        const QString r = fallo([&] { p.eliminarEquipo(id); }, QStringLiteral("Error al eliminar equipo: "));
        QCOMPARE(r, QStringLiteral("Error al eliminar equipo: Ocurrió un error inesperado."));
        // RAISE in a trigger is reported with SQLite's extended code SQLITE_CONSTRAINT_TRIGGER: 19
        // + 7 × 256 = 1811.
        QVERIFY(log.contains(QStringLiteral("❌ Error al eliminar equipo: DatabaseException(bloqueado (code 1811))")));
        // A failed delete emits as many signals as a successful one, so pages also hear of the end
        // of an attempt that changed nothing.
        QCOMPARE(cambios.count(), 2);
        // One transaction: the photo and condition rows are back, and so the file stays.
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM estado_fisico"), 1);
        // Files cannot be rolled back, so they may be removed only once the rows are gone for
        // good; otherwise the restored photo row would name a missing file.
        QVERIFY(QFile::exists(archivo));
        QCOMPARE(p.equipos().size(), 1);
    }

    // --- Photos ---

    void photoIsStoredAsFittedJpegWithItsRow()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        EquipoProvider p;
        QSignalSpy cambios(&p, &EquipoProvider::changed);
        const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
        const FotoEquipo f = p.agregarFoto(foto("grande.png", 4000, 3000), id);
        QCOMPARE(cambios.count(), 1);
        QVERIFY(f.id);
        QCOMPARE(f.equipoId, id);
        QVERIFY(FotoEquipoHelper::estaEnCarpetaFotos(f.rutaFoto));
        QVERIFY(f.rutaFoto.endsWith(".jpg"));

        QImageReader lector(f.rutaFoto);
        // Makes the reader look at the bytes and not at the ".jpg" ending, so a PNG stored under
        // that name would not pass.
        lector.setDecideFormatFromContent(true);
        QCOMPARE(lector.format(), QByteArray("jpeg"));
        // The picture is scaled to fit within 1920 × 1080 with its proportions kept: 1080 / 3000 =
        // 0.36 is the smaller factor, and 4000 × 0.36 = 1440.
        QCOMPARE(lector.read().size(), QSize(1440, 1080));

        const QVariantMap fila = db().rawQuery("SELECT * FROM fotos_equipos WHERE id = ?", {*f.id}).first();
        QCOMPARE(fila.value("equipo_id").toLongLong(), id);
        QCOMPARE(fila.value("ruta_foto").toString(), f.rutaFoto);
        QVERIFY(fila.value("descripcion").isNull());
        QVERIFY(*IsoDate::parse(fila.value("fecha_captura").toString()) >= antes);
    }

    void failedPhotoLeavesNoRowAndNoFile_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("registro"); // the log line's start
        QTest::newRow("no es imagen") << "texto"
                                      << "Error al agregar foto: No se pudo decodificar la imagen"
                                      << "❌ Error al agregar foto: No se pudo decodificar la imagen";
        QTest::newRow("equipo inexistente") << "equipo"
                                            << "Error al agregar foto: Equipo no encontrado"
                                            << "❌ Error al agregar foto: Equipo no encontrado";
        // SQLite's text is for the log only.
        QTest::newRow("la fila falla") << "fila"
                                       << "Error al agregar foto: Ocurrió un error inesperado."
                                       << "❌ Error al agregar foto: DatabaseException(bloqueado";
    }

    void failedPhotoLeavesNoRowAndNoFile()
    {
        QFETCH(QString, caso);
        QFETCH(QString, error);
        QFETCH(QString, registro);
        TestWorkspace ws;
        entrarComoAdmin();
        qint64 id = equipo(cliente("Ana"), "Laptop");
        // A valid picture by default, so in the other two cases nothing but the device or the
        // insert can be the cause of the failure.
        QString origen = foto("bien.png");
        if (caso == "texto")
            origen = escribirArchivo(m_fuera.filePath("notas.png"), "hola");
        else if (caso == "equipo")
            id += 50;
        else
            db().execute(
                "CREATE TRIGGER no_fotos BEFORE INSERT ON fotos_equipos BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
        EquipoProvider p;
        LogCapture log;
        const QString r = fallo([&] { p.agregarFoto(origen, id); }, QStringLiteral("Error al agregar foto: "));
        QVERIFY2(r.startsWith(error), qPrintable(r));
        // Only the start of the line is compared, because the database's message goes on after
        // "bloqueado" with its code.
        QVERIFY2(std::any_of(log.lines().cbegin(), log.lines().cend(), [&](const QString &l) { return l.startsWith(registro); }),
                 qPrintable(log.lines().join('\n')));
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 0);
        QCOMPARE(archivosEnCarpetaFotos(), QStringList());
    }

    void deletingAPhoto()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        EquipoProvider p;
        const FotoEquipo guardada = p.agregarFoto(foto("a.png"), id);
        const FotoEquipo otra = p.agregarFoto(foto("b.png"), id);
        QVERIFY(QFile::exists(guardada.rutaFoto));

        QSignalSpy cambios(&p, &EquipoProvider::changed);
        p.eliminarFoto(*guardada.id);
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos WHERE id = ?", {*guardada.id}), 0);
        QVERIFY(!QFile::exists(guardada.rutaFoto));
        QVERIFY(QFile::exists(otra.rutaFoto));

        // The file is already gone: the row still goes, and that is a success.
        QVERIFY(QFile::remove(otra.rutaFoto));
        p.eliminarFoto(*otra.id);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 0);

        // The row went with the previous call, so a repeated delete is reported as a failure and
        // not passed over in silence.
        QCOMPARE(fallo([&] { p.eliminarFoto(*otra.id); }, QStringLiteral("Error al eliminar foto: ")),
                 QStringLiteral("Error al eliminar foto: Foto no encontrada"));
    }

    void photoRowsNamingOtherFilesNeverDeleteThem()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        const QString fuera = escribirArchivo(ws.filePath("documento_importante.pdf"), "x");
        // The text starts with the photo folder's path but climbs out of it with "..". A check on
        // the beginning of the path would take it as inside, so the path has to be resolved before
        // it is judged.
        const QString escapada = FotoEquipoHelper::_getFotosDirectory() + "/../../" +
                                 QDir(documentosDePrueba().path()).relativeFilePath(fuera);
        const QString dentro = escribirArchivo(FotoEquipoHelper::carpetaFotos() + "/equipo_1_1.jpg", "x");
        const qint64 a = filaFoto(id, fuera);
        const qint64 b = filaFoto(id, escapada);
        const qint64 c = filaFoto(id, dentro);
        const qint64 d = filaFoto(id, dentro); // two rows, one file
        EquipoProvider p;
        // After these three, row d still names the inner file, so deleting row c must leave that
        // file alone. The last row to name it, deleted below, takes it along.
        for (const qint64 foto : {a, b, c})
            p.eliminarFoto(foto);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 1);
        QVERIFY(QFile::exists(fuera));
        QVERIFY(QFile::exists(dentro));
        p.eliminarFoto(d);
        QVERIFY(!QFile::exists(dentro));
    }

    void photosOffTheUiThreadAreStoredInOrder()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        EquipoProvider p;
        // The unreadable picture stands between two good ones: it must neither stop the batch nor
        // shift the answers of its neighbours.
        const QStringList origenes{foto("uno.png", 300, 100), escribirArchivo(m_fuera.filePath("mal.png"), "x"),
                                   foto("tres.png", 2400, 800)};
        QSignalSpy progreso(&p, &EquipoProvider::progresoFotos);
        QObject pagina;
        QList<Result<FotoEquipo>> resultados;
        bool terminado = false;
        p.agregarFotosEnSegundoPlano(id, origenes, &pagina, [&](const QList<Result<FotoEquipo>> &r) {
            resultados = r;
            terminado = true;
        });
        // Counted as soon as the batch is handed over, before the event loop has had a turn, so a
        // page can show the pending photos at once.
        QCOMPARE(p.fotosPendientes(), 3);
        QTRY_VERIFY(terminado);
        QCOMPARE(p.fotosPendientes(), 0);
        // One signal per picture, the failed one included; otherwise the progress would stop at 2
        // of 3. The last signal carries the device, the pictures done and the total.
        QCOMPARE(progreso.count(), 3);
        QCOMPARE(progreso.last(), QVariantList({id, 3, 3}));

        QCOMPARE(resultados.size(), 3);
        QVERIFY(resultados[0].isSuccess());
        QCOMPARE(error(resultados[1]),
                 QStringLiteral("Error al agregar foto: No se pudo decodificar la imagen"));
        QVERIFY(resultados[2].isSuccess());
        // Ids grow with each insert, so this order shows that the rows were written in the order
        // the pictures were given, whatever time each took to prepare.
        const RowList filas = db().rawQuery("SELECT * FROM fotos_equipos ORDER BY id");
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas[0].value("ruta_foto").toString(), resultados[0].data()->rutaFoto);
        QCOMPARE(filas[1].value("ruta_foto").toString(), resultados[2].data()->rutaFoto);
        QCOMPARE(QImage(resultados[0].data()->rutaFoto).size(), QSize(300, 100));
        // Here the width limits: 1920 / 2400 = 0.8, and 800 × 0.8 = 640. The 300 × 100 picture
        // above already fits and is not enlarged.
        QCOMPARE(QImage(resultados[2].data()->rutaFoto).size(), QSize(1920, 640));
    }

    void photosOffTheUiThreadOutliveTheirPage()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        EquipoProvider p;
        auto *pagina = new QObject;
        bool llamado = false;
        p.agregarFotosEnSegundoPlano(id, {foto("uno.png"), foto("dos.png")}, pagina,
                                     [&](const QList<Result<FotoEquipo>> &) { llamado = true; });
        // The page goes before any answer can be delivered. The photos were already handed over,
        // so they are still stored; just the callback is dropped, as it could touch a page that no
        // longer exists.
        delete pagina;
        QTRY_COMPARE(p.fotosPendientes(), 0);
        // One more turn of the event loop gives a callback still in the queue its chance to run,
        // so the check below does not pass merely by being early.
        QCoreApplication::processEvents();
        QVERIFY(!llamado);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 2);
        QCOMPARE(archivosEnCarpetaFotos().size(), 2);
    }

    void photosOfADeviceDeletedMeanwhileLeaveNothing()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        const qint64 id = equipo(cliente("Ana"), "Laptop");
        EquipoProvider p;
        QList<Result<FotoEquipo>> resultados;
        p.agregarFotosEnSegundoPlano(id, {foto("uno.png", 2000, 2000)}, nullptr,
                                     [&](const QList<Result<FotoEquipo>> &r) { resultados = r; });
        // Deleted while its picture is still being prepared on the worker.
        p.eliminarEquipo(id);
        QTRY_COMPARE(resultados.size(), 1);
        // The device has to be looked for again when the photo is stored, not just when the batch
        // is accepted. The answer is the same as for a device that was not there from the start,
        // and neither row nor file remains.
        QCOMPARE(error(resultados[0]), QStringLiteral("Error al agregar foto: Equipo no encontrado"));
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 0);
        QCOMPARE(archivosEnCarpetaFotos(), QStringList());
    }

    // --- Brands ---

    void brandsInUse()
    {
        TestWorkspace ws;
        const qint64 ana = cliente("Ana");
        for (const QVariant &m :
             {QVariant("hp"), QVariant("HP"), QVariant("Acer"), QVariant(""), QVariant(), QVariant("HP")})
            equipo(ana, "Laptop", m);
        EquipoProvider p;
        // Six devices give three brands: the repeated "HP" appears once, the empty and null ones
        // are left out, and "hp" stays apart from "HP" because brands differ by their exact text.
        QCOMPARE(p.obtenerMarcasUsadas(), QStringList({"Acer", "HP", "hp"}));
        // Served from memory until the next creation or edit.
        equipo(ana, "Laptop", "Zebra");
        QCOMPARE(p.obtenerMarcasUsadas(), QStringList({"Acer", "HP", "hp"}));

        TestWorkspace::closeDatabase();
        // A second provider is needed: the first has its list in memory and would answer without
        // touching the closed database. With nothing cached the failure ends in an empty list and
        // a log line, not in an exception.
        EquipoProvider sinBase;
        LogCapture log;
        QCOMPARE(sinBase.obtenerMarcasUsadas(), QStringList());
        QVERIFY(
            log.contains("Error al obtener marcas usadas: Database not initialized. Call initDB() first."));
    }

    // Each brand once, case and accents aside in the order a person expects and the exact text
    // breaking ties; empty brands left out. The list is what reading every device gives.
    void brandsInUseInTheirOrder_data()
    {
        QTest::addColumn<QVariantList>("marcas"); // one device each
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("ningún equipo") << QVariantList{} << QStringList{};
        QTest::newRow("un equipo") << QVariantList{"Acer"} << QStringList{"Acer"};
        // The three spellings are equal once folded, so their exact text decides, and capitals
        // sort before small letters: "SAMSUNG", "Samsung", "samsung".
        QTest::newRow("mayúsculas")
            << QVariantList{"samsung", "SAMSUNG", "Samsung", "samsung", "LG"} << QStringList{"LG", "SAMSUNG", "Samsung", "samsung"};
        // "Äpple" folds to "apple" and comes last of its group, since "Ä" lies after the plain
        // letters in the exact text. "Ñandú" is placed as "nandu", before "Nokia" and not after
        // "Z".
        QTest::newRow("acentos") << QVariantList{"Zte", "Äpple", "apple", "Apple", "Ñandú", "Nokia", "Oppo"}
                                 << QStringList{"Apple", "apple", "Äpple", "Ñandú", "Nokia", "Oppo", "Zte"};
        QTest::newRow("vacías") << QVariantList{QVariant(), "", "Nokia", QVariant(), "", "Nokia"} << QStringList{"Nokia"};
        QTest::newRow("solo vacías") << QVariantList{QVariant(), ""} << QStringList{};
        // Blanks are kept and sorted as characters, so " LG" comes first and "LG " is a brand
        // apart from "lg". Digits are compared one by one too: "10Tec" precedes "3Com" because "1"
        // is below "3".
        QTest::newRow("espacios y cifras")
            << QVariantList{" LG", "3Com", "lg", "LG ", "10Tec"} << QStringList{" LG", "10Tec", "3Com", "lg", "LG "};
    }

    void brandsInUseInTheirOrder()
    {
        QFETCH(QVariantList, marcas);
        QFETCH(QStringList, esperadas);
        TestWorkspace ws;
        const qint64 ana = cliente("Ana");
        for (const QVariant &m : marcas)
            equipo(ana, "Laptop", m);
        QStringList leidas;
        // The comparison with '' also drops the null brands, since NULL <> '' is not true in SQL.
        // This plain query checks the expected list itself before getMarcasUsadas is held to it.
        for (const QVariantMap &f : db().rawQuery("SELECT DISTINCT marca FROM equipos WHERE marca <> '' "
                                                  "ORDER BY marca COLLATE FOLDED"))
            leidas << f.value("marca").toString();
        QCOMPARE(leidas, esperadas);
        QCOMPARE(SQLiteService::getMarcasUsadas(), esperadas);
    }

    // The list is read a brand at a time: twenty times the devices of the same brands leave the work
    // as it was, whether or not the planner has statistics of the file.
    void brandsReadPerBrandNotPerDevice_data()
    {
        QTest::addColumn<bool>("conEstadisticas");
        QTest::newRow("sin estadísticas") << false;
        QTest::newRow("con estadísticas") << true;
    }

    void brandsReadPerBrandNotPerDevice()
    {
        QFETCH(bool, conEstadisticas);
        TestWorkspace ws;
        const qint64 ana = cliente("Ana");
        const QStringList nombres{"Samsung", "acer", "Lenovo", "HP", "Ñandú"};
        int agregados = 0;
        // The argument is the total to reach, not the number to add. The counter goes on between
        // calls, so the five brands stay evenly spread: 40 devices each at 200, 800 each at 4000.
        const auto agregar = [&](int hasta) {
            db().transaction([&] {
                for (; agregados < hasta; ++agregados)
                    db().insert("equipos", {{"cliente_id", ana},
                                            {"tipo", QStringLiteral("Celular")},
                                            {"marca", nombres.at(agregados % nombres.size())},
                                            {"created_at", QStringLiteral("2024-01-01T08:00:00.000")},
                                            {"updated_at", QStringLiteral("2024-01-01T08:00:00.000")}});
            });
            // Run after each filling, so the planner's statistics describe the size being
            // measured.
            if (conEstadisticas)
                db().execute("ANALYZE");
        };
        const auto leer = [](qint64 &pasos) {
            // The counter is created just before the read and asked right after it, which keeps
            // the steps of the filling out of the figure.
            PasosSql p;
            const QStringList marcas = SQLiteService::getMarcasUsadas();
            pasos = p.pasos();
            return marcas;
        };
        const QStringList esperadas{"acer", "HP", "Lenovo", "Ñandú", "Samsung"};
        qint64 pocos = 0, muchos = 0;
        agregar(200);
        QCOMPARE(leer(pocos), esperadas);
        agregar(4000);
        QCOMPARE(leer(muchos), esperadas);
        // A tenth more steps is tolerated, so 100 for the small table would allow 110 for the
        // large one. Reading device by device would take about twenty times as many.
        QVERIFY2(muchos <= pocos + pocos / 10,
                 qPrintable(QStringLiteral("200 equipos: %1 pasos, 4000: %2").arg(pocos).arg(muchos)));
    }

    // --- Rights of the customer module ---

    void rightsOfTheCustomerModule_data()
    {
        QTest::addColumn<QList<bool>>("derechos"); // crear, editar, eliminar
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<bool>("permitido");
        const QList<bool> soloVer{false, false, false};
        QTest::newRow("crear sin derecho") << soloVer << "crear" << false;
        QTest::newRow("crear con derecho") << QList<bool>{true, false, false} << "crear" << true;
        // The rows for a missing right grant the other two where they can, so an operation checked
        // against the wrong right would be let through and noticed.
        QTest::newRow("editar sin derecho") << QList<bool>{true, false, true} << "editar" << false;
        QTest::newRow("editar con derecho") << QList<bool>{false, true, false} << "editar" << true;
        QTest::newRow("eliminar sin derecho") << QList<bool>{true, true, false} << "eliminar" << false;
        QTest::newRow("eliminar con derecho") << QList<bool>{false, false, true} << "eliminar" << true;
        QTest::newRow("foto sin derecho") << QList<bool>{false, false, true} << "foto" << false;
        // A photo of an existing device edits it; the photos of a device being created are part of
        // its creation.
        QTest::newRow("foto de un equipo existente con solo crear")
            << QList<bool>{true, false, false} << "foto" << false;
        QTest::newRow("foto al editar") << QList<bool>{false, true, false} << "foto" << true;
        QTest::newRow("fotos en segundo plano con solo crear") << QList<bool>{true, false, false} << "fotos" << false;
        QTest::newRow("fotos en segundo plano al editar") << QList<bool>{false, true, false} << "fotos" << true;
        QTest::newRow("alta con fotos con solo crear") << QList<bool>{true, false, false} << "alta con fotos" << true;
        QTest::newRow("alta con fotos sin crear") << QList<bool>{false, true, true} << "alta con fotos" << false;
        // Removing a photo asks for the right to delete, although adding one to the same device
        // asks for the right to edit.
        QTest::newRow("borrar foto sin derecho") << QList<bool>{true, true, false} << "borrar foto" << false;
        QTest::newRow("borrar foto con derecho") << QList<bool>{false, false, true} << "borrar foto" << true;
        // An empty list stands for no session at all, which is refused with a message of its own.
        QTest::newRow("nadie en sesión") << QList<bool>() << "crear" << false;
    }

    // The photos handed over right after a creation belong to it, for the user who created the
    // device and once: a later batch, or another user's, adds to an existing device.
    void photosOfANewDeviceBelongToItsCreation()
    {
        TestWorkspace ws;
        ConfiguracionProvider config;
        entrarComoTecnico(true, true, false, false);
        const qint64 ana = cliente("Ana");
        EquipoProvider p;
        const qint64 id = *p.crearEquipo(Equipo{.clienteId = ana, .tipo = "Celular"}).id;
        // The first batch after the creation is let through without the right to edit and uses up
        // that allowance, so the same call on the next line is refused.
        QCOMPARE(error(fotosEnSegundoPlano(p, id)), QStringLiteral("<éxito>"));
        QVERIFY(error(fotosEnSegundoPlano(p, id)).contains("No tenés permiso para editar en Clientes"));
        QVERIFY(rehusado([&] { p.agregarFoto(foto("c.png"), id); }));
        QCOMPARE(fallo([&] { p.agregarFoto(foto("c.png"), id); }),
                 QStringLiteral("No tenés permiso para editar en Clientes"));

        // Created by one user, photographed by another who may only create.
        const Equipo otra = p.crearEquipo(Equipo{.clienteId = ana, .tipo = "Tablet"});
        auth().logout();
        QVERIFY(SesionPrueba::entrarComoTecnico("Beto", "clientes", SesionPrueba::Derechos{true, true, false, false}));
        QVERIFY(error(fotosEnSegundoPlano(p, *otra.id)).contains("No tenés permiso para editar en Clientes"));
        // The two photos of the first batch are all there is: none of the refused attempts left a
        // row or a file.
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 2);
        QCOMPARE(archivosEnCarpetaFotos().size(), 2);
    }

    void rightsOfTheCustomerModule()
    {
        QFETCH(QList<bool>, derechos);
        QFETCH(QString, operacion);
        QFETCH(bool, permitido);
        TestWorkspace ws;
        ConfiguracionProvider config;
        if (!derechos.isEmpty())
            entrarComoTecnico(true, derechos[0], derechos[1], derechos[2]);
        const qint64 ana = cliente("Ana");
        const qint64 id = equipo(ana, "Laptop");
        const QString archivo = escribirArchivo(FotoEquipoHelper::_getFotosDirectory() + "/equipo_1_1.jpg", "x");
        const qint64 fotoId = filaFoto(id, archivo);
        EquipoProvider p;
        QVERIFY(p.cargarEquipos().isSuccess());

        QString respuesta;
        // A write refused for a missing right raises the refusal itself, shown alone.
        bool refusal = true;
        const auto escribir = [&](const auto &fn) {
            try {
                fn();
                respuesta = QStringLiteral("<éxito>");
            } catch (const std::exception &e) {
                refusal = isInputRefusal(e);
                respuesta = errorText(e);
            }
        };
        if (operacion == "crear")
            escribir([&] { p.crearEquipo(Equipo{.clienteId = ana, .tipo = "Celular"}); });
        else if (operacion == "editar")
            escribir([&] { p.actualizarEquipo(p.equipos().first().copyWith({.marca = "HP"})); });
        else if (operacion == "eliminar")
            escribir([&] { p.eliminarEquipo(id); });
        else if (operacion == "foto")
            escribir([&] { p.agregarFoto(foto("a.png"), id); });
        else if (operacion == "fotos")
            respuesta = error(fotosEnSegundoPlano(p, id));
        else if (operacion == "alta con fotos") {
            // Stays empty when the creation is refused, so the photos are not tried and the answer
            // checked below is the refusal of the creation itself.
            std::optional<Equipo> alta;
            escribir([&] { alta = p.crearEquipo(Equipo{.clienteId = ana, .tipo = "Celular"}); });
            if (alta)
                respuesta = error(fotosEnSegundoPlano(p, *alta->id));
            if (permitido) {
                QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos WHERE equipo_id = " + QString::number(*alta->id)),
                         2);
            }
        } else
            escribir([&] { p.eliminarFoto(fotoId); });

        if (permitido) {
            QCOMPARE(respuesta, QStringLiteral("<éxito>"));
            return;
        }
        QVERIFY2(respuesta.contains(derechos.isEmpty() ? "No hay técnico autenticado" : "No tenés permiso para"),
                 qPrintable(respuesta));
        QVERIFY(refusal);
        // Nothing was written, deleted or stored.
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos"), 1);
        // The seeded device has no brand and the edit tried here sets "HP", so any brand in the
        // table would mean that a refused edit got through.
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos WHERE marca IS NOT NULL"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 1);
        // Checks both directions at once: the seeded file was not deleted, and no new picture was
        // stored beside it.
        QCOMPARE(archivosEnCarpetaFotos(), QStringList({"equipo_1_1.jpg"}));
    }
};

// Starts the tests with a QCoreApplication, which gives the event loop that the background photos
// need without a display. The include after it is required because a class with Q_OBJECT is
// declared in this source file.
QTEST_GUILESS_MAIN(TstEquipoProvider)
#include "tst_equipo_provider.moc"

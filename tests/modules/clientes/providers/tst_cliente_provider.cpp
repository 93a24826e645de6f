// The customer holder on a real database: loading, the writes and the rights they need, and the
// delete that takes the customer's devices, their photo and condition rows and their photo files
// along (only files inside the photo folder), or nothing at all.
#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "core/utils/foto_equipo_helper.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <sqlite3.h>

namespace {

// What a write raised: the text a page shows after its own prefix, what the page's log line
// carries, and whether it is a refusal (orange) rather than a failure; none when nothing was raised.
struct Fallo {
    QString texto;
    QString registro;
    bool rechazo = false;
};
// Turns a throw into a value, so a test can hold both outcomes and check them afterwards: an empty
// optional means fn ran to its end. Only exceptions derived from std::exception are caught;
// anything else passes through to the test runner.
template <typename Fn> std::optional<Fallo> falloDe(Fn &&fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        // All three fields are worked out inside the handler, while the exception still exists,
        // and the caller keeps only the results.
        return Fallo{userErrorText(e), logErrorText(e), isInputRefusal(e)};
    }
    return std::nullopt;
}

Database &db()
{
    return SQLiteService::database();
}

// Seeds a customer through the service, not through ClienteProvider, so tests can call it before
// anybody has signed in. The nombre argument replaces a "nombre" already present in extra, because
// insert overwrites an existing key.
qint64 cliente(const QString &nombre, const QVariantMap &extra = {})
{
    QVariantMap m = extra;
    m.insert("nombre", nombre);
    return SQLiteService::insertCliente(m);
}

qint64 equipo(qint64 clienteId, const QString &tipo)
{
    return db().insert(
        "equipos",
        {{"cliente_id", clienteId}, {"tipo", tipo}, {"created_at", IsoDate::now()}, {"updated_at", IsoDate::now()}});
}

// Stores the path exactly as given without looking at the disk, which lets a test record photos
// that lie outside the folder or do not exist.
void foto(qint64 equipoId, const QString &ruta)
{
    db().insert("fotos_equipos", {{"equipo_id", equipoId}, {"ruta_foto", ruta}, {"fecha_captura", IsoDate::now()}});
}

void estadoFisico(qint64 equipoId, const QString &descripcion)
{
    db().insert("estado_fisico", {{"equipo_id", equipoId}, {"descripcion_estado", descripcion}});
}

// The customer and the device are set independently, so an order can name a device that belongs to
// somebody else; the rejected-delete test relies on that.
void orden(qint64 clienteId, qint64 equipoId)
{
    db().insert("ordenes", {{"cliente_id", clienteId},
                            {"equipo_id", equipoId},
                            {"fecha_ingreso", IsoDate::now()},
                            {"created_at", IsoDate::now()},
                            {"updated_at", IsoDate::now()}});
}

// Creates the missing parent folders and a four-byte file, then returns the path so that it can be
// handed straight to foto(). A failure here ends the whole program through qFatal, since QVERIFY
// in a helper would only return from the helper and let the test go on.
QString archivo(const QString &ruta)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write("JPEG") != 4)
        qFatal("cannot write %s", qPrintable(ruta));
    return ruta;
}

// Row counts of the four tables and every id, as one text.
QString tablas()
{
    // One customer with no other rows reads "clientes:1 equipos: fotos_equipos: estado_fisico:".
    // Only ids enter the text, so a changed name does not show; tests that must rule out an edit
    // read the names as well.
    QStringList out;
    for (const char *t : {"clientes", "equipos", "fotos_equipos", "estado_fisico"}) {
        QStringList ids;
        for (const QVariantMap &r : db().rawQuery(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(t)))
            ids << r.value("id").toString();
        out << QString::fromLatin1(t) + ":" + ids.join(',');
    }
    return out.join(' ');
}

// The stored customers' names, in name order.
QStringList nombres()
{
    QStringList out;
    for (const QVariantMap &r : db().rawQuery(QStringLiteral("SELECT nombre FROM clientes ORDER BY nombre")))
        out << r.value("nombre").toString();
    return out;
}


} // namespace

// Qt Test calls init before and cleanup after each test function, and once more for each row of a
// _data function. Tests that touch the database create their TestWorkspace first, because the
// seeding helpers write to whatever database the service currently has open.
class TstClienteProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<ConfiguracionProvider> m_config;

private Q_SLOTS:
    void init() { m_config = std::make_unique<ConfiguracionProvider>(); }
    // The session lives in a process-wide instance, so it is ended here and not at the end of each
    // test: a failing QVERIFY or QCOMPARE returns early, but cleanup still runs. The test's own
    // locals, workspace included, are already destroyed by then.
    void cleanup()
    {
        AuthService::instance().logout();
        m_config.reset();
    }

    void carpetaDeFotosPorDefecto()
    {
        // No folder is set on this provider, so carpetaFotos() has to give the fallback under the
        // user's documents folder.
        ClienteProvider p;
        QCOMPARE(p.carpetaFotos(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("equipos_fotos"));
    }

    void escriturasExigenSuDerecho_data()
    {
        QTest::addColumn<QString>("quien");
        // An empty optional stands for a technician without a rights row, which is a different
        // case from a row whose rights are all off.
        QTest::addColumn<std::optional<SesionPrueba::Derechos>>("derechos");
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("error"); // empty: allowed
        using D = SesionPrueba::Derechos;
        // Indexed by the same i as ops and acciones: entry i grants everything except the right
        // that operation i needs. For example, entry 1 lacks editar and is used with "actualizar",
        // so the row proves that the other rights do not stand in for it.
        const std::optional<D> todoMenos[] = {D{.ver = true, .editar = true, .eliminar = true},
                                              D{.ver = true, .crear = true, .eliminar = true},
                                              D{.ver = true, .crear = true, .editar = true}};
        const char *ops[] = {"crear", "actualizar", "eliminar"};
        const char *acciones[] = {"crear", "editar", "eliminar"};
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("%s, nobody signed in", ops[i])
                << "" << std::optional<D>() << ops[i] << "No hay técnico autenticado";
            QTest::addRow("%s, no row", ops[i])
                << "Ana" << std::optional<D>() << ops[i]
                << QStringLiteral("No tenés permiso para ") + acciones[i] + " en Clientes";
            QTest::addRow("%s, every other right", ops[i])
                << "Ana" << todoMenos[i] << ops[i]
                << QStringLiteral("No tenés permiso para ") + acciones[i] + " en Clientes";
            D solo;
            (i == 0 ? solo.crear : i == 1 ? solo.editar : solo.eliminar) = true;
            QTest::addRow("%s, only that right", ops[i]) << "Ana" << std::optional<D>(solo) << ops[i] << "";
            QTest::addRow("%s, administrator", ops[i]) << "Jefa" << std::optional<D>() << ops[i] << "";
        }
    }

    void escriturasExigenSuDerecho()
    {
        QFETCH(QString, quien);
        QFETCH(std::optional<SesionPrueba::Derechos>, derechos);
        QFETCH(QString, operacion);
        QFETCH(QString, error);
        TestWorkspace ws;
        // Inserted before signing in, so the row exists in every case, including those where
        // nobody has any right.
        const qint64 id = cliente("Beto");
        if (quien == u"Jefa")
            QVERIFY(SesionPrueba::entrarComoAdmin());
        else if (!quien.isEmpty())
            QVERIFY(SesionPrueba::entrarComoTecnico(quien, "clientes", derechos));
        const QString antes = tablas();
        ClienteProvider p;
        LogCapture log;
        const std::optional<Fallo> obtenido = falloDe([&] {
            if (operacion == u"crear")
                p.crearCliente({{"nombre", "Ana"}});
            else if (operacion == u"actualizar")
                p.actualizarCliente(id, {{"nombre", "Ana"}});
            else
                p.eliminarCliente(id);
        });
        if (error.isEmpty()) {
            QVERIFY(!obtenido);
            // Creating turns "clientes:1" into "clientes:1,2" and deleting leaves "clientes:", but
            // an update keeps every id, so the text stays equal. What an update stores is checked
            // in crearYActualizarAvisan.
            QVERIFY(tablas() != antes || operacion == u"actualizar");
        } else {
            QVERIFY(obtenido);
            QCOMPARE(obtenido->texto, error);
            // A missing right is a refusal: orange on the page, and no failure in the log.
            QVERIFY(obtenido->rechazo);
            QCOMPARE(tablas(), antes);
            // tablas() compares ids only, so the name is read too: a refused update must not have
            // renamed Beto.
            QCOMPARE(db().rawQuery("SELECT nombre FROM clientes").first().value("nombre").toString(), "Beto");
            QVERIFY(log.lines().isEmpty());
        }
    }

    // The storage fails (another program holds the file here; a full disk or a read-only file
    // alike): each write reads as one Spanish sentence after its own prefix, never the statement.
    void falloDelAlmacenamientoEnCastellano()
    {
        TestWorkspace ws;
        const qint64 id = cliente("Beto");
        QVERIFY(SesionPrueba::entrarComoAdmin());
        ClienteProvider p;
        sqlite3 *otro = nullptr;
        // A second, independent connection to the same file plays the other program. It is opened
        // after the seeding and the sign-in, which still need to write.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(ws.databaseFile()).constData(), &otro, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first statement
        // before locking anything, and the three writes below would then succeed.
        QCOMPARE(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString ocupada = QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos.");
        // The list is built completely before the loop body first runs, so all three writes are
        // tried under the same lock and their results are checked afterwards.
        for (const std::optional<Fallo> &f : {falloDe([&] { p.crearCliente({{"nombre", "Ana"}}); }),
                                             falloDe([&] { p.actualizarCliente(id, {{"nombre", "Ana"}}); }),
                                             falloDe([&] { p.eliminarCliente(id); })}) {
            QVERIFY(f);
            QCOMPARE(f->texto, ocupada);
            QVERIFY(!f->rechazo);
        }
        // Releases the write lock before the connection is closed.
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otro);
        QCOMPARE(db().rawQuery("SELECT nombre FROM clientes").first().value("nombre").toString(), "Beto");
    }

    void crearYActualizarAvisan()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        cliente("Beto");
        cliente("Zulma");

        ClienteProvider p;
        QSignalSpy avisos(&p, &ClienteProvider::changed);
        // Mixes empty texts, null values and an absent key (apellido): a null must stay NULL in
        // the row, and the absent surname must read as empty text.
        const QVariantMap valores{{"nombre", "Ana"},
                                  {"telefono", "099"},
                                  {"email", ""},
                                  {"direccion", ""},
                                  {"notas", ""},
                                  {"rut_ruc", QVariant()},
                                  {"tipo_contribuyente", QVariant()},
                                  {"razon_social", QVariant()},
                                  {"giro_comercial", "Venta"}};
        const qint64 creado = p.crearCliente(valores);
        QCOMPARE(nombres(), (QStringList{"Ana", "Beto", "Zulma"}));
        QCOMPARE(avisos.size(), 1);
        // The result is dereferenced without a check, which needs an existing id; creado has just
        // come back from crearCliente.
        const QVariantMap fila = *SQLiteService::getClienteById(creado);
        QCOMPARE(fila.value("apellido").toString(), QString(""));
        QCOMPARE(fila.value("giro_comercial").toString(), QString("Venta"));
        QVERIFY(fila.value("rut_ruc").isNull());

        // Passes two keys only. The phone and the creation date checked below must survive, so an
        // update touches the given columns and does not blank the rest.
        QVERIFY(!falloDe([&] { p.actualizarCliente(creado, {{"nombre", "Carla"}, {"rut_ruc", "RUT 9"}}); }));
        QCOMPARE(nombres(), (QStringList{"Beto", "Carla", "Zulma"}));
        QCOMPARE(avisos.size(), 2);
        const QVariantMap editada = *SQLiteService::getClienteById(creado);
        QCOMPARE(editada.value("rut_ruc").toString(), QString("RUT 9"));
        QCOMPARE(editada.value("telefono").toString(), QString("099"));
        QCOMPARE(editada.value("fecha_creacion"), fila.value("fecha_creacion"));

        LogCapture log;
        // The three customers here have low ids, so 99 matches no row. The update must raise an
        // error instead of quietly changing nothing, and changed must not be emitted.
        const std::optional<Fallo> nadie = falloDe([&] { p.actualizarCliente(99, {{"nombre", "Nadie"}}); });
        QVERIFY(nadie);
        QCOMPARE(nadie->texto, QStringLiteral("Cliente #99 no encontrado"));
        QCOMPARE(nombres(), (QStringList{"Beto", "Carla", "Zulma"}));
        QCOMPARE(avisos.size(), 2);
    }

    void eliminarSinOrdenesBorraEquiposFilasYFotos()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const QString fotos = ws.filePath("Documentos/equipos_fotos");
        const QString fuera = ws.filePath("Imágenes");
        ClienteProvider p;
        p.setCarpetaFotos(fotos);

        // The expected texts at the end contain literal ids, so the order of these inserts
        // matters: in a fresh database Ana is 1 and Beto 2, and the devices are 1 and 2 for Ana
        // and 3 for Beto.
        const qint64 a = cliente("Ana");
        const qint64 b = cliente("Beto");
        const qint64 e1 = equipo(a, "Celular");
        const qint64 e2 = equipo(a, "Laptop");
        const qint64 e3 = equipo(b, "Tablet");
        const QString propia1 = archivo(fotos + "/equipo_1_100.jpg");
        // Lies in a sub-folder and has an upper-case extension; it still counts as inside and must
        // be deleted.
        const QString propia2 = archivo(fotos + "/sub/equipo_2_200.JPG");
        const QString elegida = archivo(fuera + "/elegida en la toma.jpg");
        const QString escapa = archivo(fuera + "/otra.jpg");
        const QString deBeto = archivo(fotos + "/equipo_3_300.jpg");
        foto(e1, propia1);
        foto(e1, elegida); // an intake photo names the picked picture where it lies
        foto(e2, propia2);
        foto(e2, fotos + "/../Imágenes/otra.jpg"); // inside by its text only
        // Its row is deleted and counted like the others, but there is no file to remove, so it
        // does not add to the file count in the log.
        foto(e2, fotos + "/ya_no_existe.jpg");
        QString secreta;
#ifndef Q_OS_WIN
        secreta = archivo(fuera + "/secreta.jpg");
        QVERIFY(QFile::link(secreta, fotos + "/enlace.jpg"));
        foto(e2, fotos + "/enlace.jpg"); // a link inside that leads outside
#endif
        foto(e3, deBeto);
        estadoFisico(e1, "rayado");
        estadoFisico(e1, "sin tapa");
        estadoFisico(e3, "impecable");
        // A condition row without a device belongs to nobody. It gets id 4 and must remain next to
        // Beto's row 3.
        db().insert("estado_fisico", {{"equipo_id", QVariant()}, {"descripcion_estado", "sin equipo"}});
        QSignalSpy avisos(&p, &ClienteProvider::changed);

        LogCapture log;
        QVERIFY(!falloDe([&] { p.eliminarCliente(a); }));
        QCOMPARE(avisos.size(), 1);
        // Ana's photo rows: two for the first device and three for the second, plus the link where
        // it was created. Beto's row was inserted right after them, so its id is this number plus
        // one: 6 without the link, 7 with it.
        const int filasFoto = secreta.isEmpty() ? 5 : 6;
        QCOMPARE(tablas(),
                 QStringLiteral("clientes:2 equipos:3 fotos_equipos:%1 estado_fisico:3,4").arg(filasFoto + 1));
        QVERIFY(!QFile::exists(propia1));
        QVERIFY(!QFile::exists(propia2));
        QVERIFY(QFile::exists(elegida));
        QVERIFY(QFile::exists(escapa));
        QVERIFY(QFile::exists(deBeto));
        if (!secreta.isEmpty())
            QVERIFY(QFile::exists(secreta));
        // Exactly one line is expected. The photo count is rows, while "2 archivos" is the files
        // really removed, propia1 and propia2.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("✅ Cliente 1 eliminado con 2 equipos, %1 fotos (2 archivos) "
                                                         "y 2 estados físicos")
                                              .arg(filasFoto)});
        QCOMPARE(nombres(), QStringList{"Beto"});
    }

    void eliminarRechazadoNoBorraNada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("registro"); // what the log line says
        QTest::newRow("an order of the customer") << "orden"
                                                  << "El cliente tiene órdenes asociadas"
                                                  << "El cliente tiene órdenes asociadas";
        QTest::newRow("an order of its device under another customer")
            << "orden de su equipo"
            << "El cliente tiene órdenes asociadas"
            << "El cliente tiene órdenes asociadas";
        QTest::newRow("no such customer") << "otro id"
                                          << "Cliente #42 no encontrado"
                                          << "Cliente #42 no encontrado";
        // SQLite's text is for the log only.
        QTest::newRow("the delete fails half-way") << "falla"
                                                   << "Ocurrió un error inesperado."
                                                   << "bloqueado";
    }

    void eliminarRechazadoNoBorraNada()
    {
        QFETCH(QString, caso);
        QFETCH(QString, error);
        QFETCH(QString, registro);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const QString fotos = ws.filePath("equipos_fotos");
        ClienteProvider p;
        p.setCarpetaFotos(fotos);
        const qint64 a = cliente("Ana");
        const qint64 b = cliente("Beto");
        const qint64 e1 = equipo(a, "Celular");
        const QString propia = archivo(fotos + "/equipo_1_1.jpg");
        foto(e1, propia);
        estadoFisico(e1, "rayado");
        qint64 id = a;
        // Each case sets up one obstacle. In the last one the trigger aborts the delete of the
        // customer row; ABORT undoes only that statement, so device, photo or condition rows
        // deleted earlier come back only if the whole delete is rolled back.
        if (caso == u"orden")
            orden(a, e1);
        else if (caso == u"orden de su equipo")
            orden(b, e1);
        else if (caso == u"otro id")
            id = 42;
        else
            db().execute(
                "CREATE TRIGGER bloqueo BEFORE DELETE ON clientes BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
        // Taken after the obstacle is in place, so it describes the state the failed delete must
        // leave behind.
        const QString antes = tablas();
        QSignalSpy avisos(&p, &ClienteProvider::changed);

        LogCapture log;
        const std::optional<Fallo> r = falloDe([&] { p.eliminarCliente(id); });
        QVERIFY(r);
        QCOMPARE(avisos.size(), 0);
        QVERIFY2(r->texto.contains(error), qPrintable(r->texto));
        // The detail the page's log line carries (SQLite's own text stays out of the screen).
        QVERIFY2(r->registro.contains(registro), qPrintable(r->registro));
        QCOMPARE(tablas(), antes);
        // A removed file cannot be rolled back with the database, so photo files may go only once
        // the rows are certain to be deleted.
        QVERIFY(QFile::exists(propia));
        QCOMPARE(nombres(), (QStringList{"Ana", "Beto"}));
    }

    void dentroDeCarpeta_data()
    {
        QTest::addColumn<QString>("relativa");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("file in the folder") << "fotos/a.jpg" << true;
        QTest::newRow("file in a sub-folder") << "fotos/sub/b.jpg" << true;
        QTest::newRow("the folder itself") << "fotos" << false;
        // "fotos_viejas" begins with "fotos", so a bare comparison of text prefixes would wrongly
        // accept it.
        QTest::newRow("sibling with the same prefix") << "fotos_viejas/c.jpg" << false;
        // This file exists, so the expected false comes from where the path leads and not from a
        // missing file.
        QTest::newRow("dot-dot out of the folder") << "fotos/../fuera/d.jpg" << false;
        QTest::newRow("missing file") << "fotos/falta.jpg" << false;
    }

    void dentroDeCarpeta()
    {
        QFETCH(QString, relativa);
        QFETCH(bool, dentro);
        QTemporaryDir dir;
        // Creates every file the rows name except fotos/falta.jpg, which has to stay missing for
        // its case.
        for (const char *f : {"fotos/a.jpg", "fotos/sub/b.jpg", "fotos_viejas/c.jpg", "fuera/d.jpg"})
            archivo(dir.filePath(f));
        QCOMPARE(FotoEquipoHelper::estaDentroDeCarpeta(dir.filePath(relativa), dir.filePath("fotos")), dentro);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstClienteProvider)
#include "tst_cliente_provider.moc"

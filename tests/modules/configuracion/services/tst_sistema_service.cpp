// The system section's whole-database operations on a real database file: a backup that the
// restore accepts, the restart after a restore, a refused file that leaves the live database
// byte-identical, the factory reset and its failure, and the administrator check in the
// operations themselves.
#include "core/database/instance_lock.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/services/sistema_service.h"
#include "support/log_capture.h"
#include "support/archivos_prueba.h"
#include "support/bd_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QtTest>

namespace {

// Waits by running a local event loop instead of blocking, so events posted to this thread are
// still delivered while the operation works. A future that has already finished returns at once
// without starting a loop.
template <typename T> void esperar(const QFuture<T> &future)
{
    if (future.isFinished())
        return;
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    // The signal is connected before the watcher gets its future, so the finish cannot be missed.
    // The second isFinished() check skips the loop when the future ended in the meantime.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

// The message of the error a future finished with; "" when none.
template <typename T> QString errorDe(const QFuture<T> &future)
{
    esperar(future);
    try {
        // waitForFinished() rethrows an exception stored in the future, and unlike result() it
        // suits QFuture<void> too. It is not const, hence the copy, which shares the same state.
        // Only AppError is caught; any other exception leaves this function and fails the test.
        QFuture<T>(future).waitForFinished();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

// Two equal hashes, taken before and after an operation, show that the file's content did not
// change.
QByteArray sha(const QString &path)
{
    return QCryptographicHash::hash(leerArchivo(path), QCryptographicHash::Sha256);
}

// Only the first name varies. Surname and phone are the same for each client, so the tests tell
// clients apart by row count, not by content.
void agregarCliente(const QString &nombre)
{
    SQLiteService::insertCliente(QVariantMap{{QStringLiteral("nombre"), nombre},
                                             {QStringLiteral("apellido"), QStringLiteral("Prueba")},
                                             {QStringLiteral("telefono"), QStringLiteral("099")}});
}

// Members are built in declaration order and destroyed in reverse: the workspace comes first
// because the scheduler's folders and the database path are read after it. Services made here hold
// a pointer to the scheduler and lambdas over this object, so the fixture must outlive their
// operations.
struct Fixture {
    TestWorkspace ws;
    ConfiguracionProvider config;
    // The clock is fixed at noon, and the interval of 3600000 ms is one hour, far longer than a
    // test should take.
    BackupSchedulerService scheduler{{.reloj = [] { return QDateTime(QDate(2025, 3, 5), QTime(12, 0)); },
                                      .intervalMs = 3600000,
                                      .defaultFolder = ws.filePath(QStringLiteral("Backups")),
                                      .tempFolder = ws.path()}};
    // Exit codes the service asked for, in order. Empty means it never tried to end the program.
    QList<int> salidas;
    QStringList lanzado; // program, then the working folder, then the arguments
    bool lanzadorArranca = true;
    // Set by the fake launcher: whether a second lock on the same database could be taken at the
    // moment of launch.
    bool libreAlLanzar = false;
    // The lock the program holds on its database while it runs.
    InstanceLock bloqueo{SQLiteService::databasePath()};
    // The initialiser is used to run code during construction: it registers the lock as the
    // program's own and then takes it. It must stay declared after bloqueo.
    bool conBloqueo = [this] {
        bloqueo.registrarComoDelPrograma();
        return bloqueo.acquire(0) == InstanceLock::Result::Acquired;
    }();
    // Passed on when service() is called, so a test has to set it before that. Left empty, the
    // service deletes the database by its own means, as resetDeFabrica shows.
    std::function<void()> borrar;
    // How often the picker from elegir() was asked for a file; 0 proves that a refusal came before
    // the choice.
    int elegidos = 0;

    // Each call builds a new service, often a temporary that is gone before its future is awaited.
    // An operation therefore cannot count on the service object staying alive.
    SistemaService service()
    {
        return SistemaService({.backup = {.tempFolder = ws.path()},
                               .scheduler = &scheduler,
                               .lanzador =
                                   [this](const QString &p, const QStringList &a, const QString &c) {
                                       lanzado = QStringList{p, c} + a;
                                       // Tries the lock as a newly started process would. It
                                       // succeeds only if the service released its own lock before
                                       // calling the launcher.
                                       InstanceLock nuevo(SQLiteService::databasePath());
                                       libreAlLanzar = nuevo.acquire(0) == InstanceLock::Result::Acquired;
                                       return lanzadorArranca;
                                   },
                               .salir = [this](int estado) { salidas << estado; },
                               .borrarBaseDeDatos = borrar});
    }

    // Ignores the string the service passes in and always answers with the given path.
    BackupService::SaveTargetPicker guardarEn(const QString &ruta)
    {
        return [ruta](const QString &) -> std::optional<QString> { return ruta; };
    }
    BackupService::BackupFilePicker elegir(const QString &ruta)
    {
        return [this, ruta]() -> std::optional<QString> {
            ++elegidos;
            return ruta;
        };
    }
};

} // namespace

// Qt Test runs the private slots in declaration order and feeds a slot the rows of the function
// with the same name plus _data. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TstSistemaService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backupRestauradoYReinicio()
    {
        Fixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        agregarCliente(QStringLiteral("Ana"));
        const QString archivo = f.ws.filePath(QStringLiteral("copia.quorvbackup"));
        const QFuture<std::optional<QString>> creado = f.service().crearBackup(f.guardarEn(archivo));
        esperar(creado);
        QCOMPARE(creado.result(), std::optional<QString>(archivo));

        agregarCliente(QStringLiteral("Beto"));
        QCOMPARE(contarFilas(QStringLiteral("clientes")), 2);
        // Started here so that the later isRunning() check proves the restore stopped it.
        f.scheduler.iniciar();
        int avisos = 0;
        const QFuture<bool> restaurado = f.service().restaurarBackup(f.elegir(archivo), [&] { ++avisos; });
        esperar(restaurado);
        QVERIFY(restaurado.result());
        QCOMPARE(avisos, 1);
        // Nothing may run on the closed connection until the restart.
        QVERIFY(!f.scheduler.isRunning());
        QVERIFY(!SQLiteService::database().isOpen());

        QVERIFY(f.service().reiniciarPrograma());
        QCOMPARE(f.lanzado.value(0), QCoreApplication::applicationFilePath());
        // The new process finds the database free: this one let go of its lock first.
        QVERIFY(f.libreAlLanzar);
        QVERIFY(!f.bloqueo.isHeld());
        QCOMPARE(f.lanzado.value(1), QDir::currentPath());
        // The program name is dropped from the arguments. Run as "tst -v2", the launcher records
        // program, folder, "-v2", and mid(2) leaves just "-v2".
        QCOMPARE(f.lanzado.mid(2), QCoreApplication::arguments().mid(1));
        QCOMPARE(f.salidas, QList<int>{0});

        // The next start opens the restored file.
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        // The backup was written with Ana alone and Beto came later, so going from two rows to one
        // proves the old content is back.
        QCOMPARE(contarFilas(QStringLiteral("clientes")), 1);
    }

    // The lock has to be free for the launch, yet held again once the launch fails. Nobody signs
    // in here, so a restart needs no administrator.
    void reinicioQueNoArranca()
    {
        Fixture f;
        f.lanzadorArranca = false;
        QVERIFY(!f.service().reiniciarPrograma());
        QVERIFY(f.salidas.isEmpty());
        // This process keeps running on its database, and keeps it its own.
        QVERIFY(f.bloqueo.isHeld());
    }

    // An empty mensaje means that any non-empty error will do; the other rows fix the exact text.
    // Each row gets one step further: unparsable text, JSON without a database, then a database
    // whose checksum does not match.
    void archivoMaloDejaLaBaseIntacta_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("not JSON") << QByteArray("esto no es un backup") << QString();
        QTest::newRow("no database") << QByteArray(R"({"metadata":{"version":"1.0"}})")
                                     << "Archivo de backup inválido o corrupto";
        QTest::newRow("wrong checksum")
            << QByteArray(R"({"metadata":{"version":"1.0","checksumMD5":"00000001"},"database":"YWJj"})")
            << "Checksum inválido. El archivo puede estar corrupto.";
    }
    void archivoMaloDejaLaBaseIntacta()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, mensaje);
        Fixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        agregarCliente(QStringLiteral("Ana"));
        const QString archivo = f.ws.filePath(QStringLiteral("malo.quorvbackup"));
        escribirArchivo(archivo, contenido);
        // Taken after the insert, so Ana's row is part of the state that must survive.
        const QByteArray antes = sha(f.ws.databaseFile());
        f.scheduler.iniciar();
        const QString error = errorDe(f.service().restaurarBackup(f.elegir(archivo), [] {}));
        QVERIFY(!error.isEmpty());
        if (!mensaje.isEmpty())
            QCOMPARE(error, mensaje);
        QCOMPARE(sha(f.ws.databaseFile()), antes);
        QVERIFY(SQLiteService::database().isOpen());
        QCOMPARE(contarFilas(QStringLiteral("clientes")), 1);
        // No safety copy may be left beside the database after a refused restore.
        QVERIFY(!QFileInfo::exists(f.ws.databaseFile() + BackupService::kSafetyCopySuffix));
        QVERIFY(f.scheduler.isRunning()); // started again
        QVERIFY(f.salidas.isEmpty());
    }

    void restauracionCanceladaReanudaElScheduler()
    {
        Fixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.scheduler.iniciar();
        // Cancelling the picker is not an error: the future finishes with false, and result()
        // would rethrow if it held an exception.
        const QFuture<bool> r = f.service().restaurarBackup([]() -> std::optional<QString> { return std::nullopt; }, [] {});
        esperar(r);
        QVERIFY(!r.result());
        QVERIFY(f.scheduler.isRunning());
    }

    // Called directly, not through the page: a technician is refused and nothing is touched.
    void soloUnAdministrador_data()
    {
        QTest::addColumn<bool>("conDerechos"); // every right on "configuracion"
        QTest::newRow("technician with every settings right") << true;
        QTest::newRow("technician without rights") << false;
    }
    void soloUnAdministrador()
    {
        QFETCH(bool, conDerechos);
        Fixture f;
        std::optional<SesionPrueba::Derechos> d;
        // For the second row d stays without a value, which stands for a technician with no rights
        // set.
        if (conDerechos)
            d = SesionPrueba::Derechos{.ver = true, .crear = true, .editar = true, .eliminar = true};
        QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Tito"), QStringLiteral("configuracion"), d));
        const QString archivo = f.ws.filePath(QStringLiteral("copia.quorvbackup"));
        {
            // A good backup, written while an administrator was signed in.
            AuthService::instance().logout();
            QVERIFY(SesionPrueba::entrarComoAdmin());
            const auto creado = f.service().crearBackup(f.guardarEn(archivo));
            esperar(creado);
            AuthService::instance().logout();
            QVERIFY(AuthService::instance().login(QStringLiteral("Tito"), QStringLiteral("2222")));
        }
        // Hashed after the sign-ins and the backup, so anything those wrote is already in the
        // baseline.
        const QByteArray antes = sha(f.ws.databaseFile());
        f.scheduler.iniciar();
        const QString soloAdmin = QStringLiteral("Solo un administrador puede hacer esto");
        QCOMPARE(errorDe(f.service().restaurarBackup(f.elegir(archivo), [] {})), soloAdmin);
        QCOMPARE(f.elegidos, 0);
        // QFAIL records the failure and returns from the lambda only, which is enough to fail the
        // test if the deletion is ever reached.
        f.borrar = [] { QFAIL("deleted"); };
        LogCapture log;
        QCOMPARE(errorDe(f.service().resetearFabrica()), soloAdmin);
        // A refused reset is a failed reset: its line says so like any other failure.
        QVERIFY(log.contains(QStringLiteral("❌ Error en factory reset: ") + soloAdmin));
        QCOMPARE(sha(f.ws.databaseFile()), antes);
        QVERIFY(SQLiteService::database().isOpen());
        QVERIFY(f.scheduler.isRunning());
        QVERIFY(f.salidas.isEmpty());

        AuthService::instance().logout();
        // With nobody signed in the message differs from the one a technician gets.
        QCOMPARE(errorDe(f.service().resetearFabrica()), QStringLiteral("No hay técnico autenticado"));
        QVERIFY(QFileInfo::exists(f.ws.databaseFile()));
    }

    void resetDeFabrica()
    {
        Fixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const QString copia = f.ws.filePath(QStringLiteral("anterior.quorvbackup"));
        esperar(f.service().crearBackup(f.guardarEn(copia)));
        f.scheduler.iniciar();
        const QFuture<void> r = f.service().resetearFabrica();
        esperar(r);
        QCOMPARE(errorDe(r), QString());
        QVERIFY(!QFileInfo::exists(f.ws.databaseFile()));
        QCOMPARE(f.salidas, QList<int>{0});
        QVERIFY(!f.scheduler.isRunning());
        QVERIFY(QFileInfo::exists(copia)); // backups stay
        // The next start makes a new empty database: the first-run wizard runs.
        SQLiteService::initDB();
        // The administrator signed in above belonged to the deleted file, so finding no
        // technicians shows the database is really new.
        QVERIFY(!SQLiteService::existenTecnicos());
    }

    // The connection was closed, then deleting the file failed: the database is open again.
    void resetQueFallaReabreLaBase()
    {
        Fixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        agregarCliente(QStringLiteral("Ana"));
        // Leaves the worst halfway state: connection closed, file still there. The service has to
        // reopen it, pass on this message unchanged, restart the scheduler and not exit.
        f.borrar = [] {
            SQLiteService::database().close();
            throw AppError(QStringLiteral("No se pudo eliminar el archivo"));
        };
        f.scheduler.iniciar();
        QCOMPARE(errorDe(f.service().resetearFabrica()), QStringLiteral("No se pudo eliminar el archivo"));
        QVERIFY(SQLiteService::database().isOpen());
        QCOMPARE(contarFilas(QStringLiteral("clientes")), 1);
        agregarCliente(QStringLiteral("Beto")); // writes work again
        QCOMPARE(contarFilas(QStringLiteral("clientes")), 2);
        QVERIFY(f.salidas.isEmpty());
        QVERIFY(f.scheduler.isRunning());
    }
};

// Supplies a main() with a QCoreApplication, which the event loops and applicationFilePath() need,
// and requires no display.
QTEST_GUILESS_MAIN(TstSistemaService)
#include "tst_sistema_service.moc"

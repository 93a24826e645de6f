// The program's start (Arranque) and the files it and the operations create: owner-only under the
// usual umask 022 (folders 0700, files 0600, set when each is made), an older install's files
// tightened at start, and what interrupted work left in the temporary folder removed.
#include "core/database/instance_lock.h"
#include "core/database/restore_files.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "composition/arranque.h"
#include "core/utils/durable_file.h"
#include "core/utils/file_saver.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/foto_producto_helper.h"
#include "modules/configuracion/services/backup_service.h"
#include "core/records/backup_automatico_config.h"
#include "core/database/database_error_text.h"
#include "core/database/database_integrity.h"
#include "core/database/sqlite_service_clientes.h"
#include "support/archivos_prueba.h"
#include "support/bd_danada.h"
#include "support/carpeta_solo_lectura.h"
#include "support/log_capture.h"
#include "support/documentos_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QFutureWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

template <typename T> T esperar(QFuture<T> future)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    return future.result();
}

QString modo(const QString &ruta)
{
    return QString::number(PrivateFiles::mode(ruta), 8);
}

// The process's umask as it is (reading it means setting it).
mode_t umaskActual()
{
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

// A folder nobody may write into, the superuser included (immutable while this lives); false
// from lista() when the file system or the account cannot do it.
class CarpetaInmutable {
public:
    explicit CarpetaInmutable(const QString &ruta) : m_ruta(ruta)
    {
        const QString chattr = QStandardPaths::findExecutable(QStringLiteral("chattr"));
        m_lista = !chattr.isEmpty() && QProcess::execute(chattr, {QStringLiteral("+i"), m_ruta}) == 0;
    }
    ~CarpetaInmutable()
    {
        if (m_lista)
            QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("chattr")), {QStringLiteral("-i"), m_ruta});
    }
    CarpetaInmutable(const CarpetaInmutable &) = delete;
    CarpetaInmutable &operator=(const CarpetaInmutable &) = delete;
    bool lista() const { return m_lista; }

private:
    QString m_ruta;
    bool m_lista = false;
};

} // namespace

class TstArranque : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        documentosDePrueba();
        m_umask = umaskActual();
    }
    void init() { ::umask(022); }
    void cleanupTestCase() { ::umask(m_umask); }

    // With the umask every account has (022), what the program and its operations create is
    // still the owner's alone: each file and folder gets its mode when it is made.
    void newFilesAreTheOwnersUnderUmask022()
    {
        TestWorkspace ws(false);
        const QString db = ws.databaseFile();
        SQLiteService::initDB();
        QCOMPARE(modo(QFileInfo(db).absolutePath()), QStringLiteral("700"));
        QCOMPARE(modo(db), QStringLiteral("600"));
        InstanceLock bloqueo(db);
        QCOMPARE(bloqueo.acquire(0), InstanceLock::Result::Acquired);
        QCOMPARE(modo(InstanceLock::lockPathFor(db)), QStringLiteral("600"));
        QVERIFY(SesionPrueba::entrarComoAdmin());

        // A manual backup in a folder of its own, an automatic one in a folder it creates.
        const BackupService backups({.tempFolder = ws.path()});
        const QString manual = ws.filePath("manual.quorvbackup");
        QVERIFY(esperar(backups.createBackup(SQLiteService::database(),
                                             [&](const QString &) -> std::optional<QString> { return manual; })));
        QCOMPARE(modo(manual), QStringLiteral("600"));
        const QString automatica = ws.filePath("Backups/Quorvex/quorvex_auto_20250304_0300.quorvbackup");
        QVERIFY(esperar(backups.createBackupDirecto(SQLiteService::database(), automatica)));
        QCOMPARE(modo(automatica), QStringLiteral("600"));
        QCOMPARE(modo(ws.filePath("Backups/Quorvex")), QStringLiteral("700"));
        QCOMPARE(modo(ws.filePath("Backups")), QStringLiteral("700"));

        // Photos (the folder too) and exports.
        QDir(FotoEquipoHelper::carpetaFotos()).removeRecursively();
        const QString foto = FotoEquipoHelper::escribirFoto(QByteArray("jpeg"), 7);
        QCOMPARE(modo(foto), QStringLiteral("600"));
        QCOMPARE(modo(FotoEquipoHelper::carpetaFotos()), QStringLiteral("700"));
        const QString pendiente = FotoEquipoHelper::escribirFotoPendiente(QByteArray("jpeg"), 7);
        QCOMPARE(modo(FotoEquipoHelper::rutaPendiente(pendiente)), QStringLiteral("600"));
        const QString export_ = ws.filePath("exportes/clientes.csv");
        FileSaver::save(export_, "nombre\nAna\n");
        QCOMPARE(modo(export_), QStringLiteral("600"));
        QCOMPARE(modo(ws.filePath("exportes")), QStringLiteral("700"));

        // A restore's safety copy.
        QVERIFY(esperar(
            backups.restoreBackup(SQLiteService::database(), [&]() -> std::optional<QString> { return manual; }, {})));
        QCOMPARE(modo(RestoreFiles::safetyCopy(db)), QStringLiteral("600"));
        QCOMPARE(modo(db), QStringLiteral("600"));
    }

    // The start makes everything the process creates owner-only, and tightens what an older
    // install left readable by everybody: the databases folder, the database, its safety copy,
    // the lock and the backup folders (the default one and the one set for automatic backups).
    // A file the owner made read-only stays read-only.
    void startTightensAnOlderInstall()
    {
        TestWorkspace ws;
        const QString db = ws.databaseFile();
        const QString configurada = ws.filePath("MisBackups");
        BackupAutomaticoConfig config;
        config.carpetaDestino = configurada;
        SQLiteService::setMultipleConfigs({{BackupAutomaticoConfig::kClave, config.toConfigText()}});
        TestWorkspace::closeDatabase();
        const QString perfil = ws.filePath("perfil");
        qputenv("USERPROFILE", perfil.toUtf8());
        const QString porDefecto = BackupService::defaultBackupFolder();
        for (const QString &carpeta : {porDefecto, configurada})
            QVERIFY(QDir().mkpath(carpeta));
        escribirArchivo(RestoreFiles::safetyCopy(db), leerArchivo(db));
        escribirArchivo(InstanceLock::lockPathFor(db), "1234\n");
        for (const QString &carpeta : {QFileInfo(db).absolutePath(), porDefecto, configurada})
            QVERIFY(::chmod(QFile::encodeName(carpeta).constData(), 0755) == 0);
        for (const QString &archivo : {db, InstanceLock::lockPathFor(db)})
            QVERIFY(::chmod(QFile::encodeName(archivo).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(RestoreFiles::safetyCopy(db)).constData(), 0444) == 0);

        {
            Arranque arranque;
            QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
            QCOMPARE(umaskActual(), mode_t(077));
            QCOMPARE(modo(QFileInfo(db).absolutePath()), QStringLiteral("700"));
            QCOMPARE(modo(db), QStringLiteral("600"));
            QCOMPARE(modo(InstanceLock::lockPathFor(db)), QStringLiteral("600"));
            QCOMPARE(modo(RestoreFiles::safetyCopy(db)), QStringLiteral("400"));
            QCOMPARE(modo(porDefecto), QStringLiteral("700"));
            QCOMPARE(modo(configurada), QStringLiteral("700"));
            TestWorkspace::closeDatabase();
        }
        qunsetenv("USERPROFILE");
        // The lock went with the start.
        QVERIFY(!QFile::exists(InstanceLock::lockPathFor(db)));
    }

    // The photos an earlier build saved readable by everybody (0644 files in a 0755 folder), of
    // devices and of products, are the owner's after the start, their folders as well. A link in a photo folder is left alone, and so is the file it points to.
    void startTightensPhotosOfAnOlderBuild()
    {
        TestWorkspace ws;
        TestWorkspace::closeDatabase();
        const auto cambiarModo = [](const QString &ruta, mode_t m) {
            return ::chmod(QFile::encodeName(ruta).constData(), m) == 0;
        };
        const QStringList carpetas{FotoEquipoHelper::carpetaFotos(), FotoProductoHelper::carpetaFotos()};
        QStringList fotos;
        for (const QString &carpeta : carpetas) {
            QDir(carpeta).removeRecursively();
            QVERIFY(QDir().mkpath(carpeta));
            QVERIFY(cambiarModo(carpeta, 0755));
            for (const QString &nombre : {QStringLiteral("equipo_7_1700000000000.jpg"),
                                          QStringLiteral("equipo_8_1700000000001.jpg"),
                                          QStringLiteral("producto_1700000000000.png")}) {
                fotos << escribirArchivo(QDir(carpeta).filePath(nombre), "jpeg");
                QVERIFY(cambiarModo(fotos.last(), 0644));
            }
        }
        const QString ajena = escribirArchivo(ws.filePath("ajena.jpg"), "x");
        QVERIFY(cambiarModo(ajena, 0644));
        QVERIFY(QFile::link(ajena, QDir(carpetas.first()).filePath(QStringLiteral("enlace.jpg"))));

        {
            Arranque arranque;
            QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
            for (const QString &carpeta : carpetas)
                QCOMPARE(modo(carpeta), QStringLiteral("700"));
            for (const QString &foto : std::as_const(fotos))
                QCOMPARE(modo(foto), QStringLiteral("600"));
            QCOMPARE(modo(ajena), QStringLiteral("644"));
            TestWorkspace::closeDatabase();
        }
        for (const QString &carpeta : carpetas)
            QDir(carpeta).removeRecursively();
    }

    // What checks, backups and intakes that a kill or a power cut interrupted left in the
    // temporary folder goes at the next start: the reference copies older versions made there,
    // and backup copies with empty locks; everything else there stays.
    void startRemovesWhatInterruptedWorkLeft()
    {
        QTemporaryDir temp;
        const QByteArray antes = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        const QDir t(temp.path());
        const QString nombre = QCoreApplication::applicationName();
        for (const QString &carpeta :
             {nombre + "-Ab12Cd", nombre + "-Ef34Gh", nombre + "-Zz99Yy", QStringLiteral("otro-Ab12Cd")})
            QVERIFY(t.mkpath(carpeta));
        escribirArchivo(t.filePath(nombre + "-Ab12Cd/referencia.db"), "x");
        escribirArchivo(t.filePath(nombre + "-Ef34Gh/referencia.db"), "x");
        escribirArchivo(t.filePath(nombre + "-Ef34Gh/referencia.db-journal"), "");
        // Another program's scratch folder of the same form, and one of ours with other files.
        escribirArchivo(t.filePath(nombre + "-Zz99Yy/informe.xlsx"), "x");
        escribirArchivo(t.filePath("otro-Ab12Cd/referencia.db"), "x");
        escribirArchivo(t.filePath("quorvex_snapshot_Aa.db"), "x");
        escribirArchivo(t.filePath("quorvex_snapshot_Aa.db.lock"), "");
        {
            TestWorkspace ws(false);
            Arranque arranque;
            QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
            TestWorkspace::closeDatabase();
        }
        QCOMPARE(t.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"otro-Ab12Cd", nombre + "-Zz99Yy"}));
        qputenv("TMPDIR", antes);
    }

    // Damage a failing disk did to a page is told after the start, without waiting for a save to
    // run into it; a sound database is told nothing.
    void damageIsToldAfterTheStart()
    {
        TestWorkspace ws(false);
        Arranque arranque;
        QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
        LogCapture log;
        QStringList avisos;
        Arranque::verificarIntegridad([&](const QString &aviso) { avisos << aviso; });
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("✅ Base de datos verificada: sin daños")), 20000);
        QVERIFY(avisos.isEmpty());

        QVERIFY(danarPaginaDeIndice(ws.databaseFile()));
        Arranque::verificarIntegridad([&](const QString &aviso) { avisos << aviso; });
        QTRY_COMPARE_WITH_TIMEOUT(avisos, QStringList{DatabaseIntegrity::kAviso}, 20000);
        QVERIFY(log.contains(QStringLiteral("⚠️ ") + DatabaseIntegrity::kAviso));
        TestWorkspace::closeDatabase();
    }

    // A second start on the same database is told the program is open; the first keeps it.
    void secondStartIsRefused()
    {
        TestWorkspace ws(false);
        Arranque primero;
        QCOMPARE(primero.abrir(), Arranque::Resultado::Listo);
        Arranque segundo;
        QCOMPARE(segundo.abrir(), Arranque::Resultado::YaAbierto);
        QVERIFY(primero.bloqueo().isHeld());
        TestWorkspace::closeDatabase();
    }

    // A lock file that cannot be used ends the start before the database is opened or made: the
    // program never writes without the lock. The sentence names the file and what is wrong.
    void unusableLockEndsTheStart()
    {
        TestWorkspace ws(false);
        const QString db = ws.databaseFile();
        const QString lock = InstanceLock::lockPathFor(db);
        QVERIFY(QDir().mkpath(lock));
        Arranque arranque;
        QCOMPARE(arranque.abrir(), Arranque::Resultado::BloqueoInutilizable);
        QCOMPARE(arranque.mensajeBloqueo(),
                 QStringLiteral("No se pudo tomar el bloqueo de la base de datos: el archivo ") +
                     QDir::toNativeSeparators(lock) +
                     QStringLiteral(" es una carpeta. Para que dos programas no guarden sobre los mismos datos, "
                                    "Quorvex Workshop se cierra. Revisá ese archivo (si no hay otro Quorvex Workshop "
                                    "abierto, podés borrarlo) y abrí el programa de nuevo."));
        QVERIFY(!SQLiteService::isInitialized());
        QVERIFY(!QFile::exists(db));
        QVERIFY(!arranque.bloqueo().isHeld());
    }

    // A database folder this account cannot write: no lock file can be made there, so the start
    // locks the database file itself and opens it read-only (never a writing connection), with
    // the usual notice; a second start on it is told the program is open.
    void readOnlyFolderLocksTheDatabaseAndReads()
    {
        TestWorkspace ws;
        SQLiteService::database().insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        TestWorkspace::closeDatabase();
        const QString db = ws.databaseFile();
        const QByteArray antes = leerArchivo(db);
        {
            CarpetaInmutable carpeta(QFileInfo(db).absolutePath());
            if (!carpeta.lista())
                QSKIP("Este sistema de archivos no permite una carpeta de solo lectura para el superusuario");
            Arranque primero;
            QCOMPARE(primero.abrir(), Arranque::Resultado::Listo);
            QVERIFY(primero.bloqueo().isHeld());
            QVERIFY(!QFile::exists(InstanceLock::lockPathFor(db)));
            QVERIFY(SQLiteService::soloLectura());
            QVERIFY(SQLiteService::database().isReadOnly());
            QCOMPARE(SQLiteService::database().rawQuery("SELECT nombre FROM clientes").size(), 1);
            Arranque segundo;
            QCOMPARE(segundo.abrir(), Arranque::Resultado::YaAbierto);
            TestWorkspace::closeDatabase();
        }
        QCOMPARE(leerArchivo(db), antes);
        // The folder writable again: the usual lock file and a connection that writes.
        Arranque otra;
        QCOMPARE(otra.abrir(), Arranque::Resultado::Listo);
        QVERIFY(QFile::exists(InstanceLock::lockPathFor(db)));
        QVERIFY(!SQLiteService::soloLectura());
        TestWorkspace::closeDatabase();
    }

    // A database file that could be written in a folder this account cannot write: the start's
    // notice and every refused save name the folder, not the file, so the user checks the
    // folder's permissions.
    void readOnlyFolderIsNamedAsAFolder()
    {
        TestWorkspace ws;
        TestWorkspace::closeDatabase();
        const QString db = ws.databaseFile();
        CarpetaSoloLectura carpeta(QFileInfo(db).absolutePath());
        if (!carpeta.lista())
            QSKIP("Este sistema de archivos no permite una carpeta de solo lectura para el superusuario");
        QVERIFY(QFileInfo(db).isWritable());
        const QString aviso = QStringLiteral("La carpeta de la base de datos es de solo lectura; revisá los permisos "
                                             "de la carpeta. Podés consultar los datos, pero no se va a guardar ningún "
                                             "cambio.");
        LogCapture log;
        Arranque arranque;
        QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
        QCOMPARE(log.count(QStringLiteral("⚠️ ") + aviso), 1);
        QCOMPARE(SQLiteService::avisoSoloLectura(), aviso);
        for (int intento = 0; intento < 2; ++intento) {
            try {
                SQLiteService::insertCliente({{"nombre", "Luis"}, {"apellido", "Paz"}, {"telefono", "1"}});
                QFAIL("a folder that cannot be written took a save");
            } catch (const std::exception &e) {
                QCOMPARE(userErrorText(e), QStringLiteral("La carpeta de la base de datos es de solo lectura; revisá "
                                                          "los permisos de la carpeta."));
            }
        }
        TestWorkspace::closeDatabase();
    }

private:
    mode_t m_umask = 022;
};

QTEST_GUILESS_MAIN(TstArranque)
#include "tst_arranque.moc"

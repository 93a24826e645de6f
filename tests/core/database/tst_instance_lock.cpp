// One running program per database file: the lock beside the database, and the program itself
// started twice on one working folder.
#include "core/database/instance_lock.h"
#include "core/database/sqlite_service_conexion.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The program started offscreen in `dir` (its databases folder below it, HOME inside it too).
void arrancar(QProcess &p, const QString &dir, const QString &programa = QStringLiteral(QUORVEX_EXE),
              QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, {});
}

// Waits until the program's output holds `texto` (what it printed so far is appended to `salida`).
bool esperarSalida(QProcess &p, QString &salida, const QString &texto)
{
    QDeadlineTimer limite(120000);
    while (!salida.contains(texto) && !limite.hasExpired()) {
        if (p.state() == QProcess::NotRunning)
            break;
        p.waitForReadyRead(200);
        salida += QString::fromUtf8(p.readAll());
    }
    salida += QString::fromUtf8(p.readAll());
    return salida.contains(texto);
}

const QString kAbierta = QStringLiteral("✅ Base de datos inicializada correctamente");
const QString kSoloLectura = QStringLiteral("⚠️ El archivo de la base de datos es de solo lectura");

// What a start that cannot use the lock file says, naming it.
QString inutilizable(const QString &lock, const QString &motivo)
{
    return InstanceLock::kInutilizable.arg(QDir::toNativeSeparators(lock), motivo);
}

// The program run as another account than the files' (nobody), as the tests can only when they
// run as the superuser: what a lock file or a folder of another account does to it.
bool hayOtraCuenta()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// What the other account runs: a copy of the program and of what it loads from beside itself (the
// libraries opened on first use, the .xls helper, translations), in a temporary folder that
// account can reach. The build folder may lie in a private home folder, so the program is never
// run from there. The sanitizers' suppressions file, when the environment names one, is copied too.
class ProgramaDeOtraCuenta {
public:
    ProgramaDeOtraCuenta()
    {
        if (!m_dir.isValid()) {
            m_motivo = QStringLiteral("no se pudo crear la carpeta temporal");
            return;
        }
        if (!abrir(m_dir.path(), 0755)) {
            m_motivo = QStringLiteral("no se pudo abrir la carpeta temporal a otras cuentas");
            return;
        }
        if (const QString cerrada = carpetaCerrada(m_dir.path()); !cerrada.isEmpty()) {
            m_motivo = QStringLiteral("otra cuenta no puede entrar en ") + cerrada;
            return;
        }
        const QFileInfo programa(QStringLiteral(QUORVEX_EXE));
        const QDir origen = programa.absoluteDir();
        QStringList nombres{programa.fileName()};
        const QStringList vecinos = origen.entryList(
            {QStringLiteral("lib*.so*"), QStringLiteral("*.dll"), QStringLiteral("quorvex_xls_reader*")}, QDir::Files);
        for (const QString &n : vecinos)
            if (!nombres.contains(n))
                nombres << n;
        for (const QString &n : nombres) {
            const QString destino = m_dir.filePath(n);
            if (!QFile::copy(origen.filePath(n), destino) || !abrir(destino, 0755)) {
                m_motivo = QStringLiteral("no se pudo copiar ") + origen.filePath(n);
                return;
            }
        }
        copiarCarpeta(origen.filePath(QStringLiteral("translations")), m_dir.filePath(QStringLiteral("translations")));
        m_programa = m_dir.filePath(programa.fileName());
    }

    // Empty when the copy can be run as the other account; otherwise why not.
    QString motivo() const { return m_motivo; }
    QString programa() const { return m_programa; }

    // `env` with the sanitizers' suppressions read from the copy.
    QProcessEnvironment entorno(QProcessEnvironment env)
    {
        const QString clave = QStringLiteral("LSAN_OPTIONS");
        QStringList opciones = env.value(clave).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (QString &o : opciones) {
            if (!o.startsWith(QStringLiteral("suppressions=")))
                continue;
            const QString origen = o.mid(int(qstrlen("suppressions=")));
            const QString destino = m_dir.filePath(QStringLiteral("lsan.supp"));
            if (QFile::exists(destino) || (QFile::copy(origen, destino) && abrir(destino, 0644)))
                o = QStringLiteral("suppressions=") + destino;
        }
        if (env.contains(clave))
            env.insert(clave, opciones.join(QLatin1Char(':')));
        return env;
    }

    // The nearest folder on the way to `ruta` that others cannot pass through; empty when none.
    static QString carpetaCerrada(const QString &ruta)
    {
#ifdef Q_OS_UNIX
        for (QDir d(ruta);; ) {
            struct stat st{};
            if (::stat(QFile::encodeName(d.absolutePath()).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
                return d.absolutePath();
            if (d.isRoot() || !d.cdUp())
                return {};
        }
#else
        Q_UNUSED(ruta);
        return {};
#endif
    }

private:
    static bool abrir(const QString &ruta, int modo)
    {
#ifdef Q_OS_UNIX
        return ::chmod(QFile::encodeName(ruta).constData(), mode_t(modo)) == 0;
#else
        Q_UNUSED(ruta);
        Q_UNUSED(modo);
        return true;
#endif
    }

    static void copiarCarpeta(const QString &origen, const QString &destino)
    {
        const QDir o(origen);
        if (!o.exists() || !QDir().mkpath(destino) || !abrir(destino, 0755))
            return;
        for (const QString &n : o.entryList(QDir::Files))
            if (QFile::copy(o.filePath(n), QDir(destino).filePath(n)))
                abrir(QDir(destino).filePath(n), 0644);
    }

    QTemporaryDir m_dir;
    QString m_programa;
    QString m_motivo;
};

void comoOtraCuenta(QProcess &p)
{
#ifdef Q_OS_UNIX
    p.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(126);
    });
#else
    Q_UNUSED(p);
#endif
}

void permisos(const QString &ruta, int modo)
{
#ifdef Q_OS_UNIX
    QVERIFY(::chmod(QFile::encodeName(ruta).constData(), mode_t(modo)) == 0);
#else
    Q_UNUSED(ruta);
    Q_UNUSED(modo);
#endif
}

// Ends a program a test left running.
void terminar(QProcess &p)
{
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(60000);
    }
}

} // namespace

class TstInstanceLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In one process: the second lock on the same database is refused until the first goes.
    void secondLockIsRefused()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("databases/quorvex.db"));
        QCOMPARE(InstanceLock::lockPathFor(db), db + QStringLiteral(".lock"));
        auto primero = std::make_unique<InstanceLock>(db);
        QCOMPARE(primero->acquire(), InstanceLock::Result::Acquired);
        QVERIFY(QFile::exists(InstanceLock::lockPathFor(db)));
        InstanceLock segundo(db);
        QCOMPARE(segundo.acquire(), InstanceLock::Result::HeldByAnother);
        // Another database is another lock.
        InstanceLock otra(dir.filePath(QStringLiteral("otra/quorvex.db")));
        QCOMPARE(otra.acquire(), InstanceLock::Result::Acquired);
        primero.reset();
        QVERIFY(!QFile::exists(InstanceLock::lockPathFor(db)));
        QCOMPARE(segundo.acquire(), InstanceLock::Result::Acquired);
    }

    // A lock file that no running program holds is taken over at once, whatever it holds: one a
    // start stopped between creating and writing it (empty), one with anything in it, one naming
    // a process that is running (an older program's form: the process number decides nothing).
    void lockFilesNobodyHoldsAreTakenOver_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("vacío") << QByteArray();
        static const char basura[] = "\x00\xff\xfe basura \n\n\n";
        QTest::newRow("basura") << QByteArray(basura, sizeof basura - 1);
        QTest::newRow("nombra un proceso que corre")
            << (QByteArray::number(QCoreApplication::applicationPid()) + "\nQuorvex Workshop\n" +
                QSysInfo::machineHostName().toUtf8() + "\n");
    }

    void lockFilesNobodyHoldsAreTakenOver()
    {
        QFETCH(QByteArray, contenido);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("databases/quorvex.db"));
        QVERIFY(QDir().mkpath(QFileInfo(db).absolutePath()));
        QFile archivo(InstanceLock::lockPathFor(db));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
        archivo.close();

        InstanceLock bloqueo(db);
        QCOMPARE(bloqueo.acquire(0), InstanceLock::Result::Acquired);
        QVERIFY(bloqueo.isHeld());
        // Held now: another lock on it waits in vain.
        InstanceLock otro(db);
        QCOMPARE(otro.acquire(0), InstanceLock::Result::HeldByAnother);
    }

    // A lock file that cannot be used: the second of two programs would find nothing in its way.
    // In one process: refused with the reason, nothing taken, nothing removed.
    void unusableLockFileIsRefused()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("databases/quorvex.db"));
        QVERIFY(QDir().mkpath(InstanceLock::lockPathFor(db)));
        InstanceLock bloqueo(db);
        QCOMPARE(bloqueo.acquire(0), InstanceLock::Result::Unusable);
        QVERIFY(!bloqueo.isHeld());
        QCOMPARE(bloqueo.mensaje(), inutilizable(InstanceLock::lockPathFor(db), QStringLiteral("es una carpeta")));
        QVERIFY(QFileInfo(InstanceLock::lockPathFor(db)).isDir());
    }

    // The program itself with a lock file it cannot use: it says so, naming the file, and ends
    // without opening the database. Another account's lock file in a folder this account writes
    // could be held by that account's program.
    void unusableLockFileEndsTheProgram_data()
    {
        QTest::addColumn<bool>("otraCuenta");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("una carpeta en su lugar") << false << QStringLiteral("es una carpeta");
        QTest::newRow("archivo de otra cuenta")
            << true << QStringLiteral("no se puede abrir con tu usuario (puede ser de otra cuenta)");
    }

    void unusableLockFileEndsTheProgram()
    {
        QFETCH(bool, otraCuenta);
        QFETCH(QString, motivo);
        if (otraCuenta && !hayOtraCuenta())
            QSKIP("Hace falta ser superusuario para correr el programa como otra cuenta");
        std::optional<ProgramaDeOtraCuenta> copia;
        if (otraCuenta) {
            copia.emplace();
            if (!copia->motivo().isEmpty())
                QSKIP(qPrintable(QStringLiteral("No se puede correr el programa como otra cuenta: ") + copia->motivo()));
        }
        QTemporaryDir dir;
        const QString archivo = QDir(dir.path()).filePath(QStringLiteral("databases/quorvex.db"));
        const QString lock = InstanceLock::lockPathFor(archivo);
        QVERIFY(QDir().mkpath(QFileInfo(archivo).absolutePath()));
        if (otraCuenta) {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            permisos(lock, 0600);
            // Everything else the other account may write: only the lock file is not its own.
            permisos(dir.path(), 0777);
            permisos(QFileInfo(archivo).absolutePath(), 0777);
        } else {
            QVERIFY(QDir().mkpath(lock));
        }

        QProcess p;
        if (otraCuenta) {
            comoOtraCuenta(p);
            arrancar(p, dir.path(), copia->programa(), copia->entorno(QProcessEnvironment::systemEnvironment()));
        } else {
            arrancar(p, dir.path());
        }
        const bool termino = p.waitForFinished(60000);
        const QString salida = QString::fromUtf8(p.readAll());
        terminar(p);
        QVERIFY2(termino, qPrintable(salida));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 3);
        QVERIFY2(salida.contains(QStringLiteral("❌ ") + inutilizable(lock, motivo)), qPrintable(salida));
        QVERIFY2(!salida.contains(QStringLiteral("Iniciando base de datos")), qPrintable(salida));
        QVERIFY(!QFile::exists(archivo));
    }

    // A database this account can only read (its folder and files another account's) opens
    // read-only with the usual notice, whether a lock file is there or not; a second such
    // program is told the first is open, as two writers would be.
    void readOnlyDatabaseOpensReadOnlyOnce_data()
    {
        QTest::addColumn<bool>("conArchivoDeBloqueo");
        QTest::newRow("sin archivo de bloqueo") << false;
        QTest::newRow("con el archivo de bloqueo de la otra cuenta") << true;
    }

    void readOnlyDatabaseOpensReadOnlyOnce()
    {
        QFETCH(bool, conArchivoDeBloqueo);
        if (!hayOtraCuenta())
            QSKIP("Hace falta ser superusuario para correr el programa como otra cuenta");
        ProgramaDeOtraCuenta copia;
        if (!copia.motivo().isEmpty())
            QSKIP(qPrintable(QStringLiteral("No se puede correr el programa como otra cuenta: ") + copia.motivo()));
        QTemporaryDir dir;
        const QString archivo = QDir(dir.path()).filePath(QStringLiteral("databases/quorvex.db"));
        {
            // The database as its owner made it, and the lock file a kill of its program left.
            const QString antes = QDir::currentPath();
            QDir::setCurrent(dir.path());
            SQLiteService::initDB();
            SQLiteService::closeDB();
            QDir::setCurrent(antes);
        }
        if (conArchivoDeBloqueo) {
            QFile f(InstanceLock::lockPathFor(archivo));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("1234\n");
            f.close();
            permisos(InstanceLock::lockPathFor(archivo), 0600);
        }
        permisos(dir.path(), 0755);
        permisos(QFileInfo(archivo).absolutePath(), 0755);
        permisos(archivo, 0644);
        const QByteArray antes = [&] {
            QFile f(archivo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!antes.isEmpty());
        // The other account's home: somewhere it may write.
        QTemporaryDir casa;
        permisos(casa.path(), 0777);

        QProcess primero;
        comoOtraCuenta(primero);
        QProcessEnvironment env = copia.entorno(QProcessEnvironment::systemEnvironment());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), casa.path());
        primero.setProcessEnvironment(env);
        primero.setWorkingDirectory(dir.path());
        primero.setProcessChannelMode(QProcess::MergedChannels);
        primero.start(copia.programa(), {});
        QString salida1;
        QVERIFY2(esperarSalida(primero, salida1, kAbierta), qPrintable(salida1));
        QVERIFY2(esperarSalida(primero, salida1, kSoloLectura), qPrintable(salida1));

        QProcess segundo;
        comoOtraCuenta(segundo);
        segundo.setProcessEnvironment(env);
        segundo.setWorkingDirectory(dir.path());
        segundo.setProcessChannelMode(QProcess::MergedChannels);
        segundo.start(copia.programa(), {});
        const bool termino = segundo.waitForFinished(60000);
        const QString salida2 = QString::fromUtf8(segundo.readAll());
        terminar(segundo);
        terminar(primero);
        QVERIFY2(termino, qPrintable(salida2));
        QCOMPARE(segundo.exitCode(), 2);
        QVERIFY2(salida2.contains(QStringLiteral("⚠️ ") + InstanceLock::kYaAbierto), qPrintable(salida2));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
    }

    // The program started twice on one database: the second start says that the program is
    // already open and ends without opening the file; once the first is gone (even killed, its
    // lock file left behind) the program starts again.
    void secondProgramIsRefused()
    {
        QTemporaryDir dir;
        QProcess primero;
        arrancar(primero, dir.path());
        QString salida1;
        QVERIFY2(esperarSalida(primero, salida1, kAbierta), qPrintable(salida1));
        const QString archivo = QDir(dir.path()).filePath(QStringLiteral("databases/quorvex.db"));
        QVERIFY(QFile::exists(InstanceLock::lockPathFor(archivo)));

        QProcess segundo;
        arrancar(segundo, dir.path());
        QVERIFY(segundo.waitForFinished(120000));
        const QString salida2 = QString::fromUtf8(segundo.readAll());
        QCOMPARE(segundo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo.exitCode(), 2);
        QVERIFY2(salida2.contains(QStringLiteral("⚠️ ") + InstanceLock::kYaAbierto), qPrintable(salida2));
        QVERIFY2(!salida2.contains(QStringLiteral("Iniciando base de datos")), qPrintable(salida2));
        QCOMPARE(primero.state(), QProcess::Running);

        primero.kill();
        QVERIFY(primero.waitForFinished(60000));
        QVERIFY(QFile::exists(InstanceLock::lockPathFor(archivo)));
        QProcess tercero;
        arrancar(tercero, dir.path());
        QString salida3;
        QVERIFY2(esperarSalida(tercero, salida3, kAbierta), qPrintable(salida3));
        tercero.kill();
        tercero.waitForFinished(60000);
    }
};

QTEST_GUILESS_MAIN(TstInstanceLock)
#include "tst_instance_lock.moc"

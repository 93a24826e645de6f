// One running program per database file: the lock beside the database, and the program itself
// started twice on one working folder.
#include "core/database/instance_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The program started offscreen in `dir` (its databases folder below it, HOME inside it too).
void arrancar(QProcess &p, const QString &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUORVEX_EXE), {});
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
        QTest::newRow("basura") << QByteArray("\x00\xff\xfe basura \n\n\n", 16);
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

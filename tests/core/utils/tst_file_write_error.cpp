// Why a file could not be written, as the user reads it.
#include "core/utils/file_write_error.h"

#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

class TstFileWriteError : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The system's "no space left on device" (here the device that is always full).
    void fullDevice()
    {
        QFile lleno(QStringLiteral("/dev/full"));
        if (!lleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no always-full device on this system");
        QCOMPARE(lleno.write(QByteArray(4096, 'x')), qint64(-1));
        QCOMPARE(FileWriteError::motivo(lleno, 4096), FileWriteError::kDiscoLleno);
    }

    // More bytes than the disk has free is a full disk too, whatever the device said.
    void moreThanTheDiskHolds()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("x.jpg")));
        // A machine whose mounts cannot be read (a bare chroot) gives no free space to compare.
        const QStorageInfo disco(dir.path());
        if (!disco.isValid() || !disco.isReady() || disco.bytesAvailable() < 0)
            QSKIP("the free space of the temporary folder cannot be read here");
        QCOMPARE(FileWriteError::motivo(f, std::numeric_limits<qint64>::max() / 2), FileWriteError::kDiscoLleno);
    }

    // Any other failure keeps the device's own reason.
    void otherFailuresKeepTheirReason()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("falta/x.jpg")));
        QVERIFY(!f.open(QIODevice::WriteOnly));
        QCOMPARE(FileWriteError::motivo(f, 10), f.errorString());
        QVERIFY(!f.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstFileWriteError)
#include "tst_file_write_error.moc"

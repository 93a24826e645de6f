// The backup file reader on any bytes: the full read with its decoded payload, and the read of
// the metadata alone. A payload is written only whole, and then as long as the scan says.
#include "core/utils/app_error.h"
#include "modules/configuracion/services/backup_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("f.quorvbackup"));
    static const QString payload = dir.filePath(QStringLiteral("payload.db"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    QFile::remove(payload);
    try {
        const BackupFile::Scan scan = BackupFile::read(path, payload);
        if (scan.payloadWritten != QFileInfo::exists(payload))
            std::abort();
        if (scan.payloadWritten && QFileInfo(payload).size() != scan.payloadSize)
            std::abort();
    } catch (const AppError &) {
        if (QFileInfo::exists(payload))
            std::abort();
    }
    try {
        (void)BackupFile::readMetadata(path);
    } catch (const AppError &) {
    }
    return 0;
}

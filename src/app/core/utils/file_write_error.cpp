#include "core/utils/file_write_error.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace FileWriteError {

QString motivo(const QFileDevice &file, qint64 bytes)
{
    // Qt reports "no space left on device" as a resource error; QSaveFile's commit sometimes
    // loses the reason, so the free space of the folder decides as well.
    if (file.error() == QFileDevice::ResourceError)
        return kDiscoLleno;
    const QStorageInfo disco(QFileInfo(file.fileName()).absolutePath());
    if (disco.isValid() && disco.isReady() && disco.bytesAvailable() >= 0 &&
        disco.bytesAvailable() < std::max<qint64>(bytes, 0) + 64 * 1024)
        return kDiscoLleno;
    const QString texto = file.errorString();
    return texto.isEmpty() || texto == QLatin1String("Unknown error") ? QStringLiteral("no se pudo escribir el archivo")
                                                                       : texto;
}

} // namespace FileWriteError

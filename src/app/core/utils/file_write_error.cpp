#include "core/utils/file_write_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace FileWriteError {

namespace {

bool sinEspacio(const QString &carpeta, qint64 bytes)
{
    const QStorageInfo disco(carpeta);
    return disco.isValid() && disco.isReady() && disco.bytesAvailable() >= 0 &&
           disco.bytesAvailable() < std::max<qint64>(bytes, 0) + 64 * 1024;
}

// The folder exists and this account may not write in it (access() also says so for an
// administrator on a read-only disk or a folder marked immutable).
bool sinEscritura(const QString &carpeta)
{
    const QFileInfo info(carpeta);
    if (!info.isDir())
        return false;
    const QStorageInfo disco(carpeta);
    return !info.isWritable() || (disco.isValid() && disco.isReadOnly());
}

} // namespace

QString motivo(const QFileDevice &file, qint64 bytes)
{
    // Qt reports "no space left on device" as a resource error; QSaveFile's commit sometimes
    // loses the reason, so the free space of the folder decides as well.
    if (file.error() == QFileDevice::ResourceError)
        return kDiscoLleno;
    if (sinEspacio(QFileInfo(file.fileName()).absolutePath(), bytes))
        return kDiscoLleno;
    const QString texto = file.errorString();
    return texto.isEmpty() || texto == QLatin1String("Unknown error") ? QStringLiteral("no se pudo escribir el archivo")
                                                                       : texto;
}

QString carpetaSinEscritura(const QString &carpeta)
{
    return QStringLiteral("No se puede escribir en la carpeta «%1»; revisá sus permisos.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(carpeta)));
}

std::optional<QString> deAlmacenamiento(const QFileDevice &file, qint64 bytes)
{
    if (motivo(file, bytes) == kDiscoLleno)
        return kDiscoLleno;
    return deAlmacenamiento(file.fileName(), bytes);
}

std::optional<QString> deAlmacenamiento(const QString &path, qint64 bytes)
{
    const QString carpeta = QFileInfo(path).absolutePath();
    if (sinEspacio(carpeta, bytes))
        return kDiscoLleno;
    if (sinEscritura(carpeta))
        return carpetaSinEscritura(carpeta);
    return std::nullopt;
}

} // namespace FileWriteError

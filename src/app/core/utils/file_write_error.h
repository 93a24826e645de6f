#pragma once

#include <QFileDevice>
#include <QString>

// Why writing a file failed, in words a user can act on. A full disk says so: the system's own
// text is then often just "Unknown error". Any other failure keeps the device's message.
namespace FileWriteError {

inline const QString kDiscoLleno =
    QStringLiteral("No hay espacio en el disco para guardar el archivo; liberá espacio y probá de nuevo.");

// `bytes`: what the write needed (0 when unknown).
QString motivo(const QFileDevice &file, qint64 bytes = 0);

} // namespace FileWriteError

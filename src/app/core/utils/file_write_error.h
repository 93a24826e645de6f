#pragma once

#include <QFileDevice>
#include <QString>

#include <optional>

// Why writing a file failed, in words a user can act on. A full disk says so: the system's own
// text is then often just "Unknown error". Any other failure keeps the device's message.
namespace FileWriteError {

inline const QString kDiscoLleno =
    QStringLiteral("No hay espacio en el disco para guardar el archivo; liberá espacio y probá de nuevo.");

// `bytes`: what the write needed (0 when unknown).
QString motivo(const QFileDevice &file, qint64 bytes = 0);

// "No se puede escribir en la carpeta «/ruta/completa»; revisá sus permisos."
QString carpetaSinEscritura(const QString &carpeta);

// The one sentence for a file that could not be created or written because of where it goes:
// kDiscoLleno for a full disk, carpetaSinEscritura for a folder this account may not write (its
// permissions, a read-only disk). None for any other failure, which the caller words itself.
// Neither carries the system's text or the name of a temporary file.
std::optional<QString> deAlmacenamiento(const QFileDevice &file, qint64 bytes = 0);
// The same for a file at `path` that could not be written for a reason the caller did not keep
// (a library that wrote it): only a full disk or a folder that cannot be written are told.
std::optional<QString> deAlmacenamiento(const QString &path, qint64 bytes = 0);

} // namespace FileWriteError

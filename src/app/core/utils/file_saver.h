#pragma once

#include <QByteArray>
#include <QString>

// Writes the files the program hands to the user (exports, templates): through a temporary file
// beside the target that is renamed into place only when every byte is written, so a failure
// never leaves half a file, nor touches an earlier file of the same name.
class FileSaver {
public:
    FileSaver() = delete;

    // Creates the folder when missing and writes `bytes` to `path`, replacing a file of that
    // name. Throws AppError with FileWriteError's one sentence for a full disk or a folder that
    // cannot be written, otherwise "No se pudo guardar el archivo: <why>" with the reason in Spanish.
    static void save(const QString &path, const QByteArray &bytes);
};

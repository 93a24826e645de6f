#pragma once

#include <QFile>
#include <QString>

// Opens a file that comes from outside (an import, a backup) for reading, and only when it is a
// regular file no bigger than a bound: a named pipe, socket or device would block a read for
// ever or never end, and a folder cannot be read at all.
class RegularFile {
public:
    enum class Status { Ok, Missing, Folder, NotRegular, TooLarge, Unreadable };

    // Opens `file` (its file name set) read-only. On Ok the file is open and `size` holds its
    // size; otherwise it stays closed and `errorText` (when given) holds the system's reason for
    // Unreadable.
    static Status open(QFile &file, qint64 maxBytes, qint64 *size = nullptr, QString *errorText = nullptr);

    // Reads the whole open file, in pieces, never more than `maxBytes` (one byte more tells that
    // it grew past the bound after it was opened). Empty with `ok` false on a read error.
    static QByteArray readAll(QFile &file, qint64 maxBytes, bool *ok);
};

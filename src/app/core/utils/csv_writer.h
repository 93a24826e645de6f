#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The one CSV writing of every file the program writes (RFC 4180), which CsvReader reads back:
// fields separated by `separator` ("," unless said otherwise); a field holding the separator, a
// double quote, a CR or an LF is enclosed in double quotes with inner quotes doubled (line
// breaks inside it are kept as they are), any other field is written unchanged; records are
// joined by CR LF with no line end after the last one; the bytes are UTF-8 without byte-order
// mark.
class CsvWriter {
public:
    static QString quoteField(const QString &field, QChar separator = u',');
    static QString formatRecord(const QStringList &fields, QChar separator = u',');
    static QString format(const QList<QStringList> &records, QChar separator = u',');
    // format() as UTF-8 without byte-order mark.
    static QByteArray encode(const QList<QStringList> &records, QChar separator = u',');
    // Writes encode() through FileSaver (a temporary file renamed into place), replacing an
    // existing file. Throws AppError "No se pudo guardar el archivo: …" when it cannot be written.
    static void writeFile(const QString &path, const QList<QStringList> &records);
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// CSV writing that CsvReader reads back: fields separated by ","; a field holding a comma, a
// double quote, a CR or an LF is enclosed in double quotes with inner quotes doubled, any other
// field is written unchanged; records are joined by CR LF with no line end after the last one;
// the bytes are UTF-8 without byte-order mark.
class CsvWriter {
public:
    static QString quoteField(const QString &field);
    static QString formatRecord(const QStringList &fields);
    static QString format(const QList<QStringList> &records);
    // format() as UTF-8 without byte-order mark.
    static QByteArray encode(const QList<QStringList> &records);
    // Writes encode() through a temporary file renamed into place, replacing an existing file.
    // Throws AppError when the file cannot be written.
    static void writeFile(const QString &path, const QList<QStringList> &records);
};

/*
 * Turns records into CSV in layers: quoteField decides on quotes for one field, formatRecord and
 * format join the results, encode makes the bytes and writeFile saves them.
 */
#include "core/utils/csv_writer.h"

#include "core/utils/file_saver.h"

QString CsvWriter::quoteField(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(u'"') || field.contains(u'\r') ||
                             field.contains(u'\n');
    if (!needsQuotes)
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled as
    // well: a"b becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvWriter::formatRecord(const QStringList &fields, QChar separator)
{
    QString line;
    // A record without fields gives an empty line, which CsvReader reads back as one empty field.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += quoteField(fields[i], separator);
    }
    return line;
}

QString CsvWriter::format(const QList<QStringList> &records, QChar separator)
{
    QString text;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += formatRecord(records[i], separator);
    }
    return text;
}

QByteArray CsvWriter::encode(const QList<QStringList> &records, QChar separator)
{
    return format(records, separator).toUtf8();
}

void CsvWriter::writeFile(const QString &path, const QList<QStringList> &records)
{
    // No separator is passed, so files written here use the comma.
    FileSaver::save(path, encode(records));
}

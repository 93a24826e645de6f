#include "core/utils/csv_writer.h"

#include "core/utils/app_error.h"
#include "core/utils/tabular_data.h"

#include <QSaveFile>

QString CsvWriter::quoteField(const QString &field)
{
    const bool needsQuotes =
        field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvWriter::formatRecord(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += quoteField(fields[i]);
    }
    return line;
}

QString CsvWriter::format(const QList<QStringList> &records)
{
    QString text;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += formatRecord(records[i]);
    }
    return text;
}

QByteArray CsvWriter::encode(const QList<QStringList> &records)
{
    return format(records).toUtf8();
}

void CsvWriter::writeFile(const QString &path, const QList<QStringList> &records)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("No se pudo crear el archivo %1: %2")
                           .arg(TabularData::quotedName(path), file.errorString()));
    const QByteArray bytes = encode(records);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("No se pudo escribir el archivo %1: %2")
                           .arg(TabularData::quotedName(path), file.errorString()));
}

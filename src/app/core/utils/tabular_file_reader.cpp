#include "core/utils/tabular_file_reader.h"

#include "core/utils/app_error.h"
#include "core/utils/csv_reader.h"
#include "core/utils/xls_reader.h"
#include "core/utils/xlsx_reader.h"

#include <QFile>
#include <QFileInfo>

TabularFileReader::Format TabularFileReader::formatOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return Format::Unknown;
    const QString ext = name.mid(dot + 1).toLower();
    if (ext == QStringLiteral("csv"))
        return Format::Csv;
    if (ext == QStringLiteral("xlsx"))
        return Format::Xlsx;
    if (ext == QStringLiteral("xls"))
        return Format::Xls;
    return Format::Unknown;
}

TabularRows TabularFileReader::read(const QString &path, int sheetIndex)
{
    const Format format = formatOf(path);
    const QString name = TabularData::quotedName(path);
    if (format == Format::Unknown)
        throw AppError(QStringLiteral("El archivo %1 no tiene un formato compatible; los formatos admitidos son "
                                      ".xlsx, .xls y .csv")
                           .arg(name));
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        throw AppError(QStringLiteral("No se encontró el archivo %1").arg(name));
    if (info.size() == 0)
        return {};

    if (format == Format::Csv) {
        TabularRows rows;
        const QList<QStringList> records = CsvReader::readFile(path);
        rows.reserve(records.size());
        for (const QStringList &record : records) {
            TabularRow row;
            row.reserve(record.size());
            for (const QString &field : record)
                row.append(QVariant(field));
            rows.append(std::move(row));
        }
        return rows;
    }

    // Pick the workbook reader by the file's signature rather than trusting the extension.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(name, file.errorString()));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith("PK"))
        return XlsxReader(path).readSheet(sheetIndex);
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return XlsReader(path).readSheet(sheetIndex);
    throw AppError(QStringLiteral("El archivo %1 no es un libro de Excel válido (.xlsx o .xls)").arg(name));
}

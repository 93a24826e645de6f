/*
 * Turns a tabular file into rows by handing its path to one of three readers. The extension
 * settles whether the file is accepted and whether it is CSV; for the workbook formats the first
 * bytes then pick the reader.
 */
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
    // "datos" has no dot and is Unknown; "ventas.2024.XLSX" is cut at its last dot and gives
    // "xlsx".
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

TabularRows TabularFileReader::read(const QString &path, int sheetIndex, qint64 maxRows)
{
    const Format format = formatOf(path);
    const QString name = TabularData::quotedName(path);
    if (format == Format::Unknown)
        throw AppError(QStringLiteral("El archivo %1 no tiene un formato compatible; los formatos admitidos son "
                                      ".xlsx, .xls y .csv")
                           .arg(name));
    if (format == Format::Csv)
        return CsvReader::readRows(path, maxRows);

    // Pick the workbook reader by the file's signature rather than trusting the extension.
    QFile file(path);
    // An empty file leaves here with no rows; further down it would match neither signature and
    // raise the error.
    if (TabularData::openFile(file, TabularLimits::kMaxFileBytes) == 0)
        return {};
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith("PK"))
        return XlsxReader(path).readSheet(sheetIndex, maxRows);
    // Equality needs all eight bytes, so a shorter file cannot match.
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return XlsReader(path).readSheet(sheetIndex, maxRows);
    throw AppError(QStringLiteral("El archivo %1 no es un libro de Excel válido (.xlsx o .xls)").arg(name));
}

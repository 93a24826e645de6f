/*
 * Turns a spreadsheet file into rows of cells and single cells into text, with no state between
 * calls; values read by position come back trimmed or as none, header texts as they stand.
 */
#include "modules/clientes/services/import_export_service_v2.h"

#include "core/utils/tabular_file_reader.h"

TabularRows ImportExportServiceV2::leerFilas(const QString &filePath)
{
    if (TabularFileReader::formatOf(filePath) == TabularFileReader::Format::Unknown)
        return {};
    return TabularFileReader::read(filePath);
}

std::optional<QString> ImportExportServiceV2::_getValueAtIndex(const TabularRow &row, std::optional<int> columnIndex)
{
    // Checked before the cell is touched: index 3 in a row of three cells gives none.
    if (!columnIndex || *columnIndex < 0 || *columnIndex >= row.size())
        return std::nullopt;
    const QVariant &cell = row[*columnIndex];
    if (!cell.isValid() || cell.isNull())
        return std::nullopt;
    const QString text = TabularData::cellText(cell).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QStringList ImportExportServiceV2::textosEncabezado(const TabularRow &row)
{
    QStringList headers;
    headers.reserve(row.size());
    for (const QVariant &cell : row)
        headers.append(TabularData::cellText(cell));
    return headers;
}

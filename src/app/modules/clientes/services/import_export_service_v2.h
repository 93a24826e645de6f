#pragma once

#include "core/utils/tabular_data.h"

#include <QString>
#include <QStringList>
#include <optional>

// The customer spreadsheet service. This part reads files into rows of cells and reads single
// cells; the product import reads its cells through _getValueAtIndex as well. All operations are
// static and synchronous: callers run the file reading off the UI thread.
class ImportExportServiceV2 {
public:
    // The rows of the file at `filePath`, by the text after the last "." of its name,
    // lower-cased: "csv" is read as CSV (every cell text), "xlsx" and "xls" as a workbook (its
    // first sheet); any other kind gives no rows, and so does an empty file. Throws AppError when
    // the file cannot be read or decoded.
    static TabularRows leerFilas(const QString &filePath);

    // The cell at `columnIndex` of `row` as trimmed text (TabularData::cellText); none when the
    // index is none or not a position of the row, when the cell is empty, or when its text is blank.
    static std::optional<QString> _getValueAtIndex(const TabularRow &row, std::optional<int> columnIndex);

    // The header texts of a row: each cell's text form, unchanged; an empty cell gives "".
    static QStringList textosEncabezado(const TabularRow &row);
};

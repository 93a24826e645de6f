#pragma once

#include "core/utils/tabular_data.h"

#include <QString>

// Reads the rows of cells of a ".csv", ".xlsx" or ".xls" file, chosen by the file's extension.
// A workbook file (".xlsx" or ".xls") goes to XlsxReader or XlsReader by its content, so a
// workbook saved under the other extension still reads. CSV cells are always text. Only regular
// files are read, within the bounds of TabularLimits.
// Runs synchronously: callers keep it off the UI thread.
class TabularFileReader {
public:
    enum class Format { Csv, Xlsx, Xls, Unknown };

    // The format named by the text after the last "." of the file name, lower-cased.
    static Format formatOf(const QString &path);

    // The rows of the file (for a workbook, of the sheet at `sheetIndex`, the first by default);
    // with `maxRows`, only that many from the top, and the rest of the file is not read (an
    // analysis that shows the first rows). An empty file (0 bytes) gives no rows. Throws AppError
    // with a Spanish message for an unknown extension, a missing, unreadable, damaged or
    // oversized file, a missing sheet, or cells that would pass the file's memory budget.
    static TabularRows read(const QString &path, int sheetIndex = 0, qint64 maxRows = TabularLimits::kAllRows);
};

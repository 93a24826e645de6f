#pragma once

#include "core/utils/tabular_data.h"

#include <QString>
#include <QStringList>
#include <memory>

// Reads the cells of a legacy binary Excel workbook (.xls, BIFF) through FreeXL.
//
// A sheet reads like XlsxReader's: a rectangular grid from A1 to the last row and column that
// hold a value, a null QVariant for an empty cell. FreeXL hands over whole numbers (qint64),
// reals (double), text (QString), and dates, date-times and times by their number format (QDate,
// QDateTime in UTC, QTime); a formula reads as the result the file stores. Failures (not an XLS
// file, damaged, password-protected, missing sheet, grid too large) throw AppError with a Spanish
// message.
class XlsReader {
public:
    explicit XlsReader(const QString &path);
    XlsReader(XlsReader &&) noexcept;
    XlsReader &operator=(XlsReader &&) noexcept;
    ~XlsReader();

    // Sheet names in the workbook's order.
    QStringList sheetNames() const;
    // Rows of the sheet at `index` in the workbook's order (0 is the first sheet).
    TabularRows readSheet(int index = 0) const;
    // Rows of the sheet with exactly this name.
    TabularRows readSheet(const QString &name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

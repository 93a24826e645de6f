#pragma once

#include "core/utils/tabular_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// Reads the cells of an Office Open XML workbook (.xlsx): the package is opened with minizip's
// unzip API and each part is parsed with QXmlStreamReader as it inflates, so neither the file nor
// a part is held whole. The shared strings are read once, with the first sheet read.
//
// A sheet reads as a rectangular grid from A1 to the last row and column that hold a value;
// every row is as long as the widest one and a cell without a value is a null QVariant. Cell
// values keep their kind (see TabularRow): shared and inline strings are text, numbers are
// qint64 when written as plain digits and double otherwise, booleans are bool, numbers under a
// date or time format become QDate, QDateTime (UTC) or QTime, and a formula reads as its cached
// result (none when the file carries no result). Error cells read as their text ("#DIV/0!").
//
// A sheet and its shared strings must not unpack to more than TabularLimits::kMaxDecodedBytes
// (checked from the package's index before anything is inflated), and their texts and cells are
// charged to a TabularBudget as they are made. A part whose XML nests deeper than 32 elements is
// refused as it is read (a workbook nests a dozen at most). "_xHHHH_" escapes are decoded; a
// surrogate without its partner makes the cell that shows it an error of the file.
//
// Every failure (not a zip, damaged or truncated package, oversized part, missing sheet, invalid
// XML, grid too large, too much data) throws AppError with a Spanish message; nothing is
// evaluated or executed.
class XlsxReader {
public:
    // Loads the file and its workbook structure (sheets, shared strings, styles).
    explicit XlsxReader(const QString &path);
    // Same from bytes already in memory; `name` (a file name) only serves the messages.
    static XlsxReader fromBytes(const QByteArray &bytes, const QString &name = QString());

    XlsxReader(XlsxReader &&) noexcept;
    XlsxReader &operator=(XlsxReader &&) noexcept;
    ~XlsxReader();

    // Sheet names in the workbook's order.
    QStringList sheetNames() const;
    // Rows of the sheet at `index` in the workbook's order (0 is the first sheet); with
    // `maxRows`, only that many rows from the top (the grid as wide as they are).
    TabularRows readSheet(int index = 0, qint64 maxRows = TabularLimits::kAllRows) const;
    // Rows of the sheet with exactly this name.
    TabularRows readSheet(const QString &name) const;

private:
    struct Impl;
    explicit XlsxReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

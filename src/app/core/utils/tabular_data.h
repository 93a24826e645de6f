#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// One row of a spreadsheet or CSV file: a cell is a null QVariant when empty, otherwise
// QString (text), qint64 (whole number), double (real number), bool, QDate (date),
// QDateTime in UTC (date and time) or QTime (time of day).
using TabularRow = QList<QVariant>;
using TabularRows = QList<TabularRow>;

// Bounds that keep a damaged or hostile file from exhausting memory.
struct TabularLimits {
    // Largest file the readers load (CSV, XLSX, XLS).
    static constexpr qint64 kMaxFileBytes = 200LL * 1024 * 1024;
    // Largest uncompressed part of an XLSX package.
    static constexpr qint64 kMaxEntryBytes = 200LL * 1024 * 1024;
    // Largest grid (rows x columns) a sheet or CSV file may give.
    static constexpr qint64 kMaxCells = 4'000'000;
};

// Helpers shared by the tabular readers.
class TabularData {
public:
    // The text form of a cell: text as is; a whole number (also a real without a fraction) as its
    // digits; any other real as its shortest round-trip form; a boolean "true" or "false"; a date
    // or date and time as the ISO-8601 instant in UTC with milliseconds and "Z"; a time as
    // HH:mm:ss. An empty cell gives the empty text.
    static QString cellText(const QVariant &cell);

    // The digits of a whole real, or its shortest round-trip form.
    static QString numberText(double value);

    // Reads a whole file for a reader, refusing a missing, unreadable or oversized one.
    // Throws AppError with a Spanish message.
    static QByteArray readFile(const QString &path);

    // «name» of a path for messages.
    static QString quotedName(const QString &path);

    // "12,5 MB" style size for messages.
    static QString megabytes(qint64 bytes);

    // Throws the "too large" error when rows x columns passes kMaxCells.
    static void checkGrid(qint64 rows, qint64 columns, const QString &what);
};

// Collects the cells of a sheet by position and hands them over as a rectangular grid from A1 to
// the last row and column that hold a value, every row padded with empty cells.
class TabularGrid {
public:
    // `what` names the sheet in the "too large" message ("La hoja «Datos»").
    explicit TabularGrid(QString what) : m_what(std::move(what)) {}

    // Places a value at a zero-based position; a null value is ignored. Throws AppError when the
    // grid would pass TabularLimits::kMaxCells.
    void set(qint64 row, qint64 column, QVariant value);
    bool hasValue(qint64 row, qint64 column) const;
    TabularRows take();

private:
    QString m_what;
    TabularRows m_rows;
    qint64 m_lastRow = -1;
    qint64 m_lastColumn = -1;
};

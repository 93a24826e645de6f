#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// One row of a spreadsheet or CSV file: a cell is a null QVariant when empty, otherwise
// QString (text), qint64 (whole number), double (real number), bool, QDate (date),
// QDateTime in UTC (date and time) or QTime (time of day).
using TabularRow = QList<QVariant>;
using TabularRows = QList<TabularRow>;

// Bounds that keep a damaged or hostile file from exhausting memory, time or disk. A workshop's
// largest real file (50 000 customers, 20 000 products) decodes to some 25 MB of text.
struct TabularLimits {
    // Largest workbook file the readers open (XLSX, XLS; pictures make them big on disk).
    static constexpr qint64 kMaxFileBytes = 200LL * 1024 * 1024;
    // Largest decoded text of one file: a CSV file's size; the unpacked sheet and shared strings
    // of an XLSX (also the limit of any one part of the package); the cells an XLS gives.
    static constexpr qint64 kMaxDecodedBytes = 64LL * 1024 * 1024;
    // Largest grid (rows x columns) a sheet or CSV file may give.
    static constexpr qint64 kMaxCells = 4'000'000;
    // Memory the decoded cells of one file may take: this many bytes per decoded byte, plus a
    // floor for small files, never more than the cap (see TabularBudget).
    static constexpr qint64 kMemoryPerDecodedByte = 8;
    static constexpr qint64 kMemoryFloorBytes = 16LL * 1024 * 1024;
    static constexpr qint64 kMaxMemoryBytes = 256LL * 1024 * 1024;
    // "Read every row" for the readers' row limits.
    static constexpr qint64 kAllRows = -1;
};

// The memory that the cells of one file may take, charged before each text, cell or row is made,
// so that a small file that expands into millions of cells or huge texts is refused before it
// takes the memory. The charges follow what Qt keeps per value (a QVariant per cell, a QString
// header and two bytes per character of text, a list per row).
class TabularBudget {
public:
    // `decodedBytes`: the file's decoded size; `what` names it in the message ("El archivo «x.csv»").
    TabularBudget(qint64 decodedBytes, QString what);

    static qint64 limitFor(qint64 decodedBytes);

    // Throws AppError when the charge passes the limit.
    void chargeText(qint64 length) { charge(kTextBytes + 2 * length); }
    void chargeCells(qint64 count) { charge(kCellBytes * count); }
    void chargeRows(qint64 count) { charge(kRowBytes * count); }
    // Memory already taken by values made earlier that the new ones will be used with.
    void chargeBytes(qint64 bytes) { charge(bytes); }

    qint64 used() const { return m_used; }
    qint64 limit() const { return m_limit; }

    static constexpr qint64 kTextBytes = 32;
    static constexpr qint64 kCellBytes = 32;
    static constexpr qint64 kRowBytes = 64;

private:
    void charge(qint64 bytes)
    {
        m_used += bytes;
        if (m_used > m_limit)
            exceeded();
    }
    [[noreturn]] void exceeded() const;

    qint64 m_limit;
    qint64 m_used = 0;
    QString m_what;
};

// Long reads give up when the program quits, which waits for its worker threads: the readers ask
// between pieces of work, and a read given up throws AppError. Once asked, every read gives up.
class TabularStop {
public:
    static void request();
    // Reads may run again (for tests).
    static void clear();
    static bool requested();
    // Throws the AppError of a read given up when a stop was asked for.
    static void check();
};

// Helpers shared by the tabular readers.
class TabularData {
public:
    // The text form of a cell: text as is; a whole number (also a real without a fraction) as its
    // digits; any other real as its shortest round-trip form; a boolean "true" or "false"; a date
    // or date and time as the ISO-8601 instant in UTC with milliseconds and "Z"; a time as
    // HH:mm:ss. An empty cell gives the empty text.
    static QString cellText(const QVariant &cell);

    // The cell at `columnIndex` of `row` as trimmed text (cellText); none when the index is none
    // or not a position of the row, when the cell is empty, or when its text is blank (shows
    // nothing: TextFold::enBlanco). The cell
    // reader of the customer and the product imports.
    static std::optional<QString> valueAtIndex(const TabularRow &row, std::optional<int> columnIndex);

    // The digits of a whole real, or its shortest round-trip form.
    static QString numberText(double value);

    // Reads a whole file for a reader, refusing a missing, unreadable or oversized one, and
    // anything that is not a regular file. Throws AppError with a Spanish message.
    static QByteArray readFile(const QString &path, qint64 maxBytes = TabularLimits::kMaxFileBytes);

    // Opens a file for a reader under the same rules, answering its size. Throws AppError.
    static qint64 openFile(QFile &file, qint64 maxBytes);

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
    // The cells and rows it makes are charged to `budget` when one is given (their texts are the
    // caller's to charge, as a shared text is made once for many cells).
    explicit TabularGrid(QString what, TabularBudget *budget = nullptr) : m_what(std::move(what)), m_budget(budget) {}

    // Places a value at a zero-based position; a null value is ignored. Throws AppError when the
    // grid would pass TabularLimits::kMaxCells or the budget.
    void set(qint64 row, qint64 column, QVariant value);
    bool hasValue(qint64 row, qint64 column) const;
    // The rows that hold or precede a value.
    qint64 rowCount() const { return m_lastRow + 1; }
    TabularRows take();

private:
    QString m_what;
    TabularBudget *m_budget;
    TabularRows m_rows;
    qint64 m_lastRow = -1;
    qint64 m_lastColumn = -1;
    qint64 m_made = 0; // cells made so far, padding included
};

#pragma once

#include "core/utils/tabular_data.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// RFC 4180 CSV reading. Fields are separated by ","; a field that starts with a double quote is
// quoted: inside it a doubled quote stands for one, and separators and line breaks belong to the
// field. A record ends at CR LF, LF or CR outside quotes; a line end at the very end of the text
// adds no record, and an empty line is a record with one empty field. Malformed quoting is read
// leniently (text after a closing quote is kept; an unclosed quote runs to the end). Every field
// stays text: "007" stays "007".
class CsvReader {
public:
    // readRows decodes and splits the file in pieces of this many bytes.
    static constexpr qint64 kReadPiece = 256 * 1024;

    // Splits decoded text into records. Throws AppError past TabularLimits::kMaxCells fields.
    static QList<QStringList> parse(QStringView text);

    // Decodes UTF-8 (a leading byte-order mark is dropped) and parses. Throws AppError when the
    // bytes are not valid UTF-8 or hold a NUL byte, naming UTF-16 when they look like it (with or
    // without its byte-order mark).
    static QList<QStringList> decode(const QByteArray &bytes);

    // Reads and decodes a whole file. Throws AppError (missing, unreadable, too large, not UTF-8).
    static QList<QStringList> readFile(const QString &path);

    // The records of a file as rows of text cells, at most `maxRows` of them (all with
    // TabularLimits::kAllRows). The file is decoded and split a piece at a time, so only the cells
    // are held, and they are charged to a TabularBudget of the file. Throws AppError as readFile,
    // and when the cells would pass the budget.
    static TabularRows readRows(const QString &path, qint64 maxRows = TabularLimits::kAllRows);
};

#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// Spreadsheet number formats as far as the readers need them: whether a number shows a date, a
// time or both, and the date-serial conversion.
class NumberFormat {
public:
    enum class Kind { Number, Date, Time, DateTime };

    // Kind of a format code such as "d/m/yyyy" or "[h]:mm". Quoted text, escaped characters,
    // colours, locales and conditions in brackets are skipped; elapsed-time formats are
    // durations and stay numbers. The first section decides.
    static Kind ofCode(const QString &code);
    // Kind of one of the built-in format ids (14-22, 27-36, 45-47, 50-58 show dates or times).
    static Kind ofBuiltin(int id);
    // A date serial (days since 1899-12-30 in the 1900 system, counting Excel's 1900-02-29, or
    // since 1904-01-01) as QDate, QDateTime in UTC or QTime; none when out of range.
    static std::optional<QVariant> dateCell(double serial, Kind kind, bool date1904);
};

/*
 * Sorts a spreadsheet number format, given as code text or as a built-in id, into number, date,
 * time or both, and turns a serial into the matching Qt value. The Kind from either classifier is
 * what dateCell takes to choose between QDate, QTime and QDateTime; Number makes it answer
 * nothing. No state is kept between calls.
 */
#include "core/utils/number_format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <cmath>

namespace {
constexpr qint64 kMaxSerial = 2958465; // 9999-12-31
}

NumberFormat::Kind NumberFormat::ofCode(const QString &code)
{
    bool date = false, time = false, month = false, elapsed = false;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? n : close;
            continue;
        }
        // Each of these takes the next character with it, so the d in \d is literal text and not a
        // day.
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QString inner = code.mid(i + 1, (close < 0 ? n : close) - i - 1).toLower();
            // [h], [mm] and [ss] repeat one letter; [Red] does not and is skipped.
            if (!inner.isEmpty() && (inner.count(u'h') == inner.size() || inner.count(u'm') == inner.size() ||
                                     inner.count(u's') == inner.size()))
                elapsed = true;
            i = close < 0 ? n : close;
            continue;
        }
        const QStringView rest = QStringView(code).mid(i);
        if (rest.startsWith(u"general", Qt::CaseInsensitive)) {
            i += 6;
            continue;
        }
        if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
            // Skipped whole, or its m would count as a month.
            i += 4;
            continue;
        }
        if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
            i += 2;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'y':
        case u'd':
            date = true;
            break;
        case u'h':
        case u's':
            time = true;
            break;
        case u'm':
            month = true;
            break;
        default:
            break;
        }
    }
    if (elapsed)
        return Kind::Number;
    // An m means minutes beside h or s and a month otherwise: "mm:ss" is a time, "mmm" a date.
    if (month && !time)
        date = true;
    if (date && time)
        return Kind::DateTime;
    if (date)
        return Kind::Date;
    if (time)
        return Kind::Time;
    return Kind::Number;
}

NumberFormat::Kind NumberFormat::ofBuiltin(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return Kind::Date;
    if ((id >= 18 && id <= 21) || id == 45 || id == 47)
        return Kind::Time;
    if (id == 22)
        return Kind::DateTime;
    return Kind::Number; // 46 is [h]:mm:ss, a duration
}

std::optional<QVariant> NumberFormat::dateCell(double serial, Kind kind, bool date1904)
{
    // Written as !(serial >= 0) so that NaN is refused along with the negatives.
    if (kind == Kind::Number || !(serial >= 0) || serial >= double(kMaxSerial + 1))
        return std::nullopt;
    // Rounded before the split, so a fraction a hair under midnight carries into the next day; 0.5
    // gives 43200000 ms, noon.
    const qint64 totalMs = std::llround(serial * 86400000.0);
    const qint64 days = totalMs / 86400000;
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(totalMs % 86400000));
    // With whole days as well, such as 1.5, a time format goes on to a QDateTime.
    if (kind == Kind::Time && days == 0)
        return QVariant(time);
    QDate date;
    // In the 1900 system serial 59 is 1900-02-28, 60 is held to that same date, and 61 is
    // 1900-03-01.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(days); // past the 1900-02-29 that Excel counts
    else
        date = QDate(1899, 12, 31).addDays(std::min<qint64>(days, 59));
    if (kind == Kind::Date && time.msecsSinceStartOfDay() == 0)
        return QVariant(date);
    return QVariant(QDateTime(date, time, QTimeZone::utc()));
}

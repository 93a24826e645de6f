/*
 * Cuts the helper's byte stream into lines and turns them into sheet names, one grid of cells, and
 * either a failure or an end mark. feed() buffers bytes and passes each finished line to line(),
 * which checks the order of the lines and sends cell lines on to cell(). Anything out of order or
 * malformed throws Broken, after which the object is of no further use. Call takeRows() once
 * complete() is true.
 */
#include "core/utils/xls_helper_answer.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <limits>

namespace {

using XlsHelperProtocol::Reason;
using Broken = XlsHelperAnswer::Broken;

// BIFF8 has 65 536 rows and 256 columns; anything past Excel's own limits is not a cell.
constexpr qint64 kMaxRow = 1048576;
constexpr qint64 kMaxColumn = 16384;

// The switch has no default, so a compiler can warn when a new Reason is not listed here.
bool knownReason(char c)
{
    switch (Reason(c)) {
    case Reason::NotFound:
    case Reason::Memory:
    case Reason::NotBiff:
    case Reason::NoWorkbook:
    case Reason::BadStrings:
    case Reason::Charset:
    case Reason::Crafted:
    case Reason::Password:
    case Reason::Other:
        return true;
    }
    return false;
}

qint64 number(QByteArrayView text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 v = QByteArray::fromRawData(text.data(), text.size()).toLongLong(&ok);
    if (!ok || v < min || v > max || text.startsWith('+'))
        throw Broken{};
    return v;
}

} // namespace

void XlsHelperAnswer::feed(QByteArrayView bytes)
{
    // With "C0 0" pending and " i5\n" arriving, the search starts at byte 4, and the line handed
    // on still starts at byte 0.
    qsizetype from = m_pending.size(); // a line end can only be in what is new
    m_pending.append(bytes);
    qsizetype start = 0;
    for (qsizetype nl = m_pending.indexOf('\n', from); nl >= 0; nl = m_pending.indexOf('\n', start)) {
        line(QByteArrayView(m_pending.constData() + start, nl - start));
        start = nl + 1;
    }
    // What remains is an unfinished line; complete() stays false while there is one.
    m_pending.remove(0, start);
}

void XlsHelperAnswer::line(QByteArrayView text)
{
    if (m_ended || m_failure)
        throw Broken{}; // nothing may follow the last line
    if (!m_header) {
        if (text != QByteArrayView(XlsHelperProtocol::kHeader))
            throw Broken{};
        m_header = true;
        return;
    }
    if (text.isEmpty())
        throw Broken{};
    const QByteArrayView rest = text.sliced(1);
    switch (text[0]) {
    case 'S': {
        QString name;
        // Names must all come before the first cell, because cell() checks the sheet index against
        // them.
        if (m_grid || !XlsHelperProtocol::unescape(rest, &name) || m_names.size() >= 65536)
            throw Broken{};
        m_names.append(name);
        break;
    }
    case 'C':
        cell(rest);
        break;
    case 'E':
        // "Ef" gives code 0 and "Eo 12" gives code 12; "Eo " and "Eo12" are refused.
        if (rest.isEmpty() || !knownReason(rest[0]) || (rest.size() > 1 && (rest[1] != ' ' || rest.size() == 2)))
            throw Broken{};
        m_failure = {Reason(rest[0]), rest.size() > 2 ? int(number(rest.sliced(2), -1000000, 1000000)) : 0};
        break;
    case 'Z':
        if (!rest.isEmpty())
            throw Broken{};
        m_ended = true;
        break;
    default:
        throw Broken{};
    }
}

void XlsHelperAnswer::cell(QByteArrayView text)
{
    if (m_sheetIndex < 0 || m_sheetIndex >= m_names.size())
        throw Broken{};
    // Created at the first cell, when the sheet's name is known for messages.
    if (!m_grid)
        m_grid.emplace(QStringLiteral("La hoja «%1»").arg(m_names[m_sheetIndex]), &m_budget);
    const qsizetype a = text.indexOf(' ');
    const qsizetype b = a < 0 ? -1 : text.indexOf(' ', a + 1);
    if (a < 0 || b < 0 || b + 1 >= text.size())
        throw Broken{};
    // For "3 2 i42" the spaces are at 1 and 3: row 3, column 2, kind "i", value "42".
    const qint64 row = number(text.first(a), 0, kMaxRow - 1);
    const qint64 column = number(text.sliced(a + 1, b - a - 1), 0, kMaxColumn - 1);
    const char kind = text[b + 1];
    const QByteArrayView v = text.sliced(b + 2);
    const QString latin = kind == 's' ? QString() : QString::fromLatin1(v);
    QVariant value;
    switch (kind) {
    case 's': {
        QString s;
        if (!XlsHelperProtocol::unescape(v, &s))
            throw Broken{};
        m_budget.chargeText(s.size());
        value = s;
        break;
    }
    case 'i':
        value = number(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        break;
    case 'f': {
        bool ok = false;
        const double d = latin.toDouble(&ok);
        if (!ok)
            throw Broken{};
        value = d;
        break;
    }
    case 'b':
        if (v != "0" && v != "1")
            throw Broken{};
        value = v == "1";
        break;
    case 'D': {
        const QDate d = QDate::fromString(latin, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw Broken{};
        value = d;
        break;
    }
    case 'T': {
        const QDateTime dt = QDateTime::fromString(latin, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        if (!dt.isValid())
            throw Broken{};
        // The text carries no zone and parses as local time, so its date and time are relabelled
        // as UTC.
        value = QDateTime(dt.date(), dt.time(), QTimeZone::utc());
        break;
    }
    case 'h': {
        const QTime t = QTime::fromString(latin, QStringLiteral("HH:mm:ss.zzz"));
        if (!t.isValid())
            throw Broken{};
        value = t;
        break;
    }
    default:
        throw Broken{};
    }
    m_grid->set(row, column, std::move(value));
}

TabularRows XlsHelperAnswer::takeRows()
{
    // A sheet without cell lines never got a grid and yields no rows.
    return m_grid ? m_grid->take() : TabularRows{};
}

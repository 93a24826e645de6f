/*
 * Reads the current row of a prepared statement through SQLite's column functions. Column names
 * are copied once at construction, while values are fetched from the statement at the time of the
 * call. Name lookups go through a cursor over remembered answers, which advance() rewinds between
 * rows. Text passes through a per-column cache that lives as long as the row object, so equal
 * strings are shared across rows.
 */
#include "core/database/result_row.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

// Repeated short texts of a column (states, names of technicians, types) share one QString
// instead of allocating a copy per row; a column with many distinct values stops trying.
class ResultRow::TextInterner {
public:
    // Compares the raw UTF-8 bytes before decoding, so a hit builds no new QString. Texts over 64
    // bytes bypass the cache and don't count towards its limit.
    QString get(const char *data, int size)
    {
        if (m_disabled || size > kMaxBytes)
            return QString::fromUtf8(data, size);
        for (const auto &e : m_entries)
            if (e.first.size() == size_t(size) && std::memcmp(e.first.data(), data, size_t(size)) == 0)
                return e.second;
        QString s = QString::fromUtf8(data, size);
        // With 32 entries held, the 33rd distinct text is returned but not stored, and later calls
        // skip the search even for the 32 held.
        if (m_entries.size() >= kMaxEntries)
            m_disabled = true;
        else
            m_entries.emplace_back(std::string(data, size_t(size)), s);
        return s;
    }

private:
    static constexpr int kMaxBytes = 64;
    static constexpr size_t kMaxEntries = 32;
    std::vector<std::pair<std::string, QString>> m_entries;
    bool m_disabled = false;
};

ResultRow::ResultRow(sqlite3_stmt *stmt)
    : m_stmt(stmt), m_columnCount(sqlite3_column_count(stmt)),
      m_interners(std::make_unique<TextInterner[]>(size_t(m_columnCount)))
{
    m_names.reserve(m_columnCount);
    for (int c = 0; c < m_columnCount; ++c)
        m_names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
}

// Defined here because unique_ptr needs the complete TextInterner to delete the array.
ResultRow::~ResultRow() = default;

int ResultRow::indexOf(const QString &name) const
{
    // The n-th lookup of a row is checked against slot n. If the name differs, the slot is
    // overwritten below, so a changed reading order costs a search but never gives a wrong column.
    // A missing name is remembered too, as -1.
    if (m_lookup < m_lookups.size() && m_lookups[m_lookup].name == name)
        return m_lookups[m_lookup++].column;
    const int column = int(m_names.lastIndexOf(name));
    if (m_lookup < m_lookups.size())
        m_lookups[m_lookup] = {name, column};
    else
        m_lookups.push_back({name, column});
    ++m_lookup;
    return column;
}

ResultRow::Type ResultRow::type(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return Type::Null;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Real;
    case SQLITE_TEXT:
        return Type::Text;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

qint64 ResultRow::toInt64(int column) const
{
    return column < 0 || column >= m_columnCount ? 0 : sqlite3_column_int64(m_stmt, column);
}

double ResultRow::toReal(int column) const
{
    return column < 0 || column >= m_columnCount ? 0.0 : sqlite3_column_double(m_stmt, column);
}

QByteArrayView ResultRow::textUtf8(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return {};
    // The text first, then its length: asking in this order never converts the value twice.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

QString ResultRow::toText(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return {};
    const QByteArrayView utf8 = textUtf8(column);
    return m_interners[size_t(column)].get(utf8.data(), int(utf8.size()));
}

QByteArray ResultRow::toBlob(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return {};
    // Pointer first, then size, as with text; QByteArray copies the bytes, so the result outlives
    // the row.
    const void *data = sqlite3_column_blob(m_stmt, column);
    return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column));
}

QVariant ResultRow::value(int column) const
{
    // The type is asked before any getter runs, since SQLite leaves it undefined after a
    // conversion.
    switch (type(column)) {
    case Type::Integer:
        return QVariant::fromValue<qint64>(toInt64(column));
    case Type::Real:
        return toReal(column);
    case Type::Text:
        return toText(column);
    case Type::Blob:
        return toBlob(column);
    case Type::Null:
        break;
    }
    return {};
}

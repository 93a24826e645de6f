#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3_stmt;

// The current row of a running statement, read in place: typed getters by column index, and the
// index of a column by name. Database::forEachRow and Database::rawQueryList hand it over; it is
// valid only inside that call (the statement moves on afterwards).
//
// Values keep the SQLite storage class of each value (INTEGER, REAL, TEXT, BLOB, NULL), exactly
// what a row map of Database::rawQuery would hold; a getter used on a value of another class
// converts it as SQLite does. Records read it with RowReader (the same rules as their fromMap).
class ResultRow {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    ResultRow(const ResultRow &) = delete;
    ResultRow &operator=(const ResultRow &) = delete;
    ~ResultRow();

    int columnCount() const { return m_columnCount; }
    const QString &columnName(int column) const { return m_names.at(column); }
    // The column with this name, the last one when several share it (as a row map keeps it), or
    // -1 when none. A record reads its fields in the same order on every row, so after the first
    // row each lookup costs one comparison of the name.
    int indexOf(const QString &name) const;

    // A column outside the row (-1 included) reads as NULL.
    Type type(int column) const;
    bool isNull(int column) const { return type(column) == Type::Null; }
    qint64 toInt64(int column) const;
    double toReal(int column) const;
    // Repeated short texts of a column (states, brands, names of technicians) share one QString.
    QString toText(int column) const;
    // The text's UTF-8 bytes, valid until the next read of this column or the next row.
    QByteArrayView textUtf8(int column) const;
    QByteArray toBlob(int column) const;
    // The value as a row map holds it: qint64, double, QString, QByteArray or a null QVariant.
    QVariant value(int column) const;

private:
    friend class Database;
    explicit ResultRow(sqlite3_stmt *stmt);
    // Called before each row is handed over.
    void advance() { m_lookup = 0; }

    class TextInterner;
    struct Lookup {
        QString name;
        int column;
    };

    sqlite3_stmt *m_stmt;
    int m_columnCount;
    QStringList m_names;
    std::unique_ptr<TextInterner[]> m_interners;
    mutable std::vector<Lookup> m_lookups;
    mutable size_t m_lookup = 0;
};

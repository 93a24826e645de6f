#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

// Strict readers of row values shared by the records' fromMap and fromRow: a value of the wrong
// kind, or a required value that is missing or NULL, raises an AppError and nothing is built.
// Every reader takes either a row map or a statement's current row (ResultRow), so a record
// writes its field rules once and reads both ways alike:
//
//     template <class Fila> Orden leer(const Fila &f) { Orden o = ...; o.id = optInt(f, QStringLiteral("id")); ... }
//     Orden Orden::fromMap(const QVariantMap &m) { return leer(m); }
//     Orden Orden::fromRow(const ResultRow &r) { return leer(r); }
namespace RowReader {

// One value as the readers see it, whichever way the row came. A missing column reads as NULL.
class Cell {
public:
    enum class Kind { Null, Integer, Real, Text, Other };

    static Cell of(const QVariantMap &m, const QString &key);
    static Cell of(const ResultRow &row, const QString &key);

    Kind kind() const { return m_kind; }
    // For Integer; for Real and Integer as a real.
    qint64 integer() const;
    double number() const;
    // For Text.
    QString text() const;
    // The text read as a stored date (IsoDate::parse), for Text.
    std::optional<QDateTime> date() const;

private:
    Kind m_kind = Kind::Null;
    const QVariant *m_value = nullptr;
    const ResultRow *m_row = nullptr;
    int m_column = -1;
};

bool isInteger(const QVariant &v);
bool isNumber(const QVariant &v);

std::optional<qint64> optInt(const Cell &c, const QString &key);
qint64 reqInt(const Cell &c, const QString &key);
std::optional<QString> optText(const Cell &c, const QString &key);
QString reqText(const Cell &c, const QString &key);
std::optional<double> optAmount(const Cell &c, const QString &key);
double reqAmount(const Cell &c, const QString &key);
std::optional<QDateTime> optDate(const Cell &c, const QString &key);
QDateTime reqDate(const Cell &c, const QString &key);

template <class Row> std::optional<qint64> optInt(const Row &r, const QString &key)
{
    return optInt(Cell::of(r, key), key);
}
template <class Row> qint64 reqInt(const Row &r, const QString &key)
{
    return reqInt(Cell::of(r, key), key);
}
// An integer with a value for NULL or a missing key.
template <class Row> qint64 intOr(const Row &r, const QString &key, qint64 fallback)
{
    return optInt(r, key).value_or(fallback);
}

template <class Row> std::optional<QString> optText(const Row &r, const QString &key)
{
    return optText(Cell::of(r, key), key);
}
template <class Row> QString reqText(const Row &r, const QString &key)
{
    return reqText(Cell::of(r, key), key);
}
template <class Row> QString textOr(const Row &r, const QString &key, const QString &fallback)
{
    return optText(r, key).value_or(fallback);
}

// An integer or a real, taken as a real.
template <class Row> std::optional<double> optAmount(const Row &r, const QString &key)
{
    return optAmount(Cell::of(r, key), key);
}
template <class Row> double amount(const Row &r, const QString &key, double fallback = 0.0)
{
    return optAmount(r, key).value_or(fallback);
}
template <class Row> double reqAmount(const Row &r, const QString &key)
{
    return reqAmount(Cell::of(r, key), key);
}

// Integer or NULL; true exactly for 1.
template <class Row> bool flag(const Row &r, const QString &key)
{
    const auto v = optInt(r, key);
    return v && *v == 1;
}
// Integer, required; true exactly for 1.
template <class Row> bool reqFlag(const Row &r, const QString &key)
{
    return reqInt(r, key) == 1;
}

template <class Row> std::optional<QDateTime> optDate(const Row &r, const QString &key)
{
    return optDate(Cell::of(r, key), key);
}
template <class Row> QDateTime reqDate(const Row &r, const QString &key)
{
    return reqDate(Cell::of(r, key), key);
}

// The same checks over a statement's current row by column position, answering the stored
// UTF-8 bytes instead of a QString, for a list that keeps its texts in one buffer of its own. The
// bytes are valid until the statement moves on; NULL, where allowed, is a null view
// (QByteArrayView::isNull). Anything else raises what the readers above raise.
QByteArrayView reqTextUtf8(const ResultRow &r, int column, const QString &key);
QByteArrayView optTextUtf8(const ResultRow &r, int column, const QString &key);
// The bytes of a date, once they read as one.
QByteArrayView reqDateUtf8(const ResultRow &r, int column, const QString &key);
qint64 reqInt(const ResultRow &r, int column, const QString &key);

// A record to fill from a row. Its date fields default to "now", which costs a clock and a
// time-zone call each; a copy of one blank record skips that for every row (readers set every
// date field they read).
template <class T> T blank()
{
    static const T kBlank{};
    return kBlank;
}

// Helpers for toMap: absent values as NULL.
inline QVariant orNull(const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); }
inline QVariant orNull(const std::optional<qint64> &v) { return v ? QVariant(*v) : QVariant(); }
inline QVariant orNull(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }
QVariant orNull(const std::optional<QDateTime> &v);
}  // namespace RowReader

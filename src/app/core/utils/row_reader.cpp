/*
 * Reads fields of a row as integers, texts, amounts or dates, or raises an AppError naming the
 * field. Cell::of finds the value in a map or in a statement's current row and sorts it into a
 * kind; the opt readers answer nothing for Null and refuse a kind they don't take, and the req
 * readers call them and refuse that nothing. The readers by column position go straight to the
 * column and turn to the readers by key only to raise their error. A Cell points into its source,
 * so the row must stay alive and unmoved while it is used.
 */
#include "core/utils/row_reader.h"

#include "core/database/result_row.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"

#include <cstring>

namespace RowReader {
namespace {

[[noreturn]] void missing(const QString &key)
{
    throw AppError(QStringLiteral("Falta el campo requerido: ") + key);
}

[[noreturn]] void wrongKind(const QString &key, const char *expected)
{
    throw AppError(QStringLiteral("Valor inválido en el campo %1: se esperaba %2").arg(key, QString::fromUtf8(expected)));
}

}  // namespace

Cell Cell::of(const QVariantMap &m, const QString &key)
{
    Cell c;
    const auto it = m.constFind(key);
    if (it == m.cend() || it->isNull())
        return c;
    c.m_value = &*it;
    // The integer test comes first because isNumber accepts integers too: in the other order, 5
    // would be a Real and optInt would refuse it. Nothing is converted here, so the text "5" stays
    // Text, and a bool falls to Other, which the opt readers refuse.
    if (isInteger(*it))
        c.m_kind = Kind::Integer;
    else if (isNumber(*it))
        c.m_kind = Kind::Real;
    else if (it->metaType().id() == QMetaType::QString)
        c.m_kind = Kind::Text;
    else
        c.m_kind = Kind::Other;
    return c;
}

Cell Cell::of(const ResultRow &row, const QString &key)
{
    Cell c;
    c.m_row = &row;
    c.m_column = row.indexOf(key);
    switch (row.type(c.m_column)) {
    case ResultRow::Type::Null:
        c.m_kind = Kind::Null;
        break;
    case ResultRow::Type::Integer:
        c.m_kind = Kind::Integer;
        break;
    case ResultRow::Type::Real:
        c.m_kind = Kind::Real;
        break;
    case ResultRow::Type::Text:
        c.m_kind = Kind::Text;
        break;
    case ResultRow::Type::Blob:
        c.m_kind = Kind::Other;
        break;
    }
    return c;
}

// Call only once kind() has answered Integer: a Null cell made from a map has neither a row nor a
// value to read.
qint64 Cell::integer() const
{
    return m_row ? m_row->toInt64(m_column) : m_value->toLongLong();
}

double Cell::number() const
{
    // An integer column is read as an integer and then widened, so a stored 12 gives 12.0.
    if (m_row)
        return m_kind == Kind::Integer ? double(m_row->toInt64(m_column)) : m_row->toReal(m_column);
    return m_value->toDouble();
}

QString Cell::text() const
{
    return m_row ? m_row->toText(m_column) : m_value->toString();
}

std::optional<QDateTime> Cell::date() const
{
    if (!m_row)
        return IsoDate::parse(m_value->toString());
    // A row often repeats a date in its next date column (an order's intake is its creation):
    // the last text read and its answer are kept, so the repeat shares the value instead of
    // being parsed and allocated again.
    thread_local char ultimoTexto[32];
    // -1 means that no text is remembered. The memory is kept per thread, so readers on different
    // threads need no lock.
    thread_local qsizetype ultimoLargo = -1;
    thread_local std::optional<QDateTime> ultima;
    const QByteArrayView texto = m_row->textUtf8(m_column);
    if (ultimoLargo > 0 && texto.size() == ultimoLargo &&
        std::memcmp(texto.data(), ultimoTexto, size_t(ultimoLargo)) == 0)
        return ultima;
    // A failed parse is remembered as well, so the same bad text repeated answers nothing again
    // without another parse.
    ultima = IsoDate::parse(texto);
    if (texto.size() > 0 && texto.size() <= qsizetype(sizeof(ultimoTexto))) {
        std::memcpy(ultimoTexto, texto.data(), size_t(texto.size()));
        ultimoLargo = texto.size();
    } else {
        // The answer above has already been replaced, so the remembered text must be dropped when
        // the new one is empty or longer than the buffer; otherwise the older text would match and
        // get this date.
        ultimoLargo = -1;
    }
    return ultima;
}

bool isInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant &v)
{
    const int id = v.metaType().id();
    return isInteger(v) || id == QMetaType::Double || id == QMetaType::Float;
}

std::optional<qint64> optInt(const Cell &c, const QString &key)
{
    if (c.kind() == Cell::Kind::Null)
        return std::nullopt;
    if (c.kind() != Cell::Kind::Integer)
        wrongKind(key, "un entero");
    return c.integer();
}

qint64 reqInt(const Cell &c, const QString &key)
{
    const auto v = optInt(c, key);
    if (!v)
        missing(key);
    return *v;
}

std::optional<QString> optText(const Cell &c, const QString &key)
{
    if (c.kind() == Cell::Kind::Null)
        return std::nullopt;
    if (c.kind() != Cell::Kind::Text)
        wrongKind(key, "un texto");
    return c.text();
}

QString reqText(const Cell &c, const QString &key)
{
    auto v = optText(c, key);
    if (!v)
        missing(key);
    // The move hands the text over; a plain return of *v would copy it.
    return std::move(*v);
}

std::optional<double> optAmount(const Cell &c, const QString &key)
{
    if (c.kind() == Cell::Kind::Null)
        return std::nullopt;
    if (c.kind() != Cell::Kind::Integer && c.kind() != Cell::Kind::Real)
        wrongKind(key, "un número");
    return c.number();
}

double reqAmount(const Cell &c, const QString &key)
{
    const auto v = optAmount(c, key);
    if (!v)
        missing(key);
    return *v;
}

std::optional<QDateTime> optDate(const Cell &c, const QString &key)
{
    if (c.kind() == Cell::Kind::Null)
        return std::nullopt;
    if (c.kind() != Cell::Kind::Text)
        wrongKind(key, "un texto");
    auto dt = c.date();
    // The text is there but does not read as a date, so the message quotes it, unlike the one for
    // a wrong kind.
    if (!dt)
        throw AppError(QStringLiteral("Fecha inválida en el campo %1: %2").arg(key, c.text()));
    return dt;
}

QDateTime reqDate(const Cell &c, const QString &key)
{
    const auto v = optDate(c, key);
    if (!v)
        missing(key);
    return *v;
}

QVariant orNull(const std::optional<QDateTime> &v)
{
    return v ? QVariant(IsoDate::format(*v)) : QVariant();
}

// `key` must name the same column as `column`: on any type but Text the value is looked up again
// by key, so that NULL raises the missing field error and other types the wrong kind one.
QByteArrayView reqTextUtf8(const ResultRow &r, int column, const QString &key)
{
    if (r.type(column) == ResultRow::Type::Text)
        return r.textUtf8(column);
    reqText(r, key); // raises
    return {};
}

QByteArrayView optTextUtf8(const ResultRow &r, int column, const QString &key)
{
    switch (r.type(column)) {
    case ResultRow::Type::Text:
        return r.textUtf8(column);
    case ResultRow::Type::Null:
        return {};
    default:
        optText(r, key); // raises
        return {};
    }
}

QByteArrayView reqDateUtf8(const ResultRow &r, int column, const QString &key)
{
    if (r.type(column) == ResultRow::Type::Text) {
        const QByteArrayView v = r.textUtf8(column);
        // A text that is not a valid date falls through to reqDate, which parses it again and
        // raises the error with the text in it.
        if (IsoDate::isValid(v))
            return v;
    }
    reqDate(r, key); // raises
    return {};
}

qint64 reqInt(const ResultRow &r, int column, const QString &key)
{
    return r.type(column) == ResultRow::Type::Integer ? r.toInt64(column) : reqInt(r, key);
}

}  // namespace RowReader

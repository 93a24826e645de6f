#include "core/utils/row_reader.h"

#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"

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

std::optional<qint64> optInt(const QVariantMap &m, const QString &key)
{
    const QVariant v = m.value(key);
    if (v.isNull())
        return std::nullopt;
    if (!isInteger(v))
        wrongKind(key, "un entero");
    return v.toLongLong();
}

qint64 reqInt(const QVariantMap &m, const QString &key)
{
    const auto v = optInt(m, key);
    if (!v)
        missing(key);
    return *v;
}

qint64 intOr(const QVariantMap &m, const QString &key, qint64 fallback)
{
    return optInt(m, key).value_or(fallback);
}

std::optional<QString> optText(const QVariantMap &m, const QString &key)
{
    const QVariant v = m.value(key);
    if (v.isNull())
        return std::nullopt;
    if (v.metaType().id() != QMetaType::QString)
        wrongKind(key, "un texto");
    return v.toString();
}

QString reqText(const QVariantMap &m, const QString &key)
{
    const auto v = optText(m, key);
    if (!v)
        missing(key);
    return *v;
}

QString textOr(const QVariantMap &m, const QString &key, const QString &fallback)
{
    return optText(m, key).value_or(fallback);
}

std::optional<double> optAmount(const QVariantMap &m, const QString &key)
{
    const QVariant v = m.value(key);
    if (v.isNull())
        return std::nullopt;
    if (!isNumber(v))
        wrongKind(key, "un número");
    return v.toDouble();
}

double amount(const QVariantMap &m, const QString &key, double fallback)
{
    return optAmount(m, key).value_or(fallback);
}

double reqAmount(const QVariantMap &m, const QString &key)
{
    const auto v = optAmount(m, key);
    if (!v)
        missing(key);
    return *v;
}

bool flag(const QVariantMap &m, const QString &key)
{
    const auto v = optInt(m, key);
    return v && *v == 1;
}

bool reqFlag(const QVariantMap &m, const QString &key)
{
    return reqInt(m, key) == 1;
}

std::optional<QDateTime> optDate(const QVariantMap &m, const QString &key)
{
    const auto text = optText(m, key);
    if (!text)
        return std::nullopt;
    const auto dt = IsoDate::parse(*text);
    if (!dt)
        throw AppError(QStringLiteral("Fecha inválida en el campo %1: %2").arg(key, *text));
    return dt;
}

QDateTime reqDate(const QVariantMap &m, const QString &key)
{
    const auto v = optDate(m, key);
    if (!v)
        missing(key);
    return *v;
}

QVariant orNull(const std::optional<QDateTime> &v)
{
    return v ? QVariant(IsoDate::format(*v)) : QVariant();
}

}  // namespace RowReader

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// Strict readers of row-map values shared by the records' fromMap: a value of the wrong kind,
// or a required value that is missing or NULL, raises an AppError and nothing is built.
namespace RowReader {
bool isInteger(const QVariant &v);
bool isNumber(const QVariant &v);

std::optional<qint64> optInt(const QVariantMap &m, const QString &key);
qint64 reqInt(const QVariantMap &m, const QString &key);
// An integer with a value for NULL or a missing key.
qint64 intOr(const QVariantMap &m, const QString &key, qint64 fallback);

std::optional<QString> optText(const QVariantMap &m, const QString &key);
QString reqText(const QVariantMap &m, const QString &key);
QString textOr(const QVariantMap &m, const QString &key, const QString &fallback);

// An integer or a real, taken as a real.
std::optional<double> optAmount(const QVariantMap &m, const QString &key);
double amount(const QVariantMap &m, const QString &key, double fallback = 0.0);
double reqAmount(const QVariantMap &m, const QString &key);

// Integer or NULL; true exactly for 1.
bool flag(const QVariantMap &m, const QString &key);
// Integer, required; true exactly for 1.
bool reqFlag(const QVariantMap &m, const QString &key);

std::optional<QDateTime> optDate(const QVariantMap &m, const QString &key);
QDateTime reqDate(const QVariantMap &m, const QString &key);

// Helpers for toMap: absent values as NULL.
inline QVariant orNull(const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); }
inline QVariant orNull(const std::optional<qint64> &v) { return v ? QVariant(*v) : QVariant(); }
inline QVariant orNull(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }
QVariant orNull(const std::optional<QDateTime> &v);
}  // namespace RowReader

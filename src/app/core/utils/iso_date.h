#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Time stamps as the program stores them: ISO-8601 local time without a zone.
namespace IsoDate {
// "yyyy-MM-ddTHH:mm:ss.zzz" in local time.
QString format(const QDateTime &dt);
QString now();
// Accepts the date alone, "T" or a blank between date and time, optional seconds and fraction
// (milliseconds or microseconds) and an optional zone ("Z" or ±HH:MM); text without a zone is
// local time. Answers nothing for text that is not a date.
std::optional<QDateTime> parse(const QString &text);
}  // namespace IsoDate

#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// Time stamps as the program stores them: ISO-8601 local time without a zone.
namespace IsoDate {
// "yyyy-MM-ddTHH:mm:ss.zzz" in local time.
QString format(const QDateTime &dt);
QString now();
// Accepts the date alone, "T" or a blank between date and time, optional seconds and fraction
// (milliseconds or microseconds) and an optional zone ("Z" or ±HH:MM); text without a zone is
// local time. Answers nothing for text that is not a date.
//
// The answer carries the local offset of its own moment (a fixed-offset QDateTime, UTC where the
// offset is zero), found in a per-thread table of whole local days: the operating system is asked
// twice per distinct day instead of once or more per value (glibc looks at /etc/localtime again on
// every local-time call while TZ is unset). Days on which the offset changes, and texts with a
// zone, get the system's own local-time answer. Equal instants compare equal whatever the form.
std::optional<QDateTime> parse(QStringView text);
// The same rules over stored UTF-8 bytes (typed row reads parse without making a QString).
std::optional<QDateTime> parse(QByteArrayView utf8);
// Whether parse(utf8) answers a moment, without working the moment out (a list checks every
// stored date while it loads and converts only those it shows).
bool isValid(QByteArrayView utf8);
// The moment as local time: `dt` itself when its wall clock already is the local one (as parse()
// answers), otherwise the system's conversion.
QDateTime toLocal(const QDateTime &dt);
}  // namespace IsoDate

#pragma once

#include <QDateTime>
#include <QString>

// How long ago something was written, as the note and case cards show it: "Hoy 09:05", "Ayer",
// "Hace 3 días", "Hace 2 semanas", "Hace 5 meses", and the date itself (in the current country's
// form) after a year. Days are whole 24-hour periods, not calendar days. A time later than `ahora`
// (a clock that was set back) shows its date rather than a negative count.
namespace FechaRelativa {
QString texto(const QDateTime &fecha, const QDateTime &ahora);
}

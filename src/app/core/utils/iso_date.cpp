#include "core/utils/iso_date.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace IsoDate {

QString format(const QDateTime &dt)
{
    return dt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString now()
{
    return format(QDateTime::currentDateTime());
}

std::optional<QDateTime> parse(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int h = 0, mi = 0, s = 0, ms = 0;
    if (m.capturedLength(4)) {
        h = m.captured(4).toInt();
        mi = m.capturedLength(5) ? m.captured(5).toInt() : 0;
        s = m.capturedLength(6) ? m.captured(6).toInt() : 0;
        if (m.capturedLength(7))
            ms = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    }
    const QTime time(h, mi, s, ms);
    if (!time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    int offsetSecs = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int oh = digits.left(2).toInt();
        const int om = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        offsetSecs = (oh * 3600 + om * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSecs).toLocalTime();
}

}  // namespace IsoDate

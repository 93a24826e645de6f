/*
 * Filters a folder listing by plain comparison of each name's start and end.
 */
#include "core/utils/file_names.h"

bool FileNames::matches(QStringView name, QStringView start, QStringView end, qsizetype middle)
{
    // Negative when start and end would overlap: "ab" with start "ab" and end "b" gives -1 and is
    // refused.
    const qsizetype between = name.size() - start.size() - end.size();
    if (between < 0 || (middle >= 0 && between != middle))
        return false;
    return name.startsWith(start, Qt::CaseInsensitive) && name.endsWith(end, Qt::CaseInsensitive);
}

QStringList FileNames::entries(const QDir &dir, QStringView start, QStringView end, QDir::Filters filters,
                               QDir::SortFlags sort, qsizetype middle)
{
    QStringList names = dir.entryList(filters, sort);
    names.removeIf([&](const QString &name) { return !matches(name, start, end, middle); });
    return names;
}

#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

// One folding for every search and every name sort: case and accents ignored for every letter
// ("BATERÍA", "batería" and "bateria" fold alike; "Ñandú" to "nandu"), so whatever a user types
// finds what is stored however it was capitalised. The database registers the same folding as
// the SQL function fold_text(text) and the collation FOLDED (folded text first, then the exact
// text, so the order is total and repeatable).
namespace TextFold {

QString fold(const QString &text);
// Appends fold(text) to `out`: a long list folds its names into one buffer.
void appendFolded(QStringView text, QString &out);

// Orders like the FOLDED collation: negative, zero or positive.
int compare(const QString &a, const QString &b);

// Sorts a list by name in the FOLDED collation's order, folding each name once (a list of
// thousands sorts without folding at every comparison). `nameOf(item)` answers the name.
template <class T, class NameOf> void sortByName(QList<T> &items, NameOf nameOf)
{
    QList<std::pair<QString, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append({fold(nameOf(std::as_const(items)[i])), i});
    // The keys are sorted and the items moved once; equal names keep their order.
    std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
        if (const int c = a.first.compare(b.first); c != 0)
            return c < 0;
        if (const int c = nameOf(std::as_const(items)[a.second]).compare(nameOf(std::as_const(items)[b.second])); c != 0)
            return c < 0;
        return a.second < b.second;
    });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const auto &k : std::as_const(keys))
        sorted.append(std::move(items[k.second]));
    items = std::move(sorted);
}

} // namespace TextFold

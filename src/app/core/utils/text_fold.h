#pragma once

#include <QHash>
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

// Orders as SQLite's BINARY collation orders UTF-8 text: by code point, where plain UTF-16
// comparison would put characters beyond U+FFFF before U+E000..U+FFFF. Negative, zero or positive.
inline int compareCodePoints(QStringView a, QStringView b)
{
    const auto key = [](char16_t u) { return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : u; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return key(a[i].unicode()) < key(b[i].unicode()) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Sorts a list by name in the FOLDED collation's order, folding each name once (a list of
// thousands sorts without folding at every comparison). `nameOf(item)` answers the name; items
// with the same name go in the order `before(a, b)` gives, then as they came.
template <class T, class NameOf, class Before> void sortByName(QList<T> &items, NameOf nameOf, Before before)
{
    // Names repeat a lot (a stock of the same parts, a staff's names): each distinct name is folded
    // and ordered once, and the items are sorted on its rank. Comparing the names themselves at
    // every step chased every row's strings through memory, which cost more per row as lists grew.
    QHash<QString, qsizetype> distintos;
    QList<QString> nombres;
    QList<qsizetype> nombreDe;
    nombreDe.reserve(items.size());
    for (const T &item : std::as_const(items)) {
        const QString &nombre = nameOf(item);
        auto it = distintos.constFind(nombre);
        if (it == distintos.cend()) {
            it = distintos.insert(nombre, nombres.size());
            nombres.append(nombre);
        }
        nombreDe.append(it.value());
    }
    QList<std::pair<QString, qsizetype>> plegados;
    plegados.reserve(nombres.size());
    for (qsizetype j = 0; j < nombres.size(); ++j)
        plegados.append({fold(nombres.at(j)), j});
    std::sort(plegados.begin(), plegados.end(), [&](const auto &a, const auto &b) {
        if (const int c = a.first.compare(b.first); c != 0)
            return c < 0;
        return nombres.at(a.second).compare(nombres.at(b.second)) < 0;
    });
    QList<qsizetype> rango(nombres.size());
    for (qsizetype k = 0; k < plegados.size(); ++k)
        rango[plegados.at(k).second] = k;

    QList<std::pair<qsizetype, qsizetype>> keys; // the name's rank, the item's place
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append({rango.at(nombreDe.at(i)), i});
    // The keys are sorted and the items moved once.
    std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        const T &x = std::as_const(items)[a.second];
        const T &y = std::as_const(items)[b.second];
        if (before(x, y))
            return true;
        if (before(y, x))
            return false;
        return a.second < b.second;
    });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const auto &k : std::as_const(keys))
        sorted.append(std::move(items[k.second]));
    items = std::move(sorted);
}

// As above, equal names keeping their order.
template <class T, class NameOf> void sortByName(QList<T> &items, NameOf nameOf)
{
    sortByName(items, nameOf, [](const T &, const T &) { return false; });
}

} // namespace TextFold

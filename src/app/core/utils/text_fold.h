#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

// One folding for every search and every name sort: case and accents ignored for every letter
// ("BATERÍA", "batería" and "bateria" fold alike; "Ñandú" to "nandu"), so whatever a user types
// finds what is stored however it was capitalised. The database registers the same folding as
// the SQL function fold_text(text) and the collation FOLDED (folded text first, then the exact
// text, so the order is total and repeatable).
namespace TextFold {

QString fold(const QString &text);

// True when `text` shows nothing: only white space, control characters, format characters (U+200B,
// U+FEFF, the direction marks ...) and the other characters drawn as nothing (variation
// selectors, Hangul fillers, the blank Braille cell). Such a text is no name wherever one is
// required: it would be stored, listed as a blank line and found by no search.
bool enBlanco(QStringView text);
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

// The texts of many rows as numbers of the distinct texts among them (names and surnames repeat a
// lot), so that rows sort by integers instead of reaching at every comparison for texts scattered
// over the heap, which cost more per row as lists grew. The views must outlive it.
struct TextosDistintos {
    std::vector<quint32> deFila;
    std::vector<QStringView> textos; // numbered in the order they first come

    explicit TextosDistintos(const std::vector<QStringView> &filas) : deFila(filas.size())
    {
        QHash<QStringView, quint32> numeros;
        for (size_t i = 0; i < filas.size(); ++i) {
            auto it = numeros.constFind(filas[i]);
            if (it == numeros.cend()) {
                it = numeros.insert(filas[i], quint32(textos.size()));
                textos.push_back(filas[i]);
            }
            deFila[i] = *it;
        }
    }

    // Numbers the rows anew by the place of their text in the order `antes(a, b)` gives the
    // distinct texts (a and b number them).
    template <class Antes> void numerarEnOrden(Antes antes)
    {
        std::vector<quint32> orden(textos.size());
        std::iota(orden.begin(), orden.end(), 0u);
        std::sort(orden.begin(), orden.end(), antes);
        std::vector<quint32> lugar(textos.size());
        for (size_t r = 0; r < orden.size(); ++r)
            lugar[orden[r]] = quint32(r);
        for (quint32 &n : deFila)
            n = lugar[n];
    }

    // The same in the FOLDED collation's order (folded text, then the exact text as QString
    // compares), folding each distinct text once.
    void numerarPorNombre();
};

// Sorts a list by name in the FOLDED collation's order, folding each name once (a list of
// thousands sorts without folding at every comparison). `nameOf(item)` answers the name; items
// with the same name go in the order `before(a, b)` gives, then as they came.
template <class T, class NameOf, class Before> void sortByName(QList<T> &items, NameOf nameOf, Before before)
{
    std::vector<QStringView> filas(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        filas[size_t(i)] = nameOf(std::as_const(items)[i]);
    TextosDistintos nombres(filas);
    nombres.numerarPorNombre();

    QList<std::pair<quint32, qsizetype>> keys; // the name's rank, the item's place
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append({nombres.deFila[size_t(i)], i});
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

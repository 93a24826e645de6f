#pragma once

#include <QString>

// One folding for every search and every name sort: case and accents ignored for every letter
// ("BATERÍA", "batería" and "bateria" fold alike; "Ñandú" to "nandu"), so whatever a user types
// finds what is stored however it was capitalised. The database registers the same folding as
// the SQL function fold_text(text) and the collation FOLDED (folded text first, then the exact
// text, so the order is total and repeatable).
namespace TextFold {

QString fold(const QString &text);

// Orders like the FOLDED collation: negative, zero or positive.
int compare(const QString &a, const QString &b);

} // namespace TextFold

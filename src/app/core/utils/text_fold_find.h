#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Finding a search text in a stored text the way TextFold folds both, without building the folded
// text as a string for each row: a database search over tens of thousands of rows calls it once
// per row and column. Plain ASCII is compared in place; Latin letters with accents fold through a
// table made once; anything else folds one character at a time through TextFold::fold (which is
// made of per-character steps, so the result is the same as folding the whole text).
namespace TextFoldFind {

// The byte offset in TextFold::fold(text) at which `foldedNeedle` (already folded, UTF-8) starts,
// or -1 when it does not occur. An empty needle is found at 0.
qsizetype find(QByteArrayView utf8Text, QByteArrayView foldedNeedle);

} // namespace TextFoldFind

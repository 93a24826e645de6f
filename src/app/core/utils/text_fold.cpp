#include "core/utils/text_fold.h"

#include <array>

namespace TextFold {

namespace {

// The general folding: decompose, drop the combining marks the decomposition split off the
// letters, fold the case.
QString foldGeneral(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded();
}

// Decomposition and case folding go character by character, so a text of Latin-1 letters (the
// bulk of Spanish names: "Pérez", "Muñoz") folds through a table made by the general rule.
const std::array<QString, 256> &latin1()
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = foldGeneral(QString(QChar(char16_t(i))));
        return t;
    }();
    return table;
}

} // namespace

QString fold(const QString &text)
{
    bool ascii = true;
    bool latin = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            if (c.unicode() >= 0x100) {
                latin = false;
                break;
            }
        }
    }
    if (ascii)
        return text.toLower();
    if (!latin)
        return foldGeneral(text);
    const std::array<QString, 256> &table = latin1();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += table[c.unicode()];
    return out;
}

int compare(const QString &a, const QString &b)
{
    const int folded = fold(a).compare(fold(b));
    return folded != 0 ? folded : a.compare(b);
}

} // namespace TextFold

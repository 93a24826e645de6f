#include "core/utils/text_fold.h"

namespace TextFold {

QString fold(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLower();
    // Decompose, then drop the combining marks the decomposition split off the letters.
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

int compare(const QString &a, const QString &b)
{
    const int folded = fold(a).compare(fold(b));
    return folded != 0 ? folded : a.compare(b);
}

} // namespace TextFold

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

namespace {

enum class Clase { Ascii, Latin1, General };

Clase claseDe(QStringView text)
{
    Clase clase = Clase::Ascii;
    for (const QChar c : text) {
        if (c.unicode() >= 0x100)
            return Clase::General;
        if (c.unicode() >= 0x80)
            clase = Clase::Latin1;
    }
    return clase;
}

} // namespace

QString fold(const QString &text)
{
    switch (claseDe(text)) {
    case Clase::Ascii:
        return text.toLower();
    case Clase::General:
        return foldGeneral(text);
    case Clase::Latin1:
        break;
    }
    QString out;
    out.reserve(text.size());
    appendFolded(text, out);
    return out;
}

void appendFolded(QStringView text, QString &out)
{
    switch (claseDe(text)) {
    case Clase::Ascii:
        for (const QChar c : text)
            out.append(c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(char16_t(c.unicode() + 32)) : c);
        return;
    case Clase::General:
        out.append(foldGeneral(text.toString()));
        return;
    case Clase::Latin1:
        break;
    }
    const std::array<QString, 256> &table = latin1();
    for (const QChar c : text)
        out += table[c.unicode()];
}

int compare(const QString &a, const QString &b)
{
    const int folded = fold(a).compare(fold(b));
    return folded != 0 ? folded : a.compare(b);
}

void TextosDistintos::numerarPorNombre()
{
    std::vector<QString> plegados;
    plegados.reserve(textos.size());
    for (const QStringView t : textos)
        plegados.push_back(fold(t.toString()));
    numerarEnOrden([&](quint32 a, quint32 b) {
        if (const int c = plegados[a].compare(plegados[b]); c != 0)
            return c < 0;
        return textos[a].compare(textos[b]) < 0;
    });
}

} // namespace TextFold

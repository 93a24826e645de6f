#include "core/utils/text_fold.h"

#include <array>

namespace TextFold {

namespace {

// Characters of other categories that no font draws: those Unicode counts as ignorable when they
// are not format characters, and the blank Braille cell, the usual stand-in for an empty name.
bool dibujaNada(char32_t c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           c == 0x2065 || c == 0x2800 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

bool enBlanco(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A lone surrogate is no character at all (it counts as a surrogate below).
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (QChar::isSpace(c) || dibujaNada(c))
            continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
            continue;
        default:
            return false;
        }
    }
    return true;
}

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

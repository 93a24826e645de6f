#include "core/utils/text_fold_find.h"

#include "core/utils/text_fold.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>

namespace {

// The folding of each code point below U+0250 (ASCII, Latin-1, Latin Extended-A and -B), as UTF-8.
constexpr char32_t kTabla = 0x250;

const std::array<std::string, kTabla> &tablaLatina()
{
    static const std::array<std::string, kTabla> tabla = [] {
        std::array<std::string, kTabla> t;
        for (char32_t cp = 0; cp < kTabla; ++cp)
            t[cp] = TextFold::fold(QString(QChar(char16_t(cp)))).toStdString();
        return t;
    }();
    return tabla;
}

// Reads one UTF-8 sequence at `i`; a malformed byte reads as U+FFFD and moves one byte on.
char32_t leer(const unsigned char *s, qsizetype n, qsizetype &i)
{
    const unsigned char b = s[i];
    int largo = 0;
    char32_t cp = 0;
    if (b < 0x80) {
        ++i;
        return b;
    }
    if ((b & 0xE0) == 0xC0) {
        largo = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        largo = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        largo = 4;
        cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + largo > n) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < largo; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    i += largo;
    return cp;
}

void plegarEn(std::string &out, char32_t cp)
{
    if (cp < kTabla) {
        out += tablaLatina()[cp];
        return;
    }
    const char32_t uno[1] = {cp};
    out += TextFold::fold(QString::fromUcs4(uno, 1)).toStdString();
}

} // namespace

namespace TextFoldFind {

qsizetype find(QByteArrayView utf8Text, QByteArrayView foldedNeedle)
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8Text.data());
    const qsizetype n = utf8Text.size();
    const std::string_view aguja(foldedNeedle.data(), size_t(foldedNeedle.size()));
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = s[i] < 0x80;
    if (ascii) {
        // Folding ASCII only lowers A to Z: compared in place.
        const qsizetype m = qsizetype(aguja.size());
        for (qsizetype i = 0; i + m <= n; ++i) {
            qsizetype j = 0;
            for (; j < m; ++j) {
                unsigned char c = s[i + j];
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<unsigned char>(c - 'A' + 'a');
                if (c != static_cast<unsigned char>(aguja[size_t(j)]))
                    break;
            }
            if (j == m)
                return i;
        }
        return -1;
    }
    thread_local std::string plegado;
    plegado.clear();
    for (qsizetype i = 0; i < n;)
        plegarEn(plegado, leer(s, n, i));
    const size_t en = plegado.find(aguja);
    return en == std::string::npos ? -1 : qsizetype(en);
}

} // namespace TextFoldFind

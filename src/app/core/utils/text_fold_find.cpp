#include "core/utils/text_fold_find.h"

#include "core/utils/text_fold.h"

#include <QString>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The folding of each code point below U+0250 (ASCII, Latin-1, Latin Extended-A and -B), as UTF-8:
// at most a few bytes each, kept inline so that a lookup costs one copy.
constexpr char32_t kTabla = 0x250;
struct Plegado {
    char bytes[11];
    unsigned char largo;
};
constexpr unsigned char kLargo = 0xFF; // not in the table

const std::array<Plegado, kTabla> &tablaLatina()
{
    static const std::array<Plegado, kTabla> tabla = [] {
        std::array<Plegado, kTabla> t{};
        for (char32_t cp = 0; cp < kTabla; ++cp) {
            const QByteArray f = TextFold::fold(QString(QChar(char16_t(cp)))).toUtf8();
            // Foldings in this range are a few bytes; a longer one is folded on the spot instead.
            if (f.size() > qsizetype(sizeof t[cp].bytes)) {
                t[cp].largo = kLargo;
                continue;
            }
            std::memcpy(t[cp].bytes, f.constData(), size_t(f.size()));
            t[cp].largo = static_cast<unsigned char>(f.size());
        }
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

// The folding of a character outside the table, through TextFold itself.
void plegarFuera(std::string &out, char32_t cp)
{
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
        // Folding ASCII only lowers A to Z, and gives ASCII: compared in place.
        for (const char c : aguja) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return -1;
        }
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
    // Folded into one buffer sized for the table's longest folding per byte; a character outside
    // the table grows it as needed.
    thread_local std::string plegado;
    const std::array<Plegado, kTabla> &tabla = tablaLatina();
    // Only ever grown: a shorter text writes over the start of what a longer one left.
    if (const size_t hace = size_t(n) * sizeof(Plegado::bytes) + 16; plegado.size() < hace)
        plegado.resize(hace);
    size_t escrito = 0;
    for (qsizetype i = 0; i < n;) {
        if (s[i] < 0x80) {
            unsigned char c = s[i++];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<unsigned char>(c - 'A' + 'a');
            plegado[escrito++] = char(c);
            continue;
        }
        const char32_t cp = leer(s, n, i);
        if (cp < kTabla && tabla[cp].largo != kLargo) {
            std::memcpy(plegado.data() + escrito, tabla[cp].bytes, tabla[cp].largo);
            escrito += tabla[cp].largo;
            continue;
        }
        std::string fuera;
        plegarFuera(fuera, cp);
        if (escrito + fuera.size() + 16 > plegado.size())
            plegado.resize(escrito + fuera.size() + plegado.size());
        std::memcpy(plegado.data() + escrito, fuera.data(), fuera.size());
        escrito += fuera.size();
        // What is left still fits at the table's widest.
        if (escrito + size_t(n - i) * sizeof(Plegado::bytes) + 16 > plegado.size())
            plegado.resize(escrito + size_t(n - i) * sizeof(Plegado::bytes) + 16);
    }
    const size_t en = std::string_view(plegado.data(), escrito).find(aguja);
    return en == std::string_view::npos ? -1 : qsizetype(en);
}

} // namespace TextFoldFind

/*
 * Builds an order number by copying the date's digits when they carry no zone, and through IsoDate
 * otherwise; both paths give the same layout.
 */
#include "core/database/numero_orden.h"

#include "core/utils/iso_date.h"

#include <cstdio>
#include <cstring>

namespace {

bool esDigito(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<QByteArray> numeroOrdenTexto(qint64 id, QByteArrayView fecha)
{
    const char *f = fecha.data();
    const qsizetype n = fecha.size();
    // The length test comes first, so a shorter text is never indexed here or in the loops below.
    bool directa = n >= 10 && f[4] == '-' && f[7] == '-';
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        directa = directa && esDigito(f[i]);
    // A zone mark after the date, as in 2024-03-05T23:30:00Z, may move the local day, so such text
    // is parsed instead.
    for (qsizetype i = 10; directa && i < n; ++i)
        directa = f[i] != 'Z' && f[i] != '+' && f[i] != '-';
    char texto[48];
    int largo = 0;
    if (directa && id >= 0) {
        // Written by hand: a search without the index runs this once per order and keystroke.
        std::memcpy(texto, "ORD-", 4);
        std::memcpy(texto + 4, f, 4);
        std::memcpy(texto + 8, f + 5, 2);
        std::memcpy(texto + 10, f + 8, 2);
        texto[12] = '-';
        char cifras[20];
        int k = 0;
        // Digits come out lowest first, at least three: 7 gives 7, 0, 0, which the loop below
        // reverses to 007.
        for (qint64 v = id; v > 0 || k < 3; v /= 10)
            cifras[k++] = char('0' + v % 10);
        largo = 13;
        while (k > 0)
            texto[largo++] = cifras[--k];
    } else {
        const std::optional<QDateTime> leida = IsoDate::parse(fecha);
        if (!leida)
            return std::nullopt;
        const QDate d = IsoDate::toLocal(*leida).date();
        largo = std::snprintf(texto, sizeof texto, "ORD-%d%02d%02d-%03lld", d.year(), d.month(), d.day(),
                              static_cast<long long>(id));
    }
    return QByteArray(texto, largo);
}

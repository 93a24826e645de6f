/*
 * Reads the two stored forms of a PIN, a 64-digit hex digest or a four-part salted text, and
 * derives the key for a PIN from a salt and a round count. What leerSalado returns has its rounds
 * within bounds and a hash of kHashBytes, the length derivar gives. demasiadoCostoso splits the
 * text itself, since leerSalado answers nothing both for malformed text and for too many rounds.
 */
#include "core/utils/pin_hash.h"

#include <QMessageAuthenticationCode>
#include <QStringList>

namespace PinHash {

namespace {

bool soloDigitos(const QString &s)
{
    if (s.isEmpty())
        return false;
    // Compared by range because QChar::isDigit also accepts the digits of other scripts.
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<QByteArray> base64Estricto(const QString &texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    for (const QChar c : texto) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    auto r = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.isEmpty())
        return std::nullopt;
    return r.decoded;
}

} // namespace

bool esLegado(const QString &stored)
{
    if (stored.size() != 64)
        return false;
    for (const QChar c : stored) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return false;
    }
    return true;
}

std::optional<Salado> leerSalado(const QString &stored)
{
    const QStringList partes = stored.split(QLatin1Char('$'));
    // At most nine digits, so toInt below cannot overflow.
    if (partes.size() != 4 || partes.at(0) != kPrefijoPbkdf2 || !soloDigitos(partes.at(1)) || partes.at(1).size() > 9)
        return std::nullopt;
    const int iteraciones = partes.at(1).toInt();
    if (iteraciones < 1 || iteraciones > kIteracionesMax)
        return std::nullopt;
    const auto salt = base64Estricto(partes.at(2));
    const auto hash = base64Estricto(partes.at(3));
    if (!salt || !hash || hash->size() != kHashBytes)
        return std::nullopt;
    return Salado{iteraciones, *salt, *hash};
}

bool usable(const QString &stored)
{
    return esLegado(stored) || leerSalado(stored).has_value();
}

bool demasiadoCostoso(const QString &stored)
{
    const QStringList partes = stored.split(QLatin1Char('$'));
    if (partes.size() != 4 || partes.at(0) != kPrefijoPbkdf2 || !soloDigitos(partes.at(1)))
        return false;
    // The digits have no length limit here: a number too long for qlonglong leaves this false and
    // counts as too costly.
    bool cabe = false;
    const qlonglong iteraciones = partes.at(1).toLongLong(&cabe);
    // Longer than the program writes: by its text (Base64 with its padding, four characters for
    // every three bytes begun), or by its bytes within that text.
    const auto mayor = [](const QString &texto, int bytes) {
        // For 16 bytes the text may have (16 + 2) / 3 * 4 = 24 characters. Without padding those
        // could hold 18 bytes, hence the second test on the decoded size.
        return texto.size() > (bytes + 2) / 3 * 4 || QByteArray::fromBase64(texto.toLatin1()).size() > bytes;
    };
    return !cabe || iteraciones > kIteracionesMax || mayor(partes.at(2), kSaltBytes) || mayor(partes.at(3), kHashBytes);
}

QByteArray derivar(const QString &pin, const QByteArray &salt, int iteraciones)
{
    // Qt Core's HMAC, so the sign-in needs no library beyond it (Qt's own PBKDF2 lives in Qt
    // Network, which the start does not map).
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, pin.toUtf8());
    QByteArray clave;
    for (quint32 bloque = 1; clave.size() < kHashBytes; ++bloque) {
        // The block number follows the salt as four big-endian bytes, 00 00 00 01 for the first.
        const char indice[4] = {char(bloque >> 24), char(bloque >> 16), char(bloque >> 8), char(bloque)};
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(indice, 4);
        QByteArray u = hmac.result();
        QByteArray t = u;
        // Starts at 1 because u above is already the first round.
        for (int i = 1; i < iteraciones; ++i) {
            // Drops the data but keeps the key, so the PIN is given only once.
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t.at(k) ^ u.at(k));
        }
        clave += t;
    }
    return clave.left(kHashBytes);
}

} // namespace PinHash

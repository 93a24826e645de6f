#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// How a technician's PIN is stored: "pbkdf2_sha256$<rounds>$<salt>$<hash>" (salt and hash in
// base64) or the old bare SHA-256 hex digest. The reading of a stored text and the derivation
// live here, so that a database file can be checked without the authentication service, which
// hashes and checks PINs.
namespace PinHash {

inline const QString kPrefijoPbkdf2 = QStringLiteral("pbkdf2_sha256");
constexpr int kHashBytes = 32;
// PBKDF2-HMAC-SHA256 rounds of every hash the program stores (AuthService::kPinIteraciones).
constexpr int kIteraciones = 50000;
// Stored hashes asking for more rounds than this are refused rather than computed: a file that
// asks for more would make each sign-in take seconds on the UI thread.
constexpr int kIteracionesMax = 4 * kIteraciones;
// The longest wait after wrong PINs (AuthService::kEsperaMaximaMs). A file made ready for use (a
// backup being restored) has every stored deadline further than this from now cut to it.
constexpr qint64 kEsperaMaximaMs = 15 * 60 * 1000;
// Bytes of the salt of every hash the program stores (AuthService's).
constexpr int kSaltBytes = 16;

struct Salado {
    int iteraciones = 0;
    QByteArray salt;
    QByteArray hash;
};

// True for the old bare hex digest.
bool esLegado(const QString &stored);
// The parts of a stored salted text; nothing when it is malformed.
std::optional<Salado> leerSalado(const QString &stored);
// Whether some PIN could match `stored` (a well-formed stored form of either kind).
bool usable(const QString &stored);
// A salted form that asks for more rounds than kIteracionesMax, or holds a salt or a hash longer
// than the program writes (the first round hashes the whole salt; it matches nothing).
bool demasiadoCostoso(const QString &stored);
// PBKDF2 with HMAC-SHA256 (RFC 8018) of the PIN's UTF-8 bytes: kHashBytes bytes.
QByteArray derivar(const QString &pin, const QByteArray &salt, int iteraciones);

} // namespace PinHash

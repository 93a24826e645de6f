/*
 * Writes a database into a JSON backup file, as Base64 text behind a small metadata object, and
 * reads such files back. Writing takes one pass over the database in chunks and fills in the
 * checksum at the end. Reading goes through a forward-only JSON parser that streams the "database"
 * text into a decoder, which writes the bytes to a payload file while adding up their size and
 * checksum, so the database is never held whole in memory. Both outputs are QSaveFile objects, so
 * a target appears under its name only on commit, after the checks have passed. Syntax errors
 * travel as an internal type and leave as AppError with the position.
 */
#include "modules/configuracion/services/backup_file.h"

#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/file_write_error.h"
#include "core/utils/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSysInfo>
#include <array>
#include <atomic>
#include <cstring>

namespace {

constexpr qsizetype kReadChunk = 1024 * 1024;
// A multiple of 3, so each chunk encodes to Base64 without padding in the middle of the text.
constexpr qsizetype kEncodeChunk = 3 * 256 * 1024;
// Decoded bytes gather up to this size before they are added to the checksum and written.
constexpr qsizetype kFlushSize = 768 * 1024;
// Metadata and any other small value are kept as text to be parsed; a bigger one is not ours.
constexpr qsizetype kMaxCapturedValue = 1024 * 1024;
// skipValue() calls itself for nested values; the limit ends a deeply nested file with a syntax
// error before the stack runs out.
constexpr int kMaxDepth = 256;

QString fileError(const QString &what, const QString &path, const QFileDevice &f)
{
    return what + path + QStringLiteral(" (") + f.errorString() + QLatin1Char(')');
}

// A write that failed: a full disk or a folder that cannot be written says only that, in its one
// sentence (the system's own text is then often just "Unknown error", and the file may be a
// temporary one); anything else names the file and the reason.
QString writeError(const QString &what, const QString &path, const QFileDevice &f, qint64 bytes = 0)
{
    // `bytes` is the size of the write that failed, 0 when opening, seeking or committing failed.
    if (const std::optional<QString> almacenamiento = FileWriteError::deAlmacenamiento(f, bytes))
        return *almacenamiento;
    return what + path + QStringLiteral(" (") + FileWriteError::motivo(f, bytes) + QLatin1Char(')');
}

// A JSON syntax error at a byte offset; turned into the user's message by the caller.
struct JsonSyntaxError {
    QString what;
    qint64 offset;
};

// Decodes standard Base64 (A–Z, a–z, 0–9, "+", "/", "=" padding only at the very end, no
// blanks or line breaks) a character at a time.
class Base64Sink {
public:
    // With a null `out` nothing is written, but size and checksum are still counted. A null
    // `parar` means the decoding cannot be stopped.
    explicit Base64Sink(QSaveFile *out, const std::atomic<bool> *parar = nullptr) : m_out(out), m_parar(parar)
    {
        // -1 marks a byte outside the alphabet. "=" keeps it too, which sends padding to the
        // slower path in feed().
        m_table.fill(-1);
        const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            m_table[uchar(alphabet[i])] = qint8(i);
        if (m_out)
            m_buffer.reserve(kFlushSize + 3);
    }

    // The hot loop: plain characters of the string, up to a quote or backslash.
    void feedPlain(const char *p, const char *end)
    {
        if (m_bad)
            return;
        for (; p < end; ++p) {
            const int v = m_table[uchar(*p)];
            // Whatever is not a plain alphabet character before any padding goes to feed(), so the
            // rules for padding and errors stand in one place.
            if (v < 0 || m_pad || m_ended) {
                feed(uchar(*p));
                if (m_bad)
                    return;
                continue;
            }
            // Four characters of six bits make three bytes: "TWFu" has the values 19, 22, 5 and
            // 46, which join to 0x4D616E, the bytes of "Man".
            m_acc = (m_acc << 6) | quint32(v);
            if (++m_n == 4)
                emitGroup(3);
        }
    }

    void feed(int c)
    {
        if (m_bad)
            return;
        // A padded group closes the text, so any character after it is an error.
        if (m_ended) {
            m_bad = true;
            return;
        }
        const int v = c < 256 ? m_table[c] : -1;
        if (v >= 0) {
            if (m_pad) {
                m_bad = true;
                return;
            }
            m_acc = (m_acc << 6) | quint32(v);
            if (++m_n == 4)
                emitGroup(3);
        } else if (c == '=') {
            // One character carries six bits, less than a byte, so padding needs at least two
            // characters before it in the group.
            if (m_n < 2) {
                m_bad = true;
                return;
            }
            ++m_pad;
            // The padding shifts in zero bits so that the group still fills 24 bits. "TQ==" gives
            // 0x4D0000 with m_pad 2, and emitGroup(1) keeps the one real byte, "M".
            m_acc <<= 6;
            if (++m_n == 4) {
                emitGroup(3 - m_pad);
                m_ended = true;
            }
        } else {
            m_bad = true;
        }
    }

    // To be called after the last character. A group of fewer than four characters is refused;
    // otherwise the rest of the buffer is written here, so size() and sum() cover the whole text
    // only after this has answered true. An empty text is accepted with size 0.
    bool finish()
    {
        if (m_bad || m_n != 0)
            m_bad = true;
        else
            flush();
        return !m_bad;
    }

    bool bad() const { return m_bad; }
    qint64 size() const { return m_size; }
    quint32 sum() const { return m_sum; }

private:
    // The accumulator holds 24 bits with the first byte on top; a padded group passes fewer than 3
    // so that its filler bytes are dropped.
    void emitGroup(int bytes)
    {
        const char b[3] = {char(m_acc >> 16), char(m_acc >> 8), char(m_acc)};
        m_buffer.append(b, bytes);
        m_acc = 0;
        m_n = 0;
        if (m_buffer.size() >= kFlushSize)
            flush();
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        // Asked once per buffer: a few milliseconds of decoding apart.
        if (m_parar && m_parar->load(std::memory_order_relaxed))
            throw AppError(QStringLiteral("La lectura del backup se detuvo"));
        // The checksum covers the decoded bytes, the same ones that write() adds up when it reads
        // the database.
        m_sum = BackupFile::addToChecksum(m_sum, m_buffer.constData(), m_buffer.size());
        m_size += m_buffer.size();
        if (m_out && m_out->write(m_buffer) != m_buffer.size())
            throw AppError(writeError(QStringLiteral("No se pudo escribir la base de datos del backup: "),
                                      m_out->fileName(), *m_out, m_buffer.size()));
        m_buffer.clear();
    }

    QSaveFile *m_out;
    const std::atomic<bool> *m_parar;
    std::array<qint8, 256> m_table{};
    QByteArray m_buffer;
    // Bits of the group in progress, six per character, the earliest highest.
    quint32 m_acc = 0;
    // Characters gathered in that group; back to 0 whenever one is completed.
    int m_n = 0;
    int m_pad = 0;
    bool m_ended = false;
    bool m_bad = false;
    qint64 m_size = 0;
    quint32 m_sum = 0;
};

// A forward-only JSON reader over a file, in chunks. It validates the syntax of everything it
// passes and keeps only what it is asked to keep.
class JsonStream {
public:
    explicit JsonStream(QFile &file) : m_file(file) {}

    // The next byte as 0 to 255 without consuming it, or -1 at the end of the file. It loads the
    // next chunk when the current one is used up.
    int peek()
    {
        if (m_pos == m_len && !fill())
            return -1;
        return uchar(m_buf.at(m_pos));
    }

    // Consumes a byte and copies it to the capture, if one is set, so captured text is exactly
    // what the file holds, quotes and escapes included. At the end it answers -1 and does not
    // move.
    int get()
    {
        const int c = peek();
        if (c >= 0) {
            ++m_pos;
            if (m_capture) {
                m_capture->append(char(c));
                if (m_capture->size() > kMaxCapturedValue)
                    throw AppError(QStringLiteral("Archivo de backup inválido o corrupto"));
            }
        }
        return c;
    }

    // Offset in the file of the next unread byte. A byte refused after get() has already been
    // passed, so in "{x" the x, at offset 1, is reported as position 2.
    qint64 offset() const { return m_base + m_pos; }

    [[noreturn]] void syntax(const QString &what) const { throw JsonSyntaxError{what, offset()}; }

    void skipBlanks()
    {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek())
            get();
    }

    void expect(char want, const QString &what)
    {
        // The end of the file fails here as well, since -1 equals no character.
        if (get() != uchar(want))
            syntax(what);
    }

    // A string whose text is wanted (object keys); the opening quote is next.
    QString readString()
    {
        // Raw bytes are gathered and decoded together at the end, because a UTF-8 character takes
        // several turns of the loop.
        QByteArray utf8;
        expect('"', QStringLiteral("se esperaba un texto"));
        for (;;) {
            const int c = get();
            if (c < 0)
                syntax(QStringLiteral("texto sin terminar"));
            if (c == '"')
                break;
            if (c < 0x20)
                syntax(QStringLiteral("carácter de control dentro de un texto"));
            if (c != '\\') {
                utf8.append(char(c));
            } else {
                const uint code = readEscape();
                utf8.append(QString(QChar(char16_t(code))).toUtf8());
            }
            if (utf8.size() > kMaxCapturedValue)
                throw AppError(QStringLiteral("Archivo de backup inválido o corrupto"));
        }
        return QString::fromUtf8(utf8);
    }

    // The string value of "database", streamed into the decoder; the opening quote is next.
    void readStringInto(Base64Sink &sink)
    {
        expect('"', QStringLiteral("se esperaba un texto"));
        for (;;) {
            // Works on the chunk buffer directly instead of calling get() for each byte, which
            // matters for a text as long as a whole database.
            if (m_pos == m_len && !fill())
                syntax(QStringLiteral("texto sin terminar"));
            const char *start = m_buf.constData() + m_pos;
            const char *end = m_buf.constData() + m_len;
            const char *p = start;
            while (p < end && *p != '"' && *p != '\\' && uchar(*p) >= 0x20)
                ++p;
            sink.feedPlain(start, p);
            m_pos += p - start;
            // The run stopped at the edge of the chunk, not at a special character; the next turn
            // loads more and goes on in the same string.
            if (m_pos == m_len)
                continue;
            const int c = get();
            if (c == '"')
                return;
            // JSON may spell a character as an escape, such as "\/" for the "/" of Base64, so the
            // decoder is given the character meant.
            if (c == '\\')
                sink.feed(int(readEscape()));
            else
                syntax(QStringLiteral("carácter de control dentro de un texto"));
        }
    }

    // Passes one value of any kind, checking its syntax; its text is added to `capture` when
    // one is given.
    void skipValue(QByteArray *capture, int depth = 0)
    {
        if (depth > kMaxDepth)
            syntax(QStringLiteral("demasiados niveles anidados"));
        // The previous capture is put back at the end, so a nested value leaves its parent's
        // capture running. A null `capture` switches copying off for this value.
        QByteArray *previous = m_capture;
        m_capture = capture;
        skipBlanks();
        const int c = peek();
        if (c == '{') {
            get();
            skipBlanks();
            if (peek() == '}') {
                get();
            } else {
                for (;;) {
                    skipBlanks();
                    skipStringValue();
                    skipBlanks();
                    expect(':', QStringLiteral("se esperaba ':'"));
                    // Nested values get the same capture, so an object's text stays in one piece.
                    // The depth rises by one per level: 256 is still accepted, 257 is not.
                    skipValue(capture, depth + 1);
                    skipBlanks();
                    const int sep = get();
                    if (sep == '}')
                        break;
                    if (sep != ',')
                        syntax(QStringLiteral("se esperaba ',' o '}'"));
                }
            }
        } else if (c == '[') {
            get();
            skipBlanks();
            if (peek() == ']') {
                get();
            } else {
                for (;;) {
                    // After a comma a value must follow: in "[1,]" this call meets the "]" and
                    // raises the syntax error.
                    skipValue(capture, depth + 1);
                    skipBlanks();
                    const int sep = get();
                    if (sep == ']')
                        break;
                    if (sep != ',')
                        syntax(QStringLiteral("se esperaba ',' o ']'"));
                }
            }
        } else if (c == '"') {
            skipStringValue();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            skipNumber();
        } else if (c == 't') {
            skipWord("true");
        } else if (c == 'f') {
            skipWord("false");
        } else if (c == 'n') {
            skipWord("null");
        } else if (c < 0) {
            syntax(QStringLiteral("fin inesperado del archivo"));
        } else {
            syntax(QStringLiteral("carácter inesperado"));
        }
        m_capture = previous;
    }

private:
    // Called once the current chunk is used up. Adding its length to m_base before reading keeps
    // offset() right across chunks. At the end of the file the length becomes 0, so a repeated
    // call is harmless and answers false again.
    bool fill()
    {
        m_base += m_len;
        m_pos = 0;
        m_buf.resize(kReadChunk);
        const qint64 n = m_file.read(m_buf.data(), kReadChunk);
        if (n < 0)
            throw AppError(
                fileError(QStringLiteral("No se pudo leer el archivo de backup: "), m_file.fileName(), m_file));
        m_len = qsizetype(n);
        return m_len > 0;
    }

    // Reads what follows a backslash that has already been consumed, and answers one UTF-16 unit.
    uint readEscape()
    {
        const int e = get();
        switch (e) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '/':
            return '/';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'u': {
            uint code = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = get();
                int v = -1;
                if (h >= '0' && h <= '9')
                    v = h - '0';
                else if (h >= 'a' && h <= 'f')
                    v = h - 'a' + 10;
                else if (h >= 'A' && h <= 'F')
                    v = h - 'A' + 10;
                if (v < 0)
                    syntax(QStringLiteral("secuencia \\u no válida"));
                // Each hexadecimal digit shifts the earlier ones by four bits: "0041" runs through
                // 0, 0, 4 and 65, the letter "A".
                code = code * 16 + uint(v);
            }
            return code;
        }
        default:
            syntax(QStringLiteral("secuencia de escape no válida"));
        }
    }

    // Passes a string without decoding it; its escapes are still read so that an escaped quote
    // does not end it and a wrong escape is reported.
    void skipStringValue()
    {
        expect('"', QStringLiteral("se esperaba un texto"));
        for (;;) {
            const int c = get();
            if (c < 0)
                syntax(QStringLiteral("texto sin terminar"));
            if (c == '"')
                return;
            if (c < 0x20)
                syntax(QStringLiteral("carácter de control dentro de un texto"));
            if (c == '\\')
                readEscape();
        }
    }

    void skipDigits(bool required)
    {
        bool any = false;
        for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
            get();
            any = true;
        }
        if (required && !any)
            syntax(QStringLiteral("número no válido"));
    }

    void skipNumber()
    {
        if (peek() == '-')
            get();
        // JSON allows no digits after a leading zero. In "012" only the "0" is consumed, and the
        // caller then fails on the "1", where it wants a separator.
        if (peek() == '0')
            get();
        else
            skipDigits(true);
        if (peek() == '.') {
            get();
            skipDigits(true);
        }
        if (peek() == 'e' || peek() == 'E') {
            get();
            if (peek() == '+' || peek() == '-')
                get();
            skipDigits(true);
        }
    }

    // The word must match to its last letter; anything after it, as in "nulls", is left for the
    // caller to refuse.
    void skipWord(const char *word)
    {
        for (const char *w = word; *w; ++w)
            if (get() != uchar(*w))
                syntax(QStringLiteral("palabra no válida"));
    }

    QFile &m_file;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    qint64 m_base = 0;
    QByteArray *m_capture = nullptr;
};

// Text that QJsonDocument refuses although skipValue() passed it leaves an empty array, and at(0)
// then answers an undefined value, which is not an object.
QJsonValue parseCaptured(const QByteArray &text)
{
    // QJsonDocument wants an object or array at the top.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + ']');
    return doc.array().at(0);
}

// Standard Base64 of `size` bytes into `out` (4 characters for every 3 bytes, "=" padding at the
// end), through a table of the two characters for every 12 bits: about twice as fast as a
// character at a time. Answers the characters written.
qsizetype encodeBase64(const uchar *in, qsizetype size, char *out)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Entry i holds the characters for its upper and lower six bits. The table is built once, on
    // the first call.
    static const auto kPairs = [] {
        std::array<std::array<char, 2>, 4096> pairs{};
        for (int i = 0; i < 4096; ++i)
            pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
        return pairs;
    }();
    char *start = out;
    qsizetype i = 0;
    for (; i + 3 <= size; i += 3, out += 4) {
        // The bytes 4D 61 6E make 0x4D616E: the upper 12 bits, 0x4D6, select "TW" and the lower,
        // 0x16E, select "Fu".
        const quint32 v = (quint32(in[i]) << 16) | (quint32(in[i + 1]) << 8) | in[i + 2];
        std::memcpy(out, kPairs[v >> 12].data(), 2);
        std::memcpy(out + 2, kPairs[v & 0xFFF].data(), 2);
    }
    // One or two bytes are left over: 4D alone gives "TQ==", 4D 61 gives "TWE=". In write() this
    // can happen only in the last chunk.
    if (const qsizetype rest = size - i; rest > 0) {
        const quint32 v = (quint32(in[i]) << 16) | (rest > 1 ? quint32(in[i + 1]) << 8 : 0);
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = rest > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out[3] = '=';
        out += 4;
    }
    return out - start;
}

AppError syntaxError(const JsonSyntaxError &e)
{
    return AppError(
        QStringLiteral("El archivo de backup no es un JSON válido: %1 (posición %2)").arg(e.what).arg(e.offset));
}

// Reads the top-level object, handing each member to `member(key)`, which must consume the value
// and answers false to stop early.
template <typename Member> void readTopObject(JsonStream &in, Member &&member, bool toEnd)
{
    in.skipBlanks();
    // A file whose top value is valid JSON of another kind gets its own message; broken JSON
    // raises the syntax error from within skipValue().
    if (in.peek() != '{') {
        // Tell JSON that is not an object from something that is not JSON at all.
        in.skipValue(nullptr);
        in.skipBlanks();
        if (in.peek() >= 0)
            in.syntax(QStringLiteral("contenido después del final"));
        throw AppError(QStringLiteral("El archivo de backup no contiene un objeto JSON"));
    }
    in.get();
    in.skipBlanks();
    if (in.peek() == '}') {
        in.get();
    } else {
        for (;;) {
            in.skipBlanks();
            const QString key = in.readString();
            in.skipBlanks();
            in.expect(':', QStringLiteral("se esperaba ':'"));
            in.skipBlanks();
            // Stopping here leaves the rest of the file unread, so nothing after this member is
            // checked, whatever `toEnd` says.
            if (!member(key))
                return;
            in.skipBlanks();
            const int sep = in.get();
            if (sep == '}')
                break;
            if (sep != ',')
                in.syntax(QStringLiteral("se esperaba ',' o '}'"));
        }
    }
    // Blanks may follow the closing brace, anything else is an error.
    if (toEnd) {
        in.skipBlanks();
        if (in.peek() >= 0)
            in.syntax(QStringLiteral("contenido después del final"));
    }
}

} // namespace

// Leaves `f` open or raises an AppError with the user's message. The size limit is passed to the
// open itself, so a file that is too large is refused before any of it is parsed.
void BackupFile::openForReading(QFile &f)
{
    qint64 size = 0;
    QString reason;
    switch (RegularFile::open(f, kMaxFileBytes, &size, &reason)) {
    case RegularFile::Status::Ok:
        return;
    case RegularFile::Status::Missing:
        throw AppError(QStringLiteral("El archivo de backup no existe"));
    case RegularFile::Status::Folder:
    case RegularFile::Status::NotRegular:
        throw AppError(QStringLiteral("El archivo de backup no es un archivo común (puede ser una carpeta, una "
                                      "tubería o un dispositivo)"));
    case RegularFile::Status::TooLarge:
        throw AppError(QStringLiteral("El archivo de backup es demasiado grande (%1 MB; el máximo es %2 MB)")
                           .arg(size / (1024 * 1024))
                           .arg(kMaxFileBytes / (1024 * 1024)));
    // Leaves the switch for the general message below, the one that carries the reason.
    case RegularFile::Status::Unreadable:
        break;
    }
    throw AppError(QStringLiteral("No se pudo abrir el archivo de backup: ") + f.fileName() + QStringLiteral(" (") +
                   reason + QLatin1Char(')'));
}

// Adds the value of every byte to `sum`, modulo 2^32. Passing the previous result back in
// continues the sum, so a file taken in chunks of any size gives the same figure as in one piece.
quint32 BackupFile::addToChecksum(quint32 sum, const char *data, qsizetype size)
{
    // Eight bytes at a time: the bytes of a word are added in four 16-bit lanes, which hold the
    // sums of 128 words before they could overflow.
    const auto *p = reinterpret_cast<const uchar *>(data);
    constexpr quint64 kLanes = 0x00FF00FF00FF00FFULL;
    while (size >= 8) {
        // A word adds at most 255 + 255 = 510 to a lane, so 128 words reach 65280, still below
        // 65536; 129 could carry into the neighbouring lane.
        const qsizetype words = qMin<qsizetype>(size / 8, 128);
        quint64 lanes = 0;
        for (qsizetype i = 0; i < words; ++i, p += 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            lanes += (w & kLanes) + ((w >> 8) & kLanes);
        }
        // All lanes go into one total, so the byte order of the machine makes no difference.
        sum += quint32((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
        size -= words * 8;
    }
    // The last bytes, up to seven, that do not fill a word.
    for (; size > 0; --size)
        sum += *p++;
    return sum;
}

// Eight lowercase hexadecimal digits, padded with zeros: 255 gives "000000ff". write() relies on
// the fixed width when it overwrites its placeholder.
QString BackupFile::checksumText(quint32 sum)
{
    return QStringLiteral("%1").arg(sum, 8, 16, QLatin1Char('0'));
}

QString BackupFile::plataforma()
{
    // Falls back to the kernel's name, then to "unknown", so the metadata field is never empty.
    QString nombre = QSysInfo::productType();
    if (nombre.isEmpty() || nombre == QLatin1String("unknown"))
        nombre = QSysInfo::kernelType();
    return nombre.isEmpty() ? QStringLiteral("unknown") : nombre;
}

QString BackupFile::checksum(const QByteArray &bytes)
{
    return checksumText(addToChecksum(0, bytes.constData(), bytes.size()));
}

QByteArray BackupFile::jsonString(const QString &text)
{
    QByteArray out("\"");
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'"')
            out += "\\\"";
        else if (c == u'\\')
            out += "\\\\";
        else if (c < 0x20)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')).toLatin1();
        else
            out += QString(ch).toUtf8();
    }
    out += '"';
    return out;
}

BackupFile::Metadata BackupFile::write(const QString &databaseFile, const QString &target, const QString &dbName,
                                       const QString &timestamp, bool automatico)
{
    QFile in(databaseFile);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(fileError(QStringLiteral("No se pudo leer la base de datos: "), databaseFile, in));

    // One pass over the database: the metadata ahead of the data carries its size (known from the
    // file) and a checksum of fixed width, written as zeros first and filled in once the data has
    // been read.
    Metadata meta{.timestamp = timestamp, .dbSize = in.size(), .dbName = dbName, .automatico = automatico};
    // The bytes go to a temporary file until the commit, so any error raised before it leaves an
    // existing file at `target` as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(PrivateFiles::kFile))
        throw AppError(writeError(QStringLiteral("No se pudo escribir el archivo de backup: "), target, out));
    // The metadata stands ahead of the data so that readMetadata() can stop before the long
    // "database" text.
    QByteArray head = "{\"metadata\":{\"version\":" + jsonString(kFormatVersion) +
                      ",\"timestamp\":" + jsonString(meta.timestamp) +
                      ",\"dbSize\":" + QByteArray::number(meta.dbSize) + ",\"dbName\":" + jsonString(meta.dbName) +
                      ",\"appVersion\":" + jsonString(kAppVersion) + ",\"platform\":" + jsonString(plataforma()) +
                      ",\"checksumMD5\":\"";
    // Taken before the zeros are appended: the offset of the first checksum digit, to which the
    // code returns at the end.
    const qint64 checksumAt = head.size();
    head += checksumText(0).toLatin1() + '"';
    if (automatico)
        head += ",\"tipo\":" + jsonString(kTipoAutomatico);
    head += "},\"database\":\"";
    auto put = [&](const char *data, qint64 size) {
        if (out.write(data, size) != size)
            throw AppError(
                writeError(QStringLiteral("No se pudo escribir el archivo de backup: "), target, out, size));
    };
    put(head.constData(), head.size());

    quint32 sum = 0;
    qint64 encoded = 0;
    QByteArray chunk(kEncodeChunk, Qt::Uninitialized);
    QByteArray text(kEncodeChunk / 3 * 4, Qt::Uninitialized);
    for (;;) {
        // A read may answer fewer bytes than asked for. The chunk is filled up first, since a
        // short one in the middle would be encoded with "=" padding inside the text.
        qsizetype filled = 0;
        while (filled < chunk.size()) {
            const qint64 n = in.read(chunk.data() + filled, chunk.size() - filled);
            if (n < 0)
                throw AppError(fileError(QStringLiteral("No se pudo leer la base de datos: "), databaseFile, in));
            if (n == 0)
                break;
            filled += qsizetype(n);
        }
        if (filled == 0)
            break;
        sum = addToChecksum(sum, chunk.constData(), filled);
        put(text.constData(),
            encodeBase64(reinterpret_cast<const uchar *>(chunk.constData()), filled, text.data()));
        encoded += filled;
        if (filled < chunk.size())
            break;
    }
    // dbSize is already written in the header, so a file that grew or shrank during the pass would
    // contradict its own metadata; raising here leaves the output uncommitted.
    if (encoded != meta.dbSize)
        throw AppError(QStringLiteral("La base de datos cambió mientras se leía: ") + databaseFile);
    put("\"}", 2);
    meta.checksum = checksumText(sum);
    const QByteArray checksum = meta.checksum.toLatin1();
    // The real checksum replaces exactly the eight zeros, so nothing behind it moves.
    if (!out.seek(checksumAt))
        throw AppError(writeError(QStringLiteral("No se pudo escribir el archivo de backup: "), target, out));
    put(checksum.constData(), checksum.size());
    // On the disk, under its name, before anybody is told it was written.
    if (!DurableFile::commit(out))
        throw AppError(writeError(QStringLiteral("No se pudo escribir el archivo de backup: "), target, out));
    return meta;
}

// Scans the whole file, decoding "database" into `payloadTarget` on the way, and leaves judging
// the metadata to the caller. Setting `parar` from elsewhere ends the decoding with an AppError at
// the next buffer.
BackupFile::Scan BackupFile::read(const QString &path, const QString &payloadTarget, const std::atomic<bool> *parar)
{
    QFile file(path);
    openForReading(file);
    Scan scan;
    QSaveFile payload(payloadTarget);
    if (!payload.open(QIODevice::WriteOnly) || !payload.setPermissions(PrivateFiles::kFile))
        throw AppError(writeError(QStringLiteral("No se pudo preparar la restauración: "), payloadTarget, payload));
    Base64Sink sink(&payload, parar);
    bool duplicate = false;
    // Why "database" cannot be restored (not a text, not Base64): raised once the scan is whole.
    std::optional<QString> databaseError;
    JsonStream in(file);
    try {
        readTopObject(
            in,
            [&](const QString &key) {
                if (key == QLatin1String("database")) {
                    // A second member of the same name marks the file as ambiguous; the scan still
                    // goes on, so a syntax error further down is raised first.
                    duplicate = duplicate || scan.hasDatabase;
                    scan.hasDatabase = true;
                    if (in.peek() == '"') {
                        in.readStringInto(sink);
                    } else {
                        databaseError = QStringLiteral("El campo \"database\" del backup no es un texto");
                        // The value is passed anyway, so that the members after it can be read.
                        in.skipValue(nullptr);
                    }
                } else if (key == QLatin1String("metadata")) {
                    duplicate = duplicate || scan.hasMetadata;
                    scan.hasMetadata = true;
                    QByteArray text;
                    in.skipValue(&text);
                    scan.metadata = parseCaptured(text);
                } else {
                    in.skipValue(nullptr);
                }
                return true;
            },
            true);
    } catch (const JsonSyntaxError &e) {
        throw syntaxError(e);
    }
    if (duplicate) {
        // Which of two "database" texts would count is anybody's guess: refuse the file.
        scan.hasDatabase = false;
        return scan;
    }
    // The decoder is closed only when a text was streamed into it. This also writes its last
    // buffer, so the size and checksum are taken below, not before.
    if (scan.hasDatabase && !databaseError && !sink.finish())
        databaseError = QStringLiteral("El contenido de la base de datos del backup no es Base64 válido");
    // A file without an object "metadata" is refused as a whole first (by the caller).
    if (databaseError && scan.hasMetadata && scan.metadata.isObject())
        throw AppError(*databaseError);
    scan.payloadSize = sink.size();
    scan.payloadSum = sink.sum();
    // The payload gets its name only when both members are present and the decoding succeeded. In
    // the other cases QSaveFile discards its temporary file on leaving, and payloadWritten is not
    // set.
    if (scan.hasDatabase && scan.hasMetadata && !databaseError) {
        if (!payload.commit())
            throw AppError(writeError(QStringLiteral("No se pudo preparar la restauración: "), payloadTarget, payload));
        scan.payloadWritten = true;
    }
    return scan;
}

// Answers the first "metadata" value, of whatever JSON kind, or nothing when the object has none.
// Members before it are passed and checked, so a file with "database" first is read through that
// text.
std::optional<QJsonValue> BackupFile::readMetadata(const QString &path)
{
    QFile file(path);
    openForReading(file);
    std::optional<QJsonValue> found;
    JsonStream in(file);
    try {
        readTopObject(
            in,
            [&](const QString &key) {
                if (key == QLatin1String("metadata")) {
                    QByteArray text;
                    in.skipValue(&text);
                    found = parseCaptured(text);
                    // Ends the reading here; the syntax of what follows is not looked at.
                    return false;
                }
                in.skipValue(nullptr);
                return true;
            },
            true);
    } catch (const JsonSyntaxError &e) {
        throw syntaxError(e);
    }
    return found;
}

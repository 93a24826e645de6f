#include "core/utils/csv_reader.h"

#include "core/utils/app_error.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>
#include <utility>

namespace {
constexpr char16_t kSeparator = u',';
constexpr char16_t kQuote = u'"';

[[noreturn]] void tooManyCells()
{
    throw AppError(QStringLiteral("El archivo CSV es demasiado grande para leerlo (más de %1 celdas)")
                       .arg(TabularLimits::kMaxCells)); // plain digits, as every count the program shows
}

[[noreturn]] void notUtf8()
{
    throw AppError(QStringLiteral("El archivo CSV no está codificado en UTF-8; guardalo como «CSV UTF-8» "
                                  "y volvé a intentarlo"));
}

[[noreturn]] void utf16()
{
    throw AppError(QStringLiteral("El archivo CSV está codificado en UTF-16; guardalo como «CSV UTF-8» y volvé a "
                                  "intentarlo"));
}

// Text never holds a NUL byte, and UTF-8 never decodes one out of anything else, so a NUL says the
// file is in another encoding: UTF-16 puts one beside every ASCII character (always on the same
// side), with or without its byte-order mark, and would otherwise read as valid UTF-8 whose
// texts (the headers above all) match nothing. `first`: the bytes are the file's first.
void checkEncoding(QByteArrayView bytes, bool first)
{
    if (first && bytes.size() >= 2 &&
        ((uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) || (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF)))
        utf16();
    if (!bytes.contains('\0'))
        return;
    if (first) {
        qsizetype even = 0, odd = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0')
                ++(i % 2 == 0 ? even : odd);
        if (even == 0 || odd == 0)
            utf16();
    }
    notUtf8();
}

// Splits text handed over in pieces into fields and records. A state machine, so that a quoted
// field, a doubled quote or a CR LF may be cut anywhere between two pieces. The sink takes
// `field(QString &&)` and `record()`, and answers `full()` when it wants no more records.
template <typename Sink> class Splitter {
public:
    explicit Splitter(Sink &sink) : m_sink(sink) {}

    // Answers false once the sink is full (the rest of the text is not looked at).
    bool feed(QStringView text)
    {
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            if (m_afterCr) {
                m_afterCr = false;
                if (text[i] == u'\n') {
                    ++i;
                    continue;
                }
            }
            switch (m_state) {
            case State::RecordStart:
            case State::FieldStart: {
                const QChar c = text[i];
                if (c == kQuote) {
                    m_state = State::Quoted;
                    ++i;
                } else if (c == kSeparator || c == u'\r' || c == u'\n') {
                    if (!endField(c))
                        return false;
                    ++i;
                } else {
                    m_state = State::Unquoted;
                }
                break;
            }
            case State::Unquoted:
            case State::AfterQuoted: {
                qsizetype e = i;
                while (e < n && text[e] != kSeparator && text[e] != u'\r' && text[e] != u'\n')
                    ++e;
                // A field read in one go is made at its exact size; pieces appended leave room.
                if (m_field.isEmpty() && e < n)
                    m_field = text.mid(i, e - i).toString();
                else
                    m_field.append(text.mid(i, e - i));
                i = e;
                if (i < n) {
                    if (!endField(text[i]))
                        return false;
                    ++i;
                }
                break;
            }
            case State::Quoted: {
                qsizetype q = text.indexOf(QChar(kQuote), i);
                if (q < 0)
                    q = n;
                m_field.append(text.mid(i, q - i));
                i = q;
                if (i < n) {
                    m_state = State::QuoteSeen;
                    ++i;
                }
                break;
            }
            case State::QuoteSeen:
                if (text[i] == kQuote) {
                    m_field.append(QChar(kQuote));
                    m_state = State::Quoted;
                    ++i;
                } else {
                    // The closing quote; anything up to the next separator stays in the field.
                    m_state = State::AfterQuoted;
                }
                break;
            }
        }
        return true;
    }

    // The end of the text: a record under way is complete.
    void finish()
    {
        if (m_state != State::RecordStart && !m_sink.full()) {
            m_field.squeeze();
            m_sink.field(std::move(m_field));
            m_sink.record();
        }
        m_state = State::RecordStart;
    }

private:
    enum class State { RecordStart, FieldStart, Unquoted, Quoted, QuoteSeen, AfterQuoted };

    // A separator or line end ends the field (and the line end the record).
    bool endField(QChar c)
    {
        if (m_field.capacity() > m_field.size())
            m_field.squeeze();
        m_sink.field(std::exchange(m_field, QString()));
        if (c == kSeparator) {
            m_state = State::FieldStart;
            return true;
        }
        m_afterCr = c == u'\r';
        m_state = State::RecordStart;
        m_sink.record();
        return !m_sink.full();
    }

    Sink &m_sink;
    State m_state = State::RecordStart;
    QString m_field;
    bool m_afterCr = false;
};

// Records as lists of texts (the small, whole-text interface).
struct RecordSink {
    QList<QStringList> records;
    QStringList current;
    qint64 cells = 0;

    void field(QString &&text)
    {
        if (++cells > TabularLimits::kMaxCells)
            tooManyCells();
        current.append(std::move(text));
    }
    void record() { records.append(std::exchange(current, QStringList())); }
    bool full() const { return false; }
};

// Rows of text cells, charged to the file's budget before they are kept.
struct RowSink {
    TabularBudget &budget;
    qint64 maxRows;
    TabularRows rows;
    TabularRow current;
    qint64 cells = 0;

    void field(QString &&text)
    {
        if (++cells > TabularLimits::kMaxCells)
            tooManyCells();
        budget.chargeCells(1);
        if (!text.isEmpty())
            budget.chargeText(text.size());
        current.append(QVariant(std::move(text)));
    }
    void record()
    {
        budget.chargeRows(1);
        current.squeeze();
        rows.append(std::exchange(current, TabularRow()));
    }
    bool full() const { return maxRows >= 0 && rows.size() >= maxRows; }
};

// Decodes UTF-8 a piece at a time, dropping one byte-order mark at the very start.
class Utf8Pieces {
public:
    QString decode(QByteArrayView bytes)
    {
        checkEncoding(bytes, std::exchange(m_firstBytes, false));
        QString text = m_decoder.decode(bytes);
        if (m_decoder.hasError())
            notUtf8();
        m_tail = (m_tail + bytes.last(std::min<qsizetype>(4, bytes.size())).toByteArray()).right(4);
        if (m_first && !text.isEmpty()) {
            m_first = false;
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
        }
        return text;
    }

    // A sequence cut off by the end of the file is an error too (the decoder only keeps it).
    void finish() const
    {
        for (qsizetype k = 1; k <= m_tail.size(); ++k) {
            const auto b = uchar(m_tail[m_tail.size() - k]);
            if ((b & 0xC0) == 0x80)
                continue;
            const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (length > k)
                notUtf8();
            return;
        }
    }

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QByteArray m_tail;
    bool m_first = true;
    bool m_firstBytes = true;
};

} // namespace

QList<QStringList> CsvReader::parse(QStringView text)
{
    RecordSink sink;
    Splitter<RecordSink> splitter(sink);
    splitter.feed(text);
    splitter.finish();
    return std::move(sink.records);
}

QList<QStringList> CsvReader::decode(const QByteArray &bytes)
{
    checkEncoding(bytes, true);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        notUtf8();
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parse(text);
}

QList<QStringList> CsvReader::readFile(const QString &path)
{
    return decode(TabularData::readFile(path, TabularLimits::kMaxDecodedBytes));
}

TabularRows CsvReader::readRows(const QString &path, qint64 maxRows)
{
    QFile file(path);
    const qint64 size = TabularData::openFile(file, TabularLimits::kMaxDecodedBytes);
    TabularBudget budget(size, QStringLiteral("El archivo %1").arg(TabularData::quotedName(path)));
    RowSink sink{budget, maxRows, {}, {}, 0};
    Splitter<RowSink> splitter(sink);
    Utf8Pieces utf8;
    QByteArray piece(CsvReader::kReadPiece, Qt::Uninitialized);
    qint64 total = 0;
    if (maxRows == 0)
        return {};
    for (;;) {
        TabularStop::check();
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            throw AppError(QStringLiteral("No se pudo leer el archivo %1: %2")
                               .arg(TabularData::quotedName(path), file.errorString()));
        if (got == 0)
            break;
        total += got;
        if (total > TabularLimits::kMaxDecodedBytes)
            throw AppError(
                QStringLiteral("El archivo %1 es demasiado grande (el máximo es %2)")
                    .arg(TabularData::quotedName(path), TabularData::megabytes(TabularLimits::kMaxDecodedBytes)));
        if (!splitter.feed(utf8.decode(QByteArrayView(piece.constData(), got))))
            return std::move(sink.rows);
    }
    utf8.finish();
    splitter.finish();
    return std::move(sink.rows);
}

#include "core/utils/csv_reader.h"

#include "core/utils/app_error.h"
#include "core/utils/tabular_data.h"

#include <QLocale>
#include <QStringDecoder>

namespace {
constexpr char16_t kSeparator = u',';
constexpr char16_t kQuote = u'"';

bool endsField(QChar c)
{
    return c == kSeparator || c == u'\r' || c == u'\n';
}
} // namespace

QList<QStringList> CsvReader::parse(QStringView text)
{
    QList<QStringList> records;
    const qsizetype n = text.size();
    if (n == 0)
        return records;

    QStringList record;
    qint64 cells = 0;
    qsizetype i = 0;
    while (true) {
        QString field;
        if (i < n && text[i] == kQuote) {
            ++i;
            while (i < n) {
                if (text[i] == kQuote) {
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        field += QChar(kQuote);
                        i += 2;
                        continue;
                    }
                    ++i; // closing quote
                    break;
                }
                qsizetype q = text.indexOf(QChar(kQuote), i);
                if (q < 0)
                    q = n; // unclosed: the field runs to the end
                field += text.mid(i, q - i);
                i = q;
            }
            // Anything between the closing quote and the next separator stays in the field.
            qsizetype e = i;
            while (e < n && !endsField(text[e]))
                ++e;
            field += text.mid(i, e - i);
            i = e;
        } else {
            qsizetype e = i;
            while (e < n && !endsField(text[e]))
                ++e;
            field = text.mid(i, e - i).toString();
            i = e;
        }

        if (++cells > TabularLimits::kMaxCells)
            throw AppError(QStringLiteral("El archivo CSV es demasiado grande para leerlo (más de %1 celdas)")
                               .arg(QLocale(QLocale::Spanish).toString(TabularLimits::kMaxCells)));
        record.append(std::move(field));

        if (i >= n) {
            records.append(std::move(record));
            break;
        }
        if (text[i] == kSeparator) {
            ++i;
            continue;
        }
        // CR LF, LF or CR ends the record.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            i += 2;
        else
            ++i;
        records.append(std::move(record));
        record = QStringList();
        if (i >= n)
            break; // a final line end adds no record
    }
    return records;
}

QList<QStringList> CsvReader::decode(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw AppError(QStringLiteral("El archivo CSV no está codificado en UTF-8; guardalo como «CSV UTF-8» "
                                      "y volvé a intentarlo"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parse(text);
}

QList<QStringList> CsvReader::readFile(const QString &path)
{
    return decode(TabularData::readFile(path));
}

/*
 * Turns one .xls file into a line-based answer: a header, an S line for each sheet name, C lines
 * for the chosen sheet's cells and a closing Z. FreeXL supplies the names and cells first;
 * FormulaResults then parses the same bytes as a compound file and fills in formula results where
 * FreeXL reports nothing. Both sources give QVariant values, and the type held in the variant
 * decides how Answer writes it. A FreeXL error ends the answer with an E line and status 1,
 * possibly after S and C lines already sent, while an error in the second parse only drops its
 * values.
 */
#include "xls_workbook.h"

#include "core/utils/number_format.h"
#include "core/utils/xls_helper_protocol.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>
#include <QTimeZone>
#include <bit>
#include <freexl.h>
#include <vector>

namespace {

using XlsHelperProtocol::Reason;

// The largest file the program hands over (it checks the same bound first).
constexpr qint64 kMaxFileBytes = 200LL * 1024 * 1024;

// Sorts FreeXL's codes into the protocol's reasons. A code not listed becomes Other, the one
// reason for which Answer::failure also writes the number, so the exact code still reaches the
// reader.
Reason reasonOf(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return Reason::NotFound;
    case FREEXL_INSUFFICIENT_MEMORY:
        return Reason::Memory;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return Reason::NotBiff;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return Reason::NoWorkbook;
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
        return Reason::BadStrings;
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return Reason::Charset;
    case FREEXL_CRAFTED_FILE:
        return Reason::Crafted;
    default:
        return Reason::Other;
    }
}

// Converts one FreeXL value to the QVariant type that Answer::cell writes. FreeXL delivers dates
// and times as text, so they are parsed here; an invalid QVariant stands for an empty cell, which
// the caller skips.
QVariant toCell(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QVariant(qint64(v.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return QVariant(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return v.value.text_value ? QVariant(QString::fromUtf8(v.value.text_value)) : QVariant();
    case FREEXL_CELL_DATE: {
        const QString text = QString::fromUtf8(v.value.text_value);
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // Text that is no real date, such as 2023-02-30, is kept as text, so the cell is not lost.
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    case FREEXL_CELL_DATETIME: {
        const QString text = QString::fromUtf8(v.value.text_value);
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The same clock time is rebuilt as UTC because Answer::cell converts to UTC before
        // writing. Left as local time, 10:00 on a machine at UTC-3 would go out as 13:00.
        return dt.isValid() ? QVariant(QDateTime(dt.date(), dt.time(), QTimeZone::utc())) : QVariant(text);
    }
    case FREEXL_CELL_TIME: {
        const QString text = QString::fromUtf8(v.value.text_value);
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        return time.isValid() ? QVariant(time) : QVariant(text);
    }
    default:
        return QVariant();
    }
}

// FreeXL skips FORMULA records (and so the booleans LibreOffice writes as TRUE()/FALSE()). This
// scan reads the results that the file stores for them straight from the BIFF8 stream, so such
// cells are not lost. It only ever adds values; any inconsistency abandons it quietly and the
// cells FreeXL read stand alone.
class FormulaResults {
public:
    struct Sheet {
        QString name;
        QList<std::tuple<quint32, quint16, QVariant>> cells; // row, column, value
    };

    // Parses the whole file in one go. An inconsistency at any depth throws Invalid up to here,
    // and the empty list returned then also drops the sheets already read.
    static QList<Sheet> scan(const QByteArray &file)
    {
        try {
            FormulaResults scan(file);
            return scan.run();
        } catch (const Invalid &) {
            return {};
        }
    }

private:
    // Thrown by check() and by workbookStream(), and caught in scan(), so it does not leave the
    // class.
    struct Invalid {};
    static constexpr quint32 kEndOfChain = 0xFFFFFFFE;
    static constexpr quint32 kFreeSector = 0xFFFFFFFF;

    explicit FormulaResults(const QByteArray &file) : m_file(file) {}

    // A reference, not a copy: the bytes must outlive the object, which scan() keeps only for the
    // length of its call.
    const QByteArray &m_file;
    quint32 m_sectorSize = 512;
    // Entry i holds the number of the sector that follows sector i in its chain.
    std::vector<quint32> m_fat;
    bool m_date1904 = false;
    QHash<int, QString> m_formats;
    // The position is the meaning here: entry n is the number format of XF record n, so each XF
    // record must be appended, in file order.
    QList<int> m_xfFormats;

    static void check(bool ok)
    {
        if (!ok)
            throw Invalid{};
    }

    // Reads a little-endian number after checking its bounds: the bytes 34 12 give 0x1234.
    static quint16 u16(const QByteArray &b, qsizetype at)
    {
        check(at >= 0 && at + 2 <= b.size());
        return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8);
    }
    static quint32 u32(const QByteArray &b, qsizetype at)
    {
        check(at >= 0 && at + 4 <= b.size());
        return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
    }
    static quint8 u8(const QByteArray &b, qsizetype at)
    {
        check(at >= 0 && at < b.size());
        return quint8(b[at]);
    }

    // Reads `count` UTF-16 units, not bytes. The bounds are checked before the string is
    // allocated, so a huge count in the file cannot ask for more memory than its data justifies.
    static QString utf16(const QByteArray &b, qsizetype at, qsizetype count)
    {
        check(at >= 0 && count >= 0 && at + 2 * count <= b.size());
        QString out(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i)
            out[i] = QChar(u16(b, at + 2 * i));
        return out;
    }

    QByteArray sector(quint32 id) const
    {
        // The header fills the first sector-sized slot, hence the + 1: with 512-byte sectors,
        // sector 0 starts at byte 512. The 64-bit product keeps large ids from wrapping.
        const qint64 offset = (qint64(id) + 1) * m_sectorSize;
        check(offset < m_file.size());
        return m_file.mid(offset, m_sectorSize);
    }

    // Follows a chain of sectors through a table, refusing loops and out-of-range links.
    static std::vector<quint32> chain(quint32 start, const std::vector<quint32> &table)
    {
        std::vector<quint32> ids;
        for (quint32 id = start; id != kEndOfChain; id = table[id]) {
            // Runs before the loop step reads table[id]. A chain without loops visits an entry
            // once at most, so one longer than the table has a loop: with links 0 to 1 and 1 to 0,
            // the third visit fails.
            check(id < table.size() && ids.size() < table.size());
            ids.push_back(id);
        }
        return ids;
    }

    // Streams shorter than `cutoff` lie in 64-byte pieces of the mini stream, linked by the mini
    // FAT; longer ones lie in ordinary sectors linked by m_fat.
    QByteArray readStream(quint32 start, quint32 size, quint32 cutoff, const QByteArray &miniStream,
                          const std::vector<quint32> &miniFat) const
    {
        QByteArray out;
        if (size < cutoff) {
            for (quint32 id : chain(start, miniFat)) {
                check(qint64(id) * 64 + 64 <= miniStream.size());
                out += miniStream.mid(qint64(id) * 64, 64);
            }
        } else {
            for (quint32 id : chain(start, m_fat))
                out += sector(id);
        }
        // Chains give whole sectors, so the padding is cut off: a stream of 700 bytes in two
        // 512-byte sectors is read as 1024 and truncated. A chain too short for its stated size is
        // refused.
        check(out.size() >= qint64(size));
        out.truncate(size);
        return out;
    }

    // Finds the workbook stream inside the compound file. The order matters: the header gives the
    // sector size and the FAT's location, the FAT is needed to follow the directory, and the
    // directory's root entry locates the mini stream.
    QByteArray workbookStream()
    {
        const QByteArray &f = m_file;
        check(f.size() >= 512 && f.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
        const quint16 shift = u16(f, 0x1E);
        check(shift == 9 || shift == 12);
        m_sectorSize = 1u << shift;
        // A shift of 6 means mini sectors of 64 bytes, the size readStream() has built in.
        check(u16(f, 0x20) == 6);
        const quint32 fatCount = u32(f, 0x2C);
        const quint32 firstDir = u32(f, 0x30);
        const quint32 cutoff = u32(f, 0x38);
        const quint32 firstMiniFat = u32(f, 0x3C);
        quint32 difat = u32(f, 0x44);
        const quint32 difatCount = u32(f, 0x48);
        const qint64 sectors = f.size() / m_sectorSize;
        // A file cannot have more table sectors than sectors, which bounds the lists built from
        // these counts.
        check(fatCount <= sectors && difatCount <= sectors);

        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(f, 0x4C + 4 * i));
        // Beyond the header's 109 numbers, the rest come from linked sectors whose last four bytes
        // name the next one: a 512-byte sector holds 127 numbers and the link.
        for (quint32 k = 0; k < difatCount && fatSectors.size() < fatCount; ++k) {
            const QByteArray s = sector(difat);
            const int perSector = int(m_sectorSize / 4) - 1;
            for (int i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32(s, 4 * i));
            difat = u32(s, 4 * perSector);
        }
        for (quint32 id : fatSectors) {
            check(id != kFreeSector);
            const QByteArray s = sector(id);
            for (qsizetype i = 0; i + 4 <= s.size(); i += 4)
                m_fat.push_back(u32(s, i));
        }

        QByteArray dir;
        for (quint32 id : chain(firstDir, m_fat))
            dir += sector(id);
        check(dir.size() >= 128 && u8(dir, 0x42) == 5); // the first entry is the root
        std::vector<quint32> miniFat;
        if (firstMiniFat != kEndOfChain && firstMiniFat != kFreeSector) {
            for (quint32 id : chain(firstMiniFat, m_fat)) {
                const QByteArray s = sector(id);
                for (qsizetype i = 0; i + 4 <= s.size(); i += 4)
                    miniFat.push_back(u32(s, i));
            }
        }
        QByteArray miniStream;
        const quint32 rootStart = u32(dir, 0x74);
        // The cutoff of 0 sends this read through the ordinary sectors, since no size is below it;
        // the mini stream cannot be read out of itself.
        if (rootStart != kEndOfChain)
            miniStream = readStream(rootStart, u32(dir, 0x78), 0, {}, {});

        for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
            const quint16 nameBytes = u16(dir, e + 0x40);
            // Type 2 marks a stream. The name length counts bytes and includes the closing zero
            // unit, so "Workbook" has 18 and 18 / 2 - 1 gives its 8 characters.
            if (u8(dir, e + 0x42) != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString name = utf16(dir, e, nameBytes / 2 - 1);
            if (name.compare(u"Workbook", Qt::CaseInsensitive) == 0)
                return readStream(u32(dir, e + 0x74), u32(dir, e + 0x78), cutoff, miniStream, miniFat);
        }
        throw Invalid{};
    }

    struct Record {
        quint16 type = 0;
        QByteArray data;
        qsizetype next = 0;
    };

    // Reads the record whose four-byte header, type and length, is at `at`. `next` is the offset
    // just past its data, where the following record starts.
    static Record record(const QByteArray &s, qsizetype at)
    {
        const quint16 type = u16(s, at);
        const quint16 length = u16(s, at + 2);
        check(at + 4 + length <= s.size());
        return {type, s.mid(at + 4, length), at + 4 + length};
    }

    // An XLUnicodeString starting at `at`, continued over CONTINUE records when it is cut.
    static QString unicodeString(const QByteArray &s, Record rec, qsizetype at, quint32 chars)
    {
        QString out;
        quint8 flags = u8(rec.data, at);
        qsizetype p = at + 1;
        while (true) {
            check(p <= rec.data.size());
            const bool wide = flags & 0x01;
            const qsizetype avail = (rec.data.size() - p) / (wide ? 2 : 1);
            // Takes what this record still holds, up to what is missing: of 10 characters with 6
            // left in the record, 6 are taken now and 4 from the next one.
            const qsizetype take = std::min<qsizetype>(avail, qsizetype(chars) - out.size());
            if (wide)
                out += utf16(rec.data, p, take);
            else
                out += QString::fromLatin1(rec.data.constData() + p, take);
            if (out.size() >= qsizetype(chars))
                return out;
            rec = record(s, rec.next);
            check(rec.type == 0x003C); // CONTINUE
            // Each continuation starts with its own flags byte, so the text can change between one
            // and two bytes a character midway; its characters start at byte 1.
            flags = u8(rec.data, 0);
            p = 1;
        }
    }

    // Excel stores dates as plain numbers, so the cell's format decides. A format defined in the
    // file wins over the built-in one of the same number; without a date format, or with an
    // unknown XF, the number stays as it is.
    QVariant number(double value, quint16 xf) const
    {
        if (xf < m_xfFormats.size()) {
            const int format = m_xfFormats[xf];
            const auto custom = m_formats.constFind(format);
            const NumberFormat::Kind kind =
                custom != m_formats.cend() ? NumberFormat::ofCode(custom.value()) : NumberFormat::ofBuiltin(format);
            if (auto date = NumberFormat::dateCell(value, kind, m_date1904))
                return *date;
        }
        return QVariant(value);
    }

    static QString errorText(quint8 code)
    {
        switch (code) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        default:
            return QStringLiteral("#N/A");
        }
    }

    // Works in two passes: the globals first, for the date system, the formats and the sheet
    // offsets, then the records of each sheet. number() relies on the first pass being complete.
    QList<Sheet> run()
    {
        const QByteArray s = workbookStream();
        Record bof = record(s, 0);
        check(bof.type == 0x0809 && u16(bof.data, 0) == 0x0600); // BIFF8 only

        QList<std::pair<quint32, QString>> boundSheets;
        for (qsizetype at = bof.next; at < s.size();) {
            const Record r = record(s, at);
            at = r.next;
            if (r.type == 0x000A) // EOF of the globals
                break;
            if (r.type == 0x0022) {
                m_date1904 = u16(r.data, 0) == 1;
            } else if (r.type == 0x041E) {
                m_formats.insert(u16(r.data, 0), unicodeString(s, r, 4, u16(r.data, 2)));
            } else if (r.type == 0x00E0) {
                m_xfFormats.append(u16(r.data, 2));
            } else if (r.type == 0x0085) {
                boundSheets.append({u32(r.data, 0), unicodeString(s, r, 7, u8(r.data, 6))});
            }
        }

        QList<Sheet> sheets;
        for (const auto &[offset, name] : boundSheets) {
            Sheet sheet{name, {}};
            Record r = record(s, offset);
            check(r.type == 0x0809);
            // Objects embedded in a sheet, such as charts, have their own BOF and EOF. One raises
            // the depth to 2 and back to 1, and its cells are ignored; the sheet's own EOF brings
            // it to 0.
            int depth = 1;
            while (depth > 0) {
                r = record(s, r.next);
                if (r.type == 0x0809) {
                    ++depth;
                } else if (r.type == 0x000A) {
                    --depth;
                } else if (depth == 1 && r.type == 0x0006) { // FORMULA
                    const quint32 row = u16(r.data, 0);
                    const quint16 col = u16(r.data, 2);
                    const quint16 xf = u16(r.data, 4);
                    // Bytes 6 to 13 hold the result. If the last two are 0xFFFF it is not a
                    // number, and byte 6 tells its kind; otherwise the eight bytes are a double.
                    if (u16(r.data, 12) != 0xFFFF) {
                        const double v =
                            std::bit_cast<double>(quint64(u32(r.data, 6)) | quint64(u32(r.data, 10)) << 32);
                        sheet.cells.append({row, col, number(v, xf)});
                        continue;
                    }
                    switch (u8(r.data, 6)) {
                    case 0: { // text, in the STRING record that follows
                        Record str = record(s, r.next);
                        // Looks ahead with a separate record, leaving `r` on the formula, so the
                        // main loop continues from the formula and passes over these records
                        // itself.
                        while (str.type == 0x04BC || str.type == 0x0221 || str.type == 0x0236)
                            str = record(s, str.next); // shared formula, array, table
                        if (str.type == 0x0207)
                            sheet.cells.append({row, col, unicodeString(s, str, 2, u16(str.data, 0))});
                        break;
                    }
                    case 1:
                        sheet.cells.append({row, col, QVariant(u8(r.data, 8) != 0)});
                        break;
                    case 2:
                        sheet.cells.append({row, col, errorText(u8(r.data, 8))});
                        break;
                    case 3:
                        sheet.cells.append({row, col, QVariant(QStringLiteral(""))});
                        break;
                    default:
                        break;
                    }
                } else if (depth == 1 && r.type == 0x0205) { // BOOLERR
                    const bool isError = u8(r.data, 7) != 0;
                    const quint8 v = u8(r.data, 6);
                    sheet.cells.append(
                        {u16(r.data, 0), u16(r.data, 2), isError ? QVariant(errorText(v)) : QVariant(v != 0)});
                }
            }
            // Added even when it has no cells, so that positions in the result match the order of
            // the sheets in the workbook.
            sheets.append(sheet);
        }
        return sheets;
    }
};

// Writes the answer a line at a time.
class Answer {
public:
    explicit Answer(const XlsOutput &out) : m_out(out) {}

    void line(const QByteArray &text)
    {
        m_out(QByteArrayView(text));
        m_out(QByteArrayView("\n", 1));
    }

    void failure(Reason reason, int code = 0)
    {
        QByteArray text = "E" + QByteArray(1, char(reason));
        if (reason == Reason::Other)
            text += ' ' + QByteArray::number(code);
        line(text);
    }

    // Writes position, type letter and value: 1.5 at row 3, column 2 becomes "C3 2 f1.5". Rows and
    // columns count from 0.
    void cell(quint32 row, quint32 column, const QVariant &value)
    {
        QByteArray text = 'C' + QByteArray::number(row) + ' ' + QByteArray::number(column) + ' ';
        switch (value.metaType().id()) {
        case QMetaType::QString:
            text += 's' + XlsHelperProtocol::escape(value.toString());
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            text += 'i' + QByteArray::number(value.toLongLong());
            break;
        case QMetaType::Double:
            // The shortest digits that read back as the same double, so 0.1 is written as 0.1
            // without losing precision.
            text += 'f' + QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::Bool:
            text += value.toBool() ? "b1" : "b0";
            break;
        case QMetaType::QDate:
            text += 'D' + value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
            break;
        case QMetaType::QDateTime:
            text += 'T' + value.toDateTime()
                              .toTimeZone(QTimeZone::utc())
                              .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                              .toLatin1();
            break;
        case QMetaType::QTime:
            text += 'h' + value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
            break;
        default:
            return; // nothing the program could use
        }
        line(text);
    }

private:
    const XlsOutput &m_out;
};

// FreeXL's handle, closed on every way out.
struct Workbook {
    const void *handle = nullptr;
    ~Workbook()
    {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

int writeXlsAnswer(const QString &path, int sheetIndex, qint64 maxRows, const XlsOutput &out)
{
    Answer answer(out);
    answer.line(XlsHelperProtocol::kHeader);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        answer.failure(Reason::NotFound);
        return 1;
    }
    if (file.size() > kMaxFileBytes) {
        answer.failure(Reason::Other, 0);
        return 1;
    }
    // Kept for the formula scan at the end. FreeXL opens the path by itself, so this handle is
    // closed first.
    const QByteArray bytes = file.readAll();
    file.close();

    Workbook book;
    int rc = freexl_open(QFile::encodeName(path).constData(), &book.handle);
    if (rc != FREEXL_OK) {
        answer.failure(reasonOf(rc), rc);
        return 1;
    }
    unsigned int protection = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
        protection == FREEXL_BIFF_OBFUSCATED) {
        answer.failure(Reason::Password);
        return 1;
    }
    unsigned int count = 0;
    rc = freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &count);
    if (rc != FREEXL_OK) {
        answer.failure(reasonOf(rc), rc);
        return 1;
    }
    QStringList names;
    // The bound keeps the index within unsigned short: 65535 is the last value the cast preserves.
    for (unsigned int i = 0; i < count && i < 65536; ++i) {
        const char *name = nullptr;
        rc = freexl_get_worksheet_name(book.handle, static_cast<unsigned short>(i), &name);
        if (rc != FREEXL_OK) {
            answer.failure(reasonOf(rc), rc);
            return 1;
        }
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    for (const QString &name : names)
        answer.line('S' + XlsHelperProtocol::escape(name));
    // An index outside the list is no error: the answer is then just the sheet names, with status
    // 0.
    if (sheetIndex < 0 || sheetIndex >= names.size()) {
        answer.line("Z");
        return 0;
    }

    rc = freexl_select_active_worksheet(book.handle, static_cast<unsigned short>(sheetIndex));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(book.handle, &rows, &columns);
    if (rc != FREEXL_OK) {
        answer.failure(reasonOf(rc), rc);
        return 1;
    }
    // The smaller of the two is taken in 64 bits: 1000 rows with a limit of 100 give 100, a limit
    // of 0 gives no rows and a negative one gives them all.
    const quint32 lastRow = maxRows >= 0 ? quint32(std::min<qint64>(rows, maxRows)) : rows;
    for (unsigned int r = 0; r < lastRow; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(book.handle, r, c, &value);
            if (rc != FREEXL_OK) {
                answer.failure(reasonOf(rc), rc);
                return 1;
            }
            const QVariant cell = toCell(value);
            if (cell.isValid() && !cell.isNull())
                answer.cell(r, c, cell);
        }
    }
    // The stored results of formulas, where FreeXL gave nothing.
    const QList<FormulaResults::Sheet> formulas = FormulaResults::scan(bytes);
    // Both position and name must agree, so results of one sheet are not written into another if
    // the two parsers list the sheets differently.
    if (sheetIndex < formulas.size() && formulas[sheetIndex].name == names[sheetIndex]) {
        for (const auto &[r, c, value] : formulas[sheetIndex].cells) {
            if (r >= lastRow)
                continue;
            FreeXL_CellValue existing;
            // FreeXL is asked only about cells inside its own dimensions. A cell it filled is left
            // alone, so it is not sent twice; a formula outside those dimensions is still written.
            if (r < rows && c < columns && freexl_get_cell_value(book.handle, r, c, &existing) == FREEXL_OK &&
                existing.type != FREEXL_CELL_NULL)
                continue;
            answer.cell(r, c, value);
        }
    }
    answer.line("Z");
    return 0;
}

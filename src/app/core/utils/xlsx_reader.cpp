/*
 * Reads an XLSX workbook straight from its ZIP package, inflating and parsing each XML part as a
 * stream. Opening indexes the ZIP entries, follows the relationships to the workbook, lists its
 * sheets and loads the cell formats; cells and shared strings wait until a sheet is read. Each
 * part flows from ZipEntryDevice through XmlGuard into XmlPart, and readPart() turns whatever went
 * wrong along the way into one AppError. All of it shares one minizip handle with a single current
 * entry, so parts must be read one after another, never one inside another.
 */
#include "core/utils/xlsx_reader.h"

#include "core/utils/app_error.h"
#include "core/utils/number_format.h"
#include "core/utils/xml_guard.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <optional>
#include <unzip.h>

namespace {

constexpr qint64 kMaxRows = 1048576; // Excel's limits; a larger reference is a damaged file
constexpr qint64 kMaxColumns = 16384;
constexpr qint64 kMaxEntries = 100000; // parts in one package
// Most bytes asked of one inflate call; a stop request is looked for before each call, so this
// also sets how quickly it is noticed.
constexpr unsigned kInflatePiece = 256 * 1024;
// Deepest element nesting of a part; a worksheet's cells sit at about six.
constexpr int kMaxXmlDepth = 32;
// Longest value still read as a number (a real written out in full takes some 330 characters).
constexpr qsizetype kLongestNumber = 1024;

// minizip reads the package through these callbacks from a QIODevice: the file itself (never
// loaded whole) or a QBuffer.
voidpf ZCALLBACK ioOpen(voidpf opaque, const void *, int mode)
{
    // Reading is all that is offered, so a request to write is refused. The device passed as
    // `opaque` doubles as the stream handle given to the other callbacks.
    if (mode & ZLIB_FILEFUNC_MODE_WRITE)
        return nullptr;
    auto *device = static_cast<QIODevice *>(opaque);
    return device->seek(0) ? device : nullptr;
}

uLong ZCALLBACK ioRead(voidpf, voidpf stream, void *buf, uLong size)
{
    // The return type is unsigned and cannot carry -1, so a failed read is reported as zero bytes.
    const qint64 n = static_cast<QIODevice *>(stream)->read(static_cast<char *>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}

uLong ZCALLBACK ioWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK ioTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QIODevice *>(stream)->pos());
}

long ZCALLBACK ioSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *device = static_cast<QIODevice *>(stream);
    const qint64 size = device->size();
    // Checked while still unsigned: an offset no larger than the size fits in qint64, and adding
    // it to the base cannot overflow. In a 1000-byte package, offset 22 from position 900 gives
    // 922, while the same offset from the end gives 1022 and is refused below.
    if (offset > ZPOS64_T(size))
        return -1;
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = device->pos();
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = size;
        break;
    default:
        return -1;
    }
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > size)
        return -1;
    return device->seek(target) ? 0 : -1;
}

// The device belongs to Impl::source and stays open; closing it is not minizip's business.
int ZCALLBACK ioClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK ioError(voidpf, voidpf)
{
    return 0;
}

// One part of the package as it inflates, so that no part is ever held whole. It refuses a part
// longer than its declared size and, once read to its end, a checksum that does not match.
class ZipEntryDevice : public QIODevice {
public:
    // `declared` is the inflated size from the ZIP index. The handle is borrowed and must already
    // stand on the entry when start() is called.
    ZipEntryDevice(unzFile zip, quint64 declared) : m_zip(zip), m_declared(declared) {}
    ~ZipEntryDevice() override { close(); }

    // An entry inflates forwards only, so QIODevice must not try to seek in it.
    bool isSequential() const override { return true; }

    // Set when the part could not be inflated; the reason for the message.
    const std::optional<QString> &failure() const { return m_failure; }

    // Reads what the parser left (blanks after the root element) to reach the checksum test.
    void drain()
    {
        // Calls readData directly, past QIODevice's own buffer. Bytes still in that buffer were
        // counted in m_read when they were inflated, so the length test at the end still adds up.
        char scratch[4096];
        while (!m_failure && !m_ended)
            readData(scratch, sizeof scratch);
    }

    void close() override
    {
        // readData has already closed an entry that it read to its end, and m_opened keeps it from
        // being closed twice. For an entry left early, the result of the close is ignored because
        // its checksum was not completed.
        if (m_opened) {
            m_opened = false;
            unzCloseCurrentFile(m_zip);
        }
        QIODevice::close();
    }

    bool start()
    {
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        m_opened = true;
        return QIODevice::open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_failure)
            return -1;
        if (m_ended || maxSize <= 0)
            return 0; // a read of nothing is not the end of the part
        // Ends the parse quickly. readPart checks for a stop before it looks at failure(), so this
        // wording is not what a stopped read reports.
        if (TabularStop::requested())
            return fail(QStringLiteral("no se terminó de leer"));
        const int got = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, kInflatePiece)));
        if (got < 0)
            return fail(QStringLiteral("no se pudo descomprimir"));
        // minizip gives its checksum verdict when the entry is closed, so the entry is closed here
        // rather than in close(). A part shorter than declared fails as well.
        if (got == 0) {
            m_ended = true;
            m_opened = false;
            const int closed = unzCloseCurrentFile(m_zip);
            if (closed == UNZ_CRCERROR || m_read != m_declared)
                return fail(QStringLiteral("está truncada o corrupta"));
            return 0;
        }
        m_read += quint64(got);
        // Tested after each piece, so a part declared as 1000 bytes fails on the first piece that
        // goes past 1000 instead of inflating on. The size checks made from the ZIP index rely on
        // this.
        if (m_read > m_declared)
            return fail(QStringLiteral("es más larga de lo declarado"));
        return got;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // The failure sticks: each later read returns -1 at once.
    qint64 fail(const QString &what)
    {
        m_failure = what;
        return -1;
    }

    unzFile m_zip;
    quint64 m_declared;
    quint64 m_read = 0;
    bool m_opened = false;
    bool m_ended = false;
    std::optional<QString> m_failure;
};

// A number as written: plain digits are a whole number, anything else a real. Text that is not a
// number at all is kept as text.
QVariant parseNumber(QStringView v)
{
    const qsizetype n = v.size();
    qsizetype start = (n > 0 && v[0] == u'-') ? 1 : 0;
    // Eighteen digits fit in qint64 whatever they are, while nineteen may not, so longer runs are
    // read as reals. A lone "-" has no digits and ends up as text.
    bool digits = n > start && n - start <= 18;
    for (qsizetype i = start; digits && i < n; ++i)
        digits = v[i].unicode() >= u'0' && v[i].unicode() <= u'9';
    if (digits)
        return QVariant(v.toLongLong());
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Infinities and NaN are kept as the text that was written.
    if (!ok || !std::isfinite(d))
        return QVariant(v.toString());
    return QVariant(d);
}

// ISO-8601 value of a cell of type "d".
QVariant parseIsoCell(const QString &v)
{
    // QDate's ISO parser ignores a trailing time, so only a bare date is a date.
    const QDate date = v.size() == 10 ? QDate::fromString(v, Qt::ISODate) : QDate();
    if (date.isValid())
        return QVariant(date);
    const QDateTime dt = QDateTime::fromString(v, Qt::ISODateWithMs);
    if (dt.isValid()) {
        // Without a zone the clock reading is kept and labelled UTC: "2024-03-05T10:30:00" stays
        // 10:30. With one it is converted: "2024-03-05T10:30:00+02:00" becomes 08:30 UTC.
        if (dt.timeSpec() == Qt::LocalTime)
            return QVariant(QDateTime(dt.date(), dt.time(), QTimeZone::utc()));
        return QVariant(dt.toTimeZone(QTimeZone::utc()));
    }
    const QTime time = QTime::fromString(v, Qt::ISODateWithMs);
    if (time.isValid())
        return QVariant(time);
    // Text that is no date, date-time or time is kept as it is.
    return QVariant(v);
}

// The character of an "_xHHHH_" escape at `i`, or none.
std::optional<char16_t> escapeAt(const QString &text, qsizetype i)
{
    // An escape takes seven characters, so index i + 6 must exist. "_x000D_" has its digits at i +
    // 2 to i + 5 and gives 13.
    if (i + 6 >= text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_')
        return std::nullopt;
    bool ok = false;
    const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
    return ok ? std::optional<char16_t>(char16_t(code)) : std::nullopt;
}

// Control characters are stored as _xHHHH_ in OOXML strings ("_x005F_" escapes "_"); a character
// outside the basic plane is a pair of escaped surrogates. A surrogate without its partner
// cannot be text: it is kept as written in `invalid` (the first one), and the text is not used.
// Decoded in place (a character never takes more room than its escape), so a long text is never
// held twice.
QString decodeEscapes(QString text, QString *invalid)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    const qsizetype n = text.size();
    // data() detaches the string once, and from then on `out` and `text` are the same buffer. The
    // write index `w` never passes the read index `i`, so characters not yet read are intact.
    QChar *out = text.data();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (const std::optional<char16_t> code = escapeAt(text, i)) {
            if (QChar::isHighSurrogate(*code)) {
                // The partner must follow directly, seven characters on. Both escapes take
                // fourteen characters: 13 are skipped here and the loop adds the last.
                const std::optional<char16_t> low = escapeAt(text, i + 7);
                if (low && QChar::isLowSurrogate(*low)) {
                    out[w++] = QChar(*code);
                    out[w++] = QChar(*low);
                    i += 13;
                    continue;
                }
            }
            if (QChar::isSurrogate(*code)) {
                if (invalid->isEmpty())
                    *invalid = QStringView(text).mid(i, 7).toString(); // a copy: `text` is written to
                out[w++] = QChar(QChar::ReplacementCharacter);
            } else {
                out[w++] = QChar(*code);
            }
            // Jumps over the whole escape so that its result is not read again: "_x005F_x0009_"
            // gives "_" and then the plain text "x0009_", that is "_x0009_" and not a tab.
            i += 6;
            continue;
        }
        out[w++] = text.at(i);
    }
    text.truncate(w);
    return text;
}

// "A1" → zero-based row and column.
bool parseCellRef(QStringView ref, qint64 &row, qint64 &col)
{
    qsizetype i = 0;
    const qsizetype n = ref.size();
    qint64 c = 0;
    while (i < n && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, column 27 from zero, and
        // "XFD" is 16384, the last one allowed. Checking the limit at each letter keeps a long run
        // from overflowing.
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0)
        return false;
    qint64 r = 0;
    const qsizetype digitsStart = i;
    while (i < n && ref[i].unicode() >= u'0' && ref[i].unicode() <= u'9') {
        r = r * 10 + (ref[i].unicode() - u'0');
        if (r > kMaxRows)
            return false;
        ++i;
    }
    // Refuses "AB", "A1x" and "A0". The outputs are written only after this, so a refused
    // reference leaves the caller's position as it was.
    if (i == digitsStart || i != n || r < 1)
        return false;
    row = r - 1;
    col = c - 1;
    return true;
}

// Zero-based row and column → "A1", for messages.
QString cellName(qint64 row, qint64 col)
{
    QString letters;
    // The inverse of parseCellRef. Column 27 starts with c = 28: 27 % 26 = 1 gives "B", then c = 1
    // gives "A", so "AB". Subtracting one each round is needed because the letters have no zero.
    for (qint64 c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

bool parseRowNumber(QStringView text, qint64 &row)
{
    bool ok = false;
    const qint64 r = text.toLongLong(&ok);
    // Row numbers in the file start at 1. `row` is left alone when the text is refused.
    if (!ok || r < 1 || r > kMaxRows)
        return false;
    row = r - 1;
    return true;
}

// The XML of one part, read token by token with its nesting bounded. QXmlStreamReader keeps a
// record per open element, so a few bytes of "<a><a><a>..." deflate into millions of open
// elements and gigabytes; no part of a workbook nests deeper than a dozen levels.
class XmlPart {
public:
    // Label and part name are held by reference and must outlive this object; in readPart both do.
    XmlPart(QIODevice *device, const QString &label, const QString &part) : m_xml(device), m_label(label), m_part(part)
    {
    }

    bool atEnd() const { return m_xml.atEnd(); }
    bool hasError() const { return m_xml.hasError(); }
    QStringView name() const { return m_xml.name(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }
    qint64 lineNumber() const { return m_xml.lineNumber(); }
    QString errorString() const { return m_xml.errorString(); }

    QXmlStreamReader::TokenType readNext()
    {
        // Each token has to be taken through here, the helpers below included, or the nesting
        // count goes wrong.
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++m_depth > kMaxXmlDepth)
                throw AppError(QStringLiteral("El libro%1 anida su XML a más de %2 niveles en «%3». Puede ser un "
                                              "archivo dañado o malicioso.")
                                   .arg(m_label)
                                   .arg(kMaxXmlDepth)
                                   .arg(m_part));
        } else if (token == QXmlStreamReader::EndElement) {
            --m_depth;
        }
        return token;
    }

    // The text of the current element and of everything inside it, up to its end element (as
    // QXmlStreamReader::readElementText with IncludeChildElements, through the bounded readNext).
    QString readElementText()
    {
        QString text;
        // Starts at 1 for the element already open. In a broken document atEnd() ends the loop and
        // the text so far is returned; readPart reports the error afterwards.
        for (int depth = 1; depth > 0 && !atEnd();) {
            switch (readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += m_xml.text();
                break;
            default:
                break;
            }
        }
        return text;
    }

    // Reads past the end element of the current element.
    void skipCurrentElement()
    {
        for (int depth = 1; depth > 0 && !atEnd();) {
            const auto token = readNext();
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
        }
    }

private:
    QXmlStreamReader m_xml;
    const QString &m_label;
    const QString &m_part;
    int m_depth = 0;
};

// Texts of the <t> elements of a string item (<si> or <is>) up to its end, leaving out phonetic
// runs (<rPh>); escapes are left as written.
QString readRichText(XmlPart &xml)
{
    // `depth` counts the open elements from the string item itself, and `phonetic` the open <rPh>
    // ones. An item with a run "Ab" and a phonetic run "x" gives "Ab": the <t> inside <rPh> is
    // walked through as an ordinary element and its text is dropped.
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText();
                continue; // readElementText consumed the end element
            }
            if (xml.name() == u"rPh")
                ++phonetic;
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --phonetic;
            --depth;
        }
    }
    return text;
}

// Resolves a relationship target against the folder of the part that names it.
QString resolvePart(const QString &baseDir, const QString &target)
{
    // The result has no leading slash, like the names in the ZIP index. From "xl/", "styles.xml"
    // gives "xl/styles.xml", "../docProps/app.xml" gives "docProps/app.xml" and "/xl/styles.xml"
    // gives "xl/styles.xml". A ".." above the root is dropped.
    QString joined = target.startsWith(u'/') ? target.mid(1) : baseDir + target;
    QStringList out;
    for (const QString &seg : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (seg == QStringLiteral("."))
            continue;
        if (seg == QStringLiteral("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(seg);
    }
    return out.join(u'/');
}

QString folderOf(const QString &part)
{
    // Keeps the slash so that a name can be appended directly: "xl/workbook.xml" gives "xl/", and
    // a part at the root gives an empty string.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

struct Relationship {
    QString type;
    QString target; // resolved part name
};

enum class CellType { Number, SharedString, InlineString, FormulaString, Error, Boolean, Date, Other };

CellType cellTypeOf(QStringView t)
{
    // A cell without a type is a number. An unknown type becomes Other, which cellValue also tries
    // as a number.
    if (t.isEmpty() || t == u"n")
        return CellType::Number;
    if (t == u"s")
        return CellType::SharedString;
    if (t == u"inlineStr")
        return CellType::InlineString;
    if (t == u"str")
        return CellType::FormulaString;
    if (t == u"e")
        return CellType::Error;
    if (t == u"b")
        return CellType::Boolean;
    if (t == u"d")
        return CellType::Date;
    return CellType::Other;
}

} // namespace

struct XlsxReader::Impl {
    // The saved position lets readPart jump to the entry without searching the ZIP index again.
    struct Entry {
        unz64_file_pos pos{};
        quint64 size = 0;
    };
    struct Sheet {
        QString name;
        QString part; // empty when the workbook names no part for it
        // False for a chart or other kind of sheet. Such sheets stay in the list so that indexes
        // match the workbook's order.
        bool worksheet = true;
    };

    std::unique_ptr<QIODevice> source;
    unzFile zip = nullptr;
    QString label; // " «file.xlsx»" or empty, for messages
    QHash<QString, Entry> entries;
    QHash<QString, QString> lowerNames; // lower-case name → stored name
    QList<Sheet> sheets;
    // The workbook counts its date serials from 1904 instead of 1900; the same serial then falls
    // 1462 days later.
    bool date1904 = false;
    QString stringsPart;
    bool stringsLoaded = false;
    QStringList sharedStrings;
    qint64 stringsCost = 0;               // what the shared strings took of a budget
    QHash<qsizetype, QString> badStrings; // index → the unpaired surrogate escape it holds
    // One element for each <xf> of <cellXfs>, in file order, because a cell's "s" attribute is a
    // position in that list.
    QList<NumberFormat::Kind> styleKinds; // by cell format index

    ~Impl()
    {
        // Runs before the members are destroyed, so `source` still exists while minizip closes.
        if (zip)
            unzClose(zip);
    }

    // Does not return, so callers go on below it without an else. `detail` completes the sentence.
    [[noreturn]] void damaged(const QString &detail) const
    {
        throw AppError(QStringLiteral("El libro%1 está dañado: %2").arg(label, detail));
    }

    void open()
    {
        if (source->size() == 0)
            throw AppError(QStringLiteral("El archivo%1 está vacío").arg(label));
        // minizip copies this table, so a local is enough; the device behind `opaque`, however,
        // must live as long as `zip`.
        zlib_filefunc64_def io{};
        io.zopen64_file = ioOpen;
        io.zread_file = ioRead;
        io.zwrite_file = ioWrite;
        io.ztell64_file = ioTell;
        io.zseek64_file = ioSeek;
        io.zclose_file = ioClose;
        io.zerror_file = ioError;
        io.opaque = source.get();
        // "package" is a placeholder: ioOpen ignores the name and uses the device.
        zip = unzOpen2_64("package", &io);
        if (!zip)
            throw AppError(QStringLiteral("El archivo%1 no es un libro XLSX válido o está dañado "
                                          "(no se pudo abrir como ZIP)")
                               .arg(label));
        // The index must be filled first, because loadWorkbook finds its parts through it.
        listEntries();
        loadWorkbook();
    }

    void listEntries()
    {
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
            damaged(QStringLiteral("no se pudo leer el índice del ZIP"));
        // The declared count is refused before the walk starts; the test inside the loop bounds
        // the entries actually found.
        if (qint64(global.number_entry) > kMaxEntries)
            damaged(QStringLiteral("el ZIP declara %1 partes").arg(global.number_entry));
        int rc = unzGoToFirstFile(zip);
        while (rc == UNZ_OK) {
            unz_file_info64 info{};
            // Longer names are cut to 1023 bytes when the key is built.
            char name[1024];
            if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
                damaged(QStringLiteral("no se pudo leer el índice del ZIP"));
            Entry entry;
            entry.size = info.uncompressed_size;
            if (unzGetFilePos64(zip, &entry.pos) != UNZ_OK)
                damaged(QStringLiteral("no se pudo leer el índice del ZIP"));
            // Some Windows tools store backslashes as folder separators.
            const QString key =
                QString::fromUtf8(name, qsizetype(std::min<uLong>(info.size_filename, sizeof(name) - 1)))
                    .replace(u'\\', u'/');
            // When two entries have the same name, the later one replaces the earlier.
            entries.insert(key, entry);
            lowerNames.insert(key.toLower(), key);
            if (entries.size() > kMaxEntries)
                damaged(QStringLiteral("el ZIP tiene demasiadas partes"));
            rc = unzGoToNextFile(zip);
        }
        // Running off the end of the list is the one normal way out of the loop; another code
        // means that the index broke off.
        if (rc != UNZ_END_OF_LIST_OF_FILE)
            damaged(QStringLiteral("el índice del ZIP está incompleto"));
    }

    const Entry *findEntry(const QString &name) const
    {
        // The pointer returned points into `entries`, which is filled by listEntries and not
        // changed afterwards.
        auto it = entries.constFind(name);
        if (it != entries.cend())
            return &it.value();
        // Some writers differ in letter case from the names they reference.
        auto lower = lowerNames.constFind(name.toLower());
        // The values of lowerNames are keys of `entries`, so this lookup always finds its entry.
        if (lower != lowerNames.cend())
            return &entries.find(lower.value()).value();
        return nullptr;
    }

    bool hasEntry(const QString &name) const { return findEntry(name) != nullptr; }

    quint64 entrySize(const QString &name) const
    {
        const Entry *entry = findEntry(name);
        return entry ? entry->size : 0;
    }

    // Parses one part as it inflates: `parse` reads the XML (and may stop early); then inflate
    // and XML errors are reported.
    template <typename Parse> void readPart(const QString &name, Parse &&parse)
    {
        // `parse` returns true when it read to the end and false when it stopped on purpose. It
        // must not read another part, as that would take away the current entry from under this
        // one.
        const Entry *entry = findEntry(name);
        if (!entry)
            damaged(QStringLiteral("falta la parte «%1»").arg(name));
        // Judged by the declared size before anything is inflated; ZipEntryDevice then holds the
        // part to that size.
        if (entry->size > quint64(TabularLimits::kMaxDecodedBytes))
            throw AppError(QStringLiteral("El libro%1 contiene una parte demasiado grande («%2» ocupa %3 sin "
                                          "comprimir; el máximo es %4). Puede ser un archivo dañado o malicioso.")
                               .arg(label, name, TabularData::megabytes(qint64(entry->size)),
                                    TabularData::megabytes(TabularLimits::kMaxDecodedBytes)));
        unz64_file_pos pos = entry->pos;
        ZipEntryDevice device(zip, entry->size);
        if (unzGoToFilePos64(zip, &pos) != UNZ_OK || !device.start())
            damaged(QStringLiteral("no se pudo abrir la parte «%1»").arg(name));
        XmlGuard guard(&device);
        XmlPart xml(&guard, label, name);
        const bool whole = parse(xml);
        // The causes are tested from the most specific to the least. A stop, a refusal or an
        // inflate failure cuts the input short, which the XML parser would see as a plain syntax
        // error, so xmlError comes last.
        TabularStop::check();
        if (guard.refusal())
            refused(*guard.refusal(), name);
        if (device.failure())
            damaged(QStringLiteral("la parte «%1» %2").arg(name, *device.failure()));
        if (xml.hasError())
            xmlError(xml, name);
        // The parser may finish before the entry does, and the checksum is known only at the
        // entry's end. After a deliberate stop the rest is not inflated, so neither checksum nor
        // length is tested.
        if (whole) {
            device.drain();
            if (device.failure())
                damaged(QStringLiteral("la parte «%1» %2").arg(name, *device.failure()));
        }
    }

    [[noreturn]] void refused(XmlGuard::Refusal why, const QString &part) const
    {
        QString what;
        // Each text completes "El libro … " in the message below, and the limits shown come from
        // XmlGuard's own constants.
        switch (why) {
        case XmlGuard::Refusal::Attributes:
            what = QStringLiteral("tiene en «%1» una etiqueta con más de %2 atributos")
                       .arg(part)
                       .arg(XmlGuard::kMaxAttributes);
            break;
        case XmlGuard::Refusal::Namespaces:
            what = QStringLiteral("declara en «%1» más de %2 espacios de nombres XML a la vez")
                       .arg(part)
                       .arg(XmlGuard::kMaxNamespaces);
            break;
        case XmlGuard::Refusal::DocumentType:
            what =
                QStringLiteral("tiene en «%1» una declaración de tipo de documento (DOCTYPE), que ningún libro lleva")
                    .arg(part);
            break;
        case XmlGuard::Refusal::Encoding:
            what = QStringLiteral("tiene la parte «%1» en una codificación que no es UTF-8 ni UTF-16").arg(part);
            break;
        }
        throw AppError(QStringLiteral("El libro%1 %2. Puede ser un archivo dañado o malicioso.").arg(label, what));
    }

    [[noreturn]] void xmlError(const XmlPart &xml, const QString &part) const
    {
        damaged(QStringLiteral("XML no válido en «%1» (línea %2: %3)")
                    .arg(part)
                    .arg(xml.lineNumber())
                    .arg(xml.errorString()));
    }

    QHash<QString, Relationship> readRelationships(const QString &ownerPart)
    {
        // "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels"; the empty owner
        // stands for the package and gives "_rels/.rels".
        const QString relsPart = folderOf(ownerPart) + QStringLiteral("_rels/") +
                                 ownerPart.mid(folderOf(ownerPart).size()) + QStringLiteral(".rels");
        QHash<QString, Relationship> rels;
        // A part without relationships is normal and gives an empty table.
        if (!hasEntry(relsPart))
            return rels;
        readPart(relsPart, [&](XmlPart &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                    continue;
                const auto attrs = xml.attributes();
                // An external target is an address outside the package, not a part to look up.
                if (attrs.value(QLatin1StringView("TargetMode")) == u"External")
                    continue;
                rels.insert(attrs.value(QLatin1StringView("Id")).toString(),
                            {attrs.value(QLatin1StringView("Type")).toString(),
                             resolvePart(folderOf(ownerPart), attrs.value(QLatin1StringView("Target")).toString())});
            }
            return true;
        });
        return rels;
    }

    static QString targetOfType(const QHash<QString, Relationship> &rels, QStringView typeSuffix)
    {
        // Compares just the end of the type, because the strict and transitional forms of the
        // format use different prefixes for the same relationship.
        for (const Relationship &r : rels)
            if (r.type.endsWith(typeSuffix))
                return r.target;
        return QString();
    }

    void loadWorkbook()
    {
        // Falls back to the customary name when the package relationships are missing or point to
        // a part that does not exist.
        QString workbookPart = targetOfType(readRelationships(QString()), u"/officeDocument");
        if (workbookPart.isEmpty() || !hasEntry(workbookPart))
            workbookPart = QStringLiteral("xl/workbook.xml");
        if (!hasEntry(workbookPart))
            throw AppError(
                QStringLiteral("El archivo%1 no es un libro XLSX (no contiene un libro de Excel)").arg(label));
        // Read before the workbook part is opened, both because parts cannot be read inside one
        // another and because each <sheet> is resolved against it.
        const auto rels = readRelationships(workbookPart);

        readPart(workbookPart, [&](XmlPart &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"workbookPr") {
                    const auto v = xml.attributes().value(QLatin1StringView("date1904"));
                    date1904 = v == u"1" || v == u"true";
                } else if (xml.name() == u"sheet") {
                    Sheet sheet;
                    QString relId;
                    for (const QXmlStreamAttribute &a : xml.attributes()) {
                        if (a.name() == u"name")
                            sheet.name = a.value().toString();
                        else if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                            relId = a.value().toString();
                    }
                    const auto rel = rels.constFind(relId);
                    // A sheet whose relationship is missing keeps an empty part and still takes
                    // its place in the list; the error comes when that sheet is read.
                    if (rel != rels.cend()) {
                        sheet.part = rel->target;
                        sheet.worksheet = rel->type.endsWith(u"/worksheet");
                    }
                    sheets.append(sheet);
                }
            }
            return true;
        });

        // Only the name is noted here. Shared strings and styles are both optional, and a workbook
        // without them still opens.
        const QString strings = targetOfType(rels, u"/sharedStrings");
        if (!strings.isEmpty() && hasEntry(strings))
            stringsPart = strings;
        const QString stylesPart = targetOfType(rels, u"/styles");
        if (!stylesPart.isEmpty() && hasEntry(stylesPart))
            loadStyles(stylesPart);
    }

    // Read the first time a sheet is read, charged to that sheet's budget; kept for the others.
    void loadSharedStrings(TabularBudget &budget)
    {
        // The difference from this value is what the strings cost; readSheet charges it again for
        // each later sheet.
        const qint64 before = budget.used();
        readPart(stringsPart, [&](XmlPart &xml) {
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"si")
                    continue;
                QString invalid;
                // Each <si> takes one position, empty ones included, since cells refer to the
                // strings by index.
                QString text = decodeEscapes(readRichText(xml), &invalid);
                budget.chargeText(text.size());
                // Done before the append, while the list's size is still the index this string
                // will get. A damaged string is not an error until a cell refers to it.
                if (!invalid.isEmpty())
                    badStrings.insert(sharedStrings.size(), invalid);
                sharedStrings.append(std::move(text));
            }
            return true;
        });
        stringsLoaded = true;
        stringsCost = budget.used() - before;
    }

    void loadStyles(const QString &part)
    {
        QHash<int, QString> customFormats;
        // <xf> elements also occur in <cellStyleXfs>, which cells do not index. Counting those
        // would shift every style.
        bool inCellXfs = false;
        readPart(part, [&](XmlPart &xml) {
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
                    inCellXfs = false;
                } else if (token == QXmlStreamReader::StartElement) {
                    const auto name = xml.name();
                    if (name == u"numFmt") {
                        const auto attrs = xml.attributes();
                        customFormats.insert(attrs.value(QLatin1StringView("numFmtId")).toInt(),
                                             attrs.value(QLatin1StringView("formatCode")).toString());
                    } else if (name == u"cellXfs") {
                        inCellXfs = true;
                    } else if (name == u"xf" && inCellXfs) {
                        const int id = xml.attributes().value(QLatin1StringView("numFmtId")).toInt();
                        const auto custom = customFormats.constFind(id);
                        // A format code defined in the file goes before the built-in meaning of
                        // its id. The format places <numFmts> ahead of <cellXfs>, so the codes are
                        // known by now.
                        styleKinds.append(custom != customFormats.cend() ? NumberFormat::ofCode(custom.value())
                                                                         : NumberFormat::ofBuiltin(id));
                    }
                }
            }
            return true;
        });
    }

    NumberFormat::Kind styleKind(int index) const
    {
        // A style index outside the list is treated as a plain number format.
        return index >= 0 && index < styleKinds.size() ? styleKinds[index] : NumberFormat::Kind::Number;
    }

    [[noreturn]] void invalidCharacter(qint64 row, qint64 col, const QString &sheetName, const QString &escape) const
    {
        damaged(QStringLiteral("la celda %1 de la hoja «%2» tiene un carácter no válido («%3»)")
                    .arg(cellName(row, col), sheetName, escape));
    }

    // A text of the sheet itself (inline, formula result, error), charged before it is kept.
    QString sheetText(QString raw, TabularBudget &budget, qint64 row, qint64 col, const QString &sheetName) const
    {
        QString invalid;
        // Takes the string by move, so a long text is decoded in its own buffer rather than in a
        // copy.
        QString text = decodeEscapes(std::move(raw), &invalid);
        if (!invalid.isEmpty())
            invalidCharacter(row, col, sheetName, invalid);
        budget.chargeText(text.size());
        return text;
    }

    QVariant cellValue(CellType type, int style, bool hasValue, QString &value, bool hasInline, QString &inlineText,
                       TabularBudget &budget, qint64 row, qint64 col, const QString &sheetName) const
    {
        // `value` and `inlineText` may be moved from here, and the caller must not use them
        // afterwards. A cell typed as inline that has <v> instead of <is> still gives its text.
        if (type == CellType::InlineString) {
            if (hasInline)
                return sheetText(std::move(inlineText), budget, row, col, sheetName);
            return hasValue ? QVariant(sheetText(std::move(value), budget, row, col, sheetName)) : QVariant();
        }
        if (!hasValue)
            return QVariant();
        switch (type) {
        case CellType::SharedString: {
            if (value.isEmpty())
                return QVariant();
            bool ok = false;
            const qint64 index = value.toLongLong(&ok);
            // The index is zero-based: with 3 shared strings, "2" is the last valid one and "3" is
            // refused.
            if (!ok || index < 0 || index >= sharedStrings.size())
                damaged(QStringLiteral("la celda %1 de la hoja «%2» remite a un texto compartido inexistente")
                            .arg(cellName(row, col), sheetName));
            if (const auto bad = badStrings.constFind(qsizetype(index)); bad != badStrings.cend())
                invalidCharacter(row, col, sheetName, *bad);
            // Not charged here: the text was paid for when the strings were loaded, and QString
            // shares its data between copies.
            return QVariant(sharedStrings[qsizetype(index)]);
        }
        case CellType::FormulaString:
        case CellType::Error:
            // Handled before the empty test below, so a formula whose result is an empty text
            // gives an empty string and not an empty cell.
            return QVariant(sheetText(std::move(value), budget, row, col, sheetName));
        default:
            break;
        }
        if (value.isEmpty())
            return QVariant(); // e.g. a formula saved without its result
        if (type == CellType::Boolean) {
            if (value == u"1" || value == u"true")
                return QVariant(true);
            if (value == u"0" || value == u"false")
                return QVariant(false);
            // A boolean that is neither of the known spellings is kept as text.
            budget.chargeText(value.size());
            return QVariant(value);
        }
        if (type == CellType::Date) {
            budget.chargeText(value.size());
            return parseIsoCell(value);
        }
        // "n", no type or an unknown one: a number, shown as a date or time when its format says so.
        if (value.size() > kLongestNumber) {
            // No writer spells a number out this long: text, kept as read rather than copied.
            budget.chargeText(value.size());
            return QVariant(value);
        }
        const NumberFormat::Kind kind = styleKind(style);
        // A date format alone is not enough: when the text is not a number, or dateCell gives
        // nothing for the serial, the value goes on as an ordinary number or text.
        if (kind != NumberFormat::Kind::Number) {
            bool ok = false;
            const double serial = value.toDouble(&ok);
            if (ok) {
                if (auto date = NumberFormat::dateCell(serial, kind, date1904))
                    return *date;
            }
        }
        QVariant number = parseNumber(value);
        // Numbers are not charged as text; only what parseNumber left as a string is.
        if (number.metaType().id() == QMetaType::QString)
            budget.chargeText(value.size());
        return number;
    }

    TabularRows readSheet(int index, qint64 maxRows)
    {
        if (sheets.isEmpty())
            throw AppError(QStringLiteral("El libro%1 no tiene hojas").arg(label));
        if (index < 0 || index >= sheets.size())
            throw AppError(QStringLiteral("El libro%1 no tiene la hoja %2 (tiene %3)")
                               .arg(label)
                               .arg(index + 1)
                               .arg(sheets.size() == 1 ? QStringLiteral("1 hoja")
                                                       : QStringLiteral("%1 hojas").arg(sheets.size())));
        const Sheet &sheet = sheets[index];
        // Comes before the chart test, so a sheet of either kind with a missing part is reported
        // as damage.
        if (sheet.part.isEmpty() || !hasEntry(sheet.part))
            damaged(QStringLiteral("falta la hoja «%1»").arg(sheet.name));
        if (!sheet.worksheet)
            return {}; // a chart sheet holds no cells

        // The decoded size of what this sheet needs is known before anything is inflated.
        const qint64 decoded =
            qint64(entrySize(sheet.part)) + (stringsPart.isEmpty() ? 0 : qint64(entrySize(stringsPart)));
        if (decoded > TabularLimits::kMaxDecodedBytes)
            throw AppError(
                QStringLiteral("El libro%1 es demasiado grande para leerlo: la hoja y sus textos ocupan %2 sin "
                               "comprimir (el máximo es %3). Puede ser un archivo dañado o malicioso.")
                    .arg(label, TabularData::megabytes(decoded),
                         TabularData::megabytes(TabularLimits::kMaxDecodedBytes)));
        TabularBudget budget(decoded, QStringLiteral("El libro") + label);
        // Each read has a budget of its own. Charging the strings again makes a later sheet meet
        // the same limits as if it had loaded them itself.
        if (stringsLoaded)
            budget.chargeBytes(stringsCost); // read for an earlier sheet and still held
        else if (!stringsPart.isEmpty())
            loadSharedStrings(budget);
        return parseSheet(sheet, budget, maxRows);
    }

    TabularRows parseSheet(const Sheet &sheet, TabularBudget &budget, qint64 maxRows)
    {
        TabularGrid grid(QStringLiteral("La hoja «%1»").arg(sheet.name), &budget);
        readPart(sheet.part, [&](XmlPart &xml) {
            // Both start one before the first position, so a first row or cell without a reference
            // lands on 0.
            qint64 row = -1, col = -1;
            bool inSheetData = false;
            QString value, inlineText;
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                // Rows and cells count only inside <sheetData>; elements of the same name
                // elsewhere in the part are ignored.
                if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData") {
                    inSheetData = false;
                    continue;
                }
                if (token != QXmlStreamReader::StartElement)
                    continue;
                const auto name = xml.name();
                if (name == u"sheetData") {
                    inSheetData = true;
                    continue;
                }
                if (!inSheetData)
                    continue;
                if (name == u"row") {
                    const auto r = xml.attributes().value(QLatin1StringView("r"));
                    // A row without a number follows the previous one. With a number, gaps are
                    // allowed: after row 2, r="5" sets the zero-based row 4.
                    if (r.isEmpty())
                        ++row;
                    else if (!parseRowNumber(r, row))
                        damaged(QStringLiteral("número de fila no válido «%1» en la hoja «%2»")
                                    .arg(r.toString(), sheet.name));
                    // Relies on rows being written in ascending order. With maxRows 2, rows 0 and
                    // 1 are read and r="3", which is row 2, ends the parse; the rest of the part
                    // is not inflated.
                    if (maxRows >= 0 && row >= maxRows)
                        return false; // the rows asked for are read
                    col = -1;
                    continue;
                }
                if (name != u"c")
                    continue;

                const auto attrs = xml.attributes();
                const auto ref = attrs.value(QLatin1StringView("r"));
                // Type, style and position are worked out before the inner loop, because the
                // attribute views may not outlast the next readNext().
                const CellType type = cellTypeOf(attrs.value(QLatin1StringView("t")));
                const int style = attrs.value(QLatin1StringView("s")).toInt();
                if (ref.isEmpty()) {
                    // A cell that comes before any <row> counts as being in row 0. Without a
                    // reference it takes the column after the previous cell, so one following "C5"
                    // lands in column 3.
                    row = std::max<qint64>(row, 0);
                    ++col;
                    if (col >= kMaxColumns)
                        damaged(QStringLiteral("demasiadas columnas en la hoja «%1»").arg(sheet.name));
                } else if (!parseCellRef(ref, row, col)) {
                    damaged(QStringLiteral("referencia de celda no válida «%1» en la hoja «%2»")
                                .arg(ref.toString(), sheet.name));
                }

                // The strings are declared outside the loop and keep the previous cell's content.
                // These flags tell whether this cell set them, so an empty cell does not repeat
                // its neighbour's value.
                bool hasValue = false, hasInline = false;
                while (!xml.atEnd()) {
                    const auto t = xml.readNext();
                    if (t == QXmlStreamReader::EndElement && xml.name() == u"c")
                        break;
                    if (t != QXmlStreamReader::StartElement)
                        continue;
                    if (xml.name() == u"v") {
                        // readElementText and the two calls below each consume their own end
                        // element, so the only </c> this loop meets is the cell's own.
                        value = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == u"is") {
                        inlineText = readRichText(xml);
                        hasInline = true;
                    } else {
                        xml.skipCurrentElement(); // the formula text and extensions
                    }
                }
                // A half-read cell is not stored. The parse then returns as usual, and readPart
                // reports the error.
                if (xml.hasError())
                    break;
                // A cell's own reference can name a row past the limit although its <row> did not,
                // so that cell is skipped and the parse goes on.
                if (maxRows >= 0 && row >= maxRows)
                    continue;
                grid.set(row, col,
                         cellValue(type, style, hasValue, value, hasInline, inlineText, budget, row, col, sheet.name));
            }
            return true;
        });
        return grid.take();
    }
};

// Takes an Impl that is already open; fromBytes is its user.
XlsxReader::XlsxReader(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

XlsxReader::XlsxReader(const QString &path) : d(std::make_unique<Impl>())
{
    // Set first, because the errors raised while opening quote it.
    d->label = QLatin1Char(' ') + TabularData::quotedName(path);
    auto file = std::make_unique<QFile>(path);
    TabularData::openFile(*file, TabularLimits::kMaxFileBytes);
    // The file stays open for the reader's whole life, since sheets are inflated from it on
    // demand.
    d->source = std::move(file);
    d->open();
}

XlsxReader XlsxReader::fromBytes(const QByteArray &bytes, const QString &name)
{
    auto impl = std::make_unique<Impl>();
    // Without a name the label stays empty, and the messages read "El libro está dañado" with no
    // file in them.
    if (!name.isEmpty())
        impl->label = QLatin1Char(' ') + TabularData::quotedName(name);
    // Applies the same limit that the path constructor passes to openFile.
    if (bytes.size() > TabularLimits::kMaxFileBytes)
        throw AppError(QStringLiteral("El archivo%1 es demasiado grande (%2; el máximo es %3)")
                           .arg(impl->label, TabularData::megabytes(bytes.size()),
                                TabularData::megabytes(TabularLimits::kMaxFileBytes)));
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    impl->source = std::move(buffer);
    // Opened before the reader exists, so the caller gets a usable reader or an AppError.
    impl->open();
    return XlsxReader(std::move(impl));
}

// These are defaulted here because Impl is complete only in this file, and destroying or replacing
// the pointer needs the full type.
XlsxReader::XlsxReader(XlsxReader &&) noexcept = default;
XlsxReader &XlsxReader::operator=(XlsxReader &&) noexcept = default;
XlsxReader::~XlsxReader() = default;

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    // Includes sheets without cells, so a position in this list is the index that readSheet
    // expects.
    for (const auto &s : d->sheets)
        names.append(s.name);
    return names;
}

TabularRows XlsxReader::readSheet(int index, qint64 maxRows) const
{
    return d->readSheet(index, maxRows);
}

TabularRows XlsxReader::readSheet(const QString &name) const
{
    // The comparison is exact, letter case included, and the first of equal names wins.
    for (int i = 0; i < d->sheets.size(); ++i)
        if (d->sheets[i].name == name)
            return d->readSheet(i, TabularLimits::kAllRows);
    throw AppError(QStringLiteral("El libro%1 no tiene una hoja llamada «%2»").arg(d->label, name));
}

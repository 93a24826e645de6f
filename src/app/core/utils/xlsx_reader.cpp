#include "core/utils/xlsx_reader.h"

#include "core/utils/app_error.h"
#include "core/utils/number_format.h"

#include <QDate>
#include <QDateTime>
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

// The package lives in memory; minizip reads it through these callbacks.
struct MemoryStream {
    QByteArray data;
    qint64 pos = 0;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const void *, int mode)
{
    if (mode & ZLIB_FILEFUNC_MODE_WRITE)
        return nullptr;
    auto *s = static_cast<MemoryStream *>(opaque);
    s->pos = 0;
    return s;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void *buf, uLong size)
{
    auto *s = static_cast<MemoryStream *>(stream);
    const qint64 available = s->data.size() - s->pos;
    const qint64 n = std::min<qint64>(qint64(size), std::max<qint64>(available, 0));
    if (n > 0)
        std::memcpy(buf, s->data.constData() + s->pos, size_t(n));
    s->pos += n;
    return uLong(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<MemoryStream *>(stream)->pos);
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *s = static_cast<MemoryStream *>(stream);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = s->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = s->data.size();
        break;
    default:
        return -1;
    }
    if (offset > ZPOS64_T(s->data.size()))
        return -1;
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > s->data.size())
        return -1;
    s->pos = target;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

// A number as written: plain digits are a whole number, anything else a real. Text that is not a
// number at all is kept as text.
QVariant parseNumber(const QString &v)
{
    const qsizetype n = v.size();
    qsizetype start = (n > 0 && v[0] == u'-') ? 1 : 0;
    bool digits = n > start && n - start <= 18;
    for (qsizetype i = start; digits && i < n; ++i)
        digits = v[i].unicode() >= u'0' && v[i].unicode() <= u'9';
    if (digits)
        return QVariant(v.toLongLong());
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return QVariant(v);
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
        if (dt.timeSpec() == Qt::LocalTime)
            return QVariant(QDateTime(dt.date(), dt.time(), QTimeZone::utc()));
        return QVariant(dt.toTimeZone(QTimeZone::utc()));
    }
    const QTime time = QTime::fromString(v, Qt::ISODateWithMs);
    if (time.isValid())
        return QVariant(time);
    return QVariant(v);
}

// Control characters are stored as _xHHHH_ in OOXML strings ("_x005F_" escapes "_").
QString decodeEscapes(QString text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// "A1" → zero-based row and column.
bool parseCellRef(QStringView ref, qint64 &row, qint64 &col)
{
    qsizetype i = 0;
    const qsizetype n = ref.size();
    qint64 c = 0;
    while (i < n && ref[i].isLetter() && ref[i].unicode() < 128) {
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
    if (i == digitsStart || i != n || r < 1)
        return false;
    row = r - 1;
    col = c - 1;
    return true;
}

bool parseRowNumber(QStringView text, qint64 &row)
{
    bool ok = false;
    const qint64 r = text.toLongLong(&ok);
    if (!ok || r < 1 || r > kMaxRows)
        return false;
    row = r - 1;
    return true;
}

// Texts of the <t> elements of a string item (<si> or <is>) up to its end, leaving out phonetic
// runs (<rPh>).
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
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
    return decodeEscapes(std::move(text));
}

// Resolves a relationship target against the folder of the part that names it.
QString resolvePart(const QString &baseDir, const QString &target)
{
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
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

struct Relationship {
    QString type;
    QString target; // resolved part name
};

} // namespace

struct XlsxReader::Impl {
    struct Entry {
        unz64_file_pos pos{};
        quint64 size = 0;
    };
    struct Sheet {
        QString name;
        QString part; // empty when the workbook names no part for it
        bool worksheet = true;
    };

    MemoryStream stream;
    unzFile zip = nullptr;
    QString label; // " «file.xlsx»" or empty, for messages
    QHash<QString, Entry> entries;
    QHash<QString, QString> lowerNames; // lower-case name → stored name
    QList<Sheet> sheets;
    bool date1904 = false;
    QStringList sharedStrings;
    QList<NumberFormat::Kind> styleKinds; // by cell format index

    ~Impl()
    {
        if (zip)
            unzClose(zip);
    }

    [[noreturn]] void damaged(const QString &detail) const
    {
        throw AppError(QStringLiteral("El libro%1 está dañado: %2").arg(label, detail));
    }

    void open()
    {
        if (stream.data.isEmpty())
            throw AppError(QStringLiteral("El archivo%1 está vacío").arg(label));
        zlib_filefunc64_def io{};
        io.zopen64_file = memOpen;
        io.zread_file = memRead;
        io.zwrite_file = memWrite;
        io.ztell64_file = memTell;
        io.zseek64_file = memSeek;
        io.zclose_file = memClose;
        io.zerror_file = memError;
        io.opaque = &stream;
        zip = unzOpen2_64("memory", &io);
        if (!zip)
            throw AppError(QStringLiteral("El archivo%1 no es un libro XLSX válido o está dañado "
                                          "(no se pudo abrir como ZIP)")
                               .arg(label));
        listEntries();
        loadWorkbook();
    }

    void listEntries()
    {
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
            damaged(QStringLiteral("no se pudo leer el índice del ZIP"));
        if (qint64(global.number_entry) > kMaxEntries)
            damaged(QStringLiteral("el ZIP declara %1 partes").arg(global.number_entry));
        int rc = unzGoToFirstFile(zip);
        while (rc == UNZ_OK) {
            unz_file_info64 info{};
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
            entries.insert(key, entry);
            lowerNames.insert(key.toLower(), key);
            rc = unzGoToNextFile(zip);
        }
        if (rc != UNZ_END_OF_LIST_OF_FILE)
            damaged(QStringLiteral("el índice del ZIP está incompleto"));
    }

    const Entry *findEntry(const QString &name) const
    {
        auto it = entries.constFind(name);
        if (it != entries.cend())
            return &it.value();
        // Some writers differ in letter case from the names they reference.
        auto lower = lowerNames.constFind(name.toLower());
        if (lower != lowerNames.cend())
            return &entries.find(lower.value()).value();
        return nullptr;
    }

    bool hasEntry(const QString &name) const { return findEntry(name) != nullptr; }

    QByteArray readEntry(const QString &name)
    {
        const Entry *entry = findEntry(name);
        if (!entry)
            damaged(QStringLiteral("falta la parte «%1»").arg(name));
        if (entry->size > quint64(TabularLimits::kMaxEntryBytes))
            throw AppError(QStringLiteral("El libro%1 contiene una parte demasiado grande («%2» ocupa %3 sin "
                                          "comprimir; el máximo es %4). Puede ser un archivo dañado o malicioso.")
                               .arg(label, name, TabularData::megabytes(qint64(entry->size)),
                                    TabularData::megabytes(TabularLimits::kMaxEntryBytes)));
        unz64_file_pos pos = entry->pos;
        if (unzGoToFilePos64(zip, &pos) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
            damaged(QStringLiteral("no se pudo abrir la parte «%1»").arg(name));
        QByteArray data;
        data.resize(qsizetype(entry->size));
        qint64 filled = 0;
        char overflow[1];
        while (true) {
            // Read into the declared size, then probe one more byte to catch a lying header.
            const bool probing = filled >= qint64(entry->size);
            char *dst = probing ? overflow : data.data() + filled;
            const unsigned chunk = probing ? 1u : unsigned(std::min<qint64>(qint64(entry->size) - filled, 1 << 20));
            const int got = unzReadCurrentFile(zip, dst, chunk);
            if (got < 0) {
                unzCloseCurrentFile(zip);
                damaged(QStringLiteral("no se pudo descomprimir la parte «%1»").arg(name));
            }
            if (got == 0)
                break;
            if (probing) {
                unzCloseCurrentFile(zip);
                damaged(QStringLiteral("la parte «%1» es más larga de lo declarado").arg(name));
            }
            filled += got;
        }
        const int closed = unzCloseCurrentFile(zip);
        if (closed == UNZ_CRCERROR || filled != qint64(entry->size))
            damaged(QStringLiteral("la parte «%1» está truncada o corrupta").arg(name));
        return data;
    }

    [[noreturn]] void xmlError(const QXmlStreamReader &xml, const QString &part) const
    {
        damaged(QStringLiteral("XML no válido en «%1» (línea %2: %3)")
                    .arg(part)
                    .arg(xml.lineNumber())
                    .arg(xml.errorString()));
    }

    QHash<QString, Relationship> readRelationships(const QString &ownerPart)
    {
        const QString relsPart = folderOf(ownerPart) + QStringLiteral("_rels/") +
                                 ownerPart.mid(folderOf(ownerPart).size()) + QStringLiteral(".rels");
        QHash<QString, Relationship> rels;
        if (!hasEntry(relsPart))
            return rels;
        const QByteArray bytes = readEntry(relsPart);
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const auto attrs = xml.attributes();
            if (attrs.value(QLatin1StringView("TargetMode")) == u"External")
                continue;
            rels.insert(attrs.value(QLatin1StringView("Id")).toString(),
                        {attrs.value(QLatin1StringView("Type")).toString(),
                         resolvePart(folderOf(ownerPart), attrs.value(QLatin1StringView("Target")).toString())});
        }
        if (xml.hasError())
            xmlError(xml, relsPart);
        return rels;
    }

    static QString targetOfType(const QHash<QString, Relationship> &rels, QStringView typeSuffix)
    {
        for (const Relationship &r : rels)
            if (r.type.endsWith(typeSuffix))
                return r.target;
        return QString();
    }

    void loadWorkbook()
    {
        QString workbookPart = targetOfType(readRelationships(QString()), u"/officeDocument");
        if (workbookPart.isEmpty() || !hasEntry(workbookPart))
            workbookPart = QStringLiteral("xl/workbook.xml");
        if (!hasEntry(workbookPart))
            throw AppError(
                QStringLiteral("El archivo%1 no es un libro XLSX (no contiene un libro de Excel)").arg(label));
        const auto rels = readRelationships(workbookPart);

        const QByteArray bytes = readEntry(workbookPart);
        QXmlStreamReader xml(bytes);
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
                if (rel != rels.cend()) {
                    sheet.part = rel->target;
                    sheet.worksheet = rel->type.endsWith(u"/worksheet");
                }
                sheets.append(sheet);
            }
        }
        if (xml.hasError())
            xmlError(xml, workbookPart);

        const QString stringsPart = targetOfType(rels, u"/sharedStrings");
        if (!stringsPart.isEmpty() && hasEntry(stringsPart))
            loadSharedStrings(stringsPart);
        const QString stylesPart = targetOfType(rels, u"/styles");
        if (!stylesPart.isEmpty() && hasEntry(stylesPart))
            loadStyles(stylesPart);
    }

    void loadSharedStrings(const QString &part)
    {
        const QByteArray bytes = readEntry(part);
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                sharedStrings.append(readRichText(xml));
        }
        if (xml.hasError())
            xmlError(xml, part);
    }

    void loadStyles(const QString &part)
    {
        const QByteArray bytes = readEntry(part);
        QXmlStreamReader xml(bytes);
        QHash<int, QString> customFormats;
        bool inCellXfs = false;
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
                    styleKinds.append(custom != customFormats.cend() ? NumberFormat::ofCode(custom.value())
                                                                     : NumberFormat::ofBuiltin(id));
                }
            }
        }
        if (xml.hasError())
            xmlError(xml, part);
    }

    NumberFormat::Kind styleKind(int index) const
    {
        return index >= 0 && index < styleKinds.size() ? styleKinds[index] : NumberFormat::Kind::Number;
    }

    QVariant cellValue(QStringView type, int style, bool hasValue, const QString &value, bool hasInline,
                       const QString &inlineText, const QString &sheetName, QStringView ref) const
    {
        if (type == u"inlineStr")
            return hasInline ? QVariant(inlineText) : (hasValue ? QVariant(value) : QVariant());
        if (!hasValue)
            return QVariant();
        if (type == u"s") {
            bool ok = false;
            const qint64 index = value.toLongLong(&ok);
            if (value.isEmpty())
                return QVariant();
            if (!ok || index < 0 || index >= sharedStrings.size())
                damaged(QStringLiteral("la celda %1 de la hoja «%2» remite a un texto compartido inexistente")
                            .arg(ref.toString(), sheetName));
            return QVariant(sharedStrings[qsizetype(index)]);
        }
        if (type == u"str" || type == u"e")
            return QVariant(decodeEscapes(value));
        if (value.isEmpty())
            return QVariant(); // e.g. a formula saved without its result
        if (type == u"b") {
            if (value == u"1" || value == u"true")
                return QVariant(true);
            if (value == u"0" || value == u"false")
                return QVariant(false);
            return QVariant(value);
        }
        if (type == u"d")
            return parseIsoCell(value);
        // "n" or no type: a number, shown as a date or time when its format says so.
        const NumberFormat::Kind kind = styleKind(style);
        if (kind != NumberFormat::Kind::Number) {
            bool ok = false;
            const double serial = value.toDouble(&ok);
            if (ok) {
                if (auto date = NumberFormat::dateCell(serial, kind, date1904))
                    return *date;
            }
        }
        return parseNumber(value);
    }

    TabularRows readSheet(int index)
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
        if (sheet.part.isEmpty() || !hasEntry(sheet.part))
            damaged(QStringLiteral("falta la hoja «%1»").arg(sheet.name));
        if (!sheet.worksheet)
            return {}; // a chart sheet holds no cells
        return parseSheet(readEntry(sheet.part), sheet);
    }

    TabularRows parseSheet(const QByteArray &bytes, const Sheet &sheet) const
    {
        TabularGrid grid(QStringLiteral("La hoja «%1»").arg(sheet.name));
        QXmlStreamReader xml(bytes);
        qint64 row = -1, col = -1;
        bool inSheetData = false;

        while (!xml.atEnd()) {
            const auto token = xml.readNext();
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
                if (r.isEmpty())
                    ++row;
                else if (!parseRowNumber(r, row))
                    damaged(
                        QStringLiteral("número de fila no válido «%1» en la hoja «%2»").arg(r.toString(), sheet.name));
                col = -1;
                continue;
            }
            if (name != u"c")
                continue;

            const auto attrs = xml.attributes();
            const QString ref = attrs.value(QLatin1StringView("r")).toString();
            const QString type = attrs.value(QLatin1StringView("t")).toString();
            const int style = attrs.value(QLatin1StringView("s")).toInt();
            if (ref.isEmpty()) {
                row = std::max<qint64>(row, 0);
                ++col;
                if (col >= kMaxColumns)
                    damaged(QStringLiteral("demasiadas columnas en la hoja «%1»").arg(sheet.name));
            } else if (!parseCellRef(ref, row, col)) {
                damaged(QStringLiteral("referencia de celda no válida «%1» en la hoja «%2»").arg(ref, sheet.name));
            }

            QString value, inlineText;
            bool hasValue = false, hasInline = false;
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::EndElement && xml.name() == u"c")
                    break;
                if (t != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"v") {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                } else if (xml.name() == u"is") {
                    inlineText = readRichText(xml);
                    hasInline = true;
                } else {
                    xml.skipCurrentElement(); // the formula text and extensions
                }
            }
            if (xml.hasError())
                break;

            QVariant cell = cellValue(type, style, hasValue, value, hasInline, inlineText, sheet.name,
                                      ref.isEmpty() ? QStringView(u"?") : QStringView(ref));
            grid.set(row, col, std::move(cell));
        }
        if (xml.hasError())
            xmlError(xml, sheet.part);

        return grid.take();
    }
};

XlsxReader::XlsxReader(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

XlsxReader::XlsxReader(const QString &path) : d(std::make_unique<Impl>())
{
    d->label = QLatin1Char(' ') + TabularData::quotedName(path);
    d->stream.data = TabularData::readFile(path);
    d->open();
}

XlsxReader XlsxReader::fromBytes(const QByteArray &bytes, const QString &name)
{
    auto impl = std::make_unique<Impl>();
    if (!name.isEmpty())
        impl->label = QLatin1Char(' ') + TabularData::quotedName(name);
    if (bytes.size() > TabularLimits::kMaxFileBytes)
        throw AppError(QStringLiteral("El archivo%1 es demasiado grande (%2; el máximo es %3)")
                           .arg(impl->label, TabularData::megabytes(bytes.size()),
                                TabularData::megabytes(TabularLimits::kMaxFileBytes)));
    impl->stream.data = bytes;
    impl->open();
    return XlsxReader(std::move(impl));
}

XlsxReader::XlsxReader(XlsxReader &&) noexcept = default;
XlsxReader &XlsxReader::operator=(XlsxReader &&) noexcept = default;
XlsxReader::~XlsxReader() = default;

QStringList XlsxReader::sheetNames() const
{
    QStringList names;
    for (const auto &s : d->sheets)
        names.append(s.name);
    return names;
}

TabularRows XlsxReader::readSheet(int index) const
{
    return d->readSheet(index);
}

TabularRows XlsxReader::readSheet(const QString &name) const
{
    for (int i = 0; i < d->sheets.size(); ++i)
        if (d->sheets[i].name == name)
            return d->readSheet(i);
    throw AppError(QStringLiteral("El libro%1 no tiene una hoja llamada «%2»").arg(d->label, name));
}

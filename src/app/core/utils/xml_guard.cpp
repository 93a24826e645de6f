/*
 * Filters an XML byte stream on its way from the source to whoever reads the guard. readData()
 * pulls pieces of 64 KiB into m_in, process() lexes them unit by unit through the state machine in
 * step(), and the bytes, with cuts put into long texts, wait in m_out until they are handed over.
 * The lexer's state lives in members, so a tag, a marker or a text may be split anywhere between
 * two pieces. Malformed XML is not judged here but passed on to the reader; only a refusal stops
 * the stream.
 */
#include "core/utils/xml_guard.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr qint64 kReadPiece = 64 * 1024;

constexpr char kCutText[] = "<!---->";
constexpr char kCutCData[] = "]]><![CDATA[";

bool isBlank(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r';
}

} // namespace

XmlGuard::XmlGuard(QIODevice *source) : m_source(source)
{
    QIODevice::open(QIODevice::ReadOnly);
}

XmlGuard::~XmlGuard() = default;

qint64 XmlGuard::readData(char *data, qint64 maxSize)
{
    // A refusal is final, and what the same piece had put into m_out before it is not handed over
    // either.
    if (m_refusal)
        return -1;
    if (maxSize <= 0)
        return 0;
    // A piece may yield no output: detectWidth() waits for 4 bytes, and half a UTF-16 unit waits
    // for its other byte. Returning 0 then would look like the end of the part.
    while (m_outPos == m_out.size()) {
        m_out.clear();
        m_outPos = 0;
        if (m_sourceEnded)
            return 0;
        if (m_inPos > 0) {
            // What stays is at most 3 bytes of an undecided start or 1 byte of a split unit, so
            // m_in does not grow with the part.
            m_in.remove(0, m_inPos);
            m_inPos = 0;
        }
        const qsizetype kept = m_in.size();
        m_in.resize(kept + kReadPiece);
        const qint64 got = m_source->read(m_in.data() + kept, kReadPiece);
        m_in.resize(kept + std::max<qint64>(got, 0));
        if (got < 0)
            return -1; // the source says why
        // Zero bytes count as the end, so the source must not return 0 merely because it is
        // waiting for data.
        m_sourceEnded = got == 0;
        if (!process(m_sourceEnded))
            return -1;
    }
    const qint64 n = std::min<qint64>(maxSize, m_out.size() - m_outPos);
    std::memcpy(data, m_out.constData() + m_outPos, size_t(n));
    m_outPos += n;
    return n;
}

bool XmlGuard::refuse(Refusal why)
{
    if (!m_refusal)
        m_refusal = why;
    return false;
}

// False means either that more bytes are needed or that the part was refused; process() tells them
// apart by m_refusal.
bool XmlGuard::detectWidth(bool atEnd)
{
    const qsizetype n = m_in.size() - m_inPos;
    if (n < 4 && !atEnd)
        return false;
    // 0x100 equals no byte value, so in a part shorter than 4 bytes the comparisons with a missing
    // byte fail.
    const auto at = [&](qsizetype i) { return i < n ? uchar(m_in.at(m_inPos + i)) : 0x100; };
    // UTF-32, with or without its byte order mark: no package uses it.
    if ((at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) ||
        (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
        (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<'))
        return refuse(Refusal::Encoding);
    // Must follow the UTF-32 test: FF FE 00 00 also starts with the UTF-16 little-endian mark.
    // Without a mark, the zero byte beside "<" gives the byte order.
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0))
        m_width = Width::Utf16LE;
    else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<'))
        m_width = Width::Utf16BE;
    else
        m_width = Width::Byte;
    return true;
}

bool XmlGuard::canCutBefore(char16_t unit) const
{
    // Not inside a character (a UTF-8 sequence, a surrogate pair), nor inside a line end that
    // the reader turns into one "\n".
    if (m_previous == u'\r')
        return false;
    // UTF-8 continuation bytes run from 0x80 to 0xBF: in "é" (C3 A9) a cut may come before C3 but
    // not before A9.
    if (m_width == Width::Byte)
        return unit < 0x80 || unit > 0xBF;
    return unit < 0xDC00 || unit > 0xDFFF;
}

void XmlGuard::emitAscii(const char *text)
{
    for (const char *c = text; *c; ++c)
        emitUnit(char16_t(*c));
}

// Written in the part's own width and byte order: "<" becomes 3C 00 in little-endian UTF-16 and 00
// 3C in big-endian.
void XmlGuard::emitUnit(char16_t unit)
{
    switch (m_width) {
    case Width::Utf16LE:
        m_out.append(char(unit & 0xFF));
        m_out.append(char(unit >> 8));
        break;
    case Width::Utf16BE:
        m_out.append(char(unit >> 8));
        m_out.append(char(unit & 0xFF));
        break;
    default:
        m_out.append(char(unit));
        break;
    }
}

// Input goes to m_out unchanged and in runs: at a cut, the bytes since `copied` and then the
// marker; at the end of the piece, the rest.
bool XmlGuard::process(bool atEnd)
{
    // With the width still open, true without output makes readData() fetch more.
    if (m_width == Width::Unknown && !detectWidth(atEnd))
        return !m_refusal;
    const int width = m_width == Width::Byte ? 1 : 2;
    const qsizetype end = m_in.size();
    m_out.reserve(m_out.size() + (end - m_inPos) + 64);
    qsizetype i = m_inPos;
    qsizetype copied = i; // input before this is in the output
    for (; i + width <= end; i += width) {
        if (width == 1 && (m_state == State::Text || m_state == State::AttrValue)) {
            // Most of a part is text and values: skip to the next character that matters (or to
            // where a piece of text ends) without looking at each one in turn.
            const char *p = m_in.constData() + i;
            qsizetype span = end - i;
            // The skip ends where a cut falls due: with 65 530 units in the run, at most 6 more
            // are skipped. A run already past the limit, where no cut was allowed yet, gives a
            // span of 0 and goes on unit by unit.
            if (m_state == State::Text)
                span = std::min<qsizetype>(span, std::max<qint64>(kTextPiece - m_run, 0));
            qsizetype k = 0;
            if (m_state == State::Text) {
                while (k < span && p[k] != '<' && p[k] != '&')
                    ++k;
                m_run += k;
            } else {
                const char quote = char(m_quote);
                while (k < span && p[k] != quote)
                    ++k;
            }
            if (k > 0) {
                // canCutBefore() has to know whether the last skipped byte was a "\r".
                m_previous = uchar(p[k - 1]);
                i += k;
                if (i >= end)
                    break;
            }
        }
        char16_t unit;
        if (width == 1)
            unit = uchar(m_in.at(i));
        else if (m_width == Width::Utf16LE)
            unit = char16_t(uchar(m_in.at(i)) | (uchar(m_in.at(i + 1)) << 8));
        else
            unit = char16_t((uchar(m_in.at(i)) << 8) | uchar(m_in.at(i + 1)));

        // Text is cut only in State::Text, so not inside a reference such as "&amp;". CDATA is not
        // cut after a "]": a marker between "]]" and ">" would turn the section's end into text of
        // a new section.
        const char *cut = nullptr;
        if (m_state == State::Text && m_run >= kTextPiece && unit != u'<' && canCutBefore(unit))
            cut = kCutText;
        else if (m_state == State::CData && m_run >= kTextPiece && m_dashes == 0 && canCutBefore(unit))
            cut = kCutCData;
        if (cut) {
            m_out.append(m_in.constData() + copied, i - copied);
            copied = i;
            emitAscii(cut);
            m_run = 0;
        }
        if (!step(unit)) {
            m_inPos = end;
            return false;
        }
        m_previous = unit;
    }
    m_out.append(m_in.constData() + copied, i - copied);
    if (atEnd && i < end)
        m_out.append(m_in.constData() + i, end - i); // half a UTF-16 unit: the reader says so
    m_inPos = atEnd ? end : i;
    return true;
}

// Advances the lexer by one code unit; false only on a refusal. The start tag states leave the
// switch by break and share the rules below it.
bool XmlGuard::step(char16_t unit)
{
    switch (m_state) {
    case State::Text:
        if (unit == u'<') {
            m_state = State::Open;
            m_run = 0;
        } else {
            ++m_run;
            if (unit == u'&')
                m_state = State::Reference;
        }
        return true;
    case State::Reference:
        ++m_run;
        // A "<" also ends a reference that lacks its ";", so the tag it opens is still counted.
        if (unit == u';')
            m_state = State::Text;
        else if (unit == u'<')
            m_state = State::Open;
        return true;
    case State::Open:
        if (unit == u'/') {
            m_state = State::EndTag;
        } else if (unit == u'!') {
            m_state = State::Bang;
            m_bangKind = 0;
            m_bangMatched = 0;
        } else if (unit == u'?') {
            m_state = State::Pi;
        } else {
            // The counters start afresh for each start tag, and the same unit is stepped again as
            // the first of the name.
            m_state = State::TagName;
            m_attributes = 0;
            m_tagDeclarations = 0;
            m_slash = false;
            return step(unit);
        }
        return true;
    case State::Bang: {
        if (m_bangKind == 0) {
            if (unit == u'-' || unit == u'[' || unit == u'D') {
                m_bangKind = char(unit);
                m_bangMatched = 1;
            } else {
                m_state = State::Declaration;
            }
            return true;
        }
        const char *expected = m_bangKind == '-' ? "--" : m_bangKind == '[' ? "[CDATA[" : "DOCTYPE";
        // The first character chose the marker and the others must match in turn: for "<!--",
        // m_bangMatched goes from 1 to 2, where "--" ends.
        if (unit != char16_t(expected[m_bangMatched])) {
            m_state = unit == u'>' ? State::Text : State::Declaration;
            return true;
        }
        if (expected[++m_bangMatched] != 0)
            return true;
        if (m_bangKind == 'D')
            return refuse(Refusal::DocumentType);
        m_state = m_bangKind == '-' ? State::Comment : State::CData;
        // The dashes that opened the comment do not help to close it: "<!-->" leaves it open.
        m_dashes = 0;
        m_run = 0;
        return true;
    }
    case State::Comment:
        if (unit == u'-') {
            ++m_dashes;
        } else {
            if (unit == u'>' && m_dashes >= 2)
                m_state = State::Text;
            m_dashes = 0;
        }
        return true;
    case State::CData:
        ++m_run;
        if (unit == u']') {
            ++m_dashes;
        } else {
            if (unit == u'>' && m_dashes >= 2) {
                m_state = State::Text;
                m_run = 0;
            }
            m_dashes = 0;
        }
        return true;
    case State::Pi:
        // m_previous is updated after step(), so here it is still the unit before this one.
        if (unit == u'>' && m_previous == u'?')
            m_state = State::Text;
        return true;
    case State::Declaration:
        if (unit == u'>')
            m_state = State::Text;
        return true;
    case State::EndTag:
        if (unit == u'>') {
            // Only elements with declarations have a scope, so the depths must match, and be
            // compared before m_depth drops: with a scope at depth 1, the end of a plain child at
            // depth 2 leaves it alone.
            if (!m_scopes.isEmpty() && m_scopes.last().depth == m_depth) {
                m_inScope -= m_scopes.last().declarations;
                m_scopes.removeLast();
            }
            if (m_depth > 0)
                --m_depth;
            m_state = State::Text;
        }
        return true;
    case State::TagName:
    case State::TagSpace:
    case State::AfterName:
        break;
    case State::AttrName:
        if (unit == u'=' || isBlank(unit)) {
            m_state = State::AfterName;
            // The "=" is stepped again so that the rules below count the attribute; a blank just
            // waits for it.
            return unit == u'=' ? step(unit) : true;
        }
        if (unit != u'>' && unit != u'/') {
            // Six characters are enough to recognise "xmlns:"; the length keeps counting past
            // them.
            if (m_nameLength < int(std::size(m_name)))
                m_name[m_nameLength] = unit;
            ++m_nameLength;
            return true;
        }
        break;
    case State::AttrValue:
        if (unit == m_quote)
            m_state = State::TagSpace;
        return true;
    }

    // Inside a start tag, outside names and values.
    if (unit == u'>') {
        // An empty element such as "<a/>" has no end tag, so it must add neither depth nor scope.
        if (!m_slash) {
            ++m_depth;
            if (m_tagDeclarations > 0) {
                m_scopes.append({m_depth, m_tagDeclarations});
                m_inScope += m_tagDeclarations;
            }
        }
        m_state = State::Text;
        m_run = 0;
        return true;
    }
    // Set after the ">" test, which needs the value left by the character before it.
    m_slash = unit == u'/';
    if (isBlank(unit)) {
        if (m_state == State::TagName)
            m_state = State::TagSpace;
        return true;
    }
    if (m_state == State::TagName || unit == u'/')
        return true;
    if (unit == u'=') {
        // One more attribute; a namespace declaration when its name is "xmlns" or "xmlns:...".
        if (++m_attributes > kMaxAttributes)
            return refuse(Refusal::Attributes);
        static constexpr char16_t kXmlns[] = u"xmlns:";
        // "xmlns" and "xmlns:r" are declarations; "xmlnsx" fails on its sixth character.
        bool declaration = m_state == State::AfterName && m_nameLength >= 5;
        for (int k = 0; declaration && k < 5; ++k)
            declaration = m_name[k] == kXmlns[k];
        if (declaration && m_nameLength > 5)
            declaration = m_name[5] == u':';
        // The tag's own declarations come on top of those of the open elements: with 60 in scope,
        // 4 more pass and a fifth is refused.
        if (declaration && m_inScope + ++m_tagDeclarations > kMaxNamespaces)
            return refuse(Refusal::Namespaces);
        m_state = State::TagSpace;
        m_nameLength = 0;
        return true;
    }
    if (unit == u'"' || unit == u'\'') {
        m_quote = unit;
        m_state = State::AttrValue;
        return true;
    }
    // The first character of an attribute's name.
    m_state = State::AttrName;
    // A name without "=" gives way to the next one uncounted: in "<a b c='1'>" only c counts.
    m_name[0] = unit;
    m_nameLength = 1;
    return true;
}

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <optional>

// Stands between an XML part of a workbook and QXmlStreamReader, so that reading a part takes
// time and memory in proportion to its size whatever its content:
//  - QXmlStreamReader compares every attribute of a start tag with every other, and looks each
//    prefixed name up through every namespace declaration in scope, so both grow with the square
//    of their number (80 000 attributes in one cell took 17 s). A start tag with more than
//    kMaxAttributes attributes, or more than kMaxNamespaces declarations in scope, is refused;
//    real workbooks write about a dozen of either.
//  - QXmlStreamReader hands over a text only whole, held twice over while it is read. Text and
//    CDATA longer than kTextPiece are cut into pieces (an empty comment, or the end and start of
//    a CDATA section, between them; neither changes what the text reads as), so that it never
//    holds more than a piece: whoever reads the text joins them.
//  - A document type declaration is refused: no part of a workbook has one (the package format
//    forbids them), and its entities could make a long text out of a short part.
// The part is read as UTF-8 (or another encoding that keeps ASCII's bytes) or as UTF-16, the two
// encodings a package may use; one that looks like UTF-32 is refused.
class XmlGuard : public QIODevice {
public:
    static constexpr int kMaxAttributes = 64;
    static constexpr int kMaxNamespaces = 64;
    // Characters (code units) of a piece of text.
    static constexpr qint64 kTextPiece = 64 * 1024;

    enum class Refusal { Attributes, Namespaces, DocumentType, Encoding };

    // Reads `source` (open for reading), which must outlive the guard.
    explicit XmlGuard(QIODevice *source);
    ~XmlGuard() override;

    bool isSequential() const override { return true; }
    // Set once the part was refused; the guard then gives no more data.
    const std::optional<Refusal> &refusal() const { return m_refusal; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class State {
        Text,      // character data, and blanks outside the root element
        Reference, // after "&" in text, up to ";"
        Open,      // after "<"
        Bang,      // after "<!", until it shows what follows
        Comment,
        CData,
        Pi,
        Declaration, // "<!" followed by something a part never has outside a DTD
        EndTag,
        TagName,
        TagSpace, // in a start tag, outside names and values
        AttrName,
        AfterName, // blanks between an attribute's name and its "="
        AttrValue,
    };
    enum class Width { Unknown, Byte, Utf16LE, Utf16BE };
    struct Scope {
        qint64 depth;
        int declarations;
    };

    // Lexes the input read so far into the output; false once refused.
    bool process(bool atEnd);
    bool step(char16_t unit);
    void emitUnit(char16_t unit);
    void emitAscii(const char *text);
    bool refuse(Refusal why);
    bool detectWidth(bool atEnd);
    bool canCutBefore(char16_t unit) const;

    QIODevice *m_source;
    QByteArray m_in;
    qsizetype m_inPos = 0;
    QByteArray m_out;
    qsizetype m_outPos = 0;
    bool m_sourceEnded = false;
    std::optional<Refusal> m_refusal;

    Width m_width = Width::Unknown;
    State m_state = State::Text;
    char16_t m_previous = 0;
    qint64 m_run = 0;      // code units of text or CDATA since the last cut
    int m_dashes = 0;      // "-" in a row (comments), "]" in a row (CDATA)
    int m_bangMatched = 0; // characters of "--", "[CDATA[" or "DOCTYPE" matched after "<!"
    char m_bangKind = 0;   // '-', '[' or 'D'
    char16_t m_quote = 0;
    bool m_slash = false;      // the last character of the tag was "/"
    int m_attributes = 0;      // of the start tag being read
    int m_tagDeclarations = 0; // namespace declarations of the start tag being read
    int m_nameLength = 0;
    char16_t m_name[6] = {}; // the first characters of the attribute name being read
    qint64 m_depth = 0;
    int m_inScope = 0; // namespace declarations of the open elements
    QList<Scope> m_scopes;
};

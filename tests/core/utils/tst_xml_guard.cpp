// The guard between a workbook's XML and QXmlStreamReader: what the reader makes of a part is the
// same with it as without it (long texts arrive in pieces that join into the same text), in
// UTF-8 and UTF-16; tags whose attributes or namespaces would take the reader the square of
// their number, document type declarations and UTF-32 are refused after reading little.
#include "core/utils/xml_guard.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// What a reader makes of a document: every token but comments, with adjacent texts joined (a
// CDATA section reads as text), the names with their namespaces, the attributes in order.
QStringList tokens(QIODevice *device, QString *error = nullptr)
{
    QXmlStreamReader xml(device);
    QStringList out;
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            out << QStringLiteral("text:") + text;
        text.clear();
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::Comment:
            break;
        case QXmlStreamReader::StartElement: {
            flush();
            QString t = QStringLiteral("start:{") + xml.namespaceUri().toString() + u'}' + xml.name().toString();
            for (const QXmlStreamAttribute &a : xml.attributes())
                t += u' ' + a.namespaceUri().toString() + u'|' + a.name().toString() + u'=' + a.value().toString();
            out << t;
            break;
        }
        case QXmlStreamReader::EndElement:
            flush();
            out << QStringLiteral("end:") + xml.name().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            flush();
            out << QStringLiteral("pi:") + xml.processingInstructionTarget().toString();
            break;
        default:
            break;
        }
    }
    flush();
    if (error)
        *error = xml.hasError() ? xml.errorString() : QString();
    return out;
}

QStringList plainTokens(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return tokens(&buffer);
}

struct Guarded {
    QStringList tokens;
    QString error;
    std::optional<XmlGuard::Refusal> refusal;
    qint64 bytesRead = 0;   // of the document, when the reading ended
    qint64 longestText = 0; // the longest text token the reader handed over
};

Guarded guardedTokens(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    XmlGuard guard(&buffer);
    Guarded g;
    g.tokens = tokens(&guard, &g.error);
    g.refusal = guard.refusal();
    g.bytesRead = buffer.pos();
    // Once more for the sizes of the pieces.
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    XmlGuard second(&again);
    QXmlStreamReader xml(&second);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters)
            g.longestText = std::max<qint64>(g.longestText, xml.text().size());
    return g;
}

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// A text with characters of every kind a cut must not split, in an order drawn at random (with
// a fixed seed), so that the cuts fall beside each kind: two-, three- and four-byte characters
// (a surrogate pair in UTF-16), references, a line end the reader turns into "\n".
QString mixedText(qint64 units)
{
    const QStringList kinds{QStringLiteral("a"),          QStringLiteral("ñ"),     QStringLiteral("€"),
                            QStringLiteral("\U0001D11E"), QStringLiteral("&amp;"), QStringLiteral("&#x41;"),
                            QStringLiteral("\r\n"),       QStringLiteral(" ")};
    QRandomGenerator random(42);
    QString out;
    while (out.size() < units)
        out += kinds.at(random.bounded(int(kinds.size())));
    return out;
}

QString attributes(int count, const QString &prefix = QStringLiteral("a"))
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(" %1%2=\"%3\"").arg(prefix).arg(i).arg(i);
    return out;
}

QString declarations(int count, int level)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral(" xmlns:n%1x%2=\"urn:n%2\"").arg(level).arg(i);
    return out;
}

} // namespace

class TstXmlGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Documents within the limits read exactly as they do without the guard.
    void readsAsWithoutIt_data()
    {
        QTest::addColumn<QString>("document");
        const QString longText = mixedText(40 * XmlGuard::kTextPiece + 11);
        QTest::newRow("small sheet") << QStringLiteral(
            R"(<?xml version="1.0" standalone="yes"?>)"
            R"(<worksheet xmlns="urn:s" xmlns:r="urn:r"><sheetData><row r="1" spans="1:2">)"
            R"(<c r="A1" t="s"><v>0</v></c><c r="B1" s="2"><f>SUM(A1)</f><v>7</v></c></row></sheetData></worksheet>)");
        QTest::newRow("long text") << QStringLiteral("<a><t>") + longText + QStringLiteral("</t></a>");
        QTest::newRow("long text in the prolog's neighbourhood")
            << QStringLiteral("<?xml version=\"1.0\"?>\n<a>") + longText + QStringLiteral("<b/>") + longText +
                   QStringLiteral("</a>\n") + QString(2 * XmlGuard::kTextPiece, u' ');
        // "]" at every offset, so that a cut falls right after one and right before "]]>".
        QString cdata;
        while (cdata.size() < 12 * XmlGuard::kTextPiece)
            cdata += QStringLiteral("x]y]]z\r\n]");
        QTest::newRow("long CDATA") << QStringLiteral("<a><![CDATA[") + cdata + QStringLiteral("]]>tail</a>");
        QTest::newRow("markup characters inside values and comments")
            << QStringLiteral("<a x='1>2' y=\"it's\" z=\"/\"><!-- a > b - c --><?pi a > b ?><b  q = \"1\" /></a>");
        QTest::newRow("attributes and declarations at the limits")
            << QStringLiteral("<r") + declarations(XmlGuard::kMaxNamespaces / 2, 0) + QStringLiteral("><c") +
                   declarations(XmlGuard::kMaxNamespaces / 2, 1) + QStringLiteral("/><d") +
                   declarations(XmlGuard::kMaxNamespaces / 2, 1) + QStringLiteral("/><e") +
                   attributes(XmlGuard::kMaxAttributes) + QStringLiteral("/></r>");
        QTest::newRow("declarations leave scope with their element")
            << QStringLiteral("<r>") + QStringLiteral("<c") + declarations(XmlGuard::kMaxNamespaces, 0) +
                   QStringLiteral("><d/></c>") + QStringLiteral("<c") + declarations(XmlGuard::kMaxNamespaces, 1) +
                   QStringLiteral("/></r>");
        QTest::newRow("xmlns-like names that declare nothing")
            << QStringLiteral("<r") + attributes(XmlGuard::kMaxAttributes, QStringLiteral("xmlnsx")) +
                   QStringLiteral("/>");
    }

    void readsAsWithoutIt()
    {
        QFETCH(QString, document);
        for (const auto encoding : {QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
            const QByteArray bytes =
                encoding == QStringConverter::Utf8 ? document.toUtf8() : encoded(document, encoding);
            const QStringList expected = plainTokens(bytes);
            QVERIFY(!expected.isEmpty());
            const Guarded g = guardedTokens(bytes);
            QVERIFY2(g.error.isEmpty(), qPrintable(g.error));
            QVERIFY(!g.refusal);
            QCOMPARE(g.tokens, expected);
            // The reader never held more than a piece of a text (a reference may end past it).
            QVERIFY2(g.longestText <= XmlGuard::kTextPiece + 16, qPrintable(QString::number(g.longestText)));
        }
    }

    // Refused as soon as the guard sees the tag, however much follows it.
    void refusesWhatWouldTakeTheReaderTooLong_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("refusal");
        const QString tail = QStringLiteral("<c><v>1</v></c>").repeated(200000) + QStringLiteral("</r>");
        QTest::newRow("80 000 attributes") << QStringLiteral("<r><c") + attributes(80000) + QStringLiteral(">") + tail
                                           << int(XmlGuard::Refusal::Attributes);
        QTest::newRow("one attribute too many")
            << QStringLiteral("<r><c") + attributes(XmlGuard::kMaxAttributes + 1) + QStringLiteral("/>") + tail
            << int(XmlGuard::Refusal::Attributes);
        QTest::newRow("declarations in scope, a few per level")
            << QStringLiteral("<r") + declarations(30, 0) + QStringLiteral("><s") + declarations(30, 1) +
                   QStringLiteral("><t") + declarations(5, 2) + QStringLiteral(">") + tail
            << int(XmlGuard::Refusal::Namespaces);
        QTest::newRow("document type") << QStringLiteral(
                                              R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY x "xxxxxxxxxx">]><r>&x;)") +
                                              tail
                                       << int(XmlGuard::Refusal::DocumentType);
    }

    void refusesWhatWouldTakeTheReaderTooLong()
    {
        QFETCH(QString, document);
        QFETCH(int, refusal);
        for (const auto encoding : {QStringConverter::Utf8, QStringConverter::Utf16LE}) {
            const QByteArray bytes =
                encoding == QStringConverter::Utf8 ? document.toUtf8() : encoded(document, encoding);
            const Guarded g = guardedTokens(bytes);
            QVERIFY(g.refusal);
            QCOMPARE(int(*g.refusal), refusal);
            QVERIFY(!g.error.isEmpty()); // the reader stops there
            // Bounded work: the guard stopped within a read of where the tag is, not at the end.
            const qint64 tagEnd = document.indexOf(u'>', document.indexOf(QStringLiteral("<c"))) + 1;
            QVERIFY2(g.bytesRead <= 4 * (tagEnd + 64 * 1024) && g.bytesRead < bytes.size() / 2,
                     qPrintable(QStringLiteral("%1 of %2").arg(g.bytesRead).arg(bytes.size())));
        }
    }

    void refusesUtf32()
    {
        for (const auto encoding : {QStringConverter::Utf32LE, QStringConverter::Utf32BE}) {
            for (const bool bom : {true, false}) {
                QStringEncoder encoder(encoding,
                                       bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
                const Guarded g = guardedTokens(encoder(QStringLiteral("<r><c>1</c></r>")));
                QVERIFY(g.refusal);
                QCOMPARE(*g.refusal, XmlGuard::Refusal::Encoding);
            }
        }
    }

    // A damaged part stays damaged: the reader's own error, nothing refused.
    void leavesBrokenXmlToTheReader()
    {
        const QByteArray bytes = "<r><c a=\"1\"><v>1</c></r>";
        const Guarded g = guardedTokens(bytes);
        QVERIFY(!g.refusal);
        QVERIFY(!g.error.isEmpty());
        QCOMPARE(g.tokens, plainTokens(bytes));
    }
};

QTEST_GUILESS_MAIN(TstXmlGuard)
#include "tst_xml_guard.moc"

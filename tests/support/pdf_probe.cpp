/*
 * Runs command-line tools on a PDF or an image and turns what they print into values a test can
 * compare. The probes that read a file go through run(), which waits for the tool and hands back
 * its standard output; the parsers then rely on the layout of that text. A tool that cannot start
 * ends the test run, so toolsAvailable() should be asked first.
 */
#include "support/pdf_probe.h"

#include "support/archivos_prueba.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>

namespace {
QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(30000))
        qFatal("cannot start %s", qPrintable(program));
    // With its input closed, a tool that reads standard input meets the end at once instead of
    // waiting.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}
} // namespace

namespace PdfProbe {

bool toolsAvailable()
{
    for (const char *tool : {"pdftotext", "pdfinfo", "pdftoppm", "pdffonts", "pdfimages", "zbarimg"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    return true;
}

QString text(const QString &pdfPath, bool layout)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    // The last "-" sends the text to standard output, where run() collects it, instead of to a
    // file.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdfPath << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), args));
}

QString text(const QByteArray &pdf, bool layout)
{
    // The folder lasts until the return, so the copy is there while pdftotext reads it and is
    // deleted afterwards.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    escribirArchivo(path, pdf);
    return text(path, layout);
}

int pageCount(const QString &pdfPath)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdfPath}));
    // MultilineOption lets ^ match at the start of any line: "Pages:   3" gives 3, and output
    // without such a line gives -1.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<QSizeF> pageSizes(const QString &pdfPath)
{
    const int n = pageCount(pdfPath);
    // Given a page range, pdfinfo prints a numbered size line for each page; "Page    1 size: 595
    // x 842 pts" becomes QSizeF(595, 842).
    const QString info =
        QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QString::number(n), pdfPath}));
    QList<QSizeF> sizes;
    const QRegularExpression re(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

QString renderPng(const QString &pdfPath, const QString &pngBase, int dpi)
{
    // Without -singlefile, pdftoppm would add a page number to the name and the path answered
    // below would not match.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath, pngBase});
    return pngBase + QStringLiteral(".png");
}

QStringList barcodes(const QString &imagePath)
{
    const QString out = QString::fromUtf8(run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), imagePath}));
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList fonts(const QString &pdfPath)
{
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdfPath})).split(QLatin1Char('\n'));
    QStringList out;
    // Two heading lines; then name, type words, encoding, emb, sub, uni, object, generation.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() < 7)
            continue;
        // A subset font has six letters and a plus before its name: "ABCDEF+DejaVuSans" becomes
        // "DejaVuSans".
        QString name = cols.first();
        if (name.size() > 7 && name[6] == QLatin1Char('+'))
            name = name.mid(7);
        // Counted from the end because the type may be one word or several: in "DejaVuSans CID
        // TrueType Identity-H yes yes yes 8 0" there are 9 columns, and index 4 is emb.
        const QString emb = cols[cols.size() - 5];
        out << name + (emb == QLatin1String("yes") ? QStringLiteral("|emb") : QStringLiteral("|noemb"));
    }
    return out;
}

int imageCount(const QString &pdfPath)
{
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The list starts with two heading lines, so 5 lines mean 3 images; the maximum turns empty
    // output into 0 instead of -2.
    return std::max<qsizetype>(0, lines.size() - 2);
}

} // namespace PdfProbe

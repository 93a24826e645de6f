// Time of the XLSX reader on files built to make an XML reader work by the square of their
// content, each beside a plain sheet of the same decoded size (the sheet and its shared strings
// unpacked): the reading must stay within three times the plain one, so the time of a reading
// grows with the file's size and nothing else.
//
//   bench_xlsx_lineal [--rondas=N]
//
// The cases: one cell with 80 000 attributes (a file of some 180 KB that once took 17 s) and the
// same with 400 000 (once still running after 3 minutes), refused; sheets of some 48 MB whose
// every cell carries the most attributes a tag may have, or that sit under the most namespace
// declarations a part may have in scope, read; one text of 60 MB, read. Each file is read
// several times, alternating with its plain twin, and the medians are compared. Exits with 1
// when a case takes more than three times its plain twin.
#include "core/utils/app_error.h"
#include "core/utils/xlsx_reader.h"
#include "core/utils/xml_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <zip.h>

namespace {

const QByteArray kNs = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A one-sheet package around the given sheet root (its start tag's attributes) and sheet data.
void writeXlsx(const QString &path, const QByteArray &rootAttributes, const QByteArray &sheetData)
{
    const QList<std::pair<const char *, QByteArray>> parts{
        {"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                        R"(<Relationship Id="r1" Type=")" +
                            kRel + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", "<workbook " + kNs + " xmlns:r=\"" + kRel +
                                "\"><sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"r1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="r1" Type=")" +
             kRel + R"(/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet " + kNs + rootAttributes + "><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    for (const auto &[name, data] : parts) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1);
        zipWriteInFileInZip(zf, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

// Plain rows of numbers and short inline texts, to about `bytes` of sheet XML.
QByteArray plainRows(qint64 bytes)
{
    QByteArray rows;
    rows.reserve(bytes + 256);
    for (int r = 1; rows.size() < bytes; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                "\" t=\"inlineStr\"><is><t>Cliente " + n + "</t></is></c></row>";
    }
    return rows;
}

QByteArray attributes(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 10) + "\"";
    return out;
}

struct Case {
    const char *name;
    QString path;
    QString plain;
    qint64 decoded = 0;
};

// The sheet part's size, as the reader's limits count it.
Case makeCase(const QDir &dir, const char *name, const QByteArray &root, const QByteArray &data)
{
    Case c{name, dir.filePath(QString::fromLatin1(name) + QStringLiteral(".xlsx")),
           dir.filePath(QString::fromLatin1(name) + QStringLiteral("_plano.xlsx"))};
    writeXlsx(c.path, root, data);
    c.decoded = qint64(("<worksheet " + kNs + root + "><sheetData></sheetData></worksheet>").size()) + data.size();
    writeXlsx(c.plain, {}, plainRows(c.decoded));
    return c;
}

// Milliseconds of one reading, and what it gave.
std::pair<double, QString> readOnce(const QString &path)
{
    QElapsedTimer t;
    t.start();
    QString outcome;
    try {
        const TabularRows rows = XlsxReader(path).readSheet();
        outcome = QStringLiteral("%1 filas").arg(rows.size());
    } catch (const AppError &e) {
        outcome = QStringLiteral("rechazado: ") + e.message();
    }
    return {double(t.nsecsElapsed()) / 1e6, outcome};
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    for (const QString &a : app.arguments().mid(1))
        if (a.startsWith(QLatin1String("--rondas=")))
            rounds = std::max(1, a.mid(9).toInt());
    QTemporaryDir tmp;
    const QDir dir(tmp.path());

    QList<Case> cases;
    cases << makeCase(dir, "celda_80000_atributos", {},
                      "<row r=\"1\"><c r=\"A1\"" + attributes(80000) + "><v>1</v></c></row>");
    cases << makeCase(dir, "celda_400000_atributos", {},
                      "<row r=\"1\"><c r=\"A1\"" + attributes(400000) + "><v>1</v></c></row>");
    {
        // Every cell with as many attributes as a tag may have.
        const QByteArray extra = attributes(XmlGuard::kMaxAttributes - 2);
        QByteArray rows;
        for (int r = 1; rows.size() < 48 * 1024 * 1024; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"n\"" + extra + "><v>" + n + "</v></c></row>";
        }
        cases << makeCase(dir, "celdas_con_64_atributos", {}, rows);
    }
    {
        // As many namespace declarations in scope as a part may have, and cells whose names are
        // looked up through all of them (the reader looks from the last one declared back).
        QByteArray root = " xmlns:z=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        for (int i = 0; i < XmlGuard::kMaxNamespaces - 2; ++i)
            root += " xmlns:n" + QByteArray::number(i) + "=\"urn:n" + QByteArray::number(i) + "\"";
        QByteArray rows;
        for (int r = 1; rows.size() < 48 * 1024 * 1024; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<z:row r=\"" + n + "\"><z:c r=\"A" + n + "\" n0:a=\"1\"><z:v>" + n + "</z:v></z:c></z:row>";
        }
        cases << makeCase(dir, "espacios_de_nombres_al_limite", root, rows);
    }
    cases << makeCase(dir, "un_texto_de_60mb", {},
                      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(60'000'000, 'x') +
                          "</t></is></c></row>");

    std::printf("%-32s %9s %10s %10s %6s  %s\n", "caso", "decod. MB", "caso ms", "plano ms", "x", "resultado");
    bool ok = true;
    for (const Case &c : cases) {
        QList<double> hostile, plain;
        QString outcome;
        for (int i = 0; i < rounds; ++i) {
            const auto [ms, what] = readOnce(c.path);
            hostile << ms;
            outcome = what;
            plain << readOnce(c.plain).first;
        }
        const double ratio = median(hostile) / std::max(median(plain), 0.001);
        ok = ok && ratio <= 3.0;
        std::printf("%-32s %9.1f %10.1f %10.1f %6.2f  %s\n", c.name, double(c.decoded) / 1048576.0, median(hostile),
                    median(plain), ratio, qPrintable(outcome.left(90)));
        std::fflush(stdout);
    }
    std::printf(ok ? "Todos los casos dentro de 3 veces la lectura plana.\n"
                   : "ALGÚN CASO PASA DE 3 VECES LA LECTURA PLANA.\n");
    return ok ? 0 : 1;
}

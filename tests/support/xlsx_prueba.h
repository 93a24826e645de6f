#pragma once

// XLSX packages written by hand for the tests (minizip's writer): the reproducer files of the
// readers and imports are made here instead of being kept as binaries.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <utility>
#include <zip.h>

// Part name and bytes, in the order they are written.
using Parts = QList<std::pair<QString, QByteArray>>;

// Writes a zip package with minizip's writer (method 0 stores the bytes uncompressed).
inline void writeZip(const QString &path, const Parts &parts, int method = Z_DEFLATED)
{
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zf);
    for (const auto &[name, data] : parts) {
        zip_fileinfo info{};
        QCOMPARE(zipOpenNewFileInZip64(zf, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                       method ? Z_BEST_SPEED : 0, 0),
                 ZIP_OK);
        QCOMPARE(zipWriteInFileInZip(zf, data.constData(), unsigned(data.size())), ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zf), ZIP_OK);
    }
    QCOMPARE(zipClose(zf, nullptr), ZIP_OK);
}

inline const QByteArray kRootRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

inline QByteArray workbookXml(const QStringList &sheetNames)
{
    QByteArray xml =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    for (int i = 0; i < sheetNames.size(); ++i)
        xml +=
            QString::fromUtf8(R"(<sheet name="%1" sheetId="%2" r:id="rId%2"/>)").arg(sheetNames[i]).arg(i + 1).toUtf8();
    return xml + "</sheets></workbook>";
}

inline QByteArray workbookRels(int sheets, bool withStrings)
{
    QByteArray xml =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (int i = 1; i <= sheets; ++i)
        xml +=
            QString::fromUtf8(
                R"(<Relationship Id="rId%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%1.xml"/>)")
                .arg(i)
                .toUtf8();
    if (withStrings)
        xml +=
            R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    return xml + "</Relationships>";
}

inline QByteArray sheetXml(const QByteArray &sheetData)
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           sheetData + "</sheetData></worksheet>";
}

// A one-sheet package around the given sheet data, with one shared string "uno".
inline Parts onePackage(const QByteArray &sheetData)
{
    return {{"_rels/.rels", kRootRels},
            {"xl/workbook.xml", workbookXml({"Hoja1"})},
            {"xl/_rels/workbook.xml.rels", workbookRels(1, true)},
            {"xl/sharedStrings.xml",
             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>uno</t></si></sst>)"},
            {"xl/worksheets/sheet1.xml", sheetXml(sheetData)}};
}

// A one-sheet package with the given shared strings (written as they are, escapes and all) and
// sheet data.
inline Parts packageWithStrings(const QList<QByteArray> &strings, const QByteArray &sheetData)
{
    Parts parts = onePackage(sheetData);
    QByteArray sst = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (const QByteArray &s : strings)
        sst += "<si><t>" + s + "</t></si>";
    parts[3].second = sst + "</sst>";
    return parts;
}

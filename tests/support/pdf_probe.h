#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Reads PDF files back with the machine's poppler and zbar tools, so tests check the document
// a user gets rather than the code that drew it.
namespace PdfProbe {
// True when pdftotext, pdfinfo, pdftoppm and zbarimg can be run.
bool toolsAvailable();
// The text of every page (pdftotext); `layout` keeps the physical layout.
QString text(const QString &pdfPath, bool layout = false);
QString text(const QByteArray &pdf, bool layout = false);
// Number of pages and the size of each in points (pdfinfo).
int pageCount(const QString &pdfPath);
QList<QSizeF> pageSizes(const QString &pdfPath);
// Renders page 1 to a PNG at `dpi` (pdftoppm); answers the PNG's path.
QString renderPng(const QString &pdfPath, const QString &pngBase, int dpi);
// The symbols zbarimg finds in an image, as "TYPE:data".
QStringList barcodes(const QString &imagePath);
// Names of the fonts the PDF carries, subset prefixes removed, with whether each is embedded
// as "name|emb" or "name|noemb" (pdffonts).
QStringList fonts(const QString &pdfPath);
// Number of raster images on the pages (pdfimages -list).
int imageCount(const QString &pdfPath);
} // namespace PdfProbe

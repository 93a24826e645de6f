#pragma once

#include <QImage>
#include <QString>

// The picture of the file scaled to fill a square of `side` pixels and cropped to its centre,
// turned as the file's metadata asks. Large pictures are shrunk while they are decoded, so a
// thumbnail of a big photo does not hold the full picture in memory. A null image when the file
// cannot be read or the side is not positive. Safe to call off the UI thread.
QImage squareImage(const QString &path, int side);

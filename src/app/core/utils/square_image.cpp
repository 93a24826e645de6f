#include "core/utils/square_image.h"

#include <QImageReader>
#include <QtMath>

QImage squareImage(const QString &path, int side)
{
    if (side <= 0 || path.isEmpty())
        return {};
    QImageReader reader(path);
    // The format comes from the content, whatever the extension says.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The shorter side decides the scale, whichever way the picture is turned, so the scale can be
    // set on the stored size directly.
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        const qreal scale = qreal(side) / qMin(stored.width(), stored.height());
        if (scale < 1.0)
            reader.setScaledSize(
                QSize(qMax(side, qCeil(stored.width() * scale)), qMax(side, qCeil(stored.height() * scale))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

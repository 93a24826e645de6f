/*
 * Renders country flags from SVG resources into pixmaps held in Qt's global pixmap cache. pixmap()
 * looks there first; on a miss it draws the flag that ruta() and existe() locate, or the grey
 * tile, and stores either result. QPixmapCache ties its use to the GUI thread.
 */
#include "modules/configuracion/widgets/bandera_pais.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSvgRenderer>

QString BanderaPais::ruta(const QString &codigo)
{
    return QStringLiteral(":/flags/") + codigo.toLower() + QStringLiteral(".svg");
}

bool BanderaPais::existe(const QString &codigo)
{
    return codigo.size() == 2 && QFile::exists(ruta(codigo));
}

QPixmap BanderaPais::pixmap(const QString &codigo, QSize tamano, qreal dpr)
{
    // Size and pixel ratio are part of the key, so each variant is cached apart: "PE" at 28x20 and
    // ratio 2 gives "bandera:pe:28x20@2".
    const QString clave = QStringLiteral("bandera:%1:%2x%3@%4").arg(codigo.toLower()).arg(tamano.width()).arg(tamano.height()).arg(dpr);
    QPixmap cacheado;
    if (QPixmapCache::find(clave, &cacheado))
        return cacheado;
    QPixmap pm(tamano * dpr);
    // Set before the painter starts, so the drawing below works in logical units.
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(tamano));
    QPainterPath borde;
    borde.addRoundedRect(r, kRadio, kRadio);
    p.setClipPath(borde);
    QSvgRenderer svg(existe(codigo) ? ruta(codigo) : QString());
    if (svg.isValid()) {
        svg.render(&p, r);
    } else {
        p.fillRect(r, QColor(0x9E, 0x9E, 0x9E));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(qMax(8, tamano.height() / 2));
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, codigo.toUpper());
    }
    // A hairline keeps white flag edges visible on a white surface.
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadio, kRadio);
    // Painting must end before the pixmap is shared with the cache.
    p.end();
    QPixmapCache::insert(clave, pm);
    return pm;
}

/*
 * Draws the bundled SVG icons in a given colour and size. lucideIcon wraps the name and colour in
 * an icon engine, which calls renderLucide each time a pixmap is needed. renderLucide takes the
 * recoloured SVG from lucideSvg, which starts from the cached original text. An unknown icon
 * yields empty data and then a transparent image, not an error.
 */
#include "core/utils/icon_registry.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <functional>

namespace {

// Draws on demand at the size a view asks for, so icons stay sharp at any scale.
class RenderedIconEngine : public QIconEngine {
public:
    using Render = std::function<QImage(const QSize &)>;
    explicit RenderedIconEngine(Render render) : m_render(std::move(render)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Rendered in device pixels and then marked with the ratio: a 24 × 24 rectangle at ratio
        // 1.5 is drawn as 36 × 36 pixels, which keeps it sharp.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        QImage img = m_render(size);
        if (mode == QIcon::Disabled) {
            QPainter p(&img);
            // DestinationIn keeps the colours and multiplies the alpha by 100/255, so a disabled
            // icon shows at about 39 % of its strength.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.fillRect(img.rect(), QColor(0, 0, 0, 100));
        }
        return QPixmap::fromImage(img);
    }

    QIconEngine *clone() const override { return new RenderedIconEngine(m_render); }

private:
    Render m_render;
};

QImage transparente(const QSize &size)
{
    // A size with a negative side becomes 1 × 1, so callers still get an image to paint on.
    QImage img(size.isValid() ? size : QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QByteArray svgOriginal(const QString &nombre)
{
    // Holds the files as read, before colouring, so one entry serves every colour. A name that
    // cannot be opened is kept as empty data and not looked up again.
    static QHash<QString, QByteArray> cache;
    if (auto it = cache.constFind(nombre); it != cache.cend())
        return *it;
    QFile f(IconRegistry::lucidePath(nombre));
    QByteArray data;
    if (f.open(QIODevice::ReadOnly))
        data = f.readAll();
    cache.insert(nombre, data);
    return data;
}

}  // namespace

QString IconRegistry::lucidePath(const QString &nombre)
{
    return QStringLiteral(":/icons/lucide/") + nombre + QStringLiteral(".svg");
}

bool IconRegistry::hasLucide(const QString &nombre)
{
    return !nombre.isEmpty() && QFile::exists(lucidePath(nombre));
}

QByteArray IconRegistry::lucideSvg(const QString &nombre, const QColor &color)
{
    // A copy: the replacement below leaves the cached original untouched.
    QByteArray data = svgOriginal(nombre);
    // Lucide strokes with currentColor, which Qt's renderer does not resolve.
    data.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return data;
}

QImage IconRegistry::renderLucide(const QString &nombre, const QSize &size, const QColor &color)
{
    QImage img = transparente(size);
    const QByteArray svg = lucideSvg(nombre, color);
    if (svg.isEmpty())
        return img;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour written into the SVG has no alpha, so transparency is applied here through the
    // painter.
    p.setOpacity(color.alphaF());
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())));
    return img;
}

QIcon IconRegistry::lucideIcon(const QString &nombre, const QColor &color)
{
    // Name and colour are captured by value because the icon outlives this call; QIcon takes
    // ownership of the engine.
    return QIcon(new RenderedIconEngine([nombre, color](const QSize &s) { return renderLucide(nombre, s, color); }));
}

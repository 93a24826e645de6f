/*
 * Finds where a window draws text and in which colours, by joining two drawings of it in the same
 * pixel coordinates. measure() grabs the window as an image, then renders it onto a device whose
 * engine discards shapes and appends one run per text item. Each run is then checked against the
 * image: the pixels around its box give the background, and those inside tell whether the glyphs
 * can be seen. What passes becomes a Sample, which needed() and describe() turn into a threshold
 * and a line of text. The recorded runs live as long as the device, so as long as one call of
 * measure().
 */
#include "text_contrast_probe.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"

#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

struct Run {
    QString text;
    QRectF box;
    QColor color;
    QFont font;
    QPointer<QWidget> widget;
};

// Paints nothing; notes every text run with its place on the device, its pen and its widget.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating any itself, so text arrives as text
    // items, with transform, clip and opacity left for drawTextItem() to apply.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Nothing is stored on a state change: drawTextItem() asks the painter for its current pen,
    // opacity and clip.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        QPainter *painter = this->painter();
        if (!painter)
            return;
        // `p` lies on the baseline, so the box starts one ascent higher: with a baseline at y 50,
        // ascent 13 and descent 4 it spans 37 to 54.
        const QRectF logical(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QTransform toDevice = painter->deviceTransform();
        QRectF box = toDevice.mapRect(logical);
        // The painter's clip is in logical coordinates and needs the same mapping as the text; the
        // system clip below is already in device pixels.
        if (painter->hasClipping())
            box = box.intersected(toDevice.mapRect(painter->clipBoundingRect()));
        if (!systemClip().isEmpty())
            box = box.intersected(QRectF(systemClip().boundingRect()));
        // What clipping leaves as a sliver has too few pixels to judge and is dropped.
        if (box.width() < 2 || box.height() < 4)
            return;
        QColor color = painter->pen().color();
        // The painter's opacity is folded into the pen's alpha, since measure() sees only the run:
        // a pen at 0.8 under opacity 0.5 is noted as 0.4.
        color.setAlphaF(float(color.alphaF() * painter->opacity()));
        QPaintDevice *device = painter->device();
        QWidget *widget = device && device->devType() == QInternal::Widget ? static_cast<QWidget *>(device) : nullptr;
        runs.append(Run{item.text(), box, color, item.font(), widget});
    }

    QList<Run> runs;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(const QSize &size) : m_size(size) {}
    ~RecordingDevice() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingEngine &engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres at 96 dpi, in whole numbers: 960 pixels are 254 mm, and 1280 give 338.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const but has to hand out an engine that can be written to.
    mutable RecordingEngine m_engine;
};

bool hasLetterOrDigit(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

double distance(const QColor &a, const QColor &b)
{
    const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The commonest colour of the ring of pixels just outside `box`.
QColor ringColor(const QImage &image, const QRect &box)
{
    // The box grown by two pixels on each side, less the box itself. Alpha is forced to opaque so
    // that equal colours share one count. When the box fills the image there is no ring, and the
    // invalid colour returned makes measure() skip the run.
    QHash<QRgb, int> counts;
    const QRect outer = box.adjusted(-2, -2, 2, 2).intersected(image.rect());
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!box.contains(x, y))
                ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return most < 0 ? QColor() : QColor::fromRgb(best);
}

// Whether the run's glyphs show in the picture: a pixel of the box close to the text colour.
bool glyphsShow(const QImage &image, const QRect &box, const QColor &text, const QColor &background)
{
    // Thin antialiased strokes may never reach the pure pen colour, so a pixel within 40 % of the
    // way from ink to background is enough: black on white is 441.7 apart, so the nearest pixel
    // may be up to 176.7 from black.
    const double span = distance(text, background);
    double nearest = 1e9;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            nearest = std::min(nearest, distance(QColor::fromRgb(image.pixel(x, y)), text));
    return nearest <= 0.4 * span;
}

QString widgetName(const QWidget *w)
{
    if (!w)
        return QStringLiteral("?");
    QString out = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        out += u'/' + w->objectName();
    return out;
}

} // namespace

QList<TextContrastProbe::Sample> TextContrastProbe::measure(QWidget *window)
{
    // On a scaled display the grab has more pixels than the window has units; scaling it back to
    // the window's size makes a run's box address the same place in the image.
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(window->size());
    RecordingDevice device(window->size());
    window->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);

    QList<Sample> out;
    for (const Run &run : device.engine().runs) {
        if (!hasLetterOrDigit(run.text) || run.font.family() == AppFonts::iconFamily())
            continue;
        if (run.widget && !run.widget->isEnabled())
            continue;
        // Rounded outwards, so that no edge of a glyph falls into the ring taken for background.
        const QRect box = run.box.toAlignedRect().intersected(image.rect());
        if (box.isEmpty())
            continue;
        const QColor background = ringColor(image, box);
        if (!background.isValid())
            continue;
        const QColor shown = ColorContrast::over(run.color, background);
        if (shown == background || !glyphsShow(image, box, shown, background))
            continue;
        Sample s;
        s.text = run.text;
        s.box = box;
        s.textColor = shown;
        s.background = background;
        s.ratio = ColorContrast::ratio(shown, background);
        // pixelSize() is -1 for a font set in points, so points are converted at 96 dpi: 18 pt is
        // 24 px, and 14 pt is 18.67 px, just over the bound for bold.
        const qreal px = run.font.pixelSize() > 0 ? run.font.pixelSize() : run.font.pointSizeF() * 96.0 / 72.0;
        s.large = px >= 24.0 || (px >= 18.66 && run.font.weight() >= QFont::Bold);
        s.widget = widgetName(run.widget);
        out.append(s);
    }
    return out;
}

double TextContrastProbe::needed(const Sample &s)
{
    return s.large ? ColorContrast::kLargeText : ColorContrast::kNormalText;
}

QString TextContrastProbe::describe(const Sample &s)
{
    return QStringLiteral("\"%1\" %2 on %3 %4 : 1 (needs %5) — %6")
        .arg(s.text.left(60), s.textColor.name(), s.background.name())
        .arg(s.ratio, 0, 'f', 2)
        .arg(needed(s), 0, 'f', 1)
        .arg(s.widget);
}

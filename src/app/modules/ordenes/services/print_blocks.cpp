/*
 * Arranges a tree of nested blocks and draws it with QPainter, in two passes. Layout goes down the
 * tree with the width on offer and comes back with sizes: a container lays out its children,
 * stores an offset for them and keeps its own size in m_size. Paint is const and only reads those
 * stored results, so layout must have run before it; a second layout simply replaces the first,
 * which Row relies on. Sizes and offsets are in points, except inside Text, which works in device
 * pixels and converts with the canvas unit on the way in and out.
 */
#include "modules/ordenes/services/print_blocks.h"

#include "core/utils/app_error.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <zint.h>

namespace PrintBlocks {

namespace {
// Sets the text on a single line and returns its measured width in device pixels, since the font
// is resolved against the device. The Canvas constructor compares two such widths.
double naturalWidth(const QString &text, const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // So wide that nothing wraps, which keeps the whole text on the one line created above.
    line.setLineWidth(1e9);
    layout.endLayout();
    return line.naturalTextWidth();
}
} // namespace

// A point is 1/72 inch, so a device of 1200 dpi gives a unit of about 16.67 pixels. The device is
// kept as a bare pointer and must outlive the canvas.
Canvas::Canvas(QPaintDevice *metrics, FontFaces faces)
    : m_device(metrics), m_faces(std::move(faces)), m_unit(metrics->logicalDpiX() / 72.0)
{
    // Qt rescales an absolute letter spacing from the platform's screen resolution to the
    // device's, and that screen resolution differs between platforms. Measure what one unit of
    // spacing becomes on this device, so spacing is exact in points everywhere.
    constexpr double kProbe = 100.0;
    // Asked for with zero spacing, so font() leaves m_spacingScale out; it still holds its default
    // of 1.0 at this stage.
    QFont probe = font(10, false, 0);
    const double plain = naturalWidth(QStringLiteral("HH"), probe, metrics);
    probe.setLetterSpacing(QFont::AbsoluteSpacing, kProbe);
    const double spaced = naturalWidth(QStringLiteral("HH"), probe, metrics);
    // Both letters of "HH" carry the spacing, hence the factor of 2. If 100 units widen the text
    // by 250 pixels, one unit is worth 1.25 pixels and the correction becomes 0.8.
    const double perUnit = (spaced - plain) / (2 * kProbe);
    // With no measurable widening the scale stays at 1.0, which also avoids a division by zero.
    if (perUnit > 0)
        m_spacingScale = 1.0 / perUnit;
}

// Sizes are in points. The letter spacing is turned into device pixels and then corrected by the
// measured scale: 1.5 points at 1200 dpi is 25 pixels before the correction.
QFont Canvas::font(double sizePt, bool bold, double letterSpacingPt) const
{
    QFont f(bold ? m_faces.bold : m_faces.regular);
    f.setPointSizeF(sizePt);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setItalic(false);
    // Without shaping, contextual alternates stay out: Inter would otherwise swap the hyphen of
    // "ORD-2024…" for a raised glyph that PDF readers extract as a blank.
    f.setStyleStrategy(QFont::PreferNoShaping);
    // Hinting would fit glyphs to the pixel grid and make their shapes and widths depend on the
    // resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    if (letterSpacingPt != 0.0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacingPt * m_unit * m_spacingScale);
    return f;
}

// --- Text ---

Text::Text(QString text, TextStyle style) : m_text(std::move(text)), m_style(std::move(style))
{
    // QTextLayout does not break a line at a plain newline, only at the Unicode line separator.
    m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// Defined here because the header only forward-declares QTextLayout, and the unique_ptr needs the
// complete type to delete it.
Text::~Text() = default;

// Breaks the text at the given pixel width and stacks the lines from y = 0. The extra spacing goes
// above every line but the first, so three lines of height h with spacing s take 3h + 2s.
void Text::breakLines(double widthPx)
{
    const double spacing = m_style.lineSpacing * m_unit;
    double y = 0;
    // Starting again discards the lines of an earlier call, which lets layout() break the same
    // text twice.
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(widthPx);
        if (line.lineNumber() > 0)
            y += spacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();
}

QSizeF Text::layout(const Canvas &canvas, double maxWidth, bool fill)
{
    m_unit = canvas.unit();
    m_layout = std::make_unique<QTextLayout>(m_text, canvas.font(m_style.size, m_style.bold, m_style.letterSpacing),
                                             canvas.device());
    QTextOption option;
    // A word longer than the line is broken inside the word instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_style.align);
    m_layout->setTextOption(option);

    const double maxPx = std::max(0.0, maxWidth * m_unit);
    breakLines(maxPx);
    double natural = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i)
        natural = std::max(natural, m_layout->lineAt(i).naturalTextWidth());
    // A text narrower than the room takes its own width; aligned lines are placed within it.
    // One spare pixel keeps the same line breaks when the lines are broken again.
    const double widthPx = fill ? maxPx : std::min(maxPx, std::ceil(natural) + 1.0);
    breakLines(widthPx);

    // The height is the bottom edge of the last line, so no spacing is counted below it.
    double height = 0;
    if (m_layout->lineCount() > 0) {
        const QTextLine last = m_layout->lineAt(m_layout->lineCount() - 1);
        height = last.y() + last.height();
    }
    m_size = QSizeF(widthPx / m_unit, height / m_unit);
    return m_size;
}

void Text::paint(QPainter &painter, QPointF at) const
{
    // Without a layout there are no lines to draw, so the call does nothing.
    if (!m_layout)
        return;
    painter.save();
    painter.setPen(m_style.color);
    painter.translate(at);
    // The text was shaped in device pixels: undo the points-to-device scale while drawing it.
    painter.scale(1.0 / m_unit, 1.0 / m_unit);
    m_layout->draw(&painter, QPointF(0, 0));
    painter.restore();
}

// --- Gap ---

QSizeF Gap::layout(const Canvas &, double maxWidth, bool fill)
{
    // Without fill the width is capped by the room on offer; the height is not limited.
    m_size = QSizeF(fill ? maxWidth : std::min(m_w, maxWidth), m_h);
    return m_size;
}

// --- Column ---

Column &Column::add(BlockPtr block, std::optional<Align> align)
{
    // Takes ownership of the block. Without an alignment of its own, the child gets the column's.
    m_items.push_back({std::move(block), align.value_or(m_cross)});
    return *this;
}

Column &Column::gap(double height)
{
    return add(std::make_unique<Gap>(0, height));
}

Column &Column::flexGap()
{
    // The gap itself has no height. Column::layout gives it a share of the spare height, so it has
    // an effect only when the minimum height exceeds the content.
    m_items.push_back({std::make_unique<Gap>(0, 0), Align::Start, true});
    return *this;
}

// The first pass sizes the children, the second places them, because centring and end alignment
// need the final column width.
QSizeF Column::layout(const Canvas &canvas, double maxWidth, bool fill)
{
    double width = 0, height = 0;
    int flexCount = 0;
    for (auto &it : m_items) {
        // Only stretched children are asked to fill. One that does so is as wide as maxWidth and
        // widens the column to that too, even when the column itself is not asked to fill.
        const QSizeF s = it.block->layout(canvas, maxWidth, it.align == Align::Stretch);
        width = std::max(width, s.width());
        height += s.height();
        if (it.flex)
            ++flexCount;
    }
    if (fill)
        width = maxWidth;
    // With a minimum height of 800 and 650 of content, one flexible gap gets 150 and two get 75
    // each. Content taller than the minimum leaves nothing to share.
    const double extra = flexCount > 0 ? std::max(0.0, m_minHeight - height) / flexCount : 0.0;
    double y = 0;
    for (auto &it : m_items) {
        const double w = it.block->size().width();
        switch (it.align) {
        case Align::Start:
        case Align::Stretch:
            it.x = 0;
            break;
        case Align::Center:
            it.x = (width - w) / 2;
            break;
        case Align::End:
            it.x = width - w;
            break;
        }
        it.y = y;
        // The share is added to the running position, not to the gap's own size, so it just moves
        // the following children down.
        y += it.block->size().height() + (it.flex ? extra : 0.0);
    }
    m_size = QSizeF(width, std::max(y, m_minHeight));
    return m_size;
}

void Column::paint(QPainter &painter, QPointF at) const
{
    for (const auto &it : m_items)
        it.block->paint(painter, at + QPointF(it.x, it.y));
}

// --- Row ---

Row &Row::add(BlockPtr block, double flex)
{
    m_items.push_back({std::move(block), flex});
    return *this;
}

Row &Row::gap(double width)
{
    return add(std::make_unique<Gap>(width, 0));
}

// Fixed children are measured first, then the flexible ones divide what is left by weight. In 300
// points, a fixed child of 60 leaves 240, which weights of 1 and 2 split into 80 and 160.
QSizeF Row::layout(const Canvas &canvas, double maxWidth, bool fill)
{
    double used = 0, totalFlex = 0;
    Item *first = nullptr;
    for (auto &it : m_items) {
        if (it.flex > 0) {
            totalFlex += it.flex;
            continue;
        }
        if (!first)
            first = &it;
        used += it.block->layout(canvas, maxWidth, false).width();
    }
    // When the children do not fit side by side, the first one (a label or a text that can
    // wrap) gives up the width the others need, rather than squeezing an amount or a date.
    if (first && used > maxWidth) {
        // With 100 points of room and children of 80 and 40, the others need 40, so the first is
        // laid out again within 60.
        const double others = used - first->block->size().width();
        used = others + first->block->layout(canvas, std::max(0.0, maxWidth - others), false).width();
    }
    // Clamped because blocks that ignore the offered width, such as images, can still take more
    // than there is.
    const double free = std::max(0.0, maxWidth - used);
    for (auto &it : m_items)
        if (it.flex > 0)
            it.block->layout(canvas, free * it.flex / totalFlex, true);

    // Flexible or spread children need the whole width; otherwise the row is only as wide as its
    // children.
    const double width = (fill || totalFlex > 0 || m_spaceBetween) ? maxWidth : used;
    double height = 0;
    for (const auto &it : m_items)
        height = std::max(height, it.block->size().height());

    const qsizetype n = qsizetype(m_items.size());
    // Three children that use 200 of 300 points get 50 between neighbours. A single child has no
    // gap to spread over, and flexible children have already taken the free width.
    const double between = (m_spaceBetween && totalFlex == 0 && n > 1) ? free / double(n - 1) : 0.0;
    double x = 0;
    for (auto &it : m_items) {
        it.x = x;
        it.y = m_cross == Cross::Center ? (height - it.block->size().height()) / 2 : 0.0;
        x += it.block->size().width() + between;
    }
    m_size = QSizeF(width, height);
    return m_size;
}

void Row::paint(QPainter &painter, QPointF at) const
{
    for (const auto &it : m_items)
        it.block->paint(painter, at + QPointF(it.x, it.y));
}

// --- Box ---

QSizeF Box::layout(const Canvas &canvas, double maxWidth, bool fill)
{
    // The border lies inside the box and keeps the content clear of it.
    QMarginsF inset = m_padding;
    if (m_borderWidth > 0) {
        if (m_sides == Sides::All)
            inset += QMarginsF(m_borderWidth, m_borderWidth, m_borderWidth, m_borderWidth);
        else if (m_sides == Sides::Top)
            inset.setTop(inset.top() + m_borderWidth);
        else
            inset.setBottom(inset.bottom() + m_borderWidth);
    }
    // A fixed width still yields to a smaller room.
    const double outerMax = m_fixedW ? std::min(*m_fixedW, maxWidth) : maxWidth;
    const double innerMax = std::max(0.0, outerMax - inset.left() - inset.right());
    QSizeF child;
    if (m_child)
        child = m_child->layout(canvas, innerMax, fill || m_fixedW.has_value());
    // A fixed width also makes the child fill the inside, whereas a fixed height sets only the box
    // and is not passed on to the child.
    const double w = m_fixedW ? outerMax : (fill ? maxWidth : child.width() + inset.left() + inset.right());
    const double h = m_fixedH ? *m_fixedH : child.height() + inset.top() + inset.bottom();
    m_childAt = QPointF(inset.left(), inset.top());
    m_size = QSizeF(w, h);
    return m_size;
}

namespace {
// A rectangle with rounded corners, or with only its two top corners rounded.
QPainterPath roundedShape(const QRectF &r, double radius, bool topOnly)
{
    QPainterPath path;
    // Capped at half the shorter side so that the corner arcs cannot overlap: a 56 by 56 shape
    // allows at most 28.
    const double rad = std::min({radius, r.width() / 2, r.height() / 2});
    if (rad <= 0) {
        path.addRect(r);
    } else if (topOnly) {
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + rad);
        // Qt measures angles counter-clockwise from three o'clock, so this arc runs clockwise from
        // the left edge to the top; the second runs from the top to the right edge.
        path.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 180, -90);
        path.lineTo(r.right() - rad, r.top());
        path.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -90);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
    } else {
        path.addRoundedRect(r, rad, rad);
    }
    return path;
}
} // namespace

// The order matters: fill first, then the child over it, and the border last so that the child
// cannot cover it.
void Box::paint(QPainter &painter, QPointF at) const
{
    const QRectF r(at, m_size);
    if (m_fill.isValid())
        painter.fillPath(roundedShape(r, m_radius, m_topOnly), m_fill);
    if (m_child) {
        if (m_clip) {
            // Saved and restored around the child so that the clip does not also cut the border
            // drawn afterwards.
            painter.save();
            painter.setClipPath(roundedShape(r, m_radius, m_topOnly), Qt::IntersectClip);
            m_child->paint(painter, at + m_childAt);
            painter.restore();
        } else {
            m_child->paint(painter, at + m_childAt);
        }
    }
    if (m_borderWidth <= 0)
        return;
    switch (m_sides) {
    case Sides::All: {
        painter.save();
        QPen pen(m_borderColor, m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the path moves inwards by half the width. A border
        // of 1.5 with radius 10 is drawn 0.75 inside with radius 9.25, and its outer edge meets
        // the box.
        const double half = m_borderWidth / 2;
        painter.drawPath(roundedShape(r.adjusted(half, half, -half, -half), std::max(0.0, m_radius - half), m_topOnly));
        painter.restore();
        break;
    }
    case Sides::Top:
        // Single-side borders are plain straight bars and take no notice of the radius.
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), m_borderWidth), m_borderColor);
        break;
    case Sides::Bottom:
        painter.fillRect(QRectF(r.left(), r.bottom() - m_borderWidth, r.width(), m_borderWidth), m_borderColor);
        break;
    }
}

// --- Image ---

Image::Image(QImage image, double width, double height) : m_w(width), m_h(height)
{
    // A photo of several thousand pixels would be carried whole into the document; a few
    // hundred pixels are plenty for a box of this size at print resolution.
    constexpr int kMaxPixels = 600;
    // Larger images only shrink, keeping their proportions: 4000 by 3000 becomes 600 by 450.
    if (image.width() > kMaxPixels || image.height() > kMaxPixels)
        image = image.scaled(kMaxPixels, kMaxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image = std::move(image);
}

QSizeF Image::layout(const Canvas &, double, bool)
{
    m_size = QSizeF(m_w, m_h);
    return m_size;
}

void Image::paint(QPainter &painter, QPointF at) const
{
    // Also keeps the ratios below from dividing by zero.
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return;
    // The smaller ratio lets the whole image fit. One of 600 by 300 in a 54 by 54 box is scaled by
    // 0.09 to 54 by 27 and starts 13.5 points down.
    const double scale = std::min(m_w / m_image.width(), m_h / m_image.height());
    const QSizeF drawn(m_image.width() * scale, m_image.height() * scale);
    const QRectF target(at + QPointF((m_w - drawn.width()) / 2, (m_h - drawn.height()) / 2), drawn);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
    painter.restore();
}

// --- Barcode128 ---

Barcode128::Barcode128(const QString &data, double width, double height) : m_w(width), m_h(height)
{
    // Encoding happens on construction, so data that cannot be encoded fails while the tree is
    // being built, before any drawing. Zint owns nothing here: the symbol has to be deleted on
    // each way out.
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol)
        throw AppError(QStringLiteral("No se pudo crear el código de barras"));
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings and still come with a usable symbol.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        // The message lives inside the symbol, so it is copied before the symbol is deleted.
        const QString detail = QString::fromLatin1(symbol->errtxt);
        ZBarcode_Delete(symbol);
        throw AppError(QStringLiteral("No se pudo generar el código de barras de ") + data + QStringLiteral(": ") +
                       detail);
    }
    // Each axis is scaled on its own to fill the box: a vector of 260 by 100 in a box of 130 by 32
    // gives factors of 0.5 and 0.32.
    const double sx = m_w / symbol->vector->width;
    const double sy = m_h / symbol->vector->height;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        m_bars.append(QRectF(r->x * sx, r->y * sy, r->width * sx, r->height * sy));
    // The bars have been copied into m_bars, so nothing points into the symbol any more.
    ZBarcode_Delete(symbol);
}

QSizeF Barcode128::layout(const Canvas &, double, bool)
{
    m_size = QSizeF(m_w, m_h);
    return m_size;
}

void Barcode128::paint(QPainter &painter, QPointF at) const
{
    painter.save();
    // Smoothed edges would turn the bar borders grey; the bars need sharp ones to be read well.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(at);
    for (const QRectF &bar : m_bars)
        painter.fillRect(bar, Qt::black);
    painter.restore();
}

} // namespace PrintBlocks

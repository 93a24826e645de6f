#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextLayout;

// A small block layout for printed documents: columns, rows, boxes, wrapped text, images and
// bars, measured in points and painted with QPainter onto any paint device. A tree is built,
// laid out once for a width, then painted; its size is known before anything is drawn, which a
// page as tall as its content needs.
namespace PrintBlocks {

// The two faces a document draws with.
struct FontFaces {
    QString regular;
    QString bold;
};

// What layout needs of the target: its resolution (text is shaped at the device's own
// resolution, so glyph positions stay exact at any size) and the document's faces.
class Canvas {
public:
    Canvas(QPaintDevice *metrics, FontFaces faces);
    QPaintDevice *device() const { return m_device; }
    // Device pixels per point.
    double unit() const { return m_unit; }
    QFont font(double sizePt, bool bold, double letterSpacingPt) const;

private:
    QPaintDevice *m_device;
    FontFaces m_faces;
    double m_unit;
    double m_spacingScale = 1.0;
};

struct TextStyle {
    double size = 10.0;
    bool bold = false;
    QColor color = Qt::black;
    double letterSpacing = 0.0; // points after each character
    double lineSpacing = 0.0;   // extra points between lines
    Qt::Alignment align = Qt::AlignLeft;
};

class Block {
public:
    virtual ~Block() = default;
    // Lays the block out within `maxWidth` points; with `fill` it takes the whole width.
    // Answers (and keeps) its size.
    virtual QSizeF layout(const Canvas &canvas, double maxWidth, bool fill) = 0;
    // Paints at `at`; the painter maps points to the device.
    virtual void paint(QPainter &painter, QPointF at) const = 0;
    QSizeF size() const { return m_size; }

protected:
    QSizeF m_size;
};
using BlockPtr = std::unique_ptr<Block>;

// A paragraph that wraps at word boundaries within its width. Line breaks in the text
// ("\n") start a new line.
class Text : public Block {
public:
    Text(QString text, TextStyle style);
    ~Text() override;
    QSizeF layout(const Canvas &canvas, double maxWidth, bool fill) override;
    void paint(QPainter &painter, QPointF at) const override;

private:
    void breakLines(double widthPx);
    QString m_text;
    TextStyle m_style;
    std::unique_ptr<QTextLayout> m_layout;
    double m_unit = 1.0;
};

// Empty room: a fixed width and height.
class Gap : public Block {
public:
    Gap(double width, double height) : m_w(width), m_h(height) {}
    QSizeF layout(const Canvas &, double maxWidth, bool fill) override;
    void paint(QPainter &, QPointF) const override {}

private:
    double m_w, m_h;
};

enum class Align { Start, Center, End, Stretch };

// Blocks one below the other. A flexible gap takes the height left over when the column has a
// minimum height.
class Column : public Block {
public:
    explicit Column(Align crossAlign = Align::Start) : m_cross(crossAlign) {}
    Column &add(BlockPtr block, std::optional<Align> align = std::nullopt);
    Column &gap(double height);
    Column &flexGap();
    void setMinHeight(double h) { m_minHeight = h; }
    QSizeF layout(const Canvas &canvas, double maxWidth, bool fill) override;
    void paint(QPainter &painter, QPointF at) const override;

private:
    struct Item {
        BlockPtr block;
        Align align;
        bool flex = false;
        double x = 0, y = 0;
    };
    Align m_cross;
    double m_minHeight = 0;
    std::vector<Item> m_items;
};

// Blocks side by side. Children with a flex share the width the others leave; with
// `spaceBetween` the free width is spread between the children.
class Row : public Block {
public:
    enum class Cross { Top, Center };
    explicit Row(Cross cross = Cross::Top, bool spaceBetween = false) : m_cross(cross), m_spaceBetween(spaceBetween) {}
    Row &add(BlockPtr block, double flex = 0.0);
    Row &gap(double width);
    QSizeF layout(const Canvas &canvas, double maxWidth, bool fill) override;
    void paint(QPainter &painter, QPointF at) const override;

private:
    struct Item {
        BlockPtr block;
        double flex;
        double x = 0, y = 0;
    };
    Cross m_cross;
    bool m_spaceBetween;
    std::vector<Item> m_items;
};

// A box around an optional child: inner margin, fill, border, rounded corners.
class Box : public Block {
public:
    enum class Sides { All, Top, Bottom };
    explicit Box(BlockPtr child = nullptr) : m_child(std::move(child)) {}
    Box &padding(double all) { return padding(all, all); }
    Box &padding(double horizontal, double vertical)
    {
        m_padding = QMarginsF(horizontal, vertical, horizontal, vertical);
        return *this;
    }
    Box &padding(QMarginsF m)
    {
        m_padding = m;
        return *this;
    }
    Box &fill(QColor c)
    {
        m_fill = c;
        return *this;
    }
    Box &border(double width, QColor color, Sides sides = Sides::All)
    {
        m_borderWidth = width;
        m_borderColor = color;
        m_sides = sides;
        return *this;
    }
    Box &radius(double r, bool topOnly = false)
    {
        m_radius = r;
        m_topOnly = topOnly;
        return *this;
    }
    Box &fixedSize(std::optional<double> w, std::optional<double> h)
    {
        m_fixedW = w;
        m_fixedH = h;
        return *this;
    }
    // Clips the child to the rounded shape.
    Box &clip()
    {
        m_clip = true;
        return *this;
    }
    QSizeF layout(const Canvas &canvas, double maxWidth, bool fill) override;
    void paint(QPainter &painter, QPointF at) const override;

private:
    BlockPtr m_child;
    QMarginsF m_padding;
    QColor m_fill;
    double m_borderWidth = 0;
    QColor m_borderColor;
    Sides m_sides = Sides::All;
    double m_radius = 0;
    bool m_topOnly = false;
    bool m_clip = false;
    std::optional<double> m_fixedW, m_fixedH;
    QPointF m_childAt;
};

// An image scaled to fit whole inside a fixed box, centred, never cropped.
class Image : public Block {
public:
    Image(QImage image, double width, double height);
    QSizeF layout(const Canvas &, double, bool) override;
    void paint(QPainter &painter, QPointF at) const override;

private:
    QImage m_image;
    double m_w, m_h;
};

// A Code 128 symbol of `data` (code sets A, B and C as the encoder picks), drawn as vector bars
// stretched over a fixed box, without human-readable text.
class Barcode128 : public Block {
public:
    // Throws AppError when the data cannot be encoded.
    Barcode128(const QString &data, double width, double height);
    QSizeF layout(const Canvas &, double, bool) override;
    void paint(QPainter &painter, QPointF at) const override;
    // The bars in the box's own coordinates (points).

private:
    double m_w, m_h;
    QList<QRectF> m_bars;
};

} // namespace PrintBlocks

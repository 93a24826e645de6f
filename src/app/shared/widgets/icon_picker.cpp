/*
 * Shows a row of checkable tiles that wraps with the width and keeps one current key. A click on a
 * tile ends in setCurrent(), which marks the tiles and emits currentChanged() when the key
 * differs. The picker owns the look, captions and icon sizes, and the tiles read them back while
 * painting, so a change there needs a repaint rather than a copy. Geometry comes from
 * columnsFor(), which both placeTiles() and heightForWidth() use, so the positions and the height
 * agree.
 */
#include "shared/widgets/icon_picker.h"

#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {

// One icon button of the picker. It paints itself from the picker's present look, so it must not
// outlive `picker`, which is also its parent.
class Tile : public QAbstractButton {
public:
    Tile(const QString &key, IconPicker::IconFor iconFor, IconPicker *picker)
        : QAbstractButton(picker), m_key(key), m_iconFor(std::move(iconFor)), m_picker(picker)
    {
        setCheckable(true);
        setFixedSize(IconPicker::kTile, IconPicker::kTile);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(key);
        setToolTip(key);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeColors &c = QuorvTheme::current().colors;
        const bool dark = QuorvTheme::current().isDark();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor color = c.onSurface;
        const bool framed = m_picker->look().framed;
        if (isChecked()) {
            const QColor container = ColorContrast::tint(c.primary, c.surface, dark ? 0.35 : 0.22);
            p.setPen(QPen(c.primary, 2));
            p.setBrush(container);
            p.drawRoundedRect(r, 8, 8);
            color = dark ? c.primary.lighter(160) : c.primary.darker(170);
        } else if (!framed) {
            p.setPen(QPen(underMouse() || hasFocus() ? c.primary : c.divider, 1));
            p.setBrush(underMouse() ? c.hover : c.cardBackground);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        } else if (underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.hover);
            p.drawRoundedRect(r, 8, 8);
        }
        // The drawing of one colour is kept; a theme change asks for another.
        const int side = m_picker->iconSize(m_key);
        // The side is compared as well as the colour, since setLook() and setIconSize() can change
        // it while the colour stays the same.
        if (m_cachedColor != color || m_pixmap.isNull() || m_cachedSide != side) {
            m_pixmap = m_iconFor(m_key, color).pixmap(QSize(side, side), devicePixelRatioF());
            m_cachedColor = color;
            m_cachedSide = side;
        }
        // Measured in logical pixels: on a dense screen the pixmap holds more physical ones, and
        // centring by those would shift the icon.
        const QSizeF s = m_pixmap.deviceIndependentSize();
        const QString caption = m_picker->caption(m_key);
        if (caption.isEmpty()) {
            p.drawPixmap(QPointF((width() - s.width()) / 2.0, (height() - s.height()) / 2.0), m_pixmap);
            return;
        }
        // The small label style, a little tighter, so that a word of a dozen letters fits a tile.
        QFont font = QuorvTheme::current().textTheme.style(TextRole::LabelSmall).font;
        // pixelSize() is -1 for a font sized in points; 11 stands in for it, and the cap then
        // brings it to 10.
        font.setPixelSize(qMin(font.pixelSize() > 0 ? font.pixelSize() : 11, 10));
        font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
        const QFontMetrics fm(font);
        const int gap = 4;
        // Centres icon, gap and caption as one block: in an 80 pixel tile with a 24 pixel icon and
        // a 12 pixel line, the icon starts at 20 and the caption at 48.
        const qreal top = (height() - s.height() - gap - fm.height()) / 2.0;
        p.drawPixmap(QPointF((width() - s.width()) / 2.0, top), m_pixmap);
        p.setFont(font);
        p.setPen(isChecked() ? color : c.textSecondary);
        const QRectF texto(1, top + s.height() + gap, width() - 2, fm.height());
        p.drawText(texto, Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(caption, Qt::ElideRight, width() - 2));
    }
    void enterEvent(QEnterEvent *e) override
    {
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        update();
        QAbstractButton::leaveEvent(e);
    }

private:
    QString m_key;
    IconPicker::IconFor m_iconFor;
    IconPicker *m_picker;
    QPixmap m_pixmap;
    QColor m_cachedColor;
    int m_cachedSide = 0;
};

} // namespace

IconPicker::IconPicker(const QStringList &keys, IconFor iconFor, QWidget *parent) : QWidget(parent), m_keys(keys)
{
    setObjectName(QStringLiteral("iconPicker"));
    // As tall as its tiles need at its width, never taller.
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Maximum);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    for (const QString &key : keys) {
        auto *t = new Tile(key, iconFor, this);
        connect(t, &QAbstractButton::clicked, this, [this, key] { setCurrent(key); });
        m_tiles.append(t);
    }
    placeTiles();
}

void IconPicker::setLook(const Look &look)
{
    m_look = look;
    for (QAbstractButton *t : m_tiles)
        t->setFixedSize(look.tile, look.tile);
    updateGeometry();
    placeTiles();
    update();
}

void IconPicker::setCaptions(const QHash<QString, QString> &captions)
{
    m_captions = captions;
    for (int i = 0; i < m_keys.size(); ++i) {
        // A key without a caption is named by the key itself, while caption() stays empty for it
        // and its icon is centred alone.
        const QString name = captions.value(m_keys[i], m_keys[i]);
        m_tiles[i]->setAccessibleName(name);
        m_tiles[i]->setToolTip(name);
        m_tiles[i]->update();
    }
}

void IconPicker::setIconSize(const QString &key, int pixelSize)
{
    m_iconSizes.insert(key, pixelSize);
    if (QAbstractButton *t = tile(key))
        t->update();
}

void IconPicker::setCurrent(const QString &key)
{
    // Runs before the early return: a click on the chosen tile has just unchecked it, because the
    // tiles are checkable and in no exclusive group, and this marks it again.
    for (int i = 0; i < m_keys.size(); ++i)
        m_tiles[i]->setChecked(m_keys[i] == key);
    if (key == m_current)
        return;
    m_current = key;
    emit currentChanged(key);
}

QAbstractButton *IconPicker::tile(const QString &key) const
{
    const int i = m_keys.indexOf(key);
    // m_tiles runs parallel to m_keys, so an index into one serves for the other.
    return i < 0 ? nullptr : m_tiles[i];
}

QStringList IconPicker::markedKeys() const
{
    QStringList out;
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_tiles[i]->isChecked())
            out.append(m_keys[i]);
    return out;
}

int IconPicker::padding() const
{
    return m_look.framed ? kPadding : 0;
}

int IconPicker::columnsFor(int width) const
{
    // The last tile needs no gap after it, hence one gap added to the width. Framed with the
    // default sizes, 320 pixels give (320 - 20 + 6) / 50 = 6 columns; a width too small for a tile
    // still gives one.
    return qMax(1, (width - 2 * padding() + m_look.gap) / (m_look.tile + m_look.gap));
}

int IconPicker::heightForWidth(int width) const
{
    const int cols = columnsFor(width);
    // Rounds up: 14 tiles in 6 columns take (14 + 5) / 6 = 3 rows, which makes 20 + 132 + 12 = 164
    // pixels with the default look.
    const int rows = (int(m_tiles.size()) + cols - 1) / cols;
    return 2 * padding() + rows * m_look.tile + qMax(0, rows - 1) * m_look.gap;
}

QSize IconPicker::sizeHint() const
{
    // The preferred width is that of eight columns, 414 pixels with the default look.
    const int w = 2 * padding() + 8 * m_look.tile + 7 * m_look.gap;
    return {w, heightForWidth(isVisible() ? width() : w)};
}

QSize IconPicker::minimumSizeHint() const
{
    // The height of one column would make every window that holds a picker as tall as all the
    // tiles stacked (a window does not ask for the height of its width): the height at the
    // picker's own width stands instead, and resizeEvent keeps it as the least height.
    const int w = 2 * padding() + m_look.tile;
    return {w, heightForWidth(isVisible() && width() > w ? width() : sizeHint().width())};
}

void IconPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
    // Scroll areas and dialogs do not all ask for the height of a width: the height the tiles
    // take at this width is the least the picker accepts.
    // Widths before the picker shows are provisional (a child starts 100 pixels wide).
    const int alto = heightForWidth(width());
    // The least height goes down as well as up, so a picker that widens and needs fewer rows gives
    // the space back.
    if (isVisible() && minimumHeight() != alto)
        setMinimumHeight(alto);
}

void IconPicker::placeTiles()
{
    const int cols = columnsFor(width() > 0 ? width() : sizeHint().width());
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->move(padding() + (i % cols) * (m_look.tile + m_look.gap),
                         padding() + (i / cols) * (m_look.tile + m_look.gap));
}

void IconPicker::paintEvent(QPaintEvent *)
{
    if (!m_look.framed)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QuorvTheme::current().colors.divider, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

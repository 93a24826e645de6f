#include "shared/widgets/icon_picker.h"

#include "core/theme/color_contrast.h"
#include "core/theme/quorv_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {

class Tile : public QAbstractButton {
public:
    Tile(const QString &key, IconPicker::IconFor iconFor, QWidget *parent)
        : QAbstractButton(parent), m_key(key), m_iconFor(std::move(iconFor))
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
        if (isChecked()) {
            const QColor container = ColorContrast::tint(c.primary, c.surface, dark ? 0.35 : 0.22);
            p.setPen(QPen(c.primary, 2));
            p.setBrush(container);
            p.drawRoundedRect(r, 8, 8);
            color = dark ? c.primary.lighter(160) : c.primary.darker(170);
        } else if (underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.hover);
            p.drawRoundedRect(r, 8, 8);
        }
        // The drawing of one colour is kept; a theme change asks for another.
        if (m_cachedColor != color || m_pixmap.isNull()) {
            m_pixmap = m_iconFor(m_key, color).pixmap(QSize(24, 24), devicePixelRatioF());
            m_cachedColor = color;
        }
        const QSizeF s = m_pixmap.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - s.width()) / 2.0, (height() - s.height()) / 2.0), m_pixmap);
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
    QPixmap m_pixmap;
    QColor m_cachedColor;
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

void IconPicker::setCurrent(const QString &key)
{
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

int IconPicker::columnsFor(int width) const
{
    return qMax(1, (width - 2 * kPadding + kGap) / (kTile + kGap));
}

int IconPicker::heightForWidth(int width) const
{
    const int cols = columnsFor(width);
    const int rows = (int(m_tiles.size()) + cols - 1) / cols;
    return 2 * kPadding + rows * kTile + qMax(0, rows - 1) * kGap;
}

QSize IconPicker::sizeHint() const
{
    const int w = 2 * kPadding + 8 * kTile + 7 * kGap;
    return {w, heightForWidth(isVisible() ? width() : w)};
}

QSize IconPicker::minimumSizeHint() const
{
    const int w = 2 * kPadding + kTile;
    return {w, heightForWidth(w)};
}

void IconPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
    // Scroll areas and dialogs do not all ask for the height of a width: the height the tiles
    // take at this width is the least the picker accepts.
    // Widths before the picker shows are provisional (a child starts 100 pixels wide).
    const int alto = heightForWidth(width());
    if (isVisible() && minimumHeight() != alto)
        setMinimumHeight(alto);
}

void IconPicker::placeTiles()
{
    const int cols = columnsFor(width() > 0 ? width() : sizeHint().width());
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->move(kPadding + (i % cols) * (kTile + kGap), kPadding + (i / cols) * (kTile + kGap));
}

void IconPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QuorvTheme::current().colors.divider, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

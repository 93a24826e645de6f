/*
 * A square button that shows a picture, or an icon and a caption when there is none.
 * setPicturePath() loads and scales the image on a worker thread; the result comes back to the
 * tile's thread, is stored and triggers a repaint and pictureReady(). A request counter decides
 * which result counts, so paths may be set in quick succession.
 */
#include "shared/widgets/picture_tile.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/square_image.h"

#include <QFutureWatcher>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

namespace {
constexpr int kRadius = 12;
} // namespace

PictureTile::PictureTile(int side, const QString &placeholderIcon, const QString &placeholderText, QWidget *parent)
    : QAbstractButton(parent), m_side(side), m_icon(placeholderIcon), m_placeholder(placeholderText)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    updateName();
}

void PictureTile::setPictureName(const QString &name)
{
    m_pictureName = name;
    updateName();
}

void PictureTile::updateName()
{
    setAccessibleName(hasPicture() && !m_pictureName.isEmpty() ? m_pictureName : m_placeholder);
}

void PictureTile::setPicturePath(const QString &path)
{
    m_path = path;
    m_picture = QImage();
    // Raised for an empty path too, so a load still running is outdated: if request 1 is under way
    // and the path is cleared, the counter reads 2 and result 1 is dropped.
    const quint64 request = ++m_request;
    if (path.isEmpty()) {
        m_loading = false;
        updateName();
        update();
        // Emitted before the setter returns, unlike after a load, so listeners must be connected
        // beforehand.
        Q_EMIT pictureReady();
        return;
    }
    m_loading = true;
    update();
    // Physical pixels keep the picture sharp: a side of 120 at a ratio of 1.5 loads 180.
    const int side = qRound(m_side * devicePixelRatioF());
    // The watcher belongs to the tile: once the tile is gone, a late picture goes nowhere.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, request] {
        const QImage img = watcher->result();
        // Precedes the check below so that watchers of outdated requests are freed as well.
        watcher->deleteLater();
        if (request != m_request)
            return; // a newer picture was asked for meanwhile
        m_picture = img;
        m_loading = false;
        updateName();
        update();
        Q_EMIT pictureReady();
    });
    // The worker holds copies of path and side and touches no member, so the tile may be destroyed
    // while it runs. The future is set after connecting, so that finished() is not missed.
    watcher->setFuture(QtConcurrent::run([path, side] { return squareImage(path, side); }));
}

QSize PictureTile::sizeHint() const
{
    return QSize(m_side, m_side);
}

void PictureTile::paintEvent(QPaintEvent *)
{
    const Theme &t = QuorvTheme::current();
    const ThemeColors &c = t.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(shape, c.fieldFill);
    if (!m_picture.isNull()) {
        p.save();
        p.setClipPath(shape);
        p.drawImage(rect(), m_picture);
        p.restore();
    } else if (!m_loading) {
        // A quarter of the side but at least 24: side 160 gives 40, side 80 gives 24. The icon
        // sits 10 pixels above the centre to leave room for the caption.
        const int icon = qMax(24, m_side / 4);
        const QRect iconRect(width() / 2 - icon / 2, height() / 2 - icon / 2 - 10, icon, icon);
        p.drawPixmap(iconRect, MaterialIcons::pixmap(m_icon, c.textSecondary, icon, devicePixelRatioF()));
        p.setFont(AppFonts::inter(13, QFont::Medium));
        p.setPen(c.textSecondary);
        p.drawText(QRect(4, iconRect.bottom() + 6, width() - 8, 20), Qt::AlignHCenter | Qt::AlignTop, m_placeholder);
    }
    if (m_hover || isDown())
        p.fillPath(shape, c.hover);
    p.setPen(QPen(hasFocus() ? c.primary : c.fieldBorder, hasFocus() ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void PictureTile::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click at once; other keys, Space among them, keep the base class's
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureTile::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureTile::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

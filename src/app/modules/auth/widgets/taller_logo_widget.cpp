/*
 * Shows a workshop's logo, or a drawn placeholder when no image could be loaded, with the name
 * underneath if wanted. The constructor decides this once by loading the scaled image into
 * m_image; a null pixmap means placeholder from then on. The nested square reads the pixmap and
 * the name from its owner whenever it paints, so the placeholder follows a theme change at the
 * next repaint.
 */
#include "modules/auth/widgets/taller_logo_widget.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/iniciales.h"
#include "core/utils/square_image.h"
#include "shared/widgets/theme_icon.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal kRadius = 16;

// The image cropped to a centred square of `size` pixels (at the screen's pixel ratio).
QPixmap cropped(const QString &path, int size, qreal dpr)
{
    // Scaled in device pixels and then tagged with the ratio: size 120 at ratio 1.5 loads 180
    // pixels, which still cover 120 logical ones and stay sharp.
    const QImage image = squareImage(path, qRound(size * dpr));
    // The null pixmap returned for an unreadable image is what selects the placeholder.
    if (image.isNull())
        return {};
    QPixmap pm = QPixmap::fromImage(image);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

} // namespace

// The square itself: the image or the placeholder, painted with the theme in force.
class TallerLogoWidget::Square : public QWidget {
public:
    // The owner is also the Qt parent and deletes the square, so the plain pointer needs no
    // ownership handling.
    Square(TallerLogoWidget *owner, int size) : QWidget(owner), m_owner(owner), m_size(size)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        if (!m_owner->m_image.isNull()) {
            // The pixmap is square, so the rounded corners come from clipping the painter to this
            // path.
            QPainterPath clip;
            clip.addRoundedRect(r, kRadius, kRadius);
            p.setClipPath(clip);
            p.drawPixmap(rect(), m_owner->m_image);
            return;
        }
        const ThemeColors &c = QuorvTheme::current().colors;
        p.setPen(QPen(ThemeIcon::withOpacity(c.outline, 0.3), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), kRadius, kRadius);

        // The parts scale with the square within limits. Size 120 gives a 48-pixel icon, 17-pixel
        // text and a gap of 8; size 60 gives 24, 12 and 2.
        const int iconSize = qMin(48, m_size * 2 / 5);
        QFont bold(AppFonts::interFamily());
        bold.setPixelSize(qMax(12, m_size / 7));
        bold.setBold(true);
        const QFontMetrics fm(bold);
        const int gap = m_size >= 100 ? 8 : 2;
        // Icon, gap and text are centred vertically as one block, not separately.
        const int total = iconSize + gap + fm.height();
        const int top = (m_size - total) / 2;
        p.setPen(c.primary);
        p.setFont(MaterialIcons::font(iconSize));
        p.drawText(QRect(0, top, m_size, iconSize), Qt::AlignCenter, QStringLiteral("build"));
        p.setPen(c.onSurface);
        p.setFont(bold);
        // Initials too wide for the square are shortened, leaving 4 pixels free on either side.
        const QString mark = fm.elidedText(TallerLogoWidget::iniciales(m_owner->m_nombre), Qt::ElideRight, m_size - 8);
        p.drawText(QRect(4, top + iconSize + gap, m_size - 8, fm.height()), Qt::AlignCenter, mark);
    }

private:
    TallerLogoWidget *m_owner;
    int m_size;
};

TallerLogoWidget::TallerLogoWidget(const QString &nombre, const std::optional<QString> &logoPath, int size,
                                   bool showName, QWidget *parent)
    : QWidget(parent), m_nombre(nombre)
{
    setObjectName(QStringLiteral("tallerLogo"));
    // A missing file or a directory goes straight to the placeholder. The fallback ratio of 1.0
    // keeps the requested image size from becoming zero.
    if (logoPath && !logoPath->isEmpty() && QFileInfo(*logoPath).isFile())
        m_image = cropped(*logoPath, size, devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The name 16 pixels under the logo; under a small one (a short window), 8.
    col->setSpacing(size >= 100 ? 16 : 8);
    auto *square = new Square(this, size);
    // Must come after the image is loaded, since showsImage() reads m_image. For the placeholder,
    // the name spoken is the same mark that is painted.
    square->setAccessibleName(showsImage() ? QStringLiteral("Logo del taller") : iniciales(nombre));
    col->addWidget(square, 0, Qt::AlignHCenter);
    // Without the name, m_nameLabel stays null and nameLabel() returns null.
    if (showName) {
        m_nameLabel = new QLabel(nombre, this);
        m_nameLabel->setObjectName(QStringLiteral("tallerNombre"));
        // Plain text keeps a name containing angle brackets from being interpreted as markup.
        m_nameLabel->setTextFormat(Qt::PlainText);
        m_nameLabel->setAlignment(Qt::AlignCenter);
        m_nameLabel->setWordWrap(true);
        QuorvTheme::setTextStyle(m_nameLabel, TextRole::HeadlineSmall);
        col->addWidget(m_nameLabel);
    }
}

QString TallerLogoWidget::iniciales(const QString &nombre)
{
    // Letters only: a quote or a bracket in the name is no initial.
    const QString marca = Iniciales::de(nombre.trimmed(), 3);
    // The fallback keeps both the painted mark and the accessible name from being empty.
    return marca.isEmpty() ? QStringLiteral("QT") : marca;
}

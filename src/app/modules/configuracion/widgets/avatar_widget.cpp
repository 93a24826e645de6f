/*
 * Paints a user record as a round avatar and, when editable, makes it a button. paintEvent asks
 * _foto for the photo at the circle's device-pixel size and hands it to pintar, which draws the
 * photo or, given a null image, falls back to initials or a preset icon. pintar, pintarIcono,
 * contenido and leerFoto are static and work from their arguments alone, so they need no widget.
 * The widget's own state is the record, the editable flag and one decoded photo, which setTecnico
 * discards.
 */
#include "modules/configuracion/widgets/avatar_widget.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/icon_registry.h"
#include "modules/configuracion/models/avatar_config.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// Photos are read at most this large: a huge or hostile file cannot take the memory.
constexpr int kLadoMaximo = 4096;

// Scales only the HSL lightness, keeping hue, saturation and alpha. The clamp holds the result in
// range: lightness 0.9 with factor 1.2 would give 1.08 and becomes 1.0.
QColor conLuz(const QColor &base, double factor)
{
    float h, s, l, a;
    base.getHslF(&h, &s, &l, &a);
    return QColor::fromHslF(h, s, std::clamp(l * float(factor), 0.0f, 1.0f), a);
}

// Checks the size the reader reports before decoding, so a refused file costs no pixel memory. A
// side over 16384 pixels, or a size the reader can't tell, gives a null image.
QImage leerFoto(const QString &ruta, int lado)
{
    QImageReader lector(ruta);
    const QSize tam = lector.size();
    if (!tam.isValid() || tam.width() > kLadoMaximo * 4 || tam.height() > kLadoMaximo * 4)
        return {};
    // The larger ratio makes the photo cover the square: 4000x3000 for 80 gives max(0.02, 0.0267),
    // so it is decoded at 107x80. Smaller photos keep their own size, as the scale is applied only
    // below 1. expandedTo stops a very long, thin picture from rounding to a zero side.
    const qreal escala = qMax(qreal(lado) / tam.width(), qreal(lado) / tam.height());
    if (escala < 1)
        lector.setScaledSize((QSizeF(tam) * escala).toSize().expandedTo(QSize(1, 1)));
    return lector.read();
}
} // namespace

AvatarWidget::AvatarWidget(const Tecnico &tecnico, int diametro, QWidget *parent)
    : QAbstractButton(parent), m_tecnico(tecnico), m_diametro(diametro)
{
    // The circle starts at (2, 2), which leaves a margin on each side; the extra height is for the
    // shadow drawn 2 pixels lower. A diameter of 80 gives a widget of 84x86.
    setFixedSize(diametro + 4, diametro + 6);
    setEditable(false);
    setTecnico(tecnico);
}

QString AvatarWidget::contenido(const Tecnico &t)
{
    // canRead looks at the file without decoding the whole picture. A photo that is set but
    // unreadable gives the initials even if a preset is stored, the same fallback as in pintar.
    if (t.tieneFoto() && QImageReader(*t.fotoPath).canRead())
        return QStringLiteral("Foto");
    if (t.tieneFoto() || t.avatarType == AvatarConfig::kIniciales)
        return t.iniciales();
    const std::optional<AvatarConfig> preset = AvatarConfig::getById(t.avatarType);
    return preset ? preset->nombre : QStringLiteral("Usuario");
}

void AvatarWidget::setEditable(bool editable)
{
    m_editable = editable;
    setCursor(editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    // While not editable, mouse events pass through to the widget underneath, so an avatar inside
    // a clickable row doesn't swallow the row's clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    setToolTip(editable ? QStringLiteral("Personalizar Avatar") : QString());
    setAccessibleName(editable ? QStringLiteral("Personalizar Avatar") : m_tecnico.nombre);
    update();
}

void AvatarWidget::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own; Enter acts too, as on the program's other buttons.
    if (m_editable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Goes through the normal press and release, so clicked() is emitted just as for the
        // mouse.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void AvatarWidget::setTecnico(const Tecnico &tecnico)
{
    m_tecnico = tecnico;
    m_foto = QImage();
    // No paint asks for side 0, so this forces _foto to read again, even when the new record has
    // the same path but the file has changed.
    m_fotoLado = 0;
    if (!m_editable)
        setAccessibleName(tecnico.nombre);
    // What the circle shows, for screen readers: "Foto", the initials or the preset's name.
    setAccessibleDescription(contenido(tecnico));
    update();
}

QImage AvatarWidget::leerFoto(const QString &ruta, int lado)
{
    // The leading :: reaches the function of the unnamed namespace; without it this method would
    // call itself without end.
    return ::leerFoto(ruta, lado);
}

const QImage &AvatarWidget::_foto(int lado)
{
    // The side is remembered even when the result is null, so an unreadable file is not tried
    // again on each repaint.
    if (m_fotoLado != lado) {
        m_foto = m_tecnico.tieneFoto() ? ::leerFoto(*m_tecnico.fotoPath, lado) : QImage();
        m_fotoLado = lado;
    }
    return m_foto;
}

void AvatarWidget::pintarIcono(QPainter &p, const QRectF &r, const QString &icono, int lado, qreal dpr)
{
    // Rendered in device pixels and then marked with the ratio, so it stays sharp and is still
    // placed in logical units: side 40 at ratio 2 is an 80x80 image drawn 40 wide.
    QImage img = IconRegistry::renderLucide(icono, QSize(lado, lado) * dpr, Qt::white);
    img.setDevicePixelRatio(dpr);
    p.drawImage(QPointF(r.center().x() - lado / 2.0, r.center().y() - lado / 2.0), img);
}

void AvatarWidget::pintar(QPainter &p, const QRectF &r, const Tecnico &t, const QImage &foto, qreal dpr)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circulo;
    circulo.addEllipse(r);
    p.setClipPath(circulo);
    if (!foto.isNull()) {
        // Fills the circle without distortion: a 107x80 photo in an 80x80 box overhangs by 13.5
        // pixels left and right, and the clip cuts that off.
        const QSizeF cubre = QSizeF(foto.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(r.center() - QPointF(cubre.width() / 2, cubre.height() / 2), cubre), foto);
    } else {
        const QColor base = AvatarConfig::getColorByHex(t.avatarColor);
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, conLuz(base, 1.2));
        g.setColorAt(0.5, base);
        g.setColorAt(1, conLuz(base, 0.8));
        p.fillRect(r, g);
        // Text and icon sizes are set for a diameter of 80 and scale with it: at 40 the font is 16
        // and the icon 20, neither going below 8.
        const qreal escala = r.width() / 80.0;
        // This branch has no image, so a path that is set here means the photo did not read.
        const bool fotoIlegible = t.fotoPath && !t.fotoPath->isEmpty();
        if (fotoIlegible || t.avatarType == AvatarConfig::kIniciales) {
            QFont f = AppFonts::inter(qMax(8, int(32 * escala)), QFont::DemiBold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, t.iniciales());
        } else {
            const std::optional<AvatarConfig> preset = AvatarConfig::getById(t.avatarType);
            const int icono = qMax(8, int(40 * escala));
            pintarIcono(p, r, preset ? preset->icono : AvatarConfig::kIconoPorDefecto, icono, dpr);
        }
    }
    p.setClipping(false);
    QColor borde = QuorvTheme::current().colors.divider;
    borde.setAlphaF(0.3);
    p.setPen(QPen(borde, 2));
    p.setBrush(Qt::NoBrush);
    // The inset of 1 keeps the 2-pixel pen inside the circle's box.
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    p.restore();
}

void AvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, m_diametro, m_diametro);
    // A soft shadow under the circle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 26));
    p.drawEllipse(r.translated(0, 2));
    // The photo is asked for in device pixels, so moving to a screen with another scale makes
    // _foto read it again.
    pintar(p, r, m_tecnico, _foto(int(r.width() * devicePixelRatioF())), devicePixelRatioF());
    if (!m_editable)
        return;
    // The edit badge at the lower right, over the circle's edge.
    const ThemeColors &c = QuorvTheme::current().colors;
    // 30% of the diameter but at least 20: an avatar of 80 gets a badge of 24, one of 40 gets 20
    // instead of 12.
    const qreal lado = qMax(20.0, m_diametro * 0.3);
    const QRectF badge(r.right() - lado + 2, r.bottom() - lado + 2, lado, lado);
    p.setPen(QPen(c.cardBackground, 2));
    p.setBrush(c.primary);
    p.drawEllipse(badge);
    const int icono = int(lado * 0.55);
    QImage img = IconRegistry::renderLucide(QStringLiteral("pencil"), QSize(icono, icono) * devicePixelRatioF(),
                                            c.onPrimary);
    img.setDevicePixelRatio(devicePixelRatioF());
    p.drawImage(QPointF(badge.center().x() - icono / 2.0, badge.center().y() - icono / 2.0), img);
    if (hasFocus()) {
        p.setPen(QPen(c.primary, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(-1, -1, 1, 1));
    }
}

/*
 * Draws a card with a clickable header and a body that opens and closes under it. A click goes
 * from the header to _toggleExpandir() and setExpandida(), which records the wanted state and
 * either starts the animation or applies the final state at once. Both ways end in
 * aplicarProgreso(), the one place that sets the body's visibility, height and opacity. Two values
 * describe the card: m_expandida is the state wanted, and m_progreso, from 0 to 1, is how far the
 * body has got. The header paints from both.
 */
#include "modules/configuracion/widgets/seccion_colapsable.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kRadio = 12;
constexpr int kSombra = 3;   // room around the card for its shadow
constexpr int kCaja = 40;    // the icon's tinted box
constexpr int kIcono = 24;
constexpr int kFlecha = 24;

// Eases a linear progress with a slow start and end; values outside 0 to 1 are clamped first. For
// example 0.25 gives 0.0625, 0.5 stays 0.5 and 0.75 gives 0.9375.
double suave(double t)
{
    static const QEasingCurve curva(QEasingCurve::InOutCubic);
    return curva.valueForProgress(qBound(0.0, t, 1.0));
}

// Outline with only the top corners rounded, for an open header: its lower edge stays square
// because the body continues right below it. Each curve uses the rectangle's own corner as its
// control point.
QPainterPath esquinasSuperiores(const QRectF &r, qreal radio)
{
    QPainterPath p;
    p.moveTo(r.bottomLeft());
    p.lineTo(r.left(), r.top() + radio);
    p.quadTo(r.topLeft(), QPointF(r.left() + radio, r.top()));
    p.lineTo(r.right() - radio, r.top());
    p.quadTo(r.topRight(), QPointF(r.right(), r.top() + radio));
    p.lineTo(r.bottomRight());
    p.closeSubpath();
    return p;
}

} // namespace

// The header row: painted background, icon box and arrow; title and subtitle are labels so the
// theme's text styles and word wrap apply. A checkable button, so the keyboard (Space) and
// screen readers reach it like any other button.
class SeccionColapsable::Cabecera : public QAbstractButton, public PaintedSurface {
public:
    // Reads the title and subtitle from the section, so the section must have set both before it
    // creates its header.
    explicit Cabecera(SeccionColapsable *seccion) : QAbstractButton(seccion), m_seccion(seccion)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *fila = new QHBoxLayout(this);
        // The right margin keeps the text clear of the painted arrow: 16 to the edge, 24 for the
        // arrow and 12 of gap, 52 in all.
        fila->setContentsMargins(16, 14, 16 + kFlecha + 12, 14);
        fila->setSpacing(14);
        // The icon box is painted, not laid out, so its room is reserved here: the text starts at
        // 16 + 40 + 14 = 70, which is 14 past the box's right edge at 56.
        fila->addSpacing(kCaja + 14); // spacing is not added next to a spacer
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        m_titulo = new QLabel(seccion->titulo(), this);
        QuorvTheme::setTextStyle(m_titulo, TextRole::TitleMedium);
        m_subtitulo = new QLabel(seccion->subtitulo(), this);
        QuorvTheme::setTextStyle(m_subtitulo, TextRole::BodyMedium);
        QuorvTheme::setTone(m_subtitulo, QStringLiteral("muted"));
        m_subtitulo->setWordWrap(true);
        textos->addWidget(m_titulo);
        textos->addWidget(m_subtitulo);
        fila->addLayout(textos, 1);
        // The labels only show text; clicks belong to the button.
        m_titulo->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_subtitulo->setAttribute(Qt::WA_TransparentForMouseEvents);
        // paintEvent() does not draw the button's own text; the visible title is the label.
        setText(seccion->titulo());
        setAccessibleName(seccion->titulo());
        setAccessibleDescription(seccion->subtitulo());
    }

    void setSubtitulo(const QString &texto)
    {
        m_subtitulo->setText(texto);
        setAccessibleDescription(texto);
    }

    // At least 40 + 28 = 68 high, so the icon box keeps 14 above and below even when the text is
    // shorter.
    QSize sizeHint() const override { return layout()->sizeHint().expandedTo(QSize(0, kCaja + 28)); }

    // Open, the header stands on the raised tone; closed, on the card.
    QColor surfaceColor() const override
    {
        return m_seccion->isExpandida() ? QuorvTheme::current().colors.surfaceContainerHighest : QColor();
    }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeColors &c = QuorvTheme::current().colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inside the card's border line.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, 0);
        if (m_seccion->isExpandida()) {
            // The radius is one less than the card's because this rectangle lies one pixel inside
            // it, which keeps the two curves parallel.
            p.fillPath(esquinasSuperiores(r, kRadio - 1), c.surfaceContainerHighest);
        } else if (underMouse()) {
            QPainterPath todo;
            todo.addRoundedRect(r, kRadio, kRadio);
            p.fillPath(todo, c.hover);
        }
        if (hasFocus()) {
            QPen foco(c.primary, 2);
            p.setPen(foco);
            p.setBrush(Qt::NoBrush);
            // Moved in by one pixel, half the pen's width, so the whole focus line stays inside
            // the header.
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), kRadio - 1, kRadio - 1);
        }

        const QColor color = m_seccion->m_color.isValid() ? m_seccion->m_color : c.primary;
        // Centred vertically: in a header 68 high the box starts at (68 - 40) / 2 = 14.
        const QRectF caja(16, (height() - kCaja) / 2.0, kCaja, kCaja);
        p.setPen(Qt::NoPen);
        // An alpha of 26 out of 255 leaves about a tenth of the section's colour as the tint.
        p.setBrush(QColor(color.red(), color.green(), color.blue(), 26));
        p.drawRoundedRect(caja, 10, 10);
        const QPixmap icono = MaterialIcons::pixmap(m_seccion->m_icono, color, kIcono, devicePixelRatioF());
        p.drawPixmap(QPointF(caja.center().x() - kIcono / 2.0, caja.center().y() - kIcono / 2.0), icono);

        if (m_seccion->m_navegacion) {
            const QPixmap adelante = MaterialIcons::pixmap(QStringLiteral("arrow_forward_ios"), c.textSecondary, 16,
                                                           devicePixelRatioF());
            // The 16-pixel icon is centred on the same point as the 24-pixel arrow, 28 from the
            // right edge. Returning here keeps the turning arrow off navigation cards.
            p.drawPixmap(QPointF(width() - 16 - kFlecha / 2.0 - 8, height() / 2.0 - 8), adelante);
            return;
        }
        // The arrow turns a quarter turn as the section opens.
        const QColor colorFlecha = m_seccion->isExpandida() ? c.primary : c.textSecondary;
        const QPixmap flecha = MaterialIcons::pixmap(QStringLiteral("chevron_right"), colorFlecha, kFlecha,
                                                     devicePixelRatioF());
        p.save();
        // Moves the origin to the arrow's centre, so that the rotation turns the arrow in place;
        // the pixmap is then drawn half its size up and left of that point.
        p.translate(width() - 16 - kFlecha / 2.0, height() / 2.0);
        p.rotate(90.0 * suave(m_seccion->m_progreso));
        p.drawPixmap(QPointF(-kFlecha / 2.0, -kFlecha / 2.0), flecha);
        p.restore();
    }

private:
    SeccionColapsable *m_seccion;
    QLabel *m_titulo;
    QLabel *m_subtitulo;
};

SeccionColapsable::SeccionColapsable(const QString &titulo, const QString &subtitulo, const QString &icono,
                                     QWidget *contenido, const QColor &color, bool inicialmenteExpandida,
                                     QWidget *parent)
    : QFrame(parent), m_titulo(titulo), m_subtitulo(subtitulo), m_icono(icono), m_color(color),
      m_expandida(inicialmenteExpandida), m_contenido(contenido), m_progreso(inicialmenteExpandida ? 1.0 : 0.0)
{
    setObjectName(QStringLiteral("seccionColapsable"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *columna = new QVBoxLayout(this);
    // The top margin is 2 and the bottom one 4 because the shadow is painted one pixel lower than
    // the card.
    columna->setContentsMargins(kSombra, kSombra - 1, kSombra, kSombra + 1);
    columna->setSpacing(0);

    m_cabecera = new Cabecera(this);
    m_cabecera->setChecked(m_expandida);
    // Listens to clicked, not toggled: setExpandida() calls setChecked(), which would otherwise
    // come back here as another toggle.
    connect(m_cabecera, &QAbstractButton::clicked, this, [this] { _toggleExpandir(); });
    columna->addWidget(m_cabecera);

    m_cuerpo = new QWidget(this);
    m_cuerpo->setObjectName(QStringLiteral("cuerpoSeccion"));
    auto *cuerpo = new QVBoxLayout(m_cuerpo);
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    auto *divisor = new QFrame(m_cuerpo);
    divisor->setFrameShape(QFrame::HLine);
    cuerpo->addWidget(divisor);
    auto *marco = new QVBoxLayout;
    marco->setContentsMargins(20, 16, 20, 20);
    // Null for a navigation card, whose body then holds just the divider and the margins.
    if (contenido)
        marco->addWidget(contenido);
    cuerpo->addLayout(marco);
    columna->addWidget(m_cuerpo);

    m_controller = new QVariantAnimation(this);
    m_controller->setDuration(kDuracionMs);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { aplicarProgreso(v.toDouble()); });
    // Settles on the exact end state, which also lifts the height limit or hides the body, and
    // drops the opacity effect.
    connect(m_controller, &QVariantAnimation::finished, this, [this] { aplicarProgreso(m_expandida ? 1.0 : 0.0); });
    // Puts the body in its starting state without animation and without emitting
    // expandidaCambiada.
    aplicarProgreso(m_progreso);
}

QColor SeccionColapsable::surfaceColor() const
{
    return QuorvTheme::current().colors.cardBackground;
}

void SeccionColapsable::setSubtitulo(const QString &subtitulo)
{
    m_subtitulo = subtitulo;
    m_cabecera->setSubtitulo(subtitulo);
}

QAbstractButton *SeccionColapsable::cabecera() const
{
    return m_cabecera;
}

bool SeccionColapsable::isAnimando() const
{
    return m_controller->state() == QAbstractAnimation::Running;
}

void SeccionColapsable::_toggleExpandir()
{
    if (m_navegacion) {
        // A navigation card has no open state, so the header is never left checked by a click.
        m_cabecera->setChecked(false);
        Q_EMIT abrir();
        return;
    }
    setExpandida(!m_expandida);
}

void SeccionColapsable::comoTarjetaDeNavegacion()
{
    m_navegacion = true;
    m_cabecera->setCheckable(false);
    setExpandida(false, false);
    // Needed as well as the call above, which returns early when the section is already closed.
    m_cuerpo->hide();
}

void SeccionColapsable::setExpandida(bool expandida, bool animar)
{
    // The same state asked for again while at rest emits nothing; just the header's check mark is
    // put back in step with it.
    if (expandida == m_expandida && !isAnimando()) {
        m_cabecera->setChecked(m_expandida);
        return;
    }
    // Stored before the animation starts: the header takes its colours from it, and the finished
    // handler uses it to choose the end state.
    m_expandida = expandida;
    m_cabecera->setChecked(expandida);
    m_controller->stop();
    // A section that is not on screen has nothing to animate and goes straight to its final state.
    if (animar && isVisible()) {
        // From wherever a reversed animation left it.
        m_controller->setDirection(expandida ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        m_controller->setCurrentTime(int(m_progreso * kDuracionMs));
        m_controller->start();
    } else {
        aplicarProgreso(expandida ? 1.0 : 0.0);
    }
    // Emitted as soon as the state is decided, so a listener may run while the body is still
    // moving.
    Q_EMIT expandidaCambiada(expandida);
}

int SeccionColapsable::alturaCuerpo() const
{
    // With no width yet, the body's width is taken from the card less the shadow room on both
    // sides: a card 400 wide gives 394. The width matters because wrapped text gets taller as it
    // gets narrower.
    const int ancho = m_cuerpo->width() > 0 ? m_cuerpo->width() : width() - 2 * kSombra;
    return m_cuerpo->hasHeightForWidth() ? m_cuerpo->heightForWidth(ancho) : m_cuerpo->sizeHint().height();
}

void SeccionColapsable::aplicarProgreso(double t)
{
    m_progreso = t;
    const bool abierto = t >= 1.0;
    const bool cerrado = t <= 0.0;
    m_cuerpo->setVisible(!cerrado);
    // The height follows the controller directly; the opacity eases in and out.
    m_cuerpo->setMaximumHeight(abierto ? QWIDGETSIZE_MAX : int(alturaCuerpo() * t));
    if (abierto || cerrado) {
        // No effect at rest: it would render the whole body off-screen at every repaint.
        if (m_opacidad) {
            // The widget owns its effect and deletes it here, so the pointer has to be cleared
            // along with it.
            m_cuerpo->setGraphicsEffect(nullptr);
            m_opacidad = nullptr;
        }
    } else {
        if (!m_opacidad) {
            m_opacidad = new QGraphicsOpacityEffect(m_cuerpo);
            m_cuerpo->setGraphicsEffect(m_opacidad);
        }
        m_opacidad->setOpacity(suave(t));
    }
    // The arrow's angle comes from m_progreso, so the header is repainted at each step.
    m_cabecera->update();
    update();
}

void SeccionColapsable::paintEvent(QPaintEvent *)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card's rectangle inside the margins left for the shadow: 3 at the sides, 2 above and 4
    // below.
    const QRectF tarjeta = QRectF(rect()).adjusted(kSombra, kSombra - 1, -kSombra, -kSombra - 1);
    // A soft shadow: a few widening translucent outlines below the card.
    for (int i = kSombra; i >= 1; --i) {
        QColor s = AppColors::shadowMedium();
        // Wider layers are fainter: for i = 3, 2, 1 the alpha is divided by 4, 3 and 2. They
        // overlap, so the shadow darkens towards the card.
        s.setAlphaF(s.alphaF() / (i + 1));
        p.setPen(Qt::NoPen);
        p.setBrush(s);
        // The widest layer reaches 3 to each side, 2 up and 4 down, which exactly fills the
        // margins.
        p.drawRoundedRect(tarjeta.adjusted(-i, -i + 1, i, i + 1), kRadio + i, kRadio + i);
    }
    // Painted after the shadow layers, whose filled middles it covers.
    p.setBrush(c.cardBackground);
    p.setPen(QPen(c.cardBorder, 1));
    // Half a pixel inwards, so the one-pixel border falls on whole pixels.
    p.drawRoundedRect(tarjeta.adjusted(0.5, 0.5, -0.5, -0.5), kRadio, kRadio);
}

#include "modules/equipos/widgets/equipos_ui.h"

#include "core/theme/app_fonts.h"
#include "core/theme/quorv_theme.h"
#include "shared/widgets/icon_button.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QToolButton>

QPixmap EquiposUi::icono(const QString &nombre, const QColor &color, int px, qreal escala)
{
    return MaterialIcons::pixmap(nombre, color, px, escala);
}

QColor EquiposUi::contenedorPrimario()
{
    const Theme &t = QuorvTheme::current();
    QColor c = t.colors.primary;
    c.setAlphaF(t.isDark() ? 0.22f : 0.14f);
    return c;
}

// --- EquiposIcono ---

EquiposIcono::EquiposIcono(const QString &nombre, int px, std::function<QColor()> color, QWidget *parent)
    : QLabel(parent), m_nombre(nombre), m_px(px), m_color(std::move(color))
{
    setFixedSize(px, px);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    pintar();
}

EquiposIcono::EquiposIcono(const QString &nombre, int px, const QColor &color, QWidget *parent)
    : EquiposIcono(nombre, px, std::function<QColor()>([color] { return color; }), parent)
{
}

void EquiposIcono::pintar()
{
    setPixmap(
        EquiposUi::icono(m_nombre, m_color ? m_color() : QuorvTheme::current().colors.icon, m_px, devicePixelRatioF()));
}

void EquiposIcono::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        pintar();
    QLabel::changeEvent(event);
}

// --- EquiposHeader ---

EquiposHeader::EquiposHeader(const QString &titulo, bool conVolver, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("equiposHeader"));
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(conVolver ? 12 : 24, 16, 16, 8);
    fila->setSpacing(8);
    if (conVolver) {
        m_volver = new IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), this);
        m_volver->setObjectName(QStringLiteral("botonVolver"));
        connect(m_volver, &QToolButton::clicked, this, &EquiposHeader::volver);
        fila->addWidget(m_volver);
    }
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("tituloPagina"));
    m_titulo->setAccessibleName(titulo);
    m_titulo->setAccessibleDescription(QStringLiteral("titulo"));
    m_titulo->setTextInteractionFlags(Qt::NoTextInteraction);
    QuorvTheme::setTextStyle(m_titulo, TextRole::HeadlineSmall);
    m_titulo->setMinimumWidth(40);
    fila->addWidget(m_titulo, 1);
    m_acciones = new QHBoxLayout;
    m_acciones->setSpacing(4);
    fila->addLayout(m_acciones);
}

void EquiposHeader::setTitulo(const QString &titulo)
{
    m_titulo->setText(titulo);
    m_titulo->setAccessibleName(titulo);
}

QString EquiposHeader::titulo() const
{
    return m_titulo->text();
}

void EquiposHeader::agregarAccion(QWidget *widget)
{
    m_acciones->addWidget(widget);
}

// --- EquiposFab ---

EquiposFab::EquiposFab(const QString &texto, const QString &icono, QWidget *parent)
    : QPushButton(texto, parent), m_icono(icono)
{
    setAccessibleName(texto);
    QuorvTheme::setButtonVariant(this, ButtonVariant::Filled);
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    pintarIcono();
    auto *sombra = new QGraphicsDropShadowEffect(this);
    sombra->setBlurRadius(18);
    sombra->setOffset(0, 4);
    sombra->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(sombra);
    parent->installEventFilter(this);
    colocar();
    raise();
}

void EquiposFab::pintarIcono()
{
    setIcon(MaterialIcons::icon(m_icono, QuorvTheme::current().colors.onPrimary, 20));
}

void EquiposFab::colocar()
{
    QWidget *p = parentWidget();
    if (!p)
        return;
    adjustSize();
    move(p->width() - width() - 24, p->height() - height() - 24);
    raise();
}

bool EquiposFab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
        colocar();
    return QPushButton::eventFilter(watched, event);
}

void EquiposFab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        pintarIcono();
    QPushButton::changeEvent(event);
}

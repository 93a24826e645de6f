#include "modules/equipos/widgets/equipos_ui.h"

#include "core/theme/app_fonts.h"
#include "core/theme/quorv_theme.h"

#include <QEvent>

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

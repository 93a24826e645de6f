/*
 * Passes icon requests to MaterialIcons and tints the current theme's primary on each call, at 22
 * % opacity in dark themes and 14 % otherwise.
 */
#include "modules/equipos/widgets/equipos_ui.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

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

#include "shared/widgets/help_button.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QEvent>

namespace {

HelpButton::AbrirManual &abrirManualInstalado()
{
    static HelpButton::AbrirManual abrir;
    return abrir;
}

} // namespace

HelpButton::HelpButton(ManualTopic topic, const QString &tooltip, QWidget *parent) : QToolButton(parent), m_topic(topic)
{
    setObjectName(QStringLiteral("helpButton"));
    setToolTip(tooltip);
    // The button shows no text: the tooltip is what a screen reader says.
    setAccessibleName(tooltip);
    setIconSize(QSize(24, 24));
    pintarIcono();
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &HelpButton::abrirManual);
}

void HelpButton::setAbrirManual(AbrirManual abrir)
{
    abrirManualInstalado() = std::move(abrir);
}

void HelpButton::abrirManual()
{
    if (const AbrirManual &abrir = abrirManualInstalado())
        abrir(m_topic);
}

void HelpButton::pintarIcono()
{
    setIcon(MaterialIcons::icon(QStringLiteral("help_outline"), QuorvTheme::current().colors.icon, 24));
}

void HelpButton::changeEvent(QEvent *event)
{
    // A theme switch changes the palette: take the new theme's icon colour.
    if (event->type() == QEvent::PaletteChange)
        pintarIcono();
    QToolButton::changeEvent(event);
}

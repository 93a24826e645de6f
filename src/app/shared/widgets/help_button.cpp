#include "shared/widgets/help_button.h"

#include "shell/navigation/app_router.h"
#include "core/theme/app_fonts.h"
#include "shell/theme/quorv_theme.h"

#include <QEvent>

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

void HelpButton::abrirManual()
{
    AppRouter *router = AppRouter::current();
    if (!router)
        return;
    router->pushPage(router->createPage(ManualTopics::key(m_topic)));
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

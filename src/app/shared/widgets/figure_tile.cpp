/*
 * Shows a figure over its caption and keeps the figure's colour matched to the tile's tint. The
 * labels themselves hold both texts, and the accessible name is rebuilt from them with each new
 * value. The colour is worked out when the tile is built, shown or given a new palette.
 */
#include "shared/widgets/figure_tile.h"

#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

FigureTile::FigureTile(const QString &caption, const QColor &color, QWidget *parent)
    : PanelFrame(PanelFrame::Look::Tint, color, parent)
{
    setRadius(12);
    setMinimumWidth(110);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(2);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("valor"));
    m_value->setAlignment(Qt::AlignCenter);
    col->addWidget(m_value);
    m_caption = new QLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAccessibleName(caption);
    QuorvTheme::setTextStyle(m_caption, TextRole::BodySmall);
    QuorvTheme::setTone(m_caption, QStringLiteral("muted"));
    col->addWidget(m_caption);
    restyle();
    // Comes after the caption label exists, because the accessible name reads it: "Errores" starts
    // out as "Errores: 0".
    setValue(QStringLiteral("0"));
}

void FigureTile::setValue(const QString &value)
{
    m_value->setText(value);
    m_value->setAccessibleName(value);
    setAccessibleName(caption() + QStringLiteral(": ") + value);
}

QString FigureTile::value() const
{
    return m_value->text();
}

QString FigureTile::caption() const
{
    return m_caption->text();
}

void FigureTile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        restyle();
    PanelFrame::changeEvent(event);
}

void FigureTile::showEvent(QShowEvent *event)
{
    // Worked out again here so that the shade follows what surfaceColor() answers now, not at
    // construction.
    restyle();
    PanelFrame::showEvent(event);
}

void FigureTile::restyle()
{
    // The sheet is set on the label, not the tile, so style changes it causes do not come back
    // through the tile's changeEvent.
    m_value->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 700; color: %1;")
                               .arg(QuorvTheme::rgba(TextShade::shadeFor(color(), surfaceColor(), ColorContrast::kLargeText))));
}

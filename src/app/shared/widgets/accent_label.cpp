#include "shared/widgets/accent_label.h"

#include "shared/widgets/text_shade.h"

#include <QEvent>

AccentLabel::AccentLabel(const QString &text, const QColor &color, QWidget *parent) : QLabel(parent), m_color(color)
{
    setText(text);
    applyColor();
}

void AccentLabel::setText(const QString &text)
{
    QLabel::setText(text);
    setAccessibleName(text);
}

void AccentLabel::setColor(const QColor &color)
{
    m_color = color;
    applyColor();
}

void AccentLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyColor();
}

void AccentLabel::showEvent(QShowEvent *event)
{
    // Only now is the surface it stands on known for sure.
    applyColor();
    QLabel::showEvent(event);
}

void AccentLabel::applyColor()
{
    const QColor shade = TextShade::on(m_color, this, TextShade::minimumFor(font()));
    if (shade == m_shown)
        return;
    m_shown = shade;
    // A rule of its own, which wins over the text style's colour and keeps its size and weight.
    setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(shade.name()));
}

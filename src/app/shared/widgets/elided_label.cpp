/*
 * Shows one line of text cut with an ellipsis to the label's width. The whole text stays in
 * m_full, from which the visible text, tooltip and width hint are derived, so widening the label
 * brings the cut part back.
 */
#include "shared/widgets/elided_label.h"

#include "shared/widgets/kit_accessibility.h"

#include <QEvent>
#include <QFontMetrics>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_full = text;
    KitAccessibility::setName(this, text);
    updateGeometry();
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    // Measured on the full text, not the cut one, or the hint would shrink with each cut. A
    // 200-pixel text without margins gives 202.
    return {fm.horizontalAdvance(m_full) + m.left() + m.right() + 2, QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(0, contentsRect().width()));
    // setText() asks for a new layout, so it is skipped when the cut comes out the same.
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}

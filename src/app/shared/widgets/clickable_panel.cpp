/*
 * Lets PanelFrame do the drawing and QAbstractButton the clicking. Hover is tracked in a flag of
 * its own, and hover, focus and press all lead to the same highlight.
 */
#include "shared/widgets/clickable_panel.h"

#include <QKeyEvent>
#include <QPainter>

ClickablePanel::ClickablePanel(PanelFrame::Look look, const QColor &color, const QString &accessibleName,
                               QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_color(color)
{
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QColor ClickablePanel::surfaceColor() const
{
    // Worked out from what lies behind the panel at the time of the call, so it isn't stored.
    return PanelFrame::fillOver(m_look, m_color, TextShade::surfaceBehind(this));
}

void ClickablePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PanelFrame::pintar(p, rect(), m_look, m_color, m_radius, m_hover || hasFocus() || isDown());
}

void ClickablePanel::keyPressEvent(QKeyEvent *event)
{
    // Enter clicks at once; Space goes to the base class, which clicks when the key is released.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ClickablePanel::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ClickablePanel::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

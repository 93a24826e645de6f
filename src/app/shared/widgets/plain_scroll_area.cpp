#include "shared/widgets/plain_scroll_area.h"

#include <QScrollBar>

PlainScrollArea::PlainScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Not a Tab stop: Tab reaches what it holds and scrolls it into view; Page Up and Page Down
    // pressed there still scroll the area. setReadingStop() for content nothing in it can focus.
    setFocusPolicy(Qt::NoFocus);
}

void PlainScrollArea::setReadingStop(const QString &name)
{
    setFocusPolicy(name.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    setAccessibleName(name);
}

void PlainScrollArea::setContent(QWidget *content)
{
    setWidget(content);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QSize PlainScrollArea::sizeHint() const
{
    // QScrollArea caps its hint at 24 lines of text; the content's full height is asked for here.
    const QMargins m = contentsMargins();
    QSize s = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSize()) : QSize(0, 0);
    s += QSize(m.left() + m.right() + verticalScrollBar()->sizeHint().width(), m.top() + m.bottom());
    return s;
}

QSize PlainScrollArea::minimumSizeHint() const
{
    // Narrower than the content never: the content's minimum width plus the bar; any height.
    const int w = widget() ? qMax(widget()->minimumSizeHint().width(), widget()->minimumWidth()) : 0;
    return {w + verticalScrollBar()->sizeHint().width(), 48};
}

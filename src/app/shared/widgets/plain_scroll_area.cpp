#include "shared/widgets/plain_scroll_area.h"

#include <QScrollBar>

PlainScrollArea::PlainScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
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

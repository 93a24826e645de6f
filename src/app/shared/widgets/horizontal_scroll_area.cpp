#include "shared/widgets/horizontal_scroll_area.h"

#include <QResizeEvent>
#include <QScrollBar>

HorizontalScrollArea::HorizontalScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    // Not a Tab stop: Tab reaches what it holds (a board's columns) and scrolls it into view.
    setFocusPolicy(Qt::NoFocus);
}

void HorizontalScrollArea::setContent(QWidget *content)
{
    setWidget(content);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void HorizontalScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The content's own width (at least the view's), the view's height: sideways only.
    if (QWidget *w = widget()) {
        const int ancho = qMax(w->sizeHint().width(), viewport()->width());
        w->resize(ancho, viewport()->height());
    }
}

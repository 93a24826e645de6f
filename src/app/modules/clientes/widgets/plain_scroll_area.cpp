/*
 * Turns background filling off at construction and again once content is set.
 */
#include "modules/clientes/widgets/plain_scroll_area.h"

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
    // This has to follow setWidget, which switches the content's filling on. The content must not
    // be null.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

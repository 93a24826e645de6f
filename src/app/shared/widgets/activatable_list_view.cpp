#include "shared/widgets/activatable_list_view.h"

#include <QKeyEvent>

ActivatableListView::ActivatableListView(QWidget *parent) : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setSideSpace(0, 0);
    viewport()->setAutoFillBackground(false);
}

void ActivatableListView::setSideSpace(int sides, int top)
{
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; padding: %2px %1px 0px %1px; }")
                      .arg(sides)
                      .arg(top));
}

void ActivatableListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid() && abrir) {
        abrir(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

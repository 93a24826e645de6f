#include "shared/widgets/activatable_list_view.h"

#include <QKeyEvent>

void ActivatableListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid() && abrir) {
        abrir(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

/*
 * Takes items out at index `keep` until that slot is empty; a nested layout is drained completely,
 * since its recursive call keeps nothing.
 */
#include "shared/widgets/layout_utils.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout *layout, int keep)
{
    while (QLayoutItem *item = layout->takeAt(keep)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout *l = item->layout()) {
            clearLayout(l);
        }
        delete item;
    }
}

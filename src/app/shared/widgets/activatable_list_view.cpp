#include "shared/widgets/activatable_list_view.h"

#include "shared/widgets/visible_rows_accessible.h"

#include <QAccessible>
#include <QKeyEvent>

namespace {

void avisarFila(QListView *view, const QModelIndex &index, QAccessible::Event tipo)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    auto *lista = dynamic_cast<VisibleRowsAccessible *>(QAccessible::queryAccessibleInterface(view));
    if (QAccessibleInterface *fila = lista ? lista->rowInterface(index) : nullptr) {
        QAccessibleEvent evento(fila, tipo);
        QAccessible::updateAccessibility(&evento);
    }
}

} // namespace

ActivatableListView::ActivatableListView(QWidget *parent) : QListView(parent)
{
    static const bool accesible = (QAccessible::installFactory(&VisibleRowsAccessible::factory), true);
    Q_UNUSED(accesible);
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

void ActivatableListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // QListView's own would name the row by its number among all rows.
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus())
        avisarFila(this, current, QAccessible::Focus);
}

void ActivatableListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!selected.indexes().isEmpty())
        avisarFila(this, selected.indexes().constFirst(), QAccessible::Selection);
}

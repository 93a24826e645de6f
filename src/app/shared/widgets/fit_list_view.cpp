/*
 * Keeps a list's height fixed to the sum of its rows. Model changes and width changes both lead to
 * fit, which measures the rows, fixes the height and lays them out at once.
 */
#include "shared/widgets/fit_list_view.h"

#include <QResizeEvent>
#include <QScrollBar>

FitListView::FitListView(QWidget *parent) : ActivatableListView(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Fixed);
    setUniformItemSizes(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FitListView::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    ActivatableListView::setModel(model);
    if (!model)
        return;
    // Connected after the base class has taken the model, so the view's own handlers run before
    // fit measures.
    connect(model, &QAbstractItemModel::modelReset, this, &FitListView::fit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &FitListView::fit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FitListView::fit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FitListView::fit);
    connect(model, &QAbstractItemModel::dataChanged, this, &FitListView::fit);
    fit();
}

// Asks for the size of every row under the root: rows of 40, 40 and 64 with margins of 1 above and
// below give 146. Without a model only the margins remain.
int FitListView::contentHeight() const
{
    int alto = 0;
    if (QAbstractItemModel *m = model())
        for (int fila = 0; fila < m->rowCount(rootIndex()); ++fila)
            alto += sizeHintForIndex(m->index(fila, 0, rootIndex())).height();
    const QMargins marco = contentsMargins();
    return alto + marco.top() + marco.bottom() + viewportMargins().top() + viewportMargins().bottom();
}

QSize FitListView::sizeHint() const
{
    return {ActivatableListView::sizeHint().width(), contentHeight()};
}

QSize FitListView::minimumSizeHint() const
{
    return {ActivatableListView::minimumSizeHint().width(), contentHeight()};
}

void FitListView::fit()
{
    // Noted before the height changes: setFixedHeight can bring on a resizeEvent, which must find
    // the width already fitted or it would call fit again.
    m_fittedWidth = width();
    const int alto = contentHeight();
    if (height() != alto || minimumHeight() != alto)
        setFixedHeight(alto);
    // Lay the rows out now (not later from the event loop), so that they can be clicked at once.
    doItemsLayout();
    // A hidden scroll bar can still hold an offset, which would push the first rows out of sight.
    verticalScrollBar()->setValue(0);
}

void FitListView::resizeEvent(QResizeEvent *event)
{
    ActivatableListView::resizeEvent(event);
    if (event->size().width() != m_fittedWidth)
        fit();
}

#include "shared/widgets/activatable_list_view.h"

#include "shared/widgets/visible_rows_accessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>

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

void ActivatableListView::setBottomSpace(int pixels)
{
    m_bottomSpace = qMax(0, pixels);
    // A grid's rows follow its width, which a scroll bar kept shown would change: it keeps the
    // room as a margin under its view.
    setViewportMargins(0, 0, 0, viewMode() == QListView::IconMode ? m_bottomSpace : 0);
    updateGeometries();
}

void ActivatableListView::updateGeometries()
{
    const bool conEspacio = m_bottomSpace > 0 && viewMode() == QListView::ListMode &&
                            verticalScrollMode() == QAbstractItemView::ScrollPerPixel && model() &&
                            model()->rowCount(rootIndex()) > 0;
    QScrollBar *barra = verticalScrollBar();
    const int valor = barra->value();
    QListView::updateGeometries();
    if (!conEspacio) {
        if (verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return;
    }
    // The room is part of what scrolls, after the last row. QListView sets the range to its rows
    // alone (pulling back a list scrolled into the room: the position is kept) and hides a scroll
    // bar its rows do not need; one that only the room needs is kept shown, or the two would hide
    // and show it in turn for ever, each time laying the view out again.
    const int maximo = qMax(0, contentsSize().height() + m_bottomSpace - viewport()->height());
    const Qt::ScrollBarPolicy politica = maximo > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    if (verticalScrollBarPolicy() != politica)
        setVerticalScrollBarPolicy(politica);
    barra->setRange(0, maximo);
    barra->setValue(qMin(valor, maximo));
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

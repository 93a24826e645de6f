#include "shared/widgets/visible_rows_accessible.h"

#include "shared/widgets/activatable_list_view.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>

namespace {

// Rows kept as interfaces before the oldest are let go: a few screens' worth.
constexpr int kMaxRows = 256;

class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(QListView *view, const QModelIndex &index) : m_view(view), m_index(index) {}

    const QPersistentModelIndex &index() const { return m_index; }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString accesible = m_index.data(Qt::AccessibleTextRole).toString();
            return accesible.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : accesible;
        }
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
        s.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        const QRect r = m_view->visualRect(m_index);
        s.offscreen = !r.intersects(m_view->viewport()->rect());
        s.invisible = s.offscreen;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // Opening, then what else the row offers (each named with the row) and its menu.
    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (auto *lista = dynamic_cast<ActivatableListView *>(m_view.data()); lista && isValid()) {
            const QList<RowAction> acciones = lista->rowActions(m_index);
            for (const RowAction &a : acciones)
                names << a.accessibleName;
            if (!acciones.isEmpty())
                names << showMenuAction();
        }
        return names;
    }
    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        if (name != pressAction()) {
            if (auto *lista = dynamic_cast<ActivatableListView *>(m_view.data())) {
                if (name == showMenuAction())
                    lista->showRowMenu(m_index);
                else
                    lista->triggerRowAction(m_index, name);
            }
            return;
        }
        const QModelIndex index = m_index;
        m_view->setCurrentIndex(index);
        // Pressing a row does what a click or Enter does: open it.
        if (auto *lista = dynamic_cast<ActivatableListView *>(m_view.data()); lista && lista->abrir)
            lista->abrir(index);
        else
            Q_EMIT m_view->clicked(index);
    }
    QString localizedActionName(const QString &name) const override
    {
        if (name == pressAction())
            return QStringLiteral("Abrir");
        if (name == showMenuAction())
            return ActivatableListView::menuActionText();
        return QAccessibleActionInterface::localizedActionName(name);
    }
    QString localizedActionDescription(const QString &name) const override
    {
        return name == pressAction() || name == showMenuAction()
                   ? localizedActionName(name)
                   : QAccessibleActionInterface::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Return")};
        if (name == showMenuAction())
            return {QStringLiteral("Shift+F10")};
        if (auto *lista = dynamic_cast<ActivatableListView *>(m_view.data()); lista && isValid())
            for (const RowAction &a : lista->rowActions(m_index))
                if (a.accessibleName == name && !a.shortcut.isEmpty())
                    return {a.shortcut.toString(QKeySequence::PortableText)};
        return {};
    }

private:
    QPointer<QListView> m_view;
    QPersistentModelIndex m_index;
};

} // namespace

VisibleRowsAccessible::VisibleRowsAccessible(QListView *view) : QAccessibleWidget(view, QAccessible::List) {}

VisibleRowsAccessible::~VisibleRowsAccessible()
{
    forgetRows();
}

QAccessibleInterface *VisibleRowsAccessible::factory(const QString &, QObject *object)
{
    if (auto *lista = dynamic_cast<ActivatableListView *>(object))
        return new VisibleRowsAccessible(lista);
    return nullptr;
}

QListView *VisibleRowsAccessible::view() const
{
    return static_cast<QListView *>(widget());
}

void VisibleRowsAccessible::forgetRows()
{
    const auto ids = m_rows.values();
    m_rows.clear();
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

std::pair<int, int> VisibleRowsAccessible::visibleRows() const
{
    QListView *v = view();
    const QAbstractItemModel *m = v->model();
    const int n = m ? m->rowCount(v->rootIndex()) : 0;
    if (n == 0)
        return {0, -1};
    const QRect area = v->viewport()->rect();
    const auto rectOf = [&](int row) { return v->visualRect(m->index(row, 0, v->rootIndex())); };
    // Rows flow down the list (or along the grid's lines, then down): the first whose bottom
    // reaches the viewport is found by halving, the last by walking while rows still show.
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (rectOf(mid).bottom() < area.top())
            lo = mid + 1;
        else
            hi = mid;
    }
    int first = lo;
    while (first < n && !rectOf(first).intersects(area) && rectOf(first).top() <= area.bottom())
        ++first;
    int last = first - 1;
    while (last + 1 < n && rectOf(last + 1).intersects(area))
        ++last;
    return {first, last};
}

int VisibleRowsAccessible::childCount() const
{
    const auto [first, last] = visibleRows();
    return std::max(0, last - first + 1);
}

QAccessibleInterface *VisibleRowsAccessible::rowInterface(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != view()->model())
        return nullptr;
    if (const auto it = m_rows.constFind(index.row()); it != m_rows.cend()) {
        auto *row = static_cast<RowAccessible *>(QAccessible::accessibleInterface(*it));
        if (row && row->isValid() && row->index() == index)
            return row;
        QAccessible::deleteAccessibleInterface(*it);
        m_rows.erase(it);
    }
    if (m_rows.size() >= kMaxRows)
        const_cast<VisibleRowsAccessible *>(this)->forgetRows();
    auto *row = new RowAccessible(view(), index);
    m_rows.insert(index.row(), QAccessible::registerAccessibleInterface(row));
    return row;
}

QAccessibleInterface *VisibleRowsAccessible::child(int index) const
{
    const auto [first, last] = visibleRows();
    if (index < 0 || first + index > last)
        return nullptr;
    return rowInterface(view()->model()->index(first + index, 0, view()->rootIndex()));
}

int VisibleRowsAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *row = dynamic_cast<const RowAccessible *>(child);
    if (!row || !row->isValid())
        return -1;
    const auto [first, last] = visibleRows();
    const int r = row->index().row();
    return r >= first && r <= last ? r - first : -1;
}

QAccessibleInterface *VisibleRowsAccessible::childAt(int x, int y) const
{
    const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view()->viewport()->rect().contains(p))
        return nullptr;
    return rowInterface(view()->indexAt(p));
}

QAccessibleInterface *VisibleRowsAccessible::focusChild() const
{
    if (!view()->hasFocus())
        return nullptr;
    return rowInterface(view()->currentIndex());
}

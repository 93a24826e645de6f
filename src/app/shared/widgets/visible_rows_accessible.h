#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QModelIndex>

class QListView;

// What assistive technology sees of a kit list: the list and, as its children, only the rows on
// screen (each with its text, place, state and a press action that opens it). A list of fifty
// thousand rows thus hands a screen reader a dozen objects, not fifty thousand; scrolling brings
// the next rows in. ActivatableListView installs it for itself.
class VisibleRowsAccessible : public QAccessibleWidget {
public:
    explicit VisibleRowsAccessible(QListView *view);
    ~VisibleRowsAccessible() override;

    // The factory for QAccessible::installFactory: answers for ActivatableListView only.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // The interface of a model row (whether shown or not), made on demand; none for an invalid index.
    QAccessibleInterface *rowInterface(const QModelIndex &index) const;
    // The model rows on screen, first and last; first > last when none is.
    std::pair<int, int> visibleRows() const;

private:
    QListView *view() const;
    void forgetRows();

    // By model row; an entry whose index moved, went or belongs to another model is made again.
    mutable QHash<int, QAccessible::Id> m_rows;
};

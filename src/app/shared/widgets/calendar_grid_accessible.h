#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QCalendarWidget;
class QTableView;

// What assistive technology sees of a DatePicker's day grid: a table of six weeks whose columns
// are headed by their weekday's full name ("miércoles"), the row of short names the grid shows
// on top, and whose cells are the days, selected and focused as the grid has them. Qt's own
// table heads the columns with the model's numbers ("3"), since the calendar's model names no
// columns. The children keep Qt's numbering of a table view's cells (a row and a column of
// headers first), so the focus the grid reports lands on the right day.
class CalendarGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CalendarGridAccessible(QTableView *grid);
    ~CalendarGridAccessible() override;

    // The factory for QAccessible::installFactory: answers for a DatePicker's grid only.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // Table: rows are the weeks shown, columns the days of the week.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // The full name of the weekday in grid column `column` (from 0), in the picker's language.
    QString weekdayName(int column) const;
    QTableView *grid() const;
    QCalendarWidget *calendar() const;

private:
    int modelRows() const;
    int modelColumns() const;

    // By child number: made on demand, let go with the table.
    mutable QHash<int, QAccessible::Id> m_children;
};

/*
 * Presents the day grid of a DatePicker to assistive technology as a table of weekday headers and
 * day cells. The factory picks out that one grid, and child() then makes a cell the first time its
 * number is asked for and keeps its id in m_children, so later calls return the same object.
 * Lookups by point, focus, selection or table position all turn their target into a child number
 * and go through child(). A cell stores only its place and kind and reads text, date and state
 * from the live grid, so it follows the calendar from month to month.
 */
#include "shared/widgets/calendar_grid_accessible.h"

#include "shared/widgets/date_picker.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QDate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

namespace {

// One child of the grid by its place among Qt's children of a table view: row 0 is the
// horizontal header, column 0 the vertical one (both hidden in the picker).
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Hidden fills the places of Qt's own two headers, Header names a weekday, and Day is a date;
    // only Day offers the table cell interface.
    enum class Kind { Hidden, Header, Day };

    GridCell(QTableView *grid, Kind kind, int row, int column)
        : m_grid(grid), m_kind(kind), m_row(row), m_column(column)
    {
    }

    // A reader may hold a cell after the grid is gone; the QPointer is then null, and the methods
    // that use indice() test this first.
    bool isValid() const override { return m_grid && m_grid->model(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override
    {
        // Hidden places report Cell as well; it is their invisible state that sets them apart.
        return m_kind == Kind::Header ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QString text(QAccessible::Text t) const override
    {
        // The whole date, so that a reader paging through months hears which one a day is in.
        if (isValid() && t == QAccessible::Description && m_kind == Kind::Day) {
            // A cell whose text is not a day number gives an invalid date, and so an empty
            // description.
            const QDate d = fecha();
            auto *cal = tabla() ? tabla()->calendar() : nullptr;
            return d.isValid() && cal ? cal->locale().toString(d, QStringLiteral("dddd d 'de' MMMM 'de' yyyy"))
                                      : QString();
        }
        if (!isValid() || t != QAccessible::Name)
            return {};
        if (m_kind == Kind::Header)
            return tabla() ? tabla()->weekdayName(m_column - 1) : QString();
        if (m_kind == Kind::Day)
            return indice().data(Qt::DisplayRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid() || m_kind == Kind::Hidden)
            return {};
        QRect r;
        // The weekday names have a place on screen only when the calendar shows them, as model row
        // 0; otherwise a header keeps its name but has an empty rectangle.
        if (m_kind == Kind::Day || tieneFilaDeNombres())
            r = m_grid->visualRect(m_kind == Kind::Day ? indice() : m_grid->model()->index(0, m_column - 1));
        if (r.isNull())
            return {};
        // visualRect() answers in viewport coordinates, while accessibility wants them on the
        // screen.
        return QRect(m_grid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (m_kind == Kind::Hidden) {
            s.invisible = true;
            return s;
        }
        if (m_kind == Kind::Header)
            return s;
        const QModelIndex i = indice();
        const Qt::ItemFlags flags = i.flags();
        s.disabled = !(flags & Qt::ItemIsEnabled);
        s.selectable = flags.testFlag(Qt::ItemIsSelectable);
        s.focusable = s.selectable;
        s.selected = isSelected();
        // The current cell counts as focused only while the grid itself holds the keyboard focus.
        s.focused = m_grid->hasFocus() && m_grid->currentIndex() == i;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface && m_kind == Kind::Day
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_grid->selectionModel() && m_grid->selectionModel()->isSelected(indice());
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // The header is in the same child column: with names shown and 7 model columns, column 1
        // gives 1 * 8 + 1 = 9.
        QAccessibleInterface *cabecera = tabla() ? tabla()->child(filaCabecera() * paso() + m_column) : nullptr;
        return cabecera ? QList<QAccessibleInterface *>{cabecera} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column - 1; }
    // Counts weeks only: child row 2 is week 0 when the names take child row 1. It is the reverse
    // of cellAt().
    int rowIndex() const override { return m_row - 1 - filaCabecera(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // Null when the grid is gone or another kind of interface answers for it, so callers check the
    // result.
    CalendarGridAccessible *tabla() const { return dynamic_cast<CalendarGridAccessible *>(parent()); }
    // Child places run one ahead of the model's, because child row 0 and column 0 stand for Qt's
    // headers. Needs a live grid and model.
    QModelIndex indice() const { return m_grid->model()->index(m_row - 1, m_column - 1); }
    bool tieneFilaDeNombres() const
    {
        auto *cal = tabla() ? tabla()->calendar() : nullptr;
        return cal && cal->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    }
    // The date of a day cell: the grid shows the end of the month before in its first weeks and the
    // start of the one after in its last.
    QDate fecha() const
    {
        auto *cal = tabla() ? tabla()->calendar() : nullptr;
        bool ok = false;
        const int dia = indice().data(Qt::DisplayRole).toInt(&ok);
        if (!cal || !ok)
            return {};
        // Starting from day 1 lets addMonths() step cleanly, over a year's end too.
        QDate mes(cal->yearShown(), cal->monthShown(), 1);
        // The model gives just the day number, so the week decides the month: a 30 in week 0
        // belongs to the month before, a 3 in week 5 to the month after, and an 18 in week 2 to
        // the month shown.
        if (rowIndex() < 2 && dia > 20)
            mes = mes.addMonths(-1);
        else if (rowIndex() >= 4 && dia < 15)
            mes = mes.addMonths(1);
        return QDate(mes.year(), mes.month(), dia);
    }
    // The row of headers among the children: the grid's own row of names when it shows one.
    int filaCabecera() const { return tieneFilaDeNombres() ? 1 : 0; }
    // Children per row: the model's columns and the one for the vertical header.
    int paso() const { return m_grid->model()->columnCount() + 1; }

    QPointer<QTableView> m_grid;
    Kind m_kind;
    int m_row;
    int m_column;
};

} // namespace

CalendarGridAccessible::CalendarGridAccessible(QTableView *grid) : QAccessibleWidget(grid, QAccessible::Table) {}

CalendarGridAccessible::~CalendarGridAccessible()
{
    // The cells were registered by hand in child(), so they are released by hand here; otherwise
    // they would stay in Qt's cache after their table.
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *CalendarGridAccessible::factory(const QString &, QObject *object)
{
    auto *grid = qobject_cast<QTableView *>(object);
    // The object name is the one Qt gives the view inside a QCalendarWidget. For anything else the
    // null result lets Qt go on to its other interfaces.
    if (grid && grid->objectName() == QLatin1String("qt_calendar_calendarview") &&
        qobject_cast<DatePicker *>(grid->parentWidget()))
        return new CalendarGridAccessible(grid);
    return nullptr;
}

QTableView *CalendarGridAccessible::grid() const
{
    return static_cast<QTableView *>(widget());
}

QCalendarWidget *CalendarGridAccessible::calendar() const
{
    // Null when the view's parent is not a calendar; the callers then act as if no weekday names
    // were shown.
    return qobject_cast<QCalendarWidget *>(grid()->parentWidget());
}

void *CalendarGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int CalendarGridAccessible::modelRows() const
{
    return grid()->model() ? grid()->model()->rowCount() : 0;
}

int CalendarGridAccessible::modelColumns() const
{
    return grid()->model() ? grid()->model()->columnCount() : 0;
}

int CalendarGridAccessible::childCount() const
{
    // The header row and column are counted too: a model of 7 rows by 7 columns has 8 * 8 = 64
    // children. An empty model has none, not even headers.
    return modelRows() > 0 ? (modelRows() + 1) * (modelColumns() + 1) : 0;
}

QAccessibleInterface *CalendarGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto it = m_children.constFind(index); it != m_children.cend())
        return QAccessible::accessibleInterface(*it);
    const int paso = modelColumns() + 1;
    // With 8 children to a row, index 17 is child row 2, column 1, which is model row 1, column 0:
    // the first day cell when names are shown.
    const int fila = index / paso;
    const int columna = index % paso;
    const bool nombres = calendar() && calendar()->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    GridCell::Kind kind = GridCell::Kind::Day;
    if (columna == 0 || (fila == 0 && nombres))
        kind = GridCell::Kind::Hidden;
    else if (fila == (nombres ? 1 : 0))
        kind = GridCell::Kind::Header;
    auto *celda = new GridCell(grid(), kind, fila, columna);
    // Registering hands the cell to Qt's cache and gives the id by which later calls find it
    // again.
    m_children.insert(index, QAccessible::registerAccessibleInterface(celda));
    return celda;
}

int CalendarGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    // Finds only cells that child() has already made; any other interface gives -1.
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
        if (it.value() == id)
            return it.key();
    return -1;
}

QAccessibleInterface *CalendarGridAccessible::childAt(int x, int y) const
{
    const QPoint p = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex i = grid()->indexAt(p);
    if (!i.isValid())
        return nullptr;
    // The child number of a model index: row 3, column 2 gives 4 * 8 + 2 + 1 = 35. Over a weekday
    // name, model row 0, it leads to the header.
    return child((i.row() + 1) * (modelColumns() + 1) + i.column() + 1);
}

QAccessibleInterface *CalendarGridAccessible::focusChild() const
{
    const QModelIndex i = grid()->currentIndex();
    if (!grid()->hasFocus() || !i.isValid())
        return nullptr;
    return child((i.row() + 1) * (modelColumns() + 1) + i.column() + 1);
}

QAccessibleInterface *CalendarGridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // Table rows start at the first week, so the row of names is skipped: with 7 model rows and 6
    // weeks, cell (0, 0) is (1 + 0 + 1) * 8 + 1 = 17.
    return child((modelRows() - rowCount() + row + 1) * (modelColumns() + 1) + column + 1);
}

int CalendarGridAccessible::columnCount() const
{
    return modelColumns();
}

int CalendarGridAccessible::rowCount() const
{
    const bool nombres = calendar() && calendar()->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    // The row of names is part of the model but not a row of the table; the floor of 0 covers an
    // empty model.
    return qMax(0, modelRows() - (nombres ? 1 : 0));
}

QString CalendarGridAccessible::columnDescription(int column) const
{
    return weekdayName(column);
}

QString CalendarGridAccessible::weekdayName(int column) const
{
    const QCalendarWidget *cal = calendar();
    if (!cal || column < 0 || column >= 7)
        return {};
    // Qt numbers the days from Monday 1 to Sunday 7. In a week that starts on Sunday, column 0
    // gives (6 + 0) % 7 + 1 = 7 and column 1 wraps round to 1, Monday.
    const int dia = (int(cal->firstDayOfWeek()) - 1 + column) % 7 + 1;
    return cal->locale().dayName(dia, QLocale::LongFormat);
}

int CalendarGridAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> CalendarGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> out;
    if (!grid()->selectionModel())
        return out;
    const QModelIndexList elegidos = grid()->selectionModel()->selectedIndexes();
    // Selected indexes are the model's own, so they take the same conversion as childAt(), and an
    // index without a child is left out.
    for (const QModelIndex &i : elegidos)
        if (QAccessibleInterface *c = child((i.row() + 1) * (modelColumns() + 1) + i.column() + 1))
            out << c;
    return out;
}

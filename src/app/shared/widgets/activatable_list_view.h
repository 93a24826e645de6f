#pragma once

#include <QKeySequence>
#include <QListView>

#include <functional>

class QMenu;

// Something a row offers besides opening (an icon its delegate paints, a card's menu entry): what
// its menu entry shows, what a screen reader hears (the row named in it: "Editar Batería iPad 9",
// "Enviar WhatsApp a Zulma Núñez"), a stable key (the entry's data), an icon, a key that runs it on
// the current row, and whether it destroys something (drawn red).
struct RowAction {
    QString text;
    QString accessibleName;
    QString key;
    QString icon;
    QKeySequence shortcut;
    bool destructive = false;
    std::function<void()> trigger;

    // The usual ones, named with the row `row`: "Ver detalle" (key "ver"), "Editar" ("editar",
    // F2) and "Eliminar" ("eliminar", Delete, red); `text` says what else is edited or deleted
    // ("Editar usuario", "Eliminar foto").
    static RowAction view(const QString &row, std::function<void()> trigger);
    static RowAction edit(const QString &row, std::function<void()> trigger,
                          const QString &text = QStringLiteral("Editar"));
    static RowAction remove(const QString &row, std::function<void()> trigger,
                            const QString &text = QStringLiteral("Eliminar"));
};

// The list of a list page: rows painted by a delegate as cards, on the page's own background,
// without frame, scrolled by pixel and never sideways. The current row opens with Enter, as a click
// opens it, so that the keyboard reaches every row's page. Assistive technology sees only the rows
// on screen (VisibleRowsAccessible), however many the list holds.
//
// Whatever else a row offers (the icons a delegate paints on it, the entries of a card's menu) is
// given once as its row actions (setRowActions), and reaches everybody from there: the row's menu
// (right click, the Menu key or Shift+F10, and rowMenu() for a painted menu button), the actions'
// keys on the current row, and one accessibility action per entry on the row, named with the row.
// While the list has the keyboard focus, a line at its foot tells the keys.
class ActivatableListView : public QListView {
public:
    explicit ActivatableListView(QWidget *parent = nullptr);

    std::function<void(const QModelIndex &)> abrir;

    // The actions of a row, asked when they are needed (a key, a menu, a screen reader reading the
    // rows on screen): never for every row of the model.
    void setRowActions(std::function<QList<RowAction>(const QModelIndex &)> actions);
    QList<RowAction> rowActions(const QModelIndex &index) const;
    // Runs the action named `accessibleName` (or keyed `key`) of a row after the caller returns,
    // so that a dialog it opens does not hold the caller (a screen reader's call) up; false when
    // the row has none of that name.
    bool triggerRowAction(const QModelIndex &index, const QString &accessibleNameOrKey);
    // The row's menu of its actions, shown at `global` (under the row when null); the menu is
    // named after the row and its first entry is active, so a screen reader lands on it.
    QMenu *showRowMenu(const QModelIndex &index, const QPoint &global = QPoint());
    // The keys the foot line tells, or empty while it shows nothing.
    QString keyHint() const;
    // Where the foot line lies in the viewport (empty while it shows nothing).
    QRect keyHintRect() const;
    // The current row is brought clear of the foot line too.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // What a row's menu is called (the tooltip of a painted menu button, the name of the row's
    // accessibility action that opens it).
    static QString menuActionText() { return QStringLiteral("Más acciones"); }

    // Room below the last row (for a floating button over the list): the rows scroll under the
    // button and the last one can be brought up clear of it, while the view itself reaches down
    // to the list's bottom edge (no blank band that cuts the rows short above it). A grid (icon
    // mode, set before this call) keeps the room as a margin under its view.
    void setBottomSpace(int pixels);
    // Space around the cards: at the sides and above the first one.
    //
    // A delegate may lay out a row whose data is not at hand yet at a provisional height: the rows
    // on screen are read and laid out at their own heights before they are drawn, once after each
    // change that can bring such a row on screen (a layout, a change of data, size or position);
    // a drawing without change reads nothing.
    void setSideSpace(int sides, int top = 12);
    // How many times the rows on screen were measured against their layout (tests, benchmarks).
    int rowMeasures() const { return m_medidas; }

    void doItemsLayout() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    // The End key goes to the last row, also while a batched layout has not reached it yet.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // Told to assistive technology by the row's own interface: the list's children are the rows
    // on screen, not every row by its number.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    // Rows laid out at a height their delegate gave before their data was at hand take their own
    // height before they are drawn: the list is laid out anew, the rows on screen kept in place.
    void _asentarFilasVisibles();
    // Room below the last row for the foot line while it shows.
    int _espacioPista() const;
    // Lays the list out again when that room comes or goes (the focus, the current row).
    void _seguirPista();

    int m_bottomSpace = 0;
    int m_espacioPista = 0;
    // Whether rows on screen may stand at a height other than their own (see setSideSpace).
    bool m_asentar = true;
    int m_medidas = 0;
    std::function<QList<RowAction>(const QModelIndex &)> m_rowActions;
};

#pragma once

#include <QListView>

#include <functional>

// The list of a list page: rows painted by a delegate as cards, on the page's own background,
// without frame, scrolled by pixel and never sideways. The current row opens with Enter, as a click
// opens it, so that the keyboard reaches every row's page. Assistive technology sees only the rows
// on screen (VisibleRowsAccessible), however many the list holds.
class ActivatableListView : public QListView {
public:
    explicit ActivatableListView(QWidget *parent = nullptr);

    std::function<void(const QModelIndex &)> abrir;

    // Room below the last row (for a floating button over the list).
    void setBottomSpace(int pixels) { setViewportMargins(0, 0, 0, pixels); }
    // Space around the cards: at the sides and above the first one.
    void setSideSpace(int sides, int top = 12);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Told to assistive technology by the row's own interface: the list's children are the rows
    // on screen, not every row by its number.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
};

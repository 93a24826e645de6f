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

    // Room below the last row (for a floating button over the list): the rows scroll under the
    // button and the last one can be brought up clear of it, while the view itself reaches down
    // to the list's bottom edge (no blank band that cuts the rows short above it). A grid (icon
    // mode, set before this call) keeps the room as a margin under its view.
    void setBottomSpace(int pixels);
    // Space around the cards: at the sides and above the first one.
    void setSideSpace(int sides, int top = 12);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void updateGeometries() override;
    // Told to assistive technology by the row's own interface: the list's children are the rows
    // on screen, not every row by its number.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    int m_bottomSpace = 0;
};

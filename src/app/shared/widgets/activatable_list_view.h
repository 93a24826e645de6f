#pragma once

#include <QListView>

#include <functional>

// The list of a list page: rows painted by a delegate as cards, on the page's own background,
// without frame, scrolled by pixel and never sideways. The current row opens with Enter, as a click
// opens it, so that the keyboard reaches every row's page.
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
};

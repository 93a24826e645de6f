#pragma once

#include <QListView>

#include <functional>

// A list whose current row opens with Enter, as a click opens it, so that the keyboard reaches
// every row's page.
class ActivatableListView : public QListView {
public:
    explicit ActivatableListView(QWidget *parent = nullptr) : QListView(parent) {}

    std::function<void(const QModelIndex &)> abrir;

    // Room below the last row (for a floating button over the list).
    void setBottomSpace(int pixels) { setViewportMargins(0, 0, 0, pixels); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

#pragma once

#include <QScrollArea>

// A scroll area that scrolls sideways only, for a row of fixed-width columns wider than the page
// (the order board's state columns). No frame and no background of its own; its content always
// takes the area's full height, so each column scrolls its own rows.
class HorizontalScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit HorizontalScrollArea(QWidget *parent = nullptr);
    // Puts `content` in the area without painting a background behind it.
    void setContent(QWidget *content);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

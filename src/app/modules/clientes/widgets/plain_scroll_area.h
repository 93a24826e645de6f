#pragma once

#include <QScrollArea>

// A vertical scroll area without frame or background of its own: what it holds shows on the
// surface beneath (page, card or dialog), in either theme.
class PlainScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PlainScrollArea(QWidget *parent = nullptr);

    // Puts `content` in the area (QScrollArea::setWidget paints its background; this does not).
    void setContent(QWidget *content);
};

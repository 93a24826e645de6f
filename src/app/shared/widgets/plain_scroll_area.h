#pragma once

#include <QScrollArea>

// A vertical scroll area without frame or background of its own: what it holds shows on the
// surface beneath (page, card or dialog), in either theme. It never scrolls sideways (its
// content takes its width), and it asks for the whole height of its content, so a dialog or a
// column around it grows up to the room it has before this starts scrolling.
class PlainScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PlainScrollArea(QWidget *parent = nullptr);

    // Puts `content` in the area (QScrollArea::setWidget paints its background; this does not).
    void setContent(QWidget *content);
    // The area is no Tab stop (Tab reaches what it holds). Content with nothing to focus (a text
    // to read) makes it one, named `name`, so the keys can scroll it; an empty name undoes that.
    void setReadingStop(const QString &name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

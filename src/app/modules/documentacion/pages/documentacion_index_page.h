#pragma once

#include "shared/widgets/manual_topics.h"
#include "shell/navigation/module_page.h"

#include <QColor>

class ClickablePanel;
class PageHeader;

// The cards of one category, in rows of 4, 3 or 2 by the width it has (more than 900 px, more
// than 600 px, less), 12 px apart, each 2.2 times as wide as high, or taller when a card's wrapped
// text needs it (its whole row then grows). It takes the height of its rows; the page scrolls.
class ManualCardGrid : public QWidget {
    Q_OBJECT
public:
    explicit ManualCardGrid(QWidget *parent = nullptr);

    void addCard(QWidget *card);
    QList<QWidget *> cards() const { return m_cards; }
    static int columnsFor(int width);
    int columns() const { return columnsFor(width()); }
    static int cardWidthFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<int> rowHeights(int width) const;

    QList<QWidget *> m_cards;
};

// The manual's entry page at "/documentacion": a header and the sixteen topics as cards in six
// categories; a card pushes its topic page over the index. Back goes to the page below, or to
// "/dashboard" when the index was reached from the side bar.
class DocumentacionIndexPage : public ModulePage {
    Q_OBJECT
public:
    explicit DocumentacionIndexPage(QWidget *parent = nullptr);

    struct Card {
        QString icon;
        QString title;
        QString description;
        QColor color;
        ManualTopic topic;
    };
    struct Category {
        // A kit icon's name, shown before the title.
        QString icon;
        QString title;
        QList<Card> cards;
    };
    static const QList<Category> &categories();

    QList<ManualCardGrid *> grids() const { return m_grids; }
    PageHeader *header() const { return m_header; }
    void reload() override {}

private:
    PageHeader *m_header;
    QList<ManualCardGrid *> m_grids;
};
